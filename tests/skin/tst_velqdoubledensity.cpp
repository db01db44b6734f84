// Painting on a 2x screen (CTest runs this with QT_SCALE_FACTOR=2): "@2x"
// variants reach the device pixel for pixel, images without one are the 1x
// image scaled, nine-patch slices, icon places and text offsets stay in
// logical pixels, and the built-in glyphs are the ones drawn at 2x.

#include "controls/basic/velqcheckbox.h"
#include "controls/basic/velqcontainer.h"
#include "controls/basic/velqimage.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib.h"

#include "qtwarningwatch.h"
#include "testdocument.h"
#include "zipbuilder.h"

#include <QPainter>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

using namespace VelQtLib;

namespace {

const QRgb kBlack = 0xFF000000;
const QRgb kWhite = 0xFFFFFFFF;
const QRgb kRed = 0xFFFF0000;
const QRgb kGreen = 0xFF00FF00;
const QRgb kGrey = 0xFF808080;
const QRgb kEdge = 0xFF2040C0;
const QRgb kCentre = 0xFFC0A020;
const QRgb kMark = 0xFF10E0E0;
const QRgb kBackground = 0xFF304050;

// A one-pixel checkerboard of `a` and `b`, `a` at the top-left pixel.
QImage checkerboard(int w, int h, QRgb a, QRgb b)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, (x + y) % 2 ? b : a);
    return image;
}

// A nine-patch image of `scale` pixels per logical pixel with 4-pixel
// logical slices: edges and centre plain, the corners `corner`, and the
// centre's top-left pixel marked so that its tiles can be told apart.
QImage ninePatch(int scale, const QImage &corner)
{
    const int side = 12 * scale;
    const int slice = 4 * scale;
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(kEdge);
    QPainter painter(&image);
    painter.fillRect(slice, slice, side - 2 * slice, side - 2 * slice, QColor(kCentre));
    painter.fillRect(slice, slice, 1, 1, QColor(kMark));
    for (const QPoint &at : {QPoint(0, 0), QPoint(side - slice, 0), QPoint(0, side - slice),
                             QPoint(side - slice, side - slice)})
        painter.drawImage(at, corner);
    return image;
}


// Physical pixels of what `widget` shows on the 2x screen.
QImage grabbed(QWidget *widget)
{
    const QPixmap pixmap = widget->grab();
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Where `image` differs from `expected` placed at `topLeft`, or an empty text.
QString differences(const QImage &image, const QPoint &topLeft, const QImage &expected)
{
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb seen = image.pixel(topLeft.x() + x, topLeft.y() + y);
            if (seen != expected.pixel(x, y))
                return QStringLiteral("at %1,%2: %3 instead of %4")
                    .arg(topLeft.x() + x)
                    .arg(topLeft.y() + y)
                    .arg(seen, 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
        }
    }
    return QString();
}

// `image` with every pixel made a 2 x 2 block.
QImage doubled(const QImage &image)
{
    QImage result(image.size() * 2, QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            result.setPixel(x, y, image.pixel(x / 2, y / 2));
    return result;
}

// Leftmost column of opaque ink darker than the box's grey inside `area`.
int inkLeft(const QImage &image, const QRect &area)
{
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 160)
                return x;
    return -1;
}

} // namespace

class tst_VelQDoubleDensity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void iconPixelForPixel_data();
    void iconPixelForPixel();
    void ninePatchKeepsLogicalSlices_data();
    void ninePatchKeepsLogicalSlices();
    void glyphsAtTheDeviceRatio_data();
    void glyphsAtTheDeviceRatio();
    void textBesideTheBoxAtLogicalOffset();

private:
    QTemporaryDir m_dir;
};

void tst_VelQDoubleDensity::initTestCase()
{
    VelQtTest::watchQtWarnings();
    initializeLibrary();
    QVERIFY2(qFuzzyCompare(qApp->devicePixelRatio(), 2.0), "run with QT_SCALE_FACTOR=2");
    QVERIFY(m_dir.isValid());

    const QImage cornerOneX = checkerboard(4, 4, kRed, kGreen);
    const QImage cornerTwoX = checkerboard(8, 8, kBlack, kWhite);
    VelQtTest::ZipBuilder zip;
    zip.addFile("style.json", R"({"style":[
        {"type":1,"name":"frame","img":"frame.png","margin":[4,4,4,4]},
        {"type":1,"name":"frame.tiled","img":"frame.png","margin":[4,4,4,4],"repeatCenter":true},
        {"type":1,"name":"frame1x","img":"frame1x.png","margin":[4,4,4,4]},
        {"type":1,"name":"frame1x.tiled","img":"frame1x.png","margin":[4,4,4,4],"repeatCenter":true}]})");
    // A plain grey image whose variant alone holds the pattern.
    zip.addImage("chk.png", checkerboard(8, 8, kGrey, kGrey));
    zip.addImage("chk@2x.png", checkerboard(16, 16, kBlack, kWhite));
    // A pattern at 1x and no variant.
    zip.addImage("plain.png", checkerboard(8, 8, kRed, kGreen));
    zip.addImage("frame.png", ninePatch(1, cornerOneX));
    zip.addImage("frame@2x.png", ninePatch(2, cornerTwoX));
    zip.addImage("frame1x.png", ninePatch(1, cornerOneX));
    const QString path = m_dir.filePath(QStringLiteral("density.data"));
    QVERIFY(zip.write(path));
    QVERIFY(VelQResourceManager::instance()->loadPackage(path));
}

void tst_VelQDoubleDensity::cleanup()
{
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void tst_VelQDoubleDensity::iconPixelForPixel_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QImage>("expected"); // physical pixels of the 8 x 8 logical icon

    const QImage variant = checkerboard(16, 16, kBlack, kWhite);
    const QImage scaled = doubled(checkerboard(8, 8, kRed, kGreen));
    for (const char *path : {"drawIcon", "picture"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, variant").arg(QLatin1String(path))))
            << QString::fromLatin1(path) << QStringLiteral("chk.png") << variant;
        QTest::newRow(qPrintable(QStringLiteral("%1, no variant").arg(QLatin1String(path))))
            << QString::fromLatin1(path) << QStringLiteral("plain.png") << scaled;
    }
}

// Centred in a 20 x 20 rectangle the 8 x 8 icon starts at logical (6, 6):
// physical (12, 12) on the 2x device, 16 x 16 pixels.
void tst_VelQDoubleDensity::iconPixelForPixel()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QImage, expected);

    QImage shot;
    if (path == QLatin1String("drawIcon")) {
        // An image of ratio 2 stands for the device: the painter's ratio
        // picks the variant.
        shot = QImage(40, 40, QImage::Format_ARGB32);
        shot.setDevicePixelRatio(2);
        shot.fill(kBackground);
        QPainter painter(&shot);
        VelQIconPlacement centred;
        centred.hor = 1;
        centred.ver = 1;
        VelQControlBaseImpl::drawIcon(&painter, name, centred, QRect(0, 0, 20, 20));
    } else {
        VelQImage picture;
        const QByteArray node = QStringLiteral(R"({"attr":{"path":"%1","fill":false}})").arg(name).toUtf8();
        picture.loadFromJson(VelQtTest::parse(node));
        picture.resize(20, 20);
        picture.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picture));
        shot = grabbed(&picture);
    }
    QCOMPARE(shot.size(), QSize(40, 40));
    const QString wrong = differences(shot, QPoint(12, 12), expected);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // Nothing outside the icon's logical square.
    if (path == QLatin1String("drawIcon")) {
        QCOMPARE(shot.pixel(11, 20), kBackground);
        QCOMPARE(shot.pixel(28, 20), kBackground);
        QCOMPARE(shot.pixel(20, 11), kBackground);
        QCOMPARE(shot.pixel(20, 28), kBackground);
    }
}

void tst_VelQDoubleDensity::ninePatchKeepsLogicalSlices_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QImage>("corner"); // physical pixels of the 4 x 4 logical corner
    QTest::addColumn<bool>("tiled");
    // The centre's marked pixel: one physical pixel in the variant, one
    // logical pixel (2 x 2 physical) in the 1x image.
    QTest::addColumn<int>("markSize");
    const QImage variant = checkerboard(8, 8, kBlack, kWhite);
    const QImage scaled = doubled(checkerboard(4, 4, kRed, kGreen));
    QTest::newRow("variant") << QStringLiteral("frame") << variant << false << 1;
    QTest::newRow("variant, tiled centre") << QStringLiteral("frame.tiled") << variant << true << 1;
    QTest::newRow("no variant") << QStringLiteral("frame1x") << scaled << false << 2;
    QTest::newRow("no variant, tiled centre") << QStringLiteral("frame1x.tiled") << scaled << true << 2;
}

// A 40 x 30 container skinned with a 12 x 12 nine-patch of 4-pixel slices:
// its corners stay 4 logical pixels (8 physical), whatever the image's
// scale, and a tiled centre repeats every 4 logical pixels.
void tst_VelQDoubleDensity::ninePatchKeepsLogicalSlices()
{
    QFETCH(QString, style);
    QFETCH(QImage, corner);
    QFETCH(bool, tiled);
    QFETCH(int, markSize);

    VelQContainer container;
    const QByteArray node = QStringLiteral(R"({"style":[["%1",0,0]]})").arg(style).toUtf8();
    container.loadFromJson(VelQtTest::parse(node));
    container.resize(40, 30);
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));
    const QImage shot = grabbed(&container);
    QCOMPARE(shot.size(), QSize(80, 60));

    for (const QPoint &at : {QPoint(0, 0), QPoint(72, 0), QPoint(0, 52), QPoint(72, 52)}) {
        const QString wrong = differences(shot, at, corner);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
    // Edges begin right after the corners.
    QCOMPARE(shot.pixel(8, 0), kEdge);
    QCOMPARE(shot.pixel(71, 7), kEdge);
    QCOMPARE(shot.pixel(0, 8), kEdge);
    QCOMPARE(shot.pixel(7, 51), kEdge);
    QCOMPARE(shot.pixel(79, 30), kEdge);
    QCOMPARE(shot.pixel(40, 59), kEdge);
    QCOMPARE(shot.pixel(40, 30), kCentre);

    // Tiled, the centre's mark comes back every 4 logical pixels (8 x 6
    // tiles, the last row cut); stretched over 32 x 22 from 4 x 4, it shows
    // only at the centre's start.
    int marks = 0;
    for (int y = 8; y < 52; ++y)
        for (int x = 8; x < 72; ++x)
            marks += shot.pixel(x, y) == kMark;
    if (tiled) {
        QCOMPARE(marks, 8 * 6 * markSize * markSize);
        for (int ty = 0; ty < 6; ++ty)
            for (int tx = 0; tx < 8; ++tx)
                QCOMPARE(shot.pixel(8 + 8 * tx, 8 + 8 * ty), kMark);
    } else {
        QCOMPARE(shot.pixel(8, 8), kMark);
        QCOMPARE(shot.pixel(24, 24), kCentre);
    }
}

void tst_VelQDoubleDensity::glyphsAtTheDeviceRatio_data()
{
    QTest::addColumn<bool>("checked");
    QTest::newRow("unchecked") << false;
    QTest::newRow("checked") << true;
}

// A check box with its built-in glyph: at 2x the box shows the glyph drawn at
// 2x, pixel for pixel, in the same logical place as at 1x.
void tst_VelQDoubleDensity::glyphsAtTheDeviceRatio()
{
    QFETCH(bool, checked);
    VelQCheckBox box;
    box.setChecked(checked);
    box.resize(100, 20);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage shot = grabbed(&box);

    const QImage *glyph = VelQResourceManager::instance()->findImage(
        checked ? QStringLiteral("IDB_CHECKED") : QStringLiteral("IDB_UNCHECK"), 2.0);
    QVERIFY(glyph);
    QCOMPARE(glyph->size(), QSize(32, 32));
    // The 16 x 16 box sits at the left, centred in the 20-pixel height:
    // logical (0, 2), physical (0, 4). No skin: over the window's colour.
    QImage expected(32, 32, QImage::Format_ARGB32_Premultiplied);
    expected.fill(shot.pixel(shot.width() - 1, shot.height() - 1));
    QImage physical = *glyph;
    physical.setDevicePixelRatio(1);
    QPainter(&expected).drawImage(0, 0, physical);
    const QString wrong = differences(shot, QPoint(0, 4), expected.convertToFormat(QImage::Format_ARGB32));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// The text starts right of the box image by its logical width, as at 1x, not
// by its 32 pixels.
void tst_VelQDoubleDensity::textBesideTheBoxAtLogicalOffset()
{
    VelQCheckBox box;
    box.setText(QStringLiteral("Text"));
    box.resize(100, 20);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QImage oneX(100, 20, QImage::Format_ARGB32);
    oneX.fill(kWhite);
    box.render(&oneX);
    const int textAtOneX = inkLeft(oneX, QRect(16, 0, 84, 20));
    QVERIFY(textAtOneX >= 16);

    const QImage shot = grabbed(&box);
    const int textAtTwoX = inkLeft(shot, QRect(32, 0, 168, 40));
    QVERIFY(textAtTwoX >= 32);
    // Anti-aliasing moves the first dark column by a pixel or two.
    QVERIFY2(qAbs(textAtTwoX - 2 * textAtOneX) <= 4,
             qPrintable(QStringLiteral("text at %1 (2x) and %2 (1x)").arg(textAtTwoX).arg(textAtOneX)));
}

QTEST_MAIN(tst_VelQDoubleDensity)
#include "tst_velqdoubledensity.moc"
