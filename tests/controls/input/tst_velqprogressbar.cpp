/*
 * Checks VelQProgressBar from JSON loading through to painted pixels. initTestCase() prepares the
 * library and the colour styles that the documents name, so it has to run before anything is
 * loaded. The paint tests mostly take a bar from loadedBar(), which skins it red and green, render
 * it with renderWidget() and hand the image to fillMismatch() or textPixels(). The other tests
 * read the parsed values and the computed text or rectangle directly through d(). After each test
 * cleanup() turns collected Qt warnings into a failure.
 */
#include "controls/input/velqprogressbar.h"
#include "layout/velqcontrolregistry.h"
#include "velqtlib.h"
#include "paintcounter.h"
#include "qtwarningwatch.h"
#include "../views/viewtestsupport.h"

#include <QtTest>

#include <climits>
#include <memory>

using namespace VelQtLib;
using namespace VelQtTest;

namespace {

// Background red, fill green, text blue (15 pixels).
const char kStyles[] = R"([["red",0,0],["green",0,2],["textBlue",0,4]])";

// Builds a node such as {"style":[...],"attr":{"val":25}} and loads it into a new bar that the
// caller owns. `attr` is the text of a JSON object.
std::unique_ptr<VelQProgressBar> loadedBar(const QByteArray &attr, const QSize &size = QSize(200, 20))
{
    QByteArray node = QByteArray("{\"style\":") + kStyles;
    // An empty `attr` leaves the key out altogether. That is not the same as passing {}, which
    // sets the value to 0 (see attrKeys_data()).
    if (!attr.isEmpty())
        node += ",\"attr\":" + attr;
    node += '}';
    auto bar = std::make_unique<VelQProgressBar>();
    bar->loadFromJson(parse(node.constData()));
    // Sized after loading, so the caller's size is the one that holds.
    bar->resize(size);
    return bar;
}

// Where `image` differs from `fill` green on red. Empty when it matches.
QString fillMismatch(const QImage &image, const QRect &fill)
{
    // Scans row by row and stops at the first difference, so the message names the topmost wrong
    // pixel and the leftmost one in that row.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // QRect(0, 0, 84, 20) covers x from 0 to 83. An empty QRect contains no point, so with
            // QRect() the whole image has to be red.
            const QRgb expected = fill.contains(x, y) ? green.rgb() : red.rgb();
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

// Pixels that neither skin painted: the text.
int textPixels(const QImage &image)
{
    // Compares with the two exact skin colours, so the blended pixels at the edges of glyphs count
    // as text too.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += (pixel != green.rgb() && pixel != red.rgb()) ? 1 : 0;
        }
    }
    return count;
}

} // namespace

// QtTest runs the private slots by name: a slot ending in _data fills the table for the slot it is
// named after, which then runs once per row.
class tst_VelQProgressBar : public QObject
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

    void paintsFill_data();
    void paintsFill();
    void fillRunsFromTheMinimumEnd_data();
    void fillRunsFromTheMinimumEnd();
    void percentText_data();
    void percentText();
    void drawsTheText();
    void disabledLooksTheSame();
    void repaintsOnEveryValue();

};

void tst_VelQProgressBar::initTestCase()
{
    // Watching starts before the library is set up, so that warnings printed during the set-up can
    // be caught as well.
    VelQtTest::watchQtWarnings();
    initializeLibrary();
    loadColourStyles();
}

void tst_VelQProgressBar::cleanup()
{
    // Taken once into a variable, because both the check and its message need the text.
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void tst_VelQProgressBar::registeredUnderBothNames()
{
    for (const char *type : {"qtprogressbar", "progressbar"}) {
        // Created without a parent, so the unique_ptr is the sole owner.
        std::unique_ptr<QWidget> created(createControl(type, Json::Value(Json::objectValue), nullptr));
        // The cast gives null for a widget of another class and for no widget at all, so the next
        // check covers both failures.
        auto *bar = qobject_cast<VelQProgressBar *>(created.get());
        QVERIFY2(bar, type);
        QVERIFY(!bar->parent());
        // Either name leads to the same type name, so it does not show which of the two the bar
        // was created under.
        QCOMPARE(bar->typeName(), QStringLiteral("qtprogressbar"));
    }
}

// The last number of an entry picks the slot: 0 is the background, 2 the fill and 4 the text. "w"
// and 12 are what a slot reports when no entry reached it.
void tst_VelQProgressBar::styleSlots_data()
{
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("fill");
    QTest::addColumn<int>("textSize");

    QTest::newRow("each slot") << QByteArray(R"([["red",0,0],["green",0,2],["textRed",0,4]])") << "r"
                               << "g" << 11;
    // Both slots are written twice. The fill goes from red to blue and the text size from 11 to
    // 15.
    QTest::newRow("later entry wins") << QByteArray(R"([["red",0,2],["blue",0,2],["textRed",0,4],["textBlue",0,4]])")
                                      << "w"
                                      << "b" << 15;
    QTest::newRow("ignored codes") << QByteArray(R"([["red",0,1],["red",0,3],["textRed",0,5],["red",0,-1]])") << "w"
                                   << "w" << 12;
    // A text style under a skin code, or a skin under the text code, leaves the slot as it was.
    QTest::newRow("names of the other kind") << QByteArray(R"([["textRed",0,0],["red",0,4]])") << "w"
                                             << "w" << 12;
}

void tst_VelQProgressBar::styleSlots()
{
    QFETCH(QByteArray, styles);
    QFETCH(QString, background);
    QFETCH(QString, fill);
    QFETCH(int, textSize);
    VelQProgressBar bar;
    QVERIFY(bar.loadFromJson(parse(("{\"style\":" + styles + "}").constData())));
    QCOMPARE(skinLetters(&bar.d()->backgroundSkin, 1), background);
    QCOMPARE(skinLetters(&bar.d()->fillSkin, 1), fill);
    QCOMPARE(bar.d()->textStyle.size, textSize);
}

void tst_VelQProgressBar::attrKeys_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("showText");

    // The bar starts at 30 without text.
    QTest::newRow("no attr keeps the value") << QByteArray("{}") << 30 << false;
    // Once "attr" is an object, a missing "val" reads as 0 and replaces the 30. Without the object
    // nothing is touched.
    QTest::newRow("attr without val empties the bar") << QByteArray(R"({"attr":{}})") << 0 << false;
    QTest::newRow("both keys") << QByteArray(R"({"attr":{"val":42,"showText":true}})") << 42 << true;
    // QProgressBar::setValue() ignores a value outside the range, so the earlier 30 stays.
    QTest::newRow("val above the range is refused") << QByteArray(R"({"attr":{"val":150}})") << 30 << false;
    QTest::newRow("val below the range is refused") << QByteArray(R"({"attr":{"val":-1}})") << 30 << false;
    QTest::newRow("val as text reads as absent, the rest loads")
        << QByteArray(R"({"attr":{"val":"50","showText":true}})") << 0 << true;
    QTest::newRow("showText as text is not read") << QByteArray(R"({"attr":{"showText":"yes","val":7}})") << 7
                                                  << false;
    QTest::newRow("attr not an object") << QByteArray(R"({"attr":5})") << 30 << false;
}

void tst_VelQProgressBar::attrKeys()
{
    QFETCH(QByteArray, node);
    QFETCH(int, value);
    QFETCH(bool, showText);
    VelQProgressBar bar;
    bar.setValue(30);
    // Loading reports success in every row, also where a value is refused or has the wrong type.
    QVERIFY(bar.loadFromJson(parse(node.constData())));
    QCOMPARE(bar.value(), value);
    QCOMPARE(bar.d()->showText, showText);
    // Documents cannot set a range.
    QCOMPARE(bar.minimum(), 0);
    QCOMPARE(bar.maximum(), 100);
}

void tst_VelQProgressBar::paintsFill_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value"); // below the minimum: never set
    QTest::addColumn<QRect>("fill");

    const int h = Qt::Horizontal;
    const QSize wide(200, 20);
    // The filled length is size * (value - minimum) / (maximum - minimum), here 200 * 42 / 100 =
    // 84.
    QTest::newRow("42 of 100") << h << wide << 0 << 100 << 42 << QRect(0, 0, 84, 20);
    QTest::newRow("53 of 100 on 100 pixels") << h << QSize(100, 20) << 0 << 100 << 53 << QRect(0, 0, 53, 20);
    QTest::newRow("full") << h << wide << 0 << 100 << 100 << QRect(0, 0, 200, 20);
    QTest::newRow("fresh bar") << h << wide << 0 << 100 << -1 << QRect();
    QTest::newRow("50-150 at the top") << h << wide << 50 << 150 << 150 << QRect(0, 0, 200, 20);
    QTest::newRow("50-150 in the middle") << h << wide << 50 << 150 << 100 << QRect(0, 0, 100, 20);
    QTest::newRow("50-150 at the bottom") << h << wide << 50 << 150 << 50 << QRect();
    // The value is 50 above the minimum in a span of 200, which gives 200 * 50 / 200 = 50 pixels.
    QTest::newRow("negative minimum") << h << wide << -100 << 100 << -50 << QRect(0, 0, 50, 20);
    // The span is 4294967295, more than an int can hold, and the bar must still come out full.
    QTest::newRow("whole int range") << h << wide << INT_MIN << INT_MAX << INT_MAX << QRect(0, 0, 200, 20);
    // A span of zero has no fraction to show, so nothing is filled even though the value is the
    // maximum.
    QTest::newRow("max equals min") << h << wide << 5 << 5 << 5 << QRect();
    QTest::newRow("fresh bar, max equals min") << h << wide << 5 << 5 << 4 << QRect();

    const int v = Qt::Vertical;
    // A vertical bar fills from the bottom: 50 pixels high, so the top edge is at 200 - 50 = 150.
    QTest::newRow("vertical 25 of 100") << v << QSize(20, 200) << 0 << 100 << 25 << QRect(0, 150, 20, 50);
    QTest::newRow("vertical full") << v << QSize(20, 200) << 0 << 100 << 100 << QRect(0, 0, 20, 200);
    QTest::newRow("vertical fresh bar") << v << QSize(20, 200) << 0 << 100 << -1 << QRect();
}

void tst_VelQProgressBar::paintsFill()
{
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QRect, fill);

    const auto bar = loadedBar(QByteArray(), size);
    bar->setOrientation(Qt::Orientation(orientation));
    // The range comes before the value, since 150 would be refused while the range is still 0-100.
    bar->setRange(minimum, maximum);
    if (value >= minimum)
        bar->setValue(value);
    // Where no value was set, the bar rests one below its minimum: -1 for 0-100 and 4 for 5-5.
    QCOMPARE(bar->value(), value);
    const QString mismatch = fillMismatch(renderWidget(bar.get()), fill);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_VelQProgressBar::fillRunsFromTheMinimumEnd_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<QRect>("fill");

    // 25 of 100, where QProgressBar puts it.
    const int h = Qt::Horizontal;
    const int v = Qt::Vertical;
    QTest::newRow("left to right") << h << false << false << QRect(0, 0, 50, 20);
    QTest::newRow("right to left") << h << true << false << QRect(150, 0, 50, 20);
    QTest::newRow("inverted") << h << false << true << QRect(150, 0, 50, 20);
    // The two reversals cancel out, and the fill is back at the left.
    QTest::newRow("right to left, inverted") << h << true << true << QRect(0, 0, 50, 20);
    QTest::newRow("vertical") << v << false << false << QRect(0, 150, 20, 50);
    QTest::newRow("vertical, inverted") << v << false << true << QRect(0, 0, 20, 50);
    // The layout direction does not matter to a vertical bar.
    QTest::newRow("vertical, right to left") << v << true << false << QRect(0, 150, 20, 50);
}

void tst_VelQProgressBar::fillRunsFromTheMinimumEnd()
{
    QFETCH(int, orientation);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, inverted);
    QFETCH(QRect, fill);

    const bool horizontal = orientation == Qt::Horizontal;
    // The long side is 200 either way, so 25 percent is 50 pixels in each row.
    const auto bar = loadedBar(R"({"val":25})", horizontal ? QSize(200, 20) : QSize(20, 200));
    bar->setOrientation(Qt::Orientation(orientation));
    bar->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    bar->setInvertedAppearance(inverted);
    // The rectangle is checked apart from the painting, so a failure tells wrong geometry from
    // wrong drawing.
    QCOMPARE(bar->d()->fillRect(bar->width(), bar->height()), fill);
    const QString mismatch = fillMismatch(renderWidget(bar.get()), fill);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_VelQProgressBar::percentText_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value"); // below the minimum: never set
    QTest::addColumn<QString>("text");

    QTest::newRow("42 of 100") << 0 << 100 << 42 << "42%";
    QTest::newRow("full") << 0 << 100 << 100 << "100%";
    QTest::newRow("50-150") << 50 << 150 << 100 << "50%";
    QTest::newRow("negative minimum") << -100 << 100 << 100 << "100%";
    QTest::newRow("not reached a percent yet") << 0 << 200 << 1 << "0%";
    // The percentage is cut off, not rounded: 2 * 100 / 3 is 66.67 and reads "66%".
    QTest::newRow("two thirds") << 0 << 3 << 2 << "66%";
    QTest::newRow("whole int range") << INT_MIN << INT_MAX << 0 << "50%";
    // A zero span must not be divided by. It reads "0%", whereas a bar without a value gives empty
    // text.
    QTest::newRow("max equals min") << 5 << 5 << 5 << "0%";
    QTest::newRow("fresh bar") << 0 << 100 << -1 << "";
}

void tst_VelQProgressBar::percentText()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QString, text);
    VelQProgressBar bar;
    bar.setRange(minimum, maximum);
    if (value >= minimum)
        bar.setValue(value);
    // showText is still off here; percentText() builds the text regardless of whether it is drawn.
    QCOMPARE(bar.d()->percentText(), text);
}

void tst_VelQProgressBar::drawsTheText()
{
    const auto plain = loadedBar(R"({"val":42})");
    QCOMPARE(textPixels(renderWidget(plain.get())), 0);

    const auto shown = loadedBar(R"({"val":42,"showText":true})");
    const QImage image = renderWidget(shown.get());
    // A loose lower bound, as the exact number of glyph pixels depends on the font.
    QVERIFY(textPixels(image) > 20);
    // The text lies over the skins; away from it the fill is where it was.
    QCOMPARE(image.pixel(1, 1), green.rgb());
    // 42 percent of 200 pixels fills x from 0 to 83, so 83 is the last green column and 84 the
    // first red one.
    QCOMPARE(image.pixel(83, 18), green.rgb());
    QCOMPARE(image.pixel(84, 18), red.rgb());

    // Half of 50-150 reads the same as 50 of 0-100.
    const auto shifted = loadedBar(R"({"showText":true})");
    shifted->setRange(50, 150);
    shifted->setValue(100);
    const auto half = loadedBar(R"({"val":50,"showText":true})");
    QCOMPARE(renderWidget(shifted.get()), renderWidget(half.get()));

    // A bar without a value shows no text, rather than "-1%".
    const auto fresh = loadedBar(R"({"showText":true})");
    // Loading "attr" without "val" has set the value to 0, which would draw "0%". reset() takes
    // the bar back to having no value.
    fresh->reset();
    QCOMPARE(textPixels(renderWidget(fresh.get())), 0);
}

void tst_VelQProgressBar::disabledLooksTheSame()
{
    const auto bar = loadedBar(R"({"val":42,"showText":true})");
    const QImage enabled = renderWidget(bar.get());
    bar->setEnabled(false);
    // Compares whole images, so greyed text or a changed skin would both show up.
    QCOMPARE(renderWidget(bar.get()), enabled);
}

// QProgressBar skips repaints by the value it painted last, which a bar
// painted from skins never tells it.
void tst_VelQProgressBar::repaintsOnEveryValue()
{
    const auto bar = loadedBar(QByteArray());
    // With this range -1 is an ordinary value and not the mark of a fresh bar.
    bar->setRange(-10, 10);
    bar->setValue(5);
    bar->show();
    QVERIFY(QTest::qWaitForWindowExposed(bar.get()));
    // Attached once the window is exposed, so that paints before this point are not counted.
    VelQtTest::PaintCounter counter(bar.get());
    bar->setValue(-1);
    // Keeps the event loop running until a paint arrives or the time is up, because an update may
    // be delivered later than setValue().
    QTRY_VERIFY(counter.count > 0);
}

// The test class is defined in this source file, so its moc output has to be included below for
// the Q_OBJECT parts to link.
QTEST_MAIN(tst_VelQProgressBar)
#include "tst_velqprogressbar.moc"
