/*
 * Tests VelQSlider from three sides: what a JSON node sets on it, what it paints and how it reacts
 * to the pointer, and what the application style answers for its geometry. Most tests build a node
 * from colour styles and an attr object, load it, render the widget to an image and compare
 * pixels, so a colour tells which part was drawn where. The expected rectangles are worked out by
 * hand in the data functions. The colour styles and the application style are shared by the whole
 * run and are set up once, before the first test. The last tests put questions to the style
 * directly, with hand-made options, for sliders of the library and for others.
 */
#include "controls/input/cscrollbarstyle_p.h"
#include "controls/input/velqslider.h"
#include "layout/velqcontrolregistry.h"
#include "velqtlib.h"
#include "qtwarningwatch.h"
#include "../views/viewtestsupport.h"

#include <QApplication>
#include <QCommonStyle>
#include <QMouseEvent>
#include <QStyleOptionSlider>
#include <QtTest>

#include <memory>

using namespace VelQtLib;
using namespace VelQtTest;

namespace {

// Channel red, fill green, thumb blue / yellow (hover) / cyan (pressed) /
// magenta (disabled).
const char kStyles[] = R"([["red",0,0],["green",0,2],["blue",0,4],["yellow",0,5],["cyan",0,6],["magenta",0,7]])";

// The state is used as an index without a check, so it must be 0 to 3 in the order normal, hover,
// pressed, disabled. The same order underlies style codes 4 to 7 in kStyles: pressed is state 2,
// code 6, cyan.
QRgb thumbColour(int state)
{
    const QColor colours[] = {blue, yellow, cyan, magenta};
    return colours[state].rgb();
}

// A slider from a node with the colour styles and `attr`; `thumb` false
// switches the thumb off so the whole channel can be seen.
std::unique_ptr<VelQSlider> loadedSlider(const QByteArray &attr, const QSize &size, bool thumb = true)
{
    QByteArray node = QByteArray("{\"style\":") + kStyles;
    // The extra entry goes in front of the closing bracket of the style array, so it is read after
    // the blue, yellow, cyan and magenta ones. Code 4 sets all four thumb states, which is why one
    // "empty" entry at the end switches every one of them off. This has to happen before attr is
    // appended, while that bracket is still the last character.
    if (!thumb)
        node.insert(node.size() - 1, R"(,["empty",0,4])");
    if (!attr.isEmpty())
        node += ",\"attr\":" + attr;
    node += '}';
    auto slider = std::make_unique<VelQSlider>();
    slider->loadFromJson(parse(node.constData()));
    slider->resize(size);
    return slider;
}

// Where `image` differs from: `fill` green, the rest of `channel` red,
// everything else unpainted (black). Empty when it matches.
QString channelMismatch(const QImage &image, const QRect &channel, const QRect &fill)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The fill is asked first because it lies inside the channel and would otherwise be
            // expected red. A null rectangle contains no point, so passing QRect() as the fill
            // means that no green may appear at all.
            const QRgb expected = fill.contains(x, y) ? green.rgb() : channel.contains(x, y) ? red.rgb() : 0xff000000;
            // Stops at the first wrong pixel, scanning row by row from the top, so the message
            // names the topmost difference and not the extent of it.
            if (image.pixel(x, y) != expected) {
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(image.pixel(x, y), 8, 16)
                    .arg(expected, 8, 16);
            }
        }
    }
    return QString();
}

// Delivers the event synchronously, so the widget has handled it when this returns, and the real
// cursor need not be anywhere near the widget.
void sendEvent(QWidget *widget, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(widget, &event);
}

// QCommonStyle's geometry with the metrics of `metrics`: what the proxy gives
// every widget it leaves alone.
struct CommonGeometry : QCommonStyle
{
    // The style is borrowed, not owned, and must outlive this object.
    explicit CommonGeometry(const QStyle *metricsStyle)
        : metrics(metricsStyle)
    {
    }
    // QCommonStyle asks for its measurements through this virtual function while it works out
    // rectangles. Overriding it alone swaps the numbers and leaves the way they are combined
    // untouched.
    int pixelMetric(PixelMetric m, const QStyleOption *o, const QWidget *w) const override
    {
        // The widget is handed on as well, because the proxy's answer depends on it: a skinned
        // slider gets its own thumb length.
        return metrics->pixelMetric(m, o, w);
    }
    const QStyle *metrics;
};

// The range is fixed at 0 to 100, so value reads as a percentage of the handle's travel.
QStyleOptionSlider sliderOption(const QSize &size, Qt::Orientation orientation, int value)
{
    QStyleOptionSlider option;
    option.rect = QRect(QPoint(0, 0), size);
    option.orientation = orientation;
    option.minimum = 0;
    option.maximum = 100;
    // Both fields carry the value, as in a slider that is not being dragged with tracking off; the
    // style places the handle by sliderPosition.
    option.sliderPosition = option.sliderValue = value;
    // Puts the minimum of a vertical slider at the bottom, as QSlider does when its appearance is
    // not inverted. With a 30-pixel handle on 200 pixels, value 100 then gives top 0 instead of
    // 170.
    option.upsideDown = orientation == Qt::Vertical;
    option.subControls = QStyle::SC_All;
    return option;
}

} // namespace

// QtTest runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, which then runs once per row; initTestCase and cleanup
// are called by the framework and are not tests themselves.
class tst_VelQSlider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void registeredUnderBothNames();
    void styleSlots_data();
    void styleSlots();
    void attrKeys_data();
    void attrKeys();

    void paintsChannelAndFill_data();
    void paintsChannelAndFill();
    void thumbPlacement_data();
    void thumbPlacement();
    void pointerStates_data();
    void pointerStates();
    void smallestThumbCanBeDragged();
    void channelPressPages_data();
    void channelPressPages();
    void fillRunsFromTheMinimumEnd_data();
    void fillRunsFromTheMinimumEnd();
    void wideRangesKeepThumbAndFillTogether_data();
    void wideRangesKeepThumbAndFillTogether();
    void disabledThumb();

    void proxyPlacesSkinnedHandle_data();
    void proxyPlacesSkinnedHandle();
    void proxyLeavesOtherSlidersAlone();
};

void tst_VelQSlider::initTestCase()
{
    // Comes first, so that the watch is already in place while the library sets itself up.
    VelQtTest::watchQtWarnings();
    initializeLibrary();
    // The proxy tests at the end rely on this style being the application's, and so does thumb
    // geometry, so the run stops here if it was not installed.
    QVERIFY(qobject_cast<CScrollBarStyle *>(QApplication::style()));
    // The nodes refer to styles by name, and an unknown name leaves its slot unset. Without this
    // step the sliders would load but show none of the colours.
    loadColourStyles();
}

// QtTest calls this after each test function and after each data row, so a Qt warning fails the
// row during which it was raised.
void tst_VelQSlider::cleanup()
{
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void tst_VelQSlider::registeredUnderBothNames()
{
    // Both names must lead to the same class, and a slider made as "slider" still reports
    // "qtslider" as its type name.
    for (const char *type : {"qtslider", "slider"}) {
        // No parent is passed, so the unique_ptr is the sole owner of the widget.
        std::unique_ptr<QWidget> created(createControl(type, Json::Value(Json::objectValue), nullptr));
        auto *slider = qobject_cast<VelQSlider *>(created.get());
        QVERIFY2(slider, type);
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QVERIFY(!slider->parent());
        QCOMPARE(slider->typeName(), QStringLiteral("qtslider"));
    }
}

// In the expected strings each letter is one slot: r, g and b for the colour it holds, w for a
// slot that no entry has set, x for one switched off by "empty". The four thumb letters stand for
// normal, hover, pressed and disabled. The last number of a style entry picks the slot: 0 groove,
// 2 fill, 4 all thumb states, 5 to 7 one state each.
void tst_VelQSlider::styleSlots_data()
{
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<QString>("groove");
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QString>("thumbs");

    QTest::newRow("groove") << QByteArray(R"([["red",0,0]])") << "r"
                            << "w"
                            << "wwww";
    QTest::newRow("fill") << QByteArray(R"([["red",0,2]])") << "w"
                          << "r"
                          << "wwww";
    // Entries apply in turn: red with code 4 gives rrrr, green with 5 makes it rgrr, blue with 7
    // makes it rgrb.
    QTest::newRow("thumb fans out, then single states")
        << QByteArray(R"([["red",0,4],["green",0,5],["blue",0,7]])") << "w"
        << "w"
        << "rgrb";
    QTest::newRow("pressed only") << QByteArray(R"([["green",0,6]])") << "w"
                                  << "w"
                                  << "wwgw";
    // The same codes the other way round: green gives wgww, then code 4 replaces all four, so the
    // general entry has to stand before the special ones in a document.
    QTest::newRow("fan-out after a single state overwrites it")
        << QByteArray(R"([["green",0,5],["red",0,4]])") << "w"
        << "w"
        << "rrrr";
    // Codes 1, 3, 8 and -1 touch no slot, and an unknown name with the valid code 0 leaves the
    // groove unset. The test also requires the load as a whole to succeed.
    QTest::newRow("ignored codes and unknown names")
        << QByteArray(R"([["red",0,1],["red",0,3],["red",0,8],["red",0,-1],["nosuch",0,0]])") << "w"
        << "w"
        << "wwww";
    // The result is x and not w: a slot switched off is kept apart from one that was never set,
    // and the later entry replaces the earlier red.
    QTest::newRow("empty switches the groove off") << QByteArray(R"([["red",0,0],["empty",0,0]])") << "x"
                                                   << "w"
                                                   << "wwww";
}

void tst_VelQSlider::styleSlots()
{
    QFETCH(QByteArray, styles);
    QFETCH(QString, groove);
    QFETCH(QString, fill);
    QFETCH(QString, thumbs);
    VelQSlider slider;
    QVERIFY(slider.loadFromJson(parse(("{\"style\":" + styles + "}").constData())));
    QCOMPARE(skinLetters(&slider.d()->grooveSkin, 1), groove);
    QCOMPARE(skinLetters(&slider.d()->fillSkin, 1), fill);
    // The count must match the length of thumbSkins, since only the pointer to its first element
    // is passed.
    QCOMPARE(skinLetters(slider.d()->thumbSkins, 4), thumbs);
}

// The column holds the whole node and not just attr, because some rows need attr to be missing or
// to be something other than an object.
void tst_VelQSlider::attrKeys_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("thumb");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");

    const int h = Qt::Horizontal;
    const int v = Qt::Vertical;
    // The slider starts vertical, range 0-99 and value 30.
    QTest::newRow("no attr keeps everything") << QByteArray("{}") << v << QSize(20, 20) << 10 << 0 << 99 << 30;
    // An attr object is enough to reset orientation and value: without isHor the slider turns
    // horizontal, without val it goes to 0. Sizes and range keep what they had.
    QTest::newRow("attr without val moves to 0")
        << QByteArray(R"({"attr":{}})") << h << QSize(20, 20) << 10 << 0 << 99 << 0;
    QTest::newRow("every key") << QByteArray(
        R"({"attr":{"isHor":false,"thumbW":12,"thumbH":30,"channelSize":4,"min":-5,"max":5,"val":2}})")
                               << v << QSize(12, 30) << 4 << -5 << 5 << 2;
    QTest::newRow("only max") << QByteArray(R"({"attr":{"max":200,"val":150}})") << h << QSize(20, 20) << 10 << 0
                              << 200 << 150;
    // The range is in force before the value counts, so 50 ends at the maximum of 20 and not at
    // the old limit of 99.
    QTest::newRow("value clamped to the range")
        << QByteArray(R"({"attr":{"min":10,"max":20,"val":50}})") << h << QSize(20, 20) << 10 << 10 << 20 << 20;
    // A maximum below the minimum is raised to it, which leaves 100 to 100, and the value of 50
    // can then only be 100.
    QTest::newRow("inverted range collapses onto min")
        << QByteArray(R"({"attr":{"min":100,"max":0,"val":50}})") << h << QSize(20, 20) << 10 << 100 << 100
        << 100;
    QTest::newRow("zero sizes become 1") << QByteArray(R"({"attr":{"thumbW":0,"thumbH":0,"channelSize":0}})") << h
                                         << QSize(1, 1) << 1 << 0 << 99 << 0;
    QTest::newRow("negative sizes become 1")
        << QByteArray(R"({"attr":{"thumbW":-5,"thumbH":-5,"channelSize":-5}})") << h << QSize(1, 1) << 1 << 0 << 99
        << 0;
    // Behaves like a node without attr, so the slider stays vertical at 30.
    QTest::newRow("attr not an object") << QByteArray(R"({"attr":5})") << v << QSize(20, 20) << 10 << 0 << 99 << 30;
    // Each key is judged by itself. The texts "50", "false" and "7" count as missing, giving value
    // 0, horizontal and a maximum still at 99, while the number 30 for thumbW is taken.
    QTest::newRow("val as text reads as absent, the rest loads")
        << QByteArray(R"({"attr":{"val":"50","thumbW":30,"isHor":"false","max":"7"}})") << h << QSize(30, 20) << 10
        << 0 << 99 << 0;
}

void tst_VelQSlider::attrKeys()
{
    QFETCH(QByteArray, node);
    QFETCH(int, orientation);
    QFETCH(QSize, thumb);
    QFETCH(int, channel);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);

    // Vertical and 30 are chosen because an attr object without keys gives horizontal and 0. Only
    // with a different start can a kept setting be told from a reset one.
    VelQSlider slider(nullptr, Qt::Vertical);
    slider.setValue(30);
    QVERIFY(slider.loadFromJson(parse(node.constData())));
    QCOMPARE(int(slider.orientation()), orientation);
    QCOMPARE(slider.thumbSize(), thumb);
    QCOMPARE(slider.d()->channelSize, channel);
    QCOMPARE(slider.minimum(), minimum);
    QCOMPARE(slider.maximum(), maximum);
    QCOMPARE(slider.value(), value);
}

// The channel is centred across the slider: 10 pixels thick in a height of 30, it starts at (30 -
// 10) / 2 = 10. The fill takes the value's share of the full length, so 25 of 100 on 200 pixels is
// 50.
void tst_VelQSlider::paintsChannelAndFill_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("channel");
    QTest::addColumn<QRect>("fill");

    const QSize wide(200, 30);
    const QRect across(0, 10, 200, 10);
    QTest::newRow("horizontal 25 of 100") << QByteArray(R"({"min":0,"max":100,"val":25})") << wide << across
                                          << QRect(0, 10, 50, 10);
    // One pixel stands for one step here, so a fill that is a single pixel short or long from
    // rounding fails the row.
    QTest::newRow("53 of 100 on 100 pixels") << QByteArray(R"({"min":0,"max":100,"val":53})") << QSize(100, 30)
                                             << QRect(0, 10, 100, 10) << QRect(0, 10, 53, 10);
    QTest::newRow("horizontal full") << QByteArray(R"({"min":0,"max":100,"val":100})") << wide << across << across;
    QTest::newRow("horizontal empty") << QByteArray(R"({"min":0,"max":100,"val":0})") << wide << across << QRect();
    QTest::newRow("50-150 at the top") << QByteArray(R"({"min":50,"max":150,"val":150})") << wide << across
                                       << across;
    // The share is counted from the minimum and not from zero: (100 - 50) of a span of 100 is
    // half, hence 100 of 200 pixels.
    QTest::newRow("50-150 in the middle") << QByteArray(R"({"min":50,"max":150,"val":100})") << wide << across
                                          << QRect(0, 10, 100, 10);
    QTest::newRow("50-150 at the bottom") << QByteArray(R"({"min":50,"max":150,"val":50})") << wide << across
                                          << QRect();
    QTest::newRow("negative minimum") << QByteArray(R"({"min":-100,"max":100,"val":-50})") << wide << across
                                      << QRect(0, 10, 50, 10);
    // The span is 4294967295, which does not fit in an int; a difference taken in int would
    // overflow.
    QTest::newRow("whole int range") << QByteArray(R"({"min":-2147483648,"max":2147483647,"val":2147483647})")
                                     << wide << across << across;
    // A span of 0 has no share to work out, so the fill is expected to be empty even though the
    // value equals the maximum.
    QTest::newRow("max equals min") << QByteArray(R"({"min":5,"max":5,"val":5})") << wide << across << QRect();
    QTest::newRow("inverted document range") << QByteArray(R"({"min":100,"max":0,"val":100})") << wide << across
                                             << QRect();
    // 31 - 10 leaves 21 pixels, and the half is rounded down, so the channel starts at 10 and the
    // odd pixel falls below it.
    QTest::newRow("odd space above the channel") << QByteArray(R"({"min":0,"max":100,"val":25})") << QSize(200, 31)
                                                 << across << QRect(0, 10, 50, 10);
    // The size is raised to 1, and (30 - 1) / 2 rounded down puts that row at 14.
    QTest::newRow("channel 0 is one pixel") << QByteArray(R"({"channelSize":0,"max":100,"val":50})") << wide
                                            << QRect(0, 14, 200, 1) << QRect(0, 14, 100, 1);
    // The channel is cut to the slider's height of 30, and centring such a size must not overflow
    // either.
    QTest::newRow("channel wider than the slider") << QByteArray(R"({"channelSize":2147483647,"max":100,"val":50})")
                                                   << wide << QRect(0, 0, 200, 30) << QRect(0, 0, 100, 30);

    const QSize tall(30, 200);
    const QRect upright(10, 0, 10, 200);
    // The fill grows upwards from the bottom: 50 pixels long, it starts at 200 - 50 = 150.
    QTest::newRow("vertical 25 of 100") << QByteArray(R"({"isHor":false,"min":0,"max":100,"val":25})") << tall
                                        << upright << QRect(10, 150, 10, 50);
    QTest::newRow("vertical full") << QByteArray(R"({"isHor":false,"min":0,"max":100,"val":100})") << tall
                                   << upright << upright;
    // One step of 200 on 200 pixels is the last row, 199, which shows whether the bottom edge is
    // met exactly.
    QTest::newRow("vertical one step") << QByteArray(R"({"isHor":false,"min":0,"max":200,"val":1})") << tall
                                       << upright << QRect(10, 199, 10, 1);
    QTest::newRow("vertical max equals min") << QByteArray(R"({"isHor":false,"min":7,"max":7,"val":7})") << tall
                                             << upright << QRect();
}

void tst_VelQSlider::paintsChannelAndFill()
{
    QFETCH(QByteArray, attr);
    QFETCH(QSize, size);
    QFETCH(QRect, channel);
    QFETCH(QRect, fill);
    // The thumb is off, since it would cover the very place where the fill ends.
    const auto slider = loadedSlider(attr, size, false);
    const QString mismatch = channelMismatch(renderWidget(slider.get()), channel, fill);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_VelQSlider::thumbPlacement_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("thumb");

    // Along the channel: Qt's position over the length less the thumb's,
    // e.g. 25 of 100 over 200 - 20 pixels is 45; across it: centred.
    QTest::newRow("horizontal") << QByteArray(R"({"max":100,"val":25})") << QSize(200, 30) << QRect(45, 5, 20, 20);
    QTest::newRow("horizontal at the end") << QByteArray(R"({"max":100,"val":100})") << QSize(200, 30)
                                           << QRect(180, 5, 20, 20);
    // Centring a thumb larger than the slider gives a negative offset, (30 - 40) / 2 = -5, so it
    // sticks out equally on both sides and is not shrunk.
    QTest::newRow("thumb taller than the slider") << QByteArray(R"({"max":100,"val":0,"thumbH":40})")
                                                  << QSize(200, 30) << QRect(0, -5, 20, 40);
    // Vertical sliders have their minimum at the bottom.
    QTest::newRow("vertical") << QByteArray(R"({"isHor":false,"max":100,"val":25})") << QSize(30, 200)
                              << QRect(5, 135, 20, 20);
    QTest::newRow("vertical, wide thumb") << QByteArray(R"({"isHor":false,"max":100,"val":100,"thumbW":40,"thumbH":8})")
                                          << QSize(30, 200) << QRect(-5, 0, 40, 8);
    // A thumb of 1 pixel can travel 199: a quarter of that is 49.75, rounded to 50.
    QTest::newRow("thumb 0 is one pixel") << QByteArray(R"({"max":100,"val":25,"thumbW":0,"thumbH":0})")
                                          << QSize(200, 30) << QRect(50, 14, 1, 1);
    QTest::newRow("thumb -5 is one pixel") << QByteArray(R"({"max":100,"val":25,"thumbW":-5,"thumbH":-5})")
                                           << QSize(200, 30) << QRect(50, 14, 1, 1);
}

void tst_VelQSlider::thumbPlacement()
{
    QFETCH(QByteArray, attr);
    QFETCH(QSize, size);
    QFETCH(QRect, thumb);
    const auto slider = loadedSlider(attr, size);
    QCOMPARE(slider->thumbRect(), thumb);

    const QImage image = renderWidget(slider.get());
    // A thumb of 40 in a slider 30 high reaches from -5 to 34, and pixels outside the image cannot
    // be read, so the corners are taken from the part inside it.
    const QRect visible = thumb & image.rect();
    for (const QPoint &corner : {visible.topLeft(), visible.bottomRight()})
        QCOMPARE(image.pixel(corner), thumbColour(StateNormal));
    // Just beside the thumb along the channel lies the channel.
    const bool horizontal = slider->orientation() == Qt::Horizontal;
    // The neighbour lies on the minimum side: left of a horizontal thumb, below a vertical one.
    // For a thumb at the very start it falls outside the image, and the check is skipped.
    const QPoint beside = horizontal ? QPoint(thumb.left() - 1, size.height() / 2)
                                     : QPoint(size.width() / 2, thumb.bottom() + 1);
    if (image.rect().contains(beside))
        QVERIFY(image.pixel(beside) != thumbColour(StateNormal));
}

// A step is "action" or "action:zone". State is 0 for normal, 1 for hover and 2 for pressed. The
// tracking column records that mouse tracking is on from the enter event until the leave event;
// without it Qt sends no moves while no button is held, and hover could not follow the pointer.
void tst_VelQSlider::pointerStates_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("tracking");

    QTest::newRow("entering off the thumb") << QStringList{"enter"} << 0 << 25 << true;
    QTest::newRow("moving onto the thumb") << QStringList{"enter", "move:thumb"} << 1 << 25 << true;
    QTest::newRow("moving off the thumb") << QStringList{"enter", "move:thumb", "move:off"} << 0 << 25 << true;
    QTest::newRow("press on the thumb") << QStringList{"enter", "move:thumb", "press:thumb"} << 2 << 25 << true;
    // Pressed at the thumb's centre (54, 14), 9 pixels into it: 171 of 180.
    QTest::newRow("dragging keeps pressed") << QStringList{"enter", "press:thumb", "move:right"} << 2 << 95 << true;
    // The pointer at 260 less the 9 pixels of grip would put the thumb at 251, past its last
    // position of 180, so the value stops at 100 while the thumb stays pressed.
    QTest::newRow("dragged off the slider")
        << QStringList{"enter", "press:thumb", "move:outside"} << 2 << 100 << true;
    QTest::newRow("released on the thumb")
        << QStringList{"enter", "press:thumb", "move:right", "release:thumb"} << 1 << 95 << true;
    QTest::newRow("released off the thumb")
        << QStringList{"enter", "press:thumb", "move:right", "release:off"} << 0 << 95 << true;
    // A press before the thumb pages down by QSlider's page step of 10.
    QTest::newRow("press off the thumb") << QStringList{"enter", "press:off"} << 0 << 15 << true;
    QTest::newRow("leaving drops hover") << QStringList{"enter", "move:thumb", "leave"} << 0 << 25 << false;
    // Leaving resets the look although the button was never released; the value stays at 25
    // because the pointer did not move.
    QTest::newRow("leaving drops pressed") << QStringList{"enter", "press:thumb", "leave"} << 0 << 25 << false;
}

void tst_VelQSlider::pointerStates()
{
    QFETCH(QStringList, steps);
    QFETCH(int, state);
    QFETCH(int, value);
    QFETCH(bool, tracking);

    const auto slider = loadedSlider(R"({"max":100,"val":25})", QSize(200, 30));
    slider->show();
    QVERIFY(QTest::qWaitForWindowExposed(slider.get()));
    // The fixed zones below depend on this start: "off" at x 5 lies before the thumb, "right" at x
    // 180 well beyond it.
    QCOMPARE(slider->thumbRect(), QRect(45, 5, 20, 20));

    // Remembers the held button between steps, because a move event has to report it.
    Qt::MouseButtons buttons = Qt::NoButton;
    for (const QString &step : qAsConst(steps)) {
        const QString action = step.section(QLatin1Char(':'), 0, 0);
        const QString zone = step.section(QLatin1Char(':'), 1);
        // The thumb is asked for its place at every step. After the drag it sits at 171, and
        // "release:thumb" must hit it there and not at 45. Enter and leave have no zone and do not
        // use the position.
        const QPoint pos = zone == QLatin1String("thumb") ? slider->thumbRect().center()
            : zone == QLatin1String("off")               ? QPoint(5, 15)
            : zone == QLatin1String("right")             ? QPoint(180, 15)
                                                         : QPoint(260, 15);
        if (action == QLatin1String("enter")) {
            sendEvent(slider.get(), QEvent::Enter);
        } else if (action == QLatin1String("leave")) {
            sendEvent(slider.get(), QEvent::Leave);
        } else if (action == QLatin1String("press")) {
            QTest::mousePress(slider.get(), Qt::LeftButton, Qt::NoModifier, pos);
            buttons = Qt::LeftButton;
        } else if (action == QLatin1String("release")) {
            QTest::mouseRelease(slider.get(), Qt::LeftButton, Qt::NoModifier, pos);
            buttons = Qt::NoButton;
        } else {
            // Built by hand because QTest::mouseMove takes no button, and a drag needs a move with
            // the left one held.
            QMouseEvent move(QEvent::MouseMove, pos, slider->mapToGlobal(pos), Qt::NoButton, buttons,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(slider.get(), &move);
        }
    }

    QCOMPARE(int(slider->d()->state()), state);
    QCOMPARE(slider->value(), value);
    QCOMPARE(slider->hasMouseTracking(), tracking);
    const QImage image = renderWidget(slider.get());
    // The state is checked twice, as the slider reports it and as the colour painted at the
    // thumb's present place.
    QCOMPARE(image.pixel(slider->thumbRect().center()), thumbColour(state));
}

// A document's thumb of size 0 still makes a handle that can be grabbed.
void tst_VelQSlider::smallestThumbCanBeDragged()
{
    const auto slider = loadedSlider(R"({"max":100,"val":25,"thumbW":0,"thumbH":0})", QSize(200, 30));
    slider->show();
    QVERIFY(QTest::qWaitForWindowExposed(slider.get()));
    QCOMPARE(slider->thumbRect(), QRect(50, 14, 1, 1));
    QSignalSpy moved(slider.get(), &QSlider::sliderMoved);

    // The thumb is the single pixel (50, 14), so the press has to hit exactly that point; one
    // pixel aside would page instead.
    QTest::mousePress(slider.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 14));
    QVERIFY(slider->isSliderDown());
    QCOMPARE(int(slider->d()->state()), int(StatePressed));
    QMouseEvent move(QEvent::MouseMove, QPoint(150, 14), slider->mapToGlobal(QPoint(150, 14)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slider.get(), &move);
    // 150 of the 199 pixels the thumb can travel.
    QCOMPARE(moved.count(), 1);
    // 150 / 199 of 100 is 75.4, rounded to 75.
    QCOMPARE(slider->value(), 75);
    QTest::mouseRelease(slider.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 14));
    QVERIFY(!slider->isSliderDown());
}

// No max is given, so the range is 0 to 99 and a page moves 0 to 10 or 99 to 89.
void tst_VelQSlider::channelPressPages_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<int>("value");

    // QSlider's page step is 10.
    const QSize wide(200, 30);
    QTest::newRow("on the channel, beyond the thumb") << QByteArray(R"({"val":0})") << wide << false
                                                      << QPoint(150, 15) << 10;
    QTest::newRow("on the channel, before the thumb") << QByteArray(R"({"val":99})") << wide << false
                                                      << QPoint(20, 15) << 89;
    // At y 2 the press is above the painted channel, which covers 10 to 19, and still pages: the
    // whole widget counts as groove.
    QTest::newRow("beside the channel") << QByteArray(R"({"val":0})") << wide << false << QPoint(150, 2) << 10;
    // Mirrored, the thumb at 0 sits at the right end, so a press at x 50 is beyond it and the
    // value goes up.
    QTest::newRow("right to left") << QByteArray(R"({"val":0})") << wide << true << QPoint(50, 15) << 10;
    QTest::newRow("vertical, above the thumb") << QByteArray(R"({"isHor":false,"val":0})") << QSize(30, 200)
                                               << false << QPoint(15, 50) << 10;
    QTest::newRow("vertical, below the thumb") << QByteArray(R"({"isHor":false,"val":99})") << QSize(30, 200)
                                               << false << QPoint(15, 180) << 89;
}

// As a plain QSlider does: a press beside the thumb moves it a page that way.
void tst_VelQSlider::channelPressPages()
{
    QFETCH(QByteArray, attr);
    QFETCH(QSize, size);
    QFETCH(bool, rightToLeft);
    QFETCH(QPoint, press);
    QFETCH(int, value);

    const auto slider = loadedSlider(attr, size);
    if (rightToLeft)
        slider->setLayoutDirection(Qt::RightToLeft);
    slider->show();
    QVERIFY(QTest::qWaitForWindowExposed(slider.get()));
    // A press on the thumb would grab it instead of paging, so the row would test nothing.
    QVERIFY(!slider->thumbRect().contains(press));
    QSignalSpy triggered(slider.get(), &QAbstractSlider::actionTriggered);

    QTest::mouseClick(slider.get(), Qt::LeftButton, Qt::NoModifier, press);
    QCOMPARE(slider->value(), value);
    // A click is a press and a release at once, so paging must have happened once and not been
    // repeated.
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(int(slider->d()->state()), int(StateNormal));
}

void tst_VelQSlider::fillRunsFromTheMinimumEnd_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<QRect>("thumb");
    QTest::addColumn<QRect>("fill");

    // 25 of 100 on a 200-pixel channel: 50 pixels from the minimum end, the
    // thumb 45 pixels along from it.
    QTest::newRow("left to right") << true << false << false << QRect(45, 5, 20, 20) << QRect(0, 10, 50, 10);
    // Measured from the right end: the thumb at 200 - 20 - 45 = 135, the fill from 200 - 50 = 150.
    QTest::newRow("right to left") << true << true << false << QRect(135, 5, 20, 20) << QRect(150, 10, 50, 10);
    QTest::newRow("inverted") << true << false << true << QRect(135, 5, 20, 20) << QRect(150, 10, 50, 10);
    // The two reversals cancel each other, and the result equals the plain left to right row.
    QTest::newRow("right to left, inverted")
        << true << true << true << QRect(45, 5, 20, 20) << QRect(0, 10, 50, 10);
    QTest::newRow("vertical") << false << false << false << QRect(5, 135, 20, 20) << QRect(10, 150, 10, 50);
    QTest::newRow("vertical, inverted") << false << false << true << QRect(5, 45, 20, 20) << QRect(10, 0, 10, 50);
    // Layout direction has no say in a vertical slider; only inverting turns it over.
    QTest::newRow("vertical, right to left")
        << false << true << false << QRect(5, 135, 20, 20) << QRect(10, 150, 10, 50);
}

void tst_VelQSlider::fillRunsFromTheMinimumEnd()
{
    QFETCH(bool, horizontal);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, inverted);
    QFETCH(QRect, thumb);
    QFETCH(QRect, fill);

    const QByteArray attr = horizontal ? R"({"max":100,"val":25})" : R"({"isHor":false,"max":100,"val":25})";
    const QSize size = horizontal ? QSize(200, 30) : QSize(30, 200);
    const QRect channel = horizontal ? QRect(0, 10, 200, 10) : QRect(10, 0, 10, 200);
    // Two sliders per row: with the thumb only its centre is checked, because it hides part of the
    // fill; without it the whole image can be compared.
    for (bool withThumb : {true, false}) {
        const auto slider = loadedSlider(attr, size, withThumb);
        slider->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        slider->setInvertedAppearance(inverted);
        QCOMPARE(slider->thumbRect(), thumb);
        const QImage image = renderWidget(slider.get());
        if (withThumb) {
            QCOMPARE(image.pixel(thumb.center()), thumbColour(StateNormal));
            continue;
        }
        const QString mismatch = channelMismatch(image, channel, fill);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
}

// In these spans positions are expected to be rounded down. For the minimum beyond int, 0 lies 99
// steps under the maximum of a span of 2147483747, so the thumb comes to just under 180 and the
// fill to just under 200: 179 and 199.
void tst_VelQSlider::wideRangesKeepThumbAndFillTogether_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<int>("thumbLeft");
    QTest::addColumn<int>("fillLength");

    // 180 pixels of travel for the thumb, 200 of channel for the fill.
    QTest::newRow("whole int range, middle") << QByteArray(R"({"min":-2147483648,"max":2147483647,"val":0})") << 90
                                             << 100;
    QTest::newRow("whole int range, bottom")
        << QByteArray(R"({"min":-2147483648,"max":2147483647,"val":-2147483648})") << 0 << 0;
    QTest::newRow("whole int range, top")
        << QByteArray(R"({"min":-2147483648,"max":2147483647,"val":2147483647})") << 180 << 200;
    // The value is 2^30 above the minimum in a span of nearly 2^32, a quarter: 45 of 180 and 50 of
    // 200.
    QTest::newRow("whole int range, a quarter")
        << QByteArray(R"({"min":-2147483648,"max":2147483647,"val":-1073741824})") << 45 << 50;
    // Read as the lowest int; 0 then lies just below the maximum of 99.
    QTest::newRow("minimum beyond int") << QByteArray(R"({"min":-1e300,"val":0})") << 179 << 199;
    // The span is 2147483648, one more than an int holds, and the value lies 1073741824 above the
    // minimum, exactly half.
    QTest::newRow("span just past int") << QByteArray(R"({"min":-1,"max":2147483647,"val":1073741823})") << 90
                                        << 100;
    // The largest span that still fits in an int, the other side of that border.
    QTest::newRow("span of int max") << QByteArray(R"({"min":0,"max":2147483647,"val":2147483647})") << 180
                                     << 200;
}

// Qt's own position arithmetic overflows past an int span; thumb and fill
// must still say the same.
void tst_VelQSlider::wideRangesKeepThumbAndFillTogether()
{
    QFETCH(QByteArray, attr);
    QFETCH(int, thumbLeft);
    QFETCH(int, fillLength);

    const auto slider = loadedSlider(attr, QSize(200, 30), false);
    // The thumb's skin is off for the pixel check, but its rectangle is still worked out and can
    // be compared.
    QCOMPARE(slider->thumbRect(), QRect(thumbLeft, 5, 20, 20));
    const QRect fill = fillLength > 0 ? QRect(0, 10, fillLength, 10) : QRect();
    const QString mismatch = channelMismatch(renderWidget(slider.get()), QRect(0, 10, 200, 10), fill);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // The fill ends under the thumb.
    QVERIFY(fillLength >= thumbLeft && fillLength <= thumbLeft + 20);
}

void tst_VelQSlider::disabledThumb()
{
    const auto slider = loadedSlider(R"({"max":100,"val":25})", QSize(200, 30));
    const QPoint centre = slider->thumbRect().center();
    slider->setEnabled(false);
    QCOMPARE(renderWidget(slider.get()).pixel(centre), thumbColour(StateDisabled));
    // Enabled again, the next paint shows the normal look without any event.
    slider->setEnabled(true);
    QCOMPARE(renderWidget(slider.get()).pixel(centre), thumbColour(StateNormal));
}

// The length is the thumb's size along the slider: its width when horizontal, its height when
// vertical. Across the slider the handle is centred, with an odd remainder rounded down: (101 -
// 30) / 2 gives 35.
void tst_VelQSlider::proxyPlacesSkinnedHandle_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("thumb");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("length");
    QTest::addColumn<QRect>("handle");

    // 50 of 100 over 200 - 20 pixels is 90.
    QTest::newRow("horizontal, 100 high, 20 x 30 thumb")
        << int(Qt::Horizontal) << QSize(200, 100) << QSize(20, 30) << 50 << 20 << QRect(90, 35, 20, 30);
    QTest::newRow("odd space across") << int(Qt::Horizontal) << QSize(200, 101) << QSize(20, 30) << 0 << 20
                                      << QRect(0, 35, 20, 30);
    QTest::newRow("vertical, 100 wide, 30 x 20 thumb")
        << int(Qt::Vertical) << QSize(100, 200) << QSize(30, 20) << 50 << 20 << QRect(35, 90, 30, 20);
    // The travel is 200 - 30 = 170, and the maximum is at the top, so the handle starts at 0;
    // across, (100 - 20) / 2 is 40.
    QTest::newRow("vertical length is the thumb height")
        << int(Qt::Vertical) << QSize(100, 200) << QSize(20, 30) << 100 << 30 << QRect(40, 0, 20, 30);
}

void tst_VelQSlider::proxyPlacesSkinnedHandle()
{
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(QSize, thumb);
    QFETCH(int, value);
    QFETCH(int, length);
    QFETCH(QRect, handle);

    const QStyle *style = QApplication::style();
    VelQSlider slider(nullptr, Qt::Orientation(orientation));
    slider.d()->thumbWidth = thumb.width();
    slider.d()->thumbHeight = thumb.height();
    slider.resize(size);
    // The slider itself keeps value 0. A handle at 90 therefore shows that the position comes from
    // the option and only the thumb's size from the widget.
    const QStyleOptionSlider option = sliderOption(size, Qt::Orientation(orientation), value);

    QCOMPARE(style->pixelMetric(QStyle::PM_SliderLength, &option, &slider), length);
    // Without an option the orientation has to come from the slider, which the vertical row with
    // length 30 and width 20 tells apart.
    QCOMPARE(style->pixelMetric(QStyle::PM_SliderLength, nullptr, &slider), length);
    QCOMPARE(style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider), handle);
    // The groove, where a press pages, is the whole control.
    QCOMPARE(style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider),
             QRect(QPoint(0, 0), size));
}

// A slider the library does not own is the platform style's alone (the
// foreign-widget test compares whole widgets); so is a question without a
// widget.
void tst_VelQSlider::proxyLeavesOtherSlidersAlone()
{
    auto *style = qobject_cast<CScrollBarStyle *>(QApplication::style());
    QVERIFY(style);
    const QStyle *base = style->baseStyle();
    const QStyleOptionSlider option = sliderOption(QSize(200, 100), Qt::Horizontal, 50);
    // Asked of the base style directly, this is the length the proxy must pass on unchanged.
    const int baseLength = base->pixelMetric(QStyle::PM_SliderLength, &option, nullptr);

    QSlider plain(Qt::Horizontal);
    plain.resize(200, 100);
    QCOMPARE(style->pixelMetric(QStyle::PM_SliderLength, &option, &plain), baseLength);
    // The casts give both entries one type, as the braced list requires; the null entry is the
    // question without a widget.
    for (const QWidget *widget : {static_cast<const QWidget *>(&plain), static_cast<const QWidget *>(nullptr)}) {
        for (QStyle::SubControl part : {QStyle::SC_SliderHandle, QStyle::SC_SliderGroove}) {
            QCOMPARE(style->subControlRect(QStyle::CC_Slider, &option, part, widget),
                     base->subControlRect(QStyle::CC_Slider, &option, part, widget));
        }
        QCOMPARE(style->subElementRect(QStyle::SE_SliderFocusRect, &option, widget),
                 base->subElementRect(QStyle::SE_SliderFocusRect, &option, widget));
    }
    QCOMPARE(style->pixelMetric(QStyle::PM_SliderLength, &option, nullptr), baseLength);
    // Its handle can be seen and grabbed.
    QVERIFY(!style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &plain).isEmpty());

    // A skinned slider with an option that describes no slider keeps the
    // common geometry.
    const CommonGeometry common(style);
    VelQSlider skinned;
    skinned.resize(200, 100);
    // A complex option that is not a slider option carries no range, position or orientation, so
    // the skinned handle cannot be placed from it.
    QStyleOptionComplex notASlider;
    notASlider.rect = skinned.rect();
    QCOMPARE(style->subControlRect(QStyle::CC_Slider, &notASlider, QStyle::SC_SliderHandle, &skinned),
             common.subControlRect(QStyle::CC_Slider, &notASlider, QStyle::SC_SliderHandle, &skinned));
}

// Creates the QApplication before any test runs, which the widgets and the application style need.
// The moc file is included because the class with Q_OBJECT is defined in a source file and not in
// a header.
QTEST_MAIN(tst_VelQSlider)
#include "tst_velqslider.moc"
