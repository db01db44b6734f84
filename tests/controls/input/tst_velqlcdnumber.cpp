/*
 * Builds LCD controls from small JSON nodes and checks what reaches the widget and the screen:
 * background fill, digit colour, digit count and shown value. initTestCase() sets the library up
 * and loads two named fills, which the nodes then refer to by name. Most tests get their control
 * from loadedLcd(), then read its properties back or render it over the marker colour and look at
 * pixels. Qt warnings are gathered meanwhile, and cleanup() fails a test that caused one.
 */
#include "controls/input/velqlcdnumber.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqresourcemanager.h"
#include "velqtlib.h"

#include "inputtestsupport.h"
#include "paintcounter.h"
#include "qtwarningwatch.h"

#include <QApplication>
#include <QtTest>

#include <memory>

using namespace VelQtLib;
using namespace InputTest;

namespace {

// Opaque ARGB values, written as QImage::pixel() returns them, so that the corner pixels can be
// compared exactly.
const QRgb kBackground = 0xff000080;
const QRgb kRed = 0xffff0000;

// Gives null when the node yields no LCD control, so callers check the pointer before using it.
// The widget has no parent and belongs to the returned pointer.
std::unique_ptr<VelQLCDNumber> loadedLcd(const QByteArray &node, const QSize &size = QSize(120, 60))
{
    std::unique_ptr<VelQLCDNumber> lcd(qobject_cast<VelQLCDNumber *>(buildNode(parse(node), nullptr)));
    if (lcd)
        lcd->resize(size);
    return lcd;
}

// One red 8 on the navy background.
const char kRedEight[] =
    R"({"type":"qtlcdnumber","style":[["bg",0,0]],"attr":{"digitCount":1,"color":"ff0000","text":"8"}})";

} // namespace

class tst_VelQLCDNumber : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void createdByTypeName();
    // Qt Test calls a slot ending in _data first and then runs the slot of the bare name once for
    // each row it added; the two names must stay in step.
    void backgroundSlot_data();
    void backgroundSlot();
    void digitColour_data();
    void digitColour();
    void digitColourOnlyWhileActive_data();
    void digitColourOnlyWhileActive();
    void digitColourCausesNoRepaintLoop();
    void digitCount_data();
    void digitCount();
    void text_data();
    void text();
    void attrOfWrongKind();
};

void tst_VelQLCDNumber::initTestCase()
{
    // The library comes first, then the styles that nodes look up by name, and the warning watch
    // last, so that only what the tests themselves cause is counted.
    initializeLibrary();
    VelQResourceManager::instance()->loadStyles(parse(R"([
        {"type":1, "name":"bg", "drawImg":false, "clr":"ff000080"},
        {"type":1, "name":"green", "drawImg":false, "clr":"ff008000"}
    ])"));
    VelQtTest::watchQtWarnings();
}

void tst_VelQLCDNumber::cleanup()
{
    // Runs after each data row, so a warning is charged to the row that raised it.
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void tst_VelQLCDNumber::createdByTypeName()
{
    std::unique_ptr<QWidget> widget(createControl("qtlcdnumber", Json::Value(Json::objectValue), nullptr));
    auto *lcd = qobject_cast<VelQLCDNumber *>(widget.get());
    QVERIFY(lcd);
    QCOMPARE(lcd->typeName(), QStringLiteral("qtlcdnumber"));
    // QLCDNumber starts with a raised box frame of its own; 0 shows that the control took it away.
    QCOMPARE(lcd->frameStyle(), 0);
    // An invalid colour stands for "none given" and must stay distinct from black, which is a
    // valid digit colour.
    QVERIFY(!lcd->d()->digitColor.isValid());
}

void tst_VelQLCDNumber::backgroundSlot_data()
{
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<QRgb>("corner");

    QTest::newRow("built-in white") << QByteArray("[]") << QRgb(0xffffffff);
    QTest::newRow("code 0") << QByteArray(R"([["bg",0,0]])") << kBackground;
    QTest::newRow("later entry wins") << QByteArray(R"([["green",0,0],["bg",0,0]])") << kBackground;
    // Only code 0 names the background here, so the other codes leave the built-in white in place.
    QTest::newRow("other codes ignored") << QByteArray(R"([["bg",0,1],["bg",0,4],["bg",0,-1]])") << QRgb(0xffffffff);
    QTest::newRow("unknown name keeps") << QByteArray(R"([["bg",0,0],["nosuch",0,0]])") << kBackground;
    // Nothing paints the corner then: the marker shows through.
    QTest::newRow("empty switches it off") << QByteArray(R"([["bg",0,0],["empty",0,0]])") << kMarker;
}

void tst_VelQLCDNumber::backgroundSlot()
{
    QFETCH(QByteArray, styles);
    QFETCH(QRgb, corner);
    auto lcd = loadedLcd("{\"type\":\"qtlcdnumber\",\"style\":" + styles + "}");
    QVERIFY(lcd);
    const QImage image = render(lcd.get());
    // Opposite corners, (0, 0) and (119, 59) at the default size, show that the fill spans the
    // whole widget.
    QCOMPARE(image.pixel(0, 0), corner);
    QCOMPARE(image.pixel(lcd->width() - 1, lcd->height() - 1), corner);
}

void tst_VelQLCDNumber::digitColour_data()
{
    QTest::addColumn<QByteArray>("color");
    QTest::addColumn<QColor>("expected");

    const QColor red(255, 0, 0);
    QTest::newRow("absent") << QByteArray() << QColor();
    QTest::newRow("hex text") << QByteArray(R"("ff0000")") << red;
    QTest::newRow("hex text with 0x") << QByteArray(R"("0xff0000")") << red;
    QTest::newRow("alpha in text ignored") << QByteArray(R"("80ff0000")") << red;
    // Text without a hex digit reads as 0 and so gives black, unlike an absent key, which leaves
    // the colour invalid.
    QTest::newRow("no digits") << QByteArray(R"("zz")") << QColor(0, 0, 0);
    QTest::newRow("number") << QByteArray("16711680") << red;
    // 4278190335 is 0xff0000ff: the top byte is dropped and 0x0000ff, blue, remains. It does not
    // fit a signed int, so the number must be read wider than that.
    QTest::newRow("number above INT_MAX") << QByteArray("4278190335") << QColor(0, 0, 255);
    QTest::newRow("largest 32-bit number") << QByteArray("4294967295") << QColor(255, 255, 255);
    QTest::newRow("beyond 32 bits saturates") << QByteArray("1e20") << QColor(255, 255, 255);
    // Modulo 2^32, -16711936 is 4278255360 or 0xff00ff00, whose lower 24 bits are green.
    QTest::newRow("negative is two's complement") << QByteArray("-16711936") << QColor(0, 255, 0);
    QTest::newRow("array is no colour") << QByteArray("[255]") << QColor();
}

void tst_VelQLCDNumber::digitColour()
{
    QFETCH(QByteArray, color);
    QFETCH(QColor, expected);
    const QByteArray attr = color.isEmpty() ? QByteArray("{}") : "{\"color\":" + color + "}";
    auto lcd = loadedLcd("{\"type\":\"qtlcdnumber\",\"attr\":" + attr + "}");
    QVERIFY(lcd);
    QCOMPARE(lcd->d()->digitColor, expected);
    // Holds for the rows without a colour too, since an invalid QColor also reports alpha 255.
    QCOMPARE(lcd->d()->digitColor.alpha(), 255);
}

void tst_VelQLCDNumber::digitColourOnlyWhileActive_data()
{
    // The LCD is shown as a window and either is the active window, or
    // another window is, or it is active but disabled. (A hidden widget
    // paints with whatever group the application's active window gives.)
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("red");

    QTest::newRow("active window") << "active" << int(QPalette::Active) << true;
    QTest::newRow("inactive window") << "inactive" << int(QPalette::Inactive) << false;
    QTest::newRow("disabled") << "disabled" << int(QPalette::Disabled) << false;
}

void tst_VelQLCDNumber::digitColourOnlyWhileActive()
{
    QFETCH(QString, situation);
    QFETCH(int, group);
    QFETCH(bool, red);

    auto lcd = loadedLcd(kRedEight);
    QVERIFY(lcd);
    QWidget other;
    lcd->show();
    QApplication::setActiveWindow(lcd.get());
    // The window must really be active before the other cases take that state away; otherwise
    // "inactive" could pass without any change of window.
    QVERIFY(QTest::qWaitForWindowActive(lcd.get()));
    if (situation == QLatin1String("inactive")) {
        other.resize(50, 50);
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Deactivation arrives through the event loop, so the condition is polled and not read
        // once.
        QTRY_VERIFY(!lcd->isActiveWindow());
    }
    if (situation == QLatin1String("disabled"))
        lcd->setEnabled(false);

    // This paint is what puts the digit colour into the palette, so the palette checks below have
    // to follow it.
    const QImage image = render(lcd.get());
    // Confirms that the situation asked for was reached, before any colour is judged by it.
    QCOMPARE(int(lcd->palette().currentColorGroup()), group);
    // A lit 8 is seven segments, each some pixels wide.
    const int segments = image.width() * image.height() - countNear(image, kBackground, 2);
    // Counts whatever differs from the background, in any colour. It proves that the digit is
    // drawn in each row, so that zero red pixels below cannot come from an empty display.
    QVERIFY2(segments > 150, qPrintable(QString::number(segments)));
    const int redPixels = countNear(image, kRed, 40);
    if (red)
        QVERIFY2(redPixels > 150, qPrintable(QString::number(redPixels)));
    else
        QCOMPARE(redPixels, 0);

    // The other groups keep the palette's own colours.
    const QPalette standard = QApplication::palette(lcd.get());
    QCOMPARE(lcd->palette().color(QPalette::Active, QPalette::WindowText).rgba(), kRed);
    QCOMPARE(lcd->palette().color(QPalette::Inactive, QPalette::WindowText),
             standard.color(QPalette::Inactive, QPalette::WindowText));
    QCOMPARE(lcd->palette().color(QPalette::Disabled, QPalette::WindowText),
             standard.color(QPalette::Disabled, QPalette::WindowText));
}

// The digit colour goes into the palette from the paint, where a palette
// that changes schedules another paint: once settled, nothing paints again.
void tst_VelQLCDNumber::digitColourCausesNoRepaintLoop()
{
    auto lcd = loadedLcd(kRedEight);
    QVERIFY(lcd);
    VelQtTest::PaintCounter paints(lcd.get());
    lcd->show();
    QVERIFY(QTest::qWaitForWindowExposed(lcd.get()));
    // The first paint changes the palette and so asks for another. The waits let both pass, one
    // more update() is forced and given 30 ms, and only then is the counter cleared: the following
    // 200 ms must stay without a paint.
    QTRY_VERIFY(paints.count > 0);
    QTest::qWait(50);
    lcd->update();
    QTest::qWait(30);
    paints.count = 0;
    QTest::qWait(200);
    QCOMPARE(paints.count, 0);
}

void tst_VelQLCDNumber::digitCount_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<int>("expected");

    QTest::newRow("absent keeps Qt's 5") << QByteArray("{}") << 5;
    QTest::newRow("3") << QByteArray(R"({"digitCount":3})") << 3;
    QTest::newRow("0") << QByteArray(R"({"digitCount":0})") << 0;
    QTest::newRow("99") << QByteArray(R"({"digitCount":99})") << 99;
    // QLCDNumber limits the count to 0..99 itself but prints a warning when it does, which
    // cleanup() would report. The value therefore has to be clamped before it is handed over.
    QTest::newRow("200 clamped") << QByteArray(R"({"digitCount":200})") << 99;
    QTest::newRow("-3 clamped") << QByteArray(R"({"digitCount":-3})") << 0;
    // Too large for an int, so the limit must be applied before the number is narrowed.
    QTest::newRow("beyond int clamped") << QByteArray(R"({"digitCount":99999999999})") << 99;
    QTest::newRow("a string is no count") << QByteArray(R"({"digitCount":"7"})") << 5;
}

void tst_VelQLCDNumber::digitCount()
{
    QFETCH(QByteArray, attr);
    QFETCH(int, expected);
    auto lcd = loadedLcd("{\"type\":\"qtlcdnumber\",\"attr\":" + attr + "}");
    QVERIFY(lcd);
    QCOMPARE(lcd->digitCount(), expected);
    // The image is not looked at: painting with 0 or 99 digits only has to finish without a
    // warning.
    render(lcd.get());
}

void tst_VelQLCDNumber::text_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<double>("value");

    QTest::newRow("number text") << QByteArray(R"({"text":"42"})") << 42.0;
    QTest::newRow("fraction") << QByteArray(R"({"text":"1.5"})") << 1.5;
    // A JSON number is not converted to text, so the display stays at its initial 0.
    QTest::newRow("a number is no text") << QByteArray(R"({"text":42})") << 0.0;
}

void tst_VelQLCDNumber::text()
{
    QFETCH(QByteArray, attr);
    QFETCH(double, value);
    auto lcd = loadedLcd("{\"type\":\"qtlcdnumber\",\"attr\":" + attr + "}");
    QVERIFY(lcd);
    QCOMPARE(lcd->value(), value);
}

void tst_VelQLCDNumber::attrOfWrongKind()
{
    auto lcd = loadedLcd(R"({"type":"qtlcdnumber","attr":5,"style":[["bg",0,0]]})");
    QVERIFY(lcd);
    // An attr that is no object is passed over without stopping the load: the style list still
    // takes effect and the attributes keep their defaults.
    QCOMPARE(render(lcd.get()).pixel(0, 0), kBackground);
    QVERIFY(!lcd->d()->digitColor.isValid());
    QCOMPARE(lcd->digitCount(), 5);
}

QTEST_MAIN(tst_VelQLCDNumber)
#include "tst_velqlcdnumber.moc"
