/*
 * Paints a Qt button's checked or unchecked look from style data: a skin for the control state,
 * then the text, then the box image on top. The implementation object holds skins, text styles and
 * image names as plain fields, which loadStyle fills from a node and the setters overwrite from
 * code. Painting reads them anew on each call together with the button's checked flag. The setters
 * only store and request no repaint. The widget class forwards to the implementation object and
 * does nothing, or returns false, when there is none.
 */
#include "controls/basic/velqcheckbox.h"

#include "controls/basic/velqbasicshared_p.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "skin/velqstyleslots.h"

#include <QImage>
#include <QPainter>

namespace VelQtLib {

namespace {

// Taking the array by reference keeps its length in the type, so only arrays of four records
// compile and the bounds tested below always fit.
void setStateRecords(VelQSkinStyle (&records)[4], int index, const VelQSkinStyle &skin)
{
    if (index == 4) {
        for (VelQSkinStyle &record : records)
            record = skin;
    } else if (index >= 0 && index < 4) {
        records[index] = skin;
    }
}

} // namespace

VelQCheckBoxImpl::VelQCheckBoxImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
    , uncheckedSkins{switchedOffSkin(), switchedOffSkin(), switchedOffSkin(), switchedOffSkin()}
    , checkedSkins{switchedOffSkin(), switchedOffSkin(), switchedOffSkin(), switchedOffSkin()}
{
    setFocusColourSource(&uncheckedText);
}

bool VelQCheckBoxImpl::loadStyle(const VelQNode &node)
{
    // The base decides the return value; missing attributes further down do not turn it into a
    // failure.
    const bool result = beginLoad(&node);
    VelQStyleSlots(this)
        .skinStates(0, uncheckedSkins)
        .role("background, unchecked", "painted behind the box image and the text while unchecked; none by default")
        .skinStates(4, checkedSkins)
        .role("background, checked", "painted behind the box image and the text while checked; none by default")
        .text(8, {&uncheckedText})
        .role("text, unchecked", "the text while unchecked")
        .text(9, {&checkedText})
        .role("text, checked", "the text while checked")
        .skin(10, {focusFrame()})
        .role(FocusFrameRole, FocusFrameMeaning)
        .apply(node);

    // Without attributes the current values stay, and the hover fallbacks below are skipped too.
    if (const VelQNode *attrObject = attrOf(node)) {
        const VelQNode &attr = *attrObject;
        VelQAttr::readIconPlacement(attr, iconPlacement);
        VelQJson::readBool(attr, {"showIcon", "false: no box image"}, showIcon);
        VelQJson::readBool(attr, {"showText", "false: the text is not drawn"}, showText);
        VelQAttr::applyButtonText(owner(), attr);
        VelQAttr::readUtf8(attr, {"iconPath", "the box image while unchecked; the built-in \"IDB_UNCHECK\" by default"},
                           iconPath);
        VelQAttr::readUtf8(attr, {"hotIconPath", "the box image while unchecked and hovered; empty: \"iconPath\""},
                           hotIconPath);
        VelQAttr::readUtf8(attr, {"siconPath", "the box image while checked; the built-in \"IDB_CHECKED\" by default"},
                           siconPath);
        VelQAttr::readUtf8(attr, {"sHotIconPath", "the box image while checked and hovered; empty: \"siconPath\""},
                           sHotIconPath);
        // An empty hover name means "the same as without hover".
        if (hotIconPath.isEmpty())
            hotIconPath = iconPath;
        // Has to follow the reading of both names, because it copies the value siconPath has at
        // this moment. A later setCheckedIconPath does not reach the copy.
        if (sHotIconPath.isEmpty())
            sHotIconPath = siconPath;
    }
    return result;
}

QString VelQCheckBoxImpl::iconFor(VelQControlState state, bool checked) const
{
    switch (state) {
    case StateHover:
        return checked ? sHotIconPath : hotIconPath;
    case StateDisabled:
        return checked ? disabledCheckedIconPath : disabledIconPath;
    // The remaining states have no image of their own and share the normal one.
    default:
        return checked ? siconPath : iconPath;
    }
}

// Returns a distance from the control's left edge, not a painter coordinate; draw adds rect.left()
// to it. An image that cannot be found gives 0, as a hidden one does.
int VelQCheckBoxImpl::textLeft(qreal pixelRatio) const
{
    // The unchecked normal image is measured in every state, so the text
    // does not jump when the box changes.
    if (!showIcon || iconPlacement.hor != 0 || iconPath.isEmpty())
        return 0;
    const QImage *image = VelQResourceManager::instance()->findImage(iconPath, pixelRatio);
    return image ? VelQAttr::offsetBy(VelQResourceManager::logicalSize(*image).width(), iconPlacement.x) : 0;
}

void VelQCheckBoxImpl::draw(QPainter *painter, const QRect &rect)
{
    // Works for any QAbstractButton, not only VelQCheckBox; with another kind of owner nothing is
    // painted.
    const auto *box = qobject_cast<QAbstractButton *>(owner());
    if (!box)
        return;
    const VelQControlState s = state();
    const bool checked = box->isChecked();

    // The state is used directly as an array index, so it must stay within 0 to 3.
    drawSkin(painter, checked ? checkedSkins[s] : uncheckedSkins[s], rect);
    if (showText) {
        // Measured from the given rectangle, so a box drawn into another
        // surface keeps its text beside its image.
        const int textX = textLeft(devicePixelRatio(painter));
        // Only the top left corner comes from rect; the extent is the widget's own, so a caller
        // drawing elsewhere must size the widget first. The width shrinks by what the start moves
        // right, and textX is widened before the minus so that negating it cannot overflow.
        drawStyledText(painter, box->text(), checked ? checkedText : uncheckedText,
                       VelQAttr::offsetBy(rect.left(), textX), rect.top(),
                       VelQAttr::offsetBy(box->width(), -qint64(textX)), box->height(), true);
    }
    if (!showIcon)
        return;
    const QString icon = iconFor(s, checked);
    if (!icon.isEmpty())
        drawIcon(painter, icon, iconPlacement, rect);
}

void VelQCheckBoxImpl::setUncheckedSkin(int index, const VelQSkinStyle &skin)
{
    setStateRecords(uncheckedSkins, index, skin);
}

void VelQCheckBoxImpl::setCheckedSkin(int index, const VelQSkinStyle &skin)
{
    setStateRecords(checkedSkins, index, skin);
}

// Changing this image can also move the text, since textLeft measures it. The name is stored
// without a lookup, so true does not mean that the image exists.
bool VelQCheckBoxImpl::setIconPath(const QString &path)
{
    iconPath = path;
    return true;
}

bool VelQCheckBoxImpl::setCheckedIconPath(const QString &path)
{
    siconPath = path;
    return true;
}

VelQCheckBox::VelQCheckBox(QWidget *parent)
    : VelQControl(parent)
{
}

void VelQCheckBox::setUncheckedSkin(int index, const VelQSkinStyle &skin)
{
    if (d())
        d()->setUncheckedSkin(index, skin);
}

void VelQCheckBox::setCheckedSkin(int index, const VelQSkinStyle &skin)
{
    if (d())
        d()->setCheckedSkin(index, skin);
}

void VelQCheckBox::setShowText(bool show)
{
    if (d())
        d()->setShowText(show);
}

bool VelQCheckBox::setIconPath(const QString &path)
{
    return d() && d()->setIconPath(path);
}

bool VelQCheckBox::setCheckedIconPath(const QString &path)
{
    return d() && d()->setCheckedIconPath(path);
}

} // namespace VelQtLib
