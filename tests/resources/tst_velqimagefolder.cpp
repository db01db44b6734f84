// A style document's "imageFolder": while its styles are in force an image
// is looked for first in that folder, by the file name part of its name,
// then as named; switching documents switches the images.

#include "resources/velqdiagnostics.h"
#include "resources/velqresourcemanager.h"

#include "qtwarningwatch.h"
#include "zipbuilder.h"

#include <QtTest>

using namespace VelQtLib;
using VelQtTest::ZipBuilder;

namespace {

// One flat colour, so that reading a single pixel is enough to tell which image a lookup returned.
QImage solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Each colour stands for an origin: light for images/, dark for images/dark/, with separate values
// for the @2x files. kOnlyLight marks y.png, which has no counterpart in the dark folder.
const QRgb kLight = 0xFFEEEEEE;
const QRgb kDark = 0xFF202020;
const QRgb kLightTwoX = 0xFFFFFFFF;
const QRgb kDarkTwoX = 0xFF000000;
const QRgb kOnlyLight = 0xFF00FF00;

// Both documents have an empty style list, so imageFolder is the only difference between them.
const QByteArray kDarkDocument = R"({"imageFolder": "images/dark", "style": []})";
const QByteArray kLightDocument = R"({"style": []})";

// Turns each reported lookup into one line of text, so that names, outcomes, sources and their
// order can be compared in one go.
class LookupLog : public VelQDiagnosticsSink
{
public:
    void imageLookup(const QString &name, bool found, const QString &source) override
    {
        // The arg() overload with several strings fills all markers in one pass, so a percent sign
        // in a name is not taken for a marker. An empty source leaves a trailing space, as in
        // "images/none.png missing ".
        lines << QStringLiteral("%1 %2 %3").arg(name, found ? QStringLiteral("found") : QStringLiteral("missing"),
                                                source);
    }
    QStringList lines;
};

} // namespace

class tst_VelQImageFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nameInFolder_data();
    void nameInFolder();
    void folderIsReadFromTheDocument_data();
    void folderIsReadFromTheDocument();
    void folderImageWinsOverTheNamedOne_data();
    void folderImageWinsOverTheNamedOne();
    void switchingDocumentsSwitchesImages();
    void onlyTheNameAsGivenIsReportedMissing();

private:
    void loadPackage(VelQResourceManager &manager);

    // Replaced for each test function and data row. Resetting the pointer deletes the folder with
    // everything in it.
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_previousDir;
};

void tst_VelQImageFolder::initTestCase()
{
    // The watch is started once; cleanup() then collects what was gathered after each row.
    VelQtTest::watchQtWarnings();
}

void tst_VelQImageFolder::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_previousDir = QDir::currentPath();
    // The disk fallbacks are relative to the working directory: an empty one.
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void tst_VelQImageFolder::cleanup()
{
    // Leave the folder before it is deleted, or the process would stay in a working directory that
    // no longer exists.
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
    // Collected after each row, so a stray Qt warning fails the row that caused it.
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

// The three names cover the cases that matter: x has a 2x variant in images/ but none in
// images/dark/, y exists in images/ alone, and z has both densities in both folders.
void tst_VelQImageFolder::loadPackage(VelQResourceManager &manager)
{
    ZipBuilder zip;
    zip.addImage("images/x.png", solid(4, 4, kLight));
    zip.addImage("images/x@2x.png", solid(8, 8, kLightTwoX));
    zip.addImage("images/dark/x.png", solid(4, 4, kDark));
    zip.addImage("images/y.png", solid(4, 4, kOnlyLight));
    zip.addImage("images/z.png", solid(4, 4, kLight));
    zip.addImage("images/z@2x.png", solid(8, 8, kLightTwoX));
    zip.addImage("images/dark/z.png", solid(4, 4, kDark));
    zip.addImage("images/dark/z@2x.png", solid(8, 8, kDarkTwoX));
    // With a style.json in the package, loadPackage() can return true. This one names no image
    // folder, so a test starts out with the light images.
    zip.addFile("style.json", kLightDocument);
    const QString path = m_dir->filePath(QStringLiteral("package.data"));
    QVERIFY(zip.write(path));
    QVERIFY(manager.loadPackage(path));
}

// The part after the last slash of either kind is kept and the rest replaced:
// "images/menu/a/x.png" with folder "images/dark" gives "images/dark/x.png". An empty result means
// there is no folder name to try.
void tst_VelQImageFolder::nameInFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("inFolder");
    QTest::newRow("folder part replaced") << "images/dark" << "images/x.png" << "images/dark/x.png";
    QTest::newRow("deeper folder") << "images/dark" << "images/menu/a/x.png" << "images/dark/x.png";
    QTest::newRow("backslashes") << "images/dark" << "images\\x.png" << "images/dark/x.png";
    QTest::newRow("no folder part") << "images/dark" << "x.png" << "images/dark/x.png";
    // The folder must not be added twice: such a name comes back unchanged.
    QTest::newRow("already in the folder") << "images/dark" << "images/dark/x.png" << "images/dark/x.png";
    QTest::newRow("no folder") << "" << "images/x.png" << "";
    QTest::newRow("no name") << "images/dark" << "" << "";
}

void tst_VelQImageFolder::nameInFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, inFolder);
    QCOMPARE(VelQResourceManager::imageFolderName(folder, name), inFolder);
}

void tst_VelQImageFolder::folderIsReadFromTheDocument_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << kDarkDocument << "images/dark";
    QTest::newRow("trailing slashes") << QByteArray(R"({"imageFolder": "images/dark//", "style": []})")
                                      << "images/dark";
    QTest::newRow("backslashes") << QByteArray(R"({"imageFolder": "images\\dark\\", "style": []})")
                                 << "images/dark";
    QTest::newRow("absent") << kLightDocument << "";
    // A value of the wrong type counts as no folder, and the document still loads.
    QTest::newRow("not a string") << QByteArray(R"({"imageFolder": 3, "style": []})") << "";
}

void tst_VelQImageFolder::folderIsReadFromTheDocument()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, folder);
    VelQResourceManager manager;
    // The dark document goes first, so the rows that expect an empty folder show that the old
    // value is cleared, not merely that it was never set.
    QVERIFY(manager.loadStylesFromBytes(kDarkDocument));
    QVERIFY(manager.loadStylesFromBytes(document));
    QCOMPARE(manager.imageFolder(), folder);
}

void tst_VelQImageFolder::folderImageWinsOverTheNamedOne_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRgb>("pixel");
    QTest::newRow("in the folder") << "images/x.png" << 1.0 << kDark;
    QTest::newRow("not in the folder") << "images/y.png" << 1.0 << kOnlyLight;
    // The skin's own 1x image beats the other skin's 2x one.
    QTest::newRow("2x: folder without a variant") << "images/x.png" << 2.0 << kDark;
    QTest::newRow("2x: folder with a variant") << "images/z.png" << 2.0 << kDarkTwoX;
    QTest::newRow("2x: not in the folder") << "images/y.png" << 2.0 << kOnlyLight;
}

void tst_VelQImageFolder::folderImageWinsOverTheNamedOne()
{
    QFETCH(QString, name);
    QFETCH(qreal, ratio);
    QFETCH(QRgb, pixel);
    VelQResourceManager manager;
    loadPackage(manager);
    // Loaded after the package, whose own style.json names no folder and would otherwise be the
    // one in force.
    QVERIFY(manager.loadStylesFromBytes(kDarkDocument));
    QImage *image = manager.findImage(name, ratio);
    QVERIFY(image);
    QCOMPARE(image->pixel(0, 0), pixel);
    // Asked again, from the cache.
    QCOMPARE(manager.findImage(name, ratio)->pixel(0, 0), pixel);
}

void tst_VelQImageFolder::switchingDocumentsSwitchesImages()
{
    VelQResourceManager manager;
    loadPackage(manager);
    const QString name = QStringLiteral("images/x.png");
    // These two lookups fill the cache at both densities. If a cached light image outlived the
    // switch, the dark comparisons below would fail.
    QCOMPARE(manager.findImage(name)->pixel(0, 0), kLight);
    QCOMPARE(manager.findImage(name, 2.0)->pixel(0, 0), kLightTwoX);
    QVERIFY(manager.loadStylesFromBytes(kDarkDocument));
    QCOMPARE(manager.findImage(name)->pixel(0, 0), kDark);
    QCOMPARE(manager.findImage(name, 2.0)->pixel(0, 0), kDark);
    QVERIFY(manager.loadStylesFromBytes(kLightDocument));
    QCOMPARE(manager.findImage(name)->pixel(0, 0), kLight);
    QCOMPARE(manager.findImage(name, 2.0)->pixel(0, 0), kLightTwoX);
    // Switching back must bring the dark image again, although the light one was the last found
    // under this name.
    QVERIFY(manager.loadStylesFromBytes(kDarkDocument));
    QCOMPARE(manager.findImage(name)->pixel(0, 0), kDark);
}

// A skin that lacks an image is no fault; what is reported is the name a
// document asked for, and where it was found.
void tst_VelQImageFolder::onlyTheNameAsGivenIsReportedMissing()
{
    VelQResourceManager manager;
    loadPackage(manager);
    QVERIFY(manager.loadStylesFromBytes(kDarkDocument));
    LookupLog log;
    {
        // Opened after the package and the document are loaded, so that the log covers just the
        // three lookups in this block.
        const VelQDiagnosticsScope scope(&log);
        manager.findImage(QStringLiteral("images/x.png"));
        manager.findImage(QStringLiteral("images/y.png"));
        manager.findImage(QStringLiteral("images/none.png"));
    }
    // y.png is absent from the dark folder, yet no line says that images/dark/y.png is missing.
    // For x.png, the folder name appears both as the name and as the source.
    QCOMPARE(log.lines, QStringList({QStringLiteral("images/dark/x.png found images/dark/x.png"),
                                     QStringLiteral("images/y.png found images/y.png"),
                                     QStringLiteral("images/none.png missing ")}));
}

QTEST_GUILESS_MAIN(tst_VelQImageFolder)
#include "tst_velqimagefolder.moc"
