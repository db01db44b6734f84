#ifndef VELQTLIB_VELQPUSHBUTTON_H
#define VELQTLIB_VELQPUSHBUTTON_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QPushButton>

namespace VelQtLib {

class VELQTLIB_EXPORT VelQPushButtonImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQPushButtonImpl(QWidget *owner);

    bool loadStyle(const VelQNode &node);
    void draw(QPainter *painter, const QRect &rect) override;

    bool hasIcon = true;
    bool showText = true;
    QString iconPath;
    // Shown instead of iconPath while hovered, when set.
    QString hotIconPath;
    VelQIconPlacement iconPlacement{0, 0, 1, 1};
    int32_t txtX = 0;
    int32_t txtY = 0;
    // Indexed by VelQControlState.
    VelQSkinStyle skins[4];
    VelQTextStyle texts[4];
};

// The skinned push button: Qt clicks and signals, the library's look.
class VELQTLIB_EXPORT VelQPushButton : public VelQControl<QPushButton, VelQPushButtonImpl, ForwardButton>
{
    Q_OBJECT
public:
    explicit VelQPushButton(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qtbutton"); }
};

} // namespace VelQtLib

#endif
