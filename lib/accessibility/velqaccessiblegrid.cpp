/*
 * Presents a VelQTableView to assistive tools as one flat run of children, counted row by row with
 * the corner, column headers and row headers included. The table object makes its children on
 * demand, registers them with QAccessible and keeps their ids in m_children under that running
 * index. Cells and headers are small objects that read the view and model afresh on each question,
 * and go back to the table object for header lookups and line selection. followModel ties the
 * cache to the view's current model, so it has to run before a cached child is handed out. Changed
 * check marks go out as state-change events.
 */
#include "accessibility/velqaccessiblegrid_p.h"

#include "controls/views/velqtableview.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QItemSelectionModel>

namespace VelQtLib {

namespace {

// A null grid gives false, so callers may pass grid() without testing it first.
bool hasCheckColumn(const VelQTableView *grid)
{
    return grid && grid->d() && grid->d()->checkStyle;
}

// Null when the view has no interface or one of another class, so callers test the result.
VelQAccessibleGrid *gridInterface(VelQTableView *grid)
{
    return dynamic_cast<VelQAccessibleGrid *>(QAccessible::queryAccessibleInterface(grid));
}

QString headerText(const QAbstractItemModel *model, int section, Qt::Orientation orientation)
{
    if (!model)
        return QString();
    // The text meant for assistive tools wins over the one on screen: a section shown as "Size"
    // with the accessible text "File size" is read as "File size". An empty accessible text counts
    // as none.
    const QString text = model->headerData(section, orientation, Qt::AccessibleTextRole).toString();
    return text.isEmpty() ? model->headerData(section, orientation, Qt::DisplayRole).toString() : text;
}

void announceChecked(QAccessibleInterface *iface)
{
    if (!iface)
        return;
    // The bits in this state say what changed, not the new value. So checked is set to true for an
    // unchecking too, and the listener reads the new value from the interface's state().
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(iface, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

// ---------------------------------------------------------------------------
// The table
// ---------------------------------------------------------------------------

VelQAccessibleGrid::VelQAccessibleGrid(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::Table)
{
    // The grid is the context object, so the connection ends with it. The lambda also holds this,
    // which can go before the grid does; that is why the handle is kept for the destructor.
    if (VelQTableView *grid = this->grid()) {
        m_headerConnection = QObject::connect(grid, &VelQTableView::headerCheckedChanged, grid,
                                              [this] { announceHeaderCheck(); });
    }
    followModel();
}

VelQAccessibleGrid::~VelQAccessibleGrid()
{
    // Both lambdas hold a pointer to this object, so they are cut off before anything is torn
    // down.
    QObject::disconnect(m_headerConnection);
    QObject::disconnect(m_modelConnection);
    forgetChildren();
}

VelQTableView *VelQAccessibleGrid::grid() const
{
    // Null when there is no widget or it is not a VelQTableView; the methods below test for that
    // before they use it.
    return qobject_cast<VelQTableView *>(widget());
}

void *VelQAccessibleGrid::interface_cast(QAccessible::InterfaceType type)
{
    // The caller gets a void pointer and casts it back to the table interface, so it must point at
    // exactly that base; a bare this could point elsewhere in the object.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

int VelQAccessibleGrid::verticalHeaderColumns() const
{
    // Counts a header that exists, shown or not. Hiding one therefore leaves the child indexes as
    // they are, and state() reports its sections as invisible.
    return grid() && grid()->verticalHeader() ? 1 : 0;
}

int VelQAccessibleGrid::horizontalHeaderRows() const
{
    return grid() && grid()->horizontalHeader() ? 1 : 0;
}

int VelQAccessibleGrid::rowCount() const
{
    // Counted under the view's root index, so a view set on a branch of a model reports that
    // branch alone.
    const QAbstractItemModel *model = grid() ? grid()->model() : nullptr;
    return model ? model->rowCount(grid()->rootIndex()) : 0;
}

int VelQAccessibleGrid::columnCount() const
{
    const QAbstractItemModel *model = grid() ? grid()->model() : nullptr;
    return model ? model->columnCount(grid()->rootIndex()) : 0;
}

int VelQAccessibleGrid::childCount() const
{
    if (!grid() || !grid()->model())
        return 0;
    // With 3 rows, 2 columns and both headers this is (3 + 1) * (2 + 1) = 12: the corner, 2 column
    // headers, 3 row headers and 6 cells.
    return (rowCount() + horizontalHeaderRows()) * (columnCount() + verticalHeaderColumns());
}

int VelQAccessibleGrid::cellIndex(const QModelIndex &index) const
{
    const VelQTableView *grid = this->grid();
    // Indexes of another model or another parent have no place in this table. The -1 may be passed
    // straight to child(), which answers it with null.
    if (!grid || !index.isValid() || index.model() != grid->model() || index.parent() != grid->rootIndex())
        return -1;
    const int leading = verticalHeaderColumns();
    // With 2 columns and both headers each line holds 3 children, so the cell at row 1, column 0
    // gets (1 + 1) * 3 + 0 + 1 = 7. child() undoes this sum, so the two must change together.
    return (index.row() + horizontalHeaderRows()) * (columnCount() + leading) + index.column() + leading;
}

int VelQAccessibleGrid::headerIndex(Qt::Orientation orientation, int section) const
{
    const int leading = verticalHeaderColumns();
    const int top = horizontalHeaderRows();
    // Section -1 stands for the corner, which exists only where both headers do and is then child
    // 0.
    if (section == -1)
        return leading && top ? 0 : -1;
    if (orientation == Qt::Horizontal)
        return top && section >= 0 && section < columnCount() ? section + leading : -1;
    // With 2 columns and both headers, row header 1 is child (1 + 1) * 3 = 6, the first place on
    // its line.
    return leading && section >= 0 && section < rowCount() ? (section + top) * (columnCount() + leading) : -1;
}

QAccessibleInterface *VelQAccessibleGrid::child(int index) const
{
    // Comes first, since the view may have been given another model since the last call, and the
    // cached ids would then belong to the old one.
    followModel();
    VelQTableView *grid = this->grid();
    if (!grid || !grid->model() || index < 0 || index >= childCount())
        return nullptr;

    const auto found = m_children.find(index);
    // A cached child is reused only if it still works out to the index it is stored under. That
    // keeps one interface object per place while nothing moves.
    if (found != m_children.end()) {
        QAccessibleInterface *iface = QAccessible::accessibleInterface(found.value());
        if (iface && indexOfChild(iface) == index)
            return iface;
        // Its row or column moved on without a word to the table.
        const QAccessible::Id stale = found.value();
        // Copied out before the erase, because the iterator and the value it refers to are gone
        // after it.
        m_children.erase(found);
        QAccessible::deleteAccessibleInterface(stale);
    }

    const int leading = verticalHeaderColumns();
    const int top = horizontalHeaderRows();
    // Turns the running index back into a place. With 2 columns and both headers, 7 gives row 2
    // and column 1; taking off the header line and the header column leaves model cell (1, 0).
    int row = index / (columnCount() + leading);
    int column = index % (columnCount() + leading);
    QAccessibleInterface *iface = nullptr;
    if (leading) {
        if (column == 0)
            iface = top && row == 0 ? new VelQAccessibleGridHeader(grid, Qt::Horizontal, -1)
                                    : new VelQAccessibleGridHeader(grid, Qt::Vertical, row - top);
        --column;
    }
    if (!iface && top) {
        if (row == 0)
            iface = new VelQAccessibleGridHeader(grid, Qt::Horizontal, column);
        --row;
    }
    if (!iface) {
        // A place the model has no index for yields null and is not cached, so a later call tries
        // again.
        const QModelIndex cell = grid->model()->index(row, column, grid->rootIndex());
        if (!cell.isValid())
            return nullptr;
        iface = new VelQAccessibleGridCell(grid, cell);
    }
    // Registering hands the interface to QAccessible, which keeps it until
    // deleteAccessibleInterface is called. The map therefore stores ids and must delete through
    // them, not through the pointer.
    m_children.insert(index, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

int VelQAccessibleGrid::indexOfChild(const QAccessibleInterface *child) const
{
    // The place is worked out from what the child holds now, not looked up in m_children. This is
    // what lets child() and modelChange() notice that a child has moved. A child of another grid,
    // or a cell no longer valid, gives -1.
    if (const auto *cell = dynamic_cast<const VelQAccessibleGridCell *>(child))
        return cell->grid() == grid() && cell->isValid() ? cellIndex(cell->modelIndex()) : -1;
    if (const auto *header = dynamic_cast<const VelQAccessibleGridHeader *>(child))
        return header->grid() == grid() ? headerIndex(header->orientation(), header->section()) : -1;
    return -1;
}

QAccessibleInterface *VelQAccessibleGrid::childAt(int x, int y) const
{
    const VelQTableView *grid = this->grid();
    if (!grid)
        return nullptr;
    const QPoint global(x, y);
    // The point is in screen coordinates, and each header is a widget with its own viewport, so
    // every one maps the point for itself. Hidden headers are passed over.
    for (const QHeaderView *header : {grid->horizontalHeader(), grid->verticalHeader()}) {
        if (!header || !header->isVisible())
            continue;
        const QPoint local = header->viewport()->mapFromGlobal(global);
        if (!header->viewport()->rect().contains(local))
            continue;
        const int section = header->logicalIndexAt(local);
        // Inside the header but past its last section there is no child, and the search ends here
        // instead of going on to the cells.
        return section >= 0 ? child(headerIndex(header->orientation(), section)) : nullptr;
    }
    // Over empty space indexAt gives an invalid index, which becomes -1 and then null.
    return child(cellIndex(grid->indexAt(grid->viewport()->mapFromGlobal(global))));
}

QAccessibleInterface *VelQAccessibleGrid::focusChild() const
{
    const VelQTableView *grid = this->grid();
    // The current cell counts as focused only while the view itself has the focus, the same rule
    // as in the cell's state().
    if (!grid || !grid->hasFocus())
        return nullptr;
    return child(cellIndex(grid->currentIndex()));
}

QItemSelectionModel *VelQAccessibleGrid::selection() const
{
    // A non-null result implies a grid with a model, so callers that have tested it use grid()
    // without a further check.
    return grid() && grid()->model() ? grid()->selectionModel() : nullptr;
}

QAccessibleInterface *VelQAccessibleGrid::cellAt(int row, int column) const
{
    const VelQTableView *grid = this->grid();
    if (!grid || !grid->model())
        return nullptr;
    // An invalid index from the model, as for a row or column out of range, ends as null by way of
    // cellIndex.
    return child(cellIndex(grid->model()->index(row, column, grid->rootIndex())));
}

int VelQAccessibleGrid::selectedCellCount() const
{
    return selection() ? selection()->selectedIndexes().size() : 0;
}

QList<QAccessibleInterface *> VelQAccessibleGrid::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    if (!selection())
        return cells;
    for (const QModelIndex &index : selection()->selectedIndexes()) {
        if (QAccessibleInterface *cell = child(cellIndex(index)))
            cells.append(cell);
    }
    return cells;
}

QString VelQAccessibleGrid::columnDescription(int column) const
{
    return grid() ? headerText(grid()->model(), column, Qt::Horizontal) : QString();
}

QString VelQAccessibleGrid::rowDescription(int row) const
{
    return grid() ? headerText(grid()->model(), row, Qt::Vertical) : QString();
}

int VelQAccessibleGrid::selectedColumnCount() const
{
    return selectedColumns().size();
}

int VelQAccessibleGrid::selectedRowCount() const
{
    return selectedRows().size();
}

QList<int> VelQAccessibleGrid::selectedColumns() const
{
    QList<int> columns;
    if (selection()) {
        // Qt lists a column here only when all its rows are selected; a column with a few selected
        // cells does not count. selectedRows() below does the same for rows.
        for (const QModelIndex &index : selection()->selectedColumns())
            columns.append(index.column());
    }
    return columns;
}

QList<int> VelQAccessibleGrid::selectedRows() const
{
    QList<int> rows;
    if (selection()) {
        for (const QModelIndex &index : selection()->selectedRows())
            rows.append(index.row());
    }
    return rows;
}

bool VelQAccessibleGrid::isColumnSelected(int column) const
{
    return selection() && selection()->isColumnSelected(column, grid()->rootIndex());
}

bool VelQAccessibleGrid::isRowSelected(int row) const
{
    return selection() && selection()->isRowSelected(row, grid()->rootIndex());
}

// Selecting and unselecting as a user can with the grid's selection mode:
// a single selection replaces the one before and cannot be emptied, a
// contiguous one stays contiguous.
bool VelQAccessibleGrid::isLineSelected(bool rows, int line) const
{
    return rows ? isRowSelected(line) : isColumnSelected(line);
}

bool VelQAccessibleGrid::selectLine(bool rows, int line)
{
    QItemSelectionModel *selection = this->selection();
    const VelQTableView *grid = this->grid();
    // A view that selects whole columns cannot select a row, nor the other way round, so such a
    // request is refused before the selection is touched.
    const auto across = rows ? QAbstractItemView::SelectColumns : QAbstractItemView::SelectRows;
    if (!selection || grid->selectionBehavior() == across)
        return false;
    // The first cell stands for the line; the Rows or Columns flag below widens the selection to
    // all of it.
    const QModelIndex index = grid->model()->index(rows ? line : 0, rows ? 0 : line, grid->rootIndex());
    if (!index.isValid())
        return false;
    QItemSelectionModel::SelectionFlags flags =
        QItemSelectionModel::Select | (rows ? QItemSelectionModel::Rows : QItemSelectionModel::Columns);
    switch (grid->selectionMode()) {
    case QAbstractItemView::NoSelection:
        return false;
    case QAbstractItemView::SingleSelection: {
        const auto along = rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectColumns;
        // In a view that selects single items, a line may be selected only if it is one cell long.
        // With 3 columns a row would mean 3 selected cells, so it is refused; with 1 column it is
        // allowed.
        if (grid->selectionBehavior() != along && (rows ? columnCount() : rowCount()) > 1)
            return false;
        flags |= QItemSelectionModel::Clear;
        break;
    }
    case QAbstractItemView::ContiguousSelection:
        // A line next to the selection extends it, any other starts a new one. With rows 2 and 3
        // selected, row 4 makes it 2 to 4, while row 6 clears them and stands alone.
        if (!isLineSelected(rows, line - 1) && !isLineSelected(rows, line + 1))
            flags |= QItemSelectionModel::Clear;
        break;
    default:
        break;
    }
    // Changes the selection alone; the current cell, and with it the keyboard focus, stays where
    // it was.
    selection->select(index, flags);
    return true;
}

bool VelQAccessibleGrid::unselectLine(bool rows, int line)
{
    QItemSelectionModel *selection = this->selection();
    if (!selection)
        return false;
    const VelQTableView *grid = this->grid();
    const QModelIndex index = grid->model()->index(rows ? line : 0, rows ? 0 : line, grid->rootIndex());
    if (!index.isValid())
        return false;
    QItemSelection lines(index, index);
    // Counted before anything is deselected: in the single and contiguous modes the last selected
    // line has to stay.
    const int selected = rows ? selectedRowCount() : selectedColumnCount();
    switch (grid->selectionMode()) {
    case QAbstractItemView::SingleSelection:
        if (selected == 1)
            return false;
        break;
    case QAbstractItemView::ContiguousSelection:
        if (selected == 1)
            return false;
        // With lines selected on both sides, those after it go too.
        if (isLineSelected(rows, line - 1) && isLineSelected(rows, line + 1)) {
            // Taking a line out of the middle would split the block, so everything from it to the
            // end is deselected. With rows 2 to 5 selected out of 0 to 7, unselecting 3 deselects
            // 3 to 7 and leaves row 2.
            const QModelIndex last = rows ? grid->model()->index(rowCount() - 1, 0, grid->rootIndex())
                                          : grid->model()->index(0, columnCount() - 1, grid->rootIndex());
            lines = QItemSelection(index, last);
        }
        break;
    default:
        break;
    }
    selection->select(lines, QItemSelectionModel::Deselect
                                 | (rows ? QItemSelectionModel::Rows : QItemSelectionModel::Columns));
    return true;
}

bool VelQAccessibleGrid::selectRow(int row)
{
    return selectLine(true, row);
}

bool VelQAccessibleGrid::selectColumn(int column)
{
    return selectLine(false, column);
}

bool VelQAccessibleGrid::unselectRow(int row)
{
    return unselectLine(true, row);
}

bool VelQAccessibleGrid::unselectColumn(int column)
{
    return unselectLine(false, column);
}

void VelQAccessibleGrid::modelChange(QAccessibleTableModelChangeEvent *event)
{
    switch (event->modelChangeType()) {
    case QAccessibleTableModelChangeEvent::DataChanged:
        // Check changes are told by the model's own signal, with its roles.
        break;
    case QAccessibleTableModelChangeEvent::ModelReset:
        // Called here as well as through followModel: after a reset the model is usually the same
        // object, and followModel then returns without dropping anything.
        forgetChildren();
        followModel();
        break;
    default: {
        // Rows or columns came or went: cells follow their items to their
        // new places, headers are made anew.
        const QHash<int, QAccessible::Id> children = m_children;
        // The map is emptied and refilled from the copy, because old and new indexes overlap. With
        // 2 columns and both headers, a row inserted at the top moves the first cell from 4 to 7,
        // where another cell was stored until now.
        m_children.clear();
        for (auto it = children.cbegin(); it != children.cend(); ++it) {
            QAccessibleInterface *iface = QAccessible::accessibleInterface(it.value());
            const int index = dynamic_cast<VelQAccessibleGridCell *>(iface) ? indexOfChild(iface) : -1;
            // Cells whose item is gone get -1 and are deleted. Headers are deleted too: they hold
            // a bare section number, which does not tell where their section went.
            if (index >= 0 && !m_children.contains(index))
                m_children.insert(index, it.value());
            else
                QAccessible::deleteAccessibleInterface(it.value());
        }
        break;
    }
    }
}

void VelQAccessibleGrid::forgetChildren()
{
    // The map is cleared before the interfaces are deleted, so it holds no id whose interface is
    // already gone.
    const QHash<int, QAccessible::Id> children = m_children;
    m_children.clear();
    for (const QAccessible::Id id : children)
        QAccessible::deleteAccessibleInterface(id);
}

void VelQAccessibleGrid::followModel() const
{
    VelQTableView *grid = this->grid();
    QAbstractItemModel *model = grid ? grid->model() : nullptr;
    // child() calls this every time, so the usual case costs one pointer comparison.
    if (model == m_model)
        return;
    // The old connection has to go first: its lambda holds the old model and would announce twice
    // if that model were set again later.
    QObject::disconnect(m_modelConnection);
    m_modelConnection = QMetaObject::Connection();
    auto *self = const_cast<VelQAccessibleGrid *>(this);
    // Children of the model before are of no use any more.
    self->forgetChildren();
    m_model = model;
    if (!model)
        return;
    // The grid is the context, so the connection ends with the view, and with the model as its
    // sender.
    m_modelConnection = QObject::connect(
        model, &QAbstractItemModel::dataChanged, grid,
        [self, model](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles) {
            // A replaced model can still send changes until followModel next runs; those no longer
            // concern the view and are dropped.
            if (self->grid() && self->grid()->model() == model)
                self->announceCheckChanges(topLeft, bottomRight, roles);
        });
}

void VelQAccessibleGrid::announceHeaderCheck()
{
    // Without an active assistive tool no header interface is made just to announce it. With no
    // column header the index is -1, the child null, and announceChecked does nothing.
    if (QAccessible::isActive())
        announceChecked(child(headerIndex(Qt::Horizontal, 0)));
}

void VelQAccessibleGrid::announceCheckChanges(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                              const QVector<int> &roles)
{
    if (!QAccessible::isActive() || !hasCheckColumn(grid()))
        return;
    // An empty list of roles means, by Qt's convention, that any role may have changed, so it
    // passes.
    if (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole))
        return;
    // The check marks are in column 0, so a change to columns 1 to 2 is of no interest, while 0 to
    // 2 is.
    if (topLeft.column() > 0 || bottomRight.column() < 0 || topLeft.parent() != grid()->rootIndex())
        return;
    // Only the cells an assistive tool has asked for: it knows no others,
    // and a change of a whole large model stays cheap.
    QVector<QAccessible::Id> changed;
    for (const QAccessible::Id id : qAsConst(m_children)) {
        const auto *cell = dynamic_cast<VelQAccessibleGridCell *>(QAccessible::accessibleInterface(id));
        if (cell && cell->isValid() && cell->isCheckCell() && cell->rowIndex() >= topLeft.row()
            && cell->rowIndex() <= bottomRight.row())
            changed.append(id);
    }
    // Sent after the walk has ended: an update can lead a tool to ask for more children, and
    // child() alters m_children.
    for (const QAccessible::Id id : qAsConst(changed))
        announceChecked(QAccessible::accessibleInterface(id));
}

// ---------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------

VelQAccessibleGridCell::VelQAccessibleGridCell(VelQTableView *grid, const QModelIndex &index)
    : VelQAccessibleItem(grid)
    , m_index(index)
{
}

VelQTableView *VelQAccessibleGridCell::grid() const
{
    // The constructor accepts nothing but a VelQTableView, which is what makes this cast hold.
    return static_cast<VelQTableView *>(control());
}

bool VelQAccessibleGridCell::isValid() const
{
    // A tool may keep a cell after its item is removed or the view gets another model. Every
    // question about the cell goes through this test before the index is used.
    return grid() && m_index.isValid() && m_index.model() == grid()->model();
}

bool VelQAccessibleGridCell::isCheckCell() const
{
    return m_index.column() == 0 && hasCheckColumn(grid());
}

QString VelQAccessibleGridCell::text(QAccessible::Text t) const
{
    if (!isValid())
        return QString();
    switch (t) {
    case QAccessible::Name: {
        const QString text = m_index.data(Qt::AccessibleTextRole).toString();
        return text.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : text;
    }
    case QAccessible::Description:
        return m_index.data(Qt::AccessibleDescriptionRole).toString();
    default:
        return QString();
    }
}

QRect VelQAccessibleGridCell::rect() const
{
    if (!isValid())
        return QRect();
    // visualRect answers in viewport coordinates, and a tool expects screen ones. An item that is
    // not shown, such as one in a hidden row, has a null rectangle.
    const QRect cell = grid()->visualRect(m_index);
    if (cell.isNull())
        return QRect();
    return QRect(grid()->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::State VelQAccessibleGridCell::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const VelQTableView *grid = this->grid();
    const QWidget *viewport = grid->viewport();
    const QRect shown(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    // Both rectangles are in screen coordinates. Cells scrolled out of view do not intersect the
    // viewport, and neither does the empty rectangle of a hidden one.
    if (!grid->isVisible() || !shown.intersects(rect()))
        state.invisible = true;
    state.selected = isSelected();
    state.focused = grid->hasFocus() && grid->currentIndex() == m_index;
    const Qt::ItemFlags flags = m_index.flags();
    const QAbstractItemView::SelectionMode mode = grid->selectionMode();
    // Both the item and the view must allow selection. doAction relies on this: in a view without
    // selection, a cell outside the check column offers no action.
    if (flags & Qt::ItemIsSelectable && mode != QAbstractItemView::NoSelection) {
        state.selectable = true;
        state.focusable = true;
        state.multiSelectable = mode == QAbstractItemView::MultiSelection;
        state.extSelectable = mode == QAbstractItemView::ExtendedSelection;
    }
    if (!(flags & Qt::ItemIsEnabled) || !grid->isEnabled())
        state.disabled = true;

    // The two cases read the role differently. Qt::PartiallyChecked, which is 1, counts as checked
    // in the check column, while an ordinary checkable item needs Qt::Checked, which is 2.
    const QVariant check = m_index.data(Qt::CheckStateRole);
    if (isCheckCell()) {
        // The grid draws any value that reads as true as checked.
        state.checkable = true;
        state.checked = check.toBool();
    } else if (check.isValid() && flags & Qt::ItemIsUserCheckable) {
        state.checkable = true;
        state.checked = check.toInt() == Qt::Checked;
    }
    return state;
}

void *VelQAccessibleGridCell::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface *>(this);
    return VelQAccessibleItem::interface_cast(type);
}

bool VelQAccessibleGridCell::isSelected() const
{
    return isValid() && grid()->selectionModel() && grid()->selectionModel()->isSelected(m_index);
}

QList<QAccessibleInterface *> VelQAccessibleGridCell::columnHeaderCells() const
{
    QList<QAccessibleInterface *> cells;
    if (VelQAccessibleGrid *table = isValid() ? gridInterface(grid()) : nullptr) {
        // Asking the table for the header returns the same registered object a tool gets by
        // walking the children. Without a column header the index is -1 and the list stays empty.
        if (QAccessibleInterface *header = table->child(table->headerIndex(Qt::Horizontal, m_index.column())))
            cells.append(header);
    }
    return cells;
}

QList<QAccessibleInterface *> VelQAccessibleGridCell::rowHeaderCells() const
{
    QList<QAccessibleInterface *> cells;
    if (VelQAccessibleGrid *table = isValid() ? gridInterface(grid()) : nullptr) {
        if (QAccessibleInterface *header = table->child(table->headerIndex(Qt::Vertical, m_index.row())))
            cells.append(header);
    }
    return cells;
}

QStringList VelQAccessibleGridCell::actionNames() const
{
    if (!isValid() || !grid()->isEnabled())
        return QStringList();
    if (isCheckCell() || state().selectable)
        return QStringList{toggleAction()};
    return QStringList();
}

void VelQAccessibleGridCell::doAction(const QString &actionName)
{
    // The name must also be on offer at this moment, so a cell that has become invalid or disabled
    // since the tool listed its actions does nothing.
    if (actionName != toggleAction() || !actionNames().contains(actionName))
        return;
    VelQTableView *grid = this->grid();
    if (isCheckCell()) {
        // As a click on the glyph: the negated state, as a bool.
        grid->model()->setData(m_index, !m_index.data(Qt::CheckStateRole).toBool(), Qt::CheckStateRole);
        return;
    }
    VelQAccessibleGrid *table = gridInterface(grid);
    if (!table)
        return;
    const bool selected = isSelected();
    // Rows and columns go through the table object, whose methods apply the rules of the selection
    // mode, such as keeping the last line of a single selection.
    switch (grid->selectionBehavior()) {
    case QAbstractItemView::SelectRows:
        selected ? table->unselectRow(m_index.row()) : table->selectRow(m_index.row());
        break;
    case QAbstractItemView::SelectColumns:
        selected ? table->unselectColumn(m_index.column()) : table->selectColumn(m_index.column());
        break;
    case QAbstractItemView::SelectItems: {
        // In single selection a new cell replaces the old one, and a cell already selected stays
        // so. In the other modes the cell is added or removed alone.
        const bool single = grid->selectionMode() == QAbstractItemView::SingleSelection;
        if (!selected)
            grid->selectionModel()->select(m_index, single ? QItemSelectionModel::ClearAndSelect
                                                           : QItemSelectionModel::Select);
        else if (!single)
            grid->selectionModel()->select(m_index, QItemSelectionModel::Deselect);
        break;
    }
    }
}

// ---------------------------------------------------------------------------
// Header sections and the corner
// ---------------------------------------------------------------------------

VelQAccessibleGridHeader::VelQAccessibleGridHeader(VelQTableView *grid, Qt::Orientation orientation, int section)
    : VelQAccessibleItem(grid)
    , m_orientation(orientation)
    , m_section(section)
{
}

VelQTableView *VelQAccessibleGridHeader::grid() const
{
    return static_cast<VelQTableView *>(control());
}

QHeaderView *VelQAccessibleGridHeader::header() const
{
    const VelQTableView *grid = this->grid();
    if (!grid)
        return nullptr;
    return m_orientation == Qt::Horizontal ? grid->horizontalHeader() : grid->verticalHeader();
}

bool VelQAccessibleGridHeader::isValid() const
{
    const VelQTableView *grid = this->grid();
    const QAbstractItemModel *model = grid ? grid->model() : nullptr;
    if (!model || !header())
        return false;
    if (m_section == -1)
        return true;
    // Checked against the present count, since the stored section number does not change when rows
    // or columns are removed.
    const int count = m_orientation == Qt::Horizontal ? model->columnCount(grid->rootIndex())
                                                      : model->rowCount(grid->rootIndex());
    return m_section >= 0 && m_section < count;
}

bool VelQAccessibleGridHeader::isCheckSection() const
{
    return m_orientation == Qt::Horizontal && m_section == 0 && hasCheckColumn(grid());
}

QAccessible::Role VelQAccessibleGridHeader::role() const
{
    if (m_section == -1)
        return QAccessible::Pane;
    return m_orientation == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
}

QString VelQAccessibleGridHeader::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || m_section == -1 || !isValid())
        return QString();
    return headerText(grid()->model(), m_section, m_orientation);
}

QRect VelQAccessibleGridHeader::rect() const
{
    const QHeaderView *header = isValid() ? this->header() : nullptr;
    if (!header || !header->isVisible())
        return QRect();
    const QWidget *viewport = header->viewport();
    if (m_section == -1) {
        // Left of the column header, above the row header.
        const QHeaderView *rows = grid()->verticalHeader();
        if (!rows || !rows->isVisible())
            return QRect();
        // The corner has no widget to measure, so its place comes from the two headers. With row
        // headers 40 wide and a column header 24 high, it is 40 by 24 and starts 40 left of the
        // column header's viewport.
        return QRect(viewport->mapToGlobal(QPoint(-rows->width(), 0)), QSize(rows->width(), viewport->height()));
    }
    // The position already takes scrolling into account, so it may be negative for a section
    // partly scrolled off.
    const int position = header->sectionViewportPosition(m_section);
    const int size = header->sectionSize(m_section);
    const QRect section = m_orientation == Qt::Horizontal ? QRect(position, 0, size, viewport->height())
                                                          : QRect(0, position, viewport->width(), size);
    return QRect(viewport->mapToGlobal(section.topLeft()), section.size());
}

QAccessible::State VelQAccessibleGridHeader::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const QHeaderView *header = this->header();
    // The corner's -1 is no section of the header, so it is kept away from isSectionHidden.
    if (!grid()->isVisible() || !header->isVisible() || (m_section >= 0 && header->isSectionHidden(m_section)))
        state.invisible = true;
    if (!grid()->isEnabled())
        state.disabled = true;
    if (isCheckSection()) {
        state.checkable = true;
        state.checked = grid()->d()->headerChecked;
    }
    return state;
}

QStringList VelQAccessibleGridHeader::actionNames() const
{
    if (isValid() && isCheckSection() && grid()->isEnabled())
        return QStringList{toggleAction()};
    return QStringList();
}

void VelQAccessibleGridHeader::doAction(const QString &actionName)
{
    // Nothing is announced from here; that is left to the headerCheckedChanged connection made in
    // the table's constructor.
    if (actionName == toggleAction() && actionNames().contains(actionName))
        grid()->toggleHeaderChecked();
}

} // namespace VelQtLib
