/*
 * Qt Test cases that build tree views from small JSON nodes and check their skins, fonts,
 * painting, row heights, scroll bar sizes and expansion. A node goes through buildTree, treeModel
 * usually supplies the rows, and the result is read either from the view's private data through
 * d() or as pixels of a painted row or widget. The setup slot must run first, because the nodes
 * refer to registered control types and to colour styles such as "red". Functions ending in _data
 * feed the test of the same name, and the tests share no tree or model.
 */
#include "controls/input/velqscrollbar.h"
#include "controls/views/velqlist.h"
#include "controls/views/velqrowpainting_p.h"
#include "controls/views/velqscrollareasupport.h"
#include "controls/views/velqtreeview.h"
#include "layout/velqcontrolregistry_p.h"
#include "layout/velqlayoutloader.h"

#include "qtwarningwatch.h"
#include "viewtestsupport.h"

#include <QStandardItemModel>
#include <QtTest>

using namespace VelQtLib;
using namespace VelQtTest;

namespace {


// Returns null when the node yields no control or one of another class, so callers check the
// result before using it. The tree is built without a parent, and the caller's unique_ptr owns it.
VelQTreeView *buildTree(const QString &node)
{
    return qobject_cast<VelQTreeView *>(buildNode(parse(node), nullptr));
}

// A model of `rows` top-level items without text; the second, when there
// is one, has one child row.
QStandardItemModel *treeModel(QObject *parent, int rows = 3)
{
    // The view does not take ownership in setModel, so the parent passed here, the tree itself in
    // these tests, is what deletes the model.
    auto *model = new QStandardItemModel(parent);
    // Empty text leaves no glyphs at the points where the tests sample a row's colour.
    for (int i = 0; i < rows; ++i)
        model->appendRow(new QStandardItem(QString()));
    // With a single row, item(1) would be null, so the child is added from two rows up.
    if (rows > 1)
        model->item(1)->appendRow(new QStandardItem(QStringLiteral("child")));
    return model;
}

} // namespace

class tst_VelQTreeView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void construction();
    void slotCodes_data();
    void slotCodes();
    void itemRecordByState_data();
    void itemRecordByState();
    void selectedRowOnScreen();
    void itemsWithoutStyleStayEnabled();
    void backgroundOnViewportAndCorner();
    void backgroundOverTheTreesOwnArea();
    void itemHeight_data();
    void itemHeight();
    void hugeItemHeightPaintsQuietly();
    void lowestRoleIsDrawn_data();
    void lowestRoleIsDrawn();
    void scrollBarChildSetsThickness();
    void doubleClickTogglesExpansion();
};

// Qt Test runs this once before the other slots. Without it the JSON nodes would have neither the
// control types nor the named styles they use.
void tst_VelQTreeView::initTestCase()
{
    registerViewControls();
    loadColourStyles();
}

void tst_VelQTreeView::construction()
{
    // Every type name and alias builds this class: see tst_velqcontroltypes.
    std::unique_ptr<VelQTreeView> tree(new VelQTreeView);
    QCOMPARE(tree->typeName(), QStringLiteral("qttree"));
    QVERIFY(qobject_cast<VelQTreeHeader *>(tree->header()));
    QVERIFY(tree->isHeaderHidden());
    QVERIFY(qobject_cast<VelQTreeViewport *>(tree->viewport()));
    QVERIFY(qobject_cast<VelQTreeConerWidget *>(tree->cornerWidget()));
    // QCOMPARE wants both sides to have the same type, hence the cast to the base class.
    QCOMPARE(tree->verticalScrollBar(), static_cast<QScrollBar *>(tree->verticalBar()));
    QCOMPARE(tree->horizontalScrollBar(), static_cast<QScrollBar *>(tree->horizontalBar()));
    QCOMPARE(tree->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(tree->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    // These defaults are what a scroll bar child replaces: scrollBarChildSetsThickness gets 9 and
    // 11 instead.
    QCOMPARE(tree->d()->barWidth, 23);
    QCOMPARE(tree->d()->arrowLength, 23);
}

// The third number of a style entry is the code that selects its target. Expected skins are
// written as one letter per array position, so "wrgb" means position 0 stays white while codes 3,
// 4 and 5 colour positions 1, 2 and 3.
void tst_VelQTreeView::slotCodes_data()
{
    QTest::addColumn<QString>("styles");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("skins");
    QTest::addColumn<QList<int>>("fonts");

    // Size 12 is what the fonts have without a text style; textGreen is recognised by 13 and
    // textRed by 11.
    const QList<int> plain{12, 12, 12, 12};
    QTest::newRow("code 0 is the background") << R"([["red",0,0]])" << "r" << "wwww" << plain;
    QTest::newRow("code 2 fills all four skins") << R"([["green",0,2]])" << "w" << "gggg" << plain;
    QTest::newRow("codes 3 to 5 one skin each") << R"([["red",0,3],["green",0,4],["blue",0,5]])" << "w" << "wrgb"
                                                << plain;
    QTest::newRow("code 6 fills all four fonts") << R"([["textGreen",0,6]])" << "w" << "wwww"
                                                 << QList<int>{13, 13, 13, 13};
    QTest::newRow("code 7 only the hover font") << R"([["textRed",0,7]])" << "w" << "wwww" << QList<int>{12, 11, 12, 12};
    QTest::newRow("no code of its own for the selected font") << R"([["textRed",0,8],["textBlue",0,9]])" << "w"
                                                              << "wwww" << plain;
    QTest::newRow("codes 1 and 10 are ignored") << R"([["red",0,1],["red",0,10]])" << "w" << "wwww" << plain;
}

void tst_VelQTreeView::slotCodes()
{
    QFETCH(QString, styles);
    QFETCH(QString, background);
    QFETCH(QString, skins);
    QFETCH(QList<int>, fonts);

    std::unique_ptr<VelQTreeView> tree(buildTree(QStringLiteral(R"({"type":"qttree","style":%1})").arg(styles)));
    QVERIFY(tree);
    // The background is a single skin, so it is passed as an array of length one.
    QCOMPARE(skinLetters(&tree->d()->background, 1), background);
    QCOMPARE(skinLetters(tree->d()->itemSkins, 4), skins);
    QCOMPARE(fontSizes(tree->d()->itemFonts), fonts);
}

// Supplies the state and expected columns that itemRecordByState fetches.
void tst_VelQTreeView::itemRecordByState_data()
{
    addRowStateRows(blue);
}

void tst_VelQTreeView::itemRecordByState()
{
    QFETCH(int, state);
    QFETCH(QColor, expected);
    // Code 2 first makes the four skins red, then the later entries replace positions 1 to 3,
    // leaving red, green, blue, red.
    std::unique_ptr<VelQTreeView> tree(
        buildTree(R"({"type":"qttree","style":[["red",0,2],["green",0,3],["blue",0,4],["red",0,5]]})"));
    QVERIFY(tree);
    tree->setModel(treeModel(tree.get()));
    // The delegate is painted directly with the given state, so the result depends on neither a
    // shown window nor a real selection.
    const QImage row = paintRow(tree->itemDelegate(), tree->model()->index(0, 0), QStyle::State(state));
    QCOMPARE(row.pixelColor(40, 10), expected);
}

void tst_VelQTreeView::selectedRowOnScreen()
{
    std::unique_ptr<VelQTreeView> tree(
        buildTree(R"({"type":"qttree","style":[["red",0,2],["green",0,3],["blue",0,4]]})"));
    QVERIFY(tree);
    tree->setModel(treeModel(tree.get()));
    tree->resize(150, 120);
    tree->show();
    QVERIFY(QTest::qWaitForWindowExposed(tree.get()));
    // In single selection mode making the index current also selects its row, so here the state
    // reaches the delegate through the view.
    tree->setCurrentIndex(tree->model()->index(2, 0));

    const QImage image = renderWidget(tree.get());
    // visualRect is relative to the viewport while the image covers the whole tree, so the
    // rectangles are shifted by the viewport's position.
    const QPoint offset = tree->viewport()->pos();
    const QRect row0 = tree->visualRect(tree->model()->index(0, 0)).translated(offset);
    const QRect row2 = tree->visualRect(tree->model()->index(2, 0)).translated(offset);
    QCOMPARE(image.pixelColor(row0.center()), red);
    QCOMPARE(image.pixelColor(row2.center()), blue);
}

void tst_VelQTreeView::itemsWithoutStyleStayEnabled()
{
    std::unique_ptr<VelQTreeView> tree(buildTree(R"({"type":"qttree"})"));
    QVERIFY(tree);
    tree->setModel(treeModel(tree.get()));
    // Hover and selection must not bring in a highlight of their own: without a style they give
    // the same white as the plain state.
    for (int state : {int(QStyle::State_None), int(QStyle::State_MouseOver), int(QStyle::State_Selected)}) {
        const QImage row = paintRow(tree->itemDelegate(), tree->model()->index(0, 0), QStyle::State(state));
        QCOMPARE(row.pixelColor(40, 10), white);
    }
}

void tst_VelQTreeView::backgroundOnViewportAndCorner()
{
    std::unique_ptr<VelQTreeView> tree(buildTree(R"({"type":"qttree","style":[["blue",0,0],["red",0,2]]})"));
    QVERIFY(tree);
    // A single row leaves most of the viewport empty, so the background can be sampled below it.
    tree->setModel(treeModel(tree.get(), 1));
    tree->resize(150, 150);
    const QImage image = renderWidget(tree.get());
    // With a 148 pixel square viewport at (1,1), bottomLeft is (1,148) and the point is (76,143),
    // far below a row 20 pixels high.
    const QPoint belowRows = tree->viewport()->geometry().bottomLeft() + QPoint(75, -5);
    QCOMPARE(image.pixelColor(belowRows), blue);
    const QRect row = tree->visualRect(tree->model()->index(0, 0)).translated(tree->viewport()->pos());
    QCOMPARE(image.pixelColor(row.center()), red);

    // The corner widget is laid out by the scroll area when both bars show, which is not relied on
    // here, so it gets a size and is rendered alone.
    QWidget *corner = tree->cornerWidget();
    corner->resize(20, 20);
    QCOMPARE(renderWidget(corner).pixelColor(10, 10), blue);
}

void tst_VelQTreeView::backgroundOverTheTreesOwnArea()
{
    // The tree keeps its frame: a one-pixel ring of the tree's own area
    // around the viewport, which the background covers as well.
    std::unique_ptr<VelQTreeView> tree(buildTree(R"({"type":"qttree","style":[["blue",0,0]]})"));
    QVERIFY(tree);
    tree->resize(150, 150);
    tree->show();
    QVERIFY(QTest::qWaitForWindowExposed(tree.get()));
    QCOMPARE(tree->viewport()->geometry(), QRect(1, 1, 148, 148));
    const QImage image = renderWidget(tree.get(), magenta);
    // Coordinates 0 and 149 are the outermost pixels of the 150 pixel tree, just outside the
    // viewport's 1 to 148.
    for (const QPoint &ring : {QPoint(0, 0), QPoint(75, 0), QPoint(149, 75), QPoint(75, 149), QPoint(0, 149)})
        QVERIFY2(image.pixelColor(ring) == blue, qPrintable(QStringLiteral("%1,%2").arg(ring.x()).arg(ring.y())));
    QCOMPARE(image.pixelColor(75, 75), blue);
}

// Zero behaves like a missing value, and the largest int is cut to 32767.
void tst_VelQTreeView::itemHeight_data()
{
    QTest::addColumn<QString>("attr");
    QTest::addColumn<int>("height");
    QTest::newRow("absent") << "{}" << 20;
    QTest::newRow("zero counts as 20") << R"({"itemHeight":0})" << 20;
    QTest::newRow("32") << R"({"itemHeight":32})" << 32;
    QTest::newRow("huge is bounded") << R"({"itemHeight":2147483647})" << 32767;
}

void tst_VelQTreeView::itemHeight()
{
    QFETCH(QString, attr);
    QFETCH(int, height);
    std::unique_ptr<VelQTreeView> tree(buildTree(QStringLiteral(R"({"type":"qttree","attr":%1})").arg(attr)));
    QVERIFY(tree);
    tree->setModel(treeModel(tree.get()));
    tree->resize(150, 200);
    tree->show();
    QVERIFY(QTest::qWaitForWindowExposed(tree.get()));
    QCOMPARE(tree->visualRect(tree->model()->index(0, 0)).height(), height);
    // The header is hidden and rows start at 0, so the second row's top equals the first row's
    // height if there is no gap.
    QCOMPARE(tree->visualRect(tree->model()->index(1, 0)).top(), height);
}

// Qt's style draws the branch indicator of a row with children through a
// pixmap as tall as the row.
void tst_VelQTreeView::hugeItemHeightPaintsQuietly()
{
    std::unique_ptr<VelQTreeView> tree(buildTree(QStringLiteral(R"({"type":"qttree","attr":{"itemHeight":2147483647}})")));
    QVERIFY(tree);
    // The row with children has to be the first one. In treeModel it is the second, which would
    // start at y 32767, outside a view 200 pixels high.
    auto *model = new QStandardItemModel(tree.get());
    model->appendRow(new QStandardItem(QStringLiteral("parent")));
    model->item(0)->appendRow(new QStandardItem(QStringLiteral("child")));
    tree->setModel(model);
    tree->resize(150, 200);
    VelQtTest::watchQtWarnings();
    // Taking the warnings once before show discards earlier ones, so the later comparison concerns
    // showing and rendering.
    VelQtTest::takeQtWarnings();
    tree->show();
    QVERIFY(QTest::qWaitForWindowExposed(tree.get()));
    renderWidget(tree.get());
    QCOMPARE(VelQtTest::takeQtWarnings(), QString());
    QCOMPARE(tree->visualRect(model->index(0, 0)).height(), 32767);
}

// The numbers are Qt's own values for the check states: 0 for unchecked and 2 for checked.
void tst_VelQTreeView::lowestRoleIsDrawn_data()
{
    QTest::addColumn<int>("checkState");
    QTest::addColumn<QString>("sameAsText");
    QTest::addColumn<QString>("lowestRole");
    QTest::newRow("unchecked") << int(Qt::Unchecked) << "0" << "0";
    QTest::newRow("checked") << int(Qt::Checked) << "2" << "2";
}

void tst_VelQTreeView::lowestRoleIsDrawn()
{
    QFETCH(int, checkState);
    QFETCH(QString, sameAsText);
    QFETCH(QString, lowestRole);

    std::unique_ptr<VelQTreeView> tree(buildTree(R"({"type":"qttree","style":[["textBlue",0,6]]})"));
    QVERIFY(tree);
    auto *model = new QStandardItemModel(tree.get());
    // This item holds a check state but no display text, so the check state is the data left to
    // draw.
    auto *checkOnly = new QStandardItem;
    checkOnly->setData(checkState, Qt::CheckStateRole);
    model->appendRow(checkOnly);
    model->appendRow(new QStandardItem(sameAsText));
    model->appendRow(new QStandardItem(sameAsText == QLatin1String("0") ? "2" : "0"));
    tree->setModel(model);

    QCOMPARE(lowestRoleText(model->index(0, 0)), lowestRole);
    QCOMPARE(lowestRoleText(QModelIndex()), QString());

    // No check glyph: the state's number is the only thing drawn.
    const QImage checkRow = paintRow(tree->itemDelegate(), model->index(0, 0), QStyle::State_None);
    QCOMPARE(checkRow, paintRow(tree->itemDelegate(), model->index(1, 0), QStyle::State_None));
    // The third row guards the comparison above, which two blank images would also pass. For the
    // checked case the rows show 2, "2" and "0".
    QVERIFY(checkRow != paintRow(tree->itemDelegate(), model->index(2, 0), QStyle::State_None));
}

// The child's size becomes the arrow length and its h the bar width. Both bars take the width 9,
// although the child is marked as horizontal.
void tst_VelQTreeView::scrollBarChildSetsThickness()
{
    std::unique_ptr<VelQTreeView> tree(buildTree(R"({"type":"qttree","child":[
        {"type":"qtscrollbar","attr":{"hor":true,"size":11},"h":9}]})"));
    QVERIFY(tree);
    QCOMPARE(tree->d()->arrowLength, 11);
    QCOMPARE(tree->d()->barWidth, 9);
    QCOMPARE(barThickness(tree->verticalBar()), 9);
    QCOMPARE(barThickness(tree->horizontalBar()), 9);
}

void tst_VelQTreeView::doubleClickTogglesExpansion()
{
    std::unique_ptr<VelQTreeView> tree(buildTree(R"({"type":"qttree"})"));
    QVERIFY(tree);
    tree->setModel(treeModel(tree.get()));
    tree->resize(150, 150);
    tree->show();
    QVERIFY(QTest::qWaitForWindowExposed(tree.get()));
    // Row 1 is the one treeModel gives a child; a row without children could not expand.
    const QModelIndex parent = tree->model()->index(1, 0);
    const QPoint pos = tree->visualRect(parent).center();
    // What a real double click delivers: press, release, double click, release.
    const auto doubleClick = [&]() {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        QMouseEvent event(QEvent::MouseButtonDblClick, pos, tree->viewport()->mapToGlobal(pos), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &event);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    };
    QVERIFY(!tree->isExpanded(parent));
    doubleClick();
    QVERIFY(tree->isExpanded(parent));
    // The same position still hits the row, because the child opened beneath it and did not move
    // it.
    doubleClick();
    QVERIFY(!tree->isExpanded(parent));
}

// Provides a main with the QApplication that widgets need, then runs the private slots.
QTEST_MAIN(tst_VelQTreeView)
#include "tst_velqtreeview.moc"
