#include "controls/containers/velqtabwidget.h"

#include "layout/velqcontrolregistry.h"
#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <climits>

namespace VelQtLib {

VelQTabWidgetImpl::VelQTabWidgetImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
}

bool VelQTabWidgetImpl::loadStyle(const Json::Value &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots(this)
        .skin(0, {&background})
        .role("background", "painted over the whole strip, behind the tabs")
        .skinStates(1, itemSkins)
        .role("tab", "each tab: hover under the pointer, pressed the current tab, disabled never drawn")
        .textStates(5, itemTexts)
        .role("tab text", "each tab's text, by the same looks")
        .apply(node);

    if (const Json::Value *attr = attrOf(node)) {
        // Negative extents would fold items onto each other; a document
        // gets an empty item or no gap instead.
        VelQJson::readIntInRange(*attr, {"itemSize", "a tab's length along the strip in pixels; 50 by default"},
                                 itemSize, 0, INT_MAX);
        VelQJson::readIntInRange(*attr, {"itemSpace", "the gap between tabs in pixels"}, itemSpace, 0, INT_MAX);
        vertical =
            !VelQJson::boolOr(*attr, {"isHor", "false: tabs stacked in a column; absent or true: in a row"}, true);
        int flag = 0;
        if (VelQJson::readInt(*attr, {"showText", "0: the tab texts are not drawn"}, flag))
            showText = flag != 0;
        if (VelQJson::readInt(*attr, {"hasIcon", "kept, changes nothing: tabs draw no icons"}, flag))
            hasIcon = flag != 0;
    }
    return result;
}

void VelQTabWidgetImpl::addItem(const QString &icon, const QString &text)
{
    items.append(VelQTabItem{icon, text});
    if (owner())
        owner()->update();
}

int VelQTabWidgetImpl::itemAt(const QPoint &pos) const
{
    const QWidget *strip = owner();
    const qint64 size = std::max(itemSize, 0);
    if (!strip || size == 0)
        return -1;
    const qint64 along = vertical ? pos.y() : pos.x();
    const qint64 across = vertical ? pos.x() : pos.y();
    const qint64 depth = vertical ? strip->width() : strip->height();
    if (along < 0 || across < 0 || across >= depth)
        return -1;
    // Items start at multiples of the stride and never overlap, so the
    // one candidate is found by division.
    const qint64 stride = size + std::max(itemSpace, 0);
    const qint64 index = along / stride;
    if (index >= items.size() || along - index * stride >= size)
        return -1;
    return int(index);
}

void VelQTabWidgetImpl::draw(QPainter *painter, const QRect &rect)
{
    drawSkin(painter, background, rect);

    const qint64 size = std::max(itemSize, 0);
    const qint64 stride = size + std::max(itemSpace, 0);
    const qint64 extent = vertical ? rect.height() : rect.width();
    const qint64 origin = vertical ? rect.top() : rect.left();
    for (int i = 0; i < items.size(); ++i) {
        const qint64 offset = qint64(i) * stride;
        // Later items start further out still.
        if (offset >= extent)
            break;
        const int start = int(std::min<qint64>(origin + offset, INT_MAX));
        const int x = vertical ? rect.left() : start;
        const int y = vertical ? start : rect.top();
        const int w = vertical ? rect.width() : itemSize;
        const int h = vertical ? itemSize : rect.height();
        const int look = i == currentIndex ? 2 : i == hoverIndex ? 1 : 0;
        drawSkin(painter, itemSkins[look], x, y, std::max(w, 0), std::max(h, 0));
        if (showText)
            drawStyledText(painter, items.at(i).text, itemTexts[look], x, y, std::max(w, 0), std::max(h, 0),
                           itemTexts[look].isHor);
    }
}

void VelQTabWidgetImpl::finishLoad()
{
    if (!owner() || !isPreviewMode())
        return;
    for (const char *text : {"item1", "item2", "item3"})
        addItem(QString(), QString::fromLatin1(text));
}

void VelQTabWidgetImpl::onMouseMove(QMouseEvent *event)
{
    const int index = itemAt(event->pos());
    // Over a gap or past the last item the last hover item stays lit.
    if (index < 0 || index == hoverIndex)
        return;
    hoverIndex = index;
    repaintOwner();
}

void VelQTabWidgetImpl::onLeave(QEvent *event)
{
    Q_UNUSED(event);
    if (hoverIndex == -1)
        return;
    hoverIndex = -1;
    repaintOwner();
}

VelQTabWidget::VelQTabWidget(QWidget *parent)
    : VelQControl(parent)
{
    setAttribute(Qt::WA_MouseTracking);
}

void VelQTabWidget::mousePressEvent(QMouseEvent *event)
{
    VelQTabWidgetImpl *impl = d();
    if (!impl)
        return;
    const int index = impl->itemAt(event->pos());
    if (index < 0)
        return;
    impl->currentIndex = index;
    // A listener may delete the strip while the signal runs: touch nothing
    // of it afterwards unless it is still there, and only schedule the
    // repaint rather than paint from inside the handler.
    const QPointer<VelQTabWidget> alive(this);
    emit currentChanged(index);
    if (alive)
        update();
}

void VelQTabWidget::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
}

void VelQTabWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (d())
        d()->onMouseMove(event);
}

void VelQTabWidget::leaveEvent(QEvent *event)
{
    if (d())
        d()->onLeave(event);
}

} // namespace VelQtLib
