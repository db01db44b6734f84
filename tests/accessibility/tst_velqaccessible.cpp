// What the library's controls tell assistive technology through QAccessible:
// the common accessible keys, the interfaces of the custom-painted controls
// (switch, tab strip, labels, LCD, image, data grid) with their roles,
// states, texts, actions and children, the events that announce their
// changes, and the range controls that keep Qt's own interfaces.
#include "controls/basic/velqlabel.h"
#include "controls/basic/velqlabelex.h"
#include "controls/containers/velqtabwidget.h"
#include "controls/input/velqlcdnumber.h"
#include "controls/input/velqswitch.h"
#include "controls/views/velqtableview.h"
#include "layout/velqcontrolregistry.h"
#include "qtwarningwatch.h"
#include "testdocument.h"
#include "velqtlib.h"

#include <QAccessible>
#include <QProgressBar>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QSlider>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>
#include <vector>

using namespace VelQtLib;
using VelQtTest::parse;

namespace {

// A copy of what the checks need from one accessibility event, since the event object itself is
// only lent to the handler for the call. `iface` is not owned: it is compared by address, or
// followed only while the control behind it is still alive.
struct RecordedEvent
{
    QAccessible::Event type;
    QAccessibleInterface *iface;
    // Holds which states flipped, not their new values. It stays all zero for events other than
    // StateChanged.
    QAccessible::State changed;
    QVariant value;
};

// The update handler is a plain function pointer that can carry no context, so handler and tests
// share this one list. Being a function-local static, it exists from the first call on.
std::vector<RecordedEvent> &recorded()
{
    static std::vector<RecordedEvent> events;
    return events;
}

// Runs synchronously inside the code that announces a change, so a test can read the list as soon
// as the changing call returns.
void recordEvent(QAccessibleEvent *event)
{
    // accessibleInterface() turns the event's object and child number into an interface now, while
    // that number still fits. Resolved later, after rows had moved, the same number could name
    // another cell.
    RecordedEvent entry{event->type(), event->accessibleInterface(), QAccessible::State(), QVariant()};
    // The type tells which event subclass was sent, so each downcast must stay behind its own type
    // test. Reading changedStates() or value() from another kind of event would be undefined
    // behaviour.
    if (event->type() == QAccessible::StateChanged)
        entry.changed = static_cast<QAccessibleStateChangeEvent *>(event)->changedStates();
    if (event->type() == QAccessible::ValueChanged)
        entry.value = static_cast<QAccessibleValueChangeEvent *>(event)->value();
    recorded().push_back(entry);
}

// Counts how often the checked state of exactly this interface was announced as changed, in
// whichever direction. It matches by address, so it relies on a control returning the same
// interface object for the same cell or header each time.
int checkedChangesOf(const QAccessibleInterface *iface)
{
    int count = 0;
    // The three conditions give a bool that adds 0 or 1. A StateChanged event that only reports
    // focus or selection therefore adds nothing.
    for (const RecordedEvent &event : recorded())
        count += event.type == QAccessible::StateChanged && event.iface == iface && event.changed.checked;
    return count;
}

// Creates a control from its document type name and node text, without a parent, so the returned
// pointer is its sole owner. A widget that is not a T is deleted and null comes back, so a caller
// that dereferences the result without a check relies on the type name matching T.
template <class T = QWidget>
std::unique_ptr<T> build(const char *type, const QString &node = QStringLiteral("{}"))
{
    QWidget *widget = createControl(type, parse(node), nullptr);
    auto *control = qobject_cast<T *>(widget);
    if (!control)
        delete widget;
    return std::unique_ptr<T>(control);
}

// Qt caches the interface per object and owns it: repeated calls give the same pointer, callers
// must not delete it, and it goes away with the object.
QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Three rows of two columns, "r<row>c<column>", with a check role in
// column 0 holding `checks` of the rows.
QStandardItemModel *gridModel(QObject *owner, const QVariantList &checks = {})
{
    auto *model = new QStandardItemModel(3, 2, owner);
    model->setHorizontalHeaderLabels({QStringLiteral("name"), QStringLiteral("size")});
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column)
            model->setItem(row, column, new QStandardItem(QStringLiteral("r%1c%2").arg(row).arg(column)));
        // Rows past the end of the list get no check role at all, which differs from a stored
        // false. With {true, false}, row 0 holds true, row 1 holds false and row 2 holds nothing.
        if (row < checks.size())
            model->item(row, 0)->setData(checks.at(row), Qt::CheckStateRole);
    }
    return model;
}

// A grid with the check column switched on and a 3 by 2 model. The model is a child of the grid
// and so is freed with it. The fixed size gives the cells room for the geometry and hit tests even
// before the grid is shown.
std::unique_ptr<VelQTableView> checkGrid(const QVariantList &checks = {})
{
    auto grid = build<VelQTableView>("qtdatagrid", QStringLiteral(R"({"attr":{"checkstyle":true}})"));
    grid->resize(300, 200);
    grid->setModel(gridModel(grid.get(), checks));
    return grid;
}

} // namespace

// QtTest runs the private slots in the order of declaration. A slot ending in _data fills the
// table for the slot of the same name, and init() and cleanup() run around every row of that
// table, not just once per test.
class tst_VelQAccessible : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void commonKeys_data();
    void commonKeys();
    void roles_data();
    void roles();
    void rangeControlsKeepQtValueInterfaces();

    void switchIsACheckBox_data();
    void switchIsACheckBox();
    void switchToggleAction();
    void disabledSwitchOffersNoToggle();

    void tabStripItems();
    void tabStripPressAction();
    void tabStripChildLookup();

    void shownTexts_data();
    void shownTexts();
    void lcdNameFollowsADisplayedNumber();
    void imageIsAGraphic();

    void gridChildrenAreNumberedAsQTableView();
    void gridSelectionEventsReachItsCells();
    void gridCheckColumn_data();
    void gridCheckColumn();
    void gridCheckToggleAction();
    void gridHeaderCheckBox();
    void gridCellsFollowRowsAndModels();
};

// The recording handler and the active flag must both be in place before the first control is
// built, as Qt drops accessibility updates while accessibility is inactive. A failed check here
// makes QtTest skip all the tests.
void tst_VelQAccessible::initTestCase()
{
    VelQtTest::watchQtWarnings();
    initializeLibrary();
    QAccessible::installUpdateHandler(recordEvent);
    // As if an assistive tool listened, so that widgets send their events:
    // Qt's own accessibility tests switch it on the same way.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    // A platform plugin may come without accessibility support and give null here, which must be
    // caught before setActive() is called on it.
    QVERIFY(platform);
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
}

// Starts every data row with an empty list, so counts and searches see only the events of that
// row.
void tst_VelQAccessible::init()
{
    recorded().clear();
}

// Runs after the test's own controls are destroyed, so the recorded interface pointers may dangle
// by now and are dropped unread. Warnings raised while the controls were being destroyed are
// caught here too, and any warning fails a test whose own checks all passed.
void tst_VelQAccessible::cleanup()
{
    recorded().clear();
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void tst_VelQAccessible::commonKeys_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    const QByteArray both = R"({"accessibleName":"Close","accessibleDescription":"Closes the window"})";
    // The same two keys go through controls that Qt can describe itself, such as the button, and
    // through custom-painted ones, such as the switch and the grid, so neither kind may lose them.
    for (const char *type : {"qtbutton", "qtcontainer", "qtswitch", "qttab", "qtdatagrid", "qtpicture", "qtlabelex"})
        QTest::newRow(type) << type << both << "Close"
                            << "Closes the window";
    // Display texts of the documents are GBK, the tool tip's included.
    QTest::newRow("GBK") << "qtbutton" << QByteArray("{\"accessibleName\":\"\xc4\xe3\xba\xc3\"}")
                         << QStringLiteral("\u4f60\u597d") << QString();
    // A number or an array in place of a string is ignored, not converted: the name must stay
    // empty and not become "5".
    QTest::newRow("wrong kinds") << "qtbutton" << QByteArray(R"({"accessibleName":5,"accessibleDescription":["x"]})")
                                 << QString() << QString();
}

// Checks each key twice, first as the property set on the widget and then as the text the
// interface reports. An interface of its own could return the right widget property's text wrongly
// or not at all.
void tst_VelQAccessible::commonKeys()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, node);
    QFETCH(QString, name);
    QFETCH(QString, description);
    const QByteArray typeName = type.toLatin1();
    const std::unique_ptr<QWidget> control(createControl(typeName.constData(), parse(node), nullptr));
    QVERIFY(control);
    QCOMPARE(control->accessibleName(), name);
    QCOMPARE(control->accessibleDescription(), description);
    QAccessibleInterface *iface = accessible(control.get());
    QVERIFY(iface);
    // An empty name is checked on the widget only, because an interface may then fall back to
    // another text, as the switch does with its shown label.
    if (!name.isEmpty())
        QCOMPARE(iface->text(QAccessible::Name), name);
    if (!description.isEmpty())
        QCOMPARE(iface->text(QAccessible::Description), description);
}

void tst_VelQAccessible::roles_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("role");
    QTest::newRow("switch") << "qtswitch" << int(QAccessible::CheckBox);
    QTest::newRow("tab strip") << "qttab" << int(QAccessible::PageTabList);
    QTest::newRow("grid") << "qtdatagrid" << int(QAccessible::Table);
    QTest::newRow("label") << "qtlabel" << int(QAccessible::StaticText);
    QTest::newRow("rich label") << "qtlabelex" << int(QAccessible::StaticText);
    QTest::newRow("LCD") << "qtlcdnumber" << int(QAccessible::StaticText);
    QTest::newRow("image") << "qtpicture" << int(QAccessible::Graphic);
    // Qt's own, through the Qt widget the control derives from.
    QTest::newRow("button") << "qtbutton" << int(QAccessible::Button);
    QTest::newRow("check box") << "qtcheckbox" << int(QAccessible::CheckBox);
    QTest::newRow("slider") << "qtslider" << int(QAccessible::Slider);
    QTest::newRow("progress bar") << "qtprogressbar" << int(QAccessible::ProgressBar);
    QTest::newRow("line edit") << "qtdedit" << int(QAccessible::EditableText);
}

void tst_VelQAccessible::roles()
{
    QFETCH(QString, type);
    QFETCH(int, role);
    const QByteArray typeName = type.toLatin1();
    const std::unique_ptr<QWidget> control(createControl(typeName.constData(), parse("{}"), nullptr));
    QVERIFY(control);
    QAccessibleInterface *iface = accessible(control.get());
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    // The interface must describe the control itself and not some inner widget, or a client would
    // be led to the wrong object.
    QCOMPARE(iface->object(), control.get());
}

// The value interface is fetched once and read again after setValue(), which shows that it reads
// the live value and holds no copy. The slider goes from the document's 10 to 30, the bar from 42
// to 43.
void tst_VelQAccessible::rangeControlsKeepQtValueInterfaces()
{
    const auto slider = build<QSlider>("qtslider", QStringLiteral(R"({"attr":{"min":0,"max":50,"val":10}})"));
    QVERIFY(slider);
    QAccessibleValueInterface *sliderValue = accessible(slider.get())->valueInterface();
    QVERIFY(sliderValue);
    QCOMPARE(sliderValue->currentValue().toInt(), 10);
    QCOMPARE(sliderValue->maximumValue().toInt(), 50);
    slider->setValue(30);
    QCOMPARE(sliderValue->currentValue().toInt(), 30);

    const auto bar = build<QProgressBar>("qtprogressbar", QStringLiteral(R"({"attr":{"val":42}})"));
    QVERIFY(bar);
    QAccessibleValueInterface *barValue = accessible(bar.get())->valueInterface();
    QVERIFY(barValue);
    QCOMPARE(barValue->currentValue().toInt(), 42);
    bar->setValue(43);

    // Both announce a new value themselves.
    QStringList announced;
    // Building the controls may already have announced values, so the list is searched for the
    // expected entries and not counted. Following event.iface is valid here because slider and bar
    // both live until the end of the test.
    for (const RecordedEvent &event : recorded()) {
        if (event.type == QAccessible::ValueChanged)
            announced << QStringLiteral("%1=%2").arg(event.iface->object()->metaObject()->className(),
                                                     event.value.toString());
    }
    // className() includes the namespace, so the match also proves that the event came from the
    // library's subclass and not from a plain Qt slider.
    QVERIFY2(announced.contains(QStringLiteral("VelQtLib::VelQSlider=30")), qPrintable(announced.join(' ')));
    QVERIFY2(announced.contains(QStringLiteral("VelQtLib::VelQProgressBar=43")), qPrintable(announced.join(' ')));
}

// The name follows the state: leftText while on, rightText while off. An empty node gives a switch
// that is on and reads "On", and an explicit accessibleName wins over both labels.
void tst_VelQAccessible::switchIsACheckBox_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("name");
    QTest::newRow("built-in labels, on") << "{}" << true << "On";
    QTest::newRow("on") << R"({"attr":{"on":1,"leftText":"Sync","rightText":"Paused"}})" << true << "Sync";
    QTest::newRow("off") << R"({"attr":{"on":0,"leftText":"Sync","rightText":"Paused"}})" << false << "Paused";
    QTest::newRow("named") << R"({"accessibleName":"Sync files","attr":{"on":0,"rightText":"Paused"}})" << false
                           << "Sync files";
}

void tst_VelQAccessible::switchIsACheckBox()
{
    QFETCH(QString, node);
    QFETCH(bool, checked);
    QFETCH(QString, name);
    const auto control = build<VelQSwitch>("qtswitch", node);
    QAccessibleInterface *iface = accessible(control.get());
    QCOMPARE(iface->role(), QAccessible::CheckBox);
    QVERIFY(iface->state().checkable);
    QCOMPARE(bool(iface->state().checked), checked);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QVERIFY(iface->actionInterface());
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
}

// Toggles there and back through the accessible action alone. The second action is sent only after
// the first has taken effect, so the two animations never overlap.
void tst_VelQAccessible::switchToggleAction()
{
    const auto control = build<VelQSwitch>(
        "qtswitch", QStringLiteral(R"({"attr":{"speed":20,"leftText":"On","rightText":"Off"}})"));
    control->resize(100, 30);
    QAccessibleInterface *iface = accessible(control.get());
    QVERIFY(iface->state().checked);
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // The state flips when the knob arrives, as after a press.
    QTRY_VERIFY(!iface->state().checked);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Off"));
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_VERIFY(iface->state().checked);
}

// The action is both absent from the list and refused when called directly, since a client may
// call doAction() without asking for the names first.
void tst_VelQAccessible::disabledSwitchOffersNoToggle()
{
    const auto control = build<VelQSwitch>("qtswitch", QStringLiteral(R"({"enable":false,"attr":{"speed":0}})"));
    QAccessibleInterface *iface = accessible(control.get());
    QVERIFY(iface->state().disabled);
    QVERIFY(!iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // Checking the state alone would not be enough, as it flips only at the end of an animation.
    // No animation may even have started.
    QVERIFY(!control->d()->isAnimating);
    QVERIFY(iface->state().checked);
}

void tst_VelQAccessible::tabStripItems()
{
    // Items 50 wide with 10 between them in a 150-wide strip: the third
    // starts at 120, a fourth would start at 180, outside.
    const auto strip = build<VelQTabWidget>("qttab", QStringLiteral(R"({"attr":{"itemSpace":10}})"));
    strip->resize(150, 30);
    for (const char *text : {"Files", "Photos", "Music", "Videos"})
        strip->d()->addItem(QString(), QString::fromLatin1(text));
    // Sets the field directly, without going through a press, so the items' selected state has to
    // be read from it on each query.
    strip->d()->currentIndex = 1;

    QAccessibleInterface *iface = accessible(strip.get());
    QCOMPARE(iface->role(), QAccessible::PageTabList);
    QCOMPARE(iface->childCount(), 4);
    const QStringList names{"Files", "Photos", "Music", "Videos"};
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface *item = iface->child(i);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::PageTab);
        QCOMPARE(item->text(QAccessible::Name), names.at(i));
        QCOMPARE(item->parent(), iface);
        // Asking twice must give the same interface object, since clients and the event checks
        // identify an item by its pointer.
        QCOMPARE(iface->child(i), item);
        QVERIFY(item->state().selectable);
        QCOMPARE(bool(item->state().selected), i == 1);
        // Item i starts at i * 60, its width of 50 plus the space of 10, and spans the strip's
        // height. Rectangles are in global coordinates, hence mapToGlobal().
        QCOMPARE(item->rect(), QRect(strip->mapToGlobal(QPoint(i * 60, 0)), QSize(50, 30)));
        // The item at 120 is cut off at 150 but still counts as visible. The one at 180 lies
        // wholly outside, yet stays a child with a name and a rectangle and is only flagged
        // invisible.
        QCOMPARE(bool(item->state().invisible), i == 3);
    }
    QVERIFY(!iface->child(4));
    QVERIFY(!iface->child(-1));
}

void tst_VelQAccessible::tabStripPressAction()
{
    const auto strip = build<VelQTabWidget>("qttab");
    strip->resize(200, 30);
    strip->d()->addItem(QString(), QStringLiteral("Files"));
    strip->d()->addItem(QString(), QStringLiteral("Photos"));
    QSignalSpy changes(strip.get(), &VelQTabWidget::currentChanged);
    QAccessibleInterface *photos = accessible(strip.get())->child(1);
    QVERIFY(photos->actionInterface());
    QCOMPARE(photos->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // Pressing through the interface has to emit currentChanged once with the new index, so the
    // application reacts to it.
    photos->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toInt(), 1);
    QVERIFY(photos->state().selected);
    QVERIFY(!accessible(strip.get())->child(0)->state().selected);

    strip->setEnabled(false);
    QVERIFY(photos->actionInterface()->actionNames().isEmpty());
    // Item 0 is not the current one, so a press that got through would emit a second change. The
    // count staying at 1 shows that a disabled strip refuses it.
    accessible(strip.get())->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(changes.count(), 1);
}

void tst_VelQAccessible::tabStripChildLookup()
{
    const auto strip = build<VelQTabWidget>("qttab", QStringLiteral(R"({"attr":{"isHor":false}})"));
    strip->resize(30, 200);
    strip->d()->addItem(QString(), QStringLiteral("Files"));
    strip->d()->addItem(QString(), QStringLiteral("Photos"));
    QAccessibleInterface *iface = accessible(strip.get());
    QAccessibleInterface *photos = iface->child(1);
    QCOMPARE(iface->indexOfChild(photos), 1);
    // In this vertical strip, y 70 falls on the second of the two stacked items, while y 150 lies
    // past the last one and must give null, not the nearest item.
    QCOMPARE(iface->childAt(strip->mapToGlobal(QPoint(10, 70)).x(), strip->mapToGlobal(QPoint(10, 70)).y()), photos);
    QVERIFY(!iface->childAt(strip->mapToGlobal(QPoint(10, 150)).x(), strip->mapToGlobal(QPoint(10, 150)).y()));
    // Another strip's item is no child of this one.
    const auto other = build<VelQTabWidget>("qttab");
    other->d()->addItem(QString(), QStringLiteral("Files"));
    // The foreign item has the same text and would be at index 0 in its own strip, so the lookup
    // has to go by identity and owner.
    QCOMPARE(iface->indexOfChild(accessible(other.get())->child(0)), -1);
}

void tst_VelQAccessible::shownTexts_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("name");
    QTest::newRow("label, elided") << "qtlabel" << R"({"attr":{"text":"A long label text"}})"
                                   << "A long label text";
    QTest::newRow("rich label") << "qtlabelex" << R"({"attr":{"text":"First\nSecond"}})"
                                << "First\nSecond";
    QTest::newRow("rich label, built-in") << "qtlabelex" << "{}"
                                          << "label";
    QTest::newRow("LCD, clock") << "qtlcdnumber" << R"({"attr":{"digitCount":5,"text":"12:30"}})"
                                << "12:30";
    QTest::newRow("LCD, number") << "qtlcdnumber" << R"({"attr":{"text":"42"}})"
                                 << "42";
    QTest::newRow("LCD, none") << "qtlcdnumber" << "{}"
                               << "0";
    QTest::newRow("named") << "qtlabelex" << R"({"accessibleName":"Status","attr":{"text":"Ready"}})"
                           << "Status";
}

void tst_VelQAccessible::shownTexts()
{
    QFETCH(QString, type);
    QFETCH(QString, node);
    QFETCH(QString, name);
    const QByteArray typeName = type.toLatin1();
    const std::unique_ptr<QWidget> control(createControl(typeName.constData(), parse(node), nullptr));
    QVERIFY(control);
    // Makes the control far too small for the long label, so that its painted text is elided. The
    // accessible name must still be the whole text.
    control->resize(30, 20);
    QCOMPARE(accessible(control.get())->text(QAccessible::Name), name);
}

// The name has to come from what the LCD shows at the moment. One remembered from the document's
// text key would still read "12:30" after display(7).
void tst_VelQAccessible::lcdNameFollowsADisplayedNumber()
{
    const auto lcd = build<VelQLCDNumber>("qtlcdnumber", QStringLiteral(R"({"attr":{"text":"12:30"}})"));
    QAccessibleInterface *iface = accessible(lcd.get());
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("12:30"));
    lcd->display(7);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("7"));
}

void tst_VelQAccessible::imageIsAGraphic()
{
    // With no type argument build() returns a plain QWidget, which is enough because only the
    // interface is examined.
    const auto image = build("qtpicture", QStringLiteral(R"({"accessibleName":"User","attr":{"path":"none.png"}})"));
    QAccessibleInterface *iface = accessible(image.get());
    QCOMPARE(iface->role(), QAccessible::Graphic);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("User"));
}

// Children are numbered row by row with the headers included: index = (row + 1) * (columns + 1) +
// column + 1. With two columns, cell (0, 1) is 1 * 3 + 2 = 5, child 3 is the header of row 0, and
// child 0 is the corner.
void tst_VelQAccessible::gridChildrenAreNumberedAsQTableView()
{
    const auto grid = checkGrid();
    QAccessibleInterface *iface = accessible(grid.get());
    QAccessibleTableInterface *table = iface->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->columnCount(), 2);
    // The corner, a header row and a header column (hidden, yet there).
    QCOMPARE(iface->childCount(), 4 * 3);
    QCOMPARE(iface->child(0)->role(), QAccessible::Pane);
    QCOMPARE(iface->child(1)->role(), QAccessible::ColumnHeader);
    QCOMPARE(iface->child(1)->text(QAccessible::Name), QStringLiteral("name"));
    QCOMPARE(iface->child(2)->text(QAccessible::Name), QStringLiteral("size"));
    QCOMPARE(iface->child(3)->role(), QAccessible::RowHeader);
    QVERIFY(iface->child(3)->state().invisible);
    QCOMPARE(iface->child(5), table->cellAt(0, 1));
    QCOMPARE(iface->child(5)->text(QAccessible::Name), QStringLiteral("r0c1"));
    // child() and indexOfChild() must be exact inverses over the whole range, 0 to 11 here.
    // Otherwise an event that carries a child number would reach a different cell from the one it
    // means.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        QVERIFY(child);
        QCOMPARE(iface->indexOfChild(child), i);
        QCOMPARE(child->parent(), iface);
    }
    QVERIFY(!iface->child(iface->childCount()));

    QAccessibleInterface *cell = table->cellAt(2, 1);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QAccessibleTableCellInterface *cellInfo = cell->tableCellInterface();
    QVERIFY(cellInfo);
    QCOMPARE(cellInfo->rowIndex(), 2);
    QCOMPARE(cellInfo->columnIndex(), 1);
    // Child 2 is the header of column 1, because the corner takes index 0 and shifts the column
    // headers by one.
    QCOMPARE(cellInfo->columnHeaderCells().value(0), iface->child(2));
    QCOMPARE(cellInfo->table(), iface);
    // Only the sizes are compared: the cell's rectangle is in global coordinates, visualRect() in
    // those of the viewport.
    QCOMPARE(cell->rect().size(), grid->visualRect(grid->model()->index(2, 1)).size());
    QCOMPARE(table->columnDescription(1), QStringLiteral("size"));

    // Hit tests, in global coordinates as a reader asks.
    grid->show();
    // The hit tests need the final layout and window position, which are settled only once the
    // window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    QCOMPARE(iface->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    const QRect size = iface->child(2)->rect();
    QVERIFY(!size.isEmpty());
    QCOMPARE(iface->childAt(size.center().x(), size.center().y()), iface->child(2));
    // Right of the last section the header holds none.
    const QPoint pastSections = size.topRight() + QPoint(5, 1);
    // Makes sure the point is still inside the grid. Otherwise the null below could come merely
    // from missing the widget and would say nothing about the empty part of the header.
    QVERIFY(grid->rect().contains(grid->mapFromGlobal(pastSections)));
    QVERIFY(!iface->childAt(pastSections.x(), pastSections.y()));
}

void tst_VelQAccessible::gridSelectionEventsReachItsCells()
{
    // QTableView counts its children in its events; they must name the
    // table's own cells.
    const auto grid = checkGrid();
    QAccessibleTableInterface *table = accessible(grid.get())->tableInterface();
    QVERIFY(table->selectRow(2));
    QVERIFY(table->isRowSelected(2));
    QCOMPARE(table->selectedRows(), QList<int>{2});
    QVERIFY(table->cellAt(2, 1)->state().selected);
    bool named = false;
    // One matching event is enough, as selecting a row may announce several cells. The match works
    // only if the child number sent by QTableView resolves to the very object that cellAt()
    // returns.
    for (const RecordedEvent &event : recorded())
        named |= event.type == QAccessible::SelectionAdd && event.iface == table->cellAt(2, 0);
    QVERIFY(named);
    // A single selection is replaced, never emptied.
    QVERIFY(table->selectRow(1));
    QCOMPARE(table->selectedRows(), QList<int>{1});
    // Requests the grid cannot carry out return false: removing the only selected row would leave
    // no selection, and columns cannot be selected.
    QVERIFY(!table->unselectRow(1));
    QVERIFY(!table->selectColumn(0));
}

// The check role may hold a bool or a Qt::CheckState number, and both forms of checked must count.
// An absent value reads as unchecked, though the cell stays checkable.
void tst_VelQAccessible::gridCheckColumn_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("checked");
    QTest::newRow("true") << QVariant(true) << true;
    QTest::newRow("Qt::Checked") << QVariant(int(Qt::Checked)) << true;
    QTest::newRow("false") << QVariant(false) << false;
    QTest::newRow("none") << QVariant() << false;
}

void tst_VelQAccessible::gridCheckColumn()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, checked);
    const auto grid = checkGrid({stored});
    QAccessibleTableInterface *table = accessible(grid.get())->tableInterface();
    QAccessibleInterface *cell = table->cellAt(0, 0);
    QVERIFY(cell->state().checkable);
    QCOMPARE(bool(cell->state().checked), checked);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("r0c0"));
    QVERIFY(!table->cellAt(0, 1)->state().checkable);

    // Without the check column nothing is a check box.
    grid->d()->checkStyle = false;
    QVERIFY(!cell->state().checkable);
    QVERIFY(!cell->state().checked);
}

void tst_VelQAccessible::gridCheckToggleAction()
{
    const auto grid = checkGrid({true, false});
    QAccessibleTableInterface *table = accessible(grid.get())->tableInterface();
    QAccessibleInterface *first = table->cellAt(0, 0);
    QAccessibleInterface *second = table->cellAt(1, 0);
    QCOMPARE(first->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
    first->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // As a click on the glyph: the negated state, as a bool.
    const QVariant stored = grid->model()->index(0, 0).data(Qt::CheckStateRole);
    // Pins the stored type, because code that reads the role would see a different variant if the
    // toggle wrote a Qt::CheckState number.
    QCOMPARE(stored.userType(), int(QMetaType::Bool));
    QVERIFY(!stored.toBool());
    QVERIFY(!first->state().checked);
    // Exactly one announcement is expected. Both the action and the model's change signal could
    // lead to one, and a client would then hear the toggle twice.
    QCOMPARE(checkedChangesOf(first), 1);
    QCOMPARE(checkedChangesOf(second), 0);

    // A change of another role is no check change; one from code is.
    grid->model()->setData(grid->model()->index(1, 0), QStringLiteral("renamed"), Qt::DisplayRole);
    QCOMPARE(checkedChangesOf(second), 0);
    // Row 1 held false, so writing true is a real change, and it must be announced although no
    // action was involved.
    grid->model()->setData(grid->model()->index(1, 0), true, Qt::CheckStateRole);
    QCOMPARE(checkedChangesOf(second), 1);
    QVERIFY(second->state().checked);

    // Other cells toggle the selection of their row.
    QAccessibleInterface *plain = table->cellAt(1, 1);
    plain->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(table->isRowSelected(1));
    // The check value is still the true written above: toggling a cell outside the check column
    // selects its row and leaves the row's check alone.
    QCOMPARE(grid->model()->index(1, 0).data(Qt::CheckStateRole).toBool(), true);
}

// The header of column 0 is the only one with a check box. Its state is the grid's own and starts
// unchecked, and each toggle must give one headerCheckedChanged signal and one accessible event.
void tst_VelQAccessible::gridHeaderCheckBox()
{
    const auto grid = checkGrid();
    QAccessibleInterface *iface = accessible(grid.get());
    QAccessibleInterface *header = iface->child(1);
    QVERIFY(header->state().checkable);
    QVERIFY(!header->state().checked);
    QVERIFY(!iface->child(2)->state().checkable);
    QCOMPARE(header->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
    QVERIFY(iface->child(2)->actionInterface()->actionNames().isEmpty());

    QSignalSpy changes(grid.get(), &VelQTableView::headerCheckedChanged);
    header->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toBool(), true);
    QVERIFY(header->state().checked);
    QCOMPARE(checkedChangesOf(header), 1);

    // A click on the glyph is announced the same way.
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    VelQTableHeader *bar = grid->skinnedHorizontalHeader();
    // The zone is derived from the section's rectangle in the header viewport, which is also where
    // the click is sent, so both use the same coordinates.
    const QRect zone = grid->d()->checkGlyphZone(bar->sectionRect(0));
    QTest::mouseClick(bar->viewport(), Qt::LeftButton, Qt::NoModifier, zone.center());
    QCOMPARE(changes.count(), 2);
    QVERIFY(!header->state().checked);
    QCOMPARE(checkedChangesOf(header), 2);

    grid->d()->checkStyle = false;
    QVERIFY(header->actionInterface()->actionNames().isEmpty());
    // With the check column off, a direct call must do nothing, so the count stays at the 2
    // reached by the action and the click.
    header->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(changes.count(), 2);
}

// A cell's interface stands for a model item, not for a fixed position: it must keep its identity
// while rows are removed and inserted around it, and report its new row.
void tst_VelQAccessible::gridCellsFollowRowsAndModels()
{
    const auto grid = checkGrid();
    auto *model = static_cast<QStandardItemModel *>(grid->model());
    QAccessibleInterface *iface = accessible(grid.get());
    QAccessibleTableInterface *table = iface->tableInterface();
    QAccessibleInterface *last = table->cellAt(2, 0);
    QAccessibleInterface *first = table->cellAt(0, 1);
    const QAccessible::Id lastId = QAccessible::uniqueId(last);

    model->removeRow(1);
    // The cell of the item in row 2 is that of row 1 now.
    QCOMPARE(QAccessible::accessibleInterface(lastId), last);
    QCOMPARE(last->text(QAccessible::Name), QStringLiteral("r2c0"));
    QCOMPARE(last->tableCellInterface()->rowIndex(), 1);
    QCOMPARE(table->cellAt(1, 0), last);
    // The index moves with the row: 3 * 3 + 1 = 10 before the removal, 2 * 3 + 1 = 7 now.
    QCOMPARE(iface->indexOfChild(last), (1 + 1) * 3 + 1);
    QCOMPARE(table->cellAt(0, 1), first);

    model->insertRow(0, {new QStandardItem(QStringLiteral("new")), new QStandardItem(QStringLiteral("row"))});
    // The new row at the top pushes the followed item from row 1 back to row 2, while row 0 needs
    // a fresh interface for its new item.
    QCOMPARE(table->cellAt(2, 0), last);
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("new"));

    auto *other = gridModel(grid.get());
    other->item(2, 1)->setText(QStringLiteral("other"));
    // The cells of the first model are not used from here on, since their items are no longer part
    // of the grid. The table interface belongs to the grid and is queried further.
    grid->setModel(other);
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->cellAt(2, 1)->text(QAccessible::Name), QStringLiteral("other"));
    grid->setModel(nullptr);
    // Without a model even the corner and the headers are gone: the count is 0, not the 1 that the
    // numbering formula would give for an empty table.
    QCOMPARE(iface->childCount(), 0);
    QVERIFY(!table->cellAt(0, 0));
}

// Supplies main() with the application object the widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_VelQAccessible)
#include "tst_velqaccessible.moc"
