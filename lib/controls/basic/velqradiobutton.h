#ifndef VELQTLIB_VELQRADIOBUTTON_H
#define VELQTLIB_VELQRADIOBUTTON_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QRadioButton>

namespace VelQtLib {

class VELQTLIB_EXPORT VelQRadioButtonImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQRadioButtonImpl(QWidget *owner);

    bool loadStyle(const VelQNode &node);
    void draw(QPainter *painter, const QRect &rect) override;

    // The mark image for the state and checked flag (may be empty).
    QString markFor(VelQControlState state, bool checked) const;

    QString iconPath;
    QString hotIconPath;
    QString siconPath;
    QString sHotIconPath;
    VelQIconPlacement iconPlacement{0, 0, 0, 1};
    bool showIcon = true;
    bool showText = true;
    VelQTextStyle uncheckedText;
    VelQTextStyle checkedText;
    // Indexed by VelQControlState. Unchecked paints nothing, checked white
    // until styles say otherwise.
    VelQSkinStyle uncheckedSkins[4];
    VelQSkinStyle checkedSkins[4];
};

// The skinned radio button. It toggles on every mouse release itself;
// Qt's auto-exclusivity still decides what setChecked may change.
class VELQTLIB_EXPORT VelQRadioButton : public VelQControl<QRadioButton, VelQRadioButtonImpl, ForwardButton>
{
    Q_OBJECT
public:
    explicit VelQRadioButton(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qtradiobox"); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace VelQtLib

#endif
