// Switching the demo client's skin while it runs: the theme button loads the
// package's other style document, the window keeps what it shows, its
// pixels change, and switching back gives the first image again. The choice
// is saved, in a settings folder of the test's own.

#include "velqtnetdisk.h"

#include "controls/views/velqtableview.h"
#include "resources/velqresourcemanager.h"
#include "velqtlib.h"

#include <QtTest>

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardItemModel>
#include <QVariantAnimation>

using namespace VelQtLib;

namespace {

template <class T>
T *named(const QWidget &root, const char *name)
{
    return root.findChild<T *>(QString::fromLatin1(name));
}

// What the window shows, apart from its pixels.
struct ViewState
{
    bool myDiskShown;
    bool transferShown;
    int currentRow;
    QList<int> checkedRows;
    int scrollValue;
};

ViewState stateOf(const VelQtNetDisk &window)
{
    auto *grid = named<VelQTableView>(window, "myDiskData");
    ViewState state;
    state.myDiskShown = named<QWidget>(window, "MyDiskMain")->isVisible();
    state.transferShown = named<QWidget>(window, "TransferMain")->isVisible();
    state.currentRow = grid->currentIndex().row();
    for (int row = 0; row < window.myDiskModel()->rowCount(); ++row) {
        if (window.myDiskModel()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
            state.checkedRows << row;
    }
    state.scrollValue = grid->verticalScrollBar()->value();
    return state;
}

} // namespace

class TestVelQtNetDiskTheme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void toggleKeepsStateAndRestoresPixels();
    void choiceIsSaved();
    void missingDocumentChangesNothing();

private:
    QTemporaryDir m_settings;
};

void TestVelQtNetDiskTheme::initTestCase()
{
    QVERIFY(m_settings.isValid());
    // Never the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    QCoreApplication::setOrganizationName(QStringLiteral("VelQtLibTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_velqtnetdisk_theme"));
    initializeLibrary();
    QVERIFY2(VelQResourceManager::instance()->loadPackage(QStringLiteral(VELQ_PACKAGE_FILE)), VELQ_PACKAGE_FILE);
}

void TestVelQtNetDiskTheme::init()
{
    QSettings().clear();
    QVERIFY(VelQResourceManager::instance()->loadPackage(QStringLiteral(VELQ_PACKAGE_FILE)));
}

void TestVelQtNetDiskTheme::toggleKeepsStateAndRestoresPixels()
{
    VelQtNetDisk window;
    window.resize(1200, 760);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *grid = named<VelQTableView>(window, "myDiskData");
    auto *theme = named<QCheckBox>(window, "cbkTheme");
    QVERIFY(grid && theme);
    QCOMPARE(theme->accessibleName(), QStringLiteral("Dark mode"));
    QVERIFY(!theme->isChecked());

    // Some state: a selection, checked rows, a scrolled list.
    grid->setCurrentIndex(window.myDiskModel()->index(7, 1));
    for (int row : {2, 5, 9})
        window.myDiskModel()->setData(window.myDiskModel()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() / 2);
    QVERIFY(grid->verticalScrollBar()->value() > 0);
    const ViewState before = stateOf(window);
    const QImage light = window.grab().toImage();

    QTest::mouseClick(theme, Qt::LeftButton);
    QVERIFY(window.isDarkMode());
    QVERIFY(theme->isChecked());
    // The controls restyle on the next turn of the event loop.
    QTRY_VERIFY(window.grab().toImage() != light);
    // The caption bar (between the top buttons and the user) goes dark.
    const QPoint caption(window.width() - 400, 30);
    QVERIFY2(qGray(light.pixel(caption)) > 80, qPrintable(QString::number(light.pixel(caption), 16)));
    QTRY_VERIFY2(qGray(window.grab().toImage().pixel(caption)) < 50,
                 qPrintable(QString::number(window.grab().toImage().pixel(caption), 16)));
    // So does the page: its mean brightness drops well below the light one.
    const auto meanGrey = [](const QImage &image) {
        qint64 sum = 0;
        qint64 count = 0;
        for (int y = 0; y < image.height(); y += 5) {
            for (int x = 0; x < image.width(); x += 5, ++count)
                sum += qGray(image.pixel(x, y));
        }
        return double(sum) / count;
    };
    const QImage dark = window.grab().toImage();
    QVERIFY2(meanGrey(dark) < meanGrey(light) / 3,
             qPrintable(QStringLiteral("%1 vs %2").arg(meanGrey(dark)).arg(meanGrey(light))));
    const ViewState during = stateOf(window);
    QCOMPARE(during.myDiskShown, before.myDiskShown);
    QCOMPARE(during.transferShown, before.transferShown);
    QCOMPARE(during.currentRow, before.currentRow);
    QCOMPARE(during.checkedRows, before.checkedRows);
    QCOMPARE(during.scrollValue, before.scrollValue);

    QTest::mouseClick(theme, Qt::LeftButton);
    QVERIFY(!window.isDarkMode());
    QTRY_COMPARE(window.grab().toImage(), light);
    const ViewState after = stateOf(window);
    QCOMPARE(after.currentRow, before.currentRow);
    QCOMPARE(after.checkedRows, before.checkedRows);
    QCOMPARE(after.scrollValue, before.scrollValue);
}

void TestVelQtNetDiskTheme::choiceIsSaved()
{
    QVERIFY(!VelQtNetDisk::savedDarkMode());
    {
        VelQtNetDisk window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(named<QCheckBox>(window, "cbkTheme"), Qt::LeftButton);
        QVERIFY(window.isDarkMode());
    }
    QVERIFY(VelQtNetDisk::savedDarkMode());
    QCOMPARE(QSettings().value(QStringLiteral("theme")).toString(), QStringLiteral("dark"));
    // Set from code (as the command line does), the choice is not saved.
    {
        VelQtNetDisk window;
        QVERIFY(window.setDarkMode(false));
        QVERIFY(!named<QCheckBox>(window, "cbkTheme")->isChecked());
    }
    QVERIFY(VelQtNetDisk::savedDarkMode());
}

// Without the document the skin and the box stay as they are.
void TestVelQtNetDiskTheme::missingDocumentChangesNothing()
{
    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    VelQResourceManager::instance()->clear();
    VelQResourceManager::instance()->createBuiltinGlyphs();
    auto *theme = named<QCheckBox>(window, "cbkTheme");
    QTest::mouseClick(theme, Qt::LeftButton);
    QVERIFY(!window.isDarkMode());
    QVERIFY(!theme->isChecked());
    QVERIFY(!VelQtNetDisk::savedDarkMode());
}

QTEST_MAIN(TestVelQtNetDiskTheme)
#include "tst_velqtnetdisk_theme.moc"
