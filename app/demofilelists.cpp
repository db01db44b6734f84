/*
 * Fills the My Disk and Transfer grids with fixed sample rows and keeps the paused state of a
 * transfer row. Both create functions hand their own column table to one template, which builds
 * headers and items and then attaches the finished model to the grid. The paused state lives in
 * the row's first item, as a saved icon name under a second role, so it goes away with the row
 * when that is removed.
 */
#include "demofilelists.h"

#include "controls/views/velqtableview.h"

#include <QObject>
#include <QStandardItem>
#include <QStandardItemModel>

#include <cstdlib>

namespace DemoFileLists {

namespace {

// The row's own icon while it is paused.
constexpr int ResumeIconRole = VelQtLib::VelQIconNameRole + 1;

constexpr int RowCount = 100;
constexpr int ItemColumnCount = 3;
constexpr int FolderRows = 20;

struct Column
{
    const char *header;
    int width;
};

const Column MyDiskColumns[] = {
    {QT_TRANSLATE_NOOP("QObject", "file name"), 450},
    {QT_TRANSLATE_NOOP("QObject", "modify time"), 170},
    {QT_TRANSLATE_NOOP("QObject", "file size"), 170},
};

const Column TransferColumns[] = {
    {QT_TRANSLATE_NOOP("QObject", "file name"), 450},
    {QT_TRANSLATE_NOOP("QObject", "download time"), 170},
    {QT_TRANSLATE_NOOP("QObject", "file size"), 170},
    {QT_TRANSLATE_NOOP("QObject", "operate"), 200},
};

// Called once per row, for the first column. Rows 20 to 99 draw, so each list uses up 80 values of
// rand().
QString nextIconName(int row)
{
    if (row < FolderRows)
        return QStringLiteral("images/folder.png");
    switch (std::rand() % 3) {
    case 0:
        return QStringLiteral("images/rar.png");
    case 1:
        return QStringLiteral("images/pic.png");
    default:
        return QStringLiteral("images/disk.png");
    }
}

template <std::size_t N>
QStandardItemModel *createModel(QObject *owner, VelQtLib::VelQTableView *grid, const Column (&columns)[N])
{
    auto *model = new QStandardItemModel(owner);
    // The tables hold only marked source texts; the translation is looked up here, so a translator
    // has to be installed before the model is created.
    for (std::size_t c = 0; c < N; ++c)
        model->setHorizontalHeaderItem(int(c), new QStandardItem(QObject::tr(columns[c].header)));
    // Filled before the grid sees it: attached, every column and row added
    // would be announced to the grid and its headers one by one.
    for (int i = 0; i < RowCount; ++i) {
        for (int j = 0; j < ItemColumnCount; ++j) {
            auto *item = new QStandardItem(QStringLiteral("item %1 %2").arg(i).arg(j));
            if (j == 0)
                item->setData(nextIconName(i), VelQtLib::VelQIconNameRole);
            model->setItem(i, j, item);
        }
    }
    if (grid) {
        // The widths come after the model, because the grid has no columns to size until then.
        grid->setModel(model);
        for (std::size_t c = 0; c < N; ++c)
            grid->setColumnWidth(int(c), columns[c].width);
    }
    return model;
}

} // namespace

QStandardItemModel *createMyDiskModel(QObject *owner, VelQtLib::VelQTableView *grid)
{
    return createModel(owner, grid, MyDiskColumns);
}

QStandardItemModel *createTransferModel(QObject *owner, VelQtLib::VelQTableView *grid)
{
    return createModel(owner, grid, TransferColumns);
}

const char PausedIconName[] = "images/paused.png";

bool isPaused(const QStandardItemModel *model, int row)
{
    const QStandardItem *item = model ? model->item(row, 0) : nullptr;
    // The saved icon doubles as the paused flag. A role never set and one that was cleared both
    // give an invalid QVariant.
    return item && item->data(ResumeIconRole).isValid();
}

void togglePaused(QStandardItemModel *model, int row)
{
    QStandardItem *item = model ? model->item(row, 0) : nullptr;
    if (!item)
        return;
    if (isPaused(model, row)) {
        item->setData(item->data(ResumeIconRole), VelQtLib::VelQIconNameRole);
        item->setData(QVariant(), ResumeIconRole);
    } else {
        // Saved before it is overwritten: the other order would store the paused icon as the row's
        // own.
        item->setData(item->data(VelQtLib::VelQIconNameRole), ResumeIconRole);
        item->setData(QString::fromLatin1(PausedIconName), VelQtLib::VelQIconNameRole);
    }
}

} // namespace DemoFileLists
