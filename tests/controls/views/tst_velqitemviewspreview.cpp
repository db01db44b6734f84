// The item views' sample content. Built three times: twice as an executable
// whose name holds one of the host tools' names, so that the library runs in
// preview mode there, and once under a plain name, where the same table
// expects no sample content. VELQ_EXPECT_PREVIEW says which.

#include "controls/basic/velqcontainer.h"
#include "controls/views/velqcombobox.h"
#include "controls/views/velqlist.h"
#include "controls/views/velqlistview.h"
#include "controls/views/velqtableview.h"
#include "controls/views/velqtreeview.h"
#include "layout/velqcontrolregistry_p.h"
#include "layout/velqlayoutloader.h"
#include "velqtlib.h"

#include "viewtestsupport.h"

#include <QtTest>

#include <memory>

#ifndef VELQ_EXPECT_PREVIEW
#error "VELQ_EXPECT_PREVIEW must say whether this executable's name asks for preview mode"
#endif

using namespace VelQtLib;
using namespace VelQtTest;

namespace {

constexpr bool kPreview = VELQ_EXPECT_PREVIEW;

template <class View>
std::unique_ptr<View> build(const char *node)
{
    return std::unique_ptr<View>(qobject_cast<View *>(buildNode(parse(node), nullptr)));
}

// Rows of sample content a built view holds (for the tree its top-level
// rows, for the grid its rows times its columns).
int sampleCount(QWidget *view)
{
    if (auto *list = qobject_cast<VelQList *>(view))
        return list->count();
    if (auto *combo = qobject_cast<VelQComboBox *>(view))
        return combo->count();
    if (auto *grid = qobject_cast<VelQTableView *>(view))
        return grid->model() ? grid->model()->rowCount() * grid->model()->columnCount() : 0;
    if (auto *itemView = qobject_cast<QAbstractItemView *>(view))
        return itemView->model() ? itemView->model()->rowCount() : 0;
    return -1;
}

} // namespace

class tst_VelQItemViewsPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sampleContent_data();
    void sampleContent();
    void gridSampleColumnsAndRows();
    void gridCellsShowTheSampleText();
    void listShowsTwentySampleRows();
    void treeShowsHundredExpandableRows();
    void comboOffersThreeSampleItems();
    void templateListViewAdoptsItsTemplate();
};

void tst_VelQItemViewsPreview::initTestCase()
{
    QCOMPARE(isPreviewPath(QCoreApplication::applicationFilePath()), kPreview);
    // The library decides preview mode itself, from the executable's path.
    initializeLibrary();
    QCOMPARE(isPreviewMode(), kPreview);
    loadColourStyles();
}

void tst_VelQItemViewsPreview::sampleContent_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<int>("inPreview");
    // Views that get their model only with the sample content.
    QTest::addColumn<bool>("modelOnlyInPreview");
    QTest::newRow("data grid: 100 rows of 5 columns") << QByteArray(R"({"type":"qtdatagrid"})") << 500 << true;
    QTest::newRow("list: 20 rows") << QByteArray(R"({"type":"qtlist"})") << 20 << false;
    QTest::newRow("tree: 100 rows") << QByteArray(R"({"type":"qttree"})") << 100 << true;
    QTest::newRow("combo box: 3 items") << QByteArray(R"({"type":"qtcombobox"})") << 3 << false;
    QTest::newRow("template list view: none of its own")
        << QByteArray(R"({"type":"qtlistview","child":[{"type":"qtcontainer"}]})") << 0 << false;
}

void tst_VelQItemViewsPreview::sampleContent()
{
    QFETCH(QByteArray, node);
    QFETCH(int, inPreview);
    QFETCH(bool, modelOnlyInPreview);
    std::unique_ptr<QWidget> view(buildNode(parse(node), nullptr));
    QVERIFY(view);
    QCOMPARE(sampleCount(view.get()), kPreview ? inPreview : 0);
    if (modelOnlyInPreview)
        QCOMPARE(qobject_cast<QAbstractItemView *>(view.get())->model() != nullptr, kPreview);
    // Shown and painted with or without a model.
    view->resize(200, 100);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    renderWidget(view.get());
}

void tst_VelQItemViewsPreview::gridSampleColumnsAndRows()
{
    if (!kPreview)
        QSKIP("preview content only");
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

void tst_VelQItemViewsPreview::gridCellsShowTheSampleText()
{
    if (!kPreview)
        QSKIP("preview content only");
    VelQTableView grid;
    grid.loadFromJson(Json::Value(Json::objectValue));
    grid.finishLoad();
    grid.resize(500, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The default text style is white on the white default background, so
    // compare a row's first cell with and without its text.
    const QRect cell = grid.visualRect(grid.model()->index(0, 0));
    const QImage withText = renderWidget(grid.viewport());
    grid.model()->setData(grid.model()->index(0, 0), QString());
    const QImage withoutText = renderWidget(grid.viewport());
    QVERIFY(withText.copy(cell) != withoutText.copy(cell));
}

void tst_VelQItemViewsPreview::listShowsTwentySampleRows()
{
    if (!kPreview)
        QSKIP("preview content only");
    auto list = build<VelQList>(R"({"type":"qtlist","style":[["red",0,2],["textBlue",0,6]]})");
    QVERIFY(list);
    QCOMPARE(list->count(), 20);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(list->item(i)->text(), QStringLiteral("item %1").arg(i));

    // The rows are painted: some text pixels inside the first row's skin.
    list->resize(150, 100);
    const QImage image = renderWidget(list.get());
    const QRect row = list->visualItemRect(list->item(0));
    QCOMPARE(image.pixelColor(row.right() - 2, row.center().y()), QColor(Qt::red));
    bool hasText = false;
    for (int x = row.left(); x < row.left() + 40 && !hasText; ++x)
        for (int y = row.top(); y <= row.bottom() && !hasText; ++y)
            hasText = image.pixelColor(x, y) != QColor(Qt::red);
    QVERIFY(hasText);
}

void tst_VelQItemViewsPreview::treeShowsHundredExpandableRows()
{
    if (!kPreview)
        QSKIP("preview content only");
    auto tree = build<VelQTreeView>(R"({"type":"qttree"})");
    QVERIFY(tree);
    QAbstractItemModel *model = tree->model();
    QVERIFY(model);
    QCOMPARE(model->parent(), static_cast<QObject *>(tree.get()));
    QCOMPARE(model->rowCount(), 100);
    for (int row : {0, 57, 99}) {
        const QModelIndex item = model->index(row, 0);
        QCOMPARE(item.data().toString(), QStringLiteral("item1"));
        QVERIFY(model->flags(item) & Qt::ItemIsUserCheckable);
        QCOMPARE(model->rowCount(item), 1);
        QCOMPARE(model->index(0, 0, item).data().toString(), QStringLiteral("item2"));
        QCOMPARE(model->index(0, 1, item).data().toString(), QStringLiteral("item3"));
    }
    tree->resize(150, 150);
    tree->expand(model->index(0, 0));
    QCOMPARE(tree->visualRect(model->index(0, 0, model->index(0, 0))).top(), 20);
}

void tst_VelQItemViewsPreview::comboOffersThreeSampleItems()
{
    if (!kPreview)
        QSKIP("preview content only");
    auto combo = build<VelQComboBox>(R"({"type":"qtcombobox"})");
    QVERIFY(combo);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), QStringLiteral("Item1"));
    QCOMPARE(combo->itemText(1), QStringLiteral("Item2"));
    QCOMPARE(combo->itemText(2), QStringLiteral("Item3"));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->currentText(), QStringLiteral("Item1"));
}

void tst_VelQItemViewsPreview::templateListViewAdoptsItsTemplate()
{
    // In preview mode as well as outside it.
    auto view = build<VelQListView>(R"({"type":"qtlistview","child":[{"type":"qtcontainer","name":"t"}]})");
    QVERIFY(view);
    QVERIFY(view->d()->templateRoot);
    QCOMPARE(view->d()->templateRoot->objectName(), QStringLiteral("t"));
    // It has no sample content of its own.
    QVERIFY(!view->model() || view->model()->rowCount() == 0);
}

QTEST_MAIN(tst_VelQItemViewsPreview)
#include "tst_velqitemviewspreview.moc"
