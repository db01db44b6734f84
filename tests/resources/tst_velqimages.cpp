/*
 * Checks how VelQResourceManager::findImage() picks between built-in glyphs, package entries and
 * files on disk, and what its cache keeps. Each test runs in a fresh temporary working directory,
 * since the disk lookups are relative to it. A typical test packs flat-coloured images with
 * ZipBuilder, loads them through the loadPackage() helper and looks a name up; colour and size
 * then tell which source answered, and an equal pointer tells a cache hit from a second decoding.
 * Other tests cover what must be refused: oversized pictures, broken data, FIFOs, folders and
 * names with a zero character.
 */
#include "resources/velqresourcemanager.h"

#include "blockingpaths.h"
#include "qtwarningwatch.h"
#include "zeropng.h"
#include "zipbuilder.h"

#include <QtTest>

#include <sys/resource.h>

using namespace VelQtLib;
using VelQtTest::ZipBuilder;
using VelQtTest::zeroPng;

namespace {

// The fully opaque glyph colour. Antialiased pixels share its channel value 0xCC but have a lower
// alpha.
const QRgb kGlyphGrey = 0xFFCCCCCC;

// Tests vary the size as well as the colour, so that either one can identify the source of an
// image.
QImage solid(int size, QRgb colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A relative path lands in the temporary folder that init() made the working directory, which is
// where the disk lookups search.
bool saveSolid(const QString &path, int size, QRgb colour)
{
    return solid(size, colour).save(path, "PNG");
}

// A short write counts as failure. The file is closed when the function returns, so the bytes are
// on disk before any lookup.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The most memory the process has held so far, in MiB.
long peakMemoryMiB()
{
    struct rusage usage;
    // The value is a high-water mark that does not fall when memory is freed, so a large decoding
    // in an earlier test would still show up here.
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024; // KiB on Linux
}

} // namespace

class tst_VelQImages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // First, while the process is still small: it measures peak memory.
    void imageBombHoldsNoMemory_data();
    void imageBombHoldsNoMemory();
    void decodedSizeLimit_data();
    void decodedSizeLimit();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void packageImageIsCached();
    void cacheServesWithoutTheFile();
    void nameIsCachedAsWritten();
    void diskLookupOrder_data();
    void diskLookupOrder();
    void undecodablePackageEntryFallsBackToDisk();
    void noImageIsNotCached_data();
    void noImageIsNotCached();
    void zeroCharacterNamesNoFile();
    void glyphsShadowPackageEntries();
    void packageLoadDropsWhatItAnswers_data();
    void packageLoadDropsWhatItAnswers();
    void glyphsReplaceCachedImages();
    void glyphPixels_data();
    void glyphPixels();
    void packageImagesDecodeAsQtDetects_data();
    void packageImagesDecodeAsQtDetects();

private:
    bool loadPackage(VelQResourceManager &manager, const ZipBuilder &zip);

    // Holds both the package file and the images for the disk lookups. It is new for each data
    // row, so no file leaks from one row into the next.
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
    // The second place the disk lookup searches. It has to exist before a test can save an image
    // into it.
    QVERIFY(QDir().mkdir(QStringLiteral("images")));
}

void tst_VelQImages::cleanup()
{
    // The working directory is restored first, because the folder it points to is deleted next.
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

// Success is judged by the entry count, so a package without entries counts as a failure. A second
// call in the same test overwrites package.data and loads it into the manager again.
bool tst_VelQImages::loadPackage(VelQResourceManager &manager, const ZipBuilder &zip)
{
    const QString path = m_dir->filePath(QStringLiteral("package.data"));
    if (!zip.write(path))
        return false;
    manager.loadPackage(path); // no style.json: false, but the entries load
    return manager.packageEntryCount() > 0;
}

void tst_VelQImages::imageBombHoldsNoMemory_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("package") << QStringLiteral("package");
    QTest::newRow("working directory") << QStringLiteral(".");
    QTest::newRow("images folder") << QStringLiteral("images");
}

void tst_VelQImages::imageBombHoldsNoMemory()
{
    QFETCH(QString, where);
    // A sound 20,000 x 20,000 PNG: 10 MB that decode to 1.6 GB.
    const QByteArray bomb = zeroPng(20000, 20000);
    const QString name = QStringLiteral("bomb.png");
    ZipBuilder zip;
    // Keeps the package from being empty in the disk rows, where loadPackage() would otherwise
    // report failure.
    zip.addFile("filler.txt", "filler");
    if (where == QLatin1String("package"))
        zip.addFile(name.toUtf8(), bomb);
    else
        QVERIFY(writeBytes(where + QLatin1Char('/') + name, bomb));
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));

    // The same name is used in each row; only the place of the file differs, so the refusal is
    // checked for the package and for both disk folders.
    QVERIFY(!manager.findImage(name));
    const long peak = peakMemoryMiB();
    // Decoded, the picture would need 20000 x 20000 x 4 bytes, about 1526 MiB. The bound of 600
    // MiB lies far below that and still leaves room for the process itself.
    QVERIFY2(peak < 600, qPrintable(QStringLiteral("peak %1 MiB").arg(peak)));
}

void tst_VelQImages::decodedSizeLimit_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<QSize>("expected"); // invalid: refused

    // 128 MiB decoded, at no less than 4 bytes a pixel.
    QTest::newRow("8-bit RGBA at the limit") << zeroPng(8192, 4096) << QSize(8192, 4096);
    // 8192 x 4096 x 4 bytes are exactly 128 MiB, which is still accepted. One more row adds 32,768
    // bytes and one more column 16,384, and either is refused.
    QTest::newRow("8-bit RGBA one row more") << zeroPng(8192, 4097) << QSize();
    QTest::newRow("8-bit RGBA one column more") << zeroPng(8193, 4096) << QSize();
    // At one byte a pixel this picture would take about 32 MiB. It is refused because the limit
    // counts at least four bytes.
    QTest::newRow("8-bit grey counts 4 bytes a pixel") << zeroPng(8192, 4097, 8, 0) << QSize();
    // 4096 x 4096 x 8 bytes are again exactly 128 MiB, so at this depth the limit is reached with
    // half the pixels.
    QTest::newRow("16-bit RGBA at the limit") << zeroPng(4096, 4096, 16, 6) << QSize(4096, 4096);
    QTest::newRow("16-bit RGBA counts 8 bytes a pixel") << zeroPng(4096, 4097, 16, 6) << QSize();
    // Only the total counts, not the length of a side: 100,000 pixels take 400,000 bytes.
    QTest::newRow("one long row") << zeroPng(100000, 1) << QSize(100000, 1);
    QTest::newRow("one long column") << zeroPng(1, 100000) << QSize(1, 100000);
}

void tst_VelQImages::decodedSizeLimit()
{
    QFETCH(QByteArray, png);
    QFETCH(QSize, expected);
    ZipBuilder zip;
    zip.addFile("image.png", png);
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));

    QImage *image = manager.findImage(QStringLiteral("image.png"));
    // A refused image is a null pointer, which is mapped to the invalid QSize() that the refusing
    // rows expect.
    QCOMPARE(image ? image->size() : QSize(), expected);
    // The pixel data is all zeros and the accepted rows are RGBA, so the picture is transparent
    // right to its last pixel.
    if (image)
        QCOMPARE(qAlpha(image->pixel(expected.width() - 1, expected.height() - 1)), 0);
}

void tst_VelQImages::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("fifoAt");   // where the FIFO lies, empty: none
    QTest::addColumn<bool>("pipe");        // look up the pipe's /proc/self/fd name
    QTest::addColumn<QString>("imageAt");  // a sound image of the name, empty: none
    QTest::addColumn<QString>("folderAt"); // a folder of the name, empty: none

    // A FIFO or folder in the working directory is passed over and the search goes on: the rows
    // that also place images/pic.png expect that 3 x 3 image, the others expect none.
    QTest::newRow("FIFO in the working directory") << "pic.png" << false << QString() << QString();
    QTest::newRow("FIFO in the images folder") << "images/pic.png" << false << QString() << QString();
    QTest::newRow("FIFO before an image in images") << "pic.png" << false << "images/pic.png" << QString();
    QTest::newRow("pipe named through /proc") << QString() << true << QString() << QString();
    QTest::newRow("folder before an image in images") << QString() << false << "images/pic.png" << "pic.png";
}

void tst_VelQImages::onlyRegularFilesAreRead()
{
    QFETCH(QString, fifoAt);
    QFETCH(bool, pipe);
    QFETCH(QString, imageAt);
    QFETCH(QString, folderAt);

    // BlockingPaths is given a path in every row. Rows without a FIFO of the looked-up name pass
    // "unused", which no lookup asks for.
    VelQtTest::BlockingPaths blocking(m_dir->path(), fifoAt.isEmpty() ? QStringLiteral("unused") : fifoAt);
    QVERIFY(blocking.isValid());
    if (!imageAt.isEmpty())
        QVERIFY(saveSolid(imageAt, 3, 0xFF00FF00));
    if (!folderAt.isEmpty())
        QVERIFY(QDir().mkdir(folderAt));
    // The pipe is reached by its own path instead of a file name in the temporary folder, so the
    // check cannot depend on where the name points.
    const QString name = pipe ? blocking.pipe() : QStringLiteral("pic.png");

    VelQResourceManager manager;
    QImage *image = nullptr;
    // Opening or reading a FIFO or pipe can wait for a writer that never comes. The lookup
    // therefore runs through finishesPromptly(), which is handed blocking.release() as the means
    // to free it.
    QVERIFY2(VelQtTest::finishesPromptly([&] { image = manager.findImage(name); }, [&] { blocking.release(); }),
             "the lookup waited on something that is no regular file");
    QCOMPARE(image ? image->size() : QSize(), imageAt.isEmpty() ? QSize() : QSize(3, 3));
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
    // The same pointer means that the cached image itself was returned, not a copy or a second
    // decoding.
    QCOMPARE(manager.findImage(QStringLiteral("icon.png")), first);
}

void tst_VelQImages::cacheServesWithoutTheFile()
{
    QVERIFY(saveSolid(QStringLiteral("disk.png"), 3, 0xFFFF0000));
    VelQResourceManager manager;
    QImage *first = manager.findImage(QStringLiteral("disk.png"));
    QVERIFY(first);
    // With the file gone and no package loaded, only the cache can answer the second lookup.
    QVERIFY(QFile::remove(QStringLiteral("disk.png")));
    QCOMPARE(manager.findImage(QStringLiteral("disk.png")), first);
}

void tst_VelQImages::nameIsCachedAsWritten()
{
    ZipBuilder zip;
    zip.addImage("skin/Buttons/ok.png", solid(5, 0xFF0000FF));
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));

    // The package is searched without regard to case and with backslashes taken as slashes, so
    // this spelling reaches skin/Buttons/ok.png. The cache uses the name exactly as it was passed.
    QImage *spelled = manager.findImage(QStringLiteral("SKIN\\BUTTONS\\OK.PNG"));
    QVERIFY(spelled);
    QCOMPARE(spelled->size(), QSize(5, 5));
    // Another spelling is another cache entry with its own decoding.
    QImage *lower = manager.findImage(QStringLiteral("skin/buttons/ok.png"));
    QVERIFY(lower);
    QVERIFY(lower != spelled);
    QCOMPARE(*lower, *spelled);
    // Adding the second entry must neither replace nor move the first: pointers handed out earlier
    // stay usable.
    QCOMPARE(manager.findImage(QStringLiteral("SKIN\\BUTTONS\\OK.PNG")), spelled);
}

void tst_VelQImages::diskLookupOrder_data()
{
    QTest::addColumn<bool>("inWorkingDir");
    QTest::addColumn<bool>("inImagesDir");
    QTest::addColumn<QRgb>("expected");

    // Red is saved in the working directory and blue in images/. The last row has both files and
    // expects red, which fixes the order of the search.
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
    // The entry is found by name but cannot be decoded. That must not end the search: the disk is
    // tried next.
    zip.addFile("broken.png", "these bytes are no image");
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));
    QVERIFY(saveSolid(QStringLiteral("images/broken.png"), 6, 0xFF123456));

    // A 6 x 6 image in the saved colour can only have come from images/, since the package holds
    // nothing but text under this name.
    QImage *image = manager.findImage(QStringLiteral("broken.png"));
    QVERIFY(image);
    QCOMPARE(image->size(), QSize(6, 6));
    QCOMPARE(image->pixel(0, 0), 0xFF123456u);
}

void tst_VelQImages::noImageIsNotCached_data()
{
    QTest::addColumn<QByteArray>("packageBytes");
    QTest::addColumn<QByteArray>("diskBytes");

    // An empty array means that nothing is placed at that source.
    QTest::newRow("nowhere") << QByteArray() << QByteArray();
    QTest::newRow("undecodable in package") << QByteArray("not a png") << QByteArray();
    QTest::newRow("undecodable on disk") << QByteArray() << QByteArray("not a png either");
    // The length is given because the data contains zero bytes, at which the constructor would
    // otherwise stop: 8 bytes of signature, 4 of chunk length and 4 of chunk type make 16.
    QTest::newRow("truncated png on disk") << QByteArray() << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("undecodable in both") << QByteArray("x") << QByteArray("y");
    // 8192 x 4097 RGBA is one row more than 128 MiB.
    QTest::newRow("too large in package") << zeroPng(8192, 4097) << QByteArray();
    QTest::newRow("too large on disk") << QByteArray() << zeroPng(8192, 4097);
}

void tst_VelQImages::noImageIsNotCached()
{
    QFETCH(QByteArray, packageBytes);
    QFETCH(QByteArray, diskBytes);

    const QString name = QStringLiteral("late.png");
    ZipBuilder zip;
    // In the rows without package bytes this is the only entry, and the helper needs at least one.
    zip.addFile("filler.txt", "filler");
    if (!packageBytes.isEmpty())
        zip.addFile(name.toUtf8(), packageBytes);
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));
    if (!diskBytes.isEmpty()) {
        // The file object goes out of scope with this block, which flushes and closes it before
        // the first lookup.
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(diskBytes);
    }

    QVERIFY(!manager.findImage(name));
    // Nothing was cached, so an image that appears later is found.
    QVERIFY(saveSolid(QStringLiteral("images/") + name, 2, 0xFF00FF00));
    // The broken file lay in the working directory, so after its removal images/ is the only disk
    // source. A broken package entry stays in place and has to be passed over once more.
    if (!diskBytes.isEmpty())
        QVERIFY(QFile::remove(name));
    QImage *image = manager.findImage(name);
    QVERIFY(image);
    QCOMPARE(image->pixel(0, 0), 0xFF00FF00u);
}

// Documents can spell a zero character in an image name.
void tst_VelQImages::zeroCharacterNamesNoFile()
{
    VelQtTest::watchQtWarnings();
    // Only what this function causes: other functions decode broken images
    // on purpose, and the watch stays for the rest of the process.
    VelQtTest::takeQtWarnings();
    QVERIFY(saveSolid(QStringLiteral("pic.png"), 2, 0xFF00FF00));
    VelQResourceManager manager;
    // The zero stands at the end, at the start and in the middle. Cut off at the zero, the first
    // name would become "pic.png", which exists, and would wrongly be found.
    for (const QString &name : {QStringLiteral("pic.png") + QChar(0), QString(QChar(0)) + QStringLiteral("pic.png"),
                                QStringLiteral("pic") + QChar(0) + QStringLiteral(".png")})
        QVERIFY(!manager.findImage(name));
    // The plain name is found, so the misses above come from the zero character and not from a
    // missing file.
    QVERIFY(manager.findImage(QStringLiteral("pic.png")));
    // The names must also be turned down without causing a Qt warning.
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void tst_VelQImages::glyphsShadowPackageEntries()
{
    ZipBuilder zip;
    zip.addImage("IDB_CHECKED", solid(4, 0xFFFF0000)).addImage("idb_unselect", solid(4, 0xFFFF0000));
    VelQResourceManager manager;
    // The glyphs are in the cache before the package arrives. Loading the package must leave them
    // there, although it holds an entry of the same name.
    manager.createBuiltinGlyphs();
    QVERIFY(loadPackage(manager, zip));

    QImage *checked = manager.findImage(QStringLiteral("IDB_CHECKED"));
    QVERIFY(checked);
    // The glyph is 16 x 16 and grey, the package entry 4 x 4 and red, so size and colour both show
    // which one answered.
    QCOMPARE(checked->size(), QSize(16, 16));
    QCOMPARE(checked->pixel(1, 1), kGlyphGrey);
    // The cache is case-sensitive: another spelling reaches the package.
    QImage *other = manager.findImage(QStringLiteral("idb_unselect"));
    QVERIFY(other);
    QCOMPARE(other->size(), QSize(4, 4));
}

void tst_VelQImages::packageLoadDropsWhatItAnswers_data()
{
    QTest::addColumn<QString>("before");   // where the first lookup finds the image
    QTest::addColumn<QString>("name");     // the name looked up
    QTest::addColumn<qreal>("ratio");      // the device pixel ratio asked for
    QTest::addColumn<QString>("after");    // what the second lookup finds: "new", "old" or "none"

    const qreal one = 1.0;
    const qreal two = 2.0;
    // The second package holds "shared.png", "shared@2x.png" and
    // "idb_checked", all green.
    QTest::newRow("working directory") << "disk" << "shared.png" << one << "new";
    QTest::newRow("images folder") << "images" << "shared.png" << one << "new";
    // Package names match without regard to case, so a cached "Shared.PNG" is also one that the
    // new package answers and has to be dropped.
    QTest::newRow("another spelling") << "disk" << "Shared.PNG" << one << "new";
    QTest::newRow("double-density variant") << "disk" << "shared.png" << two << "new";
    // The new package has no such entry, so the cached disk image stays, down to the same pointer.
    QTest::newRow("a name the package lacks") << "disk" << "other.png" << one << "old";
    // The second package replaces the first, entries and all.
    QTest::newRow("an earlier package") << "package" << "shared.png" << one << "new";
    QTest::newRow("a name only the earlier package had") << "package" << "other.png" << one << "none";
    // The package holds "idb_checked", which would match by the package's rules, but a glyph keeps
    // its place.
    QTest::newRow("a glyph") << "glyph" << "IDB_CHECKED" << one << "old";
}

// A package load makes the names it holds answered by the package, whatever
// the cache had found before; what the package it replaces answered goes.
void tst_VelQImages::packageLoadDropsWhatItAnswers()
{
    QFETCH(QString, before);
    QFETCH(QString, name);
    QFETCH(qreal, ratio);
    QFETCH(QString, after);

    const QRgb red = 0xFFFF0000;
    const QRgb green = 0xFF00FF00;
    VelQResourceManager manager;
    manager.createBuiltinGlyphs();
    const QString variant = VelQResourceManager::doubleDensityName(name);
    if (before == QLatin1String("disk")) {
        // Both densities are saved, so the first lookup has a file to find whichever ratio the row
        // asks for.
        QVERIFY(saveSolid(name, 3, red));
        QVERIFY(saveSolid(variant, 6, red));
    } else if (before == QLatin1String("images")) {
        QVERIFY(saveSolid(QStringLiteral("images/") + name, 3, red));
    } else if (before == QLatin1String("package")) {
        ZipBuilder first;
        first.addImage(name.toLatin1(), solid(3, red));
        QVERIFY(loadPackage(manager, first));
    }
    QImage *cached = manager.findImage(name, ratio);
    QVERIFY(cached);
    // The colour is copied now because the second package load may drop the image, after which the
    // pointer must not be followed.
    const QRgb old = cached->pixel(0, 0);
    // Except for the glyph, whose corner pixel is transparent, the first lookup must have found a
    // red image; otherwise the row would prove nothing about replacing it.
    QVERIFY(old == red || before == QLatin1String("glyph"));

    ZipBuilder second;
    second.addImage("shared.png", solid(3, green))
        .addImage("shared@2x.png", solid(6, green))
        .addImage("idb_checked", solid(3, green));
    QVERIFY(loadPackage(manager, second));
    QImage *found = manager.findImage(name, ratio);
    // The image came from the package that has been replaced, and neither the new one nor the disk
    // has the name, so a cached copy must not answer either.
    if (after == QLatin1String("none")) {
        QVERIFY(!found);
        return;
    }
    QVERIFY(found);
    QCOMPARE(found->pixel(0, 0), after == QLatin1String("new") ? green : old);
    // Only here may the old pointer be compared as a live image: the entry must have stayed in the
    // cache untouched.
    if (after == QLatin1String("old"))
        QCOMPARE(found, cached);
    // The 6 x 6 variant reports a ratio of 2, so it covers the same 3 x 3 area as the plain image.
    QCOMPARE(found->devicePixelRatio(), ratio);
}

void tst_VelQImages::glyphsReplaceCachedImages()
{
    ZipBuilder zip;
    zip.addImage("IDB_UNCHECK", solid(4, 0xFFFF0000));
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));
    // This lookup puts the package image into the cache under the very name the glyph will use.
    QImage *fromPackage = manager.findImage(QStringLiteral("IDB_UNCHECK"));
    QVERIFY(fromPackage);
    QCOMPARE(fromPackage->size(), QSize(4, 4));

    // The reverse order of glyphsShadowPackageEntries(): the glyph has to displace an image that
    // is already cached. The earlier pointer is not used after this call.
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
        // One pixel in from the corner at (15, 15): clear here and grey there shows that the
        // outline is one pixel wide.
        QTest::newRow(qPrintable(name + " inside corner")) << name << QPoint(14, 14) << "clear";
    }
    // The centre is clear without a tick. The tick of IDB_CHECKED is antialiased, so its points
    // are expected as partial rather than as opaque grey.
    QTest::newRow("IDB_UNCHECK centre") << "IDB_UNCHECK" << QPoint(8, 8) << "clear";
    QTest::newRow("IDB_CHECKED tick bottom") << "IDB_CHECKED" << QPoint(8, 12) << "partial";
    QTest::newRow("IDB_CHECKED tick left arm") << "IDB_CHECKED" << QPoint(5, 10) << "partial";
    QTest::newRow("IDB_CHECKED beside the tick") << "IDB_CHECKED" << QPoint(4, 4) << "clear";

    // A ring does not follow the pixel grid, so antialiasing leaves its pixels partly covered,
    // while the corners of the square around it stay clear.
    for (const char *circle : {"IDB_UNSELECT", "IDB_SELECTED"}) {
        const QString name = QLatin1String(circle);
        QTest::newRow(qPrintable(name + " top of ring")) << name << QPoint(7, 1) << "partial";
        QTest::newRow(qPrintable(name + " left of ring")) << name << QPoint(1, 8) << "partial";
        QTest::newRow(qPrintable(name + " corner")) << name << QPoint(1, 1) << "clear";
        QTest::newRow(qPrintable(name + " outside")) << name << QPoint(15, 15) << "clear";
    }
    QTest::newRow("IDB_UNSELECT centre") << "IDB_UNSELECT" << QPoint(8, 8) << "clear";
    // The filled disc is what sets the selected glyph apart. It is opaque at (8, 8) and (6, 6),
    // and the clear pixel at (2, 8) shows that it does not touch the ring.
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
    // In this format colour and alpha are stored separately, so the colour checks below can read
    // the channels as they are.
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
        // The margin of 2 absorbs rounding in the conversion. The three channels must still be
        // equal, or the pixel would have a tint.
        QVERIFY2(qAbs(colour.red() - 0xCC) <= 2 && colour.red() == colour.green() && colour.green() == colour.blue(),
                 qPrintable(QString::number(pixel, 16)));
    }
}

// Package entries are decoded as Qt's own format detection decodes them,
// PNG data going straight to the PNG reader included.
void tst_VelQImages::packageImagesDecodeAsQtDetects_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("bytes");

    // Red varies with x, green with y and alpha with x, so no two pixels are equal and a shifted
    // or mirrored row would be noticed. The largest values, 160 and 180, stay within a byte.
    QImage picture(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(40 * x, 80 * y, 200, 60 + 30 * x));
    }
    // Encodes into memory with an explicit format, so the entry name can later disagree with the
    // content.
    const auto encoded = [&](const char *format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        return bytes;
    };
    const QByteArray png = encoded("PNG");
    QTest::newRow("png") << QByteArray("pic.png") << png;
    // The extension is misleading or absent in these rows: the content has to decide how the bytes
    // are decoded.
    QTest::newRow("png named as jpeg") << QByteArray("pic.jpg") << png;
    QTest::newRow("png without extension") << QByteArray("pic") << png;
    QTest::newRow("bmp") << QByteArray("pic.bmp") << encoded("BMP");
    QTest::newRow("bmp named as png") << QByteArray("pic.png") << encoded("BMP");
    QTest::newRow("ppm") << QByteArray("pic.ppm") << encoded("PPM");
    QTest::newRow("png cut short") << QByteArray("pic.png") << png.left(png.size() / 2);
    // The PNG signature is 8 bytes long. These bytes pass a check of the signature alone but hold
    // no picture data.
    QTest::newRow("png signature alone") << QByteArray("pic.png") << png.left(8);
    QTest::newRow("png signature, then noise") << QByteArray("pic.png") << png.left(8) + QByteArray(64, 'x');
}

void tst_VelQImages::packageImagesDecodeAsQtDetects()
{
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, bytes);

    ZipBuilder zip;
    zip.addFile(entry, bytes).addFile("keep.txt", "x");
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));
    // Nothing of this name lies on disk, so the result can only come from the package entry.
    const QImage *image = manager.findImage(QString::fromLatin1(entry));

    // The expectation is decoded from the same bytes rather than taken from the picture, so
    // whatever a format cannot store is missing on both sides.
    const QImage expected = QImage::fromData(bytes);
    // Both must agree on whether there is an image at all, which also settles the damaged rows:
    // whatever Qt makes of a PNG cut short, the manager has to make of it too.
    QCOMPARE(image != nullptr, !expected.isNull());
    if (!image)
        return;
    QCOMPARE(image->size(), expected.size());
    // The pixel format is compared as well, since a different decoding path could yield equal
    // colours in another layout.
    QCOMPARE(image->format(), expected.format());
    QVERIFY(*image == expected);
}

QTEST_MAIN(tst_VelQImages)
#include "tst_velqimages.moc"
