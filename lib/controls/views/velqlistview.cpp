#include "controls/views/velqlistview.h"

#include "controls/basic/velqcontainer.h"
#include "controls/basic/velqlabelex.h"
#include "controls/input/velqscrollbar.h"
#include "layout/ivelqcontrolbase.h"
#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"
#include "velqtcompat.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace VelQtLib {

namespace {

// Starting value of all four item skins, so a look that the style leaves alone stays switched off.
VelQSkinStyle switchedOffSkin()
{
    VelQSkinStyle skin;
    skin.enabled = false;
    return skin;
}

// A rich label whose text the mouse can select gets the I-beam.
bool isSelectableRichLabel(const VelQTemplateControl &control)
{
    // The comparison is exact: a label that also allows other interaction, such as clicking links,
    // does not count. A widget that is gone casts to null and gives false.
    const VelQLabelEx *label = qobject_cast<const VelQLabelEx *>(control.widget.data());
    return label && label->textInteractionFlags() == Qt::TextSelectableByMouse;
}

} // namespace

VelQListViewImpl::VelQListViewImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
    , itemSkins{switchedOffSkin(), switchedOffSkin(), switchedOffSkin(), switchedOffSkin()}
{
}

VelQListViewImpl::~VelQListViewImpl() = default;

VelQListView *VelQListViewImpl::view() const
{
    return qobject_cast<VelQListView *>(owner());
}

bool VelQListViewImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    // Three item skins are in use; code 2 leaves the fourth alone.
    VelQStyleSlots(this)
        .skin(0, {&background})
        .role("background", "behind the items, over the whole view")
        .skin(2, {&itemSkins[0], &itemSkins[1], &itemSkins[2]})
        .role("item, all three looks", "the skin the item template's container gets for every item")
        .skin(3, {&itemSkins[1]})
        .role("item, hover", "the template's skin for the item under the pointer")
        .skin(4, {&itemSkins[2]})
        .role("item, selected", "the template's skin for a selected item")
        .skin(5, {focusFrame()})
        .role(FocusFrameRole, FocusFrameMeaning)
        .apply(node);

    VelQListView *list = view();
    if (const VelQNode *attr = attrOf(node)) {
        VelQJson::readInt(*attr, {"itemHeight", "an item's height in pixels; 0 or absent: 20"}, itemHeight);
        VelQJson::readInt(*attr, {"itemWidth", "an item's width in icon mode (\"itemMode\" not 0); 0 or absent: 20"},
                          itemWidth);
        int value = 0;
        // Qt insets the item area by the spacing on both sides in int; a
        // spacing near the int limits would overflow there.
        if (list
            && VelQJson::readIntInRange(*attr, {"spacing", "the space in pixels around each item; 1 by default"}, value,
                                        -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
            list->setSpacing(value);
        if (list
            && VelQJson::readInt(*attr, {"itemMode", "0: items in a column of rows; other values: icons side by side"},
                                 value))
            list->setViewMode(value == 0 ? QListView::ListMode : QListView::IconMode);
    }
    if (list)
        list->applyScrollBarNodes(node);
    return result;
}

void VelQListViewImpl::draw(QPainter *painter, const QRect &rect)
{
    Q_UNUSED(painter);
    Q_UNUSED(rect);
}

void VelQListViewImpl::finishLoad()
{
    VelQListView *list = view();
    if (!list)
        return;
    // The first direct child that is a container becomes the template. It is hidden because it
    // serves as a model to draw from, not as a visible widget. Without such a child the delegate
    // has no controls and paint leaves the rows blank.
    for (QObject *child : list->children()) {
        VelQContainer *container = qobject_cast<VelQContainer *>(child);
        if (!container)
            continue;
        container->setVisible(false);
        templateRoot = container;
        list->listDelegate()->setTemplateRoot(container);
        return;
    }
}

QSize VelQListViewImpl::itemSize(int optionWidth) const
{
    // In icon mode both sides come from the style, with 0 counting as 20. In list mode the width
    // is the view's: an option width of 300 and an itemHeight of 48 give 300 x 48.
    const int height = itemHeight == 0 ? 20 : itemHeight;
    const VelQListView *list = view();
    if (list && list->viewMode() == QListView::IconMode)
        return QSize(itemWidth == 0 ? 20 : itemWidth, height);
    return QSize(optionWidth, height);
}

VelQListViewItemDelegate::VelQListViewItemDelegate(VelQListViewImpl *impl, QObject *parent)
    : QItemDelegate(parent)
    , m_impl(impl)
{
}

VelQListViewItemDelegate::~VelQListViewItemDelegate() = default;

void VelQListViewItemDelegate::setTemplateRoot(QWidget *root)
{
    m_controls = gatherTemplateControls(root);
    // The remembered hover control belongs to the previous template and must not be compared with
    // controls of the new one.
    m_hoverControl = nullptr;
}

void VelQListViewItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    if (!index.isValid() || !m_impl)
        return;
    VelQContainer *root = m_impl->templateRoot.data();
    VelQListView *list = m_impl->view();
    // The rest relies on entry 0 being the root that the impl still holds; a template that was
    // destroyed or replaced ends the painting here.
    if (m_controls.isEmpty() || !root || !list || m_controls.first().widget != root)
        return;
    IVelQControlBase *rootControl = m_controls.first().control;
    VelQControlBaseImpl *rootImpl = rootControl->impl();
    if (!rootImpl)
        return;

    const QRect r = option.rect;
    painter->save();

    // Selection wins over hover here, the reverse of hoverFirstRowState: a row with both flags
    // gets record 2.
    int skin = StateNormal;
    if (option.state & QStyle::State_Selected)
        skin = StatePressed;
    else if (option.state & QStyle::State_MouseOver)
        skin = StateHover;
    root->setSkin(m_impl->itemSkins[skin]);

    // Taken in viewport coordinates, the same system as option.rect and the control rectangles
    // compared with it below.
    const QPoint pointer = list->viewport()->mapFromGlobal(QCursor::pos());

    painter->save();
    // The clip keeps the template's drawing inside this row. It replaces the painter's clip, which
    // the inner restore brings back.
    painter->setClipRect(r, Qt::ReplaceClip);
    rootImpl->draw(painter, r);

    // The same widgets serve every row, so they are sized and laid out for this one before any
    // child rectangle is read. Without the relayout the children would keep the positions of the
    // row painted before.
    root->resize(r.size());
    rootControl->setFixedLayout(VelQFixedLayout{0, 0, r.width(), r.height()});
    if (VelQControlBase *base = rootControl->controlBase())
        base->relayout();

    VelQListViewImpl::ControlRects rects;
    // Entry 0 is the root, already drawn above. Entries whose widget or impl is gone are skipped
    // and get no rectangle.
    for (int i = 1; i < m_controls.size(); ++i) {
        const VelQTemplateControl &entry = m_controls.at(i);
        VelQControlBaseImpl *impl = entry.widget ? entry.control->impl() : nullptr;
        if (!impl)
            continue;
        const QRect rect = templateControlRect(entry.widget, root, r.topLeft());
        rects[impl] = rect;
        if (rect.contains(pointer)) {
            // The hover state lasts for this one draw. The control is shared by all rows, so
            // leaving it set would show the hover look in the rows painted next as well.
            impl->setState(StateHover);
            impl->draw(painter, rect);
            impl->setState(StateNormal);
        } else {
            impl->draw(painter, rect);
        }
    }
    // Replaces what an earlier paint of this row recorded; hitTest reads it for later mouse
    // events.
    m_impl->controlRects[index.row()] = std::move(rects);

    painter->restore();
    painter->restore();
}

QSize VelQListViewItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(index);
    return m_impl ? m_impl->itemSize(velqItemOptionWidth(option)) : QSize(velqItemOptionWidth(option), 20);
}

// Finds the topmost control of a row under a viewport position, or null. The pointer refers into
// m_controls, so it must not be kept across setTemplateRoot, which rebuilds that list.
const VelQTemplateControl *VelQListViewItemDelegate::hitTest(int row, const QPoint &pos) const
{
    // A row that was not painted since the last resize has no rectangles.
    const auto found = m_impl->controlRects.find(row);
    if (found == m_impl->controlRects.end())
        return nullptr;
    const VelQListViewImpl::ControlRects &rects = found->second;
    // Later controls are drawn on top, so they are hit first; the root never is.
    for (int i = m_controls.size() - 1; i >= 1; --i) {
        const VelQTemplateControl &entry = m_controls.at(i);
        if (!entry.widget)
            continue;
        const auto rect = rects.find(entry.control->impl());
        // A control that was skipped when the row was painted has no entry and cannot be hit.
        if (rect != rects.end() && rect->second.contains(pos))
            return &entry;
    }
    return nullptr;
}

// Updates cursor and hover look for a pointer move over one row. It uses m_impl unchecked, relying
// on editorEvent having tested it.
void VelQListViewItemDelegate::handleMove(const QPoint &pos, const QRect &itemRect, int row)
{
    VelQListView *list = m_impl->view();
    if (!list || !itemRect.contains(pos))
        return;
    const VelQTemplateControl *hit = hitTest(row, pos);
    // Records whether this move asked for the I-beam, so that moving from a selectable label to
    // another control or to empty space restores the arrow further down.
    bool setIBeamNow = false;
    if (hit) {
        if (isSelectableRichLabel(*hit)) {
            list->setCursor(Qt::IBeamCursor);
            m_hasSetIBeam = true;
            setIBeamNow = true;
        }
        const VelQControlBaseImpl *impl = hit->control->impl();
        // Repainting only when the control changes avoids a redraw on every pixel of movement.
        if (impl != m_hoverControl) {
            m_hoverControl = impl;
            list->viewport()->repaint(itemRect);
        }
    }
    if (m_hasSetIBeam && !setIBeamNow) {
        list->setCursor(Qt::ArrowCursor);
        m_hasSetIBeam = false;
    }
    // The pointer is over no control now. The whole viewport is repainted, which also covers a
    // highlight left in a different row.
    if (!hit && m_hoverControl) {
        m_hoverControl = nullptr;
        list->viewport()->repaint();
    }
}

bool VelQListViewItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                           const QStyleOptionViewItem &option, const QModelIndex &index)
{
    VelQListView *list = m_impl ? m_impl->view() : nullptr;
    if (event && list && index.isValid()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // repaint() paints at once, unlike update(), so the visible rows' rectangles are
            // recorded afresh before hitTest reads them, even just after a resize cleared them.
            list->viewport()->repaint();
            const QPoint pos = static_cast<QMouseEvent *>(event)->pos();
            if (option.rect.contains(pos)) {
                // The widget sent is the shared template control, so receivers need the index to
                // tell which row was pressed.
                if (const VelQTemplateControl *hit = hitTest(index.row(), pos))
                    emit list->pressCtrl(hit->widget.data(), index);
            }
        } else if (event->type() == QEvent::MouseMove) {
            handleMove(static_cast<QMouseEvent *>(event)->pos(), option.rect, index.row());
        }
    }
    // The base class still sees every event, including those handled above.
    return QItemDelegate::editorEvent(event, model, option, index);
}

VelQListView::VelQListView(QWidget *parent)
    : VelQControl(parent)
    , m_delegate(new VelQListViewItemDelegate(d()))
{
    setItemDelegate(m_delegate);
    installScrollBars(this);
    setFrameStyle(0);
    viewport()->setBackgroundRole(QPalette::NoRole);
    setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
    viewport()->installEventFilter(this);
    // This stops editors from opening; the delegate's editorEvent still receives the mouse events
    // it depends on.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSpacing(1);
    // With tracking on, moves arrive while no button is held, which the hover handling in
    // handleMove needs.
    setAttribute(Qt::WA_MouseTracking);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

VelQListView::~VelQListView()
{
    delete m_delegate;
}

void VelQListView::setScrollButtonSize(bool horizontal, int size)
{
    setArrowSheets(horizontal, size);
}

void VelQListView::setScrollBarWidth(bool horizontal, int width)
{
    // Only the vertical bar's width can be set here; a request for the horizontal one is ignored.
    if (horizontal)
        return;
    setThicknessSheet(shortThicknessSheet(width, width));
}

bool VelQListView::eventFilter(QObject *watched, QEvent *event)
{
    // False lets the view go on to paint its rows over the background.
    if (d() && paintViewportBackground(viewport(), watched, event, d()->background))
        return false;
    return QListView::eventFilter(watched, event);
}

// Rectangles recorded at the old size would match clicks to the wrong controls; with none
// recorded, hitTest finds nothing until the row is painted again.
void VelQListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // Rows are recorded again as they are painted at the new size.
    if (d())
        d()->controlRects.clear();
}

} // namespace VelQtLib
