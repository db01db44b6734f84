#include "controls/views/velqlist.h"

#include "controls/input/velqscrollbar.h"
#include "controls/views/velqrowpainting_p.h"
#include "controls/views/velqscrollareasupport.h"
#include "layout/velqcontrolregistry.h"
#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"
#include "velqtcompat.h"

#include <QAbstractItemModel>
#include <QPainter>

namespace VelQtLib {

QString lowestRoleText(const QModelIndex &index)
{
    const QAbstractItemModel *model = index.model();
    if (!model)
        return QString();
    // itemData is ordered by role, so the first entry is the lowest role.
    const QMap<int, QVariant> data = model->itemData(index);
    // The display role is 0, so an item with text and a check state (role 10) yields its text. The
    // empty check matters because first() must not be called on an empty map.
    return data.isEmpty() ? QString() : data.first().toString();
}

int hoverFirstRowState(QStyle::State state)
{
    // The order of the tests decides a row that is both hovered and selected: it gets the hover
    // record. The disabled record is not chosen here.
    if (state & QStyle::State_MouseOver)
        return StateHover;
    if (state & QStyle::State_Selected)
        return StatePressed;
    return StateNormal;
}

void paintSkinnedRow(QPainter *painter, const QRect &rect, const VelQSkinStyle &skin, const VelQTextStyle &font,
                     const QString &text)
{
    // The view hands the same painter to one row after another, so pen, font or clip changes made
    // for this row must not reach the next.
    painter->save();
    VelQControlBaseImpl::drawSkin(painter, skin, rect);
    VelQControlBaseImpl::drawStyledText(painter, text, font, rect);
    painter->restore();
}

VelQListImpl::VelQListImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
    setFocusColourSource(&itemFonts[StateNormal]);
}

VelQListImpl::~VelQListImpl() = default;

bool VelQListImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots(this)
        .skin(0, {&background})
        .role("background", "behind the rows, over the whole list")
        .skinStates(2, itemSkins)
        .role("row", "a row's background: hover under the pointer, pressed the selected row")
        .textStates(6, itemFonts)
        .role("row text", "a row's text, by the same looks")
        .skin(10, {focusFrame()})
        .role(FocusFrameRole, FocusFrameMeaning)
        .apply(node);

    VelQList *list = qobject_cast<VelQList *>(owner());
    if (const VelQNode *attr = attrOf(node)) {
        bool multiselect = false;
        if (list && VelQJson::readBool(*attr, {"multiselect", "true: more rows than one can be selected"}, multiselect))
            list->setSelectionMode(multiselect ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
        VelQJson::readInt(*attr, {"itemHeight", "a row's height in pixels; 0 or absent: 20"}, itemHeight);
    }
    if (list)
        list->applyScrollBarNodes(node);
    return result;
}

void VelQListImpl::draw(QPainter *painter, const QRect &rect)
{
    // The viewport filter and the delegate paint everything.
    Q_UNUSED(painter);
    Q_UNUSED(rect);
}

void VelQListImpl::finishLoad()
{
    VelQList *list = qobject_cast<VelQList *>(owner());
    if (!list || !isPreviewMode())
        return;
    // Inserting at count() appends, giving "item 0" to "item 19" after the rows already present.
    for (int i = 0; i < 20; ++i)
        list->insertItem(list->count(), QStringLiteral("item %1").arg(i));
}

int VelQListImpl::effectiveItemHeight() const
{
    return itemHeight == 0 ? 20 : itemHeight;
}

VelQListItemDelegate::VelQListItemDelegate(VelQListImpl *impl, QObject *parent)
    : QItemDelegate(parent)
    , m_impl(impl)
{
}

VelQListItemDelegate::~VelQListItemDelegate() = default;

void VelQListItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    if (!index.isValid() || !m_impl)
        return;
    const int state = hoverFirstRowState(option.state);
    paintSkinnedRow(painter, option.rect, m_impl->itemSkins[state], m_impl->itemFonts[state],
                    lowestRoleText(index));
}

QSize VelQListItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(index);
    return QSize(velqItemOptionWidth(option), m_impl ? m_impl->effectiveItemHeight() : 20);
}

// The delegate has no parent and setItemDelegate takes no ownership, so the destructor has to
// delete it. The viewport is made transparent by its style sheet, leaving the background to the
// skin painted in eventFilter.
VelQList::VelQList(QWidget *parent)
    : VelQControl(parent)
    , m_delegate(new VelQListItemDelegate(d()))
{
    setItemDelegate(m_delegate);
    installScrollBars(this);
    setFrameStyle(0);
    viewport()->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
    viewport()->installEventFilter(this);
    setAttribute(Qt::WA_MouseTracking);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

VelQList::~VelQList()
{
    // The view keeps only a guarded pointer to its delegate.
    delete m_delegate;
}

bool VelQList::eventFilter(QObject *watched, QEvent *event)
{
    // False passes the event on, so the rows are still painted over the background just laid down.
    if (d() && paintViewportBackground(viewport(), watched, event, d()->background))
        return false;
    return QListWidget::eventFilter(watched, event);
}

} // namespace VelQtLib
