/*
 * Paints with the skin painter into small images and reads the pixels back. Most tests start from
 * a plain green image, call one drawing function and check single pixels as well as the bounding
 * box of all that is no longer green; others paint the same scene with plain Qt calls and compare
 * whole images. The QPainter usually lives in an inner block, so it has ended before pixels are
 * read. initTestCase() must come first: it writes the PNG files and makes their directory the
 * working directory, where the tests find them by bare name.
 */
#include "skin/velqskinpainter.h"

#include "resources/velqstyles.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextOption>

#include <climits>
#include <functional>
#include <random>

using namespace VelQtLib;

// Needed because test data columns are stored by meta type and fetched back with QFETCH.
Q_DECLARE_METATYPE(VelQtLib::VelQSkinStyle)
Q_DECLARE_METATYPE(QImage::Format)

namespace {

// Marker, fill and border use one pure channel each. Neither green nor blue has any red in it, so
// a red part above 0 proves border paint even where antialiasing has blended it.
const QRgb kMarker = qRgb(0, 255, 0);
const QRgb kFill = qRgb(0, 0, 255);
const QRgb kBorder = qRgb(255, 0, 0);
const QRgb kTextColour = qRgb(0, 0, 0);

QImage markerImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(kMarker);
    return image;
}

// The rectangle holding every pixel that differs from the marker.
QRect paintedBounds(const QImage &image, QRgb background = kMarker)
{
    // Starts null, and uniting a null rectangle with another gives the other. An untouched image
    // therefore returns a null rectangle, which callers test with isNull(); changed pixels at (2,
    // 3) and (5, 4) give QRect(2, 3, 4, 2).
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

bool containsColour(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

// The border is off but already has its colour, so a test only has to switch it on, and a border
// drawn by mistake would show up red.
VelQFillStyle solidFill()
{
    VelQFillStyle fill;
    fill.color = QColor(kFill);
    fill.borderColor = QColor(kBorder);
    fill.border = false;
    return fill;
}

VelQTextStyle blackText()
{
    VelQTextStyle style;
    style.color = QColor(kTextColour);
    // A pixel size, not points: textElision() compares it with the font's pixelSize().
    style.size = 14;
    return style;
}

// Colours of the nine pieces of the generated 30 x 30 skin, row by row.
const QRgb kPiece[3][3] = {
    {qRgb(10, 0, 0), qRgb(20, 0, 0), qRgb(30, 0, 0)},
    {qRgb(40, 0, 0), qRgb(50, 0, 0), qRgb(60, 0, 0)},
    {qRgb(70, 0, 0), qRgb(80, 0, 0), qRgb(90, 0, 0)},
};
// An image of random colours and coverage, as Qt's PNG reader gives one
// with alpha: ARGB32, not premultiplied.
QImage translucentNoise(int w, int h, unsigned seed)
{
    // The fixed seed makes a test binary produce the same noise on each run. A third of the pixels
    // are made fully opaque and the others take an alpha from 0 to 255, so blending is tried with
    // full, partial and no coverage.
    std::mt19937 random(seed);
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(int(random() % 256), int(random() % 256), int(random() % 256),
                                       random() % 3 == 0 ? 255 : int(random() % 256)));
    return image;
}

// First column and first row of the centre piece, to see tile boundaries.
const QRgb kStripe = qRgb(200, 200, 0);
const QRgb kIcon = qRgb(255, 0, 255);

} // namespace

// The functions ending in _data fill the table for the test of the same name, which QTest then
// runs once per row.
class tst_VelQSkinPainter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void squareFillBorder_data();
    void squareFillBorder();
    void fillLeavesBorderPen();
    void borderLinesAsQtDrawsThem_data();
    void borderLinesAsQtDrawsThem();
    void roundedFill();
    void roundedFillBorderSides_data();
    void roundedFillBorderSides();
    void gradientFill_data();
    void gradientFill();

    void skinChoosesSurface_data();
    void skinChoosesSurface();
    void opaqueSkinsHideWhatIsUnder_data();
    void opaqueSkinsHideWhatIsUnder();

    void ninePatchStretchesEdges();
    void ninePatchTilesCentre();
    void ninePatchAllSlicesZeroStretchesImage();
    void ninePatchNarrowTargetSkipsInvalidPieces();
    void ninePatchDegenerateCentre_data();
    void ninePatchDegenerateCentre();
    void translucentImagesAsQtDrawsThem_data();
    void translucentImagesAsQtDrawsThem();

    void iconPlacement_data();
    void iconPlacement();

    void textElision_data();
    void textElision();
    void textAlignment_data();
    void textAlignment();
    void horizontalTextOffsets();
    void verticalTextReadsTopToBottom();
    void verticalTextDegenerateSize_data();
    void verticalTextDegenerateSize();
    void textExtentMatchesPaintedText();
    void keptElisionFollowsItsInputs_data();
    void keptElisionFollowsItsInputs();

    void nullPainterPaintsNothing();

private:
    // A member, so that the images outlast initTestCase() and stay readable until the last test
    // has run.
    QTemporaryDir m_dir;
};

void tst_VelQSkinPainter::initTestCase()
{
    // findImage falls back to files in the working directory.
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));

    QImage skin(30, 30, QImage::Format_ARGB32);
    // Integer division picks the piece: pixel (25, 4) gets row 0, column 2, which is kPiece[0][2].
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            skin.setPixel(x, y, kPiece[y / 10][x / 10]);
    QVERIFY(skin.save(QStringLiteral("skin9.png")));

    // Runs after skin9.png is saved, so that file stays unstriped. Indices 10 to 19 cover just the
    // first column and first row of the centre piece; when the centre is tiled, each stripe marks
    // where a tile begins.
    for (int i = 10; i < 20; ++i) {
        skin.setPixel(10, i, kStripe);
        skin.setPixel(i, 10, kStripe);
    }
    QVERIFY(skin.save(QStringLiteral("skin9striped.png")));

    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(kIcon);
    QVERIFY(icon.save(QStringLiteral("icon16.png")));

    // Same measures as the plain images: 30 x 30 to be cut into 10-pixel slices, 16 x 16 for an
    // icon.
    QVERIFY(translucentNoise(30, 30, 9).save(QStringLiteral("noise9.png")));
    QVERIFY(translucentNoise(16, 16, 16).save(QStringLiteral("noise16.png")));
}

void tst_VelQSkinPainter::squareFillBorder_data()
{
    QTest::addColumn<bool>("border");
    QTest::addColumn<int>("borderSize");
    QTest::addColumn<int>("sides"); // bits: 1 left, 2 top, 4 right, 8 bottom
    QTest::addColumn<QRgb>("top");
    QTest::addColumn<QRgb>("bottom");
    QTest::addColumn<QRgb>("left");
    QTest::addColumn<QRgb>("right");

    QTest::newRow("full border") << true << 1 << 15 << kBorder << kBorder << kBorder << kBorder;
    // All sides are asked for, yet a size of 0 must leave the fill untouched instead of giving the
    // thinnest line a pen can draw.
    QTest::newRow("border size 0") << true << 0 << 15 << kFill << kFill << kFill << kFill;
    QTest::newRow("border off") << false << 1 << 15 << kFill << kFill << kFill << kFill;
    QTest::newRow("bottom only") << true << 1 << 8 << kFill << kBorder << kFill << kFill;
    QTest::newRow("right only") << true << 1 << 4 << kFill << kFill << kFill << kBorder;
    // 3 is 1 + 2, so left and top are on.
    QTest::newRow("top and left") << true << 1 << 3 << kBorder << kFill << kBorder << kFill;
}

void tst_VelQSkinPainter::squareFillBorder()
{
    QFETCH(bool, border);
    QFETCH(int, borderSize);
    QFETCH(int, sides);
    QFETCH(QRgb, top);
    QFETCH(QRgb, bottom);
    QFETCH(QRgb, left);
    QFETCH(QRgb, right);

    VelQFillStyle fill = solidFill();
    fill.border = border;
    fill.borderSize = borderSize;
    // The masked bit becomes a bool: with sides at 8, 8 & 1 is 0 and switches the left side off,
    // while 8 & 8 is 8 and switches the bottom on.
    fill.leftBorder = sides & 1;
    fill.topBorder = sides & 2;
    fill.rightBorder = sides & 4;
    fill.bottomBorder = sides & 8;

    // Larger than the 100 x 30 rectangle to the right and below, so that paint running over those
    // edges is caught.
    QImage image = markerImage(110, 40);
    {
        QPainter painter(&image);
        VelQSkinPainter::drawFill(&painter, fill, 0, 0, 100, 30);
    }
    QCOMPARE(image.pixel(50, 0), top);
    // The last row of a 30-pixel height is 29, and the last column of a 100-pixel width is 99.
    QCOMPARE(image.pixel(50, 29), bottom);
    QCOMPARE(image.pixel(0, 15), left);
    QCOMPARE(image.pixel(99, 15), right);
    QCOMPARE(image.pixel(50, 15), kFill);
    // One pixel in from two opposite corners is fill again, so the border is exactly one pixel
    // thick there.
    QCOMPARE(image.pixel(1, 1), kFill);
    QCOMPARE(image.pixel(98, 28), kFill);
    // The outline stays inside the rectangle.
    QCOMPARE(paintedBounds(image), QRect(0, 0, 100, 30));
}

void tst_VelQSkinPainter::borderLinesAsQtDrawsThem_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QRect>("clip");

    // The formats differ in how a pixel is stored and blended, so the border must match Qt's
    // result on each of them.
    for (const auto format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32, QImage::Format_ARGB32,
                              QImage::Format_RGB16}) {
        const QByteArray name = QByteArray::number(int(format));
        QTest::newRow(name + " plain") << format << QPoint() << QRect();
        QTest::newRow(name + " moved") << format << QPoint(3, -2) << QRect();
        // The clip covers columns 20 to 69, while the fill spans 5 to 94. Both horizontal lines
        // are cut at their two ends and the right-hand line at column 94 falls away altogether.
        QTest::newRow(name + " clipped") << format << QPoint(1, 1) << QRect(20, 5, 50, 40);
    }
}

// One-pixel border lines (a translucent colour, so overdrawn pixels would
// show) come out as Qt's own square-capped lines between the corners.
void tst_VelQSkinPainter::borderLinesAsQtDrawsThem()
{
    QFETCH(QImage::Format, format);
    QFETCH(QPoint, offset);
    QFETCH(QRect, clip);

    VelQFillStyle fill = solidFill();
    fill.border = true;
    fill.borderSize = 1;
    fill.borderColor = QColor(255, 0, 0, 120);
    // With one side missing the border cannot be a single closed outline, so it is the separate
    // lines that are compared here.
    fill.leftBorder = false;
    const auto prepare = [&](QPainter &painter) {
        painter.translate(offset);
        // A default QRect is null and stands for a row without a clip. The clip is set after the
        // translation, so it moves along with the drawing.
        if (!clip.isNull())
            painter.setClipRect(clip);
    };

    QImage drawn(110, 50, format);
    drawn.fill(QColor(kMarker));
    // Taken before either painter starts, so both begin from the same background.
    QImage expected = drawn;
    {
        QPainter painter(&drawn);
        prepare(painter);
        VelQSkinPainter::drawFill(&painter, fill, 5, 6, 90, 30);
    }
    {
        QPainter painter(&expected);
        prepare(painter);
        // The fill has to come first, because the translucent lines blend with it.
        painter.fillRect(QRect(5, 6, 90, 30), QColor(kFill));
        painter.setPen(QPen(fill.borderColor, 1, Qt::SolidLine, Qt::SquareCap));
        // The bottom row is 6 + 30 - 1 = 35 and the right column 5 + 90 - 1 = 94.
        painter.drawLine(5, 35, 94, 35);
        painter.drawLine(5, 6, 94, 6);
        // Shares the pixels (94, 6) and (94, 35) with the two horizontal lines. Translucent red
        // lands twice there and comes out stronger, and the skin painter must show the same two
        // pixels.
        painter.drawLine(94, 6, 94, 35);
    }
    QCOMPARE(drawn, expected);
}

void tst_VelQSkinPainter::fillLeavesBorderPen()
{
    // The pen is set even when no border is drawn; callers paint on with it.
    VelQFillStyle fill = solidFill();
    fill.borderSize = 3;
    QImage image = markerImage(20, 20);
    // Stays open to the end of the test, since its pen and brush are what is checked.
    QPainter painter(&image);
    VelQSkinPainter::drawFill(&painter, fill, 0, 0, 20, 20);
    QCOMPARE(painter.pen().color(), QColor(kBorder));
    QCOMPARE(painter.pen().width(), 3);
    QCOMPARE(painter.pen().style(), Qt::SolidLine);
    QCOMPARE(painter.pen().capStyle(), Qt::SquareCap);
    QCOMPARE(painter.pen().joinStyle(), Qt::BevelJoin);
    // A plain fill leaves its brush on the painter; a gradient fill puts the old one back, see
    // gradientFill().
    QCOMPARE(painter.brush().color(), QColor(kFill));
}

void tst_VelQSkinPainter::roundedFill()
{
    VelQFillStyle fill = solidFill();
    fill.round = 6;

    QImage plain = markerImage(100, 30);
    {
        QPainter painter(&plain);
        VelQSkinPainter::drawFill(&painter, fill, 0, 0, 100, 30);
        // Antialiasing stays switched on after a rounded fill, so whatever the caller paints next
        // with this painter is smoothed too.
        QVERIFY(painter.testRenderHint(QPainter::Antialiasing));
    }
    QCOMPARE(plain.pixel(0, 0), kMarker);
    QCOMPARE(plain.pixel(99, 29), kMarker);
    QCOMPARE(plain.pixel(50, 15), kFill);
    // Only the corners are cut away: the middle of an edge has to be pure fill, not a blend with
    // the marker.
    QCOMPARE(plain.pixel(50, 0), kFill);
    QCOMPARE(plain.pixel(0, 15), kFill);

    fill.border = true;
    fill.borderSize = 1;
    QImage outlined = markerImage(100, 30);
    {
        QPainter painter(&outlined);
        VelQSkinPainter::drawFill(&painter, fill, 0, 0, 100, 30);
    }
    // The outline runs inset by the border size, antialiased across rows 0
    // and 1; the fill behind it and the corners stay as they were.
    QVERIFY(qRed(outlined.pixel(50, 1)) > 0);
    // Any red will do, as the line is spread over two columns and its exact strength is not fixed
    // here.
    QVERIFY(qRed(outlined.pixel(1, 15)) > 0);
    QCOMPARE(outlined.pixel(50, 15), kFill);
    QCOMPARE(outlined.pixel(0, 0), kMarker);
}

// All four sides together (15) is not a row here; roundedFill() covers that closed outline.
void tst_VelQSkinPainter::roundedFillBorderSides_data()
{
    QTest::addColumn<int>("sides"); // bits: 1 left, 2 top, 4 right, 8 bottom
    QTest::newRow("bottom only") << 8;
    QTest::newRow("top only") << 2;
    QTest::newRow("left and right") << 5;
    // 13 is 1 + 4 + 8: left, right and bottom.
    QTest::newRow("all but the top") << 13;
    QTest::newRow("top and left") << 3;
}

void tst_VelQSkinPainter::roundedFillBorderSides()
{
    // A rounded fill whose border leaves sides out draws a straight line on
    // each side that is on and none on the others. The lines run along the
    // rectangle's edges (antialiased across the edge pixel and its
    // neighbour inside), the bottom and right ones one border size in.
    QFETCH(int, sides);
    VelQFillStyle fill = solidFill();
    // With a radius of 6 the curves end before pixel 8, where the bands below begin.
    fill.round = 6;
    fill.border = true;
    fill.borderSize = 1;
    fill.leftBorder = sides & 1;
    fill.topBorder = sides & 2;
    fill.rightBorder = sides & 4;
    fill.bottomBorder = sides & 8;

    QImage image = markerImage(100, 30);
    {
        QPainter painter(&image);
        VelQSkinPainter::drawFill(&painter, fill, 0, 0, 100, 30);
    }
    // The middle stretch of each side, clear of the rounded corners: the
    // edge row or column and the one inside it.
    const struct
    {
        // Same bit values as in `sides`, so one table can check sides that are on as well as those
        // that are off.
        int bit;
        QRect band;
    } bands[] = {{1, QRect(0, 8, 2, 14)}, {2, QRect(8, 0, 84, 2)}, {4, QRect(98, 8, 2, 14)}, {8, QRect(8, 28, 84, 2)}};
    for (const auto &side : bands) {
        // Counts pixels with any red in the band, which for the left side is 2 x 14 = 28 pixels.
        int red = 0;
        for (int y = side.band.top(); y <= side.band.bottom(); ++y)
            for (int x = side.band.left(); x <= side.band.right(); ++x)
                red += qRed(image.pixel(x, y)) > 0 ? 1 : 0;
        const QString which = QStringLiteral("side %1: %2 reddish pixels").arg(side.bit).arg(red);
        // Half the band is enough, because an antialiased line may colour both of its rows or only
        // one: at least 14 of the 28 pixels on the left, 84 of the 168 at the top. A side that is
        // off must have none at all.
        if (sides & side.bit)
            QVERIFY2(red >= side.band.width() * side.band.height() / 2, qPrintable(which));
        else
            QVERIFY2(red == 0, qPrintable(which));
    }
    // No outline elsewhere: the inside keeps the fill.
    QCOMPARE(paintedBounds(image.copy(2, 2, 96, 26), kFill), QRect());
}

void tst_VelQSkinPainter::gradientFill_data()
{
    QTest::addColumn<int>("round");
    QTest::newRow("square") << 0;
    QTest::newRow("rounded") << 6;
}

void tst_VelQSkinPainter::gradientFill()
{
    QFETCH(int, round);
    VelQFillStyle fill = solidFill();
    fill.round = round;
    fill.gradient = true;
    fill.color = QColor(255, 0, 0);
    fill.gradientColor = QColor(0, 0, 255);

    QImage image = markerImage(100, 30);
    QPainter painter(&image);
    const QBrush before(Qt::yellow);
    // A brush of a colour used nowhere else, to see whether drawFill() gives it back.
    painter.setBrush(before);
    VelQSkinPainter::drawFill(&painter, fill, 0, 0, 100, 30);
    QCOMPARE(painter.brush(), before);
    // Ended by hand, because the painter had to stay open for the brush check just before.
    painter.end();

    // One pixel in from the edge the gradient has hardly moved: about 1.5 of 100 steps, so red is
    // still near 251 and passes the limit of 240.
    const QRgb left = image.pixel(1, 15);
    const QRgb right = image.pixel(98, 15);
    QVERIFY(qRed(left) > 240 && qBlue(left) < 15);
    QVERIFY(qBlue(right) > 240 && qRed(right) < 15);
    // Halfway across, red and blue are both about 127; a gradient spread over a different length
    // would drive them apart.
    const QRgb middle = image.pixel(50, 15);
    QVERIFY(qAbs(qRed(middle) - qBlue(middle)) < 16);
    // Horizontal only: the same colour down a column.
    QCOMPARE(image.pixel(30, 8), image.pixel(30, 22));
}

void tst_VelQSkinPainter::opaqueSkinsHideWhatIsUnder_data()
{
    QTest::addColumn<VelQSkinStyle>("skin");
    // What paintsOpaquely says, and whether the painted pixels hide the
    // underlay (an opaque image does, but is not counted on).
    QTest::addColumn<bool>("opaque");
    // Kept apart from `opaque` because a false answer from paintsOpaquely() is allowed for a skin
    // that does hide everything, whereas a true answer must hold for the pixels.
    QTest::addColumn<bool>("hides");

    VelQSkinStyle plain;
    plain.fill = solidFill();
    // The variants are copies of the plain or the gradient style with little changed, so a row
    // that fails points to what was changed.
    VelQSkinStyle bordered = plain;
    bordered.fill.border = true;
    bordered.fill.borderSize = 1;
    bordered.fill.leftBorder = false;
    // Blending a translucent border over an opaque fill gives opaque pixels, so this skin still
    // counts as opaque.
    bordered.fill.borderColor = QColor(255, 0, 0, 60);
    VelQSkinStyle translucent = plain;
    // One step below full alpha, to rule out any rounding up to opaque.
    translucent.fill.color = QColor(0, 0, 255, 254);
    VelQSkinStyle gradient = plain;
    gradient.fill.gradient = true;
    gradient.fill.gradientColor = QColor(255, 255, 0);
    VelQSkinStyle fadingGradient = gradient;
    fadingGradient.fill.gradientColor = QColor(255, 255, 0, 100);
    VelQSkinStyle translucentStart = gradient;
    // Together with the style before it this shows that both ends of a gradient must be opaque,
    // not just one.
    translucentStart.fill.color = QColor(0, 0, 255, 100);
    VelQSkinStyle rounded = plain;
    rounded.fill.round = 4;
    VelQSkinStyle disabled = plain;
    // A disabled skin paints nothing, so whatever lies under it stays visible.
    disabled.enabled = false;
    VelQSkinStyle image = plain;
    image.fillOnly = false;
    image.img = QStringLiteral("skin9.png");

    QTest::newRow("plain") << plain << true << true;
    QTest::newRow("translucent border over plain") << bordered << true << true;
    QTest::newRow("opaque gradient") << gradient << true << true;
    QTest::newRow("almost opaque") << translucent << false << false;
    QTest::newRow("gradient fading out") << fadingGradient << false << false;
    QTest::newRow("gradient fading in") << translucentStart << false << false;
    QTest::newRow("rounded") << rounded << false << false;
    QTest::newRow("disabled") << disabled << false << false;
    QTest::newRow("opaque image") << image << false << true;
}

// A skin counted opaque paints the same pixels over any underlay, none of
// them translucent.
void tst_VelQSkinPainter::opaqueSkinsHideWhatIsUnder()
{
    QFETCH(VelQSkinStyle, skin);
    QFETCH(bool, opaque);
    QFETCH(bool, hides);
    QCOMPARE(VelQSkinPainter::paintsOpaquely(skin), opaque);

    const QRect rect(3, 4, 30, 20);
    QImage images[2];
    // One underlay is fully transparent and the other opaque green. Over the first a translucent
    // skin leaves an alpha below 255, and any underlay that shines through makes the two images
    // differ.
    const QRgb underlays[2] = {qRgba(0, 0, 0, 0), qRgb(0, 255, 0)};
    for (int i = 0; i < 2; ++i) {
        images[i] = QImage(40, 30, QImage::Format_ARGB32_Premultiplied);
        images[i].fill(underlays[i]);
        QPainter painter(&images[i]);
        // The painter moves right by 1 and the rectangle left by 1, so the skin still lands on
        // `rect` in the image while being drawn through a translated painter.
        painter.translate(1, 0);
        VelQSkinPainter::drawSkin(&painter, skin, rect.translated(-1, 0));
    }
    bool hidden = true;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // The alpha of the first image is enough, since the second must be equal to it anyway.
            if (qAlpha(images[0].pixel(x, y)) != 255 || images[0].pixel(x, y) != images[1].pixel(x, y))
                hidden = false;
        }
    }
    QCOMPARE(hidden, hides);
}

void tst_VelQSkinPainter::skinChoosesSurface_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("fillOnly");
    QTest::addColumn<QString>("img");
    QTest::addColumn<QRgb>("centre");

    // An image name is given too, but fillOnly decides and the fill is painted.
    QTest::newRow("fill") << true << true << QStringLiteral("skin9.png") << kFill;
    QTest::newRow("image") << true << false << QStringLiteral("skin9.png") << kPiece[1][1];
    QTest::newRow("disabled fill") << false << true << QString() << kMarker;
    QTest::newRow("disabled image") << false << false << QStringLiteral("skin9.png") << kMarker;
    QTest::newRow("no image name") << true << false << QString() << kMarker;
    // A name that cannot be found leaves the surface unpainted and does not fall back to the fill.
    QTest::newRow("unknown image") << true << false << QStringLiteral("missing.png") << kMarker;
}

void tst_VelQSkinPainter::skinChoosesSurface()
{
    QFETCH(bool, enabled);
    QFETCH(bool, fillOnly);
    QFETCH(QString, img);
    QFETCH(QRgb, centre);

    VelQSkinStyle skin;
    skin.enabled = enabled;
    skin.fillOnly = fillOnly;
    // Set in the image rows as well, so that a wrong fall back to the fill would show up blue.
    skin.fill = solidFill();
    skin.img = img;

    QImage image = markerImage(60, 40);
    {
        QPainter painter(&image);
        VelQSkinPainter::drawSkin(&painter, skin, QRect(10, 10, 30, 20));
    }
    // The middle of the 30 x 20 rectangle, where an image skin shows its centre piece.
    QCOMPARE(image.pixel(25, 20), centre);
    QCOMPARE(image.pixel(5, 5), kMarker);
    // Marker as the expected centre means that nothing may be painted anywhere; otherwise the skin
    // must cover its whole rectangle and no more.
    if (centre == kMarker)
        QVERIFY(paintedBounds(image).isNull());
    else
        QCOMPARE(paintedBounds(image), QRect(10, 10, 30, 20));
}

void tst_VelQSkinPainter::ninePatchStretchesEdges()
{
    VelQImageSlices slices;
    // Matches the 10-pixel pieces of the generated skin. In the 100 x 50 target this puts the
    // inner boundaries at columns 10 and 90 and at rows 10 and 40.
    slices.left = slices.right = slices.top = slices.bottom = 10;
    QImage image = markerImage(100, 50);
    {
        QPainter painter(&image);
        VelQSkinPainter::drawNinePatch(&painter, QStringLiteral("skin9.png"), slices, 0, 0, 100, 50);
    }
    // Corners keep their 10 x 10 size.
    QCOMPARE(image.pixel(0, 0), kPiece[0][0]);
    // The last pixel of the corner; one further in either direction belongs to an edge.
    QCOMPARE(image.pixel(9, 9), kPiece[0][0]);
    QCOMPARE(image.pixel(90, 0), kPiece[0][2]);
    QCOMPARE(image.pixel(99, 9), kPiece[0][2]);
    QCOMPARE(image.pixel(0, 40), kPiece[2][0]);
    QCOMPARE(image.pixel(99, 49), kPiece[2][2]);
    // Edges stretch along the side.
    QCOMPARE(image.pixel(10, 0), kPiece[0][1]);
    QCOMPARE(image.pixel(89, 9), kPiece[0][1]);
    QCOMPARE(image.pixel(50, 45), kPiece[2][1]);
    QCOMPARE(image.pixel(5, 10), kPiece[1][0]);
    QCOMPARE(image.pixel(5, 39), kPiece[1][0]);
    QCOMPARE(image.pixel(95, 25), kPiece[1][2]);
    // The centre covers (10, 10, 80, 30).
    QCOMPARE(image.pixel(10, 10), kPiece[1][1]);
    QCOMPARE(image.pixel(89, 39), kPiece[1][1]);
    // With the next check, the first pixels beyond the centre to the right and below, so the
    // centre is shown not to spill over the edges.
    QCOMPARE(image.pixel(90, 39), kPiece[1][2]);
    QCOMPARE(image.pixel(89, 40), kPiece[2][1]);
    QCOMPARE(paintedBounds(image), QRect(0, 0, 100, 50));
}

void tst_VelQSkinPainter::ninePatchTilesCentre()
{
    VelQImageSlices slices;
    slices.left = slices.right = slices.top = slices.bottom = 10;
    slices.repeatCenter = true;

    // 100 x 50: the centre 80 x 30 takes exactly 8 x 3 tiles.
    QImage image = markerImage(100, 50);
    {
        QPainter painter(&image);
        VelQSkinPainter::drawNinePatch(&painter, QStringLiteral("skin9striped.png"), slices, 0, 0, 100, 50);
    }
    // Row 25 lies in the middle of a tile, away from the striped first rows at 10, 20 and 30, so
    // only the first columns of tiles are found. Column 15 does the same for the rows further
    // down.
    QVector<int> stripeColumns;
    for (int x = 0; x < 100; ++x)
        if (image.pixel(x, 25) == kStripe)
            stripeColumns << x;
    QCOMPARE(stripeColumns, (QVector<int>{10, 20, 30, 40, 50, 60, 70, 80}));
    QVector<int> stripeRows;
    for (int y = 0; y < 50; ++y)
        if (image.pixel(15, y) == kStripe)
            stripeRows << y;
    QCOMPARE(stripeRows, (QVector<int>{10, 20, 30}));
    QCOMPARE(image.pixel(15, 15), kPiece[1][1]);
    QCOMPARE(image.pixel(0, 0), kPiece[0][0]);

    // 95 x 45: the last column and row are cut by the clip, so the edges
    // drawn before the centre stay visible.
    QImage cut = markerImage(100, 50);
    {
        // The centre shrinks to 75 x 25, covering columns 10 to 84 and rows 10 to 34: seven whole
        // tiles and half of an eighth across, two and a half down.
        QPainter painter(&cut);
        VelQSkinPainter::drawNinePatch(&painter, QStringLiteral("skin9striped.png"), slices, 0, 0, 95, 45);
    }
    // The eighth tile starts at 10 + 7 * 10 = 80 and is cut after column 84, so column 85 already
    // shows the right edge.
    QCOMPARE(cut.pixel(80, 25), kStripe);
    QCOMPARE(cut.pixel(84, 25), kPiece[1][1]);
    QCOMPARE(cut.pixel(85, 25), kPiece[1][2]);
    QCOMPARE(cut.pixel(15, 30), kStripe);
    QCOMPARE(cut.pixel(15, 34), kPiece[1][1]);
    QCOMPARE(cut.pixel(5, 35), kPiece[2][0]);
    QCOMPARE(cut.pixel(15, 35), kPiece[2][1]);
    QCOMPARE(paintedBounds(cut), QRect(0, 0, 95, 45));
}

void tst_VelQSkinPainter::ninePatchAllSlicesZeroStretchesImage()
{
    QImage image = markerImage(80, 80);
    {
        QPainter painter(&image);
        // With no slices the 30 x 30 image is simply doubled to 60 x 60. Each piece is then 20
        // pixels wide: the first spans 10 to 29, the second 30 to 49 and the last 50 to 69.
        VelQSkinPainter::drawNinePatch(&painter, QStringLiteral("skin9.png"), VelQImageSlices(), 10, 10, 60,
                                       60);
    }
    QCOMPARE(image.pixel(10, 10), kPiece[0][0]);
    QCOMPARE(image.pixel(29, 29), kPiece[0][0]);
    QCOMPARE(image.pixel(30, 30), kPiece[1][1]);
    QCOMPARE(image.pixel(69, 69), kPiece[2][2]);
    QCOMPARE(image.pixel(69, 10), kPiece[0][2]);
    QCOMPARE(paintedBounds(image), QRect(10, 10, 60, 60));
}

void tst_VelQSkinPainter::ninePatchNarrowTargetSkipsInvalidPieces()
{
    VelQImageSlices slices;
    slices.left = slices.right = slices.top = slices.bottom = 10;
    QImage image = markerImage(40, 50);
    {
        QPainter painter(&image);
        // The slices need 10 + 10 columns but only 15 are there, so the middle would be -5 wide.
        // The top edge, the bottom edge and the centre drop out, while the sides keep their full
        // 10 pixels and overlap.
        VelQSkinPainter::drawNinePatch(&painter, QStringLiteral("skin9.png"), slices, 0, 0, 15, 50);
    }
    QVERIFY(!containsColour(image, kPiece[0][1]));
    QVERIFY(!containsColour(image, kPiece[2][1]));
    QVERIFY(!containsColour(image, kPiece[1][1]));
    // Sides and corners are still drawn, the right ones over the left ones.
    QCOMPARE(image.pixel(2, 25), kPiece[1][0]);
    // The right side starts at 15 - 10 = 5 and covers the left one from there on, so column 12 is
    // its colour and column 2 is still the left side's.
    QCOMPARE(image.pixel(12, 25), kPiece[1][2]);
    QCOMPARE(image.pixel(2, 2), kPiece[0][0]);
    QCOMPARE(image.pixel(12, 2), kPiece[0][2]);
    QCOMPARE(paintedBounds(image), QRect(0, 0, 15, 50));
}

void tst_VelQSkinPainter::ninePatchDegenerateCentre_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");

    // 15 + 15 uses up the 30 pixels of the image, so the source of the centre is 0 wide.
    QTest::newRow("no centre columns") << 15 << 15 << 10 << 10;
    QTest::newRow("no centre rows") << 10 << 10 << 15 << 15;
    // 20 + 20 leaves 30 - 40 = -10 columns for the centre.
    QTest::newRow("slices wider than image") << 20 << 20 << 10 << 10;
    QTest::newRow("negative slices") << -5 << -5 << -5 << -5;
}

void tst_VelQSkinPainter::ninePatchDegenerateCentre()
{
    // A tiled centre whose source piece is empty must neither divide by
    // zero nor loop; the centre is simply left out.
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, top);
    QFETCH(int, bottom);
    VelQImageSlices slices;
    slices.left = left;
    slices.right = right;
    slices.top = top;
    slices.bottom = bottom;
    slices.repeatCenter = true;

    QImage image = markerImage(100, 50);
    {
        QPainter painter(&image);
        VelQSkinPainter::drawNinePatch(&painter, QStringLiteral("skin9.png"), slices, 0, 0, 100, 50);
    }
    // The rows with positive slices must leave a hole, so the marker shows in the middle. The row
    // with negative slices must still paint the whole target and nothing outside it.
    if (left > 0 && top > 0)
        QCOMPARE(image.pixel(50, 25), kMarker);
    else
        QCOMPARE(paintedBounds(image), QRect(0, 0, 100, 50));
}

void tst_VelQSkinPainter::translucentImagesAsQtDrawsThem_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<QRect>("target");
    // Whether stretched pieces are drawn as Qt draws the premultiplied
    // image (as it draws every QPixmap) rather than the image as read.
    QTest::addColumn<bool>("premultiplied");

    const QRect apart(5, 4, 57, 43);
    // Narrower and lower than the slices: edges and corners overlap.
    const QRect overlapping(3, 6, 16, 11);
    // Edges and centre stretched a hundredfold, to a width at which the two
    // scalers round a tie apart.
    const QRect far(2, 3, 1222, 37);
    const QImage::Format argb32pm = QImage::Format_ARGB32_Premultiplied;
    const QTransform none;
    // The last column is true for rows whose target is premultiplied or opaque, whose painter is
    // shifted by whole pixels or scaled by exactly two, and where smoothing is off. A fraction of
    // a pixel, a target that is not premultiplied or smoothing makes it false.
    QTest::newRow("premultiplied") << argb32pm << none << false << apart << true;
    QTest::newRow("premultiplied, overlapping") << argb32pm << none << false << overlapping << true;
    QTest::newRow("opaque") << QImage::Format_RGB32 << none << false << apart << true;
    QTest::newRow("moved") << argb32pm << QTransform::fromTranslate(3, -2) << false << apart << true;
    QTest::newRow("stretched far") << argb32pm << none << false << far << true;
    QTest::newRow("twice the size") << argb32pm << QTransform::fromScale(2, 2) << false << apart << true;
    QTest::newRow("twice, stretched far") << argb32pm << QTransform::fromScale(2, 2) << false << far << true;
    QTest::newRow("twice, overlapping") << QImage::Format_RGB32 << QTransform::fromScale(2, 2) << false
                                        << overlapping << true;
    QTest::newRow("half a pixel off") << argb32pm << QTransform::fromTranslate(0.5, 0.25) << false << far
                                      << false;
    QTest::newRow("not premultiplied") << QImage::Format_ARGB32 << none << false << apart << false;
    QTest::newRow("smoothing") << argb32pm << none << true << apart << false;
    QTest::newRow("smoothly scaled") << argb32pm << QTransform::fromScale(1.5, 1.5) << true << apart << false;
}

void tst_VelQSkinPainter::translucentImagesAsQtDrawsThem()
{
    // A nine-patch and an icon with every degree of coverage, on painters
    // of every kind: what is drawn at its own size has the pixels of the
    // image as read, and stretched pieces are as Qt draws that image.
    QFETCH(QImage::Format, format);
    QFETCH(QTransform, transform);
    QFETCH(bool, smooth);
    QFETCH(QRect, target);
    QFETCH(bool, premultiplied);

    VelQImageSlices slices;
    slices.left = slices.right = slices.top = slices.bottom = 10;
    // Right and bottom alignment with offsets of 3 and 2, so the icon sticks out of the target by
    // that much.
    const VelQIconPlacement iconPlace{3, 2, 2, 2};
    // Both images go through this one function, so background, transform and smoothing cannot
    // differ between them. The background is translucent itself, so that blended alpha is compared
    // as well as colour.
    const auto paint = [&](QImage &image, const std::function<void(QPainter &)> &draw) {
        image.fill(qRgba(40, 90, 160, 200));
        QPainter painter(&image);
        painter.setTransform(transform);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        draw(painter);
    };
    // The margin of 4 leaves room for the icon beyond the target. The image then reaches from the
    // origin to the far edge of the mapped area: for the 57 x 43 target without a transform, 66 x
    // 51 pixels.
    const QRect covered = transform.mapRect(target.adjusted(-4, -4, 4, 4));
    QImage ours(covered.right() + 1, covered.bottom() + 1, format);
    paint(ours, [&](QPainter &painter) {
        VelQSkinPainter::drawNinePatch(&painter, QStringLiteral("noise9.png"), slices, target.x(), target.y(),
                                       target.width(), target.height());
        // Drawn after the nine-patch, and in the same order for the expected image, because the
        // icon blends with what lies under it.
        VelQSkinPainter::drawIcon(&painter, QStringLiteral("noise16.png"), iconPlace, target);
    });

    // Loaded from the files and not generated again, so the reference starts from what the PNG
    // reader delivers.
    const QImage skin(QStringLiteral("noise9.png"));
    const QImage icon(QStringLiteral("noise16.png"));
    // The whole comparison rests on this: if the reader gave premultiplied pixels, the two kinds
    // of expectation would be the same.
    QCOMPARE(skin.format(), QImage::Format_ARGB32);
    const QImage stretched = premultiplied ? skin.convertToFormat(QImage::Format_ARGB32_Premultiplied) : skin;
    QImage expected(ours.size(), format);
    paint(expected, [&](QPainter &painter) {
        const int x = target.x();
        const int y = target.y();
        const int w = target.width();
        const int h = target.height();
        // The pieces in their order: edges, corners, centre.
        const QRect pieces[][2] = {
            {QRect(x + 10, y, w - 20, 10), QRect(10, 0, 10, 10)},
            {QRect(x + 10, y + h - 10, w - 20, 10), QRect(10, 20, 10, 10)},
            {QRect(x, y + 10, 10, h - 20), QRect(0, 10, 10, 10)},
            {QRect(x + w - 10, y + 10, 10, h - 20), QRect(20, 10, 10, 10)},
            {QRect(x, y, 10, 10), QRect(0, 0, 10, 10)},
            {QRect(x + w - 10, y, 10, 10), QRect(20, 0, 10, 10)},
            {QRect(x, y + h - 10, 10, 10), QRect(0, 20, 10, 10)},
            {QRect(x + w - 10, y + h - 10, 10, 10), QRect(20, 20, 10, 10)},
            {QRect(x + 10, y + 10, w - 20, h - 20), QRect(10, 10, 10, 10)},
        };
        for (const auto &piece : pieces) {
            // Mirrors the skipping of pieces without a size: in the 16-pixel wide target the
            // horizontal edges would be 16 - 20 = -4 wide. Corners keep their 10 x 10 size and use
            // the image as read; only pieces of a changed size use the converted one.
            if (piece[0].isValid())
                painter.drawImage(piece[0], piece[0].size() == piece[1].size() ? skin : stretched, piece[1]);
        }
        // Right and bottom alignment is the far edge less the 16 pixels of the icon, then the
        // offsets 3 and 2.
        painter.drawImage(QPoint(x + w - 16 + 3, y + h - 16 + 2), icon);
    });
    QCOMPARE(ours, expected);
}

void tst_VelQSkinPainter::iconPlacement_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("hor");
    QTest::addColumn<int>("ver");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QPoint>("topLeft");

    QTest::newRow("left top") << QRect(10, 10, 25, 25) << 0 << 0 << 0 << 0 << QPoint(10, 10);
    // (25 - 16) / 2 is 4.5 and becomes 4.
    QTest::newRow("centre truncates") << QRect(0, 0, 25, 25) << 1 << 1 << 0 << 0 << QPoint(4, 4);
    QTest::newRow("right bottom") << QRect(10, 10, 25, 25) << 2 << 2 << 0 << 0 << QPoint(19, 19);
    // Left alignment gives 10 + 3 = 13. Vertically centred it is 10 + 4 - 2 = 12, so the offset is
    // added after centring.
    QTest::newRow("offsets") << QRect(10, 10, 25, 25) << 0 << 1 << 3 << -2 << QPoint(13, 12);
    // 10 - 16 = -6: an icon larger than the rectangle sticks out on the left and is not moved back
    // inside.
    QTest::newRow("right of a narrow rect") << QRect(0, 0, 10, 10) << 2 << 0 << 0 << 0 << QPoint(-6, 0);
    QTest::newRow("right, negative offset") << QRect(0, 0, 25, 25) << 2 << 0 << -12 << 0 << QPoint(-3, 0);
    // (11 - 16) / 2 is -2.5 and truncates towards zero to -2, giving 10 - 2 = 8. Rounding down
    // would give 7.
    QTest::newRow("centre of a narrow rect") << QRect(10, 10, 11, 11) << 1 << 1 << 0 << 0 << QPoint(8, 8);
    // For a code outside 0 to 2 even the rectangle's own origin is ignored: the result is 0 + 2
    // and 0 + 1, not 22 and 21.
    QTest::newRow("unknown code is position 0") << QRect(20, 20, 25, 25) << 7 << -1 << 2 << 1 << QPoint(2, 1);
}

void tst_VelQSkinPainter::iconPlacement()
{
    QFETCH(QRect, rect);
    QFETCH(int, hor);
    QFETCH(int, ver);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(QPoint, topLeft);

    VelQIconPlacement placement;
    placement.x = dx;
    placement.y = dy;
    placement.hor = hor;
    placement.ver = ver;

    // Shifted so that negative positions are visible.
    const QPoint origin(20, 20);
    QImage image = markerImage(80, 80);
    {
        QPainter painter(&image);
        painter.translate(origin);
        VelQSkinPainter::drawIcon(&painter, QStringLiteral("icon16.png"), placement, rect);
    }
    // Never scaled, whatever the rectangle.
    QCOMPARE(paintedBounds(image), QRect(topLeft + origin, QSize(16, 16)));
}

void tst_VelQSkinPainter::textElision_data()
{
    QTest::addColumn<int>("elideMode");
    QTest::addColumn<bool>("elided");

    QTest::newRow("left is still right") << int(Qt::ElideLeft) << true;
    QTest::newRow("right") << int(Qt::ElideRight) << true;
    QTest::newRow("middle is still right") << int(Qt::ElideMiddle) << true;
    QTest::newRow("none") << int(Qt::ElideNone) << false;
}

void tst_VelQSkinPainter::textElision()
{
    QFETCH(int, elideMode);
    QFETCH(bool, elided);

    const QString text = QStringLiteral("A rather long file name that cannot fit.txt");
    VelQTextStyle style = blackText();
    style.elideMode = elideMode;
    const QRect rect(0, 0, 120, 40);
    const int lineHeight = QFontMetrics(fontFromTextStyle(style)).height();
    // Guards the last row: without room for two lines the unelided text could not show that it
    // wraps.
    QVERIFY(2 * lineHeight <= rect.height());

    // The 40 extra columns catch text that runs over the right edge.
    QImage image = markerImage(rect.width() + 40, rect.height());
    {
        QPainter painter(&image);
        VelQSkinPainter::drawStyledText(&painter, text, style, rect);
        // The caller's painter keeps the text pen and font.
        QCOMPARE(painter.pen().color(), QColor(kTextColour));
        QCOMPARE(painter.font().pixelSize(), style.size);
    }
    const QRect ink = paintedBounds(image);
    QVERIFY(!ink.isNull());
    QVERIFY(ink.left() <= 2);
    if (elided) {
        // One line, ending two pixels short of the right edge at the latest
        // with an ellipsis: its last few columns hold only the dots, low on
        // the line.
        QVERIFY2(ink.height() <= lineHeight, qPrintable(QString::number(ink.height())));
        // The last column of the rectangle is 119, so two pixels short of it is 117.
        QVERIFY2(ink.right() <= rect.width() - 3, qPrintable(QString::number(ink.right())));
        // Cuts out the last seven columns of ink at full height. Letters there would be taller
        // than three pixels, so only the dots of an ellipsis pass.
        const QRect dots = paintedBounds(image.copy(ink.right() - 6, 0, 7, rect.height()));
        QVERIFY2(dots.height() <= 3, qPrintable(QString::number(dots.height())));
    } else {
        // The whole text, wrapped at word boundaries onto further lines.
        QVERIFY2(ink.height() > lineHeight, qPrintable(QString::number(ink.height())));
    }
}

void tst_VelQSkinPainter::textAlignment_data()
{
    QTest::addColumn<int>("hor");
    QTest::addColumn<int>("ver");

    // All nine pairs of the codes 0, 1 and 2, which the test reads as start, centre and end of the
    // rectangle.
    for (int hor = 0; hor < 3; ++hor)
        for (int ver = 0; ver < 3; ++ver)
            QTest::addRow("hor %d ver %d", hor, ver) << hor << ver;
}

void tst_VelQSkinPainter::textAlignment()
{
    QFETCH(int, hor);
    QFETCH(int, ver);

    VelQTextStyle style = blackText();
    style.hor = hor;
    style.ver = ver;
    const QRect rect(0, 0, 200, 60);
    QImage image = markerImage(rect.width(), rect.height());
    {
        QPainter painter(&image);
        VelQSkinPainter::drawStyledText(&painter, QStringLiteral("Mid"), style, rect);
    }
    const QRect bounds = paintedBounds(image);
    QVERIFY(!bounds.isNull());
    // The ink must be small against the 200 x 60 rectangle, or the three positions would lie too
    // close together to be told apart.
    QVERIFY(bounds.width() < 60 && bounds.height() < 30);

    // Allows for the blank space that a font leaves beside its letters.
    const int slack = 4;
    switch (hor) {
    case 0:
        QVERIFY(bounds.left() <= slack);
        break;
    case 1:
        QVERIFY(qAbs(bounds.center().x() - rect.center().x()) <= slack);
        break;
    default:
        QVERIFY(bounds.right() >= rect.right() - slack);
    }
    switch (ver) {
    case 0:
        // Four more than sideways, because a line of text also has room above its letters; the
        // bottom check allows the same below them.
        QVERIFY(bounds.top() <= slack + 4);
        break;
    case 1:
        QVERIFY(qAbs(bounds.center().y() - rect.center().y()) <= slack);
        break;
    default:
        QVERIFY(bounds.bottom() >= rect.bottom() - slack - 4);
    }
}

void tst_VelQSkinPainter::horizontalTextOffsets()
{
    VelQTextStyle style = blackText();
    // Top alignment keeps the text clear of the lower edge once it has moved down by 7.
    style.ver = 0;
    const QString text = QStringLiteral("Offset");

    QImage plain = markerImage(150, 60);
    {
        QPainter painter(&plain);
        VelQSkinPainter::drawStyledText(&painter, text, style, QRect(0, 0, 150, 60));
    }
    style.x = 13;
    style.y = 7;
    QImage shifted = markerImage(150, 60);
    {
        QPainter painter(&shifted);
        VelQSkinPainter::drawStyledText(&painter, text, style, QRect(0, 0, 150, 60));
    }
    // Whole-pixel offsets move the ink without changing its shape, so the bounds must agree
    // exactly.
    QCOMPARE(paintedBounds(shifted), paintedBounds(plain).translated(13, 7));
}

void tst_VelQSkinPainter::verticalTextReadsTopToBottom()
{
    VelQTextStyle style = blackText();
    style.isHor = false;
    style.hor = 0;
    style.ver = 1;
    // Offsets are not applied to vertical text.
    style.x = 11;
    style.y = 17;
    const QString text = QStringLiteral("Tall text");
    const QRect target(10, 5, 30, 120);

    QImage vertical = markerImage(60, 140);
    {
        QPainter painter(&vertical);
        VelQSkinPainter::drawStyledText(&painter, text, style, target);
        // The text is painted turned, but the caller gets its painter back without the rotation.
        QCOMPARE(painter.transform(), QTransform());
    }

    // The same text laid out horizontally in the transposed rectangle.
    QImage horizontal(target.height(), target.width(), QImage::Format_ARGB32);
    // Transparent, not the marker, so that alpha alone tells where there is ink.
    horizontal.fill(Qt::transparent);
    {
        QPainter painter(&horizontal);
        painter.setPen(QColor(kTextColour));
        painter.setFont(fontFromTextStyle(style));
        QTextOption option;
        // The counterpart of hor 0 and ver 1 in the style, since the text is aligned before it is
        // turned.
        option.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        painter.drawText(QRectF(0, 0, target.height(), target.width()), text, option);
    }
    const QRect flat = paintedBounds(horizontal, qRgba(0, 0, 0, 0));
    QVERIFY(flat.width() > flat.height());

    // Turned clockwise: the text's top faces right, its start is at the top.
    const QRect expected(target.left() + target.width() - 1 - flat.bottom(), target.top() + flat.left(),
                         flat.height(), flat.width());
    const QRect bounds = paintedBounds(vertical);
    // One pixel of tolerance on each measure, as turned glyphs may be rasterised slightly
    // differently.
    QVERIFY2(qAbs(bounds.left() - expected.left()) <= 1 && qAbs(bounds.top() - expected.top()) <= 1
                 && qAbs(bounds.width() - expected.width()) <= 1
                 && qAbs(bounds.height() - expected.height()) <= 1,
             qPrintable(QStringLiteral("painted %1,%2 %3x%4")
                            .arg(bounds.left())
                            .arg(bounds.top())
                            .arg(bounds.width())
                            .arg(bounds.height())));
    QVERIFY(target.contains(bounds));
    QVERIFY(bounds.height() > bounds.width());

    // The first glyph: the pixels of the horizontal text's first columns
    // reappear in the first rows of the vertical one.
    int mismatches = 0;
    // Six columns of 30 pixels, 180 in all, of which two may differ. Bounds alone would not notice
    // text that is mirrored or reads upwards.
    for (int u = flat.left(); u < flat.left() + 6; ++u) {
        for (int v = 0; v < horizontal.height(); ++v) {
            const bool inked = qAlpha(horizontal.pixel(u, v)) > 128;
            // A quarter turn clockwise takes (u, v) to (39 - v, 5 + u) for this target: the top
            // row v = 0 becomes the rightmost column 39, and the start u = 0 the top row 5.
            const QRgb turned = vertical.pixel(target.left() + target.width() - 1 - v, target.top() + u);
            // Black at half coverage over pure green halves the green, so below 128 corresponds to
            // an alpha above 128 in the horizontal image.
            if (inked != (turned != kMarker && qGreen(turned) < 128))
                ++mismatches;
        }
    }
    QVERIFY(mismatches <= 2);
}

void tst_VelQSkinPainter::verticalTextDegenerateSize_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::newRow("zero width") << QRect(5, 5, 0, 40);
    QTest::newRow("zero height") << QRect(5, 5, 40, 0);
    QTest::newRow("negative") << QRect(5, 5, -20, -30);
    // Adding to a size this large would overflow an int. Such a rectangle is treated like an empty
    // one and nothing is drawn.
    QTest::newRow("overflowing") << QRect(0, 0, INT_MAX, INT_MAX);
}

void tst_VelQSkinPainter::verticalTextDegenerateSize()
{
    QFETCH(QRect, rect);
    VelQTextStyle style = blackText();
    style.isHor = false;
    QImage image = markerImage(50, 50);
    {
        QPainter painter(&image);
        VelQSkinPainter::drawStyledText(&painter, QStringLiteral("text"), style, rect.x(), rect.y(),
                                        rect.width(), rect.height(), false);
    }
    QVERIFY(paintedBounds(image).isNull());
}

void tst_VelQSkinPainter::textExtentMatchesPaintedText()
{
    VelQTextStyle style = blackText();
    // Top alignment makes the ink start near the origin, where it can be held against a rectangle
    // of the measured size.
    style.ver = 0;
    style.elideMode = Qt::ElideNone;
    const QString text = QStringLiteral("Extent");
    const QSize extent = VelQSkinPainter::textExtent(style, text);

    QImage image = markerImage(200, 60);
    {
        QPainter painter(&image);
        VelQSkinPainter::drawStyledText(&painter, text, style, QRect(0, 0, 200, 60));
    }
    const QRect bounds = paintedBounds(image);
    // Two pixels of play on each side: an extent of 40 x 16 gives QRect(-2, -2, 44, 20). Together
    // with the width check after it this rules out an extent that is too small as well as one that
    // is too wide.
    QVERIFY(QRect(QPoint(-2, -2), extent + QSize(4, 4)).contains(bounds));
    QVERIFY(bounds.width() >= extent.width() - 4);

    // Only the width of an empty text is fixed here, not its height.
    QCOMPARE(VelQSkinPainter::textExtent(style, QString()).width(), 0);
    VelQTextStyle large = style;
    large.size = 28;
    const QSize largeExtent = VelQSkinPainter::textExtent(large, text);
    QVERIFY(largeExtent.width() > extent.width());
    QVERIFY(largeExtent.height() > extent.height());
}

void tst_VelQSkinPainter::keptElisionFollowsItsInputs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<qreal>("letterSpacing");

    const QString text = QStringLiteral("A rather long file name that cannot fit.txt");
    // The first row paints what every later row changes one thing of.
    QTest::newRow("first") << text << 160 << 14 << false << 100.0;
    // Identical to the row before it, so this one can be served from what was kept.
    QTest::newRow("same again") << text << 160 << 14 << false << 100.0;
    QTest::newRow("another text") << QStringLiteral("Another rather long name that cannot fit.txt") << 160 << 14
                                  << false << 100.0;
    QTest::newRow("narrower") << text << 120 << 14 << false << 100.0;
    // Wide enough for the whole text, so an elided form kept from a narrower row must not
    // reappear.
    QTest::newRow("wider, whole") << text << 600 << 14 << false << 100.0;
    QTest::newRow("larger font") << text << 160 << 17 << false << 100.0;
    QTest::newRow("bold") << text << 160 << 14 << true << 100.0;
    // From the application's font, which a style leaves alone.
    QTest::newRow("letter spacing") << text << 160 << 14 << false << 130.0;
}

// The rows depend on their order: a row run by itself has no earlier paint whose kept text could
// be wrongly reused.
void tst_VelQSkinPainter::keptElisionFollowsItsInputs()
{
    // Elided texts are kept between paints: each row paints into the same
    // kind of device after the rows before it, and must show what eliding
    // afresh shows.
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, size);
    QFETCH(bool, bold);
    QFETCH(qreal, letterSpacing);

    const QFont before = QGuiApplication::font();
    QFont spaced = before;
    spaced.setLetterSpacing(QFont::PercentageSpacing, letterSpacing);
    // Set before the style's font is made, because letter spacing is not part of the style and
    // reaches the text through the application's font.
    QGuiApplication::setFont(spaced);
    VelQTextStyle style = blackText();
    style.size = size;
    style.bold = bold;
    const QRect rect(4, 2, width, 30);

    QImage ours = markerImage(width + 20, 34);
    {
        QPainter painter(&ours);
        VelQSkinPainter::drawStyledText(&painter, text, style, rect);
    }
    QImage expected = markerImage(ours.width(), ours.height());
    {
        QPainter painter(&expected);
        const QFont font = fontFromTextStyle(style);
        // Must come before the text is elided, since fontMetrics() measures with the font that the
        // painter has at that moment.
        VelQSkinPainter::setUpTextPainter(&painter, style, font);
        const QString shown =
            painter.fontMetrics().elidedText(text, Qt::ElideRight, VelQSkinPainter::elideWidth(rect.width()));
        // Draws the freshly shortened text directly, so the reference does not depend on anything
        // kept by drawStyledText().
        VelQSkinPainter::drawElidedText(&painter, shown, style, font, rect.x(), rect.y(), rect.width(),
                                        rect.height());
    }
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the changed font to the tests that follow.
    QGuiApplication::setFont(before);
    QCOMPARE(ours, expected);
}

void tst_VelQSkinPainter::nullPainterPaintsNothing()
{
    VelQSkinStyle skin;
    VelQImageSlices slices;
    slices.repeatCenter = true;
    VelQTextStyle vertical = blackText();
    vertical.isHor = false;
    const QRect rect(0, 0, 40, 40);
    // For the calls with a null painter, getting past them without a crash is the whole check;
    // they have no pixels to look at.
    VelQSkinPainter::drawSkin(nullptr, skin, rect);
    VelQSkinPainter::drawFill(nullptr, skin.fill, 0, 0, 40, 40);
    VelQSkinPainter::drawNinePatch(nullptr, QStringLiteral("skin9.png"), slices, 0, 0, 40, 40);
    VelQSkinPainter::drawNinePatch(nullptr, VelQNinePatch{QStringLiteral("skin9.png"), slices}, 0, 0, 40, 40);
    VelQSkinPainter::drawIcon(nullptr, QStringLiteral("icon16.png"), VelQIconPlacement(), rect);
    VelQSkinPainter::drawStyledText(nullptr, QStringLiteral("text"), blackText(), rect);
    VelQSkinPainter::drawStyledText(nullptr, QStringLiteral("text"), vertical, rect);

    // And a real painter with an unknown image name touches nothing.
    QImage image = markerImage(40, 40);
    {
        QPainter painter(&image);
        VelQSkinPainter::drawNinePatch(&painter, QStringLiteral("nosuch.png"), slices, 0, 0, 40, 40);
        VelQSkinPainter::drawIcon(&painter, QStringLiteral("nosuch.png"), VelQIconPlacement(), rect);
        // The image exists this time, but the target is 0 wide, so it too must leave the marker
        // untouched.
        VelQSkinPainter::drawNinePatch(&painter, QStringLiteral("skin9.png"), slices, 0, 0, 0, 40);
    }
    QVERIFY(paintedBounds(image).isNull());
}

QTEST_MAIN(tst_VelQSkinPainter)
#include "tst_velqskinpainter.moc"
