// The "@2x" variants of images: looked up like their names from device pixel
// ratio 1.5 on, cached per scale, held to the same limits, and the 1x image
// when there is no variant. The built-in glyphs exist at both scales.

#include "resources/velqresourcemanager.h"

#include "blockingpaths.h"
#include "qtwarningwatch.h"
#include "zeropng.h"
#include "zipbuilder.h"

#include <QtTest>

using namespace VelQtLib;
using VelQtTest::ZipBuilder;

namespace {

QImage solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

bool saveSolid(const QString &path, int w, int h, QRgb colour)
{
    return solid(w, h, colour).save(path, "PNG");
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QRgb kOneX = 0xFF0000FF;
const QRgb kTwoX = 0xFFFF0000;

} // namespace

class tst_VelQImageVariants : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void variantName_data();
    void variantName();
    void ratioChoosesTheScale_data();
    void ratioChoosesTheScale();
    void variantFollowsTheLookupOrder_data();
    void variantFollowsTheLookupOrder();
    void variantWithoutItsName();
    void refusedVariantFallsBackToOneX_data();
    void refusedVariantFallsBackToOneX();
    void eachScaleIsCachedApart();
    void missingVariantIsLookedForAfterAPackageLoad();
    void glyphsAtBothScales_data();
    void glyphsAtBothScales();

private:
    bool loadPackage(VelQResourceManager &manager, const ZipBuilder &zip);

    QScopedPointer<QTemporaryDir> m_dir;
    QString m_previousDir;
};

void tst_VelQImageVariants::initTestCase()
{
    VelQtTest::watchQtWarnings();
}

void tst_VelQImageVariants::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_previousDir = QDir::currentPath();
    // The disk fallbacks are relative to the working directory.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QVERIFY(QDir().mkdir(QStringLiteral("images")));
}

void tst_VelQImageVariants::cleanup()
{
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

bool tst_VelQImageVariants::loadPackage(VelQResourceManager &manager, const ZipBuilder &zip)
{
    const QString path = m_dir->filePath(QStringLiteral("package.data"));
    if (!zip.write(path))
        return false;
    manager.loadPackage(path); // no style.json: false, but the entries load
    return manager.packageEntryCount() > 0;
}

void tst_VelQImageVariants::variantName_data()
{
    QTest::addColumn<QString>("name");        // as a document writes it
    QTest::addColumn<QByteArray>("entry");    // the package entry of its variant
    QTest::newRow("extension") << "images/folder.png" << QByteArray("images/folder@2x.png");
    QTest::newRow("upper case, backslashes") << "Images\\Folder.PNG" << QByteArray("images/folder@2x.png");
    QTest::newRow("last dot only") << "icons/a.b.png" << QByteArray("icons/a.b@2x.png");
    QTest::newRow("no extension") << "glyphs/tick" << QByteArray("glyphs/tick@2x");
    QTest::newRow("dot in a folder, not in the file") << "v1.2/tick" << QByteArray("v1.2/tick@2x");
    QTest::newRow("dot in a backslash folder") << "V1.2\\Tick" << QByteArray("v1.2/tick@2x");
}

// "@2x" goes before the extension of the file name; the variant then goes
// through the same name cleaning as any name.
void tst_VelQImageVariants::variantName()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, entry);
    ZipBuilder zip;
    zip.addImage(entry, solid(4, 4, kTwoX));
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));

    QImage *image = manager.findImage(name, 2.0);
    QVERIFY(image);
    QCOMPARE(image->pixel(0, 0), kTwoX);
    QCOMPARE(image->devicePixelRatio(), 2.0);
    QCOMPARE(VelQResourceManager::logicalSize(*image), QSize(2, 2));
}

void tst_VelQImageVariants::ratioChoosesTheScale_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRgb>("expected");
    QTest::addColumn<qreal>("expectedRatio");
    QTest::newRow("1") << qreal(1) << kOneX << qreal(1);
    QTest::newRow("1.25") << qreal(1.25) << kOneX << qreal(1);
    QTest::newRow("1.5") << qreal(1.5) << kTwoX << qreal(2);
    QTest::newRow("2") << qreal(2) << kTwoX << qreal(2);
    QTest::newRow("3") << qreal(3) << kTwoX << qreal(2);
    QTest::newRow("0") << qreal(0) << kOneX << qreal(1);
}

void tst_VelQImageVariants::ratioChoosesTheScale()
{
    QFETCH(qreal, ratio);
    QFETCH(QRgb, expected);
    QFETCH(qreal, expectedRatio);
    ZipBuilder zip;
    zip.addImage("icon.png", solid(3, 3, kOneX));
    zip.addImage("icon@2x.png", solid(6, 6, kTwoX));
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));

    QImage *image = manager.findImage(QStringLiteral("icon.png"), ratio);
    QVERIFY(image);
    QCOMPARE(image->pixel(0, 0), expected);
    QCOMPARE(image->devicePixelRatio(), expectedRatio);
    QCOMPARE(VelQResourceManager::logicalSize(*image), QSize(3, 3));
}

void tst_VelQImageVariants::variantFollowsTheLookupOrder_data()
{
    QTest::addColumn<QString>("variantAt"); // "package", a disk path, or empty
    QTest::addColumn<QString>("oneXAt");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("variant in the package, 1x on disk") << "package" << "pic.png" << kTwoX;
    QTest::newRow("variant in the working directory") << "pic@2x.png" << "package" << kTwoX;
    QTest::newRow("variant in the images folder") << "images/pic@2x.png" << "package" << kTwoX;
    QTest::newRow("no variant: the 1x image") << QString() << "images/pic.png" << kOneX;
}

void tst_VelQImageVariants::variantFollowsTheLookupOrder()
{
    QFETCH(QString, variantAt);
    QFETCH(QString, oneXAt);
    QFETCH(QRgb, expected);
    ZipBuilder zip;
    zip.addFile("filler.txt", "filler");
    if (variantAt == QLatin1String("package"))
        zip.addImage("pic@2x.png", solid(4, 4, kTwoX));
    else if (!variantAt.isEmpty())
        QVERIFY(saveSolid(variantAt, 4, 4, kTwoX));
    if (oneXAt == QLatin1String("package"))
        zip.addImage("pic.png", solid(2, 2, kOneX));
    else
        QVERIFY(saveSolid(oneXAt, 2, 2, kOneX));
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));

    QImage *image = manager.findImage(QStringLiteral("pic.png"), 2.0);
    QVERIFY(image);
    QCOMPARE(image->pixel(0, 0), expected);
    QCOMPARE(VelQResourceManager::logicalSize(*image), QSize(2, 2));
    // The 1x lookup never takes the variant.
    QCOMPARE(manager.findImage(QStringLiteral("pic.png"))->pixel(0, 0), kOneX);
}

// A name whose 1x file is missing is still found at 2x, and only there.
void tst_VelQImageVariants::variantWithoutItsName()
{
    QVERIFY(saveSolid(QStringLiteral("images/only@2x.png"), 8, 6, kTwoX));
    VelQResourceManager manager;
    QVERIFY(!manager.findImage(QStringLiteral("only.png")));
    QImage *image = manager.findImage(QStringLiteral("only.png"), 2.0);
    QVERIFY(image);
    QCOMPARE(VelQResourceManager::logicalSize(*image), QSize(4, 3));
    // Asked for by its own file name it is a 1x image like any other, also
    // when it comes from the disk, where Qt's reader would mark it 2x.
    QImage *direct = manager.findImage(QStringLiteral("only@2x.png"));
    QVERIFY(direct);
    QCOMPARE(direct->devicePixelRatio(), 1.0);
    QCOMPARE(direct->size(), QSize(8, 6));
}

void tst_VelQImageVariants::refusedVariantFallsBackToOneX_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("too large in the package") << QStringLiteral("large package");
    QTest::newRow("too large on disk") << QStringLiteral("large disk");
    QTest::newRow("undecodable in the package") << QStringLiteral("broken package");
    QTest::newRow("a FIFO on disk") << QStringLiteral("fifo");
    QTest::newRow("a folder on disk") << QStringLiteral("folder");
}

// The variant is held to the limits of any image: refused, it counts as
// missing and the 1x image is painted.
void tst_VelQImageVariants::refusedVariantFallsBackToOneX()
{
    QFETCH(QString, kind);
    const QString variant = QStringLiteral("tile@2x.png");
    // 8192 x 4097 RGBA is one row more than 128 MiB.
    const QByteArray tooLarge = VelQtTest::zeroPng(8192, 4097);
    ZipBuilder zip;
    zip.addImage("tile.png", solid(2, 2, kOneX));
    if (kind == QLatin1String("large package"))
        zip.addFile(variant.toUtf8(), tooLarge);
    else if (kind == QLatin1String("broken package"))
        zip.addFile(variant.toUtf8(), "no image");
    else if (kind == QLatin1String("large disk"))
        QVERIFY(writeBytes(variant, tooLarge));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(variant));
    const bool fifo = kind == QLatin1String("fifo");
    VelQtTest::BlockingPaths blocking(m_dir->path(), fifo ? variant : QStringLiteral("unused"));
    QVERIFY(blocking.isValid());
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));

    QImage *image = nullptr;
    QVERIFY2(VelQtTest::finishesPromptly([&] { image = manager.findImage(QStringLiteral("tile.png"), 2.0); },
                                         [&] { blocking.release(); }),
             "the variant's lookup waited on something that is no regular file");
    QVERIFY(image);
    QCOMPARE(image->pixel(0, 0), kOneX);
    QCOMPARE(image->devicePixelRatio(), 1.0);
}

void tst_VelQImageVariants::eachScaleIsCachedApart()
{
    ZipBuilder zip;
    zip.addImage("icon.png", solid(3, 3, kOneX));
    zip.addImage("icon@2x.png", solid(6, 6, kTwoX));
    zip.addImage("plain.png", solid(3, 3, kOneX));
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));

    QImage *oneX = manager.findImage(QStringLiteral("icon.png"));
    QImage *twoX = manager.findImage(QStringLiteral("icon.png"), 2.0);
    QVERIFY(oneX && twoX && oneX != twoX);
    QCOMPARE(manager.findImage(QStringLiteral("icon.png"), 2.0), twoX);
    QCOMPARE(manager.findImage(QStringLiteral("icon.png"), 1.5), twoX);
    QCOMPARE(manager.findImage(QStringLiteral("icon.png")), oneX);
    // Without a variant both scales share the 1x entry.
    QImage *plain = manager.findImage(QStringLiteral("plain.png"), 2.0);
    QVERIFY(plain);
    QCOMPARE(manager.findImage(QStringLiteral("plain.png")), plain);
    QCOMPARE(manager.findImage(QStringLiteral("plain.png"), 2.0), plain);
}

// A variant found missing is not looked for on every paint, but a package
// loaded later can bring it.
void tst_VelQImageVariants::missingVariantIsLookedForAfterAPackageLoad()
{
    ZipBuilder first;
    first.addImage("late.png", solid(2, 2, kOneX));
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, first));
    QCOMPARE(manager.findImage(QStringLiteral("late.png"), 2.0)->pixel(0, 0), kOneX);

    QVERIFY(saveSolid(QStringLiteral("late@2x.png"), 4, 4, kTwoX));
    QCOMPARE(manager.findImage(QStringLiteral("late.png"), 2.0)->pixel(0, 0), kOneX);

    ZipBuilder second;
    second.addFile("other.txt", "other");
    const QString path = m_dir->filePath(QStringLiteral("second.data"));
    QVERIFY(second.write(path));
    manager.loadPackage(path);
    QImage *variant = manager.findImage(QStringLiteral("late.png"), 2.0);
    QVERIFY(variant);
    QCOMPARE(variant->pixel(0, 0), kTwoX);
}

void tst_VelQImageVariants::glyphsAtBothScales_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("IDB_UNSELECT") << QStringLiteral("IDB_UNSELECT");
    QTest::newRow("IDB_SELECTED") << QStringLiteral("IDB_SELECTED");
    QTest::newRow("IDB_UNCHECK") << QStringLiteral("IDB_UNCHECK");
    QTest::newRow("IDB_CHECKED") << QStringLiteral("IDB_CHECKED");
}

// At 2x a glyph is drawn on 32 x 32 pixels, covering the same 16 x 16
// logical square, and shadows a package entry of its variant's name.
void tst_VelQImageVariants::glyphsAtBothScales()
{
    QFETCH(QString, name);
    ZipBuilder zip;
    zip.addImage((name + QStringLiteral("@2x")).toUtf8(), solid(32, 32, kTwoX));
    VelQResourceManager manager;
    QVERIFY(loadPackage(manager, zip));
    manager.createBuiltinGlyphs();

    QImage *oneX = manager.findImage(name);
    QImage *twoX = manager.findImage(name, 2.0);
    QVERIFY(oneX && twoX);
    QCOMPARE(oneX->size(), QSize(16, 16));
    QCOMPARE(twoX->size(), QSize(32, 32));
    QCOMPARE(twoX->devicePixelRatio(), 2.0);
    QCOMPARE(VelQResourceManager::logicalSize(*twoX), QSize(16, 16));

    // Seen at 1x (each 2 x 2 block averaged) it is the 1x glyph: the same
    // marks in the same places, up to anti-aliasing, which spreads a thin
    // slanted line differently at each scale.
    int worst = 0;
    int inkOneX = 0;
    int inkTwoX = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int averaged = (qAlpha(twoX->pixel(2 * x, 2 * y)) + qAlpha(twoX->pixel(2 * x + 1, 2 * y))
                                  + qAlpha(twoX->pixel(2 * x, 2 * y + 1)) + qAlpha(twoX->pixel(2 * x + 1, 2 * y + 1)))
                / 4;
            worst = qMax(worst, qAbs(averaged - qAlpha(oneX->pixel(x, y))));
            inkOneX += qAlpha(oneX->pixel(x, y));
            inkTwoX += averaged;
        }
    }
    QVERIFY2(worst <= 120, qPrintable(QStringLiteral("alpha differs by %1").arg(worst)));
    QVERIFY2(qAbs(inkTwoX - inkOneX) * 100 <= inkOneX * 15,
             qPrintable(QStringLiteral("ink %1 at 2x, %2 at 1x").arg(inkTwoX).arg(inkOneX)));
    // Drawn at that ratio, not the 1x glyph scaled up: the anti-aliased
    // curves and the tick give 2 x 2 blocks of unequal pixels.
    int unevenBlocks = 0;
    for (int y = 0; y < 32; y += 2) {
        for (int x = 0; x < 32; x += 2) {
            const QRgb p = twoX->pixel(x, y);
            unevenBlocks += p != twoX->pixel(x + 1, y) || p != twoX->pixel(x, y + 1) || p != twoX->pixel(x + 1, y + 1);
        }
    }
    if (name != QLatin1String("IDB_UNCHECK"))
        QVERIFY(unevenBlocks > 4);
    QVERIFY(twoX->pixel(16, 16) != kTwoX);
}

QTEST_MAIN(tst_VelQImageVariants)
#include "tst_velqimagevariants.moc"
