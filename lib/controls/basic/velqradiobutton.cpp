#include "controls/basic/velqradiobutton.h"

#include "controls/basic/velqbasicshared_p.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "skin/velqstyleslots.h"

#include <QImage>
#include <QPainter>

namespace VelQtLib {

namespace {

// -1 in a document means "keep the alignment as it is".
void readAlignment(const VelQJson::ObjectReader &attr, const char *key, int32_t &code)
{
    int value = 0;
    if (attr.readInt(key, value) && value != -1)
        code = value;
}

} // namespace

VelQRadioButtonImpl::VelQRadioButtonImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
    , uncheckedSkins{switchedOffSkin(), switchedOffSkin(), switchedOffSkin(), switchedOffSkin()}
{
    setFocusColourSource(&uncheckedText);
}

bool VelQRadioButtonImpl::loadStyle(const Json::Value &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots()
        .skinStates(0, uncheckedSkins)
        .role("background, unchecked")
        .skinStates(4, checkedSkins)
        .role("background, checked")
        .text(8, {&uncheckedText, &checkedText})
        .role("text, unchecked and checked")
        .text(9, {&checkedText})
        .role("text, checked")
        .skin(10, {focusFrame()})
        .role(FocusFrameRole)
        .apply(node);

    if (const Json::Value *attrObject = VelQJson::objectMember(node, "attr")) {
        const VelQJson::ObjectReader attr(*attrObject);
        attr.readBool("showIcon", showIcon);
        attr.readBool("showText", showText);
        VelQAttr::readUtf8(attr, "iconPath", iconPath);
        VelQAttr::readUtf8(attr, "hotIconPath", hotIconPath);
        VelQAttr::readUtf8(attr, "siconPath", siconPath);
        VelQAttr::readUtf8(attr, "sHotIconPath", sHotIconPath);
        readAlignment(attr, "iconHor", iconPlacement.hor);
        readAlignment(attr, "iconVer", iconPlacement.ver);
        attr.readInt("iconX", iconPlacement.x);
        attr.readInt("iconY", iconPlacement.y);
        VelQAttr::applyButtonText(owner(), attr);
    }
    return result;
}

QString VelQRadioButtonImpl::markFor(VelQControlState state, bool checked) const
{
    const QString &hot = checked ? sHotIconPath : hotIconPath;
    if (state == StateHover && !hot.isEmpty())
        return hot;
    return checked ? siconPath : iconPath;
}

void VelQRadioButtonImpl::draw(QPainter *painter, const QRect &rect)
{
    const auto *button = qobject_cast<QAbstractButton *>(owner());
    if (!button)
        return;
    const VelQControlState s = state();
    const bool checked = button->isChecked();

    const QString mark = showIcon ? markFor(s, checked) : QString();
    const QImage *image = mark.isEmpty() ? nullptr : imageFor(painter, mark);
    // The text leaves room for the mark at the left, wherever the mark sits.
    QRect textRect = rect;
    if (image)
        textRect.setLeft(rect.left() + VelQResourceManager::logicalSize(*image).width() + 2);

    drawSkin(painter, checked ? checkedSkins[s] : uncheckedSkins[s], rect);
    if (showText)
        drawStyledText(painter, button->text(), checked ? checkedText : uncheckedText, textRect);
    if (image)
        drawIcon(painter, mark, iconPlacement, rect);
}

VelQRadioButton::VelQRadioButton(QWidget *parent)
    : VelQControl(parent)
{
}

// Neither QAbstractButton handler runs: no pressed() or clicked(), no down
// state. The release toggles through setChecked, so toggled() comes from it
// and an exclusive set keeps its checked button.
void VelQRadioButton::mousePressEvent(QMouseEvent *event)
{
    if (d())
        d()->onMousePress(event);
}

void VelQRadioButton::mouseReleaseEvent(QMouseEvent *event)
{
    setChecked(!isChecked());
    if (d())
        d()->onMouseRelease(event);
}

} // namespace VelQtLib
