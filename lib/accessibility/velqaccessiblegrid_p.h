#ifndef VELQTLIB_VELQACCESSIBLEGRID_P_H
#define VELQTLIB_VELQACCESSIBLEGRID_P_H

#include "accessibility/velqaccessibleitem_p.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QMetaObject>
#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemModel;
class QHeaderView;

namespace VelQtLib {

class VelQTableView;

// The data grid as a table. Qt's own table interface is private to Qt and
// reads a check only from Qt::Checked in items that say they are user
// checkable; the grid paints its check column and the header's check box
// itself and keeps a bool in the check role. So the table is the grid's
// own, with Qt's numbering of children (the corner, the column headers,
// then each row's header and cells), which is what the focus and selection
// events of QTableView count in.
class VelQAccessibleGrid : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit VelQAccessibleGrid(QWidget *widget);
    ~VelQAccessibleGrid() override;

    void *interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    VelQTableView *grid() const;
    // The child index of a cell, of a header section, of the corner; -1
    // when the grid has no such child.
    int cellIndex(const QModelIndex &index) const;
    int headerIndex(Qt::Orientation orientation, int section) const;

private:
    // Whether each header exists (shown or not: QTableView counts both).
    int verticalHeaderColumns() const;
    int horizontalHeaderRows() const;
    // Listens to the data of the grid's model of the moment.
    void followModel() const;
    void announceHeaderCheck();
    void announceCheckChanges(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles);
    void forgetChildren();
    QItemSelectionModel *selection() const;
    // Rows (`rows`) or columns alike.
    bool selectLine(bool rows, int line);
    bool unselectLine(bool rows, int line);
    bool isLineSelected(bool rows, int line) const;

    // Children made on request and kept until the model's shape changes.
    mutable QHash<int, QAccessible::Id> m_children;
    mutable QPointer<QAbstractItemModel> m_model;
    mutable QMetaObject::Connection m_modelConnection;
    QMetaObject::Connection m_headerConnection;
};

// One cell of the grid. In the check column it is a check box: checked
// while the check role holds true, and toggling it flips the role as a
// click on its glyph does. Other cells toggle their row's selection.
class VelQAccessibleGridCell : public VelQAccessibleItem, public QAccessibleTableCellInterface
{
public:
    VelQAccessibleGridCell(VelQTableView *grid, const QModelIndex &index);

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return m_index.column(); }
    int rowIndex() const override { return m_index.row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    QModelIndex modelIndex() const { return m_index; }
    VelQTableView *grid() const;
    bool isCheckCell() const;

private:
    QPersistentModelIndex m_index;
};

// A section of one of the grid's headers, or the corner between them
// (section -1). Section 0 of the column header of a grid with a check
// column carries the header's check box.
class VelQAccessibleGridHeader : public VelQAccessibleItem
{
public:
    VelQAccessibleGridHeader(VelQTableView *grid, Qt::Orientation orientation, int section);

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    Qt::Orientation orientation() const { return m_orientation; }
    int section() const { return m_section; }
    VelQTableView *grid() const;
    bool isCheckSection() const;

private:
    QHeaderView *header() const;

    Qt::Orientation m_orientation;
    int m_section;
};

} // namespace VelQtLib

#endif
