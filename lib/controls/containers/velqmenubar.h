#ifndef VELQTLIB_VELQMENUBAR_H
#define VELQTLIB_VELQMENUBAR_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QMenuBar>

namespace VelQtLib {

// Pointer tracking and looks of the bar's items. Documents set no records,
// so items keep the constructed defaults unless code changes them. The
// mouse and hover events come after QMenuBar's own handlers, so menus open
// and actions trigger as QMenuBar does; the visual state is not used.
class VELQTLIB_EXPORT VelQMenuBarImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQMenuBarImpl(QWidget *owner);

    bool loadStyle(const VelQNode &node);
    void draw(QPainter *painter, const QRect &rect) override;
    void onMousePress(QMouseEvent *event) override;
    void onMouseRelease(QMouseEvent *event) override;
    void onMouseMove(QMouseEvent *event) override;
    void onEnter(QEvent *event) override;
    void onLeave(QEvent *event) override;

    // Indices into QWidget::actions(); -1 none.
    int hoverIndex = -1;
    int pressedIndex = -1;
    // 0 normal, 1 hover, 2 pressed, 3 selected by no state.
    VelQTextStyle itemTexts[4];
    VelQSkinStyle itemSkins[4];

public slots:
    void clearPressed();
};

// A QMenuBar whose items are painted by the skin. Menus open and actions
// trigger as QMenuBar does; the bar only follows the pointer for the looks.
class VELQTLIB_EXPORT VelQMenuBar : public VelQControl<QMenuBar, VelQMenuBarImpl, ForwardPaint | ForwardMouse | ForwardHover>
{
    Q_OBJECT
public:
    explicit VelQMenuBar(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qtmenubar"); }

    // The index of the action whose item holds `pos`, or -1.
    int actionIndexAt(const QPoint &pos) const;

    // An action's text as the bar shows it: mnemonic markers removed,
    // "&&" kept as one "&".
    static QString displayText(const QString &text);

protected:
    void actionEvent(QActionEvent *event) override;
};

} // namespace VelQtLib

#endif
