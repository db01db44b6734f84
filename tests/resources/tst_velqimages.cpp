#include "resources/velqresourcemanager.h"

#include "qtwarningrecorder.h"
#include "zipbuilder.h"

#include <QtTest>

using namespace VelQtLib;
using VelQtTest::ZipBuilder;

namespace {

const QRgb kGlyphGrey = 0xFFCCCCCC;

QImage solid(int size, QRgb colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

bool saveSolid(const QString &path, int size, QRgb colour)
{
    return solid(size, colour).save(path, "PNG");
}

} // namespace

class tst_VelQImages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void packageImageIsCached();
    void cacheServesWithoutTheFile();
    void nameIsCachedAsWritten();
    void diskLookupOrder_data();
    void diskLookupOrder();
    void undecodablePackageEntryFallsBackToDisk();
    void noImageIsNotCached_data();
    void noImageIsNotCached();
    void nameWithNulFindsNothingQuietly();
    void glyphsShadowPackageEntries();
    void glyphsReplaceCachedImages();
    void glyphPixels_data();
    void glyphPixels();

private:
    bool loadPackage(VelQResourceManager &manager, const ZipBuilder &zip);

    QScopedPointer<QTemporaryDir> m_dir;
    QString m_previousDir;
};

void tst_VelQImages::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_previousDir = QDir::currentPath();
    // The disk fallbacks are relative to the working directory.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QVERIFY(QDir().mkdir(QStringLiteral("images")));
}

void tst_VelQImages::cleanup()
{
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

bool tst_VelQImages::loadPackage(VelQResourceManager &manager, const ZipBuilder &zip)
{
    const QString path = m_dir->filePath(QStringLiteral("package.data"));
    if (!zip.write(path))
        return false;
    manager.loadPackage(path); // no style.json: false, but the entries load
    return manager.packageEntryCount() > 0;
}

void tst_VelQImages::packageImageIsCached()
{
    ZipBuilder zip;
    zip.addImage("icon.png", solid(4, 0xFF00FF00));
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));

    QImage *first = manager.findImage(QStringLiteral("icon.png"));
    QVERIFY(first);
    QCOMPARE(first->size(), QSize(4, 4));
    QCOMPARE(first->pixel(0, 0), 0xFF00FF00u);
    QCOMPARE(manager.findImage(QStringLiteral("icon.png")), first);
}

void tst_VelQImages::cacheServesWithoutTheFile()
{
    QVERIFY(saveSolid(QStringLiteral("disk.png"), 3, 0xFFFF0000));
    VelQResourceManager manager;
    QImage *first = manager.findImage(QStringLiteral("disk.png"));
    QVERIFY(first);
    QVERIFY(QFile::remove(QStringLiteral("disk.png")));
    QCOMPARE(manager.findImage(QStringLiteral("disk.png")), first);
}

void tst_VelQImages::nameIsCachedAsWritten()
{
    ZipBuilder zip;
    zip.addImage("skin/Buttons/ok.png", solid(5, 0xFF0000FF));
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));

    QImage *spelled = manager.findImage(QStringLiteral("SKIN\\BUTTONS\\OK.PNG"));
    QVERIFY(spelled);
    QCOMPARE(spelled->size(), QSize(5, 5));
    // Another spelling is another cache entry with its own decoding.
    QImage *lower = manager.findImage(QStringLiteral("skin/buttons/ok.png"));
    QVERIFY(lower);
    QVERIFY(lower != spelled);
    QCOMPARE(*lower, *spelled);
    QCOMPARE(manager.findImage(QStringLiteral("SKIN\\BUTTONS\\OK.PNG")), spelled);
}

void tst_VelQImages::diskLookupOrder_data()
{
    QTest::addColumn<bool>("inWorkingDir");
    QTest::addColumn<bool>("inImagesDir");
    QTest::addColumn<QRgb>("expected");

    QTest::newRow("working directory only") << true << false << QRgb(0xFFFF0000);
    QTest::newRow("images folder only") << false << true << QRgb(0xFF0000FF);
    QTest::newRow("working directory first") << true << true << QRgb(0xFFFF0000);
}

void tst_VelQImages::diskLookupOrder()
{
    QFETCH(bool, inWorkingDir);
    QFETCH(bool, inImagesDir);
    QFETCH(QRgb, expected);

    if (inWorkingDir)
        QVERIFY(saveSolid(QStringLiteral("pic.png"), 2, 0xFFFF0000));
    if (inImagesDir)
        QVERIFY(saveSolid(QStringLiteral("images/pic.png"), 2, 0xFF0000FF));
    VelQResourceManager manager;
    QImage *image = manager.findImage(QStringLiteral("pic.png"));
    QVERIFY(image);
    QCOMPARE(image->pixel(1, 1), expected);
}

void tst_VelQImages::undecodablePackageEntryFallsBackToDisk()
{
    ZipBuilder zip;
    zip.addFile("broken.png", "these bytes are no image");
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));
    QVERIFY(saveSolid(QStringLiteral("images/broken.png"), 6, 0xFF123456));

    QImage *image = manager.findImage(QStringLiteral("broken.png"));
    QVERIFY(image);
    QCOMPARE(image->size(), QSize(6, 6));
    QCOMPARE(image->pixel(0, 0), 0xFF123456u);
}

void tst_VelQImages::noImageIsNotCached_data()
{
    QTest::addColumn<QByteArray>("packageBytes");
    QTest::addColumn<QByteArray>("diskBytes");

    QTest::newRow("nowhere") << QByteArray() << QByteArray();
    QTest::newRow("undecodable in package") << QByteArray("not a png") << QByteArray();
    QTest::newRow("undecodable on disk") << QByteArray() << QByteArray("not a png either");
    QTest::newRow("truncated png on disk") << QByteArray() << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("undecodable in both") << QByteArray("x") << QByteArray("y");
}

void tst_VelQImages::noImageIsNotCached()
{
    QFETCH(QByteArray, packageBytes);
    QFETCH(QByteArray, diskBytes);

    const QString name = QStringLiteral("late.png");
    ZipBuilder zip;
    zip.addFile("filler.txt", "filler");
    if (!packageBytes.isEmpty())
        zip.addFile(name.toUtf8(), packageBytes);
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));
    if (!diskBytes.isEmpty()) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(diskBytes);
    }

    QVERIFY(!manager.findImage(name));
    // Nothing was cached, so an image that appears later is found.
    QVERIFY(saveSolid(QStringLiteral("images/") + name, 2, 0xFF00FF00));
    if (!diskBytes.isEmpty())
        QVERIFY(QFile::remove(name));
    QImage *image = manager.findImage(name);
    QVERIFY(image);
    QCOMPARE(image->pixel(0, 0), 0xFF00FF00u);
}

// A document's image name may hold a NUL, which no file name can.
void tst_VelQImages::nameWithNulFindsNothingQuietly()
{
    VelQResourceManager manager;
    VelQtTest::QtWarningRecorder warnings;
    QVERIFY(!manager.findImage(QString::fromLatin1("a\0b.png", 7)));
    QCOMPARE(VelQtTest::QtWarningRecorder::take(), QStringList());
}

void tst_VelQImages::glyphsShadowPackageEntries()
{
    ZipBuilder zip;
    zip.addImage("IDB_CHECKED", solid(4, 0xFFFF0000)).addImage("idb_unselect", solid(4, 0xFFFF0000));
    VelQResourceManager manager;
    manager.createBuiltinGlyphs();
    QVERIFY(loadPackage(manager, zip));

    QImage *checked = manager.findImage(QStringLiteral("IDB_CHECKED"));
    QVERIFY(checked);
    QCOMPARE(checked->size(), QSize(16, 16));
    QCOMPARE(checked->pixel(1, 1), kGlyphGrey);
    // The cache is case-sensitive: another spelling reaches the package.
    QImage *other = manager.findImage(QStringLiteral("idb_unselect"));
    QVERIFY(other);
    QCOMPARE(other->size(), QSize(4, 4));
}

void tst_VelQImages::glyphsReplaceCachedImages()
{
    ZipBuilder zip;
    zip.addImage("IDB_UNCHECK", solid(4, 0xFFFF0000));
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));
    QImage *fromPackage = manager.findImage(QStringLiteral("IDB_UNCHECK"));
    QVERIFY(fromPackage);
    QCOMPARE(fromPackage->size(), QSize(4, 4));

    manager.createBuiltinGlyphs();
    QImage *glyph = manager.findImage(QStringLiteral("IDB_UNCHECK"));
    QVERIFY(glyph);
    QCOMPARE(glyph->size(), QSize(16, 16));
    QCOMPARE(glyph->pixel(1, 1), kGlyphGrey);
}

void tst_VelQImages::glyphPixels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("expected"); // "grey" opaque, "clear", "partial" antialiased grey

    // A 1-pixel outline of QRect(1, 1, 14, 14) covers columns and rows 1 to 15.
    for (const char *square : {"IDB_UNCHECK", "IDB_CHECKED"}) {
        const QString name = QLatin1String(square);
        QTest::newRow(qPrintable(name + " top left")) << name << QPoint(1, 1) << "grey";
        QTest::newRow(qPrintable(name + " bottom right")) << name << QPoint(15, 15) << "grey";
        QTest::newRow(qPrintable(name + " top right")) << name << QPoint(15, 1) << "grey";
        QTest::newRow(qPrintable(name + " left edge")) << name << QPoint(1, 8) << "grey";
        QTest::newRow(qPrintable(name + " outside")) << name << QPoint(0, 0) << "clear";
        QTest::newRow(qPrintable(name + " inside corner")) << name << QPoint(14, 14) << "clear";
    }
    QTest::newRow("IDB_UNCHECK centre") << "IDB_UNCHECK" << QPoint(8, 8) << "clear";
    QTest::newRow("IDB_CHECKED tick bottom") << "IDB_CHECKED" << QPoint(8, 12) << "partial";
    QTest::newRow("IDB_CHECKED tick left arm") << "IDB_CHECKED" << QPoint(5, 10) << "partial";
    QTest::newRow("IDB_CHECKED beside the tick") << "IDB_CHECKED" << QPoint(4, 4) << "clear";

    for (const char *circle : {"IDB_UNSELECT", "IDB_SELECTED"}) {
        const QString name = QLatin1String(circle);
        QTest::newRow(qPrintable(name + " top of ring")) << name << QPoint(7, 1) << "partial";
        QTest::newRow(qPrintable(name + " left of ring")) << name << QPoint(1, 8) << "partial";
        QTest::newRow(qPrintable(name + " corner")) << name << QPoint(1, 1) << "clear";
        QTest::newRow(qPrintable(name + " outside")) << name << QPoint(15, 15) << "clear";
    }
    QTest::newRow("IDB_UNSELECT centre") << "IDB_UNSELECT" << QPoint(8, 8) << "clear";
    QTest::newRow("IDB_SELECTED centre") << "IDB_SELECTED" << QPoint(8, 8) << "grey";
    QTest::newRow("IDB_SELECTED disc edge") << "IDB_SELECTED" << QPoint(6, 6) << "grey";
    QTest::newRow("IDB_SELECTED gap") << "IDB_SELECTED" << QPoint(2, 8) << "clear";
}

void tst_VelQImages::glyphPixels()
{
    QFETCH(QString, name);
    QFETCH(QPoint, point);
    QFETCH(QString, expected);

    VelQResourceManager manager;
    manager.createBuiltinGlyphs();
    QImage *glyph = manager.findImage(name);
    QVERIFY(glyph);
    QCOMPARE(glyph->size(), QSize(16, 16));
    QCOMPARE(glyph->format(), QImage::Format_ARGB32);

    const QRgb pixel = glyph->pixel(point);
    if (expected == QLatin1String("grey")) {
        QCOMPARE(pixel, kGlyphGrey);
    } else if (expected == QLatin1String("clear")) {
        QCOMPARE(qAlpha(pixel), 0);
    } else {
        QVERIFY2(qAlpha(pixel) > 0, qPrintable(QString::number(pixel, 16)));
        // Un-premultiplied, an antialiased pixel is still the glyph grey.
        const QColor colour = QColor::fromRgba(pixel);
        QVERIFY2(qAbs(colour.red() - 0xCC) <= 2 && colour.red() == colour.green() && colour.green() == colour.blue(),
                 qPrintable(QString::number(pixel, 16)));
    }
}

QTEST_MAIN(tst_VelQImages)
#include "tst_velqimages.moc"
