// Built as an executable whose name holds one of the host tools' names, so
// that the library runs in preview mode here.

#include "controls/basic/velqcontainer.h"
#include "controls/views/velqcombobox.h"
#include "controls/views/velqlist.h"
#include "controls/views/velqlistview.h"
#include "controls/views/velqtreeview.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"

#include "viewtestsupport.h"

#include <QtTest>

using namespace VelQtLib;
using namespace VelQtTest;

namespace {

template <class View>
std::unique_ptr<View> build(const char *node)
{
    return std::unique_ptr<View>(qobject_cast<View *>(buildNode(parseJson(node), nullptr)));
}

} // namespace

class tst_VelQItemViewsPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listShowsTwentySampleRows();
    void treeShowsHundredExpandableRows();
    void comboOffersThreeSampleItems();
    void templateListViewStillAdoptsItsTemplate();
};

void tst_VelQItemViewsPreview::initTestCase()
{
    QVERIFY2(isPreviewPath(QCoreApplication::applicationFilePath()), "the test executable must be named for preview");
    registerBuiltinControls();
    QVERIFY(isPreviewMode());
    loadColourStyles();
}

void tst_VelQItemViewsPreview::listShowsTwentySampleRows()
{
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
    auto combo = build<VelQComboBox>(R"({"type":"qtcombobox"})");
    QVERIFY(combo);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), QStringLiteral("Item1"));
    QCOMPARE(combo->itemText(1), QStringLiteral("Item2"));
    QCOMPARE(combo->itemText(2), QStringLiteral("Item3"));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->currentText(), QStringLiteral("Item1"));
}

void tst_VelQItemViewsPreview::templateListViewStillAdoptsItsTemplate()
{
    auto view = build<VelQListView>(R"({"type":"qtlistview","child":[{"type":"qtcontainer","name":"t"}]})");
    QVERIFY(view);
    QVERIFY(view->d()->templateRoot);
    QCOMPARE(view->d()->templateRoot->objectName(), QStringLiteral("t"));
    // It has no sample content of its own.
    QVERIFY(!view->model() || view->model()->rowCount() == 0);
}

QTEST_MAIN(tst_VelQItemViewsPreview)
#include "tst_velqitemviewspreview.moc"
