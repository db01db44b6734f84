/*
 * Checks the canvas and splitter controls, and the type names under which the registry creates
 * container controls. Each test takes its rows from the _data function of the same name: type
 * names go through createControl and JSON documents through buildNode, and the result is judged by
 * its class, its geometry, a rendering onto magenta or a count of mouse events. The registered
 * controls and colour styles are shared by all tests and set up once before the first. Warnings
 * are checked after every row, so a row can fail although its own checks passed.
 */
#include "controls/containers/velqcanvas.h"
#include "controls/containers/velqsplitter.h"
#include "layout/velqcontrolbase.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"

#include "striptestsupport.h"

#include <QtTest>

#include <memory>

using namespace VelQtLib;
using namespace StripTest;

namespace {

// Counts every mouse event that reaches it.
class MouseRecorder : public QWidget
{
public:
    int events = 0;

protected:
    // QWidget's own handlers ignore the event, which is what lets Qt pass it on to the parent.
    // These overrides don't call them, so an event counts once and stops here.
    void mousePressEvent(QMouseEvent *) override { ++events; }
    void mouseReleaseEvent(QMouseEvent *) override { ++events; }
    void mouseMoveEvent(QMouseEvent *) override { ++events; }
    void mouseDoubleClickEvent(QMouseEvent *) override { ++events; }
};

} // namespace

class tst_VelQCanvasSplitter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void typeNames_data();
    void typeNames();
    void canvasShowsWhatIsBehind_data();
    void canvasShowsWhatIsBehind();
    void splitterKeepsTheMouse_data();
    void splitterKeepsTheMouse();
    void splitterPaintsSlotZero_data();
    void splitterPaintsSlotZero();
};

void tst_VelQCanvasSplitter::initTestCase()
{
    watchWarnings();
    registerBuiltinControls();
    // The rows name colours such as "red" and "green" in their style entries, so these styles have
    // to be loaded before the first row runs.
    loadColourStyles();
}

void tst_VelQCanvasSplitter::cleanup()
{
    // Qt Test calls this after each data row, so a warning is reported against the row that caused
    // it.
    const QStringList seen = takeWarnings();
    QVERIFY2(seen.isEmpty(), qPrintable(seen.join(QLatin1Char('\n'))));
}

void tst_VelQCanvasSplitter::typeNames_data()
{
    // An empty className marks a name the registry must refuse. The typeName column holds the name
    // the control reports for itself, which is the same for both spellings: "tab" and "qttab" both
    // report "qttab".
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("typeName");

    QTest::newRow("qttab") << QByteArray("qttab") << "VelQtLib::VelQTabWidget" << "qttab";
    QTest::newRow("tab") << QByteArray("tab") << "VelQtLib::VelQTabWidget" << "qttab";
    QTest::newRow("qtmenubar") << QByteArray("qtmenubar") << "VelQtLib::VelQMenuBar" << "qtmenubar";
    QTest::newRow("menubar") << QByteArray("menubar") << "VelQtLib::VelQMenuBar" << "qtmenubar";
    QTest::newRow("canvas") << QByteArray("canvas") << "VelQtLib::VelQCanvas" << "canvas";
    QTest::newRow("qtcanvas is no name") << QByteArray("qtcanvas") << QString() << QString();
    QTest::newRow("qtsplitter") << QByteArray("qtsplitter") << "VelQtLib::VelQSplitter" << "qtsplitter";
    QTest::newRow("splitter") << QByteArray("splitter") << "VelQtLib::VelQSplitter" << "qtsplitter";
    QTest::newRow("Splitter is case-sensitive") << QByteArray("Splitter") << QString() << QString();
}

void tst_VelQCanvasSplitter::typeNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, className);
    QFETCH(QString, typeName);

    // Created without a parent, so the unique_ptr is the sole owner and deletes the control at the
    // end of the row.
    std::unique_ptr<QWidget> widget(createControl(name.constData(), Json::Value(Json::objectValue), nullptr));
    if (className.isEmpty()) {
        QVERIFY(!widget);
        return;
    }
    QVERIFY(widget);
    // The meta object gives the class actually created, so a base class returned under the right
    // name would fail here.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    IVelQControlBase *control = asControl(widget.get());
    QVERIFY(control);
    QCOMPARE(control->typeName(), typeName);
}

void tst_VelQCanvasSplitter::canvasShowsWhatIsBehind_data()
{
    QTest::addColumn<QString>("style");

    QTest::newRow("no style") << "[]";
    QTest::newRow("slot 0") << R"([["blue",0,0]])";
    QTest::newRow("every slot") << R"([["blue",0,0],["blue",0,1],["blue",0,2],["blue",0,3],["blue",0,4]])";
}

void tst_VelQCanvasSplitter::canvasShowsWhatIsBehind()
{
    QFETCH(QString, style);

    // A red panel with the canvas at (10, 10, 30, 20) and a green child
    // inside the canvas at (5, 5, 10, 10).
    const QString document = QStringLiteral(R"({"type":"qtcontainer","w":60,"h":40,"style":[["red",0,0]],
        "child":[{"type":"canvas","w":30,"h":20,"layout":{"x":10,"y":10},"style":%1,
            "child":[{"type":"qtcontainer","w":10,"h":10,"layout":{"x":5,"y":5},"style":[["green",0,0]]}]}]})")
                                 .arg(style);
    std::unique_ptr<QWidget> panel(buildNode(parse(document), nullptr));
    QVERIFY(panel);
    // The canvas gets its place from the panel's layout, so the relayout comes before its geometry
    // is read.
    panel->resize(60, 40);
    VelQControlBase::relayoutChildren(panel.get());
    auto *canvas = panel->findChild<VelQCanvas *>();
    QVERIFY(canvas);
    QCOMPARE(canvas->geometry(), QRect(10, 10, 30, 20));

    const QImage image = renderWidget(panel.get(), magenta);
    // The child's offset adds to the canvas's: 10 + 5 = 15 on both axes.
    QCOMPARE(colorBoundsOf(image, green), QRect(15, 15, 10, 10));
    // Magenta is not in the allowed list. A canvas that painted blue, or a hole through to the
    // ground, would count as foreign; what remains inside the canvas is the panel's red.
    QCOMPARE(foreignPixels(image, image.rect(), {red, green}), 0);
    // On its own the canvas leaves every pixel of its area untouched.
    canvas->findChild<QWidget *>()->hide();
    // The green child is hidden first, because rendering the canvas would otherwise paint it too.
    const QImage alone = renderWidget(canvas, magenta);
    QCOMPARE(foreignPixels(alone, alone.rect(), {magenta}), 0);
}

void tst_VelQCanvasSplitter::splitterKeepsTheMouse_data()
{
    QTest::addColumn<bool>("splitter");
    QTest::addColumn<int>("type");
    // The number of events the parent must count: 0 when the child keeps the event, 1 when it lets
    // it through.
    QTest::addColumn<int>("reachesParent");

    // The plain widget rows show that the recorder sees what is not kept.
    const QList<QPair<const char *, QEvent::Type>> events{{"press", QEvent::MouseButtonPress},
                                                           {"release", QEvent::MouseButtonRelease},
                                                           {"drag", QEvent::MouseMove},
                                                           {"double click", QEvent::MouseButtonDblClick}};
    for (const auto &event : events) {
        QTest::addRow("splitter %s", event.first) << true << int(event.second) << 0;
        QTest::addRow("plain widget %s", event.first) << false << int(event.second) << 1;
    }
}

void tst_VelQCanvasSplitter::splitterKeepsTheMouse()
{
    QFETCH(bool, splitter);
    QFETCH(int, type);
    QFETCH(int, reachesParent);

    MouseRecorder parent;
    parent.resize(100, 100);
    // The cast gives both branches of the conditional the same type, QWidget *. The parent lives
    // on the stack and deletes the child with itself.
    QWidget *child = splitter ? static_cast<QWidget *>(new VelQSplitter(&parent)) : new QWidget(&parent);
    child->setGeometry(40, 0, 6, 100);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    // The point is in the child's coordinates, the middle of its 6 x 100 area. The left button
    // matters for the drag rows: Qt doesn't deliver a move without buttons to a widget that has
    // mouse tracking off, so the recorder would miss it.
    sendMouse(child, QEvent::Type(type), QPoint(3, 50), Qt::LeftButton);
    QCOMPARE(parent.events, reachesParent);
}

void tst_VelQCanvasSplitter::splitterPaintsSlotZero_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QColor>("expected");

    // White is the constructed background record.
    QTest::newRow("no style") << "[]" << white;
    QTest::newRow("slot 0") << R"([["red",0,0]])" << red;
    // An entry is a name, a state and a slot. One that stops after the name counts as slot 0.
    QTest::newRow("name only means slot 0") << R"([["red"]])" << red;
    QTest::newRow("slot 1 ignored") << R"([["red",0,1]])" << white;
    QTest::newRow("slot 4 ignored") << R"([["red",0,4]])" << white;
    QTest::newRow("negative slot ignored") << R"([["red",0,-1]])" << white;
    // Entries apply in order, so the second record for slot 0 replaces the first.
    QTest::newRow("later slot 0 wins") << R"([["red",0,0],["green",0,0]])" << green;
    QTest::newRow("higher slot after 0 changes nothing") << R"([["red",0,0],["green",0,1]])" << red;
    // A name that isn't found leaves the record set by the entry before it, not the white one.
    QTest::newRow("unknown name keeps") << R"([["red",0,0],["nosuch",0,0]])" << red;
}

void tst_VelQCanvasSplitter::splitterPaintsSlotZero()
{
    QFETCH(QString, style);
    QFETCH(QColor, expected);

    std::unique_ptr<QWidget> built(
        buildNode(parse(QStringLiteral(R"({"type":"splitter","style":%1})").arg(style)), nullptr));
    QVERIFY(qobject_cast<VelQSplitter *>(built.get()));
    built->resize(6, 40);
    const QImage image = renderWidget(built.get(), magenta);
    // A single colour is allowed, so this checks both the colour and that the splitter fills its
    // whole area: one pixel left magenta is enough to fail.
    QCOMPARE(foreignPixels(image, image.rect(), {expected}), 0);
}

QTEST_MAIN(tst_VelQCanvasSplitter)
#include "tst_velqcanvassplitter.moc"
