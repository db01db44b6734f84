/*
 * Draws a skinned row or column of tabs, finds the tab under a point and switches the current tab
 * by mouse, keyboard or code. The implementation object holds items, styles and the current and
 * hover indexes; the widget reaches them through d(). Hit testing and drawing each compute the
 * same stride, item size plus gap, so the two have to change together. A new current index goes
 * through makeCurrent, which stores it, switches the page, tells assistive technology and then
 * emits currentChanged.
 */
#include "controls/containers/velqtabwidget.h"

#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <climits>

namespace VelQtLib {

namespace {

// The items of a document's "items": objects with a display "text" (GBK)
// and an "icon" image name (UTF-8); other elements are passed over.
QVector<VelQTabItem> documentItems(const VelQNode &list)
{
    QVector<VelQTabItem> items;
    for (uint32_t i = 0; i < list.size(); ++i) {
        const VelQNode *element = VelQJson::element(list, i);
        // A skipped element takes no index: for an object, a number and another object, the second
        // object becomes tab 1.
        if (!element || !element->isObject())
            continue;
        std::string text;
        std::string icon;
        VelQJson::readString(*element, {"text", "the tab's text"}, text);
        VelQJson::readString(*element, {"icon", "an image name kept for the program; tabs draw no icons"}, icon);
        items.append(VelQTabItem{QString::fromUtf8(icon.data(), int(icon.size())), fromGbk(text)});
    }
    return items;
}

} // namespace

VelQTabWidgetImpl::VelQTabWidgetImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
    // Index 2 is the look draw() gives the current tab, so the focus colour comes from that tab's
    // text style.
    setFocusColourSource(&itemTexts[2]);
}

bool VelQTabWidgetImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    // Both arrays hold four looks: the tab skins start at slot 1 and the tab texts at 5, which
    // puts the focus frame at 9. Another look in either array would shift the slots after it.
    VelQStyleSlots(this)
        .skin(0, {&background})
        .role("background", "painted over the whole strip, behind the tabs")
        .skinStates(1, itemSkins)
        .role("tab", "each tab: hover under the pointer, pressed the current tab, disabled never drawn")
        .textStates(5, itemTexts)
        .role("tab text", "each tab's text, by the same looks")
        .skin(9, {focusFrame()})
        .role(FocusFrameRole, FocusFrameMeaning)
        .apply(node);

    if (const VelQNode *attr = attrOf(node)) {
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
        if (const VelQNode *list = VelQJson::arrayMember(
                *attr, {"items", "the tabs, in order: objects with a \"text\" and an \"icon\""})) {
            // A given list replaces the items held. The flag is set for an empty list too, so such
            // a document gets no sample tabs in preview mode.
            items = documentItems(*list);
            hasDocumentItems = true;
        }
        std::string name;
        if (VelQJson::readString(*attr,
                                 {"pages", "the name of a control of the window whose child controls are the pages: "
                                           "the one at the current tab is shown, the others hidden"},
                                 name))
            pagesName = QString::fromUtf8(name.data(), int(name.size()));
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
    // 64 bits wide, since size and gap may each be as large as INT_MAX. Size 0 returns early: an
    // empty item holds no point, and without a gap the stride would be a zero divisor.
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
    // With items of 50 and gaps of 10 the stride is 60: position 70 gives index 1 with 10 left
    // over, a hit; position 115 gives index 1 with 55 left over, which lies in the gap.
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
        // The current look wins over hover, so the current tab looks the same under the pointer.
        const int look = i == currentIndex ? 2 : i == hoverIndex ? 1 : 0;
        drawSkin(painter, itemSkins[look], x, y, std::max(w, 0), std::max(h, 0));
        if (showText)
            drawStyledText(painter, items.at(i).text, itemTexts[look], x, y, std::max(w, 0), std::max(h, 0),
                           itemTexts[look].isHor);
    }
}

void VelQTabWidgetImpl::finishLoad()
{
    auto *strip = qobject_cast<VelQTabWidget *>(owner());
    // The pages may come later in the document, or in a later one.
    if (strip && !pagesName.isEmpty()) {
        const QPointer<VelQTabWidget> alive(strip);
        followBuilds(strip, [alive] {
            if (alive)
                alive->showCurrentPage();
        });
    }
    if (!owner() || !isPreviewMode() || hasDocumentItems)
        return;
    // The implementation's addItem() emits nothing and leaves the current index alone; on a new
    // strip that is 0, so item1 is drawn as current.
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
    // As a tab bar: reached by Tab, while a click leaves focus where it is.
    setFocusPolicy(Qt::TabFocus);
}

int VelQTabWidget::count() const
{
    return d() ? d()->items.size() : 0;
}

int VelQTabWidget::currentIndex() const
{
    return d() ? d()->currentIndex : -1;
}

void VelQTabWidget::setCurrentIndex(int index)
{
    // A new strip already says 0, so setCurrentIndex(0) on it emits nothing and switches no page.
    if (index < 0 || index >= count() || index == currentIndex())
        return;
    makeCurrent(index);
}

int VelQTabWidget::addItem(const QString &icon, const QString &text)
{
    VelQTabWidgetImpl *impl = d();
    if (!impl)
        return -1;
    impl->addItem(icon, text);
    // Taken before makeCurrent(), whose listeners may delete the strip; after that call only this
    // local is read.
    const int index = impl->items.size() - 1;
    if (impl->currentIndex < 0)
        makeCurrent(0);
    return index;
}

void VelQTabWidget::removeItem(int index)
{
    VelQTabWidgetImpl *impl = d();
    if (!impl || index < 0 || index >= impl->items.size())
        return;
    impl->items.remove(index);
    // The item under the pointer is found again by the next move.
    impl->hoverIndex = -1;
    // With three tabs and the last one current, removing it gives min(2, 1) = 1, the left
    // neighbour. Removing tab 0 while it is current gives 0 again, now naming the former tab 1,
    // and is announced all the same. Removing a tab before the current one lowers the index by
    // one, so the same tab stays current.
    const int current = impl->currentIndex;
    const int left = impl->items.size();
    if (left == 0 && current >= 0) {
        makeCurrent(-1);
    } else if (index == current) {
        makeCurrent(std::min(index, left - 1));
    } else if (index < current) {
        makeCurrent(current - 1);
    } else {
        update();
    }
}

void VelQTabWidget::clear()
{
    VelQTabWidgetImpl *impl = d();
    if (!impl || impl->items.isEmpty())
        return;
    impl->items.clear();
    impl->hoverIndex = -1;
    // No page has the number -1, so this hides all the pages, and listeners receive -1.
    makeCurrent(-1);
}

QString VelQTabWidget::itemText(int index) const
{
    return d() && index >= 0 && index < d()->items.size() ? d()->items.at(index).text : QString();
}

QString VelQTabWidget::itemIcon(int index) const
{
    return d() && index >= 0 && index < d()->items.size() ? d()->items.at(index).icon : QString();
}

void VelQTabWidget::makeCurrent(int index)
{
    VelQTabWidgetImpl *impl = d();
    if (!impl)
        return;
    // Stored first, because showCurrentPage() and announceCurrent() read the index from the
    // implementation. The page switches before the signal, so a listener finds it already done.
    impl->currentIndex = index;
    showCurrentPage();
    announceCurrent();
    // A listener may delete the strip while the signal runs: touch nothing
    // of it afterwards unless it is still there, and only schedule the
    // repaint rather than paint from inside the handler.
    const QPointer<VelQTabWidget> alive(this);
    emit currentChanged(index);
    if (alive)
        update();
}

void VelQTabWidget::showCurrentPage()
{
    VelQTabWidgetImpl *impl = d();
    if (!impl || impl->pagesName.isEmpty())
        return;
    // Found once and kept. When that control is destroyed the guarded pointer turns null, and the
    // next call searches the window again.
    if (!impl->pages) {
        for (QWidget *candidate : window()->findChildren<QWidget *>(impl->pagesName)) {
            if (candidate != this && asControl(candidate)) {
                impl->pages = candidate;
                break;
            }
        }
    }
    if (!impl->pages)
        return;
    // Pages are numbered by their order among the children, and a child that is no control takes
    // no number. With a plain widget, control A and control B, index 1 hides A and shows B. An
    // index past the last page hides them all.
    int page = 0;
    for (QObject *child : impl->pages->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || !asControl(widget))
            continue;
        widget->setVisible(page == impl->currentIndex);
        ++page;
    }
}

void VelQTabWidget::announceCurrent()
{
    const int index = currentIndex();
    if (!QAccessible::isActive() || index < 0)
        return;
    // As a tab bar tells it: focus moves to the item if the strip has it,
    // and the item is the one selected.
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(index);
    QAccessible::updateAccessibility(&selection);
}

void VelQTabWidget::mousePressEvent(QMouseEvent *event)
{
    VelQTabWidgetImpl *impl = d();
    if (!impl)
        return;
    const int index = impl->itemAt(event->pos());
    if (index < 0)
        return;
    // Called directly, since setCurrentIndex() would drop a press on the current tab. It stays the
    // last step because a listener may delete the strip.
    makeCurrent(index);
}

void VelQTabWidget::keyPressEvent(QKeyEvent *event)
{
    const int items = count();
    const bool vertical = d() && d()->vertical;
    const int current = currentIndex();
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Arrows across the strip are not taken: in a row, Up compares true with false and breaks
        // with target still -1, while Left compares false with false and goes on. In a column it
        // is the other way round.
        if ((event->key() == Qt::Key_Up) != vertical)
            break;
        // Without a current tab, stepping back enters at the last tab and stepping forward at the
        // first. Otherwise the steps stop at the ends and do not wrap.
        target = current < 0 ? items - 1 : std::max(current - 1, 0);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        if ((event->key() == Qt::Key_Down) != vertical)
            break;
        target = current < 0 ? 0 : std::min(current + 1, items - 1);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = items - 1;
        break;
    default:
        break;
    }
    if (target < 0 || items == 0 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // At either end the target equals the current index: the key is still used up here, and
    // setCurrentIndex() does nothing.
    event->accept();
    setCurrentIndex(target);
}

void VelQTabWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler would ignore the event and so pass it to the parent; without that call the
    // release stays here.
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
