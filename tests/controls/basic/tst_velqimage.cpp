/*
 * Checks where and how VelQImage puts its picture, by rendering the control into an image and
 * comparing single pixels or the bounds of what was painted. initTestCase has to run first: it
 * makes a temporary folder the current one and saves pictures there, so that the relative paths in
 * the JSON nodes resolve, and it loads a package that holds one more. The tests then build their
 * own controls through loadedImage, set fields of the d() record directly where JSON is not the
 * subject, and look at the painted result or the record.
 */
#include "basiccontroltest.h"

#include "controls/basic/velqimage.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include "zipbuilder.h"

#include <memory>

using namespace VelQtLib;
using namespace BasicTest;

namespace {

std::unique_ptr<VelQImage> loadedImage(const QByteArray &node, const QSize &size)
{
    auto picture = std::make_unique<VelQImage>();
    picture->resize(size);
    picture->loadFromJson(parse(node));
    return picture;
}

} // namespace

class tst_VelQImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void placement_data();
    void placement();
    void stretchedIgnoresAspect();
    void missingImagePaintsNothing();
    void givenImageWinsOverPath();
    void disabledLooksTheSame();
    void absentAttrKeepsValues();
    void drawIntoOtherRectangle();

private:
    // Has to live as long as the test object, since the process's current directory is this
    // folder; its destructor removes the saved pictures.
    QTemporaryDir m_dir;
};

void tst_VelQImage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(coordinateImage(10, 10).save("ten.png"));
    QVERIFY(coordinateImage(30, 30).save("thirty.png"));
    // The large one comes from a package, the others from disk.
    VelQtTest::ZipBuilder zip;
    zip.addFile("style.json", R"({"style":[]})").addImage("sixty.png", coordinateImage(60, 60));
    QVERIFY(zip.write(m_dir.filePath("pkg.data")));
    QVERIFY(VelQResourceManager::instance()->loadPackage(m_dir.filePath("pkg.data")));
    // With no such file on disk, a test that shows sixty.png can only have got it from the
    // package.
    QVERIFY(!QFile::exists("sixty.png"));
}

void tst_VelQImage::placement_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("controlSize");
    QTest::addColumn<int>("hor");
    QTest::addColumn<int>("ver");
    // Where the image's (0, 0) lands, which may be outside the control.
    QTest::addColumn<QPoint>("origin");

    QTest::newRow("centred") << "thirty.png" << QSize(100, 40) << 1 << 1 << QPoint(35, 5);
    // Half the spare room, rounded towards zero: (45 - 30) / 2 = 7 and (35 - 30) / 2 = 2.
    QTest::newRow("odd room truncates") << "thirty.png" << QSize(45, 35) << 1 << 1 << QPoint(7, 2);
    QTest::newRow("top left") << "thirty.png" << QSize(100, 40) << 0 << 0 << QPoint(0, 0);
    QTest::newRow("bottom right") << "thirty.png" << QSize(100, 40) << 2 << 2 << QPoint(70, 10);
    QTest::newRow("unknown codes are 0") << "thirty.png" << QSize(100, 40) << 7 << -3 << QPoint(0, 0);
    // The spare room is negative here, (40 - 60) / 2 = -10 and (20 - 60) / 2 = -20, so the control
    // shows source columns 10 to 49 and rows 20 to 39.
    QTest::newRow("larger image cut on all sides") << "sixty.png" << QSize(40, 20) << 1 << 1 << QPoint(-10, -20);
    QTest::newRow("larger image at the right") << "sixty.png" << QSize(40, 20) << 2 << 0 << QPoint(-20, 0);
}

void tst_VelQImage::placement()
{
    QFETCH(QString, path);
    QFETCH(QSize, controlSize);
    QFETCH(int, hor);
    QFETCH(int, ver);
    QFETCH(QPoint, origin);

    const auto picture = loadedImage(R"({"attr":{"path":")" + path.toUtf8() + R"(","fill":false}})", controlSize);
    // Both codes are set after loading, so this also relies on them being read when the control
    // paints.
    picture->d()->hor = hor;
    picture->d()->ver = ver;
    const QImage source = coordinateImage(path == QLatin1String("sixty.png") ? 60 : 30,
                                          path == QLatin1String("sixty.png") ? 60 : 30);
    const QImage image = render(picture.get());
    const QRect placed = QRect(origin, source.size());
    // Every pixel of the control shows the unscaled source or the marker.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPoint p(x, y);
            // Subtracting the origin turns a control pixel into a source pixel: with origin (-10,
            // -20), control pixel (0, 0) has to show source pixel (10, 20).
            const QRgb expected = placed.contains(p) ? source.pixel(p - origin) : kMarker;
            if (image.pixel(p) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void tst_VelQImage::stretchedIgnoresAspect()
{
    const auto picture = loadedImage(R"({"attr":{"path":"ten.png"}})", QSize(100, 40));
    // The node has no "fill", so this is the value the control starts with.
    QVERIFY(picture->d()->fillImage);
    const QImage image = render(picture.get());
    QCOMPARE(inkBounds(image), QRect(0, 0, 100, 40));
    // Source pixel (i, j) covers 10 x 4 pixels.
    const QImage source = coordinateImage(10, 10);
    QCOMPARE(image.pixel(0, 0), source.pixel(0, 0));
    // Dividing by the scale gives the source pixel: 95 / 10 = 9 and 2 / 4 = 0.
    QCOMPARE(image.pixel(95, 2), source.pixel(9, 0));
    QCOMPARE(image.pixel(5, 38), source.pixel(0, 9));
    QCOMPARE(image.pixel(99, 39), source.pixel(9, 9));
    QCOMPARE(image.pixel(45, 21), source.pixel(4, 5));
}

void tst_VelQImage::missingImagePaintsNothing()
{
    const auto missing = loadedImage(R"({"attr":{"path":"nowhere.png","fill":false}})", QSize(50, 50));
    QCOMPARE(inkBounds(render(missing.get())), QRect());
    const auto unnamed = loadedImage("{}", QSize(50, 50));
    QCOMPARE(inkBounds(render(unnamed.get())), QRect());
}

void tst_VelQImage::givenImageWinsOverPath()
{
    // Declared before the control, so it is destroyed after it; the record is given only a plain
    // pointer to it.
    QImage given = blank(QSize(4, 4), 0xFF00FF00);
    const auto picture = loadedImage(R"({"attr":{"path":"thirty.png","fill":false}})", QSize(20, 20));
    picture->d()->image = &given;
    QCOMPARE(colorBounds(render(picture.get()), 0xFF00FF00), QRect(8, 8, 4, 4));
    // No other ink may show: the 30 x 30 picture from the path would have covered the whole 20 x
    // 20 control.
    QCOMPARE(inkBounds(render(picture.get())), QRect(8, 8, 4, 4));
}

void tst_VelQImage::disabledLooksTheSame()
{
    const auto picture = loadedImage(R"({"attr":{"path":"thirty.png","fill":false}})", QSize(50, 50));
    const QImage enabled = render(picture.get());
    picture->setEnabled(false);
    QCOMPARE(render(picture.get()), enabled);
    QCOMPARE(picture->d()->state(), StateNormal);
}

void tst_VelQImage::absentAttrKeepsValues()
{
    const auto picture = loadedImage(R"({"attr":{"path":"ten.png","fill":false}})", QSize(50, 50));
    picture->loadFromJson(parse(R"({"attr":{}})"));
    QCOMPARE(picture->d()->path, QStringLiteral("ten.png"));
    QVERIFY(!picture->d()->fillImage);
    // A number is no path, so that key is passed over while the valid "fill" beside it still takes
    // effect.
    picture->loadFromJson(parse(R"({"attr":{"fill":true,"path":3}})"));
    QCOMPARE(picture->d()->path, QStringLiteral("ten.png"));
    QVERIFY(picture->d()->fillImage);
}

void tst_VelQImage::drawIntoOtherRectangle()
{
    const auto picture = loadedImage(R"({"attr":{"path":"thirty.png","fill":false}})", QSize(50, 40));
    QImage image = blank(QSize(200, 100));
    {
        QPainter painter(&image);
        picture->d()->draw(&painter, QRect(100, 50, 50, 40));
    }
    // The picture is centred in the given rectangle: 100 + (50 - 30) / 2 = 110 and 50 + (40 - 30)
    // / 2 = 55.
    QCOMPARE(inkBounds(image), QRect(110, 55, 30, 30));
}

QTEST_MAIN(tst_VelQImage)
#include "tst_velqimage.moc"
