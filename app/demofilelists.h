#ifndef VELQTNETDISK_DEMOFILELISTS_H
#define VELQTNETDISK_DEMOFILELISTS_H

class QObject;
class QStandardItemModel;

namespace VelQtLib {
class VelQTableView;
}

// The demo rows of the two file lists. There is no file service behind the
// client, so both grids get a fixed set of rows that only look populated.
namespace DemoFileLists {

// Rows 0-19 show folders; every later row takes the next draw of the
// runtime's never-seeded rand(), so the Transfer list continues the My Disk
// list's sequence and both repeat from run to run.

// Creates the My Disk model (parent `owner`), sets it on `grid` when there
// is one, with headers, column widths and 100 rows.
QStandardItemModel *createMyDiskModel(QObject *owner, VelQtLib::VelQTableView *grid);
// The same for the Transfer list; column 3 has a header only.
QStandardItemModel *createTransferModel(QObject *owner, VelQtLib::VelQTableView *grid);

// The icon of a paused transfer row.
extern const char PausedIconName[];
// Pauses the transfer of `row` (its icon turns to PausedIconName) or
// resumes it (its own icon comes back).
void togglePaused(QStandardItemModel *model, int row);
bool isPaused(const QStandardItemModel *model, int row);

} // namespace DemoFileLists

#endif
