// Built as an executable whose name contains "PanelForge", so the library
// runs in preview mode in this process.
#include "controls/views/velqtableview.h"
#include "layout/velqcontrolregistry.h"
#include "velqtlib.h"

#include <QtTest>

using namespace VelQtLib;

class tst_VelQTableViewPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sampleColumnsAndRows();
    void cellsShowTheSampleText();
};

void tst_VelQTableViewPreview::initTestCase()
{
    QVERIFY(QCoreApplication::applicationFilePath().contains(QLatin1String("PanelForge")));
    initializeLibrary();
    QVERIFY(isPreviewMode());
}

void tst_VelQTableViewPreview::sampleColumnsAndRows()
{
    VelQTableView grid;
    QVERIFY(!grid.model());
    grid.loadFromJson(Json::Value(Json::objectValue));
    grid.finishLoad();
    QAbstractItemModel *model = grid.model();
    QVERIFY(model);
    QCOMPARE(model->parent(), &grid);
    QCOMPARE(model->rowCount(), 100);
    QCOMPARE(model->columnCount(), 5);
    for (int column = 0; column < 5; ++column)
        QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), QStringLiteral("Col%1").arg(column + 1));
    QCOMPARE(model->index(7, 2).data().toString(), QStringLiteral("item 7 2"));
    QCOMPARE(model->index(99, 4).data().toString(), QStringLiteral("item 99 4"));
}

void tst_VelQTableViewPreview::cellsShowTheSampleText()
{
    VelQTableView grid;
    grid.loadFromJson(Json::Value(Json::objectValue));
    grid.finishLoad();
    grid.resize(500, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The default text style is white on the white default background, so
    // compare a row's first cell with and without its text.
    const QRect cell = grid.visualRect(grid.model()->index(0, 0));
    QImage withText(grid.viewport()->size(), QImage::Format_ARGB32);
    grid.viewport()->render(&withText);
    grid.model()->setData(grid.model()->index(0, 0), QString());
    QImage withoutText(grid.viewport()->size(), QImage::Format_ARGB32);
    grid.viewport()->render(&withoutText);
    QVERIFY(withText.copy(cell) != withoutText.copy(cell));
}

QTEST_MAIN(tst_VelQTableViewPreview)
#include "tst_velqtableview_preview.moc"
