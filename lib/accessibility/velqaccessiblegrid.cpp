#include "accessibility/velqaccessiblegrid_p.h"

#include "controls/views/velqtableview.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QWindow>

namespace VelQtLib {

namespace {

bool hasCheckColumn(const VelQTableView *grid)
{
    return grid && grid->d() && grid->d()->checkStyle;
}

VelQAccessibleGrid *gridInterface(VelQTableView *grid)
{
    return dynamic_cast<VelQAccessibleGrid *>(QAccessible::queryAccessibleInterface(grid));
}

QWindow *windowOf(const QWidget *widget)
{
    return widget ? widget->window()->windowHandle() : nullptr;
}

QString headerText(const QAbstractItemModel *model, int section, Qt::Orientation orientation)
{
    if (!model)
        return QString();
    const QString text = model->headerData(section, orientation, Qt::AccessibleTextRole).toString();
    return text.isEmpty() ? model->headerData(section, orientation, Qt::DisplayRole).toString() : text;
}

void announceChecked(QAccessibleInterface *iface)
{
    if (!iface)
        return;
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
    if (VelQTableView *grid = this->grid()) {
        m_headerConnection = QObject::connect(grid, &VelQTableView::headerCheckedChanged, grid,
                                              [this] { announceHeaderCheck(); });
    }
    followModel();
}

VelQAccessibleGrid::~VelQAccessibleGrid()
{
    QObject::disconnect(m_headerConnection);
    QObject::disconnect(m_modelConnection);
    forgetChildren();
}

VelQTableView *VelQAccessibleGrid::grid() const
{
    return qobject_cast<VelQTableView *>(widget());
}

void *VelQAccessibleGrid::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

int VelQAccessibleGrid::verticalHeaderColumns() const
{
    return grid() && grid()->verticalHeader() ? 1 : 0;
}

int VelQAccessibleGrid::horizontalHeaderRows() const
{
    return grid() && grid()->horizontalHeader() ? 1 : 0;
}

int VelQAccessibleGrid::rowCount() const
{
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
    return (rowCount() + horizontalHeaderRows()) * (columnCount() + verticalHeaderColumns());
}

int VelQAccessibleGrid::cellIndex(const QModelIndex &index) const
{
    const VelQTableView *grid = this->grid();
    if (!grid || !index.isValid() || index.model() != grid->model() || index.parent() != grid->rootIndex())
        return -1;
    const int leading = verticalHeaderColumns();
    return (index.row() + horizontalHeaderRows()) * (columnCount() + leading) + index.column() + leading;
}

int VelQAccessibleGrid::headerIndex(Qt::Orientation orientation, int section) const
{
    const int leading = verticalHeaderColumns();
    const int top = horizontalHeaderRows();
    if (section == -1)
        return leading && top ? 0 : -1;
    if (orientation == Qt::Horizontal)
        return top && section >= 0 && section < columnCount() ? section + leading : -1;
    return leading && section >= 0 && section < rowCount() ? (section + top) * (columnCount() + leading) : -1;
}

QAccessibleInterface *VelQAccessibleGrid::child(int index) const
{
    followModel();
    VelQTableView *grid = this->grid();
    if (!grid || !grid->model() || index < 0 || index >= childCount())
        return nullptr;

    const auto found = m_children.find(index);
    if (found != m_children.end()) {
        QAccessibleInterface *iface = QAccessible::accessibleInterface(found.value());
        if (iface && indexOfChild(iface) == index)
            return iface;
        // Its row or column moved on without a word to the table.
        const QAccessible::Id stale = found.value();
        m_children.erase(found);
        QAccessible::deleteAccessibleInterface(stale);
    }

    const int leading = verticalHeaderColumns();
    const int top = horizontalHeaderRows();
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
        const QModelIndex cell = grid->model()->index(row, column, grid->rootIndex());
        if (!cell.isValid())
            return nullptr;
        iface = new VelQAccessibleGridCell(grid, cell);
    }
    m_children.insert(index, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

int VelQAccessibleGrid::indexOfChild(const QAccessibleInterface *child) const
{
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
    for (const QHeaderView *header : {grid->horizontalHeader(), grid->verticalHeader()}) {
        if (!header || !header->isVisible())
            continue;
        const QPoint local = header->viewport()->mapFromGlobal(global);
        if (header->viewport()->rect().contains(local))
            return child(headerIndex(header->orientation(), header->logicalIndexAt(local)));
    }
    return child(cellIndex(grid->indexAt(grid->viewport()->mapFromGlobal(global))));
}

QAccessibleInterface *VelQAccessibleGrid::focusChild() const
{
    const VelQTableView *grid = this->grid();
    if (!grid || !grid->hasFocus())
        return nullptr;
    return child(cellIndex(grid->currentIndex()));
}

QItemSelectionModel *VelQAccessibleGrid::selection() const
{
    return grid() && grid()->model() ? grid()->selectionModel() : nullptr;
}

QAccessibleInterface *VelQAccessibleGrid::cellAt(int row, int column) const
{
    const VelQTableView *grid = this->grid();
    if (!grid || !grid->model())
        return nullptr;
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
bool VelQAccessibleGrid::selectRow(int row)
{
    QItemSelectionModel *selection = this->selection();
    const VelQTableView *grid = this->grid();
    if (!selection || grid->selectionBehavior() == QAbstractItemView::SelectColumns)
        return false;
    const QModelIndex index = grid->model()->index(row, 0, grid->rootIndex());
    if (!index.isValid())
        return false;
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    switch (grid->selectionMode()) {
    case QAbstractItemView::NoSelection:
        return false;
    case QAbstractItemView::SingleSelection:
        if (grid->selectionBehavior() != QAbstractItemView::SelectRows && columnCount() > 1)
            return false;
        flags |= QItemSelectionModel::Clear;
        break;
    case QAbstractItemView::ContiguousSelection:
        if (!isRowSelected(row - 1) && !isRowSelected(row + 1))
            flags |= QItemSelectionModel::Clear;
        break;
    default:
        break;
    }
    selection->select(index, flags);
    return true;
}

bool VelQAccessibleGrid::selectColumn(int column)
{
    QItemSelectionModel *selection = this->selection();
    const VelQTableView *grid = this->grid();
    if (!selection || grid->selectionBehavior() == QAbstractItemView::SelectRows)
        return false;
    const QModelIndex index = grid->model()->index(0, column, grid->rootIndex());
    if (!index.isValid())
        return false;
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Select | QItemSelectionModel::Columns;
    switch (grid->selectionMode()) {
    case QAbstractItemView::NoSelection:
        return false;
    case QAbstractItemView::SingleSelection:
        if (grid->selectionBehavior() != QAbstractItemView::SelectColumns && rowCount() > 1)
            return false;
        flags |= QItemSelectionModel::Clear;
        break;
    case QAbstractItemView::ContiguousSelection:
        if (!isColumnSelected(column - 1) && !isColumnSelected(column + 1))
            flags |= QItemSelectionModel::Clear;
        break;
    default:
        break;
    }
    selection->select(index, flags);
    return true;
}

bool VelQAccessibleGrid::unselectRow(int row)
{
    QItemSelectionModel *selection = this->selection();
    if (!selection)
        return false;
    const VelQTableView *grid = this->grid();
    const QModelIndex index = grid->model()->index(row, 0, grid->rootIndex());
    if (!index.isValid())
        return false;
    QItemSelection rows(index, index);
    switch (grid->selectionMode()) {
    case QAbstractItemView::SingleSelection:
        if (selectedRowCount() == 1)
            return false;
        break;
    case QAbstractItemView::ContiguousSelection:
        if (selectedRowCount() == 1)
            return false;
        // With rows selected on both sides, those below go too.
        if (isRowSelected(row - 1) && isRowSelected(row + 1))
            rows = QItemSelection(index, grid->model()->index(rowCount() - 1, 0, grid->rootIndex()));
        break;
    default:
        break;
    }
    selection->select(rows, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

bool VelQAccessibleGrid::unselectColumn(int column)
{
    QItemSelectionModel *selection = this->selection();
    if (!selection)
        return false;
    const VelQTableView *grid = this->grid();
    const QModelIndex index = grid->model()->index(0, column, grid->rootIndex());
    if (!index.isValid())
        return false;
    QItemSelection columns(index, index);
    switch (grid->selectionMode()) {
    case QAbstractItemView::SingleSelection:
        if (selectedColumnCount() == 1)
            return false;
        break;
    case QAbstractItemView::ContiguousSelection:
        if (selectedColumnCount() == 1)
            return false;
        if (isColumnSelected(column - 1) && isColumnSelected(column + 1))
            columns = QItemSelection(index, grid->model()->index(0, columnCount() - 1, grid->rootIndex()));
        break;
    default:
        break;
    }
    selection->select(columns, QItemSelectionModel::Deselect | QItemSelectionModel::Columns);
    return true;
}

void VelQAccessibleGrid::modelChange(QAccessibleTableModelChangeEvent *event)
{
    switch (event->modelChangeType()) {
    case QAccessibleTableModelChangeEvent::DataChanged:
        // Check changes are told by the model's own signal, with its roles.
        break;
    case QAccessibleTableModelChangeEvent::ModelReset:
        forgetChildren();
        followModel();
        break;
    default: {
        // Rows or columns came or went: cells follow their items to their
        // new places, headers are made anew.
        const QHash<int, QAccessible::Id> children = m_children;
        m_children.clear();
        for (auto it = children.cbegin(); it != children.cend(); ++it) {
            QAccessibleInterface *iface = QAccessible::accessibleInterface(it.value());
            const int index = dynamic_cast<VelQAccessibleGridCell *>(iface) ? indexOfChild(iface) : -1;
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
    const QHash<int, QAccessible::Id> children = m_children;
    m_children.clear();
    for (const QAccessible::Id id : children)
        QAccessible::deleteAccessibleInterface(id);
}

void VelQAccessibleGrid::followModel() const
{
    VelQTableView *grid = this->grid();
    QAbstractItemModel *model = grid ? grid->model() : nullptr;
    if (model == m_model)
        return;
    QObject::disconnect(m_modelConnection);
    m_modelConnection = QMetaObject::Connection();
    auto *self = const_cast<VelQAccessibleGrid *>(this);
    // Children of the model before are of no use any more.
    self->forgetChildren();
    m_model = model;
    if (!model)
        return;
    m_modelConnection = QObject::connect(
        model, &QAbstractItemModel::dataChanged, grid,
        [self, model](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles) {
            if (self->grid() && self->grid()->model() == model)
                self->announceCheckChanges(topLeft, bottomRight, roles);
        });
}

void VelQAccessibleGrid::announceHeaderCheck()
{
    if (QAccessible::isActive())
        announceChecked(child(headerIndex(Qt::Horizontal, 0)));
}

void VelQAccessibleGrid::announceCheckChanges(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                              const QVector<int> &roles)
{
    if (!QAccessible::isActive() || !hasCheckColumn(grid()))
        return;
    if (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole))
        return;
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
    for (const QAccessible::Id id : qAsConst(changed))
        announceChecked(QAccessible::accessibleInterface(id));
}

// ---------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------

VelQAccessibleGridCell::VelQAccessibleGridCell(VelQTableView *grid, const QModelIndex &index)
    : m_grid(grid)
    , m_index(index)
{
}

bool VelQAccessibleGridCell::isValid() const
{
    return m_grid && m_index.isValid() && m_index.model() == m_grid->model();
}

bool VelQAccessibleGridCell::isCheckCell() const
{
    return m_index.column() == 0 && hasCheckColumn(m_grid);
}

QWindow *VelQAccessibleGridCell::window() const
{
    return windowOf(m_grid);
}

QAccessibleInterface *VelQAccessibleGridCell::parent() const
{
    return QAccessible::queryAccessibleInterface(m_grid.data());
}

QAccessibleInterface *VelQAccessibleGridCell::table() const
{
    return parent();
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
    const QRect cell = m_grid->visualRect(m_index);
    if (cell.isNull())
        return QRect();
    return QRect(m_grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::State VelQAccessibleGridCell::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const QWidget *viewport = m_grid->viewport();
    const QRect shown(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    if (!m_grid->isVisible() || !shown.intersects(rect()))
        state.invisible = true;
    const QItemSelectionModel *selection = m_grid->selectionModel();
    state.selected = selection && selection->isSelected(m_index);
    state.focused = m_grid->hasFocus() && m_grid->currentIndex() == m_index;
    const Qt::ItemFlags flags = m_index.flags();
    if (flags & Qt::ItemIsSelectable && m_grid->selectionMode() != QAbstractItemView::NoSelection) {
        state.selectable = true;
        state.focusable = true;
        state.multiSelectable = m_grid->selectionMode() == QAbstractItemView::MultiSelection;
        state.extSelectable = m_grid->selectionMode() == QAbstractItemView::ExtendedSelection;
    }
    if (!(flags & Qt::ItemIsEnabled) || !m_grid->isEnabled())
        state.disabled = true;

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
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

bool VelQAccessibleGridCell::isSelected() const
{
    return isValid() && m_grid->selectionModel() && m_grid->selectionModel()->isSelected(m_index);
}

QList<QAccessibleInterface *> VelQAccessibleGridCell::columnHeaderCells() const
{
    QList<QAccessibleInterface *> cells;
    if (VelQAccessibleGrid *table = isValid() ? gridInterface(m_grid) : nullptr) {
        if (QAccessibleInterface *header = table->child(table->headerIndex(Qt::Horizontal, m_index.column())))
            cells.append(header);
    }
    return cells;
}

QList<QAccessibleInterface *> VelQAccessibleGridCell::rowHeaderCells() const
{
    QList<QAccessibleInterface *> cells;
    if (VelQAccessibleGrid *table = isValid() ? gridInterface(m_grid) : nullptr) {
        if (QAccessibleInterface *header = table->child(table->headerIndex(Qt::Vertical, m_index.row())))
            cells.append(header);
    }
    return cells;
}

QStringList VelQAccessibleGridCell::actionNames() const
{
    if (!isValid() || !m_grid->isEnabled())
        return QStringList();
    if (isCheckCell() || state().selectable)
        return QStringList{toggleAction()};
    return QStringList();
}

void VelQAccessibleGridCell::doAction(const QString &actionName)
{
    if (actionName != toggleAction() || !actionNames().contains(actionName))
        return;
    QAbstractItemModel *model = m_grid->model();
    if (isCheckCell()) {
        // As a click on the glyph: the negated state, as a bool.
        model->setData(m_index, !m_index.data(Qt::CheckStateRole).toBool(), Qt::CheckStateRole);
        return;
    }
    VelQAccessibleGrid *table = gridInterface(m_grid);
    const bool selected = isSelected();
    switch (m_grid->selectionBehavior()) {
    case QAbstractItemView::SelectRows:
        if (table)
            selected ? table->unselectRow(m_index.row()) : table->selectRow(m_index.row());
        break;
    case QAbstractItemView::SelectColumns:
        if (table)
            selected ? table->unselectColumn(m_index.column()) : table->selectColumn(m_index.column());
        break;
    case QAbstractItemView::SelectItems:
        if (selected && m_grid->selectionMode() != QAbstractItemView::SingleSelection)
            m_grid->selectionModel()->select(m_index, QItemSelectionModel::Deselect);
        else if (!selected)
            m_grid->selectionModel()->select(m_index, m_grid->selectionMode() == QAbstractItemView::SingleSelection
                                                          ? QItemSelectionModel::ClearAndSelect
                                                          : QItemSelectionModel::Select);
        break;
    }
}

QStringList VelQAccessibleGridCell::keyBindingsForAction(const QString &actionName) const
{
    Q_UNUSED(actionName);
    return QStringList();
}

// ---------------------------------------------------------------------------
// Header sections and the corner
// ---------------------------------------------------------------------------

VelQAccessibleGridHeader::VelQAccessibleGridHeader(VelQTableView *grid, Qt::Orientation orientation, int section)
    : m_grid(grid)
    , m_orientation(orientation)
    , m_section(section)
{
}

QHeaderView *VelQAccessibleGridHeader::header() const
{
    if (!m_grid)
        return nullptr;
    return m_orientation == Qt::Horizontal ? m_grid->horizontalHeader() : m_grid->verticalHeader();
}

bool VelQAccessibleGridHeader::isValid() const
{
    const QAbstractItemModel *model = m_grid ? m_grid->model() : nullptr;
    if (!model || !header())
        return false;
    if (m_section == -1)
        return true;
    const int count = m_orientation == Qt::Horizontal ? model->columnCount(m_grid->rootIndex())
                                                      : model->rowCount(m_grid->rootIndex());
    return m_section >= 0 && m_section < count;
}

bool VelQAccessibleGridHeader::isCheckSection() const
{
    return m_orientation == Qt::Horizontal && m_section == 0 && hasCheckColumn(m_grid);
}

QWindow *VelQAccessibleGridHeader::window() const
{
    return windowOf(m_grid);
}

QAccessibleInterface *VelQAccessibleGridHeader::parent() const
{
    return QAccessible::queryAccessibleInterface(m_grid.data());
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
    return headerText(m_grid->model(), m_section, m_orientation);
}

QRect VelQAccessibleGridHeader::rect() const
{
    const QHeaderView *header = isValid() ? this->header() : nullptr;
    if (!header || !header->isVisible())
        return QRect();
    const QWidget *viewport = header->viewport();
    if (m_section == -1) {
        // Left of the column header, above the row header.
        const QHeaderView *rows = m_grid->verticalHeader();
        if (!rows || !rows->isVisible())
            return QRect();
        return QRect(viewport->mapToGlobal(QPoint(-rows->width(), 0)), QSize(rows->width(), viewport->height()));
    }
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
    if (!m_grid->isVisible() || !header->isVisible() || (m_section >= 0 && header->isSectionHidden(m_section)))
        state.invisible = true;
    if (!m_grid->isEnabled())
        state.disabled = true;
    if (isCheckSection()) {
        state.checkable = true;
        state.checked = m_grid->d()->headerChecked;
    }
    return state;
}

void *VelQAccessibleGridHeader::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList VelQAccessibleGridHeader::actionNames() const
{
    if (isValid() && isCheckSection() && m_grid->isEnabled())
        return QStringList{toggleAction()};
    return QStringList();
}

void VelQAccessibleGridHeader::doAction(const QString &actionName)
{
    if (actionName == toggleAction() && actionNames().contains(actionName))
        m_grid->toggleHeaderChecked();
}

QStringList VelQAccessibleGridHeader::keyBindingsForAction(const QString &actionName) const
{
    Q_UNUSED(actionName);
    return QStringList();
}

} // namespace VelQtLib
