// What the tab strip tells assistive technology when its current item
// changes. Qt sends accessibility events only while a platform bridge is
// active; the test switches the offscreen platform's on, as Qt's own
// accessibility tests do, through its platform integration.

#include "controls/containers/velqtabwidget.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"
#include "velqtlib.h"

#include "striptestsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QtGui/private/qguiapplication_p.h>
#include <QtTest>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>

using namespace VelQtLib;
using namespace StripTest;

namespace {

// "focus N" / "selection N" for the strip's events about item N.
QStringList &heard()
{
    // Shared by all data rows of the process, so cleanup() has to empty it; otherwise one row's
    // events would show up in the next comparison.
    static QStringList events;
    return events;
}

// Holds the strip only while a change is being made. While it is null, recordEvent() passes over
// events about widgets being built, shown or focused.
QObject *&listenedTo()
{
    static QObject *object = nullptr;
    return object;
}

// Once installed as the update handler, this gets the accessibility events in place of the
// platform bridge.
void recordEvent(QAccessibleEvent *event)
{
    // A negative child means the event concerns the widget as a whole and not one of its items.
    if (!event || event->object() != listenedTo() || event->child() < 0)
        return;
    if (event->type() == QAccessible::Focus)
        heard() << QStringLiteral("focus %1").arg(event->child());
    else if (event->type() == QAccessible::Selection)
        heard() << QStringLiteral("selection %1").arg(event->child());
}

} // namespace

class tst_VelQTabWidgetAccessible : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void changesAreAnnounced_data();
    void changesAreAnnounced();
};

void tst_VelQTabWidgetAccessible::initTestCase()
{
    watchWarnings();
    // Brings the strip's accessible interface, whose items the events name.
    initializeLibrary();
    loadColourStyles();
    QPlatformIntegration *platform = QGuiApplicationPrivate::platformIntegration();
    // Skipping in initTestCase() skips the whole test, since without an active bridge no row could
    // hear anything.
    if (!platform || !platform->accessibility())
        QSKIP("the platform has no accessibility bridge to switch on");
    platform->accessibility()->setActive(true);
    QVERIFY(QAccessible::isActive());
    QAccessible::installUpdateHandler(recordEvent);
}

void tst_VelQTabWidgetAccessible::cleanup()
{
    // The strip died with the test function, so the pointer is stale by now. Resetting here also
    // covers a row that failed and returned early.
    listenedTo() = nullptr;
    heard().clear();
    const QStringList seen = takeWarnings();
    QVERIFY2(seen.isEmpty(), qPrintable(seen.join(QLatin1Char('\n'))));
}

void tst_VelQTabWidgetAccessible::changesAreAnnounced_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("events");

    // The item is selected; focus moves to it only when the strip has it.
    QTest::newRow("click") << false << "click 2" << QStringList{"selection 2"};
    // The lists are compared in order, so focus must be announced before selection.
    QTest::newRow("click, focused") << true << "click 2" << QStringList{"focus 2", "selection 2"};
    QTest::newRow("key, focused") << true << "right" << QStringList{"focus 1", "selection 1"};
    QTest::newRow("by code") << false << "set 1" << QStringList{"selection 1"};
    // The following item moves up into index 0. The number stays the same but the item is another
    // one, so a selection event is still expected.
    QTest::newRow("removing the current item") << false << "remove 0" << QStringList{"selection 0"};
    QTest::newRow("no change, nothing to tell") << true << "set 0" << QStringList{};
    QTest::newRow("no item left, nothing to tell") << false << "clear" << QStringList{};
}

void tst_VelQTabWidgetAccessible::changesAreAnnounced()
{
    QFETCH(bool, focused);
    QFETCH(QString, change);
    QFETCH(QStringList, events);

    QWidget window;
    window.resize(300, 60);
    // Takes the focus when the window is activated.
    auto *other = new QPushButton(&window);
    // Declared after the window and therefore destroyed before it. The strip leaves its parent in
    // time and is not deleted a second time as a child.
    std::unique_ptr<QWidget> built(buildNode(
        parse(R"({"type":"qttab","w":200,"h":30,"attr":{"itemSize":50,"itemSpace":10,)"
              R"("items":[{"text":"a"},{"text":"b"},{"text":"c"}]}})"),
        &window));
    auto *strip = qobject_cast<VelQTabWidget *>(built.get());
    QVERIFY(strip);
    strip->resize(200, 30);
    window.show();
    QApplication::setActiveWindow(&window);
    // A widget has keyboard focus only in the active window, so the focus set below depends on
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (focused)
        strip->setFocus(Qt::TabFocusReason);
    else
        other->setFocus(Qt::OtherFocusReason);
    QCOMPARE(strip->hasFocus(), focused);

    // Set only after the focus has settled, so that the events of the setup are not counted as the
    // row's own.
    listenedTo() = strip;
    const QStringList parts = change.split(QLatin1Char(' '));
    // Items are 50 wide with 10 between them, so item N starts at N * 60 and 25 more is its
    // middle. "click 2" presses at x = 145, inside [120,170).
    if (parts.at(0) == QLatin1String("click"))
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(parts.at(1).toInt() * 60 + 25, 15));
    else if (parts.at(0) == QLatin1String("right"))
        QTest::keyClick(strip, Qt::Key_Right);
    else if (parts.at(0) == QLatin1String("set"))
        strip->setCurrentIndex(parts.at(1).toInt());
    else if (parts.at(0) == QLatin1String("remove"))
        strip->removeItem(parts.at(1).toInt());
    else
        strip->clear();
    QCOMPARE(heard(), events);
}

QTEST_MAIN(tst_VelQTabWidgetAccessible)
#include "tst_velqtabwidgetaccessible.moc"
