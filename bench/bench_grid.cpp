// The skinned data grid against a QTableView dressed by a style sheet, both
// 1190 x 660 over the same 100,000-row model: a full repaint, and a scroll
// by one page with the repaint it causes.
//
// The grid is the demo's "myDiskData" node taken from the package (check
// column, type icons, row skins, header, thin bars). The anchor shows the
// same model with a style sheet of the same look: row fills and bottom
// lines by state, the header, the check indicators, icons and thin bars.

#include "benchsupport.h"

#include "controls/views/velqtableview.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "velqtlib.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>

#include <json/json.h>

#include <memory>
#include <vector>

namespace {

// The size of each view; the hosts are larger by the margins around it.
constexpr int GridWidth = 1190;
constexpr int GridHeight = 660;
constexpr int Columns = 3;
// data() picks one by row % 4, so the number of names and that divisor must change together.
const char *const IconNames[] = {"images/folder.png", "images/rar.png", "images/pic.png", "images/disk.png"};

// All texts and icons are made in the constructor, so data() only hands out ready values and the
// timed painting does not include formatting strings. There is no setData, so nothing changes
// during a run.
class BenchModel : public QAbstractTableModel
{
public:
    explicit BenchModel(int rows)
        : m_rows(rows)
    {
        m_texts.reserve(std::size_t(rows) * Columns);
        // The texts are stored row after row, and the order of the three pushes is the column
        // order: row 2, column 1 is entry 2 x 3 + 1 = 7.
        for (int row = 0; row < rows; ++row) {
            m_texts.push_back(QStringLiteral("document %1 of the quarterly archive.pdf").arg(row));
            m_texts.push_back(QStringLiteral("2024-%1-%2 10:%3").arg(1 + row % 12).arg(1 + row % 28).arg(row % 60));
            // Gives sizes from 1 to 9000: row 100 shows 3701 KB, and row 250 wraps round to 251
            // KB.
            m_texts.push_back(QStringLiteral("%1 KB").arg((row * 37) % 9000 + 1));
        }
        for (const char *name : IconNames) {
            const QString key = QString::fromLatin1(name);
            m_iconNames.push_back(key);
            const QImage *image = VelQtLib::VelQResourceManager::instance()->findImage(key);
            // A missing image still adds an empty icon, so both lists keep four entries and row %
            // 4 stays in range. Images are looked up here, so the package must be loaded before
            // the model is made.
            m_icons.push_back(image ? QIcon(QPixmap::fromImage(*image)) : QIcon());
        }
    }

    // A valid parent has no rows: the model is a flat table, not a tree.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : Columns;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        const int row = index.row();
        const bool first = index.column() == 0;
        switch (role) {
        case Qt::DisplayRole:
            return m_texts[std::size_t(row) * Columns + std::size_t(index.column())];
        case Qt::DecorationRole:
            // The same picture is offered in two ways: as an icon here, which a stock view draws,
            // and by resource name under VelQIconNameRole.
            return first ? QVariant(m_icons[std::size_t(row % 4)]) : QVariant();
        case Qt::CheckStateRole:
            // Rows 0, 7, 14 and so on are checked. The other columns return nothing, so they show
            // no check box.
            return first ? QVariant(row % 7 == 0 ? Qt::Checked : Qt::Unchecked) : QVariant();
        case VelQtLib::VelQIconNameRole:
            return first ? QVariant(m_iconNames[std::size_t(row % 4)]) : QVariant();
        default:
            // Fonts, colours and alignment are left to the view, so each side shows its own
            // styling.
            return QVariant();
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (index.column() == 0)
            flags |= Qt::ItemIsUserCheckable;
        return flags;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *const headers[] = {"file name", "modify time", "file size"};
        // The range test guards the array access, and a vertical header gets no text from here.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < Columns)
            return QString::fromLatin1(headers[section]);
        return QVariant();
    }

private:
    int m_rows;
    std::vector<QString> m_texts;
    std::vector<QString> m_iconNames;
    std::vector<QIcon> m_icons;
};

// Covers colours, lines, indicators and scroll bars. Row height and header height are not in the
// sheet but set in main, and the zero-sized add-line and sub-line remove the arrow buttons of the
// bars.
const char *const AnchorSheet = R"(
QTableView { background: #ffffff; border: none; font-family: "Noto Sans"; font-size: 13px; color: #1f2937; }
QTableView::item { background: #ffffff; border: none; border-bottom: 1px solid #f0f2f6; padding-left: 10px; }
QTableView::item:hover { background: #f5f8ff; border-bottom: 1px solid #e8eef9; }
QTableView::item:selected { background: #e6eeff; color: #1e54e6; border-bottom: 1px solid #d5e1fb; }
QTableView::indicator { width: 24px; height: 24px; }
QHeaderView::section { background: #fafbfd; color: #6b7280; border: none; border-bottom: 1px solid #e6eaf2;
                       padding-left: 10px; font-family: "Noto Sans"; font-size: 13px; font-weight: bold; }
QScrollBar:vertical { width: 10px; background: #ffffff; margin: 0; }
QScrollBar:horizontal { height: 10px; background: #ffffff; margin: 0; }
QScrollBar::handle { background: #c9d0dc; border-radius: 5px; min-height: 30px; min-width: 30px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
)";

// Searches depth first and returns the first match, or null. The result points into the parsed
// document, so that must outlive it.
const VelQtLib::VelQNode *findNode(const VelQtLib::VelQNode &node, const char *name)
{
    if (VelQtLib::VelQJson::stringOr(node, "name") == name)
        return &node;
    for (const char *list : {"elements", "child"}) {
        if (const VelQtLib::VelQNode *children = VelQtLib::VelQJson::arrayMember(node, list)) {
            for (const VelQtLib::VelQNode &child : *children) {
                const VelQtLib::VelQNode *found = findNode(child, name);
                if (found)
                    return found;
            }
        }
    }
    return nullptr;
}

// Needs the model set first, since without it there are no columns to size and no row 3 to select.
// The widths add up to 790, less than the view's 1190, so the columns need no horizontal
// scrolling.
void styleAsDemo(QTableView *view)
{
    view->setColumnWidth(0, 450);
    view->setColumnWidth(1, 170);
    view->setColumnWidth(2, 170);
    view->selectRow(3);
}

// The view is a child of the host and is destroyed with it, so the plain pointer owns nothing.
struct Side
{
    std::unique_ptr<QWidget> host;
    QTableView *view = nullptr;
};

// Repaints of one side, `count` of them, timed; the time of one.
double repaints(QTableView *view, int count)
{
    return Bench::timed([&] {
               // repaint() paints at once, where update() would merge the calls into a single
               // paint. The view must be visible for that, and count must not be 0.
               for (int i = 0; i < count; ++i)
                   view->repaint();
           })
        / count;
}

// Page scrolls with the repaint each causes; the time of one.
double pageScrolls(QTableView *view, int count)
{
    QScrollBar *bar = view->verticalScrollBar();
    // Goes back to the top when the coming pages might not all fit. At the end of its range the
    // bar would stop moving, and the steps would be timed without any scrolling.
    if (bar->value() + bar->pageStep() * (count + 1) > bar->maximum())
        bar->setValue(0);
    // The jump to the top is painted before the clock starts.
    QCoreApplication::sendPostedEvents();
    return Bench::timed([&] {
               for (int i = 0; i < count; ++i) {
                   bar->setValue(bar->value() + bar->pageStep());
                   // Delivers the paint for this page; otherwise the pages of one round would be
                   // merged into fewer paints.
                   QCoreApplication::sendPostedEvents();
               }
           })
        / count;
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::Options options = Bench::parseOptions(argc, argv);
    Bench::preferOffscreen();
    QApplication app(argc, argv);
    VelQtLib::initializeLibrary();
    VelQtLib::VelQResourceManager *resources = VelQtLib::VelQResourceManager::instance();
    QByteArray page;
    VelQtLib::VelQDocument document;
    // The order counts: the page is read from the package just loaded, then parsed, and the first
    // failure stops the chain.
    if (!resources->loadPackage(QStringLiteral(VELQ_PACKAGE_FILE))
        || !resources->documentBytes(QStringLiteral("MyDisk.json"), page)
        || !VelQtLib::VelQJson::parseDocument(page.constData(), std::size_t(page.size()), document)) {
        std::fprintf(stderr, "bench_grid: cannot read the demo package %s\n", VELQ_PACKAGE_FILE);
        return 1;
    }
    const VelQtLib::VelQNode *gridNode = findNode(*document.root(), "myDiskData");
    if (!gridNode) {
        std::fprintf(stderr, "bench_grid: the package has no myDiskData grid\n");
        return 1;
    }

    // Declared before the two sides, so it is destroyed after the views that use it.
    BenchModel model(options.smoke ? 1000 : 100000);

    // The node places the grid 10 px in from the host's left, top and right
    // and 12 px from its bottom.
    Side ours;
    ours.host = std::make_unique<QWidget>();
    // 10 + 1190 + 10 by 10 + 660 + 12 gives a host of 1210 x 682.
    ours.host->resize(GridWidth + 20, GridHeight + 22);
    // The cast gives null when the node builds nothing or something other than a table view.
    ours.view = qobject_cast<VelQtLib::VelQTableView *>(VelQtLib::buildNode(*gridNode, ours.host.get()));
    if (!ours.view) {
        std::fprintf(stderr, "bench_grid: the grid node built no grid\n");
        return 1;
    }
    ours.view->setModel(&model);
    styleAsDemo(ours.view);
    ours.view->setGeometry(10, 10, GridWidth, GridHeight);

    Side anchor;
    anchor.host = std::make_unique<QWidget>();
    anchor.host->resize(GridWidth + 20, GridHeight + 22);
    anchor.view = new QTableView(anchor.host.get());
    anchor.view->setStyleSheet(QString::fromLatin1(AnchorSheet));
    anchor.view->setModel(&model);
    // These settings copy what a style sheet cannot express: no grid lines, no row header,
    // whole-row selection and scrolling by pixels. The tracking attribute is there for the hover
    // rules.
    anchor.view->setShowGrid(false);
    anchor.view->verticalHeader()->setVisible(false);
    anchor.view->verticalHeader()->setDefaultSectionSize(40);
    anchor.view->horizontalHeader()->setFixedHeight(40);
    anchor.view->setSelectionBehavior(QAbstractItemView::SelectRows);
    anchor.view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    anchor.view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    anchor.view->setAttribute(Qt::WA_MouseTracking);
    styleAsDemo(anchor.view);
    anchor.view->setGeometry(10, 10, GridWidth, GridHeight);

    for (Side *side : {&ours, &anchor}) {
        side->host->show();
        // Gives both sides 40 px rows once they are shown, so a page holds about the same number
        // of rows in each.
        side->view->verticalHeader()->setDefaultSectionSize(40);
        // Lets the show and resize events through, so the scroll bars have their ranges before
        // they are read below.
        QCoreApplication::processEvents();
    }
    // With a page step of 0 pageScrolls would set the same value again and again and time nothing.
    if (ours.view->verticalScrollBar()->pageStep() <= 0 || anchor.view->verticalScrollBar()->pageStep() <= 0) {
        std::fprintf(stderr, "bench_grid: a view does not scroll\n");
        return 1;
    }
    std::printf("visible rows: %d (library), %d (style sheet); page %d px / %d px\n",
                ours.view->viewport()->height() / ours.view->rowHeight(0),
                anchor.view->viewport()->height() / anchor.view->rowHeight(0),
                ours.view->verticalScrollBar()->pageStep(), anchor.view->verticalScrollBar()->pageStep());

    // Each round reports the mean of this many paints or pages, which evens out single slow ones.
    const int perRound = options.smoke ? 2 : 20;
    if (Bench::wantRow("grid-paint")) {
        const Bench::Rounds repaint = Bench::interleave(
            options.rounds, [&] { return repaints(ours.view, perRound); },
            [&] { return repaints(anchor.view, perRound); });
        Bench::report("grid-paint", QStringLiteral("full repaint, 100,000-row grid 1190x660"),
                      QStringLiteral("QTableView + style sheet"), repaint, Bench::Milliseconds, 0.25);
    }
    // Runs after the repaints, which leave the bars where they were; later rounds go on from where
    // the last one stopped until pageScrolls rewinds.
    if (Bench::wantRow("grid-scroll")) {
        const Bench::Rounds scroll = Bench::interleave(
            options.rounds, [&] { return pageScrolls(ours.view, perRound); },
            [&] { return pageScrolls(anchor.view, perRound); });
        Bench::report("grid-scroll", QStringLiteral("scroll the grid one page"),
                      QStringLiteral("QTableView + style sheet"), scroll, Bench::Milliseconds, 0.35);
    }
    return 0;
}
