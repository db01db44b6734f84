/*
 * Checks VelQScrollBar's pointer states, skins and icons, and the helpers that carry the scroll
 * bar children and style sheets of a scroll area over to its two bars. initTestCase() loads a
 * package of flat colours first, since the style entries in the documents refer to them by name.
 * Pointer tests pass steps to runStep(), which asks zonePoint() where to send the event, and then
 * read the states behind d(). Paint tests compare single pixels of a rendered bar with those
 * colours. The geometry tests rely on subControlRect().
 */
#include "controls/input/cscrollbarstyle_p.h"
#include "controls/input/velqscrollbar.h"
#include "controls/views/velqscrollareasupport.h"
#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolregistry.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "velqtlib.h"
#include "../skinpackage.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCommonStyle>
#include <QImage>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace VelQtLib;
using VelQtTest::parse;
using VelQtTest::renderWidget;

namespace {

// QColor::rgb() always reports full opacity, so a colour compared with this result needs 0xff as
// its top byte.
QRgb fillOf(const VelQSkinStyle &skin)
{
    return skin.fill.color.rgb();
}

// The surfaces have different colours, so a single pixel tells which record was painted. They are
// opaque, so they can be compared directly with the pixels of a rendered image.
const QRgb kBackground = 0xff800000;
const QRgb kThumbNormal = 0xff008000;
const QRgb kThumbHover = 0xff0000c0;
const QRgb kThumbPressed = 0xffc0c000;
const QRgb kSubLine = 0xff00c0c0;
const QRgb kAddLine = 0xffc000c0;
// Arrows and grip share this colour; the tests tell them apart by where they look.
const QRgb kIcon = 0xff000000;

// A vertical bar with every surface in its own colour.
const char kColouredBar[] = R"({"child":[{"type":"qtscrollbar","w":20,
    "attr":{"upicon":"arrow.png","downicon":"arrow.png","thumbicon":"grip.png"},
    "style":[["bg",0,0],["thumbN",0,10],["thumbH",0,11],["thumbP",0,12],["subN",0,6],["addN",0,2]]}]})";

} // namespace

// The static helpers work on the bar they are given, and m_dir is the one member that outlives a
// test function.
class tst_VelQScrollBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void initializeLibraryRunsOnce();
    void proxyStyleUsesCommonGeometry();

    void pointerStates_data();
    void pointerStates();
    void paintsRecordsOfEachState();
    void disabledBarLooksTheSame();
    void settersTakeOneStateOrAll_data();
    void settersTakeOneStateOrAll();
    void loadStyleReadsIcons();

    void scrollBarChildren_data();
    void scrollBarChildren();
    void laterChildrenOverrideEarlier();
    void styleEntriesFanOut_data();
    void styleEntriesFanOut();
    void thicknessSheetSizesBothBars();
    void fullSheetPutsArrowsAtTheEnds_data();
    void fullSheetPutsArrowsAtTheEnds();
    void arrowSheetsKeepTheSubLineSheet();

private:
    // Points inside each zone of `bar`, from its current rectangles.
    static QPoint zonePoint(VelQScrollBar &bar, const QString &zone);
    // `buttons` carries the pressed button from one step to the next. The caller starts it at
    // Qt::NoButton and passes the same variable for a whole sequence.
    static void runStep(VelQScrollBar &bar, const QString &step, Qt::MouseButtons &buttons);
    static void setUpBar(VelQScrollBar &bar);

    // Holds the generated package file. QTemporaryDir deletes the directory when the test object
    // goes.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_VelQScrollBar::initTestCase()
{
    initializeLibrary();
    m_dir.reset(new QTemporaryDir);
    // Creating the directory can fail, and then there is no place to write the package.
    QVERIFY(m_dir->isValid());
    // The first list maps skin names to fill colours, the second file names to icon images. "addH"
    // has no constant because just styleEntriesFanOut_data() expects its colour.
    QVERIFY(VelQtTest::loadSkinPackage(m_dir->filePath("bars.data"),
                                       {{"bg", kBackground},
                                        {"thumbN", kThumbNormal},
                                        {"thumbH", kThumbHover},
                                        {"thumbP", kThumbPressed},
                                        {"subN", kSubLine},
                                        {"addN", kAddLine},
                                        {"addH", 0xff010203}},
                                       {{"arrow.png", VelQtTest::solidImage(6, 6, kIcon)},
                                        {"grip.png", VelQtTest::solidImage(4, 4, kIcon)}}));
}

void tst_VelQScrollBar::initializeLibraryRunsOnce()
{
    // initTestCase() has already initialized the library, so this is the style which that first
    // call left in place.
    QStyle *installed = QApplication::style();
    QVERIFY(qobject_cast<CScrollBarStyle *>(installed));
    // Besides the style, the registered control type and a built-in image show that the first call
    // did its work.
    QVERIFY(isControlTypeRegistered("qtscrollbar"));
    QVERIFY(VelQResourceManager::instance()->findImage(QStringLiteral("IDB_CHECKED")));

    initializeLibrary();
    // The same pointer must come back: a second call may not install a new style over the first.
    QCOMPARE(QApplication::style(), installed);

    std::unique_ptr<QWidget> created(createControl("qtscrollbar", Json::Value(Json::objectValue), nullptr));
    auto *bar = qobject_cast<VelQScrollBar *>(created.get());
    QVERIFY(bar);
    // A bar made by the registry from an empty node starts out horizontal. A child in a scroll
    // area's document counts as vertical unless it says otherwise (see scrollBarChildren_data()).
    QCOMPARE(bar->orientation(), Qt::Horizontal);
    QCOMPARE(bar->typeName(), QStringLiteral("qtscrollbar"));
}

void tst_VelQScrollBar::proxyStyleUsesCommonGeometry()
{
    CScrollBarStyle style;
    // QCommonStyle's geometry with the metrics the proxy reports, i.e. what
    // the proxy must give the skinned bar whatever the platform style
    // computes itself. (Other widgets get the platform style's own; see the
    // style's test.)
    struct CommonGeometry : QCommonStyle
    {
        // Not owned. It has to be set before the first use, since pixelMetric() follows it without
        // a check.
        const QStyle *metrics = nullptr;
        int pixelMetric(PixelMetric m, const QStyleOption *o, const QWidget *w) const override
        {
            // Both sides calculate with the same metrics, so a difference can come only from how
            // the rectangles are laid out.
            return metrics->pixelMetric(m, o, w);
        }
    } common;
    common.metrics = &style;

    VelQScrollBar bar(Qt::Vertical);
    bar.resize(17, 240);
    QStyleOptionSlider option;
    // initFrom() fills in what any widget has, such as the rectangle and the direction. The
    // slider's own fields must be set by hand.
    option.initFrom(&bar);
    option.orientation = Qt::Vertical;
    option.minimum = 0;
    option.maximum = 100;
    option.pageStep = 25;
    // The position places the thumb, and the value is kept equal to it as on a bar that is not
    // being dragged.
    option.sliderPosition = option.sliderValue = 40;
    option.subControls = QStyle::SC_All;
    for (QStyle::SubControl sc : {QStyle::SC_ScrollBarSlider, QStyle::SC_ScrollBarSubLine,
                                  QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarGroove}) {
        QCOMPARE(style.subControlRect(QStyle::CC_ScrollBar, &option, sc, &bar),
                 common.subControlRect(QStyle::CC_ScrollBar, &option, sc, &bar));
    }
}

// Gives the bar a state in which each zone can be hit. A page of 20 in a range of 100 makes the
// thumb about 20 / 120, a sixth of the groove, and the value 50 puts it in the middle with free
// groove on both sides. The bar is also shown, which callers need before they wait for its window.
void tst_VelQScrollBar::setUpBar(VelQScrollBar &bar)
{
    bar.resize(20, 240);
    bar.setRange(0, 100);
    bar.setPageStep(20);
    bar.setValue(50);
    bar.show();
}

// Reads the rectangles anew on each call, because the thumb may have moved since the last step.
// The point is in the bar's own coordinates.
QPoint tst_VelQScrollBar::zonePoint(VelQScrollBar &bar, const QString &zone)
{
    if (zone == QLatin1String("thumb"))
        return bar.subControlRect(QStyle::SC_ScrollBarSlider).center();
    if (zone == QLatin1String("sub"))
        return bar.subControlRect(QStyle::SC_ScrollBarSubLine).center();
    if (zone == QLatin1String("add"))
        return bar.subControlRect(QStyle::SC_ScrollBarAddLine).center();
    if (zone == QLatin1String("groove")) {
        // Between the sub-line arrow and the thumb.
        const QRect sub = bar.subControlRect(QStyle::SC_ScrollBarSubLine);
        const QRect thumb = bar.subControlRect(QStyle::SC_ScrollBarSlider);
        // Half way between the two edges. With the arrow ending at 19 and the thumb starting at
        // 101, say, this is y = 60.
        return QPoint(sub.center().x(), (sub.bottom() + thumb.top()) / 2);
    }
    // "outside" ends up here, as does a name that matches no zone. For the 20 x 240 bar of
    // setUpBar() the point is (80, 120).
    return QPoint(bar.width() + 60, bar.height() / 2); // outside the bar
}

// A step is "move:<zone>", "press:<zone>", "release:<zone>" or "leave".
void tst_VelQScrollBar::runStep(VelQScrollBar &bar, const QString &step, Qt::MouseButtons &buttons)
{
    // "press:thumb" gives the action "press" and the zone "thumb". "leave" has no second part, and
    // value() returns an empty string for a missing one instead of failing.
    const QStringList parts = step.split(QLatin1Char(':'));
    const QString action = parts.value(0);
    if (action == QLatin1String("leave")) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&bar, &leave);
        // Leaving has no position and does not change `buttons`, so a press from an earlier step
        // still counts as held.
        return;
    }
    const QPoint pos = zonePoint(bar, parts.value(1));
    if (action == QLatin1String("press")) {
        QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, pos);
        // Remembered so that the moves that follow are reported as a drag.
        buttons = Qt::LeftButton;
    } else if (action == QLatin1String("release")) {
        QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, pos);
        buttons = Qt::NoButton;
    } else {
        // Built by hand so that it carries the buttons held since earlier steps. The first button
        // argument is NoButton because a move is not caused by a button; the second says what is
        // down.
        QMouseEvent move(QEvent::MouseMove, pos, bar.mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &move);
    }
}

// The expected numbers are the states of the three parts after the last step: 0 normal, 1 hovered,
// 2 pressed.
void tst_VelQScrollBar::pointerStates_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("thumb");
    QTest::addColumn<int>("subLine");
    QTest::addColumn<int>("addLine");

    QTest::newRow("hover thumb") << QStringList{"move:thumb"} << 1 << 0 << 0;
    QTest::newRow("off the thumb") << QStringList{"move:thumb", "move:groove"} << 0 << 0 << 0;
    // The pointer jumps from one arrow to the other without touching anything between, so the
    // second move has to clear the first arrow as well.
    QTest::newRow("hover arrows one at a time") << QStringList{"move:sub", "move:add"} << 0 << 0 << 1;
    QTest::newRow("press thumb") << QStringList{"move:thumb", "press:thumb"} << 2 << 0 << 0;
    // A pressed thumb keeps its state wherever the pointer goes, as a drag may run past the edge
    // of the bar.
    QTest::newRow("pressed thumb dragged off the bar")
        << QStringList{"press:thumb", "move:outside"} << 2 << 0 << 0;
    QTest::newRow("pressed thumb survives leaving the bar")
        << QStringList{"press:thumb", "move:outside", "leave"} << 2 << 0 << 0;
    // Releasing settles the state by where the pointer is: normal outside the bar, hovered on the
    // thumb as in the next row.
    QTest::newRow("released outside") << QStringList{"press:thumb", "move:outside", "release:outside"}
                                      << 0 << 0 << 0;
    QTest::newRow("released on the thumb") << QStringList{"press:thumb", "release:thumb"} << 1 << 0 << 0;
    // An arrow, unlike the thumb, is pressed just while the pointer is over it.
    QTest::newRow("pressed arrow drops when the pointer slides off")
        << QStringList{"press:sub", "move:groove"} << 0 << 0 << 0;
    QTest::newRow("pressed arrow under the pointer stays pressed")
        << QStringList{"press:add", "move:add"} << 0 << 0 << 2;
    // The press itself does not look at hovering again. No move came before it, so the sub-line
    // arrow still counts as hovered.
    QTest::newRow("press in the groove changes nothing")
        << QStringList{"move:sub", "press:groove"} << 0 << 1 << 0;
    QTest::newRow("leave drops hover") << QStringList{"move:thumb", "leave"} << 0 << 0 << 0;
}

void tst_VelQScrollBar::pointerStates()
{
    QFETCH(QStringList, steps);
    QFETCH(int, thumb);
    QFETCH(int, subLine);
    QFETCH(int, addLine);

    VelQScrollBar bar(Qt::Vertical);
    setUpBar(bar);
    // The rectangles behind the steps are read from the bar, so it should be on screen before the
    // first event.
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    Qt::MouseButtons buttons = Qt::NoButton;
    for (const QString &step : steps)
        runStep(bar, step, buttons);

    QCOMPARE(bar.d()->thumbState, thumb);
    QCOMPARE(bar.d()->subLineState, subLine);
    QCOMPARE(bar.d()->addLineState, addLine);
}

void tst_VelQScrollBar::paintsRecordsOfEachState()
{
    VelQScrollBar horizontal(Qt::Horizontal);
    VelQScrollBar bar(Qt::Vertical);
    // The child has no "hor", so its entries go to the vertical bar. The horizontal one is there
    // because the function takes a pair, and the empty callbacks mean that sizes are not reported.
    applyScrollBarChildren(VelQtTest::node(kColouredBar), &horizontal, &bar, {}, {});
    setUpBar(bar);
    QVERIFY(QTest::qWaitForWindowExposed(&bar));

    const QRect thumb = bar.subControlRect(QStyle::SC_ScrollBarSlider);
    const QRect sub = bar.subControlRect(QStyle::SC_ScrollBarSubLine);
    const QRect add = bar.subControlRect(QStyle::SC_ScrollBarAddLine);
    // The arrow icons are 6 pixels high and the grip 4. Larger parts leave skin visible around
    // them, which the corner checks below depend on.
    QVERIFY(thumb.height() > 10 && sub.height() > 8 && add.height() > 8);
    // One pixel in from the corner, well away from the centred grip.
    const QPoint thumbEdge(thumb.left() + 1, thumb.top() + 1);

    QImage image = renderWidget(&bar);
    QCOMPARE(image.pixel(zonePoint(bar, "groove")), kBackground);
    QCOMPARE(image.pixel(thumbEdge), kThumbNormal);
    QCOMPARE(image.pixel(thumb.center()), kIcon); // the grip, centred
    QCOMPARE(image.pixel(sub.topLeft()), kSubLine);
    QCOMPARE(image.pixel(sub.center()), kIcon);
    // QRect's bottomRight() is the last pixel inside the rectangle, so this still belongs to the
    // arrow.
    QCOMPARE(image.pixel(add.bottomRight()), kAddLine);
    QCOMPARE(image.pixel(add.center()), kIcon);

    Qt::MouseButtons buttons = Qt::NoButton;
    // Code 11 gave the hovered thumb its own record, so the same pixel now has another colour.
    runStep(bar, "move:thumb", buttons);
    QCOMPARE(renderWidget(&bar).pixel(thumbEdge), kThumbHover);
    runStep(bar, "press:thumb", buttons);
    runStep(bar, "move:outside", buttons);
    image = renderWidget(&bar);
    // The rectangle is read again, since dragging can move the thumb and the old corner might then
    // lie in the groove.
    const QRect dragged = bar.subControlRect(QStyle::SC_ScrollBarSlider);
    QCOMPARE(image.pixel(dragged.left() + 1, dragged.top() + 1), kThumbPressed);
}

void tst_VelQScrollBar::disabledBarLooksTheSame()
{
    VelQScrollBar horizontal(Qt::Horizontal);
    VelQScrollBar bar(Qt::Vertical);
    // The document has no colour of its own for the disabled state. Code 10 writes all four thumb
    // records and code 2 all four add-line records, the disabled ones included.
    applyScrollBarChildren(VelQtTest::node(kColouredBar), &horizontal, &bar, {}, {});
    setUpBar(bar);
    const QImage enabled = renderWidget(&bar);
    bar.setEnabled(false);
    QCOMPARE(renderWidget(&bar), enabled);
}

// States 0 to 3 address one record each, with 3 the disabled one. 4 is one past the last index and
// stands for all of them; other numbers change nothing.
void tst_VelQScrollBar::settersTakeOneStateOrAll_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QVector<bool>>("changed");
    QTest::newRow("normal only") << 0 << QVector<bool>{true, false, false, false};
    QTest::newRow("disabled only") << 3 << QVector<bool>{false, false, false, true};
    QTest::newRow("all four") << 4 << QVector<bool>{true, true, true, true};
    QTest::newRow("out of range") << 5 << QVector<bool>{false, false, false, false};
    QTest::newRow("negative") << -1 << QVector<bool>{false, false, false, false};
}

void tst_VelQScrollBar::settersTakeOneStateOrAll()
{
    QFETCH(int, state);
    QFETCH(QVector<bool>, changed);
    VelQSkinStyle record;
    // A marker colour that an untouched record does not have.
    record.fill.color = QColor(QRgb(0xff123456));
    VelQScrollBar bar(Qt::Vertical);
    bar.setSubLineStyle(state, record);
    bar.setAddLineStyle(state, record);
    bar.setThumbStyle(state, record);
    for (int i = 0; i < 4; ++i) {
        for (const VelQSkinStyle *records : {bar.d()->subLineSkins, bar.d()->addLineSkins, bar.d()->thumbSkins})
            QCOMPARE(fillOf(records[i]) == 0xff123456, changed.at(i));
    }
}

void tst_VelQScrollBar::loadStyleReadsIcons()
{
    VelQScrollBar bar;
    QCOMPARE(bar.orientation(), Qt::Horizontal);
    // Gives the bar a name beforehand, so that the load has something to replace.
    bar.setArrowIcon(true, QStringLiteral("old"));
    bar.loadFromJson(parse(R"({"attr":{"upicon":"u.png","thumbicon":"t.png","downicon":7}})"));
    QCOMPARE(bar.d()->upIcon, QStringLiteral("u.png"));
    QCOMPARE(bar.d()->thumbIcon, QStringLiteral("t.png"));
    QCOMPARE(bar.d()->downIcon, QString()); // a number is no name
    // A node without "attr" clears the names; the bar's style array is not read.
    bar.d()->background.fill.color = QColor(QRgb(0xff010101));
    QVERIFY(bar.loadFromJson(parse(R"({"style":[["bg",0,0]]})")));
    QCOMPARE(bar.d()->upIcon, QString());
    // From the same entry applyScrollBarChildren() does take the background, as
    // laterChildrenOverrideEarlier() checks.
    QCOMPARE(fillOf(bar.d()->background), QRgb(0xff010101));
}

// `calls` lists the expected callbacks in order, each as kind, bar and number: "size h 5" is a
// size of 5 for the horizontal bar. `iconBar` names the bar that receives the icon and is empty if
// neither does.
void tst_VelQScrollBar::scrollBarChildren_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("iconBar");

    QTest::newRow("qtscrollbar, vertical by default")
        << QByteArray(R"({"child":[{"type":"qtscrollbar","w":12,"attr":{"upicon":"u"}}]})")
        << QStringList{"width v 12"} << "v";
    // The size is reported before the width. The thickness of a horizontal bar comes from "h", so
    // it is 9 and the 40 plays no part.
    QTest::newRow("horizontal with size")
        << QByteArray(R"({"child":[{"type":"scrollbar","h":9,"w":40,"attr":{"hor":true,"size":5,"upicon":"u"}}]})")
        << QStringList{"size h 5", "width h 9"} << "h";
    QTest::newRow("type containing scrollbar")
        << QByteArray(R"({"child":[{"type":"myscrollbarX","w":3}]})") << QStringList{"width v 3"} << "";
    QTest::newRow("scroll is not a scroll bar")
        << QByteArray(R"({"child":[{"type":"scroll","w":3,"attr":{"upicon":"u"}}]})") << QStringList{} << "";
    // The width is still reported, as 0, because a vertical bar reads "w" and this child has just
    // "h".
    QTest::newRow("missing thickness is 0")
        << QByteArray(R"({"child":[{"type":"qtscrollbar","h":30}]})") << QStringList{"width v 0"} << "";
    QTest::newRow("horizontal reads h, not w")
        << QByteArray(R"({"child":[{"type":"qtscrollbar","w":30,"attr":{"hor":true}}]})")
        << QStringList{"width h 0"} << "";
    // The text "8" is no number and a list is no "attr" object. Both count as missing, which
    // leaves a vertical bar with thickness 0.
    QTest::newRow("mistyped attr reads as absent")
        << QByteArray(R"({"child":[{"type":"qtscrollbar","w":"8","attr":[1,2]}]})") << QStringList{"width v 0"}
        << "";
    // Only a real true makes the bar horizontal; with the text "true" it stays vertical, and so
    // does its icon.
    QTest::newRow("hor as text is not true")
        << QByteArray(R"({"child":[{"type":"qtscrollbar","w":4,"attr":{"hor":"true","upicon":"u"}}]})")
        << QStringList{"width v 4"} << "v";
    QTest::newRow("in array order, others skipped")
        << QByteArray(R"({"child":[{"type":"qtbutton","w":1},{"type":"qtscrollbar","w":2},
                                    {"type":"qtscrollbar","h":3,"attr":{"hor":true}}]})")
        << QStringList{"width v 2", "width h 3"} << "";
    QTest::newRow("child not an array") << QByteArray(R"({"child":{"type":"qtscrollbar","w":2}})")
                                        << QStringList{} << "";
}

void tst_VelQScrollBar::scrollBarChildren()
{
    QFETCH(QByteArray, node);
    QFETCH(QStringList, calls);
    QFETCH(QString, iconBar);

    VelQScrollBar horizontal(Qt::Horizontal);
    VelQScrollBar vertical(Qt::Vertical);
    QStringList seen;
    // The callbacks write down what they are told in the format of the table, so a single
    // comparison checks kind, bar, number and order.
    applyScrollBarChildren(
        VelQtTest::node(node.constData()), &horizontal, &vertical,
        [&seen](bool hor, int size) { seen << QStringLiteral("size %1 %2").arg(hor ? "h" : "v").arg(size); },
        [&seen](bool hor, int width) { seen << QStringLiteral("width %1 %2").arg(hor ? "h" : "v").arg(width); });
    QCOMPARE(seen, calls);
    // With an empty `iconBar` neither condition holds, and both bars must be without an icon.
    QCOMPARE(horizontal.d()->upIcon, iconBar == "h" ? QStringLiteral("u") : QString());
    QCOMPARE(vertical.d()->upIcon, iconBar == "v" ? QStringLiteral("u") : QString());
}

void tst_VelQScrollBar::laterChildrenOverrideEarlier()
{
    VelQScrollBar horizontal(Qt::Horizontal);
    VelQScrollBar vertical(Qt::Vertical);
    applyScrollBarChildren(VelQtTest::node(R"({"child":[
        {"type":"qtscrollbar","attr":{"upicon":"first","downicon":"keep"},"style":[["thumbN",0,10],["bg",0,0]]},
        {"type":"qtscrollbar","attr":{"upicon":"second"},"style":[["thumbH",0,10]]}]})"),
                           &horizontal, &vertical, {}, {});
    QCOMPARE(vertical.d()->upIcon, QStringLiteral("second"));
    // The second child has no "downicon" and leaves the earlier name alone. Loading the bar itself
    // with loadFromJson() would clear it.
    QCOMPARE(vertical.d()->downIcon, QStringLiteral("keep"));
    // The code decides which records are written, not the name of the skin: "thumbH" under code 10
    // lands in all four.
    for (const VelQSkinStyle &thumb : vertical.d()->thumbSkins)
        QCOMPARE(fillOf(thumb), kThumbHover);
    QCOMPARE(fillOf(vertical.d()->background), kBackground);
    // Both children are vertical, so the horizontal bar still has the fill of a new record.
    QCOMPARE(fillOf(horizontal.d()->thumbSkins[0]), fillOf(VelQSkinStyle()));
}

// The expected fills are in record order: normal, hover, pressed, disabled. Code 2 writes all
// four, 3 just the hover record and 5 just the disabled one, so the order of the entries matters.
void tst_VelQScrollBar::styleEntriesFanOut_data()
{
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<QVector<QRgb>>("addLine");

    // The fill of a record that no entry has touched.
    const QRgb plain = fillOf(VelQSkinStyle());
    // Code 3 sets the hover record first, then code 2 overwrites it together with the other three.
    QTest::newRow("normal after hover overwrites it")
        << QByteArray(R"([["addH",0,3],["addN",0,2]])") << QVector<QRgb>{kAddLine, kAddLine, kAddLine, kAddLine};
    QTest::newRow("hover after normal refines it")
        << QByteArray(R"([["addN",0,2],["addH",0,3]])") << QVector<QRgb>{kAddLine, 0xff010203, kAddLine, kAddLine};
    QTest::newRow("single disabled state") << QByteArray(R"([["addN",0,5]])")
                                           << QVector<QRgb>{plain, plain, plain, kAddLine};
    QTest::newRow("ignored codes and unknown names")
        << QByteArray(R"([["addN",0,1],["addN",0,14],["addN",0,-2],["nosuch",0,2]])")
        << QVector<QRgb>{plain, plain, plain, plain};
}

void tst_VelQScrollBar::styleEntriesFanOut()
{
    QFETCH(QByteArray, styles);
    QFETCH(QVector<QRgb>, addLine);
    VelQScrollBar bar(Qt::Vertical);
    // The entries sit directly in the element here, without the "child" list that
    // applyScrollBarChildren() goes through.
    const QByteArray element = "{\"style\":" + styles + "}";
    applyScrollBarStyles(VelQtTest::node(element.constData()), &bar);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(fillOf(bar.d()->addLineSkins[i]), addLine.at(i));
    // Only the add-line records were addressed.
    QCOMPARE(fillOf(bar.d()->subLineSkins[0]), fillOf(VelQSkinStyle()));
}

void tst_VelQScrollBar::thicknessSheetSizesBothBars()
{
    QAbstractScrollArea area;
    auto *horizontal = new VelQScrollBar(Qt::Horizontal, &area);
    auto *vertical = new VelQScrollBar(Qt::Vertical, &area);
    // The area deletes the bar it had and takes ownership of the new one, so neither pointer is
    // deleted here.
    area.setHorizontalScrollBar(horizontal);
    area.setVerticalScrollBar(vertical);
    // The area has nothing to scroll, and with the default policy the bars would be hidden and
    // never laid out.
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.resize(300, 200);
    setThicknessSheet(horizontal, vertical, fullThicknessSheet(12, 12, 23));
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QCOMPARE(vertical->width(), 12);
    QCOMPARE(horizontal->height(), 12);

    // The first number is the vertical bar's width and the second the horizontal bar's height, so
    // swapping them would show here.
    setThicknessSheet(horizontal, vertical, shortThicknessSheet(30, 18));
    // The new sheet takes effect when the area lays out its bars again, which can need another
    // turn of the event loop.
    QTRY_COMPARE(vertical->width(), 30);
    QTRY_COMPARE(horizontal->height(), 18);
}

// `thickness` is expected across the bar and `arrow` along it, for both bars of the control.
void tst_VelQScrollBar::fullSheetPutsArrowsAtTheEnds_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("child");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<int>("arrow");

    const QByteArray vertical = R"({"type":"qtscrollbar","w":12})";
    // The text edit's own sheet reaches its bars, so the sheet alone lays
    // them out; elsewhere the bars' parts fall back to the style unless the
    // sheet places them.
    QTest::newRow("text edit") << QByteArray("qttext") << vertical << 12 << 12;
    QTest::newRow("list") << QByteArray("qtlist") << vertical << 12 << 12;
    QTest::newRow("scroll view") << QByteArray("qtscrollview") << vertical << 12 << 12;
    QTest::newRow("scroll view, size has no effect")
        << QByteArray("qtscrollview") << QByteArray(R"({"type":"qtscrollbar","w":12,"attr":{"size":30}})") << 12
        << 12;
    // The other controls make the arrow as long as the bar is thick. The data grid uses 23 unless
    // the child has a size.
    QTest::newRow("data grid, its own arrow length") << QByteArray("qtdatagrid") << vertical << 12 << 23;
    // Here "size" sets the arrow length, 16, while the thickness still comes from "w".
    QTest::newRow("data grid, a size first")
        << QByteArray("qtdatagrid") << QByteArray(R"({"type":"qtscrollbar","w":9,"attr":{"size":16}})") << 9 << 16;
    // A negative length is cut to 0, so the groove takes the whole bar.
    QTest::newRow("data grid, a negative size is no arrow")
        << QByteArray("qtdatagrid") << QByteArray(R"({"type":"qtscrollbar","w":9,"attr":{"size":-4}})") << 9 << 0;
    QTest::newRow("horizontal child") << QByteArray("qttext")
                                      << QByteArray(R"({"type":"qtscrollbar","h":10,"attr":{"hor":true}})") << 10
                                      << 10;
}

// The thickness sheet of a scroll area: each arrow at its end of the bar,
// the document's arrow length long and the bar's thickness across, the
// groove and the thumb between them. (QScrollBar hit-tests with these same
// rectangles; the text edit's and the list's tests press them.)
void tst_VelQScrollBar::fullSheetPutsArrowsAtTheEnds()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, child);
    QFETCH(int, thickness);
    QFETCH(int, arrow);

    const Json::Value node = parse(("{\"child\":[" + child + "]}").constData());
    std::unique_ptr<QWidget> control(createControl(type.constData(), node, nullptr));
    QVERIFY(asControl(control.get()));
    QVERIFY(asControl(control.get())->loadFromJson(node));
    auto *area = qobject_cast<QAbstractScrollArea *>(control.get());
    QVERIFY(area);

    const int length = 200;
    // Both bars are held to the same numbers although the document has a single child, so that
    // child has to set the thickness of the other bar too.
    for (QScrollBar *plainBar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        auto *bar = qobject_cast<VelQScrollBar *>(plainBar);
        QVERIFY(bar);
        const bool vertical = bar->orientation() == Qt::Vertical;
        QCOMPARE(bar->sizeHint().width(), vertical ? thickness : bar->sizeHint().width());
        bar->setRange(0, 100);
        bar->setPageStep(20);
        bar->setValue(50);
        // Sized by hand, as the control is never shown. The rectangles below follow from this
        // size.
        bar->resize(vertical ? QSize(thickness, length) : QSize(length, thickness));
        // Along the bar as (start, extent); across, the whole thickness.
        const auto across = [vertical, thickness](int start, int extent) {
            return vertical ? QRect(0, start, thickness, extent) : QRect(start, 0, extent, thickness);
        };
        QCOMPARE(bar->subControlRect(QStyle::SC_ScrollBarSubLine), across(0, arrow));
        QCOMPARE(bar->subControlRect(QStyle::SC_ScrollBarAddLine), across(length - arrow, arrow));
        // With arrows of 23 the groove starts at 23 and is 200 - 46 = 154 long. It has to meet
        // both arrows without a gap or an overlap.
        QCOMPARE(bar->subControlRect(QStyle::SC_ScrollBarGroove), across(arrow, length - 2 * arrow));
        const QRect thumb = bar->subControlRect(QStyle::SC_ScrollBarSlider);
        // Where exactly the thumb lies and how long it is stays open; it just may not reach into
        // the arrows.
        QVERIFY2(across(arrow, length - 2 * arrow).contains(thumb), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                                .arg(thumb.x())
                                                                                .arg(thumb.y())
                                                                                .arg(thumb.width())
                                                                                .arg(thumb.height())));
        // Checked separately, because an empty rectangle can lie within the groove and still be no
        // thumb to grab.
        QVERIFY(!thumb.isEmpty());

    }
}

void tst_VelQScrollBar::arrowSheetsKeepTheSubLineSheet()
{
    // Each sheet replaces the one before: only the sub-line sheet remains.
    VelQScrollBar horizontal(Qt::Horizontal);
    setArrowSheets(&horizontal, true, 40);
    // The text is compared exactly, spaces and order included, so a change to how the sheet is
    // written has to be made here as well.
    QCOMPARE(horizontal.styleSheet(), QStringLiteral("QScrollBar::sub-line{ width:40px;width:40px; }"));
    VelQScrollBar vertical(Qt::Vertical);
    setArrowSheets(&vertical, false, 33);
    // With the flag off the selector is limited to vertical bars, and the 33 is used for both
    // height and width.
    QCOMPARE(vertical.styleSheet(), QStringLiteral("QScrollBar::sub-line:vertical{ height:33px;width:33px; }"));
    setArrowSheets(nullptr, false, 33); // no bar, no crash
}

// The macro creates the application object before the test object, so initTestCase() can already
// work with the application's style.
QTEST_MAIN(tst_VelQScrollBar)
#include "tst_velqscrollbar.moc"
