// A change of look asks for a paint. The look tests grab images, and a grab
// paints whatever was asked for; here the paint events are counted once the
// event loop has run, and what they covered is checked.

#include "controls/containers/velqmenubar.h"
#include "controls/containers/velqtabwidget.h"
#include "controls/input/velqscrollbar.h"
#include "controls/input/velqslider.h"
#include "controls/input/velqswitch.h"
#include "controls/views/velqtableview.h"
#include "layout/velqlayoutloader.h"
#include "velqtlib.h"

#include "paintcounter.h"
#include "pointer.h"
#include "testdocument.h"

#include <QAbstractScrollArea>
#include <QStandardItemModel>
#include <QStyle>
#include <QVariantAnimation>
#include <QtTest>


using namespace VelQtLib;
using VelQtTest::parse;

namespace {

// One control in a shown window: the widget that takes the pointer's events
// and the one whose paints show its look (the viewport of a scroll area).
struct Fixture
{
    // Parent of the control, so destroying the fixture destroys the control too; the three
    // pointers below own nothing.
    QWidget window;
    QWidget *control = nullptr;
    // Receives the events sent by act(), and spot() gives its rectangles in this widget's
    // coordinates.
    QWidget *target = nullptr;
    // Differs from `target` for the text edit, where events go to the control but the painting
    // happens on its viewport.
    QWidget *painted = nullptr;

    // Returns false if the control cannot be built or its window is not exposed. Pointers and
    // contents are set before the window is shown, so the first paint already includes the items.
    bool build(const QString &kind)
    {
        window.resize(300, 260);
        static const QMap<QString, QString> nodes{
            {"button", R"({"type":"qtbutton","w":80,"h":30,"attr":{"text":"Go"}})"},
            {"checkbox", R"({"type":"qtcheckbox","w":100,"h":30,"attr":{"text":"Box"}})"},
            {"radio", R"({"type":"qtradiobox","w":100,"h":30,"attr":{"text":"Dot"}})"},
            {"switch", R"({"type":"qtswitch","w":100,"h":30,"attr":{"speed":100000}})"},
            {"tab", R"({"type":"qttab","w":200,"h":30})"},
            {"menubar", R"({"type":"qtmenubar","w":300,"h":30})"},
            {"grid", R"({"type":"qtdatagrid","w":300,"h":240})"},
            {"combobox", R"({"type":"qtcombobox","w":120,"h":28})"},
            {"slider", R"({"type":"qtslider","w":200,"h":30,"attr":{"max":100,"val":50}})"},
            {"scrollbar", R"({"w":200,"h":16})"},
            {"lineedit", R"({"type":"qtdedit","w":120,"h":28})"},
            {"textedit", R"({"type":"qttext","w":160,"h":80})"},
        };
        // Parsed here as well as used for building, because the size is read from it below. The
        // scroll bar's entry has no type for that reason: its size is all that is taken from it.
        const Json::Value node = parse(nodes.value(kind));
        // Scroll bars come with the scroll areas; documents build none alone.
        if (kind == QLatin1String("scrollbar"))
            control = new VelQScrollBar(Qt::Horizontal, &window);
        else
            control = buildNode(node, &window);
        if (!control)
            return false;
        control->setGeometry(0, 0, node["w"].asInt(), node["h"].asInt());
        target = control;
        painted = control;
        if (auto *strip = qobject_cast<VelQTabWidget *>(control)) {
            for (const char *text : {"One", "Two", "Three"})
                strip->d()->addItem(QString(), QString::fromLatin1(text));
        } else if (auto *bar = qobject_cast<VelQMenuBar *>(control)) {
            for (const char *text : {"One", "Two", "Three"})
                bar->addAction(QString::fromLatin1(text));
        } else if (auto *grid = qobject_cast<VelQTableView *>(control)) {
            // The view does not own its model, so it is made the parent.
            auto *model = new QStandardItemModel(10, 3, grid);
            for (int row = 0; row < 10; ++row)
                model->setItem(row, 1, new QStandardItem(QStringLiteral("r%1").arg(row)));
            grid->setModel(model);
            // A table view is a scroll area as well, so this branch has to come before the general
            // one: its mouse events arrive at the viewport, and so must the ones sent here.
            target = grid->viewport();
            painted = grid->viewport();
        } else if (auto *area = qobject_cast<QAbstractScrollArea *>(control)) {
            painted = area->viewport();
        }
        control->show();
        window.show();
        // A window that is not exposed gets no paint events, and the counts would stay at zero.
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        // The edits show their focus look over the hover look.
        control->clearFocus();
        return true;
    }

    // A spot of the control, in the target's coordinates: "centre", "item<n>"
    // (of a strip or a bar), "row<n>" (of a grid), "thumb", "arrow".
    QRect spot(const QString &name) const
    {
        // Only the last character is read, so items and rows are limited to 0 to 9: "row4" gives
        // 4. For names without a digit the result is 0 and is not used.
        const int n = name.right(1).toInt();
        if (name == QLatin1String("centre"))
            return QRect(target->rect().center(), QSize(1, 1));
        if (name.startsWith(QLatin1String("item"))) {
            if (auto *bar = qobject_cast<VelQMenuBar *>(control))
                return bar->actionGeometry(bar->actions().at(n));
            // Items of the tab strip are taken to be 50 wide: "item2" is x 100 to 149, and act()
            // aims at its middle, x = 124. The menu bar above is asked for its own geometry
            // instead.
            return QRect(50 * n, 0, 50, control->height());
        }
        if (name.startsWith(QLatin1String("row"))) {
            // The casts from here on are unchecked, so "row", "thumb" and "arrow" may be used only
            // with the kind of control they belong to.
            auto *grid = static_cast<VelQTableView *>(control);
            return QRect(0, grid->rowViewportPosition(n), target->width(), grid->rowHeight(n));
        }
        if (name == QLatin1String("thumb"))
            return static_cast<VelQSlider *>(control)->thumbRect();
        if (name == QLatin1String("arrow"))
            return static_cast<VelQScrollBar *>(control)->subControlRect(QStyle::SC_ScrollBarAddLine);
        // An empty rectangle leaves nothing to be covered, so the names used in the data rows must
        // match the ones above exactly.
        return QRect();
    }

    // "enter", "leave", "move <spot>", "press <spot>", "release <spot>",
    // "dclick <spot>"; "pause" holds a switch's slide where it is.
    void act(const QString &step)
    {
        // "press item2" splits into the verb "press" and the spot "item2". Verbs without a spot do
        // not use `at`.
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        const QPoint at = spot(step.section(QLatin1Char(' '), 1, 1)).center();
        if (verb == QLatin1String("enter") || verb == QLatin1String("leave")) {
            QEvent event(verb == QLatin1String("enter") ? QEvent::Enter : QEvent::Leave);
            // sendEvent() delivers at once and does not take ownership, so the event can live on
            // the stack.
            QCoreApplication::sendEvent(target, &event);
        } else if (verb == QLatin1String("pause")) {
            // Stops the animation, whose frames would otherwise ask for paints of their own and
            // hide whether the step itself did.
            static_cast<VelQSwitch *>(control)->d()->animation()->pause();
        } else {
            const QEvent::Type type = verb == QLatin1String("move")    ? QEvent::MouseMove
                : verb == QLatin1String("press")                      ? QEvent::MouseButtonPress
                : verb == QLatin1String("release")                    ? QEvent::MouseButtonRelease
                                                                      : QEvent::MouseButtonDblClick;
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            // `held` is the state after the event, as Qt defines it: the left button is in it for
            // a press or a double click and no longer for a release. A move has none, so it is a
            // hover and not a drag.
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                ? Qt::LeftButton
                : Qt::NoButton;
            QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &event);
        }
    }
};

void settle()
{
    // Handling one event can post others, such as the paint that follows an update request, so the
    // queue is run several times. processEvents() does not wait for events still to come.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

} // namespace

// A data row names a control, the steps that prepare it, the one step under test and the spots
// that step must get repainted; the single test function plays the row on a fresh Fixture.
class tst_VelQRepaint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void lookChangeAsksForAPaint_data();
    void lookChangeAsksForAPaint();
};

void tst_VelQRepaint::initTestCase()
{
    initializeLibrary();
}

void tst_VelQRepaint::init()
{
    VelQtTest::parkCursor();
}

void tst_VelQRepaint::lookChangeAsksForAPaint_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("before");  // steps taken first, not measured
    QTest::addColumn<QString>("change");      // the step that changes the look
    QTest::addColumn<QStringList>("covered"); // spots the paints must cover

    const QStringList none;
    const QStringList centre{"centre"};
    for (const char *kind : {"button", "checkbox", "radio", "switch", "combobox", "lineedit", "textedit"}) {
        QTest::addRow("%s, hover", kind) << kind << none << "enter" << centre;
        QTest::addRow("%s, leave", kind) << kind << QStringList{"enter"} << "leave" << centre;
    }
    // The pointer enters beforehand, so the hover look is already painted and the press alone has
    // to cause the paint.
    for (const char *kind : {"button", "checkbox", "radio", "switch", "combobox"})
        QTest::addRow("%s, press", kind) << kind << QStringList{"enter"} << "press centre" << centre;
    for (const char *kind : {"button", "checkbox", "radio"})
        QTest::addRow("%s, release", kind) << kind << QStringList{"enter", "press centre"} << "release centre"
                                           << centre;
    // While the knob slides nothing else paints it: the second press of a
    // double click only changes the knob's look.
    QTest::newRow("switch, double click's second press")
        << "switch" << QStringList{"press centre", "pause", "release centre"} << "dclick centre" << centre;
    QTest::newRow("switch, release while sliding")
        << "switch" << QStringList{"press centre", "pause"} << "release centre" << centre;

    QTest::newRow("tab strip, hover an item") << "tab" << none << "move item1" << QStringList{"item1"};
    // Moving on changes two items: the one left behind loses its hover look and the next gains it,
    // so both must be covered.
    QTest::newRow("tab strip, hover the next item")
        << "tab" << QStringList{"move item1"} << "move item2" << QStringList{"item1", "item2"};
    QTest::newRow("tab strip, leave") << "tab" << QStringList{"move item1"} << "leave" << QStringList{"item1"};
    // The press must also repaint item0, which the pointer was never on, so covering the item
    // under the pointer is not enough.
    QTest::newRow("tab strip, press an item") << "tab" << QStringList{"move item2"} << "press item2"
                                              << QStringList{"item0", "item2"};

    QTest::newRow("menu bar, hover an item") << "menubar" << none << "move item1" << QStringList{"item1"};
    QTest::newRow("menu bar, hover the next item")
        << "menubar" << QStringList{"move item1"} << "move item2" << QStringList{"item1", "item2"};
    QTest::newRow("menu bar, leave") << "menubar" << QStringList{"move item1"} << "leave" << QStringList{"item1"};
    QTest::newRow("menu bar, press") << "menubar" << QStringList{"move item1"} << "press item1"
                                     << QStringList{"item1"};
    QTest::newRow("menu bar, release") << "menubar" << QStringList{"move item1", "press item1"} << "release item1"
                                       << QStringList{"item1"};

    QTest::newRow("grid, hover a row") << "grid" << none << "move row1" << QStringList{"row1"};
    // Rows 1 and 4 are not neighbours, so a paint of the new row and its surroundings would still
    // miss the old one.
    QTest::newRow("grid, hover another row")
        << "grid" << QStringList{"move row1"} << "move row4" << QStringList{"row1", "row4"};
    QTest::newRow("grid, leave") << "grid" << QStringList{"move row1"} << "leave" << QStringList{"row1"};

    QTest::newRow("slider, hover the thumb") << "slider" << QStringList{"enter"} << "move thumb"
                                             << QStringList{"thumb"};
    // The thumb has to be hovered first, or leaving would have no look of the thumb to take back.
    QTest::newRow("slider, leave") << "slider" << QStringList{"enter", "move thumb"} << "leave"
                                   << QStringList{"thumb"};
    QTest::newRow("slider, press the thumb") << "slider" << QStringList{"enter", "move thumb"} << "press thumb"
                                             << QStringList{"thumb"};

    QTest::newRow("scroll bar, hover an arrow") << "scrollbar" << QStringList{"enter"} << "move arrow"
                                                << QStringList{"arrow"};
    QTest::newRow("scroll bar, leave") << "scrollbar" << QStringList{"enter", "move arrow"} << "leave"
                                       << QStringList{"arrow"};
}

void tst_VelQRepaint::lookChangeAsksForAPaint()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, before);
    QFETCH(QString, change);
    QFETCH(QStringList, covered);

    Fixture f;
    QVERIFY(f.build(kind));
    for (const QString &step : before)
        f.act(step);
    // Lets the paints from showing the window and from the preparing steps happen before counting
    // starts.
    settle();
    VelQtTest::PaintCounter log(f.painted);
    settle();
    // A control that still paints by itself would make the count after the change meaningless, so
    // the row fails here.
    QCOMPARE(log.count, 0);

    f.act(change);
    settle();
    QVERIFY2(log.count > 0, "no paint was asked for");
    // Translates from the target's to the painted widget's coordinates by way of the control. With
    // a viewport at (1,1) in the control, the offset is (-1,-1) and a spot at (80,40) becomes
    // (79,39); when both are the same widget it is zero.
    const QPoint offset = f.target->mapTo(f.control, QPoint()) - f.painted->mapTo(f.control, QPoint());
    for (const QString &name : covered) {
        // The spot is asked for after the change, so it is where the part is now. It is clipped to
        // the widget, since nothing outside can be painted.
        const QRect area = f.spot(name).translated(offset) & f.painted->rect();
        // Subtracting the painted region leaves what was missed, so a spot painted only in part
        // fails too.
        QVERIFY2((QRegion(area) - log.region).isEmpty(), qPrintable(name + QLatin1String(" was not painted")));
    }
}

QTEST_MAIN(tst_VelQRepaint)
#include "tst_velqrepaint.moc"
