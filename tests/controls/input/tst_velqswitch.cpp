/*
 * Drives a real switch widget through loading, painting, clicks, keys, resizing and deletion, and
 * checks both its internal state and the pixels it draws. Most tests build a switch from JSON with
 * loadedSwitch(), act on it, render it over magenta and look for the bounding box of one exact
 * knob colour or of blue or red text. The flat colours are loaded once into the shared resource
 * manager before the first test, so the tests depend on that setup having run. After a test or
 * data row, cleanup() fails it if Qt warnings were collected.
 */
#include "../skinpackage.h"
#include "controls/input/velqswitch.h"
#include "layout/velqcontrolregistry.h"
#include "qtwarningwatch.h"
#include "render.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "testdocument.h"
#include "velqtlib.h"

#include <QAccessible>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QVariantAnimation>
#include <QtTest>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <climits>
#include <memory>

using namespace VelQtLib;
using VelQtTest::parse;

namespace {

// These have to equal the colours loaded in initTestCase(), because colourBounds() compares whole
// pixels, alpha included. The knob colours differ in green alone: 255 plain, 192 hovered, 128
// pressed and 64 disabled. Even the darkest is above the green limit of 40 in inkBounds(), so a
// knob is not taken for text.
constexpr QRgb kTrack = 0xFF000000;
constexpr QRgb kKnob = 0xFF00FF00;
constexpr QRgb kKnobHover = 0xFF00C000;
constexpr QRgb kKnobPressed = 0xFF008000;
constexpr QRgb kKnobDisabled = 0xFF004000;

// Track black, knob green by state, left text blue, right text red.
const char kStyles[] = R"([["track",0,0],["knob",0,2],["knobHover",0,3],["knobPressed",0,4],
                           ["knobDisabled",0,5],["blueText",0,6],["redText",0,7]])";

// A switch with the test styles and the given "attr" (none when empty).
std::unique_ptr<VelQSwitch> loadedSwitch(const QString &attr, const QSize &size = QSize(100, 30))
{
    auto control = std::make_unique<VelQSwitch>();
    control->resize(size);
    // Leaving "attr" out is not the same as passing an empty object: without it the switch keeps
    // its built-in labels, while an "attr" lacking the text keys empties them. The two-argument
    // arg() fills both places in one pass, so a percent mark with a digit inside attr stays plain
    // text.
    const QString node = attr.isEmpty() ? QStringLiteral(R"({"style":%1})").arg(QLatin1String(kStyles))
                                        : QStringLiteral(R"({"style":%1,"attr":%2})").arg(QLatin1String(kStyles), attr);
    control->loadFromJson(parse(node));
    return control;
}

// Grows a rectangle by each matching pixel. The result is a null rectangle when nothing matches,
// which callers use to test for absence. It is a bounding box, so it does not prove that the area
// inside is filled.
QRect colourBounds(const QImage &image, QRgb colour)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Finds the plain knob colour only. A hovered, pressed or disabled knob has another colour and
// gives a null rectangle here; for those, call colourBounds() with the colour of that state.
QRect knobBounds(QWidget *widget)
{
    return colourBounds(VelQtTest::renderWidget(widget, Qt::magenta), kKnob);
}

// Text ink of one primary colour over the black track: that channel lit,
// the other two dark.
QRect inkBounds(const QImage &image, bool blue)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Blue stands for the left text and red for the right, as kStyles assigns them, so
            // callers can pass the on state straight in as the blue flag.
            const int lit = blue ? qBlue(p) : qRed(p);
            const int other = blue ? qRed(p) : qBlue(p);
            // The limits leave room for smoothed glyph edges: blue ink blended half into the black
            // track is about (0, 0, 128) and counts, while a faint (0, 0, 60) does not. The
            // magenta backdrop is (255, 0, 255), so its second lit channel rules it out.
            if (lit > 80 && other < 40 && qGreen(p) < 40)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QPoint centre(QWidget *widget)
{
    return widget->rect().center();
}

// The knob offsets the switch paints, in order.
class PaintRecorder : public QObject
{
public:
    // The recorder does not own the switch and keeps a plain pointer to it. Declare it after the
    // switch in a test, so that it is destroyed first.
    explicit PaintRecorder(VelQSwitch *control)
        : m_control(control)
    {
        control->installEventFilter(this);
    }

    QList<int> offsets;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter runs before the widget handles the event, so this reads the offset as it stands
        // when the paint is about to start.
        if (watched == m_control && event->type() == QEvent::Paint)
            offsets << m_control->d()->knobOffset();
        // Returning false lets the paint go on to the switch. Returning true would swallow it and
        // leave the widget undrawn.
        return false;
    }

private:
    VelQSwitch *m_control;
};

// Equal neighbours are allowed, since two paints may fall on the same pixel: 71 71 40 0 passes as
// falling, 71 40 41 does not. A list of no or one value passes too, so callers also check the ends
// or the length of the list.
bool isMonotonic(const QList<int> &values, bool rising)
{
    for (int i = 1; i < values.size(); ++i) {
        if (rising ? values.at(i) < values.at(i - 1) : values.at(i) > values.at(i - 1))
            return false;
    }
    return true;
}

// Used for failure messages, where the plain result of contains() would not tell how far the ink
// strayed.
QString describe(const QRect &r)
{
    return QStringLiteral("ink at %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString joined(const QList<int> &values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once for each row, with cleanup() after
// each of those runs.
class tst_VelQSwitch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void typeNames();
    void defaults();
    void styleSlots_data();
    void styleSlots();
    void attrKeys_data();
    void attrKeys();
    void knobPlacement_data();
    void knobPlacement();
    void labels_data();
    void labels();
    void clickSlidesThenFlips();
    void quickPressesToggleOnce_data();
    void quickPressesToggleOnce();
    void zeroSpeedTogglesOnce();
    void secondToggleDoesNotFlash();
    void deletedMidSlide();
    void idleKnobFollowsTheSize_data();
    void idleKnobFollowsTheSize();
    void resizedWhileSliding();
    void controlStatePicksKnob();
    void eventsStayWithTheSwitch();
    void hostileSizes_data();
    void hostileSizes();
    void setOnSetsTheStateAtOnce_data();
    void setOnSetsTheStateAtOnce();
    void spaceKeyToggles_data();
    void spaceKeyToggles();
    void tabFocusesTheSwitch();
    void stateChangesAreAnnounced();
    void deletedByAToggledListener();
};

void tst_VelQSwitch::initTestCase()
{
    VelQtTest::watchQtWarnings();
    initializeLibrary();
    // The names here are the ones that kStyles and the rows of styleSlots_data() refer to;
    // renaming one breaks them. The text colours are written without alpha and come out opaque:
    // "0000ff" is expected back as #ff0000ff. Drawing images is turned off so that the surfaces
    // are flat fills that can be compared pixel by pixel.
    QVERIFY(VelQResourceManager::instance()->loadStyles(parse(QStringLiteral(R"([
        {"type":1, "name":"track", "drawImg":false, "clr":"ff000000"},
        {"type":1, "name":"knob", "drawImg":false, "clr":"ff00ff00"},
        {"type":1, "name":"knobHover", "drawImg":false, "clr":"ff00c000"},
        {"type":1, "name":"knobPressed", "drawImg":false, "clr":"ff008000"},
        {"type":1, "name":"knobDisabled", "drawImg":false, "clr":"ff004000"},
        {"type":2, "name":"blueText", "clr":"0000ff", "size":12},
        {"type":2, "name":"redText", "clr":"ff0000", "size":12}
    ])"))));
}

void tst_VelQSwitch::cleanup()
{
    // The warnings are fetched after the test body, so a test whose own checks all passed still
    // fails if it made Qt complain, for instance about a bad geometry or painter.
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void tst_VelQSwitch::typeNames()
{
    // Both names must create the same class, and the control reports "qtswitch" whichever one was
    // used.
    for (const char *type : {"qtswitch", "switch"}) {
        std::unique_ptr<QWidget> created(createControl(type, Json::Value(Json::objectValue), nullptr));
        auto *control = qobject_cast<VelQSwitch *>(created.get());
        QVERIFY2(control, type);
        QCOMPARE(control->typeName(), QStringLiteral("qtswitch"));
        QVERIFY(control->d()->animation());
        // The switch being the animation's parent is what ties their lifetimes together: deleting
        // the switch deletes the animation, which deletedMidSlide() relies on.
        QCOMPARE(control->d()->animation()->parent(), control);
    }
}

// A node without "attr": the built-in labels, knob and the on state.
void tst_VelQSwitch::defaults()
{
    const auto control = loadedSwitch(QString());
    const VelQSwitchImpl *d = control->d();
    QCOMPARE(d->leftText, QStringLiteral("On"));
    QCOMPARE(d->rightText, QStringLiteral("Off"));
    QCOMPARE(d->thumbSize, QSize(25, 25));
    QCOMPARE(d->margin, 2);
    QCOMPARE(d->speed, 300);
    QVERIFY(!d->isOff);
    // With a margin of 2 and a knob 25 wide, the on position in a switch 100 wide is 100 - 25 - 2
    // = 73.
    QCOMPARE(knobBounds(control.get()), QRect(73, 2, 25, 25));
    QVERIFY(!inkBounds(VelQtTest::renderWidget(control.get(), Qt::magenta), true).isNull());
}

void tst_VelQSwitch::styleSlots_data()
{
    QTest::addColumn<QString>("styles");
    // Track, knobs 0-3, left text, right text: fill or text colours.
    QTest::addColumn<QStringList>("expected");

    // White is what a skin slot holds when no record has touched it, and "-" stands for a text
    // style whose colour was left invalid.
    const QString w = QStringLiteral("#ffffffff");
    const QString none = QStringLiteral("-");
    const QString g = QStringLiteral("#ff00ff00");
    const QString h = QStringLiteral("#ff00c000");
    const QString p = QStringLiteral("#ff008000");
    const QString k = QStringLiteral("#ff000000");
    const QString blue = QStringLiteral("#ff0000ff");
    const QString red = QStringLiteral("#ffff0000");
    const QString off = QStringLiteral("off");

    // The last number of a record picks the slot: 0 is the track, 2 all four knobs, 3 to 5 the
    // hovered, pressed and disabled knob, 6 the left text and 7 the right text. Knob codes 3 to 5
    // therefore land in knobs[1] to knobs[3].
    QTest::newRow("none") << "[]" << QStringList{w, w, w, w, w, none, none};
    QTest::newRow("track") << R"([["track",0,0]])" << QStringList{k, w, w, w, w, none, none};
    QTest::newRow("knob fans out") << R"([["knob",0,2]])" << QStringList{w, g, g, g, g, none, none};
    QTest::newRow("single knob states") << R"([["knob",0,2],["knobHover",0,3],["knobPressed",0,4],["track",0,5]])"
                                        << QStringList{w, g, h, p, k, none, none};
    // Records apply in order, and code 2 writes all four knobs. Coming after the hover record it
    // wipes that one out, so a style list has to name the general knob first and the single states
    // after it.
    QTest::newRow("fan-out after hover overwrites") << R"([["knobHover",0,3],["knob",0,2]])"
                                                    << QStringList{w, g, g, g, g, none, none};
    QTest::newRow("texts") << R"([["blueText",0,6],["redText",0,7]])" << QStringList{w, w, w, w, w, blue, red};
    // Codes 1, -1, 8 and 9 belong to no slot. Such a record must change nothing, even when its
    // style name is known.
    QTest::newRow("ignored codes") << R"([["track",0,1],["track",0,-1],["track",0,8],["blueText",0,9]])"
                                   << QStringList{w, w, w, w, w, none, none};
    // A name that is not found leaves the slot as the earlier record set it, rather than clearing
    // it.
    QTest::newRow("unknown name keeps the record") << R"([["knob",0,2],["nope",0,2]])"
                                                   << QStringList{w, g, g, g, g, none, none};
    // The names "empty" and "emptyRect" are not among the styles loaded by this test, yet they are
    // recognised: they disable the slot instead of being skipped like an unknown name. Code 4 is
    // the pressed knob, so knobs[2] reads as off.
    QTest::newRow("empty switches a surface off") << R"([["track",0,0],["empty",0,0],["emptyRect",0,4]])"
                                                  << QStringList{off, w, w, off, w, none, none};
}

void tst_VelQSwitch::styleSlots()
{
    QFETCH(QString, styles);
    QFETCH(QStringList, expected);
    VelQSwitch control;
    control.loadFromJson(parse(QStringLiteral(R"({"style":%1})").arg(styles)));
    const VelQSwitchImpl *d = control.d();
    // The enabled flag is looked at before the colour, so a disabled surface reads as "off"
    // whatever fill colour it still holds.
    const auto skin = [](const VelQSkinStyle &s) {
        return s.enabled ? s.fill.color.name(QColor::HexArgb) : QStringLiteral("off");
    };
    const auto text = [](const VelQTextStyle &t) {
        return t.color.isValid() ? t.color.name(QColor::HexArgb) : QStringLiteral("-");
    };
    const QStringList actual{skin(d->track),         skin(d->knobs[0]),        skin(d->knobs[1]), skin(d->knobs[2]),
                             skin(d->knobs[3]),      text(d->leftTextStyle), text(d->rightTextStyle)};
    QCOMPARE(actual, expected);
}

void tst_VelQSwitch::attrKeys_data()
{
    QTest::addColumn<QString>("attr");
    QTest::addColumn<QString>("leftText");
    QTest::addColumn<QString>("rightText");
    QTest::addColumn<QSize>("thumb");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("margin");
    QTest::addColumn<bool>("on");

    // Each row loads over a switch that has read
    // {"thumbW":10,"thumbH":12,"speed":50,"margin":4,"on":0}.
    QTest::newRow("no attr keeps everything") << QString() << "" << "" << QSize(10, 12) << 50 << 4 << false;
    // Missing keys are not all treated alike. Once "attr" is present, absent texts become empty
    // and an absent thumb goes back to 25 by 25, while speed, margin and the on state keep what
    // the first load gave them.
    QTest::newRow("empty attr: texts empty, thumb built-in, rest kept")
        << "{}" << "" << "" << QSize(25, 25) << 50 << 4 << false;
    QTest::newRow("every key") << R"({"leftText":"L","rightText":"R","thumbW":7,"thumbH":9,"speed":80,
                                    "margin":1,"on":1})"
                               << "L" << "R" << QSize(7, 9) << 80 << 1 << true;
    QTest::newRow("left text only") << R"({"leftText":"L"})" << "L" << "" << QSize(25, 25) << 50 << 4 << false;
    QTest::newRow("on as a bool") << R"({"on":true})" << "" << "" << QSize(25, 25) << 50 << 4 << true;
    QTest::newRow("on zero") << R"({"on":0})" << "" << "" << QSize(25, 25) << 50 << 4 << false;
    // Nothing is converted between kinds: the string "9" is not a width and the string "1" is not
    // on. The outcome equals that of an empty "attr".
    QTest::newRow("wrong kinds read as absent") << R"({"leftText":5,"thumbW":"9","speed":"80","margin":[1],"on":"1"})"
                                                << "" << "" << QSize(25, 25) << 50 << 4 << false;
    QTest::newRow("negative speed is no time") << R"({"speed":-5})" << "" << "" << QSize(25, 25) << 0 << 4 << false;
    // 1e12 does not fit an int, so the value is held at the largest int instead of wrapping round
    // to something negative.
    QTest::newRow("huge speed") << R"({"speed":1e12})" << "" << "" << QSize(25, 25) << INT_MAX << 4 << false;
    QTest::newRow("negative thumb is empty") << R"({"thumbW":-3,"thumbH":-2147483648})" << "" << ""
                                             << QSize(0, 0) << 50 << 4 << false;
    // Thumb and margin stop at QWIDGETSIZE_MAX, which is 16777215. With all of them at that bound,
    // width, thumb and twice the margin still add up to well under the int limit, so placing the
    // knob cannot overflow.
    QTest::newRow("huge thumb and margin are bounded") << R"({"thumbW":1e10,"thumbH":2147483647,"margin":1e10})"
                                                       << "" << ""
                                                       << QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) << 50
                                                       << QWIDGETSIZE_MAX << false;
    QTest::newRow("hugely negative margin is bounded") << R"({"margin":-2147483648})" << "" << "" << QSize(25, 25)
                                                       << 50 << -QWIDGETSIZE_MAX << false;
}

void tst_VelQSwitch::attrKeys()
{
    QFETCH(QString, attr);
    QFETCH(QString, leftText);
    QFETCH(QString, rightText);
    QFETCH(QSize, thumb);
    QFETCH(int, speed);
    QFETCH(int, margin);
    QFETCH(bool, on);

    // This first load moves the numbers and the state away from the built-in values, so a row can
    // tell "kept" from "reset". A speed of 50 after the second load was kept, where a reset would
    // give 300.
    auto control = loadedSwitch(QStringLiteral(R"({"thumbW":10,"thumbH":12,"speed":50,"margin":4,"on":0})"));
    QVERIFY(control->loadFromJson(parse(attr.isEmpty() ? QStringLiteral("{}")
                                                           : QStringLiteral(R"({"attr":%1})").arg(attr))));
    const VelQSwitchImpl *d = control->d();
    QCOMPARE(d->leftText, leftText);
    QCOMPARE(d->rightText, rightText);
    QCOMPARE(d->thumbSize, thumb);
    QCOMPARE(d->speed, speed);
    QCOMPARE(d->margin, margin);
    QCOMPARE(!d->isOff, on);
}

void tst_VelQSwitch::knobPlacement_data()
{
    QTest::addColumn<QString>("attr");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("knob");
    QTest::addColumn<int>("travel");

    // The rows follow travel = width - thumb width - 2 x margin: here 100 - 25 - 4 = 71. The
    // knob's left edge is the margin while off, and margin + travel while on, so 2 + 71 = 73.
    QTest::newRow("on, 100 wide") << R"({"on":1})" << QSize(100, 30) << QRect(73, 2, 25, 25) << 71;
    QTest::newRow("off, 100 wide") << R"({"on":0})" << QSize(100, 30) << QRect(2, 2, 25, 25) << 71;
    QTest::newRow("own thumb and margin, on") << R"({"on":1,"margin":5,"thumbW":10,"thumbH":8})" << QSize(60, 30)
                                              << QRect(45, 5, 10, 8) << 40;
    QTest::newRow("no margin, on") << R"({"on":1,"margin":0})" << QSize(100, 30) << QRect(75, 0, 25, 25) << 75;
    // Narrower than both margins and the knob: the knob stays at the margin
    // and runs off the right edge.
    QTest::newRow("narrow, on") << R"({"on":1})" << QSize(20, 30) << QRect(2, 2, 18, 25) << 0;
    QTest::newRow("narrow, off") << R"({"on":0})" << QSize(20, 30) << QRect(2, 2, 18, 25) << 0;
    // 29 - 25 - 4 is exactly 0: the narrowest width that shows the whole knob with both margins.
    QTest::newRow("just wide enough") << R"({"on":1})" << QSize(29, 30) << QRect(2, 2, 25, 25) << 0;
}

void tst_VelQSwitch::knobPlacement()
{
    QFETCH(QString, attr);
    QFETCH(QSize, size);
    QFETCH(QRect, knob);
    QFETCH(int, travel);
    const auto control = loadedSwitch(attr, size);
    QCOMPARE(control->d()->travel(), travel);
    QCOMPARE(knobBounds(control.get()), knob);
}

void tst_VelQSwitch::labels_data()
{
    QTest::addColumn<QString>("attr");
    // Where each text's ink must lie (null: no ink of that colour).
    QTest::addColumn<QRect>("leftBox");
    QTest::addColumn<QRect>("rightBox");

    // The label box is the knob's size: at the margin while on, at the
    // right edge while off.
    QTest::newRow("on shows the left text at the margin") << R"({"leftText":"On","rightText":"Off","on":1})"
                                                          << QRect(2, 2, 25, 25) << QRect();
    // The right label's box does not keep the margin at the right edge: it starts at 100 - 25 =
    // 75, two pixels further right than the knob would be while on. The margin does apply at the
    // top.
    QTest::newRow("off shows the right text at the right edge") << R"({"leftText":"On","rightText":"Off","on":0})"
                                                                << QRect() << QRect(75, 2, 25, 25);
    QTest::newRow("left text only, off: empty label") << R"({"leftText":"On","on":0})" << QRect() << QRect();
    QTest::newRow("left text only, on") << R"({"leftText":"On","on":1})" << QRect(2, 2, 25, 25) << QRect();
    // The box follows the thumb's size: left edge 100 - 30 = 70, top at the margin of 4.
    QTest::newRow("own thumb, off") << R"({"rightText":"x","on":0,"thumbW":30,"thumbH":20,"margin":4})"
                                    << QRect() << QRect(70, 4, 30, 20);
}

void tst_VelQSwitch::labels()
{
    QFETCH(QString, attr);
    QFETCH(QRect, leftBox);
    QFETCH(QRect, rightBox);
    const auto control = loadedSwitch(attr);
    const QImage image = VelQtTest::renderWidget(control.get(), Qt::magenta);
    const QRect blue = inkBounds(image, true);
    const QRect red = inkBounds(image, false);
    // Comparing the null states first catches a label that is missing as well as one that should
    // not be there. The checks below then need to handle just the labels that are expected.
    QCOMPARE(blue.isNull(), leftBox.isNull());
    QCOMPARE(red.isNull(), rightBox.isNull());
    if (!leftBox.isNull())
        QVERIFY2(leftBox.contains(blue), qPrintable(describe(blue)));
    if (!rightBox.isNull())
        QVERIFY2(rightBox.contains(red), qPrintable(describe(red)));
}

void tst_VelQSwitch::clickSlidesThenFlips()
{
    const auto control = loadedSwitch(QStringLiteral(R"({"leftText":"On","rightText":"Off","on":1,"speed":150})"));
    control->show();
    QVERIFY(QTest::qWaitForWindowExposed(control.get()));
    const VelQSwitchImpl *d = control->d();
    QCOMPARE(knobBounds(control.get()), QRect(73, 2, 25, 25));

    // Attached after the window is exposed and before the click, so the list starts with the
    // resting position and covers the whole slide.
    PaintRecorder recorder(control.get());
    QSignalSpy toggled(control.get(), &VelQSwitch::toggled);
    QTest::mouseClick(control.get(), Qt::LeftButton, Qt::NoModifier, centre(control.get()));
    QVERIFY(d->isAnimating);
    QCOMPARE(d->animation()->state(), QAbstractAnimation::Running);
    // Sliding, the switch is still on: the left label shows.
    QVERIFY(!d->isOff);
    QVERIFY(control->isOn());
    QCOMPARE(toggled.count(), 0);
    QVERIFY(!inkBounds(VelQtTest::renderWidget(control.get(), Qt::magenta), true).isNull());

    // The state flips and toggled() is sent when the slide ends, not at the click. From here on
    // the label, the knob and the signal's argument must all agree on off.
    QTRY_VERIFY(!d->isAnimating);
    QVERIFY(d->isOff);
    QVERIFY(!control->isOn());
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.first().first().toBool(), false);
    QCOMPARE(knobBounds(control.get()), QRect(2, 2, 25, 25));
    QVERIFY(inkBounds(VelQtTest::renderWidget(control.get(), Qt::magenta), true).isNull());
    QVERIFY(!inkBounds(VelQtTest::renderWidget(control.get(), Qt::magenta), false).isNull());
    // From the far end to the margin, never back.
    QVERIFY(!recorder.offsets.isEmpty());
    // 71 is the full travel at 100 wide and 0 is the margin. Checking both ends and the direction
    // rules out a jump to the destination followed by a slide back.
    QCOMPARE(recorder.offsets.first(), 71);
    QCOMPARE(recorder.offsets.last(), 0);
    QVERIFY2(isMonotonic(recorder.offsets, false), qPrintable(joined(recorder.offsets)));
}

void tst_VelQSwitch::quickPressesToggleOnce_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("speed");
    QTest::newRow("two presses while sliding") << false << 300;
    QTest::newRow("double click while sliding") << true << 300;
    // The slide is over before the double click arrives.
    QTest::newRow("double click, no slide") << true << 0;
}

void tst_VelQSwitch::quickPressesToggleOnce()
{
    QFETCH(bool, doubleClick);
    QFETCH(int, speed);
    const auto control = loadedSwitch(QStringLiteral(R"({"on":1,"speed":%1})").arg(speed));
    control->show();
    QVERIFY(QTest::qWaitForWindowExposed(control.get()));
    const VelQSwitchImpl *d = control->d();
    QSignalSpy toggled(control.get(), &VelQSwitch::toggled);
    const QPoint at = centre(control.get());

    // What the platform sends for a double click: press, release, double
    // click, release.
    QTest::mousePress(control.get(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(control.get(), Qt::LeftButton, Qt::NoModifier, at);
    if (doubleClick)
        QTest::mouseDClick(control.get(), Qt::LeftButton, Qt::NoModifier, at);
    else
        QTest::mousePress(control.get(), Qt::LeftButton, Qt::NoModifier, at);
    // Read straight after the second press: at 300 ms the first slide is still under way, and at 0
    // it has already ended.
    QCOMPARE(d->isAnimating, speed > 0);
    // The second press only shows the pressed knob, whichever kind it is.
    QCOMPARE(d->state(), StatePressed);
    QVERIFY(!colourBounds(VelQtTest::renderWidget(control.get(), Qt::magenta), kKnobPressed).isNull());
    QTest::mouseRelease(control.get(), Qt::LeftButton, Qt::NoModifier, at);

    QTRY_VERIFY(!d->isAnimating);
    QCOMPARE(d->animation()->state(), QAbstractAnimation::Stopped);
    QVERIFY(d->isOff);
    QCOMPARE(knobBounds(control.get()), QRect(2, 2, 25, 25));
    // One toggle, although two presses arrived. A second one would have put the switch back to on.
    QCOMPARE(toggled.count(), 1);
}

void tst_VelQSwitch::zeroSpeedTogglesOnce()
{
    const auto control = loadedSwitch(QStringLiteral(R"({"on":1,"speed":0})"));
    control->show();
    QVERIFY(QTest::qWaitForWindowExposed(control.get()));
    const VelQSwitchImpl *d = control->d();
    // Three rounds, so that the switch goes both ways and starts again from the state it began in.
    // The last round shows that an instant slide leaves nothing behind that blocks the next.
    for (const bool off : {true, false, true}) {
        QTest::mouseClick(control.get(), Qt::LeftButton, Qt::NoModifier, centre(control.get()));
        QTRY_COMPARE(d->animation()->state(), QAbstractAnimation::Stopped);
        QVERIFY(!d->isAnimating);
        QCOMPARE(d->isOff, off);
        QCOMPARE(knobBounds(control.get()), off ? QRect(2, 2, 25, 25) : QRect(73, 2, 25, 25));
    }
}

// The stopped animation keeps its last time; setting the next slide's
// values there must not paint the knob at its destination first.
void tst_VelQSwitch::secondToggleDoesNotFlash()
{
    const auto control = loadedSwitch(QStringLiteral(R"({"on":1,"speed":80})"));
    control->show();
    QVERIFY(QTest::qWaitForWindowExposed(control.get()));
    const VelQSwitchImpl *d = control->d();
    QTest::mouseClick(control.get(), Qt::LeftButton, Qt::NoModifier, centre(control.get()));
    QTRY_VERIFY(!d->isAnimating);
    QVERIFY(d->isOff);

    // Recorder and spy are made after the first slide is over, so the first entry in each belongs
    // to the second slide.
    PaintRecorder recorder(control.get());
    QSignalSpy values(d->animation(), &QVariantAnimation::valueChanged);
    QTest::mouseClick(control.get(), Qt::LeftButton, Qt::NoModifier, centre(control.get()));
    QTRY_VERIFY(!d->isAnimating);
    QVERIFY(!d->isOff);
    // The first slide ended at 0. If the new end value took effect at the animation's old time, 71
    // would show up here before the slide began.
    QCOMPARE(recorder.offsets.first(), 0);
    QCOMPARE(recorder.offsets.last(), 71);
    QVERIFY2(isMonotonic(recorder.offsets, true), qPrintable(joined(recorder.offsets)));
    QVERIFY(!values.isEmpty());
    // The signal is checked as well as the paints, because a wrong value that is replaced before
    // the next repaint would not appear among the recorded offsets.
    QCOMPARE(values.first().first().toInt(), 0);
}

void tst_VelQSwitch::deletedMidSlide()
{
    auto control = loadedSwitch(QStringLiteral(R"({"on":1,"speed":1000})"));
    control->show();
    QVERIFY(QTest::qWaitForWindowExposed(control.get()));
    // Held in a QPointer because the animation dies with the switch. The pointer turns null by
    // itself, where a plain one would be left dangling for the check after the reset.
    QPointer<QVariantAnimation> animation = control->d()->animation();
    QTest::mouseClick(control.get(), Qt::LeftButton, Qt::NoModifier, centre(control.get()));
    // A few steps in, then gone.
    QTRY_VERIFY(animation->currentTime() > 0);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    control.reset();
    QVERIFY(animation.isNull());
    // Animation timer ticks that were due find nothing left.
    QTest::qWait(50);
}

void tst_VelQSwitch::idleKnobFollowsTheSize_data()
{
    QTest::addColumn<bool>("on");
    // Painted at each size in turn; the knob drawn at the last.
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QRect>("knob");

    // A document loaded into a shown window is painted at the window's
    // size before the layout gives the switch its own.
    QTest::newRow("on, painted wide before its size") << true << QList<int>{640, 100} << QRect(73, 2, 25, 25);
    QTest::newRow("on, made wider") << true << QList<int>{100, 200} << QRect(173, 2, 25, 25);
    QTest::newRow("on, made narrower") << true << QList<int>{200, 90} << QRect(63, 2, 25, 25);
    QTest::newRow("on, too narrow for the knob") << true << QList<int>{100, 20} << QRect(2, 2, 18, 25);
    // Passing through 20 wide squeezes the travel to 0. The knob must come back to 73, so the
    // squeezed offset may not be taken for the off position.
    QTest::newRow("on, back from too narrow") << true << QList<int>{100, 20, 100} << QRect(73, 2, 25, 25);
    QTest::newRow("off, painted wide before its size") << false << QList<int>{640, 100} << QRect(2, 2, 25, 25);
    QTest::newRow("off, made wider") << false << QList<int>{100, 200} << QRect(2, 2, 25, 25);
}

// While idle the knob sits at the end for its state at the current size.
void tst_VelQSwitch::idleKnobFollowsTheSize()
{
    QFETCH(bool, on);
    QFETCH(QList<int>, widths);
    QFETCH(QRect, knob);
    const auto control = loadedSwitch(QStringLiteral(R"({"on":%1,"speed":0})").arg(on ? 1 : 0),
                                      QSize(widths.first(), 30));
    control->show();
    QVERIFY(QTest::qWaitForWindowExposed(control.get()));
    for (int width : widths) {
        control->resize(width, 30);
        // Called for the painting, not for its result: an offset that is stored while painting can
        // go stale only if the switch was really painted at this width.
        knobBounds(control.get());
    }
    QCOMPARE(knobBounds(control.get()), knob);

    // A toggle after the resizes slides over the current travel.
    QTest::mouseClick(control.get(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QTRY_VERIFY(!control->d()->isAnimating);
    // The toggle reversed the state: a switch that started on now rests at the margin, and one
    // that started off at the margin plus the travel of the last width.
    QCOMPARE(knobBounds(control.get()).left(), on ? 2 : 2 + control->d()->travel());
}

// Resized while sliding, the knob keeps its share of the way and arrives
// at the end for the new size.
void tst_VelQSwitch::resizedWhileSliding()
{
    // At 100000 ms the 71 pixels take about 1.4 seconds each on average. Real time hardly moves
    // the knob, and setCurrentTime() decides where it is.
    const auto control = loadedSwitch(QStringLiteral(R"({"on":0,"speed":100000})"));
    control->show();
    QVERIFY(QTest::qWaitForWindowExposed(control.get()));
    VelQSwitchImpl *d = control->d();
    QTest::mouseClick(control.get(), Qt::LeftButton, Qt::NoModifier, centre(control.get()));
    QVERIFY(d->isAnimating);
    // Half way: 35 of the 71 pixels.
    d->animation()->setCurrentTime(50000);
    // Half of 71 is 35.5, cut to 35 whole pixels. The slide goes from off to on, so this counts
    // from the margin at the left.
    QCOMPARE(knobBounds(control.get()).left(), 2 + 35);

    // The same share of the 171 pixels at 200 wide.
    control->resize(200, 30);
    // The travel is now 200 - 25 - 4 = 171. The pixels already covered are scaled in whole
    // numbers, 35 * 171 / 71 = 84, which puts the knob at 86.
    QCOMPARE(knobBounds(control.get()).left(), 2 + 35 * 171 / 71);
    // Setting the full duration makes the animation finish by itself, so the normal end of a slide
    // runs, including the flip of the state.
    d->animation()->setCurrentTime(100000);
    QTRY_VERIFY(!d->isAnimating);
    QVERIFY(!d->isOff);
    QCOMPARE(knobBounds(control.get()), QRect(173, 2, 25, 25));
}

void tst_VelQSwitch::controlStatePicksKnob()
{
    const auto control = loadedSwitch(QStringLiteral(R"({"on":1,"speed":100000})"));
    // The knob is looked up in the colour of the expected state, so one comparison checks the
    // colour and the place together.
    const auto knobIn = [&control](QRgb colour) { return colourBounds(VelQtTest::renderWidget(control.get(), Qt::magenta), colour); };
    const QRect atRight(73, 2, 25, 25);
    QCOMPARE(knobIn(kKnob), atRight);

    QEvent enter(QEvent::Enter);
    // The events are sent directly and the event loop does not run in between. No animation tick
    // can move the knob, which is why it is still expected at the right after the press has
    // started a slide.
    QCoreApplication::sendEvent(control.get(), &enter);
    QCOMPARE(knobIn(kKnobHover), atRight);

    QMouseEvent press(QEvent::MouseButtonPress, centre(control.get()), centre(control.get()), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control.get(), &press);
    QVERIFY(control->d()->isAnimating);
    QCOMPARE(knobIn(kKnobPressed), atRight);

    QMouseEvent release(QEvent::MouseButtonRelease, centre(control.get()), centre(control.get()), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control.get(), &release);
    // After the release the plain knob is expected, not the hovered one, although no leave event
    // was sent.
    QCOMPARE(knobIn(kKnob), atRight);

    // Disabling outranks the other states, and enabling again brings back the plain knob.
    control->setEnabled(false);
    QCOMPARE(knobIn(kKnobDisabled), atRight);
    control->setEnabled(true);
    QCOMPARE(knobIn(kKnob), atRight);
}

// The QWidget handlers would hand presses on to the parent.
void tst_VelQSwitch::eventsStayWithTheSwitch()
{
    // The counting handlers leave the event accepted, so a press passed on to this parent would
    // still come back as accepted. The counters are what shows that it got there. A double click
    // is covered by the press counter, since QWidget's default for it calls mousePressEvent().
    struct Parent : QWidget
    {
        int presses = 0;
        int releases = 0;
        void mousePressEvent(QMouseEvent *) override { ++presses; }
        void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
    } parent;
    parent.resize(200, 100);
    // Owned by the parent, which lives on the stack and deletes it at the end of the test.
    auto *control = new VelQSwitch(&parent);
    control->resize(100, 30);

    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        QMouseEvent event(type, QPointF(50, 15), QPointF(50, 15), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &event);
        QVERIFY(event.isAccepted());
    }
    QCOMPARE(parent.presses, 0);
    QCOMPARE(parent.releases, 0);
}

void tst_VelQSwitch::hostileSizes_data()
{
    QTest::addColumn<QString>("attr");
    QTest::addColumn<QSize>("size");
    // Each row starts in the on state, so one press has to end in off whatever the sizes are.
    // Nearly all use no slide time; the negative speed is read as 0.
    QTest::newRow("huge thumb") << R"({"thumbW":2147483647,"thumbH":2147483647,"on":1,"speed":0})" << QSize(100, 30);
    QTest::newRow("huge margin") << R"({"margin":2147483647,"on":1,"speed":0})" << QSize(100, 30);
    QTest::newRow("hugely negative margin") << R"({"margin":-2147483648,"on":1,"speed":0})" << QSize(100, 30);
    QTest::newRow("negative speed") << R"({"speed":-100,"on":1})" << QSize(100, 30);
    QTest::newRow("widest widget") << R"({"on":1,"speed":0})" << QSize(QWIDGETSIZE_MAX, 30);
    QTest::newRow("empty widget") << R"({"on":1,"speed":0})" << QSize(0, 0);
}

// Values no layout should hold still paint and toggle quietly.
void tst_VelQSwitch::hostileSizes()
{
    QFETCH(QString, attr);
    QFETCH(QSize, size);
    const auto control = loadedSwitch(attr, size);
    QVERIFY(control->d()->travel() >= 0);
    // A fixed small image, because one as large as the widest row, 16777215 by 30 pixels, would
    // need about 2 GB. It is filled first, as a new QImage holds undefined pixels.
    QImage image(64, 32, QImage::Format_ARGB32);
    image.fill(0);
    control->render(&image);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Sent directly to the switch, so even the 0 by 0 widget gets it without having to be found
    // under a pointer.
    QCoreApplication::sendEvent(control.get(), &press);
    QTRY_VERIFY(!control->d()->isAnimating);
    QVERIFY(control->d()->isOff);
    // Painted once more because off uses another knob position and another label box than the
    // first rendering did.
    control->render(&image);
}

void tst_VelQSwitch::setOnSetsTheStateAtOnce_data()
{
    QTest::addColumn<bool>("startOn");
    QTest::addColumn<bool>("sliding");
    QTest::addColumn<bool>("setTo");
    QTest::addColumn<int>("toggles");

    QTest::newRow("on to off") << true << false << false << 1;
    QTest::newRow("off to on") << false << false << true << 1;
    QTest::newRow("on to on: nothing") << true << false << true << 0;
    QTest::newRow("off to off: nothing") << false << false << false << 0;
    // The state during a slide is the one it set out from.
    QTest::newRow("sliding off, set off") << true << true << false << 1;
    QTest::newRow("sliding off, set on: stays on") << true << true << true << 0;
}

// No slide: the knob is at its end as soon as the call returns.
void tst_VelQSwitch::setOnSetsTheStateAtOnce()
{
    QFETCH(bool, startOn);
    QFETCH(bool, sliding);
    QFETCH(bool, setTo);
    QFETCH(int, toggles);
    const auto control = loadedSwitch(
        QStringLiteral(R"({"leftText":"On","rightText":"Off","on":%1,"speed":100000})").arg(startOn ? 1 : 0));
    control->show();
    QVERIFY(QTest::qWaitForWindowExposed(control.get()));
    const VelQSwitchImpl *d = control->d();
    if (sliding) {
        QTest::mouseClick(control.get(), Qt::LeftButton, Qt::NoModifier, centre(control.get()));
        // Puts the knob half way, far from both ends, so that a call which stopped the slide but
        // left the knob in place would be noticed.
        d->animation()->setCurrentTime(50000);
        QVERIFY(d->isAnimating);
    }
    // Both spies are made after the jump above, which itself changes the animation's value.
    // Anything they hear comes from setOn() or later.
    QSignalSpy toggled(control.get(), &VelQSwitch::toggled);
    QSignalSpy values(d->animation(), &QVariantAnimation::valueChanged);

    control->setOn(setTo);
    QCOMPARE(control->isOn(), setTo);
    QCOMPARE(toggled.count(), toggles);
    if (toggles)
        QCOMPARE(toggled.first().first().toBool(), setTo);
    QVERIFY(!d->isAnimating);
    QCOMPARE(d->animation()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(knobBounds(control.get()), setTo ? QRect(73, 2, 25, 25) : QRect(2, 2, 25, 25));
    // The label of the new state at once.
    const QImage image = VelQtTest::renderWidget(control.get(), Qt::magenta);
    // The on state doubles as the colour choice: on expects blue ink and no red, off the reverse.
    QVERIFY(inkBounds(image, setTo).isValid());
    QVERIFY(inkBounds(image, !setTo).isNull());

    // Nothing left to arrive later.
    QTest::qWait(20);
    // Not even stopping the slide may send a value, since a late one would pull the knob away from
    // its end.
    QVERIFY(values.isEmpty());
    QCOMPARE(toggled.count(), toggles);
}

void tst_VelQSwitch::spaceKeyToggles_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("toggles");

    // "space" a press and release, "repeat" the press of a held space key,
    // "a" a letter.
    QTest::newRow("space") << "space" << 1;
    QTest::newRow("held space repeats nothing") << "space repeat repeat" << 1;
    QTest::newRow("space again while sliding") << "space space" << 1;
    QTest::newRow("a letter") << "a" << 0;
}

void tst_VelQSwitch::spaceKeyToggles()
{
    QFETCH(QString, keys);
    QFETCH(int, toggles);
    // A real parent is needed here because an ignored key travels on to it, as it would in a
    // window with other controls.
    QWidget parent;
    auto *control = new VelQSwitch(&parent);
    control->resize(100, 30);
    control->loadFromJson(parse(QStringLiteral(R"({"style":%1,"attr":{"on":1,"speed":150}})").arg(QLatin1String(kStyles))));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy toggled(control, &VelQSwitch::toggled);
    PaintRecorder recorder(control);
    for (const QString &key : keys.split(QLatin1Char(' '))) {
        if (key == QLatin1String("space")) {
            QTest::keyClick(control, Qt::Key_Space);
        } else if (key == QLatin1String("repeat")) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
            QCoreApplication::sendEvent(control, &repeat);
            // Accepted although it does nothing: a repeat that was ignored would go on to the
            // parent.
            QVERIFY(repeat.isAccepted());
        } else {
            // Other keys go on to the parent, as QWidget sends them.
            QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(control, &letter);
            QVERIFY(!letter.isAccepted());
        }
    }
    // Checked before waiting, while a started slide is still running. For the letter row this
    // shows that no slide began at all.
    QCOMPARE(control->d()->isAnimating, toggles > 0);
    QTRY_VERIFY(!control->d()->isAnimating);
    QCOMPARE(toggled.count(), toggles);
    QCOMPARE(control->isOn(), toggles == 0);
    if (toggles) {
        // With its slide, like a click.
        QVERIFY2(recorder.offsets.size() > 2, qPrintable(joined(recorder.offsets)));
        QVERIFY2(isMonotonic(recorder.offsets, false), qPrintable(joined(recorder.offsets)));
    }
}

void tst_VelQSwitch::tabFocusesTheSwitch()
{
    QWidget window;
    auto *first = new VelQSwitch(&window);
    auto *second = new VelQSwitch(&window);
    second->move(0, 40);
    window.show();
    // Waits for the window to be active and not merely exposed, because a widget has keyboard
    // focus only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    QVERIFY(first->hasFocus());
    // Tab is sent to the window and moves on from its focused child. The order is that of
    // creation, so the second switch follows the first.
    QTest::keyClick(&window, Qt::Key_Tab);
    QVERIFY(second->hasFocus());
    // The focused one toggles by space.
    QTest::keyClick(second, Qt::Key_Space);
    // No "attr" was loaded, so the built-in 300 ms apply and the slide can be seen running right
    // after the key.
    QVERIFY(second->d()->isAnimating);
    QVERIFY(!first->d()->isAnimating);
}

namespace {

struct Announcement
{
    // Kept for comparing addresses and not followed, so an entry does no harm after its object is
    // gone.
    QObject *object;
    bool checkedChanged;
};

// The update handler is a plain function without room for context, so the list it fills has to be
// reachable from outside the test.
QList<Announcement> &announcements()
{
    static QList<Announcement> heard;
    return heard;
}

void recordAnnouncement(QAccessibleEvent *event)
{
    // StateChanged events carry the class cast to below; other types do not, so the type has to be
    // tested first. The event lasts only for the call, which is why its details are copied out.
    if (event->type() == QAccessible::StateChanged)
        announcements() << Announcement{
            event->object(), static_cast<QAccessibleStateChangeEvent *>(event)->changedStates().checked != 0};
}

} // namespace

// Assistive technology hears of each change of state, not of slides or
// calls that change nothing.
void tst_VelQSwitch::stateChangesAreAnnounced()
{
    const auto control = loadedSwitch(QStringLiteral(R"({"on":1,"speed":0})"));
    control->show();
    QVERIFY(QTest::qWaitForWindowExposed(control.get()));
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordAnnouncement);
    // Events reach the handler only while the platform's accessibility is
    // on, which only the platform's side (QPA) can switch on.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    // Cleared after accessibility is switched on, so the counts begin with the calls below.
    announcements().clear();
    const auto heard = [&control] {
        int count = 0;
        // Counts announcements about this switch whose checked state changed, and leaves out other
        // objects and other state changes such as focus.
        for (const Announcement &a : announcements())
            count += a.object == control.get() && a.checkedChanged ? 1 : 0;
        return count;
    };

    control->setOn(true);
    const int unchanged = heard();
    control->setOn(false);
    const int bySetOn = heard();
    QTest::mouseClick(control.get(), Qt::LeftButton, Qt::NoModifier, centre(control.get()));
    QTRY_VERIFY(!control->d()->isAnimating);
    const int byClick = heard();

    // The counts are stored and compared only after the handler and the platform are put back. A
    // failing QCOMPARE returns from the function at once and would otherwise leave both changed
    // for the tests that follow.
    platform->setActive(false);
    QAccessible::installUpdateHandler(previous);
    QCOMPARE(unchanged, 0);
    // The counts add up: setting on while on gives 0, setting off brings it to 1, and the click
    // back to on brings it to 2.
    QCOMPARE(bySetOn, 1);
    QCOMPARE(byClick, 2);
    QVERIFY(control->isOn());
}

// A listener may delete the switch when its slide ends.
void tst_VelQSwitch::deletedByAToggledListener()
{
    // Ownership is given up because the listener deletes the switch; a unique_ptr would delete it
    // a second time.
    auto *control = loadedSwitch(QStringLiteral(R"({"on":1,"speed":30})")).release();
    control->show();
    QVERIFY(QTest::qWaitForWindowExposed(control));
    QPointer<VelQSwitch> alive(control);
    // The deletion happens inside the switch's own signal, so the code that sends toggled() must
    // not touch the switch once the signal returns. The same holds for the animation, which goes
    // with it.
    connect(control, &VelQSwitch::toggled, control, [control] { delete control; });
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, centre(control));
    QTRY_VERIFY(alive.isNull());
    // Gives events still queued from the slide time to run after the deletion.
    QTest::qWait(20);
}

QTEST_MAIN(tst_VelQSwitch)
#include "tst_velqswitch.moc"
