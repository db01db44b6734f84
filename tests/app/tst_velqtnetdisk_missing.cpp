// The window with documents that lack one of the controls it looks up, or a
// whole document: the feature that needs the control stays unwired, the
// window still opens, every other feature still works and nothing crashes.
//
// No package is loaded in this process, so the documents are read as plain
// files from the working directory, which each case fills with the demo's
// own documents, edited.

#include "velqtnetdisk.h"

#include "controls/views/velqtableview.h"
#include "layout/ivelqcontrolbase.h"
#include "velqtlib.h"

#include <QtTest>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVariantAnimation>

using namespace VelQtLib;

namespace {

const char *const Documents[] = {"Mainframe.json", "MyDiskMenu.json", "TansferMenu.json", "MyDisk.json",
                                 "Transfer.json"};

// Each name has to occur exactly once as a name in the five documents, because missingControl()
// renames it and compares the number of hits with 1.
const char *const LookedUpNames[] = {"leftMenu",    "mainContainer", "hoverBtn",    "radRecent", "radDownload",
                                     "MyDiskMenu",  "TansferMenu",   "MyDiskMain",  "TransferMain",
                                     "myDiskData",  "tansferData",   "btnMyDisk",   "btnTransfer", "btnShare",
                                     "btnApp",      "btnClose",      "btnMin",      "cbkMax",    "colTemp"};

QByteArray readSource(const char *document)
{
    QFile file(QStringLiteral(VELQ_PACKAGE_SOURCE_DIR "/") + QLatin1String(document));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Searches the window's whole child tree and gives null when the name is absent or belongs to an
// object of another class than T.
template <class T = QWidget>
T *named(const QWidget &window, const char *name)
{
    return window.findChild<T *>(QString::fromLatin1(name));
}

// A null button is skipped, so the result of a lookup can be passed in directly even in the case
// where that very button is missing.
void click(QWidget *button)
{
    if (button)
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

} // namespace

// Each data row edits the documents, builds a window from them and runs exercise(), which skips
// the checks whose controls are absent.
class TestVelQtNetDiskMissing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void missingControl_data();
    void missingControl();
    void brokenDocument_data();
    void brokenDocument();

private:
    // Writes the five documents and style.json into a fresh working folder,
    // each passed through `edit`.
    bool writeDocuments(const std::function<QByteArray(const char *, QByteArray)> &edit);
    // Uses every feature of the window that its documents allow.
    void exercise(VelQtNetDisk &window);

    QScopedPointer<QTemporaryDir> m_folder;
    QString m_startFolder;
};

void TestVelQtNetDiskMissing::initTestCase()
{
    initializeLibrary();
    m_startFolder = QDir::currentPath();
}

// Runs after every data row, failed ones included. The working directory moves back first, since
// some platforms refuse to delete a folder that is still a process's current one.
void TestVelQtNetDiskMissing::cleanup()
{
    QDir::setCurrent(m_startFolder);
    m_folder.reset();
}

bool TestVelQtNetDiskMissing::writeDocuments(const std::function<QByteArray(const char *, QByteArray)> &edit)
{
    m_folder.reset(new QTemporaryDir);
    if (!m_folder->isValid())
        return false;
    for (const char *document : Documents) {
        const QByteArray bytes = edit(document, readSource(document));
        // Null and empty differ here: a null array, which readSource() also gives for a file it
        // cannot open, means that no file is written, while an empty but non-null one would still
        // create a file.
        if (bytes.isNull())
            continue;
        QFile file(m_folder->filePath(QLatin1String(document)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    // The window finds its documents through the working directory, so a case has to get past this
    // call before it constructs VelQtNetDisk.
    return QDir::setCurrent(m_folder->path());
}

// A failing check returns from this function only, not from the test that called it, so callers
// run it as their last step.
void TestVelQtNetDiskMissing::exercise(VelQtNetDisk &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The demo lists are filled whether or not their grids exist.
    QCOMPARE(window.myDiskModel()->rowCount(), 100);
    QCOMPARE(window.transferModel()->rowCount(), 100);

    for (const char *name : {"btnTransfer", "btnShare", "btnApp", "btnMyDisk"})
        click(named<QPushButton>(window, name));
    QTRY_COMPARE(window.hoverAnimation()->state(), QAbstractAnimation::Stopped);

    auto *transfer = named<QPushButton>(window, "btnTransfer");
    QWidget *transferPage = named(window, "TransferMain");
    QWidget *myDiskPage = named(window, "MyDiskMain");
    click(transfer);
    if (transfer && transferPage && myDiskPage) {
        QVERIFY(transferPage->isVisible());
        QVERIFY(!myDiskPage->isVisible());
    }
    QWidget *indicator = named(window, "hoverBtn");
    // The indicator slides into place, so its position counts only once the animation has stopped.
    // It ends 10 pixels left of the button: a button at x 200 leaves it at 190.
    if (transfer && indicator) {
        QTRY_COMPARE(window.hoverAnimation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(indicator->geometry().left(), transfer->geometry().left() - 10);
    }

    if (auto *grid = named<VelQTableView>(window, "myDiskData")) {
        VelQTableHeader *header = grid->skinnedHorizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          grid->d()->checkGlyphZone(header->sectionRect(0)).center());
        // Row 99 is the last of the 100, so finding it checked shows that the click on the
        // header's check glyph reached the end of the list.
        QVERIFY(window.myDiskModel()->index(99, 0).data(Qt::CheckStateRole).toBool());
    }
    window.headerChecked(true);
    window.valueChanged(QVariant(42));

    // The first click maximizes and the second restores, which leaves a normal window for the
    // direct calls below. The new state may arrive only through the event loop, hence the retrying
    // checks.
    if (auto *box = named<QCheckBox>(window, "cbkMax")) {
        click(box);
        QTRY_VERIFY(window.isMaximized());
        click(box);
        QTRY_VERIFY(!window.isMaximized());
    }
    window.showMaximized();
    QTRY_VERIFY(window.isMaximized());
    window.showNormal();
    QTRY_VERIFY(!window.isMaximized());

    click(named<QPushButton>(window, "btnMin"));
    window.showNormal();

    // Closing stays last because it hides the window that the steps above work on.
    if (auto *close = named<QPushButton>(window, "btnClose")) {
        click(close);
        QVERIFY(!window.isVisible());
    }
}

void TestVelQtNetDiskMissing::missingControl_data()
{
    QTest::addColumn<QByteArray>("name");
    for (const char *name : LookedUpNames)
        QTest::newRow(name) << QByteArray(name);
}

void TestVelQtNetDiskMissing::missingControl()
{
    QFETCH(QByteArray, name);
    // The control keeps its node but answers to another name.
    const QByteArray key = "\"name\": \"" + name + '"';
    int renamed = 0;
    // The closing quote in the key keeps a longer name with the same beginning from matching.
    // leftMenu becomes leftMenuGone, and the count adds up over all five documents.
    QVERIFY(writeDocuments([&](const char *, QByteArray bytes) {
        renamed += bytes.count(key);
        return bytes.replace(key, "\"name\": \"" + name + "Gone\"");
    }));
    QCOMPARE(renamed, 1);

    VelQtNetDisk window;
    QVERIFY(!window.findChild<QObject *>(QString::fromLatin1(name)));
    exercise(window);
}

void TestVelQtNetDiskMissing::brokenDocument_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("replacement");
    // Two rows for each of the five documents, and one for all of them together, make 11. A null
    // replacement leaves the file out, while the cut text is written but does not parse as JSON.
    for (const char *document : Documents) {
        QTest::addRow("%s missing", document) << QByteArray(document) << QByteArray();
        QTest::addRow("%s cut short", document) << QByteArray(document) << QByteArray("{\"elements\": [{\"type\":");
    }
    QTest::newRow("all missing") << QByteArray("*") << QByteArray();
}

void TestVelQtNetDiskMissing::brokenDocument()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, replacement);
    QVERIFY(writeDocuments([&](const char *name, QByteArray bytes) {
        if (document != "*" && document != name)
            return bytes;
        return replacement;
    }));
    VelQtNetDisk window;
    exercise(window);
}

QTEST_MAIN(TestVelQtNetDiskMissing)
#include "tst_velqtnetdisk_missing.moc"
