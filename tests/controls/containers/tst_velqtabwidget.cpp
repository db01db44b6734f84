/*
 * Tests a tab strip control that is built from JSON nodes, fills with items and reports the
 * current item through currentChanged. The helpers at the top turn style and attribute fragments
 * into a strip with a known pixel layout. The tests then send it mouse, key and code-driven steps
 * and compare three views of the result: the fields behind d(), the signals a spy recorded, and
 * the colours in a rendered image. The later tests build whole documents in which the strip
 * switches the children of another container, the book, by name. Built-in controls and colour
 * styles have to be registered before the first node is built, which initTestCase() does, and a
 * collected warning fails the test that caused it.
 */
#include "controls/containers/velqtabwidget.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"

#include "striptestsupport.h"

#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <climits>
#include <memory>

using namespace VelQtLib;
using namespace StripTest;

namespace {

// Background yellow, items red, hover green, current blue; no text look.
const char kColouredStyle[] = R"([["yellow",0,0],["red",0,1],["green",0,2],["blue",0,3]])";

// Both attr and style are raw JSON text pasted into the node, so they must be valid JSON values in
// themselves. An empty attr leaves the whole "attr" key out, which is a different document from
// one with "attr":{}. The caller owns the returned strip, which has no parent.
std::unique_ptr<VelQTabWidget> buildStrip(const QString &attr, int items, const QSize &size,
                                          const QString &style = QString::fromLatin1(kColouredStyle),
                                          const QString &text = QString())
{
    // The two-argument arg() fills both places in one pass, so a percent sign inside the style
    // text can't be taken for a place marker.
    const QString node = QStringLiteral(R"({"type":"qttab","style":%1%2})")
                             .arg(style, attr.isEmpty() ? QString() : QStringLiteral(R"(,"attr":)") + attr);
    // The cast gives null when the node did not become a VelQTabWidget, and that null is handed on
    // for the caller to test.
    std::unique_ptr<VelQTabWidget> strip(qobject_cast<VelQTabWidget *>(buildNode(parse(node), nullptr)));
    if (!strip)
        return strip;
    // The node lists no items, so they are added here, without icons and all with the same text.
    // With the default empty text, the colour at an item's middle is that of its look alone.
    for (int i = 0; i < items; ++i)
        strip->d()->addItem(QString(), text);
    strip->resize(size);
    return strip;
}

// A row strip of three 50-pixel items 10 pixels apart: [0,50) [60,110) [120,170).
std::unique_ptr<VelQTabWidget> rowStrip(int items = 3)
{
    // The strip is 300 pixels wide but three items end at 170, which leaves background to the
    // right for the tests that point past the last item.
    return buildStrip(QStringLiteral(R"({"itemSize":50,"itemSpace":10})"), items, QSize(300, 30));
}

// The middle of each item of rowStrip(), and a point in the gap after item 0.
const QList<QPoint> kRowItemCentres{{25, 15}, {85, 15}, {145, 15}};
// The gap after item 0 covers x from 50 to 59, so 55 is clear of both neighbours.
const QPoint kFirstGap(55, 15);

} // namespace

// Qt Test runs the private slots in order of declaration and calls each slot ending in _data to
// fill the table for the slot of the same name. The test slot then runs once per row. Each run
// builds its own strip, so no state passes from one row to the next.
class tst_VelQTabWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void typeAndDocumentDefaults();
    void styleSlots_data();
    void styleSlots();
    void attributes_data();
    void attributes();

    void pressHitsItems_data();
    void pressHitsItems();
    void repeatedPressEmitsAgain();
    void itemLooks_data();
    void itemLooks();
    void columnStripStacksItems();
    void showText_data();
    void showText();
    void emptyStripDrawsOnlyTheBackground();
    void hugeExtentsDrawAndHitSafely_data();
    void hugeExtentsDrawAndHitSafely();
    void listenerMayDeleteTheStrip();

    void itemsByCode_data();
    void itemsByCode();
    void itemAccessorsOutOfRange();
    void keys_data();
    void keys();
    void takesFocusByTabOnly();
    void documentItems_data();
    void documentItems();
    void pagesFollowTheCurrentItem();
    void pagesFromTheFirstBuild_data();
    void pagesFromTheFirstBuild();
    void pagesOfALaterDocument();
};

// Runs once before the tests, and a failure here keeps them all from running. Preview mode must be
// off because the tests count on a strip having just the items they give it.
void tst_VelQTabWidget::initTestCase()
{
    watchWarnings();
    registerBuiltinControls();
    QVERIFY(!isPreviewMode());
    loadColourStyles();
}

// Qt Test calls this after every test function and after every data row, so a warning is charged
// to the row that raised it. It also means that rows with odd input, such as an unknown style name
// or a value of the wrong kind, have to pass without a collected warning.
void tst_VelQTabWidget::cleanup()
{
    const QStringList seen = takeWarnings();
    QVERIFY2(seen.isEmpty(), qPrintable(seen.join(QLatin1Char('\n'))));
}

// The document says "tab" while the control reports "qttab", so both names must lead to the same
// class.
void tst_VelQTabWidget::typeAndDocumentDefaults()
{
    std::unique_ptr<QWidget> built(buildNode(parse(R"({"type":"tab"})"), nullptr));
    auto *strip = qobject_cast<VelQTabWidget *>(built.get());
    QVERIFY(strip);
    QCOMPARE(strip->typeName(), QStringLiteral("qttab"));
    QVERIFY(strip->testAttribute(Qt::WA_MouseTracking));
    // Outside preview mode a document gives no items.
    QVERIFY(strip->d()->items.isEmpty());
    // The current index is 0 even with no items. Code that uses it as a position in the items has
    // to check the count first.
    QCOMPARE(strip->d()->currentIndex, 0);
    QCOMPARE(strip->d()->hoverIndex, -1);
    QCOMPARE(strip->d()->itemSize, 50);
    QCOMPARE(strip->d()->itemSpace, 0);
    QVERIFY(!strip->d()->vertical);
}

// Each row gives a style list and the records it should leave behind. Slot 0 is the background,
// slot 1 writes all four item records, and slots 2 to 4 write records 1 to 3, so record 0 is
// reached through slot 1 alone. Slots 5 to 8 do the same for the text records.
void tst_VelQTabWidget::styleSlots_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QList<int>>("textSizes");

    // 'w' is the constructed white; text sizes 11/13/15 name the styles.
    const QList<int> plain{12, 12, 12, 12};
    QTest::newRow("0 background") << R"([["red",0,0]])" << "r" << "wwww" << plain;
    QTest::newRow("1 fills every item record") << R"([["red",0,1]])" << "w" << "rrrr" << plain;
    QTest::newRow("2 3 4 one record each") << R"([["red",0,2],["green",0,3],["blue",0,4]])" << "w" << "wrgb"
                                           << plain;
    // Entries take effect in list order. Green goes to record 1 first, then slot 1 paints all four
    // red, so nothing of the green is left. In the other order the result would be "rgrr".
    QTest::newRow("1 after 2 overwrites") << R"([["green",0,2],["red",0,1]])" << "w" << "rrrr" << plain;
    QTest::newRow("5 fills every text record") << R"([["textRed",0,5]])" << "w" << "wwww" << QList<int>{11, 11, 11, 11};
    QTest::newRow("6 7 8 one text each") << R"([["textRed",0,6],["textGreen",0,7],["textBlue",0,8]])" << "w"
                                         << "wwww" << QList<int>{12, 11, 13, 15};
    // 9 is the focus frame, a record of the base.
    QTest::newRow("9 to none of these, 10 and negative ignored")
        << R"([["red",0,9],["red",0,10],["red",0,-1],["textRed",0,10]])" << "w" << "wwww" << plain;
    // The second entry names a style that does not exist. It must leave the red of the first entry
    // in place and not reset the records to white.
    QTest::newRow("unknown name keeps") << R"([["red",0,1],["nosuch",0,1]])" << "w" << "rrrr" << plain;
}

void tst_VelQTabWidget::styleSlots()
{
    QFETCH(QString, style);
    QFETCH(QString, background);
    QFETCH(QString, items);
    QFETCH(QList<int>, textSizes);

    // No items are needed, since the records are read straight from d() and nothing is drawn.
    auto strip = buildStrip(QString(), 0, QSize(10, 10), style);
    QVERIFY(strip);
    // The background is a single record, so it is passed as an array of length one to the helper
    // that also reads the four item records.
    QCOMPARE(skinLetters(&strip->d()->background, 1), background);
    QCOMPARE(skinLetters(strip->d()->itemSkins, 4), items);
    QCOMPARE(fontSizes(strip->d()->itemTexts), textSizes);
}

// The columns after attr are the values expected in d(). The document's isHor is the opposite of
// the vertical field: "isHor":false has to give vertical true. A key that is absent leaves size
// 50, space 0, a row, and both text and icon on.
void tst_VelQTabWidget::attributes_data()
{
    QTest::addColumn<QString>("attr");
    QTest::addColumn<int>("itemSize");
    QTest::addColumn<int>("itemSpace");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("showText");
    QTest::addColumn<bool>("hasIcon");

    QTest::newRow("empty attr") << "{}" << 50 << 0 << false << true << true;
    QTest::newRow("all keys") << R"({"itemSize":70,"itemSpace":4,"isHor":false,"showText":0,"hasIcon":0})" << 70
                              << 4 << true << false << false;
    QTest::newRow("isHor true") << R"({"isHor":true})" << 50 << 0 << false << true << true;
    QTest::newRow("booleans as ints") << R"({"showText":true,"hasIcon":false})" << 50 << 0 << false << true
                                      << false;
    QTest::newRow("nonzero shows") << R"({"showText":7})" << 50 << 0 << false << true << true;
    QTest::newRow("negative extents clamp to 0") << R"({"itemSize":-5,"itemSpace":-10})" << 0 << 0 << false << true
                                                 << true;
    QTest::newRow("INT_MIN extents") << R"({"itemSize":-2147483648,"itemSpace":-2147483648})" << 0 << 0 << false
                                     << true << true;
    // Numbers too large for an int must stop at INT_MAX. A plain conversion of 99999999999 could
    // wrap to an unrelated or negative extent.
    QTest::newRow("beyond int range") << R"({"itemSize":1e12,"itemSpace":99999999999})" << INT_MAX << INT_MAX
                                      << false << true << true;
    // A string holding digits is not a number here: "70" leaves the size at 50, and "0" leaves the
    // text shown.
    QTest::newRow("wrong kinds read as absent") << R"({"itemSize":"70","itemSpace":[1],"isHor":"no","showText":"0"})"
                                                << 50 << 0 << false << true << true;
}

void tst_VelQTabWidget::attributes()
{
    QFETCH(QString, attr);
    QFETCH(int, itemSize);
    QFETCH(int, itemSpace);
    QFETCH(bool, vertical);
    QFETCH(bool, showText);
    QFETCH(bool, hasIcon);

    auto strip = buildStrip(attr, 0, QSize(10, 10));
    QVERIFY(strip);
    QCOMPARE(strip->d()->itemSize, itemSize);
    QCOMPARE(strip->d()->itemSpace, itemSpace);
    QCOMPARE(strip->d()->vertical, vertical);
    QCOMPARE(strip->d()->showText, showText);
    QCOMPARE(strip->d()->hasIcon, hasIcon);
}

// Items start every itemSize + itemSpace pixels, 60 in most rows, and only the first 50 of them
// belong to the item. For x=65, 65 / 60 is 1 with remainder 5, which is item 1. For x=55 the
// quotient is 0 with remainder 55, which is the gap. An expected value of -1 means that no item is
// hit.
void tst_VelQTabWidget::pressHitsItems_data()
{
    QTest::addColumn<QString>("attr");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("expected");

    const QString row = QStringLiteral(R"({"itemSize":50,"itemSpace":10})");
    const QString column = QStringLiteral(R"({"itemSize":50,"itemSpace":10,"isHor":false})");
    const QSize wide(300, 30);
    const QSize tall(30, 300);
    QTest::newRow("row x=55 in the gap") << row << wide << QPoint(55, 15) << -1;
    QTest::newRow("row x=65 item 1") << row << wide << QPoint(65, 15) << 1;
    QTest::newRow("row x=0 item 0") << row << wide << QPoint(0, 0) << 0;
    QTest::newRow("row x=49 last pixel of item 0") << row << wide << QPoint(49, 29) << 0;
    QTest::newRow("row x=50 first gap pixel") << row << wide << QPoint(50, 15) << -1;
    QTest::newRow("row x=60 first pixel of item 1") << row << wide << QPoint(60, 15) << 1;
    QTest::newRow("row x=169 last pixel of item 2") << row << wide << QPoint(169, 15) << 2;
    // 185 is 5 pixels into a fourth slot that starts at 180, so the arithmetic alone would give
    // index 3. The result has to be checked against the three items that exist.
    QTest::newRow("row x=185 where item 3 would be") << row << wide << QPoint(185, 15) << -1;
    // The strip is 30 pixels high, so y=30 is the first row outside it, although x=25 is within
    // item 0.
    QTest::newRow("row below the strip") << row << wide << QPoint(25, 30) << -1;
    QTest::newRow("row left of the strip") << row << wide << QPoint(-1, 15) << -1;
    QTest::newRow("column y=55 in the gap") << column << tall << QPoint(15, 55) << -1;
    QTest::newRow("column y=65 item 1") << column << tall << QPoint(15, 65) << 1;
    QTest::newRow("column x=29 item 0 spans the width") << column << tall << QPoint(29, 5) << 0;
    QTest::newRow("column x=65 beside the strip") << column << tall << QPoint(65, 15) << -1;
    QTest::newRow("column y=130 item 2") << column << tall << QPoint(0, 130) << 2;
    // With the space clamped to 0, item 0 covers [0,50) and x=45 is its own. An unclamped -10
    // would start item 1 at 40 and let both items claim the point.
    QTest::newRow("negative space clamps: x=45 item 0") << R"({"itemSize":50,"itemSpace":-10})" << wide
                                                        << QPoint(45, 15) << 0;
    QTest::newRow("negative size: no item") << R"({"itemSize":-50})" << wide << QPoint(0, 15) << -1;
    QTest::newRow("zero size: no item") << R"({"itemSize":0})" << wide << QPoint(0, 15) << -1;
    QTest::newRow("size 0 space 0: no item") << R"({"itemSize":0,"itemSpace":0})" << wide << QPoint(0, 15) << -1;
    // Size plus space is 4294967294 here, which does not fit an int, so the distance between items
    // has to be worked out in a wider type or be avoided.
    QTest::newRow("INT_MAX size: x=299 item 0") << R"({"itemSize":2147483647,"itemSpace":2147483647})" << wide
                                                << QPoint(299, 15) << 0;
    // Item 0 ends at 50 and item 1 would start beyond the int range, so x=60 lies in an enormous
    // gap. An overflowing sum could turn negative and produce a false hit.
    QTest::newRow("INT_MAX space: x=60 no item") << R"({"itemSize":50,"itemSpace":2147483647})" << wide
                                                 << QPoint(60, 15) << -1;
}

void tst_VelQTabWidget::pressHitsItems()
{
    QFETCH(QString, attr);
    QFETCH(QSize, size);
    QFETCH(QPoint, pos);
    QFETCH(int, expected);

    auto strip = buildStrip(attr, 3, size);
    QVERIFY(strip);
    QSignalSpy spy(strip.get(), &VelQTabWidget::currentChanged);
    sendMouse(strip.get(), QEvent::MouseButtonPress, pos);
    sendMouse(strip.get(), QEvent::MouseButtonRelease, pos);
    // A miss must be silent and leave the current index at its starting value of 0.
    if (expected < 0) {
        QCOMPARE(spy.count(), 0);
        QCOMPARE(strip->d()->currentIndex, 0);
    } else {
        // Exactly one signal for a press and its release shows that the release does not report
        // again. The rows that expect item 0 also get one, though it was current already.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), expected);
        QCOMPARE(strip->d()->currentIndex, expected);
    }
}

// A press reports the item even when it is current already, unlike setCurrentIndex(), which stays
// silent in that case. Listeners therefore can't take each signal as a change of index.
void tst_VelQTabWidget::repeatedPressEmitsAgain()
{
    auto strip = rowStrip();
    QSignalSpy spy(strip.get(), &VelQTabWidget::currentChanged);
    QTest::mouseClick(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(65, 15));
    QTest::mouseClick(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(65, 15));
    // Item 0 is current from the start, and a press on it still reports.
    QTest::mouseClick(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 15));
    QTest::mouseClick(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 15));
    QCOMPARE(spy.count(), 4);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
    QCOMPARE(spy.at(2).at(0).toInt(), 0);
    QCOMPARE(spy.at(3).at(0).toInt(), 0);
}

// An item's look follows from two separate fields, the current index and the hover index, and the
// current one wins where both name the same item. The expected string has one letter per sampled
// point, so "brry" is item 0 blue, items 1 and 2 red and the gap yellow.
void tst_VelQTabWidget::itemLooks_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");

    // Steps are "move x", "press x", "release x" at y = 15, or "leave";
    // letters are items 0-2 and the gap after item 0: red normal, green
    // hover, blue current, yellow background.
    QTest::newRow("start: item 0 current") << QStringList() << "brry";
    QTest::newRow("hover item 2") << QStringList{"move 145"} << "brgy";
    // x=175 is just past item 2, which ends at 170. A move that hits no item leaves the hover
    // index as it was, and only leaving the strip resets it.
    QTest::newRow("gap after the hover item keeps it") << QStringList{"move 145", "move 175"} << "brgy";
    QTest::newRow("past the last item keeps it") << QStringList{"move 145", "move 290"} << "brgy";
    QTest::newRow("a gap before any hover lights nothing") << QStringList{"move 55"} << "brry";
    QTest::newRow("another item takes the hover") << QStringList{"move 145", "move 85"} << "bgry";
    QTest::newRow("leave clears the hover") << QStringList{"move 145", "leave"} << "brry";
    QTest::newRow("current beats hover") << QStringList{"press 85", "move 85"} << "rbry";
    QTest::newRow("current item 0 under the pointer") << QStringList{"move 25"} << "brry";
    QTest::newRow("pressed hover item becomes current") << QStringList{"move 145", "press 145"} << "rrby";
    // The move sets the hover to item 0, hidden at first because item 0 is current. The press at
    // 85 makes item 1 current but does not touch the hover, so item 0 now turns green: "gbry".
    QTest::newRow("old current shows hover") << QStringList{"move 25", "press 85"} << "gbry";
    QTest::newRow("release changes nothing") << QStringList{"press 85", "release 145"} << "rbry";
    QTest::newRow("press in a gap changes nothing") << QStringList{"press 55"} << "brry";
}

void tst_VelQTabWidget::itemLooks()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);

    auto strip = rowStrip();
    for (const QString &step : steps) {
        const QStringList parts = step.split(QLatin1Char(' '));
        // "leave" has no second part, so value(1) gives an empty string and toInt() gives 0. The
        // position is then unused.
        const QPoint pos(parts.value(1).toInt(), 15);
        if (parts.at(0) == QLatin1String("move"))
            sendMouse(strip.get(), QEvent::MouseMove, pos);
        else if (parts.at(0) == QLatin1String("press"))
            sendMouse(strip.get(), QEvent::MouseButtonPress, pos);
        else if (parts.at(0) == QLatin1String("release"))
            sendMouse(strip.get(), QEvent::MouseButtonRelease, pos);
        else
            sendLeave(strip.get());
    }
    const QImage image = renderWidget(strip.get(), magenta);
    QCOMPARE(lettersAt(image, kRowItemCentres + QList<QPoint>{kFirstGap}), expected);
}

void tst_VelQTabWidget::columnStripStacksItems()
{
    // Size 20 and space 5 start an item every 25 pixels, which puts the three items at 0, 25 and
    // 50 and the end of the last at 70.
    auto strip = buildStrip(QStringLiteral(R"({"itemSize":20,"itemSpace":5,"isHor":false})"), 3, QSize(40, 100));
    // The point is in the rightmost column of item 1. Its green look below proves that the hit
    // area spans the full width, as the drawing does.
    sendMouse(strip.get(), QEvent::MouseMove, QPoint(39, 26));
    const QImage image = renderWidget(strip.get(), magenta);
    // Items at y [0,20) [25,45) [50,70), the full width each; the rest is
    // background.
    QCOMPARE(colorBoundsOf(image, blue), QRect(0, 0, 40, 20));
    QCOMPARE(colorBoundsOf(image, green), QRect(0, 25, 40, 20));
    QCOMPARE(colorBoundsOf(image, red), QRect(0, 50, 40, 20));
    // The four points are in the first gap, in the second gap, on the first row after the last
    // item, and on the bottom row of the strip.
    QCOMPARE(lettersAt(image, {{20, 22}, {0, 47}, {39, 70}, {20, 99}}), QStringLiteral("yyyy"));
}

// Text is on by default, so the row without attributes expects ink as well.
void tst_VelQTabWidget::showText_data()
{
    QTest::addColumn<QString>("attr");
    QTest::addColumn<bool>("textDrawn");

    QTest::newRow("no attr") << QString() << true;
    QTest::newRow("showText 1") << R"({"itemSize":50,"showText":1})" << true;
    QTest::newRow("showText 0") << R"({"itemSize":50,"showText":0})" << false;
    QTest::newRow("showText false") << R"({"itemSize":50,"showText":false})" << false;
}

void tst_VelQTabWidget::showText()
{
    QFETCH(QString, attr);
    QFETCH(bool, textDrawn);

    // Large black text over every look.
    const QString style = QStringLiteral(R"([["yellow",0,0],["red",0,1],["green",0,2],["blue",0,3],["textHuge",0,5]])");
    // Two items of the default size 50 fill the 100-pixel width exactly, so the two squares
    // checked below contain no background.
    auto strip = buildStrip(attr, 2, QSize(100, 50), style, QStringLiteral("W"));
    const QImage image = renderWidget(strip.get(), magenta);
    // Item 0 is current (blue), item 1 normal (red).
    const int inkCurrent = foreignPixels(image, QRect(0, 0, 50, 50), {blue});
    const int inkNormal = foreignPixels(image, QRect(50, 0, 50, 50), {red});
    QCOMPARE(inkCurrent > 0, textDrawn);
    QCOMPARE(inkNormal > 0, textDrawn);
}

// Moves and clicks land where items 0 to 2 would be. With none present, they must not change
// either index, emit a signal or paint a look, even though the current index is 0.
void tst_VelQTabWidget::emptyStripDrawsOnlyTheBackground()
{
    auto strip = rowStrip(0);
    QSignalSpy spy(strip.get(), &VelQTabWidget::currentChanged);
    for (const QPoint &pos : kRowItemCentres) {
        sendMouse(strip.get(), QEvent::MouseMove, pos);
        QTest::mouseClick(strip.get(), Qt::LeftButton, Qt::NoModifier, pos);
    }
    sendLeave(strip.get());
    QCOMPARE(spy.count(), 0);
    QCOMPARE(strip->d()->currentIndex, 0);
    QCOMPARE(strip->d()->hoverIndex, -1);
    const QImage image = renderWidget(strip.get(), magenta);
    QCOMPARE(foreignPixels(image, image.rect(), {yellow}), 0);
}

void tst_VelQTabWidget::hugeExtentsDrawAndHitSafely_data()
{
    QTest::addColumn<QString>("attr");
    QTest::addColumn<QString>("expected");

    // Letters at x = 0, 150, 299 of a 300-pixel strip, item 0 current.
    QTest::newRow("INT_MAX size and space") << R"({"itemSize":2147483647,"itemSpace":2147483647})" << "bbb";
    // Item 0 covers [0,100), so x=0 is blue, while 150 and 299 fall into the gap and stay yellow.
    QTest::newRow("INT_MAX space") << R"({"itemSize":100,"itemSpace":2147483647})" << "byy";
    QTest::newRow("INT_MAX size") << R"({"itemSize":2147483647,"itemSpace":0})" << "bbb";
    // The size stops at INT_MAX and the negative space at 0, so item 0 covers the whole strip.
    QTest::newRow("beyond int range") << R"({"itemSize":1e300,"itemSpace":-1e300})" << "bbb";
    // The size clamps to 0, which leaves nothing to paint even for the current item.
    QTest::newRow("negative size") << R"({"itemSize":-2147483648,"itemSpace":10})" << "yyy";
    QTest::newRow("column, INT_MAX size and space")
        << R"({"itemSize":2147483647,"itemSpace":2147483647,"isHor":false})" << "bbb";
}

void tst_VelQTabWidget::hugeExtentsDrawAndHitSafely()
{
    QFETCH(QString, attr);
    QFETCH(QString, expected);

    // With 1000 items of INT_MAX pixels, offsets added up in an int would overflow by the third
    // item at the latest. Drawing has to stop at the visible edge or count in a wider type.
    auto strip = buildStrip(attr, 1000, QSize(300, 300));
    QVERIFY(strip);
    // Both moves run the hit test with these extents. The last one can hover only item 0, which is
    // current and keeps its blue look, so the expected letters do not depend on the hover.
    sendMouse(strip.get(), QEvent::MouseMove, QPoint(299, 299));
    sendMouse(strip.get(), QEvent::MouseMove, QPoint(0, 0));
    const QImage image = renderWidget(strip.get(), magenta);
    QCOMPARE(lettersAt(image, {{0, 0}, {150, 150}, {299, 299}}), expected);
}

void tst_VelQTabWidget::listenerMayDeleteTheStrip()
{
    QWidget window;
    window.resize(320, 60);
    // Ownership passes from the unique_ptr to the window, so that the listener's delete is the
    // only one. A QObject takes itself out of its parent's children when destroyed, and the window
    // won't delete it again.
    auto *strip = rowStrip().release();
    strip->setParent(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QPointer<VelQTabWidget> watch(strip);
    int reported = -1;
    // The strip is destroyed while its own press handler is still on the stack. After emitting
    // currentChanged, that handler must not touch a member of the strip.
    connect(strip, &VelQTabWidget::currentChanged, &window, [&](int index) {
        reported = index;
        delete strip;
    });
    QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, QPoint(85, 15));
    QCOMPARE(reported, 1);
    QVERIFY(watch.isNull());
    // Whatever the press scheduled must not reach the deleted strip.
    QCoreApplication::processEvents();
    // Waiting a little as well gives short timers the chance to fire, which a single pass over the
    // pending events might miss.
    QTest::qWait(20);
}

// Each row lists steps, then the texts left, the final current index and every index reported, in
// order. A signal stands for a change of the current item or of its index, so equal numbers can
// follow one another.
void tst_VelQTabWidget::itemsByCode_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("reported");

    // Steps: "add" (texts a, b, c ... in turn), "set N", "remove N", "clear".
    const QStringList three{"add", "add", "add"};
    const QStringList abc{"a", "b", "c"};
    // The current index of a new strip is already 0, so the first item takes that place without a
    // signal.
    QTest::newRow("items added to a new strip: 0 stays current") << three << abc << 0 << QList<int>{};
    QTest::newRow("set") << three + QStringList{"set 2"} << abc << 2 << QList<int>{2};
    QTest::newRow("set the current: no signal") << three + QStringList{"set 0"} << abc << 0 << QList<int>{};
    QTest::newRow("set outside the items: ignored")
        << three + QStringList{"set 3", "set -1", "set 2147483647"} << abc << 0 << QList<int>{};
    QTest::newRow("set on an empty strip: ignored") << QStringList{"set 0", "set 1"} << QStringList{} << 0
                                                    << QList<int>{};
    // Removing "b" at index 1 moves "c" into its place. The index is still 1 but names another
    // item, so 1 is reported a second time.
    QTest::newRow("remove the current: the right neighbour")
        << three + QStringList{"set 1", "remove 1"} << QStringList{"a", "c"} << 1 << QList<int>{1, 1};
    QTest::newRow("remove the current first item") << three + QStringList{"remove 0"} << QStringList{"b", "c"} << 0
                                                   << QList<int>{0};
    QTest::newRow("remove the current last item: the left neighbour")
        << three + QStringList{"set 2", "remove 2"} << QStringList{"a", "b"} << 1 << QList<int>{2, 1};
    // "c" stays the current item but moves from 2 to 1 when "a" goes. The new index is reported
    // because the old one no longer names it.
    QTest::newRow("remove before the current: it moves down")
        << three + QStringList{"set 2", "remove 0"} << QStringList{"b", "c"} << 1 << QList<int>{2, 1};
    QTest::newRow("remove after the current: no signal") << three + QStringList{"remove 2"} << QStringList{"a", "b"}
                                                         << 0 << QList<int>{};
    QTest::newRow("remove the only item: -1") << QStringList{"add", "remove 0"} << QStringList{} << -1
                                              << QList<int>{-1};
    QTest::newRow("remove outside the items: ignored")
        << QStringList{"add", "add", "remove 2", "remove -1"} << QStringList{"a", "b"} << 0 << QList<int>{};
    QTest::newRow("clear") << three + QStringList{"set 1", "clear"} << QStringList{} << -1 << QList<int>{1, -1};
    // A strip that never had items keeps the index 0 when cleared. The value -1 appears only once
    // items have been taken away.
    QTest::newRow("clear an empty strip: nothing") << QStringList{"clear"} << QStringList{} << 0 << QList<int>{};
    // Clearing reports -1, and the next item added becomes current and reports 0. The item after
    // that is silent. The texts are "b" and "c" because the letters go on after the first "a".
    QTest::newRow("the first item after emptying becomes current")
        << QStringList{"add", "clear", "add", "add"} << QStringList{"b", "c"} << 0 << QList<int>{-1, 0};
}

void tst_VelQTabWidget::itemsByCode()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, texts);
    QFETCH(int, current);
    QFETCH(QList<int>, reported);

    auto strip = rowStrip(0);
    QSignalSpy spy(strip.get(), &VelQTabWidget::currentChanged);
    char next = 'a';
    for (const QString &step : steps) {
        const QStringList parts = step.split(QLatin1Char(' '));
        const int argument = parts.value(1).toInt();
        if (parts.at(0) == QLatin1String("add")) {
            // The count is read before the call, since addItem() appends and returns the index of
            // the new item.
            const int expectedIndex = strip->count();
            QCOMPARE(strip->addItem(QString(), QString(QLatin1Char(next++))), expectedIndex);
        } else if (parts.at(0) == QLatin1String("set")) {
            strip->setCurrentIndex(argument);
        } else if (parts.at(0) == QLatin1String("remove")) {
            strip->removeItem(argument);
        } else {
            strip->clear();
        }
    }
    QStringList shown;
    for (int i = 0; i < strip->count(); ++i)
        shown << strip->itemText(i);
    QCOMPARE(shown, texts);
    QCOMPARE(strip->currentIndex(), current);
    QList<int> heard;
    for (const QList<QVariant> &arguments : spy)
        heard << arguments.at(0).toInt();
    QCOMPARE(heard, reported);
    // The look follows: the current item (if any) is drawn blue.
    const QImage image = renderWidget(strip.get(), magenta);
    // An item starts every 60 pixels, so index 1 is expected at x=60 with a width of 50. The test
    // on texts is needed because an empty strip may still have the current index 0, with nothing
    // drawn blue.
    QCOMPARE(colorBoundsOf(image, blue), current < 0 || texts.isEmpty() ? QRect() : QRect(current * 60, 0, 50, 30));
}

// With one item, 1 is the first index past the end. The getters must return a null string there
// and at both ends of the int range, without reading the items.
void tst_VelQTabWidget::itemAccessorsOutOfRange()
{
    auto strip = rowStrip(0);
    QCOMPARE(strip->addItem(QStringLiteral("images/gear.png"), QStringLiteral("General")), 0);
    QCOMPARE(strip->itemIcon(0), QStringLiteral("images/gear.png"));
    QCOMPARE(strip->itemText(0), QStringLiteral("General"));
    for (int index : {-1, 1, INT_MAX, INT_MIN}) {
        QVERIFY(strip->itemText(index).isNull());
        QVERIFY(strip->itemIcon(index).isNull());
    }
}

// A row strip takes Left, Right, Home and End, and a column strip takes Up and Down in place of
// Left and Right. Keys across its direction are left alone so that a parent can use them.
void tst_VelQTabWidget::keys_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("items");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("reported");
    // Whether the last key was taken (else it goes on to the parent).
    QTest::addColumn<bool>("taken");

    using K = QList<int>;
    QTest::newRow("row: Right") << false << 3 << K{Qt::Key_Right} << 1 << K{1} << true;
    // Three presses give only two signals, 1 and 2. The third changes nothing but is still taken,
    // so pressing on at the end does not reach the parent.
    QTest::newRow("row: Right stops at the last")
        << false << 3 << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << 2 << K{1, 2} << true;
    QTest::newRow("row: Left at the first") << false << 3 << K{Qt::Key_Left} << 0 << K{} << true;
    QTest::newRow("row: Right then Left") << false << 3 << K{Qt::Key_Right, Qt::Key_Left} << 0 << K{1, 0} << true;
    QTest::newRow("row: End, Home") << false << 3 << K{Qt::Key_End, Qt::Key_Home} << 0 << K{2, 0} << true;
    QTest::newRow("row: Down is not the strip's") << false << 3 << K{Qt::Key_Down} << 0 << K{} << false;
    QTest::newRow("row: Up is not the strip's") << false << 3 << K{Qt::Key_Up} << 0 << K{} << false;
    QTest::newRow("column: Down, Down, Up") << true << 3 << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 1
                                            << K{1, 2, 1} << true;
    QTest::newRow("column: End") << true << 3 << K{Qt::Key_End} << 2 << K{2} << true;
    QTest::newRow("column: Right is not the strip's") << true << 3 << K{Qt::Key_Right} << 0 << K{} << false;
    QTest::newRow("empty strip: nothing is taken") << false << 0 << K{Qt::Key_Right} << 0 << K{} << false;
    QTest::newRow("other keys go on") << false << 3 << K{Qt::Key_A} << 0 << K{} << false;
}

void tst_VelQTabWidget::keys()
{
    QFETCH(bool, vertical);
    QFETCH(int, items);
    QFETCH(QList<int>, keys);
    QFETCH(int, current);
    QFETCH(QList<int>, reported);
    QFETCH(bool, taken);

    auto strip = buildStrip(vertical ? QStringLiteral(R"({"isHor":false})") : QString(), items, QSize(200, 200));
    QSignalSpy spy(strip.get(), &VelQTabWidget::currentChanged);
    bool accepted = false;
    for (int key : keys) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The event goes straight to the strip, so it needs neither focus nor a visible window.
        // The accepted flag is overwritten on each turn, which leaves the answer for the last key.
        QCoreApplication::sendEvent(strip.get(), &press);
        accepted = press.isAccepted();
    }
    QCOMPARE(accepted, taken);
    QCOMPARE(strip->currentIndex(), current);
    QList<int> heard;
    for (const QList<QVariant> &arguments : spy)
        heard << arguments.at(0).toInt();
    QCOMPARE(heard, reported);
}

void tst_VelQTabWidget::takesFocusByTabOnly()
{
    auto strip = rowStrip();
    // As a tab bar: a click switches items and leaves focus where it was.
    QCOMPARE(strip->focusPolicy(), Qt::TabFocus);
}

// The items column holds raw bytes, not a QString, because one row mixes two encodings in a single
// document.
void tst_VelQTabWidget::documentItems_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("icons");

    QTest::newRow("text and icon") << QByteArray(R"([{"text":"General","icon":"images/gear.png"},{"text":"Advanced"}])")
                                   << QStringList{"General", "Advanced"} << QStringList{"images/gear.png", ""};
    // Display texts are GBK bytes, image names UTF-8.
    QTest::newRow("GBK text, UTF-8 icon") << QByteArray("[{\"text\":\"\xc4\xe3\",\"icon\":\"\xc3\xa9.png\"}]")
                                          << QStringList{QString::fromUtf8("\u4f60")}
                                          << QStringList{QString::fromUtf8("\u00e9.png")};
    QTest::newRow("elements other than objects are passed over")
        << QByteArray(R"([1,"x",[],null,{"text":"kept"}])") << QStringList{"kept"} << QStringList{""};
    // The element is an object, so it still makes an item, only with empty text and icon. That
    // differs from the row above, where elements of other kinds make no item at all.
    QTest::newRow("members of the wrong kind read as absent")
        << QByteArray(R"([{"text":5,"icon":[]}])") << QStringList{""} << QStringList{""};
    QTest::newRow("empty list") << QByteArray("[]") << QStringList{} << QStringList{};
    QTest::newRow("not a list: no items") << QByteArray(R"({"text":"a"})") << QStringList{} << QStringList{};
}

void tst_VelQTabWidget::documentItems()
{
    QFETCH(QByteArray, items);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, icons);

    // The items are spliced in as bytes, so the parser gets them just as the row wrote them.
    std::unique_ptr<QWidget> built(
        buildNode(parse(QByteArray(R"({"type":"qttab","attr":{"items":)") + items + "}}"), nullptr));
    auto *strip = qobject_cast<VelQTabWidget *>(built.get());
    QVERIFY(strip);
    QStringList shownTexts;
    QStringList shownIcons;
    for (int i = 0; i < strip->count(); ++i) {
        shownTexts << strip->itemText(i);
        shownIcons << strip->itemIcon(i);
    }
    // QString treats null and empty as equal, so the "" in the expected lists covers a missing
    // member as well.
    QCOMPARE(shownTexts, texts);
    QCOMPARE(shownIcons, icons);
    // This holds for the rows without items too, where the index keeps its starting value.
    QCOMPARE(strip->currentIndex(), 0);
}

namespace {

// Which child controls of `book` are not hidden, as a string of indexes.
QString shownPages(const QWidget *book)
{
    // The result has one digit per page that is not hidden: "1" means that only the second page
    // shows, and "012" that three pages were left alone.
    QString shown;
    int i = 0;
    for (QObject *child : book->children()) {
        auto *page = qobject_cast<QWidget *>(child);
        // Children that are not controls are skipped without counting, so the numbers match the
        // item indexes.
        if (!page || !asControl(page))
            continue;
        // isHidden() tells whether the page itself was hidden. isVisible() would be false for
        // every page here, because these windows are never shown.
        if (!page->isHidden())
            shown += QString::number(i);
        ++i;
    }
    return shown;
}

const char kThreeItems[] = R"("items":[{"text":"a"},{"text":"b"},{"text":"c"}])";

QByteArray stripNode(const char *pages, const char *more = "")
{
    // Starting from a QByteArray makes each + a join of bytes, as two bare literals can't be
    // added. The name is always "strip", and the pages key goes inside attr, next to the items.
    return QByteArray(R"({"type":"qttab","name":"strip","w":200,"h":30,"attr":{"itemSize":50,"itemSpace":10,)")
        + kThreeItems + R"(,"pages":")" + pages + "\"" + more + "}}";
}

QByteArray bookNode(int pages, const char *name = "book")
{
    QByteArray children;
    // The comma goes before every page but the first, so zero pages give a valid empty list.
    for (int i = 0; i < pages; ++i)
        children += QByteArray(i ? "," : "") + R"({"type":"qtcontainer","w":10,"h":10})";
    return QByteArray(R"({"type":"qtcontainer","name":")") + name + R"(","child":[)" + children + "]}";
}

} // namespace

void tst_VelQTabWidget::pagesFollowTheCurrentItem()
{
    QWidget window;
    window.resize(300, 200);
    // The pages come after the strip, inside another container.
    buildElements(parse(QByteArray(R"({"elements":[)") + stripNode("book") + R"(,{"type":"qtcontainer","child":[)"
                        + bookNode(3) + "]}]}"),
                  &window);
    auto *strip = window.findChild<VelQTabWidget *>(QStringLiteral("strip"));
    auto *book = window.findChild<QWidget *>(QStringLiteral("book"));
    QVERIFY(strip && book);
    // The first page is chosen by the build itself, before anyone has touched the strip or
    // connected to it.
    QCOMPARE(shownPages(book), QStringLiteral("0"));

    QSignalSpy spy(strip, &VelQTabWidget::currentChanged);
    QString seenByListener;
    connect(strip, &VelQTabWidget::currentChanged, &window, [&] { seenByListener = shownPages(book); });
    // x=145 is the middle of item 2, which covers [120,170).
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(145, 15));
    QCOMPARE(shownPages(book), QStringLiteral("2"));
    // Listeners find the page switched already.
    QCOMPARE(seenByListener, QStringLiteral("2"));
    QTest::keyClick(strip, Qt::Key_Left);
    QCOMPARE(shownPages(book), QStringLiteral("1"));
    strip->setCurrentIndex(0);
    QCOMPARE(shownPages(book), QStringLiteral("0"));
    // Removing an item does not remove a page. Index 0 is current again, now for "b", and the page
    // shown is still the first one.
    strip->removeItem(0);
    QCOMPARE(shownPages(book), QStringLiteral("0"));
    strip->setCurrentIndex(1);
    QCOMPARE(shownPages(book), QStringLiteral("1"));
    strip->clear();
    // Clearing makes the current index -1, which matches no page, so all of them are hidden.
    QCOMPARE(shownPages(book), QString());
    // The six signals are the click, the key, the set to 0, the removal, the set to 1 and the
    // clear, with the indexes 2, 1, 0, 0, 1 and -1.
    QCOMPARE(spy.count(), 6);
}

// Each row is a list of elements for one build, and the expected digits are the pages left
// unhidden. The first two rows show that the strip finds its book whichever of them comes first.
void tst_VelQTabWidget::pagesFromTheFirstBuild_data()
{
    QTest::addColumn<QByteArray>("elements");
    QTest::addColumn<QString>("shown");

    QTest::newRow("pages after the strip") << stripNode("book") + "," + bookNode(3) << "0";
    QTest::newRow("pages before the strip") << bookNode(3) + "," + stripNode("book") << "0";
    // Pages 3 and 4 have no item that could choose them, yet they belong to the book and are
    // hidden like the others.
    QTest::newRow("more pages than items") << stripNode("book") + "," + bookNode(5) << "0";
    // The current item overrides the document's own visibility: page 0 asks to be hidden and is
    // shown, while page 1 asks for nothing and is hidden.
    QTest::newRow("a page the document hides is shown when current")
        << stripNode("book")
               + R"(,{"type":"qtcontainer","name":"book","child":[)"
                 R"({"type":"qtcontainer","visibility":false},{"type":"qtcontainer"}]})"
        << "0";
    QTest::newRow("no control of that name: nothing changes") << stripNode("nosuch") + "," + bookNode(3) << "012";
    QTest::newRow("the strip is no book of its own") << stripNode("strip") + "," + bookNode(3) << "012";
    // The node is written out here because stripNode() puts in a pages key each time.
    QTest::newRow("no pages key") << QByteArray(R"({"type":"qttab","attr":{)") + kThreeItems + "}}," + bookNode(3)
                                  << "012";
}

void tst_VelQTabWidget::pagesFromTheFirstBuild()
{
    QFETCH(QByteArray, elements);
    QFETCH(QString, shown);

    QWidget window;
    window.resize(300, 200);
    buildElements(parse(QByteArray(R"({"elements":[)") + elements + "]}"), &window);
    auto *book = window.findChild<QWidget *>(QStringLiteral("book"));
    QVERIFY(book);
    QCOMPARE(shownPages(book), shown);
}

void tst_VelQTabWidget::pagesOfALaterDocument()
{
    QWidget window;
    window.resize(300, 200);
    buildElements(
        parse(QByteArray(R"({"elements":[)") + stripNode("book") + R"(,{"type":"qtcontainer","name":"book"}]})"),
        &window);
    auto *strip = window.findChild<VelQTabWidget *>(QStringLiteral("strip"));
    auto *book = window.findChild<QWidget *>(QStringLiteral("book"));
    QVERIFY(strip && book);
    // The book is still empty, so there is no page to switch. The strip has to apply the index 1
    // once pages arrive.
    strip->setCurrentIndex(1);
    // The pages themselves come with later documents, loaded into the book.
    buildElements(parse(R"({"elements":[{"type":"qtcontainer"},{"type":"qtcontainer"}]})"), book);
    QCOMPARE(shownPages(book), QStringLiteral("1"));
    // This load adds a third page beside the two already there. It must be hidden on arrival,
    // because the current index is still 1.
    buildElements(parse(R"({"elements":[{"type":"qtcontainer"}]})"), book);
    QCOMPARE(shownPages(book), QStringLiteral("1"));

    // A build into another window leaves this one alone.
    QWidget other;
    // This book has the same name but sits in a window without a strip, so both its pages stay
    // shown. The search for a book has to keep to the strip's own window.
    buildElements(parse(QByteArray(R"({"elements":[)") + bookNode(2) + "]}"), &other);
    QCOMPARE(shownPages(other.findChild<QWidget *>(QStringLiteral("book"))), QStringLiteral("01"));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(tst_VelQTabWidget)
#include "tst_velqtabwidget.moc"
