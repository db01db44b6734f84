/*
 * Checks a list control built from JSON nodes at two depths: the skin and font records that style
 * codes write, and the pixels, row geometry and selection that result. buildList turns a node into
 * a VelQList; a test then reads the records, paints one row through the delegate with a chosen
 * state, or renders the whole widget and samples colours. initTestCase has to run first, because
 * the nodes name registered types and loaded styles, and init parks the cursor so that no row is
 * hovered by accident.
 */
#include "controls/input/velqscrollbar.h"
#include "controls/views/velqlist.h"
#include "controls/views/velqscrollareasupport.h"
#include "layout/velqcontrolregistry_p.h"
#include "layout/velqlayoutloader.h"

#include "pointer.h"
#include "viewtestsupport.h"

#include <QtTest>

using namespace VelQtLib;
using namespace VelQtTest;

namespace {


VelQList *buildList(const QString &node, QWidget *parent = nullptr)
{
    // The cast gives null when the node builds something else, so callers check the result before
    // use. Without a parent the caller owns the list.
    return qobject_cast<VelQList *>(buildNode(parse(node), parent));
}

} // namespace

class tst_VelQList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void construction();
    void slotCodes_data();
    void slotCodes();
    void rowRecordByState_data();
    void rowRecordByState();
    void hoverWinsOverSelectionOnScreen();
    void rowsWithoutStyleAreWhite();
    void backgroundBehindRows();
    void itemHeight_data();
    void itemHeight();
    void multiselect_data();
    void multiselect();
    void scrollBarChildSetsThickness();
};

void tst_VelQList::initTestCase()
{
    registerViewControls();
    loadColourStyles();
}

// QtTest calls this before each test function and again for each data row, so a pointer moved by
// one test cannot colour the rows of the next.
void tst_VelQList::init()
{
    VelQtTest::parkCursor();
}

void tst_VelQList::construction()
{
    // Every type name and alias builds this class: see tst_velqcontroltypes.
    std::unique_ptr<VelQList> list(new VelQList);
    QCOMPARE(list->typeName(), QStringLiteral("qtlist"));
    QCOMPARE(list->frameStyle(), 0);
    // QCOMPARE needs the same type on both sides, hence the cast. The view must use the control's
    // own bar, not one Qt created by default.
    QCOMPARE(list->verticalScrollBar(), static_cast<QScrollBar *>(list->verticalBar()));
    QCOMPARE(list->horizontalScrollBar(), static_cast<QScrollBar *>(list->horizontalBar()));
    // Without tracking, Qt sends move events only while a button is held, and rows would miss a
    // plain hover.
    QVERIFY(list->hasMouseTracking());
}

void tst_VelQList::slotCodes_data()
{
    QTest::addColumn<QString>("styles");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("skins");
    QTest::addColumn<QList<int>>("fonts");

    // Font sizes when no font code takes effect; rows that only touch skins expect these back
    // unchanged.
    const QList<int> plain{12, 12, 12, 12};
    QTest::newRow("code 0 is the background") << R"([["red",0,0]])" << "r" << "wwww" << plain;
    QTest::newRow("code 2 fills all four skins") << R"([["green",0,2]])" << "w" << "gggg" << plain;
    // Codes 3 to 5 write skin index code - 2: red lands at 1, green at 2, blue at 3, and index 0
    // stays white, giving "wrgb". Fonts follow the same pattern with code - 6.
    QTest::newRow("codes 3 to 5 one skin each") << R"([["red",0,3],["green",0,4],["blue",0,5]])" << "w" << "wrgb"
                                                << plain;
    // Entries apply in order. Red goes to index 1, then blue fills all four, so nothing of the red
    // is left.
    QTest::newRow("a later code 2 overwrites hover") << R"([["red",0,3],["blue",0,2]])" << "w" << "bbbb" << plain;
    QTest::newRow("code 6 fills all four fonts") << R"([["textGreen",0,6]])" << "w" << "wwww"
                                                 << QList<int>{13, 13, 13, 13};
    QTest::newRow("codes 7 to 9 one font each") << R"([["textRed",0,7],["textGreen",0,8],["textBlue",0,9]])" << "w"
                                                << "wwww" << QList<int>{12, 11, 13, 15};
    QTest::newRow("a text name on a skin code changes nothing") << R"([["textRed",0,2]])" << "w" << "wwww" << plain;
    QTest::newRow("codes 1, 10 and negative are ignored") << R"([["red",0,1],["red",0,10],["red",0,-2]])" << "w"
                                                          << "wwww" << plain;
    QTest::newRow("unknown names keep the records") << R"([["nosuch",0,0],["nosuch",0,2]])" << "w" << "wwww" << plain;
}

void tst_VelQList::slotCodes()
{
    QFETCH(QString, styles);
    QFETCH(QString, background);
    QFETCH(QString, skins);
    QFETCH(QList<int>, fonts);

    std::unique_ptr<VelQList> list(buildList(QStringLiteral(R"({"type":"qtlist","style":%1})").arg(styles)));
    QVERIFY(list);
    // The background is a single record, so its address is passed with a count of 1; the item
    // skins are an array of four.
    QCOMPARE(skinLetters(&list->d()->background, 1), background);
    QCOMPARE(skinLetters(list->d()->itemSkins, 4), skins);
    QCOMPARE(fontSizes(list->d()->itemFonts), fonts);
}

void tst_VelQList::rowRecordByState_data()
{
    // Green is the hover skin in rowRecordByState. In this control hover beats selection, whereas
    // the list view's test passes its selected colour.
    addRowStateRows(green);
}

void tst_VelQList::rowRecordByState()
{
    QFETCH(int, state);
    QFETCH(QColor, expected);
    // Code 2 comes first and fills the four skins with red; the later codes then replace single
    // ones, leaving red, green, blue, red.
    std::unique_ptr<VelQList> list(
        buildList(R"({"type":"qtlist","style":[["red",0,2],["green",0,3],["blue",0,4],["red",0,5]]})"));
    QVERIFY(list);
    // An empty text leaves no glyph that could land on the sampled pixel.
    list->addItem(QString());
    // The state goes straight to the delegate, so this needs neither a window nor a pointer nor a
    // real selection.
    const QImage row = paintRow(list->itemDelegate(), list->model()->index(0, 0), QStyle::State(state));
    QCOMPARE(row.pixelColor(40, 10), expected);
}

void tst_VelQList::hoverWinsOverSelectionOnScreen()
{
    std::unique_ptr<VelQList> list(
        buildList(R"({"type":"qtlist","style":[["red",0,2],["green",0,3],["blue",0,4]]})"));
    QVERIFY(list);
    for (int i = 0; i < 3; ++i)
        list->addItem(QString());
    list->resize(120, 100);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    // Row 1 is now selected and the pointer is still parked, so it shows blue until the pointer
    // arrives.
    list->setCurrentRow(1);

    const QRect row1 = list->visualItemRect(list->item(1));
    const QRect row2 = list->visualItemRect(list->item(2));
    QCOMPARE(renderWidget(list.get()).pixelColor(row1.center()), blue);

    QTest::mouseMove(list->viewport(), row1.center());
    QImage image = renderWidget(list.get());
    QCOMPARE(image.pixelColor(row1.center()), green);
    QCOMPARE(image.pixelColor(row2.center()), red);

    // Moving on must undo the hover look: row 1 falls back to its selected blue, not to the normal
    // red.
    QTest::mouseMove(list->viewport(), row2.center());
    image = renderWidget(list.get());
    QCOMPARE(image.pixelColor(row1.center()), blue);
    QCOMPARE(image.pixelColor(row2.center()), green);
}

void tst_VelQList::rowsWithoutStyleAreWhite()
{
    std::unique_ptr<VelQList> list(buildList(R"({"type":"qtlist"})"));
    QVERIFY(list);
    list->addItem(QString());
    list->setCurrentRow(0);
    // Selection must not bring in the style's highlight colour when no skin was given.
    const QImage row = paintRow(list->itemDelegate(), list->model()->index(0, 0), QStyle::State_Selected);
    QCOMPARE(row.pixelColor(40, 10), white);
}

void tst_VelQList::backgroundBehindRows()
{
    std::unique_ptr<VelQList> list(buildList(R"({"type":"qtlist","style":[["blue",0,0],["red",0,2]]})"));
    QVERIFY(list);
    list->addItem(QString());
    list->resize(100, 100);
    const QImage image = renderWidget(list.get());
    const QRect row = list->visualItemRect(list->item(0));
    QCOMPARE(image.pixelColor(row.center()), red);
    // One row of the default height 20 ends far above y = 90, so this pixel shows only the
    // background.
    QCOMPARE(image.pixelColor(50, 90), blue);
}

void tst_VelQList::itemHeight_data()
{
    QTest::addColumn<QString>("attr");
    QTest::addColumn<int>("height");
    QTest::newRow("absent") << "{}" << 20;
    QTest::newRow("zero counts as 20") << R"({"itemHeight":0})" << 20;
    QTest::newRow("32") << R"({"itemHeight":32})" << 32;
    QTest::newRow("wrong kind reads as absent") << R"({"itemHeight":"32"})" << 20;
}

void tst_VelQList::itemHeight()
{
    QFETCH(QString, attr);
    QFETCH(int, height);
    std::unique_ptr<VelQList> list(buildList(QStringLiteral(R"({"type":"qtlist","attr":%1})").arg(attr)));
    QVERIFY(list);
    list->addItems({QStringLiteral("a"), QStringLiteral("b")});
    list->resize(100, 200);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    QCOMPARE(list->visualItemRect(list->item(0)).height(), height);
    // The distance between row tops equals the row height, so this control puts no spacing between
    // rows; with 32, row 1 starts 32 pixels below row 0.
    QCOMPARE(list->visualItemRect(list->item(1)).top() - list->visualItemRect(list->item(0)).top(), height);
}

void tst_VelQList::multiselect_data()
{
    QTest::addColumn<QString>("attr");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("selectedAfterCtrlClicks");
    // Clicking row 0 and then Ctrl-clicking row 2 keeps both under extended selection; under
    // single selection the second click replaces the first.
    QTest::newRow("true") << R"({"multiselect":true})" << int(QAbstractItemView::ExtendedSelection) << 2;
    QTest::newRow("false") << R"({"multiselect":false})" << int(QAbstractItemView::SingleSelection) << 1;
}

void tst_VelQList::multiselect()
{
    QFETCH(QString, attr);
    QFETCH(int, mode);
    QFETCH(int, selectedAfterCtrlClicks);
    std::unique_ptr<VelQList> list(buildList(QStringLiteral(R"({"type":"qtlist","attr":%1})").arg(attr)));
    QVERIFY(list);
    QCOMPARE(int(list->selectionMode()), mode);
    list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    list->resize(100, 100);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(0)).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(2)).center());
    QCOMPARE(list->selectedItems().size(), selectedAfterCtrlClicks);
}

void tst_VelQList::scrollBarChildSetsThickness()
{
    std::unique_ptr<VelQList> list(buildList(R"({"type":"qtlist","child":[
        {"type":"scrollbar","w":15,"attr":{"size":30}}]})"));
    // A twin that differs only in the missing size serves as the reference, since arrow geometry
    // depends on the platform style.
    std::unique_ptr<VelQList> withoutSize(buildList(R"({"type":"qtlist","child":[{"type":"scrollbar","w":15}]})"));
    QVERIFY(list && withoutSize);
    // The thickness sizes both bars; the arrow size has no effect.
    QCOMPARE(barThickness(list->verticalBar()), 15);
    QCOMPARE(barThickness(list->horizontalBar()), 15);
    for (QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine}) {
        // Both bars get the same size, so a difference in the arrow rectangles could only come
        // from the size attribute.
        list->verticalBar()->resize(15, 200);
        withoutSize->verticalBar()->resize(15, 200);
        QCOMPARE(list->verticalBar()->subControlRect(arrow), withoutSize->verticalBar()->subControlRect(arrow));
    }
}

// The moc file below is needed because the Q_OBJECT class lives in this source file; without it
// the program would not link.
QTEST_MAIN(tst_VelQList)
#include "tst_velqlist.moc"
