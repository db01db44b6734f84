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
void readAlignment(const VelQNode &attr, VelQJson::Key key, int32_t &code)
{
    int value = 0;
    if (VelQJson::readInt(attr, key, value) && value != -1)
        code = value;
}

} // namespace

VelQRadioButtonImpl::VelQRadioButtonImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
    , uncheckedSkins{switchedOffSkin(), switchedOffSkin(), switchedOffSkin(), switchedOffSkin()}
{
    setFocusColourSource(&uncheckedText);
}

bool VelQRadioButtonImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots(this)
        .skinStates(0, uncheckedSkins)
        .role("background, unchecked", "painted behind the mark and the text while unchecked; none by default")
        .skinStates(4, checkedSkins)
        .role("background, checked", "painted behind the mark and the text while checked; white by default")
        .text(8, {&uncheckedText, &checkedText})
        .role("text, unchecked and checked", "the text in both states")
        .text(9, {&checkedText})
        .role("text, checked", "the text while checked")
        .skin(10, {focusFrame()})
        .role(FocusFrameRole, FocusFrameMeaning)
        .apply(node);

    if (const VelQNode *attrObject = attrOf(node)) {
        const VelQNode &attr = *attrObject;
        VelQJson::readBool(attr, {"showIcon", "false: no mark"}, showIcon);
        VelQJson::readBool(attr, {"showText", "false: the text is not drawn"}, showText);
        VelQAttr::readUtf8(
            attr, {"iconPath", "the mark while unchecked, none by default (\"IDB_UNSELECT\" is built in)"}, iconPath);
        VelQAttr::readUtf8(attr, {"hotIconPath", "the mark while unchecked and hovered; empty: \"iconPath\""},
                           hotIconPath);
        VelQAttr::readUtf8(
            attr, {"siconPath", "the mark while checked, none by default (\"IDB_SELECTED\" is built in)"}, siconPath);
        VelQAttr::readUtf8(attr, {"sHotIconPath", "the mark while checked and hovered; empty: \"siconPath\""},
                           sHotIconPath);
        readAlignment(attr, {"iconHor", "0 the mark at the left, 1 centred, 2 at the right; -1 changes nothing"},
                      iconPlacement.hor);
        readAlignment(attr, {"iconVer", "0 the mark at the top, 1 centred, 2 at the bottom; -1 changes nothing"},
                      iconPlacement.ver);
        VelQJson::readInt(attr, VelQAttr::kIconX, iconPlacement.x);
        VelQJson::readInt(attr, VelQAttr::kIconY, iconPlacement.y);
        VelQAttr::applyButtonText(owner(), attr);
    }
    return result;
}

// The fallback stays within the same checked flag: a checked button hovered without sHotIconPath
// shows siconPath, never hotIconPath.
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
    // With icons off, an empty path or a null image, the text keeps the full rectangle and no mark
    // is drawn.
    const QImage *image = mark.isEmpty() ? nullptr : imageFor(painter, mark);
    // The text leaves room for the mark at the left, wherever the mark sits.
    QRect textRect = rect;
    // Only the left edge moves: a mark 16 wide in a rectangle starting at 0 puts the text at 18.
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
    // The flag changes first, so directly connected toggled() slots have run before the
    // implementation handles the release.
    setChecked(!isChecked());
    if (d())
        d()->onMouseRelease(event);
}

} // namespace VelQtLib
