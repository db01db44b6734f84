#include "controls/views/velqtreeview.h"

#include "controls/input/velqscrollbar.h"
#include "controls/views/velqlist.h"
#include "controls/views/velqrowpainting_p.h"
#include "controls/views/velqscrollareasupport.h"
#include "layout/velqcontrolregistry.h"
#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"

#include <QPainter>
#include <QStandardItemModel>

#include <algorithm>
#include <climits>

namespace VelQtLib {

namespace {

constexpr int kMaxItemHeight = 32767;

} // namespace

VelQTreeViewImpl::VelQTreeViewImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
    setFocusColourSource(&itemFonts[StateNormal]);
}

VelQTreeViewImpl::~VelQTreeViewImpl() = default;

bool VelQTreeViewImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    // No code of its own for the selected font: 6 sets it with the others.
    VelQStyleSlots(this)
        .skin(0, {&background})
        .role("background", "behind the rows, over the whole tree")
        .skinStates(2, itemSkins)
        .role("row", "a row's background: hover under the pointer, pressed the selected row, disabled unused")
        .text(6, {&itemFonts[0], &itemFonts[1], &itemFonts[2], &itemFonts[3]})
        .role("row text, all four looks", "a row's text in every look, the only code for the selected row")
        .text(7, {&itemFonts[1]})
        .role("row text, hover", "the text of the row under the pointer")
        .skin(8, {focusFrame()})
        .role(FocusFrameRole, FocusFrameMeaning)
        .apply(node);

    if (VelQTreeView *tree = qobject_cast<VelQTreeView *>(owner()))
        tree->applyScrollBarNodes(node);

    if (const VelQNode *attr = attrOf(node)) {
        // The platform style paints a row's branch indicator through a
        // pixmap as tall as the row, which a huge height cannot allocate.
        VelQJson::readIntInRange(*attr, {"itemHeight", "a row's height in pixels; 0 or absent: 20"}, itemHeight,
                                 INT_MIN, kMaxItemHeight);
    }
    return result;
}

void VelQTreeViewImpl::draw(QPainter *painter, const QRect &rect)
{
    drawSkin(painter, background, rect);
}

void VelQTreeViewImpl::finishLoad()
{
    VelQTreeView *tree = qobject_cast<VelQTreeView *>(owner());
    if (!tree || !isPreviewMode())
        return;
    auto *model = new QStandardItemModel(tree);
    for (int i = 0; i < 100; ++i) {
        auto *parentItem = new QStandardItem(QStringLiteral("item1"));
        parentItem->setCheckable(true);
        parentItem->appendRow({new QStandardItem(QStringLiteral("item2")), new QStandardItem(QStringLiteral("item3"))});
        model->appendRow(parentItem);
    }
    tree->setModel(model);
}

int VelQTreeViewImpl::effectiveItemHeight() const
{
    return itemHeight == 0 ? 20 : itemHeight;
}

VelQTreeViewItemDelegate::VelQTreeViewItemDelegate(VelQTreeViewImpl *impl, QObject *parent)
    : QItemDelegate(parent)
    , m_impl(impl)
{
}

VelQTreeViewItemDelegate::~VelQTreeViewItemDelegate() = default;

void VelQTreeViewItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    if (!index.isValid() || !m_impl)
        return;
    // Unlike the list, the selected item wins over the one under the pointer.
    int state = StateNormal;
    if (option.state & QStyle::State_Selected)
        state = StatePressed;
    else if (option.state & QStyle::State_MouseOver)
        state = StateHover;
    paintSkinnedRow(painter, option.rect, m_impl->itemSkins[state], m_impl->itemFonts[state],
                    lowestRoleText(index));
}

QSize VelQTreeViewItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QItemDelegate::sizeHint(option, index);
    size.setHeight(m_impl ? m_impl->effectiveItemHeight() : 20);
    return size;
}

VelQTreeHeader::VelQTreeHeader(VelQTreeViewImpl *impl, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_impl(impl)
{
}

VelQTreeHeader::~VelQTreeHeader() = default;

void VelQTreeHeader::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
}

VelQTreeConerWidget::VelQTreeConerWidget(QWidget *parent, VelQTreeViewImpl *impl)
    : QWidget(parent)
    , m_impl(impl)
{
}

VelQTreeConerWidget::~VelQTreeConerWidget() = default;

void VelQTreeConerWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    if (!m_impl)
        return;
    QPainter painter(this);
    VelQControlBaseImpl::drawSkin(&painter, m_impl->background, rect());
}

VelQTreeViewport::VelQTreeViewport(QWidget *parent, VelQTreeViewImpl *impl)
    : VelQTreeConerWidget(parent, impl)
{
}

VelQTreeView::VelQTreeView(QWidget *parent)
    : VelQControl(parent)
    , m_delegate(new VelQTreeViewItemDelegate(d()))
{
    installScrollBars(this);
    m_header = new VelQTreeHeader(d(), this);
    setHeader(m_header);
    setHeaderHidden(true);
    m_corner = new VelQTreeConerWidget(this, d());
    setCornerWidget(m_corner);
    m_viewport = new VelQTreeViewport(this, d());
    setViewport(m_viewport);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(m_delegate);
    setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
    viewport()->installEventFilter(this);
    installEventFilter(this);
    setExpandsOnDoubleClick(true);
    setAttribute(Qt::WA_MouseTracking);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

VelQTreeView::~VelQTreeView()
{
    delete m_delegate;
}

void VelQTreeView::setScrollButtonSize(bool horizontal, int size)
{
    Q_UNUSED(horizontal);
    if (d())
        d()->arrowLength = size;
}

void VelQTreeView::setScrollBarWidth(bool horizontal, int width)
{
    Q_UNUSED(horizontal);
    if (!d())
        return;
    d()->barWidth = width;
    // The tree's copy of the short sheet carries one further blank.
    setThicknessSheet(shortThicknessSheet(width, width) + QLatin1Char(' '));
}

bool VelQTreeView::eventFilter(QObject *watched, QEvent *event)
{
    if (!d())
        return QTreeView::eventFilter(watched, event);
    // The tree's own paint events go straight to QFrame's painting, never
    // to paintEvent: the background over the tree's own area (its frame
    // and whatever the viewport leaves free) is drawn here, before the frame.
    if (watched == this && event && event->type() == QEvent::Paint) {
        d()->onPaint(static_cast<QPaintEvent *>(event));
        return false;
    }
    if (paintViewportBackground(viewport(), watched, event, d()->background))
        return false;
    return QTreeView::eventFilter(watched, event);
}

void VelQTreeView::paintEvent(QPaintEvent *event)
{
    // Only the viewport's paint events arrive here, and Qt refuses a painter
    // on the tree itself during those: the tree's own area is painted by the
    // event filter.
    QTreeView::paintEvent(event);
}

} // namespace VelQtLib
