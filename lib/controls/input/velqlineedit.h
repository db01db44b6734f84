#ifndef VELQTLIB_VELQLINEEDIT_H
#define VELQTLIB_VELQLINEEDIT_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QFont>
#include <QLineEdit>

class QKeyEvent;
class QMouseEvent;

namespace VelQtLib {

// Here StatePressed means "focused": 0 normal, 1 hover, 2 focused, 3 disabled.
class VELQTLIB_EXPORT VelQLineEditImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQLineEditImpl(QWidget *owner);

    bool loadStyle(const VelQNode &node);
    void draw(QPainter *painter, const QRect &rect) override;
    void finishLoad() override;

    // Colour, pixel size and family of the record onto the field; nothing is
    // set when the field already shows them.
    void applyTextStyle(const VelQTextStyle &style);

    // The text a key press records in shortcut mode; false for keys that are
    // not recorded (the field keeps its text).
    static bool shortcutText(const QKeyEvent *event, QString &text);

    bool shortcutMode = false;
    QString tip;
    VelQTextStyle tipText;
    VelQSkinStyle backgrounds[4];
    VelQTextStyle texts[4];

protected:
    void restyled() override;

private:
    QLineEdit *lineEdit() const;

    bool m_fontApplied = false;
    QFont m_requestedFont;
    QFont m_appliedFont;
};

// The skinned single-line field: QLineEdit's editing over a skin per state,
// a tip drawn while empty, a password mode that keeps the text in the field
// and a shortcut mode that records key combinations.
class VELQTLIB_EXPORT VelQLineEdit : public VelQControl<QLineEdit, VelQLineEditImpl, ForwardNone>
{
    Q_OBJECT
public:
    explicit VelQLineEdit(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qtdedit"); }

    bool isShortcutMode() const { return d() && d()->shortcutMode; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(VelQEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;

private:
    // Password and shortcut mode: no drops, no middle-click paste and no
    // context menu (whose Paste and Select All would go around the key
    // handling).
    bool isGuarded() const;
    bool isSelectionPaste(const QMouseEvent *event) const;
    void setStateAndRepaint(VelQControlState state);
};

} // namespace VelQtLib

#endif
