#include "controls/basic/velqpushbutton.h"

#include "controls/basic/velqbasicshared_p.h"
#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"

#include <QPainter>

namespace VelQtLib {

namespace {

// Light grey with a grey outline, light blue under the pointer.
VelQSkinStyle outlinedSkin(QRgb color)
{
    VelQSkinStyle skin;
    skin.fill.color = QColor::fromRgba(color);
    skin.fill.borderColor = QColor::fromRgba(0xFFCCCCCC);
    skin.fill.borderSize = 1;
    return skin;
}

VelQTextStyle centredText()
{
    VelQTextStyle text;
    text.hor = 1;
    text.ver = 1;
    return text;
}

} // namespace

VelQPushButtonImpl::VelQPushButtonImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
    , skins{outlinedSkin(0xFFF5F5F5), outlinedSkin(0xFFEDFBFF), outlinedSkin(0xFFF5F5F5), VelQSkinStyle()}
    , texts{centredText(), centredText(), centredText(), centredText()}
{
    setFocusColourSource(&texts[StateNormal]);
}

bool VelQPushButtonImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots(this)
        .skinStates(0, skins)
        .role("background", "painted over the whole button; a grey box with a grey border by default")
        .textStates(4, texts)
        .role("text", "the button's text, centred by default")
        .skin(8, {focusFrame()})
        .role(FocusFrameRole, FocusFrameMeaning)
        .apply(node);

    if (const VelQNode *attrObject = attrOf(node)) {
        const VelQNode &attr = *attrObject;
        VelQJson::readBool(attr, {"hasIcon", "false: no icon, even with \"iconPath\""}, hasIcon);
        VelQJson::readBool(attr, {"showText", "false: the text is not drawn"}, showText);
        VelQAttr::readUtf8(attr, {"iconPath", "the icon's image, drawn over the text"}, iconPath);
        VelQAttr::readUtf8(attr, {"hotIconPath", "the icon while hovered; empty: \"iconPath\""}, hotIconPath);
        VelQAttr::readIconPlacement(attr, iconPlacement);
        VelQJson::readInt(attr, {"txtX", "moves the text's box right by this many pixels"}, txtX);
        VelQJson::readInt(attr, {"txtY", "moves the text's box down by this many pixels"}, txtY);
        VelQAttr::applyButtonText(owner(), attr);
    }
    return result;
}

void VelQPushButtonImpl::draw(QPainter *painter, const QRect &rect)
{
    const auto *button = qobject_cast<QAbstractButton *>(owner());
    if (!button)
        return;
    const int s = state();
    // Size comes from the button, origin from rect. The text box loses on each axis what its
    // offset adds, so its far edge stays put: width 100 with txtX 10 gives a box 90 wide, starting
    // 10 further right. The offsets are widened to qint64 before negation, since negating the
    // smallest int32_t would overflow.
    const int w = button->width();
    const int h = button->height();

    drawSkin(painter, skins[s], rect);
    // Always horizontal, whatever the style's direction.
    if (showText)
        drawStyledText(painter, button->text(), texts[s], VelQAttr::offsetBy(rect.left(), txtX),
                       VelQAttr::offsetBy(rect.top(), txtY), VelQAttr::offsetBy(w, -qint64(txtX)),
                       VelQAttr::offsetBy(h, -qint64(txtY)), true);
    if (!hasIcon)
        return;
    // Without a hover icon, hovering keeps the normal one.
    const QString &icon = (s == StateHover && !hotIconPath.isEmpty()) ? hotIconPath : iconPath;
    if (!icon.isEmpty())
        drawIcon(painter, icon, iconPlacement, rect.left(), rect.top(), w, h);
}

VelQPushButton::VelQPushButton(QWidget *parent)
    : VelQControl(parent)
{
    setAttribute(Qt::WA_MouseTracking);
}

} // namespace VelQtLib
