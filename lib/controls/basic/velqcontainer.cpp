/*
 * Paints one skin over a panel and, when an arrangement is chosen, writes positions into the
 * layout blocks of its child controls. A resize drives this: the children are laid out, their
 * sizes are read to work out rows or columns, and a second relayout follows the new positions.
 * Children are taken in the order Qt lists them, and their sizes are read but not changed.
 * Positions are summed in 64 bits and clamped to int only when handed to a child.
 */
#include "controls/basic/velqcontainer.h"

#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <climits>

namespace VelQtLib {

namespace {

// Only the enabled look gets this opaque default; disabledSkin stays as its own type builds it.
VelQSkinStyle builtinNormalSkin()
{
    VelQSkinStyle skin;
    skin.fill.color = QColor(128, 128, 128, 255);
    return skin;
}

// A sum outside the int range stops at the limit instead of wrapping round: 3000000000 becomes
// 2147483647.
int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

// A child takes part in an arrangement when it is a library control.
IVelQControlBase *arrangedChild(QObject *object)
{
    IVelQControlBase *control = asControl(object);
    return (control && control->controlBase()) ? control : nullptr;
}

// Anchored children get the new block through the setter; Fixed ones are
// changed in place; the other modes keep their block.
void placeChild(IVelQControlBase *control, const int *x, const int *y)
{
    // A block still null after the call means there is nothing to place. A null x or y leaves that
    // coordinate as it was, which is how a row keeps each child's own y.
    VelQLayoutBlock *block = nullptr;
    control->layoutData(block);
    if (!block)
        return;
    switch (control->layoutMode()) {
    case VelQLayoutAnchor:
        if (x)
            block->anchor.x = *x;
        if (y)
            block->anchor.y = *y;
        control->setAnchorLayout(block->anchor);
        break;
    case VelQLayoutFixed:
        if (x)
            block->fixed.x = *x;
        if (y)
            block->fixed.y = *y;
        break;
    default:
        break;
    }
}

} // namespace

VelQContainerImpl::VelQContainerImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
    , normalSkin(builtinNormalSkin())
{
}

bool VelQContainerImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots(this)
        .anySkin({&normalSkin})
        .role("background", "painted over the whole container, mid-grey by default; the last entry found wins")
        .apply(node);

    if (const VelQNode *attr = attrOf(node)) {
        // Starting from none lets a style without this entry end up with no arrangement, whatever
        // an earlier load chose.
        int layout = ChildLayoutNone;
        VelQJson::readInt(*attr,
                          {"childLayout",
                           "arranges the child controls on every resize: 0 in a row, 1 in a column, "
                           "2 in wrapping rows, 3 in wrapping columns; other values not at all"},
                          layout);
        // Values outside 0 to 3, such as -1 or 7, become ChildLayoutNone, so layoutChildren meets
        // only known codes from a style.
        childLayout = (layout >= ChildLayoutRow && layout <= ChildLayoutWrapColumns) ? layout : ChildLayoutNone;
        VelQJson::readInt(*attr, {"space", "the gap in pixels before and between arranged children"}, space);
    } else {
        // Switches off an arrangement from an earlier load; space keeps its old value, which has
        // no effect without one.
        childLayout = ChildLayoutNone;
    }
    return result;
}

void VelQContainerImpl::draw(QPainter *painter, const QRect &rect)
{
    drawSkin(painter, owner()->isEnabled() ? normalSkin : disabledSkin, rect);
}

void VelQContainerImpl::layoutChildren()
{
    QWidget *container = owner();
    if (!container)
        return;
    const qint64 s = space;
    const QObjectList children = container->children();

    switch (childLayout) {
    case ChildLayoutRow:
    case ChildLayoutColumn: {
        const bool row = childLayout == ChildLayoutRow;
        // The gap also comes before the first child. With a space of 10 and widths of 50 and 30,
        // the children get x = 10 and x = 10 + 50 + 10 = 70.
        qint64 pos = s;
        for (QObject *object : children) {
            IVelQControlBase *control = arrangedChild(object);
            if (!control)
                continue;
            const QRect geometry = static_cast<QWidget *>(object)->geometry();
            const int value = clampToInt(pos);
            placeChild(control, row ? &value : nullptr, row ? nullptr : &value);
            pos += (row ? geometry.width() : geometry.height()) + s;
        }
        break;
    }
    case ChildLayoutWrapRows:
    case ChildLayoutWrapColumns: {
        const bool rows = childLayout == ChildLayoutWrapRows;
        const qint64 limit = rows ? container->width() : container->height();
        qint64 x = s;
        qint64 y = s;
        for (QObject *object : children) {
            if (!object->isWidgetType())
                continue;
            const QRect geometry = static_cast<QWidget *>(object)->geometry();
            // The wrap test counts every child widget, placing only controls.
            if (rows && x + geometry.width() + s > limit) {
                x = s;
                y += geometry.height() + s;
            } else if (!rows && y + geometry.height() + s > limit) {
                y = s;
                x += geometry.width() + s;
            }
            IVelQControlBase *control = arrangedChild(object);
            if (!control)
                continue;
            const int cx = clampToInt(x);
            const int cy = clampToInt(y);
            placeChild(control, &cx, &cy);
            if (rows)
                x += geometry.width() + s;
            else
                y += geometry.height() + s;
        }
        break;
    }
    default:
        break;
    }
}

VelQContainer::VelQContainer(QWidget *parent)
    : VelQControl(parent)
{
    // Lets mouse moves arrive with no button held.
    setAttribute(Qt::WA_MouseTracking);
}

void VelQContainer::relayout()
{
    m_base.relayout();
}

void VelQContainer::setSkin(const VelQSkinStyle &skin)
{
    if (d())
        d()->normalSkin = skin;
}

void VelQContainer::resizeEvent(QResizeEvent *event)
{
    // Runs before layoutChildren, which reads the children's geometry. The second call is needed
    // because layoutChildren only hands out positions through layout blocks and sets no widget
    // geometry itself.
    m_base.relayout();
    if (d() && d()->childLayout != ChildLayoutNone) {
        d()->layoutChildren();
        m_base.relayout();
    }
    QWidget::resizeEvent(event);
}

} // namespace VelQtLib
