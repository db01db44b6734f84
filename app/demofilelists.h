#ifndef VELQTNETDISK_DEMOFILELISTS_H
#define VELQTNETDISK_DEMOFILELISTS_H

#include <QString>

class QObject;
class QStandardItemModel;

namespace VelQtLib {
class VelQTableView;
}

// The demo rows of the two file lists. There is no file service behind the
// client, so both grids get a fixed set of rows that only look populated.
namespace DemoFileLists {

constexpr int RowCount = 100;
constexpr int ItemColumnCount = 3;

// The icon of a row: rows below 20 are folders, later rows take the next
// draw of the runtime's rand() (so the sequence continues across calls).
QString nextIconName(int row);

// Creates the My Disk model (parent `owner`), sets it on `grid` when there
// is one, with headers, column widths and 100 rows.
QStandardItemModel *createMyDiskModel(QObject *owner, VelQtLib::VelQTableView *grid);
// The same for the Transfer list; column 3 has a header only.
QStandardItemModel *createTransferModel(QObject *owner, VelQtLib::VelQTableView *grid);

} // namespace DemoFileLists

#endif
