/*
 * Tests the group box by comparing its picture pixel by pixel with one worked out in the test, and
 * by reading the settings that loading JSON leaves behind. The frame line depends on the title's
 * font height and width, so the setup first looks for a font size and a text with known measures;
 * tests that need exact frame coordinates skip themselves when there is none. A red border, a blue
 * title and a magenta ground keep the parts apart when pixels are counted. The styles loaded in
 * the setup are shared by all tests.
 */
#include "../skinpackage.h"
#include "controls/containers/velqgroupbox.h"
#include "layout/velqcontrolregistry.h"
#include "qtwarningwatch.h"
#include "render.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "resources/velqstyles.h"
#include "testdocument.h"
#include "velqtlib.h"

#include <QFontMetrics>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QSet>
#include <QtTest>

#include <memory>

using namespace VelQtLib;
using VelQtTest::parse;
namespace {

// The same value as Qt::magenta, the ground the tests render onto, so a pixel still equal to it
// was not painted.
constexpr QRgb kMarker = 0xFFFF00FF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kBlue = 0xFF0000FF;

using PixelSet = QSet<QPair<int, int>>;

// Compares exactly, alpha included, so blended pixels at the edge of a letter don't count as the
// colour.
PixelSet pixelsOf(const QImage &image, QRgb colour)
{
    PixelSet pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour)
                pixels.insert({x, y});
        }
    }
    return pixels;
}

// The pixels of horizontal and vertical segments, end points included,
// cut to `bounds`.
PixelSet segmentPixels(const QVector<QLine> &segments, const QRect &bounds)
{
    // Being a set, it holds a corner shared by two segments once, so its size can be used as a
    // pixel count.
    PixelSet pixels;
    for (const QLine &line : segments) {
        // Taking the smaller end first lets a segment run either way: (5,7) to (0,7) gives the six
        // pixels x = 0 to 5. A slanting segment would fill its whole bounding rectangle.
        for (int y = qMin(line.y1(), line.y2()); y <= qMax(line.y1(), line.y2()); ++y) {
            for (int x = qMin(line.x1(), line.x2()); x <= qMax(line.x1(), line.x2()); ++x) {
                // In an image 100 pixels high, a segment that ends at y = 100 loses its last
                // pixel, just as painting would.
                if (bounds.contains(x, y))
                    pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

QString describe(const PixelSet &pixels)
{
    // Starts as a null rectangle and grows by one pixel at a time; an empty set is described as "0
    // pixels in (0,0 0x0)".
    QRect bounds;
    for (const auto &p : pixels)
        bounds |= QRect(p.first, p.second, 1, 1);
    return QStringLiteral("%1 pixels in (%2,%3 %4x%5)")
        .arg(pixels.size())
        .arg(bounds.x())
        .arg(bounds.y())
        .arg(bounds.width())
        .arg(bounds.height());
}

std::unique_ptr<VelQGroupBox> loadedBox(const QString &node, const QSize &size = QSize(200, 100))
{
    auto box = std::make_unique<VelQGroupBox>();
    box->resize(size);
    // The result of loading is not checked here; a test that cares about it calls loadFromJson
    // itself.
    box->loadFromJson(parse(node));
    return box;
}

} // namespace

class tst_VelQGroupBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void typeNames();
    void frameAndTitle_data();
    void frameAndTitle();
    void frameLines_data();
    void frameLines();
    void borderColour_data();
    void borderColour();
    void styleSlots_data();
    void styleSlots();
    void attrWithoutTitleReadsNothing_data();
    void attrWithoutTitleReadsNothing();
    void drawIntoOtherRectangle();

private:
    // A font 14 pixels high and a title 40 pixels wide in it, found on this
    // machine's fonts; empty when there is none.
    QString m_title;
    // The style size that gives the 14-pixel height. It is set together with m_title and stays 0
    // when the search finds nothing.
    int m_titleSize = 0;
};

void tst_VelQGroupBox::initTestCase()
{
    VelQtTest::watchQtWarnings();
    initializeLibrary();

    // Fonts differ between machines, so the measures are searched for instead of assumed. Every
    // loop also tests m_title, so the first match ends the search and m_title and m_titleSize stay
    // a matching pair.
    for (int size = 1; size <= 60 && m_title.isEmpty(); ++size) {
        VelQTextStyle style;
        style.size = size;
        const QFontMetrics metrics(fontFromTextStyle(style));
        // A height of 14 puts the top line at half of it, y = 7, the value used throughout the
        // expected coordinates.
        if (metrics.height() != 14)
            continue;
        for (const QString &wide : {QStringLiteral("x"), QStringLiteral("W"), QStringLiteral("n")}) {
            for (int a = 0; a <= 20 && m_title.isEmpty(); ++a) {
                for (int b = 0; b <= 40 && m_title.isEmpty(); ++b) {
                    // Wide letters bring the text near 40 pixels and narrow ones fill the rest:
                    // with an "x" of 7 and an "i" of 3, four of one and four of the other make 28
                    // + 12 = 40.
                    const QString text = wide.repeated(a) + QStringLiteral("i").repeated(b);
                    if (metrics.horizontalAdvance(text) == 40) {
                        m_title = text;
                        m_titleSize = size;
                    }
                }
            }
        }
    }

    // Without a matching font the size falls back to 12, so the styles still load and the tests
    // that don't depend on exact measures can run.
    QVERIFY(VelQResourceManager::instance()->loadStyles(parse(
        QStringLiteral(R"([
            {"type":2, "name":"title", "clr":"0000ff", "size":%1},
            {"type":2, "name":"titleFar", "clr":"0000ff", "size":%1, "hor":2, "ver":2},
            {"type":2, "name":"tRed", "clr":"ff0000", "size":11},
            {"type":1, "name":"A", "drawImg":false, "clr":"ff0000aa"},
            {"type":1, "name":"B", "drawImg":false, "clr":"ff0000bb"}
        ])")
            .arg(m_titleSize > 0 ? m_titleSize : 12))));
}

void tst_VelQGroupBox::cleanup()
{
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void tst_VelQGroupBox::typeNames()
{
    // Both spellings create the same class, and the control reports the longer one whichever was
    // asked for.
    for (const char *type : {"qtgroupbox", "groupbox"}) {
        std::unique_ptr<QWidget> created(createControl(type, Json::Value(Json::objectValue), nullptr));
        auto *box = qobject_cast<VelQGroupBox *>(created.get());
        QVERIFY2(box, type);
        QCOMPARE(box->typeName(), QStringLiteral("qtgroupbox"));
    }
}

void tst_VelQGroupBox::frameAndTitle_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("alignment");
    QTest::newRow("left, centred") << "title" << int(Qt::AlignLeft | Qt::AlignVCenter);
    // Aligned to the far corner, the text shows the box's right and bottom.
    QTest::newRow("right, bottom") << "titleFar" << int(Qt::AlignRight | Qt::AlignBottom);
}

// 200 x 100, a title 40 pixels wide in a font 14 pixels high.
void tst_VelQGroupBox::frameAndTitle()
{
    if (m_title.isEmpty())
        QSKIP("no font on this machine is 14 pixels high with a 40-pixel title");
    QFETCH(QString, style);
    QFETCH(int, alignment);
    const auto box = loadedBox(QStringLiteral(R"({"style":[["%1",0,2]],"attr":{"text":"%2","color":"FF0000"}})")
                                   .arg(style, m_title));
    // Everything below is worked out from this size, so a different measure fails here and not as
    // a puzzling picture. The line starts again at x = 49, which is the text's left edge 7, plus
    // the width 40, plus 2.
    QCOMPARE(box->d()->titleExtent(), QSize(40, 14));
    const QImage image = VelQtTest::renderWidget(box.get(), Qt::magenta);

    // The line through (5,7), (0,7), (0,99), (198,99), (198,7), (49,7).
    const PixelSet line = segmentPixels({QLine(5, 7, 0, 7), QLine(0, 7, 0, 99), QLine(0, 99, 198, 99),
                                         QLine(198, 99, 198, 7), QLine(198, 7, 49, 7)},
                                        image.rect());
    // Left-aligned text covers x = 7 to 46 and never meets the line, which resumes at 49. Aligned
    // right in a box that ends at x = 51 it can paint over the line's first pixels, so the red
    // pixels are not compared for that row.
    if (alignment == int(Qt::AlignLeft | Qt::AlignVCenter)) {
        const PixelSet red = pixelsOf(image, kRed);
        QVERIFY2(red == line, qPrintable(describe(red) + QStringLiteral(" expected ") + describe(line)));
    }

    // The title as Qt draws it into (7, 0, 45, 14), over the same line.
    QImage expected(image.size(), QImage::Format_ARGB32);
    expected.fill(kMarker);
    {
        QPainter painter(&expected);
        painter.setPen(QColor(kRed));
        const QPoint points[] = {{5, 7}, {0, 7}, {0, 99}, {198, 99}, {198, 7}, {49, 7}};
        // The line goes first because the title is blended over it; in the other order the pixels
        // where they meet would differ.
        painter.drawPolyline(points, 6);
        VelQTextStyle text;
        text.size = m_titleSize;
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(QColor(kBlue));
        painter.setFont(fontFromTextStyle(text));
        // The box is 5 pixels wider than the title, which is what makes the left and right
        // alignment give different pictures.
        painter.drawText(QRectF(7, 0, 45, 14), m_title, QTextOption(Qt::Alignment(alignment)));
    }
    // The title is there to compare: ink that is neither marker nor line.
    QVERIFY(pixelsOf(expected, kMarker).size() + line.size() < expected.width() * expected.height() - 20);
    // The painter above ends with its block, so the image is complete when it is compared.
    QCOMPARE(image, expected);
}

void tst_VelQGroupBox::frameLines_data()
{
    QTest::addColumn<QString>("attr");
    QTest::addColumn<QVector<QLine>>("segments");

    // Every row's font is 14 pixels high: the top line lies at y = 7.
    const QLine left(0, 7, 0, 99);
    const QLine right(198, 7, 198, 99);
    const QLine gapLeft(0, 7, 5, 7);
    // With a title of width 0 the line resumes at 7 + 0 + 2 = 9, four pixels after it stopped at
    // 5.
    const QLine narrowGapRight(9, 7, 198, 7);
    const QLine bottom(0, 99, 198, 99);

    QTest::newRow("empty title leaves the 4-pixel gap")
        << R"({"text":"","color":"FF0000"})" << QVector<QLine>{gapLeft, left, bottom, right, narrowGapRight};
    QTest::newRow("size true keeps the bottom line inside")
        << R"({"text":"","color":"FF0000","size":true})"
        << QVector<QLine>{gapLeft, left, bottom, right, narrowGapRight};
    // The bottom line lies at y = 100, outside the control.
    QTest::newRow("size false opens the bottom")
        << R"({"text":"","color":"FF0000","size":false})"
        << QVector<QLine>{gapLeft, QLine(0, 7, 0, 100), QLine(198, 7, 198, 100), narrowGapRight};
    // A number is not accepted as true here: 0 gives the same picture as false. The side lines are
    // listed to y = 100 and cut at 99, so the bottom row shows red at x = 0 and x = 198 but not
    // between them.
    QTest::newRow("size as a number") << R"({"text":"","color":"FF0000","size":0})"
                                      << QVector<QLine>{gapLeft, QLine(0, 7, 0, 100), QLine(198, 7, 198, 100),
                                                        narrowGapRight};
    QTest::newRow("hidden title keeps the 4-pixel gap")
        << R"({"text":"TITLE","color":"FF0000","showText":false})"
        << QVector<QLine>{gapLeft, left, bottom, right, narrowGapRight};
}

void tst_VelQGroupBox::frameLines()
{
    if (m_title.isEmpty())
        QSKIP("no font on this machine is 14 pixels high");
    QFETCH(QString, attr);
    QFETCH(QVector<QLine>, segments);
    const auto box = loadedBox(QStringLiteral(R"({"style":[["title",0,2]],"attr":%1})").arg(attr));
    const QImage image = VelQtTest::renderWidget(box.get(), Qt::magenta);
    const PixelSet expected = segmentPixels(segments, image.rect());
    const PixelSet red = pixelsOf(image, kRed);
    QVERIFY2(red == expected, qPrintable(describe(red) + QStringLiteral(" expected ") + describe(expected)));
    // No title is drawn: the only pixels not the marker are the line's.
    QCOMPARE(pixelsOf(image, kMarker).size() + red.size(), image.width() * image.height());
}

void tst_VelQGroupBox::borderColour_data()
{
    QTest::addColumn<QString>("attr");
    QTest::addColumn<QRgb>("expected");

    QTest::newRow("hex text") << R"({"text":"","color":"FF0000"})" << kRed;
    QTest::newRow("hex text with 0x") << R"({"text":"","color":"0xFF0000"})" << kRed;
    // The leading 80 would be a half-transparent alpha; the border stays opaque.
    QTest::newRow("alpha in text is ignored") << R"({"text":"","color":"80FF0000"})" << kRed;
    QTest::newRow("not hex") << R"({"text":"","color":"zz"})" << kBlack;
    QTest::newRow("number") << R"({"text":"","color":16711680})" << kRed;
    // 4294901760 is 0xFFFF0000, and -65536 has the same low 32 bits, so both rows give the same
    // red.
    QTest::newRow("number with alpha") << R"({"text":"","color":4294901760})" << kRed;
    QTest::newRow("negative number") << R"({"text":"","color":-65536})" << kRed;
    QTest::newRow("-1 is white") << R"({"text":"","color":-1})" << 0xFFFFFFFFu;
    QTest::newRow("fractional number") << R"({"text":"","color":16711680.75})" << kRed;
    // 4294967551 is 2^32 + 255. The low 32 bits are kept, which leaves 0x000000FF, blue.
    QTest::newRow("above 32 bits") << R"({"text":"","color":4294967551})" << kBlue;
    // 1e20 modulo 2^32 is 0x63100000. Dropping the top byte leaves 0x100000, a red of 0x10.
    QTest::newRow("beyond 64 bits") << R"({"text":"","color":1e20})" << qRgb(0x10, 0, 0);
    // A double this large is a multiple of 2^32, so its low bits are all zero and the colour is
    // black.
    QTest::newRow("largest real") << R"({"text":"","color":1.7976931348623157e308})" << kBlack;
    QTest::newRow("array keeps black") << R"({"text":"","color":[255]})" << kBlack;
    QTest::newRow("no colour") << R"({"text":""})" << kBlack;
    // The colour is read only along with a title text, which is why the other rows carry an empty
    // "text".
    QTest::newRow("colour without a title stays black") << R"({"color":"FF0000"})" << kBlack;
}

void tst_VelQGroupBox::borderColour()
{
    QFETCH(QString, attr);
    QFETCH(QRgb, expected);
    auto box = std::make_unique<VelQGroupBox>();
    box->resize(200, 100);
    QVERIFY(box->loadFromJson(parse(QStringLiteral(R"({"attr":%1})").arg(attr))));
    QCOMPARE(box->d()->borderColor.rgba(), expected);
    const QImage image = VelQtTest::renderWidget(box.get(), Qt::magenta);
    // One point on the left line and one on the bottom line. Neither depends on the font's height,
    // so this test needs no matching font.
    QCOMPARE(image.pixel(0, 50), expected);
    QCOMPARE(image.pixel(100, 99), expected);
}

void tst_VelQGroupBox::styleSlots_data()
{
    QTest::addColumn<QString>("styles");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<int>("titleSize");

    // The defaults are read from freshly constructed records, so the rows still hold if the
    // built-in values change.
    const QRgb builtIn = VelQSkinStyle().fill.color.rgba();
    const int builtInSize = VelQTextStyle().size;
    QTest::newRow("none") << "[]" << builtIn << builtInSize;
    QTest::newRow("background and title") << R"([["A",0,0],["tRed",0,2]])" << 0xFF0000AAu << 11;
    QTest::newRow("later entry wins") << R"([["A",0,0],["B",0,0]])" << 0xFF0000BBu << builtInSize;
    QTest::newRow("unknown name keeps the record") << R"([["A",0,0],["nope",0,0]])" << 0xFF0000AAu << builtInSize;
    // The last number of an entry is the slot: 0 sets the background and 2 the title text. Other
    // codes change neither.
    QTest::newRow("codes 1 and 3 ignored") << R"([["A",0,1],["tRed",0,3]])" << builtIn << builtInSize;
    // "A" was loaded as a skin, not as a text style, so the text slot doesn't find it and keeps
    // its record.
    QTest::newRow("skin name in the text slot") << R"([["A",0,2]])" << builtIn << builtInSize;
}

void tst_VelQGroupBox::styleSlots()
{
    QFETCH(QString, styles);
    QFETCH(QRgb, background);
    QFETCH(int, titleSize);
    const auto box = loadedBox(QStringLiteral(R"({"style":%1})").arg(styles));
    QCOMPARE(box->d()->background.fill.color.rgba(), background);
    QCOMPARE(box->d()->titleText.size, titleSize);
}

void tst_VelQGroupBox::attrWithoutTitleReadsNothing_data()
{
    QTest::addColumn<QString>("attr");
    QTest::newRow("no text") << R"({"color":"FF0000","size":false,"showText":false})";
    QTest::newRow("text of the wrong kind") << R"({"text":5,"color":"FF0000","size":false,"showText":false})";
    QTest::newRow("attr of the wrong kind") << R"("text")";
}

void tst_VelQGroupBox::attrWithoutTitleReadsNothing()
{
    QFETCH(QString, attr);
    // A first load sets a title that differs from the default, so the second load can be seen to
    // leave it alone.
    const auto box = loadedBox(QStringLiteral(R"({"attr":{"text":"Old"}})"));
    // Loading still succeeds when the attributes are of the wrong kind; they are passed over, not
    // reported as an error.
    QVERIFY(box->loadFromJson(parse(QStringLiteral(R"({"attr":%1})").arg(attr))));
    const VelQGroupBoxImpl *d = box->d();
    QCOMPARE(d->title, QStringLiteral("Old"));
    QCOMPARE(d->borderColor.rgba(), kBlack);
    // The bottom line's distance from the lower edge. It would not be 1 if "size":false had been
    // read, as that moves the line down to y = 100.
    QCOMPARE(d->bottomInset, 1);
    QVERIFY(d->showTitle);
}

// Drawn into another rectangle the whole picture moves with it, title
// included.
void tst_VelQGroupBox::drawIntoOtherRectangle()
{
    const auto box = loadedBox(QStringLiteral(R"({"style":[["title",0,2]],"attr":{"text":"Title","color":"FF0000"}})"));
    const QImage atOrigin = VelQtTest::renderWidget(box.get(), Qt::magenta);
    QVERIFY(!pixelsOf(atOrigin, kRed).isEmpty());

    // Larger than the box on every side, with margins of 30 pixels left, right and below and 20
    // above, so a part drawn at its old place shows up in the marker area.
    QImage moved(260, 150, QImage::Format_ARGB32);
    moved.fill(kMarker);
    {
        QPainter painter(&moved);
        box->d()->draw(&painter, QRect(30, 20, 200, 100));
    }
    QImage expected(moved.size(), QImage::Format_ARGB32);
    expected.fill(kMarker);
    {
        QPainter painter(&expected);
        // The rendering has the marker colour wherever the box paints nothing, so copying it whole
        // doesn't disturb the comparison.
        painter.drawImage(30, 20, atOrigin);
    }
    QCOMPARE(moved, expected);
}

QTEST_MAIN(tst_VelQGroupBox)
#include "tst_velqgroupbox.moc"
