// The demo window as assistive technology reads it: every button has a
// name, icon-only ones from the package, the maximise box's follows its
// state, the file grids are named tables of their rows, and the header
// check box checks every row through the window.
#include "velqtnetdisk.h"

#include "controls/views/velqtableview.h"
#include "resources/velqresourcemanager.h"
#include "velqtlib.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QtTest>

using namespace VelQtLib;

namespace {

// Looks the child up by object name at any depth. An unknown name ends in a null interface, since
// findChild() then returns null and Qt answers a null object with null. Qt's accessibility cache
// owns what is returned, so callers must not delete it.
QAccessibleInterface *accessibleChild(const QWidget &window, const char *name)
{
    return QAccessible::queryAccessibleInterface(window.findChild<QWidget *>(QString::fromLatin1(name)));
}

} // namespace

// Each test builds its own window, so a box toggled in one test cannot affect the next. What they
// share is the library and package state set up once in initTestCase().
class tst_VelQAccessibleNetDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void everyButtonHasAName();
    void iconOnlyControlsAreNamed_data();
    void iconOnlyControlsAreNamed();
    void maximiseNameFollowsTheBox();
    void fileGridsAreTables();
    void headerCheckBoxChecksEveryRow();
};

void tst_VelQAccessibleNetDisk::initTestCase()
{
    // Both steps come before the first window is built. A failed load here makes Qt Test skip the
    // remaining tests, with the package path as the message.
    initializeLibrary();
    QVERIFY2(VelQResourceManager::instance()->loadPackage(QStringLiteral(VELQ_PACKAGE_FILE)), VELQ_PACKAGE_FILE);
}

void tst_VelQAccessibleNetDisk::everyButtonHasAName()
{
    const VelQtNetDisk window;
    int buttons = 0;
    // findChildren() descends the whole tree, so buttons on hidden pages are checked as well.
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        // A grid's own parts (its corner button, the box it paints its
        // check glyphs with) are no children of its table.
        if (qobject_cast<VelQTableView *>(button->parentWidget()))
            continue;
        // Counted after the skip above, so the total covers just the buttons whose names are
        // tested.
        ++buttons;
        const QString name = QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty(), qPrintable(button->objectName()));
    }
    // Guards against an empty pass: with no buttons found the loop would check nothing and still
    // succeed. At least 21 are needed.
    QVERIFY(buttons > 20);
}

void tst_VelQAccessibleNetDisk::iconOnlyControlsAreNamed_data()
{
    QTest::addColumn<QString>("object");
    // The role travels as an int, a type QVariant stores without registration; the test casts the
    // reported role the same way.
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("minimise") << "btnMin" << int(QAccessible::Button) << "Minimise";
    QTest::newRow("maximise") << "cbkMax" << int(QAccessible::CheckBox) << "Maximise";
    QTest::newRow("close") << "btnClose" << int(QAccessible::Button) << "Close";
    QTest::newRow("search") << "searchBox" << int(QAccessible::Client) << "Search";
    QTest::newRow("user") << "avatar" << int(QAccessible::Graphic) << "User";
    QTest::newRow("pause") << "opPause" << int(QAccessible::Button) << "Pause";
}

void tst_VelQAccessibleNetDisk::iconOnlyControlsAreNamed()
{
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    const VelQtNetDisk window;
    // The temporary byte array lives until the end of this full expression, so the pointer stays
    // valid during the lookup.
    QAccessibleInterface *iface = accessibleChild(window, object.toLatin1().constData());
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
}

void tst_VelQAccessibleNetDisk::maximiseNameFollowsTheBox()
{
    VelQtNetDisk window;
    auto *box = window.findChild<QCheckBox *>(QStringLiteral("cbkMax"));
    // One interface is kept across both toggles, so its name has to be worked out on each read
    // rather than fixed when the interface is created.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
    box->setChecked(true);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Restore"));
    box->setChecked(false);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Maximise"));
}

void tst_VelQAccessibleNetDisk::fileGridsAreTables()
{
    const VelQtNetDisk window;
    // The odd spelling "tansferData" is the real object name; correcting it here alone would make
    // the lookup return null.
    for (const char *grid : {"myDiskData", "tansferData"}) {
        QAccessibleInterface *iface = accessibleChild(window, grid);
        QCOMPARE(iface->role(), QAccessible::Table);
        QAccessibleTableInterface *table = iface->tableInterface();
        QVERIFY(table);
        // Row and column are zero-based, and a cell's text carries both: row 7, column 1 reads
        // "item 7 1".
        QCOMPARE(table->rowCount(), 100);
        QCOMPARE(table->cellAt(7, 1)->text(QAccessible::Name), QStringLiteral("item 7 1"));
        QCOMPARE(table->columnDescription(0), QStringLiteral("file name"));
    }
    QCOMPARE(accessibleChild(window, "myDiskData")->text(QAccessible::Name), QStringLiteral("My Disk files"));
    QCOMPARE(accessibleChild(window, "tansferData")->text(QAccessible::Name), QStringLiteral("Transfers"));
}

void tst_VelQAccessibleNetDisk::headerCheckBoxChecksEveryRow()
{
    const VelQtNetDisk window;
    QAccessibleInterface *grid = accessibleChild(window, "myDiskData");
    QAccessibleTableInterface *table = grid->tableInterface();
    // Row 42 has to start unchecked, or the check after the toggle would prove nothing.
    QVERIFY(!table->cellAt(42, 0)->state().checked);
    // Child 1 has to be the header cell of the first column, the one whose toggle sets the check
    // state of column 0.
    QAccessibleInterface *header = grid->child(1);
    QVERIFY(header->state().checkable);
    // The toggle goes through the accessibility action, not a simulated click, so this covers the
    // path a screen reader takes.
    header->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(header->state().checked);
    for (const int row : {0, 42, 99})
        QVERIFY(table->cellAt(row, 0)->state().checked);
    // The Transfer grid must stay untouched: the toggle belongs to one grid, not to the window.
    QVERIFY(!accessibleChild(window, "tansferData")->tableInterface()->cellAt(0, 0)->state().checked);
}

QTEST_MAIN(tst_VelQAccessibleNetDisk)
#include "tst_velqaccessiblenetdisk.moc"
