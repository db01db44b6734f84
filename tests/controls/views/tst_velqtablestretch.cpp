// The data grid's "stretchColumn": one column takes the width the others
// leave in the viewport and gives it back when the viewport shrinks, down to
// the width it was given.

#include "controls/views/velqtableview.h"
#include "velqtlib.h"
#include "../skinpackage.h"
#include "qtwarningwatch.h"
#include "testdocument.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace VelQtLib;
using VelQtTest::parse;

namespace {

const QRgb kBackground = 0xff203040;
const QRgb kItemNormal = 0xff2060a0;
const QRgb kItemSelected = 0xffa04040;

// Own widths of the three test columns.
const int kWidths[3] = {100, 60, 60};

QStandardItemModel *threeColumnModel(QObject *parent, int rows)
{
    auto *model = new QStandardItemModel(rows, 3, parent);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 3; ++column)
            model->setItem(row, column, new QStandardItem(QStringLiteral("r%1").arg(row)));
    }
    return model;
}

QList<int> columnWidths(const QTableView &grid)
{
    QList<int> widths;
    for (int column = 0; column < grid.model()->columnCount(); ++column)
        widths << grid.columnWidth(column);
    return widths;
}

} // namespace

class tst_VelQTableStretch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void stretchedColumnFillsAndGivesBack_data();
    void stretchedColumnFillsAndGivesBack();
    void nothingStretchesWithoutAColumn_data();
    void nothingStretchesWithoutAColumn();
    void ownWidthIsTheLeastWidth();
    void otherColumnsChangeWhatIsLeft();
    void columnsThatArriveLater();
    void anotherStretchColumnReturnsTheFirst();
    void rowLookReachesTheViewportEdge_data();
    void rowLookReachesTheViewportEdge();

private:
    // A shown grid from `node` with three columns of their own widths.
    std::unique_ptr<VelQTableView> makeGrid(const char *node, int rows, int width);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_VelQTableStretch::initTestCase()
{
    VelQtTest::watchQtWarnings();
    initializeLibrary();
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(VelQtTest::loadSkinPackage(m_dir->filePath("grid.data"),
                                       {{"gbg", kBackground}, {"itemN", kItemNormal}, {"itemS", kItemSelected}}));
}

void tst_VelQTableStretch::cleanup()
{
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

std::unique_ptr<VelQTableView> tst_VelQTableStretch::makeGrid(const char *node, int rows, int width)
{
    std::unique_ptr<VelQTableView> grid(new VelQTableView);
    grid->loadFromJson(parse(node));
    grid->setModel(threeColumnModel(grid.get(), rows));
    for (int column = 0; column < 3; ++column)
        grid->setColumnWidth(column, kWidths[column]);
    grid->resize(width, 200);
    grid->show();
    if (!QTest::qWaitForWindowExposed(grid.get()))
        return nullptr;
    return grid;
}

void tst_VelQTableStretch::stretchedColumnFillsAndGivesBack_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("rows");
    QTest::newRow("first column") << 0 << 3;
    QTest::newRow("middle column") << 1 << 3;
    QTest::newRow("last column") << 2 << 3;
    // Rows that overflow: the vertical bar takes its width from the viewport.
    QTest::newRow("first column, vertical bar") << 0 << 100;
}

void tst_VelQTableStretch::stretchedColumnFillsAndGivesBack()
{
    QFETCH(int, column);
    QFETCH(int, rows);
    const QByteArray node = QStringLiteral(R"({"attr":{"stretchColumn":%1}})").arg(column).toUtf8();
    auto grid = makeGrid(node.constData(), rows, 400);
    QVERIFY(grid);
    QCOMPARE(grid->stretchColumn(), column);

    // Grid width -> expected widths of the three columns.
    const auto expected = [column](int viewportWidth) {
        QList<int> widths{kWidths[0], kWidths[1], kWidths[2]};
        const int others = kWidths[0] + kWidths[1] + kWidths[2] - kWidths[column];
        widths[column] = qMax(kWidths[column], viewportWidth - others);
        return widths;
    };
    for (const int width : {400, 640, 300, 180, 120, 500}) {
        grid->resize(width, 200);
        // The frameless grid's viewport: the grid less the vertical bar.
        const int barWidth = grid->verticalScrollBar()->isVisible() ? grid->verticalScrollBar()->width() : 0;
        QCOMPARE(barWidth > 0, rows > 10);
        QCOMPARE(grid->viewport()->width(), width - barWidth);
        QTRY_COMPARE(columnWidths(*grid), expected(width - barWidth));
        // Filling exactly leaves nothing to scroll; below the own widths the
        // bar scrolls what does not fit.
        const int overflow = kWidths[0] + kWidths[1] + kWidths[2] - (width - barWidth);
        QTRY_COMPARE(grid->horizontalScrollBar()->maximum(), qMax(0, overflow));
    }
}

void tst_VelQTableStretch::nothingStretchesWithoutAColumn_data()
{
    QTest::addColumn<QString>("node");
    QTest::newRow("no key") << QStringLiteral("{}");
    QTest::newRow("-1") << QStringLiteral(R"({"attr":{"stretchColumn":-1}})");
    QTest::newRow("INT_MIN") << QStringLiteral(R"({"attr":{"stretchColumn":-2147483648}})");
    QTest::newRow("past the last column") << QStringLiteral(R"({"attr":{"stretchColumn":3}})");
    QTest::newRow("INT_MAX") << QStringLiteral(R"({"attr":{"stretchColumn":2147483647}})");
    QTest::newRow("text") << QStringLiteral(R"({"attr":{"stretchColumn":"0"}})");
    QTest::newRow("array") << QStringLiteral(R"({"attr":{"stretchColumn":[0]}})");
    QTest::newRow("null") << QStringLiteral(R"({"attr":{"stretchColumn":null}})");
}

void tst_VelQTableStretch::nothingStretchesWithoutAColumn()
{
    QFETCH(QString, node);
    const QByteArray bytes = node.toUtf8();
    auto grid = makeGrid(bytes.constData(), 3, 400);
    QVERIFY(grid);
    for (const int width : {400, 700, 150}) {
        grid->resize(width, 200);
        QCoreApplication::processEvents();
        QCOMPARE(columnWidths(*grid), QList<int>({100, 60, 60}));
    }
}

// setColumnWidth (or a drag) on the stretched column sets the width it keeps
// when there is less room.
void tst_VelQTableStretch::ownWidthIsTheLeastWidth()
{
    auto grid = makeGrid(R"({"attr":{"stretchColumn":0}})", 3, 400);
    QVERIFY(grid);
    QCOMPARE(grid->columnWidth(0), 280);

    grid->setColumnWidth(0, 500);
    QCOMPARE(grid->columnWidth(0), 500);
    QTRY_COMPARE(grid->horizontalScrollBar()->maximum(), 500 + 120 - 400);

    // Above the header's least section size, which follows the font.
    grid->setColumnWidth(0, 70);
    QCOMPARE(grid->columnWidth(0), 280);
    grid->resize(100, 200);
    QTRY_COMPARE(columnWidths(*grid), QList<int>({70, 60, 60}));
    grid->resize(400, 200);
    QTRY_COMPARE(columnWidths(*grid), QList<int>({280, 60, 60}));
}

void tst_VelQTableStretch::otherColumnsChangeWhatIsLeft()
{
    auto grid = makeGrid(R"({"attr":{"stretchColumn":0}})", 3, 400);
    QVERIFY(grid);

    grid->setColumnWidth(1, 160);
    QCOMPARE(columnWidths(*grid), QList<int>({180, 160, 60}));
    // A hidden column leaves its width to the stretched one.
    grid->setColumnHidden(2, true);
    QTRY_COMPARE(grid->columnWidth(0), 240);
    grid->setColumnHidden(2, false);
    QTRY_COMPARE(grid->columnWidth(0), 180);
    // More than there is room for: the stretched column keeps its own width.
    grid->setColumnWidth(2, 300);
    QCOMPARE(columnWidths(*grid), QList<int>({100, 160, 300}));

    // Hidden itself, it takes nothing; shown again, it fills.
    grid->setColumnWidth(2, 60);
    grid->setColumnHidden(0, true);
    grid->resize(600, 200);
    QCoreApplication::processEvents();
    grid->setColumnHidden(0, false);
    QTRY_COMPARE(columnWidths(*grid), QList<int>({380, 160, 60}));
}

// The key may come before the model, and models may change.
void tst_VelQTableStretch::columnsThatArriveLater()
{
    VelQTableView grid;
    grid.loadFromJson(parse(R"({"attr":{"stretchColumn":1}})"));
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    auto *model = new QStandardItemModel(&grid);
    grid.setModel(model);
    model->setColumnCount(1);
    QCOMPARE(grid.columnWidth(0), grid.horizontalHeader()->defaultSectionSize());
    model->setColumnCount(3);
    grid.setColumnWidth(0, 100);
    grid.setColumnWidth(2, 60);
    QCOMPARE(grid.columnWidth(1), 400 - 160);

    // A model without that column, then one with it again.
    grid.setModel(threeColumnModel(&grid, 0));
    auto *narrow = new QStandardItemModel(0, 1, &grid);
    grid.setModel(narrow);
    QCOMPARE(grid.horizontalHeader()->count(), 1);
    auto *wide = threeColumnModel(&grid, 2);
    grid.setModel(wide);
    const int defaultWidth = grid.horizontalHeader()->defaultSectionSize();
    QTRY_COMPARE(grid.columnWidth(1), 400 - 2 * defaultWidth);
    // Rows enough for the vertical bar: it takes its width from the
    // stretched column.
    wide->setRowCount(100);
    QTRY_VERIFY(grid.verticalScrollBar()->isVisible());
    QTRY_COMPARE(grid.columnWidth(1), 400 - grid.verticalScrollBar()->width() - 2 * defaultWidth);
    QCOMPARE(grid.horizontalScrollBar()->maximum(), 0);
    grid.setModel(nullptr);
    grid.resize(500, 200);
    QCoreApplication::processEvents();
}

void tst_VelQTableStretch::anotherStretchColumnReturnsTheFirst()
{
    auto grid = makeGrid(R"({"attr":{"stretchColumn":0}})", 3, 400);
    QVERIFY(grid);
    QCOMPARE(columnWidths(*grid), QList<int>({280, 60, 60}));
    grid->loadFromJson(parse(R"({"attr":{"stretchColumn":2}})"));
    QCOMPARE(columnWidths(*grid), QList<int>({100, 60, 240}));
    grid->loadFromJson(parse(R"({"attr":{"stretchColumn":-1}})"));
    QCOMPARE(columnWidths(*grid), QList<int>({100, 60, 60}));
    grid->resize(600, 200);
    QCoreApplication::processEvents();
    QCOMPARE(columnWidths(*grid), QList<int>({100, 60, 60}));
}

void tst_VelQTableStretch::rowLookReachesTheViewportEdge_data()
{
    QTest::addColumn<QString>("attr");
    QTest::addColumn<QRgb>("atTheEdge");
    QTest::newRow("stretched") << QStringLiteral(R"("stretchColumn":0)") << kItemSelected;
    QTest::newRow("own widths") << QString() << kBackground;
}

// The selected row's skin runs to the right edge of the viewport once the
// columns fill it; with their own widths it ends where the columns end.
void tst_VelQTableStretch::rowLookReachesTheViewportEdge()
{
    QFETCH(QString, attr);
    QFETCH(QRgb, atTheEdge);
    const QByteArray node =
        QStringLiteral(R"({"style":[["gbg",0,0],["itemN",0,2],["itemS",0,4]],"attr":{%1}})").arg(attr).toUtf8();
    auto grid = makeGrid(node.constData(), 3, 400);
    QVERIFY(grid);
    grid->resize(900, 200);
    grid->selectRow(1);
    QCoreApplication::processEvents();

    const QRect row(0, grid->rowViewportPosition(1), grid->viewport()->width(), grid->rowHeight(1));
    const QImage shot = grid->viewport()->grab().toImage();
    const int y = row.center().y();
    QCOMPARE(shot.pixel(5, y), kItemSelected);
    QCOMPARE(shot.pixel(219, y), kItemSelected);
    QCOMPARE(shot.pixel(row.right(), y), atTheEdge);
    QCOMPARE(shot.pixel(row.right(), grid->rowViewportPosition(0) + 2), atTheEdge == kBackground ? kBackground
                                                                                                  : kItemNormal);
}

QTEST_MAIN(tst_VelQTableStretch)
#include "tst_velqtablestretch.moc"
