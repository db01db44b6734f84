/*
 * Runs JSON layouts through loadLayoutFile, buildElements and buildNode and checks the widget tree
 * that comes out: names, nesting, geometry, visibility, return value and limits. A typical test
 * writes a document, builds it into a local parent and reads the tree back through the small
 * helpers, which reduce it to a list of object names or a count. The control types are registered
 * once before the first test, and they are shared by all of them. A new temporary directory
 * becomes the working directory for a test, so bare file names reach the loader and documents from
 * one test cannot leak into the next through the disk.
 */
#include "testcontrol.h"
#include "testdocument.h"
#include "zipbuilder.h"

#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrol.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqdiagnostics.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "window/velqwindow.h"

#include <QtTest>

#include <cstring>
#include <functional>
#include <utility>

using namespace VelQtLib;
using VelQtTest::TestControl;
using VelQtTest::TestControlImpl;

namespace {

// Gives null when asControl finds no library control behind the widget. The cast is unchecked, so
// the widget must be of a type whose implementation object really is a TestControlImpl.
TestControlImpl *testImpl(QWidget *widget)
{
    IVelQControlBase *control = asControl(widget);
    return control ? static_cast<TestControlImpl *>(control->impl()) : nullptr;
}

// A null name matches children of whatever name, and the direct-only option keeps grandchildren
// out, so the size of the list is the number of children under this one parent. They come in the
// order of the parent's child list, which the tests read as build order.
QList<QWidget *> directChildren(QWidget *parent)
{
    return parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

// A child without a name still adds an empty entry, so the list also shows how many direct
// children there are.
QStringList childNames(QWidget *parent)
{
    QStringList names;
    for (QWidget *child : directChildren(parent))
        names << child->objectName();
    return names;
}

// `count` test nodes, comma-separated, named prefix0, prefix1, ...
QByteArray testNodes(int count, const char *prefix = "n")
{
    QByteArrayList nodes;
    for (int i = 0; i < count; ++i)
        nodes << R"({"type": "qttest", "name": ")" + QByteArray(prefix) + QByteArray::number(i) + R"("})";
    // The separator goes only between nodes: a count of 3 gives n0, n1 and n2 with no comma at
    // either end. Callers add the brackets and the comma towards neighbouring nodes themselves.
    return nodes.join(',');
}

// Searches the whole subtree at every depth but leaves out root itself, and counts only widgets
// asControl recognises.
int libraryControls(const QWidget *root)
{
    int count = 0;
    for (QWidget *widget : root->findChildren<QWidget *>())
        count += asControl(widget) ? 1 : 0;
    return count;
}

// Nodes nested `depth` levels deep, each the only child of the one above.
QByteArray nestedDocument(int depth)
{
    // The first loop opens an object and its child array per level and the second closes them in
    // reverse. Depth 2 gives one node holding one node whose child array is empty.
    QByteArray text = R"({"elements": [)";
    for (int i = 0; i < depth; ++i)
        text += R"({"type": "qttest", "child": [)";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    text += "]}";
    return text;
}

// A test control whose size hint depends on its text, as a label's does.
class TextControl : public VelQControl<QLabel, TestControlImpl, ForwardNone>
{
public:
    // The text gives the label a size hint of its own, which the test of controls without a layout
    // compares against.
    TextControl() { setText(QStringLiteral("a label's text, long enough")); }
    QString typeName() const override { return QStringLiteral("qttextual"); }
    // Has the signature registerControlType takes. The control comes back without a parent, so it
    // belongs to the caller until it is given one.
    static QWidget *create() { return new TextControl; }
};

// The tests pass the result straight into a build call; as a temporary it lives until the end of
// that full expression, which covers the whole build.
VelQtTest::TestNode parseText(const char *text)
{
    return VelQtTest::node(text);
}

// Hears each control once it has read its node, before its children exist.
class LoadedSink : public VelQDiagnosticsSink
{
public:
    explicit LoadedSink(std::function<void(QWidget *, const VelQNode &)> heard)
        : m_heard(std::move(heard))
    {
    }
    // Passes the arguments on in swapped order, control first.
    void controlLoaded(const VelQNode &node, QWidget *control) override { m_heard(control, node); }

private:
    // Called without a check, so it must hold a target; an empty std::function would throw.
    // Whatever it captures by reference has to outlive the time the sink is installed.
    std::function<void(QWidget *, const VelQNode &)> m_heard;
};

} // namespace

// Qt Test runs the slots in the order they are declared, with init and cleanup around each test
// function and again around each data row. A slot ending in _data fills the table for the test of
// the same name.
class tst_VelQLayoutLoader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowKeysApplyToWindows();
    void windowKeysIgnoredElsewhere();
    void windowAlwaysFrameless();
    void windowSizeIsBounded_data();
    void windowSizeIsBounded();
    void unusableDocumentBuildsNothing_data();
    void unusableDocumentBuildsNothing();
    void emptyElementsBuildNothing();
    void skippedNodesTakeTheirChildren();
    void resultIsTheLastItem_data();
    void resultIsTheLastItem();
    void childrenOnlyFromAnArray();
    void loadOrderAroundChildren();
    void geometryAppliedAfterBuild();
    void elementsBuiltHiddenShowWithTheirParent();
    void twoDocumentsIntoOneParent();
    void wrongKindsReadAsAbsent();
    void deepNesting();
    void childrenPerParentCeiling();
    void controlsPerWindowCeiling();
    void packageBeforeDisk();
    void documentEndsAtZeroByte();
    void sinkHearsEveryLoadedControl();
    void followersHearOfEveryBuildOfTheirWindow();
    void followersOutsideABuild();

private:
    void writeFile(const QString &name, const QByteArray &bytes);
    // Owned here: created in init, deleted and reset to null in cleanup.
    QTemporaryDir *m_dir = nullptr;
    // The working directory from before the first test, which cleanup returns to.
    QString m_previousDir;
};

void tst_VelQLayoutLoader::initTestCase()
{
    registerControlType("qttest", &TestControl::create);
    // A second name for the same factory, so that documents can mix both names and still get the
    // same class.
    registerControlType("test", &TestControl::create);
    registerControlType("qttextual", &TextControl::create);
    // Registered like the real scroll bar, so that refusing its nodes is the
    // loader's doing.
    registerControlType("qtscrollbar", &TestControl::create);
    // Taken here and not in init, because by the time a later test starts the directory has
    // already been changed once.
    m_previousDir = QDir::currentPath();
}

void tst_VelQLayoutLoader::init()
{
    // Documents on disk are found relative to the working directory.
    m_dir = new QTemporaryDir;
    // When init fails, Qt Test skips the test function, so no test goes on to write or load files
    // without its directory.
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void tst_VelQLayoutLoader::cleanup()
{
    // Step out of the directory before removing it: some platforms refuse to delete the current
    // directory of a process, and the next relative lookup needs a base that exists.
    QDir::setCurrent(m_previousDir);
    delete m_dir;
    m_dir = nullptr;
}

void tst_VelQLayoutLoader::writeFile(const QString &name, const QByteArray &bytes)
{
    // The file is closed when this local goes out of scope, so the bytes are flushed to disk
    // before the caller loads the document.
    QFile file(m_dir->filePath(name));
    // Truncating lets a test reuse a file name. A failing check returns from this helper alone:
    // the test is marked as failed, but its body carries on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

void tst_VelQLayoutLoader::windowKeysApplyToWindows()
{
    writeFile("win.json", R"({"w": 640, "h": 480, "trans": true, "drag": false, "resize": true,
                              "minH": 300, "minW": 500, "onlyDragCaption": true,
                              "elements": [{"type": "qttest", "name": "a"}]})");
    VelQWindow window;
    QVERIFY(loadLayoutFile(&window, "win.json"));
    // The fixed size shows up as equal minimum and maximum, here 640 x 480 for both.
    QCOMPARE(window.minimumSize(), QSize(640, 480));
    QCOMPARE(window.maximumSize(), QSize(640, 480));
    QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!window.isDraggable());
    QVERIFY(window.isResizable());
    // Without mouse tracking a widget receives move events only while a button is held down.
    QVERIFY(window.hasMouseTracking());
    // minHeight and minWidth are values of VelQWindow, apart from QWidget's own minimum size: they
    // read 300 and 500 while minimumSize stays at 640 x 480.
    QCOMPARE(window.minHeight(), 300);
    QCOMPARE(window.minWidth(), 500);
    QVERIFY(window.onlyDragCaption());
    QCOMPARE(childNames(&window), QStringList{"a"});

    // Numbers and booleans stand in for one another; other kinds are absent.
    writeFile("win2.json", R"({"w": true, "drag": 1, "resize": "yes", "minW": [1], "minH": false})");
    // The document has no elements, so the result is null, yet its keys are still applied to the
    // window.
    QVERIFY(!loadLayoutFile(&window, "win2.json"));
    // The boolean true reads as the number 1 and replaces the earlier width of 640.
    QCOMPARE(window.minimumWidth(), 1);
    QVERIFY(window.isDraggable());
    QVERIFY(window.isResizable());
    // An array is no number, so minW counts as absent and the 500 from win.json stays. By
    // contrast, false reads as 0 and does replace the earlier 300.
    QCOMPARE(window.minWidth(), 500);
    QCOMPARE(window.minHeight(), 0);
}

void tst_VelQLayoutLoader::windowKeysIgnoredElsewhere()
{
    writeFile("page.json", R"({"w": 640, "h": 480, "trans": true, "drag": false, "resize": true,
                               "elements": [{"type": "qttest", "name": "a"}]})");
    // The container is a library control but no VelQWindow: the element is built into it, while
    // the keys beside it change nothing.
    TestControl container;
    QVERIFY(loadLayoutFile(&container, "page.json"));
    // QWIDGETSIZE_MAX is Qt's default maximum, so finding it means no size was fixed.
    QCOMPARE(container.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(!container.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(!(container.windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(!container.hasMouseTracking());
    QCOMPARE(childNames(&container), QStringList{"a"});

    // A window that is only the child of something else is still no VelQWindow.
    QWidget plain;
    QVERIFY(loadLayoutFile(&plain, "page.json"));
    QVERIFY(!(plain.windowFlags() & Qt::FramelessWindowHint));
    QCOMPARE(plain.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void tst_VelQLayoutLoader::windowAlwaysFrameless()
{
    writeFile("bare.json", R"({"elements": []})");
    VelQWindow window;
    // Drops the frameless hint, so that finding it after the load proves the load has set it. The
    // same reset is repeated before the second document.
    window.setWindowFlags(Qt::Window);
    QVERIFY(!loadLayoutFile(&window, "bare.json"));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!window.testAttribute(Qt::WA_TranslucentBackground));

    writeFile("opaque.json", R"({"trans": false})");
    window.setWindowFlags(Qt::Window);
    // The result is of no interest, as a document without elements gives null; only the flags and
    // the attribute are checked.
    loadLayoutFile(&window, "opaque.json");
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!window.testAttribute(Qt::WA_TranslucentBackground));
}

void tst_VelQLayoutLoader::windowSizeIsBounded_data()
{
    // The column names have to match the variables named in QFETCH.
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QSize>("expected");

    // No side beyond 8192: a backing store of 8192 x 8192 is 256 MiB.
    QTest::newRow("ordinary") << QByteArray(R"("w": 1260, "h": 760)") << QSize(1260, 760);
    QTest::newRow("at the ceiling") << QByteArray(R"("w": 8192, "h": 8192)") << QSize(8192, 8192);
    // Each side is limited by itself: 8193 is cut to 8192 while the height of 100 stays as it is.
    QTest::newRow("one beyond") << QByteArray(R"("w": 8193, "h": 100)") << QSize(8192, 100);
    QTest::newRow("33000 a side") << QByteArray(R"("w": 33000, "h": 33000)") << QSize(8192, 8192);
    // 4294967296 is 2 to the power of 32, which a plain conversion to a 32-bit int would wrap to
    // 0. Expecting 8192 requires the limit to be applied before the value is narrowed.
    QTest::newRow("beyond the int range") << QByteArray(R"("w": 1e12, "h": 4294967296)") << QSize(8192, 8192);
    // Negative sides end at 0, including the lowest 32-bit int, whose negation does not fit into
    // an int.
    QTest::newRow("negative") << QByteArray(R"("w": -5, "h": -2147483648)") << QSize(0, 0);
}

void tst_VelQLayoutLoader::windowSizeIsBounded()
{
    QFETCH(QByteArray, keys);
    QFETCH(QSize, expected);
    // The row's text is pasted in as object members, so it must come without braces or a trailing
    // comma. The one element gives the load a result that is not null.
    writeFile("win.json", "{" + keys + R"(, "elements": [{"type": "qttest"}]})");
    VelQWindow window;
    QVERIFY(loadLayoutFile(&window, "win.json"));
    QCOMPARE(window.minimumSize(), expected);
    QCOMPARE(window.maximumSize(), expected);
}

void tst_VelQLayoutLoader::unusableDocumentBuildsNothing_data()
{
    QTest::addColumn<QByteArray>("bytes"); // null: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("empty file") << QByteArray("");
    // The brackets are never closed. The width stands before the point where parsing fails, so the
    // test would notice if keys were applied from a half-read document.
    QTest::newRow("not json") << QByteArray(R"({"w": 300, "elements": [{"type": "qttest"})");
    // The length is given because a C string would end at the leading zero: one zero byte and ten
    // characters of JSON make 11.
    QTest::newRow("zero byte first") << QByteArray("\0{\"w\": 300}", 11);
    // Each of the 3000 nodes opens an object and an array, which with the outer pair makes 6002
    // nested brackets. The 200 nodes of deepNesting must still build.
    QTest::newRow("nested too deep") << nestedDocument(3000);
}

void tst_VelQLayoutLoader::unusableDocumentBuildsNothing()
{
    QFETCH(QByteArray, bytes);
    // A null array leaves the file unwritten, which is how the row for a missing document works.
    if (!bytes.isNull())
        writeFile("doc.json", bytes);
    VelQWindow window;
    // Clears the frameless hint first, as the check below relies on it being absent.
    window.setWindowFlags(Qt::Window);
    QVERIFY(!loadLayoutFile(&window, "doc.json"));
    QVERIFY(directChildren(&window).isEmpty());
    // Not even the window keys are applied.
    QVERIFY(!(window.windowFlags() & Qt::FramelessWindowHint));
    QCOMPARE(window.maximumWidth(), QWIDGETSIZE_MAX);
}

void tst_VelQLayoutLoader::emptyElementsBuildNothing()
{
    writeFile("empty.json", R"({"w": 320, "elements": []})");
    VelQWindow window;
    // Null means that no last item was built, not that the document was refused.
    QVERIFY(!loadLayoutFile(&window, "empty.json"));
    QVERIFY(directChildren(&window).isEmpty());
    QCOMPARE(window.maximumWidth(), 320); // the keys still count

    QWidget parent;
    // A node without an elements member builds nothing, and a null node is turned down even when
    // there is no parent either.
    QVERIFY(!buildElements(Json::Value(Json::objectValue), &parent));
    QVERIFY(!buildElements(Json::Value(), nullptr));
}

void tst_VelQLayoutLoader::skippedNodesTakeTheirChildren()
{
    writeFile("skip.json", R"({"elements": [
        {"type": 5, "child": [{"type": "qttest", "name": "lost1"}]},
        {"name": "untyped", "child": [{"type": "qttest", "name": "lost2"}]},
        {"type": "qtunknown", "child": [{"type": "qttest", "name": "lost3"}]},
        {"type": "qtscrollbar", "child": [{"type": "qttest", "name": "lost4"}]},
        {"type": "Qttest", "name": "lost5"},
        {"type": "qtscrollbar\u0000x", "child": [{"type": "qttest", "name": "lost6"}]},
        {"type": "qttest\u0000x", "name": "lost7"},
        7, "qttest", null, [],
        {"type": "qttest", "name": "kept", "child": [
            {"type": "qtscrollbar", "name": "bar"},
            {"type": "test", "name": "alias"}]}
    ]})");
    QWidget parent;
    QWidget *last = loadLayoutFile(&parent, "skip.json");
    QVERIFY(last);
    QCOMPARE(last->objectName(), QStringLiteral("kept"));
    QCOMPARE(childNames(&parent), QStringList{"kept"});
    QCOMPARE(childNames(last), QStringList{"alias"});
    // Counts at every depth: only kept and alias exist, so no child of a skipped node was attached
    // further up instead.
    QCOMPARE(parent.findChildren<QWidget *>().size(), 2);
}

void tst_VelQLayoutLoader::resultIsTheLastItem_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("result"); // empty: null
    QTest::addColumn<int>("built");
    QTest::newRow("last builds") << QByteArray(R"({"elements": [{"type": "qttest", "name": "a"}, {"type": "qttest", "name": "b"}]})")
                                 << "b" << 2;
    // The result stands for the last item alone. It is null here although a was built, so a caller
    // cannot take null to mean that the parent is unchanged.
    QTest::newRow("last skipped") << QByteArray(R"({"elements": [{"type": "qttest", "name": "a"}, {"type": "nothing"}]})")
                                  << QString() << 1;
    QTest::newRow("last scroll bar") << QByteArray(R"({"elements": [{"type": "qttest", "name": "a"}, {"type": "qtscrollbar"}]})")
                                     << QString() << 1;
}

void tst_VelQLayoutLoader::resultIsTheLastItem()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, result);
    QFETCH(int, built);
    writeFile("doc.json", document);
    QWidget parent;
    QWidget *last = loadLayoutFile(&parent, "doc.json");
    // A null result and a nameless control would compare alike, which is why the rows name each
    // control they expect to be built.
    QCOMPARE(last ? last->objectName() : QString(), result);
    QCOMPARE(directChildren(&parent).size(), built);
}

void tst_VelQLayoutLoader::childrenOnlyFromAnArray()
{
    // A child member that is no array is ignored, but its node is still built. Inside an array,
    // entries that are no objects are passed over and the ones after them still count.
    writeFile("child.json", R"({"elements": [
        {"type": "qttest", "name": "object", "child": {"type": "qttest", "name": "no"}},
        {"type": "qttest", "name": "string", "child": "qttest"},
        {"type": "qttest", "name": "array", "child": [{"type": "qttest", "name": "yes"}, 3, null, {"type": "qttest", "name": "too"}]}
    ]})");
    QWidget parent;
    QVERIFY(loadLayoutFile(&parent, "child.json"));
    QCOMPARE(childNames(&parent), (QStringList{"object", "string", "array"}));
    QWidget *object = parent.findChild<QWidget *>("object");
    QWidget *array = parent.findChild<QWidget *>("array");
    QVERIFY(directChildren(object).isEmpty());
    QVERIFY(directChildren(parent.findChild<QWidget *>("string")).isEmpty());
    QCOMPARE(childNames(array), (QStringList{"yes", "too"}));
}

void tst_VelQLayoutLoader::loadOrderAroundChildren()
{
    writeFile("order.json", R"({"elements": [{"type": "qttest", "name": "top", "child": [
        {"type": "qttest", "name": "c1"}, {"type": "qttest", "name": "c2", "child": [{"type": "qttest"}]}]}]})");
    QWidget parent;
    QWidget *top = loadLayoutFile(&parent, "order.json");
    TestControlImpl *impl = testImpl(top);
    QVERIFY(impl);
    // The control already has its parent when it reads its node.
    QCOMPARE(impl->parentAtLoad, &parent);
    QCOMPARE(impl->loadCount, 1);
    QCOMPARE(impl->childrenAtLoad, 0);   // loaded before any child exists
    QCOMPARE(impl->finishCount, 1);
    QCOMPARE(impl->childrenAtFinish, 2); // finished after all children
    TestControlImpl *c2 = testImpl(top->findChild<QWidget *>("c2"));
    // The inner control goes through the same sequence: it is finished once, with its one child in
    // place.
    QCOMPARE(c2->childrenAtFinish, 1);
    QCOMPARE(c2->finishCount, 1);
}

void tst_VelQLayoutLoader::geometryAppliedAfterBuild()
{
    writeFile("geo.json", R"({"elements": [
        {"type": "qttest", "name": "page", "layout": {"type": 1, "x": 4, "y": 4, "r": 4, "b": 4},
         "child": [{"type": "qttest", "name": "bar", "h": 20, "layout": {"x": 2, "r": 2, "ver": 2}}]}
    ]})");
    QWidget parent;
    // The layouts are worked out from the parent's size during the build, so the size has to be
    // set beforehand.
    parent.resize(300, 200);
    loadLayoutFile(&parent, "geo.json");
    QWidget *page = parent.findChild<QWidget *>("page");
    QWidget *bar = parent.findChild<QWidget *>("bar");
    // The margins of 4 come off both ends: 300 - 4 - 4 = 292 wide and 200 - 4 - 4 = 192 high.
    QCOMPARE(page->geometry(), QRect(4, 4, 292, 192));
    // Relative to the page, not the window: 292 - 2 - 2 = 288 wide, and the bar rests on the lower
    // edge at 192 - 20 = 172. This only comes out if the page has its final size before its child
    // is placed.
    QCOMPARE(bar->geometry(), QRect(2, 172, 288, 20));
}

// Controls built inside a parent not shown yet are shown with it: each as
// if shown on request (polished, flagged shown), those the document hides
// stay hidden, placed ones where their layout puts them, and a control no
// layout places keeps the size showing gave it, its size hint.
void tst_VelQLayoutLoader::elementsBuiltHiddenShowWithTheirParent()
{
    QWidget parent;
    parent.resize(300, 200);
    QVERIFY(buildElements(parseText(R"({"elements": [
        {"type": "qttextual", "name": "page", "layout": {"type": 1, "x": 4, "y": 4, "r": 4, "b": 4}, "child": [
            {"type": "qttextual", "name": "placed", "w": 50, "h": 20, "layout": {"x": 3, "y": 5}},
            {"type": "qttextual", "name": "fixed", "x": 7, "y": 8, "w": 30, "h": 10},
            {"type": "qttextual", "name": "hidden", "visibility": false},
            {"type": "qttextual", "name": "unplaced", "layout": {"type": 2}}]}]})"),
                          &parent));
    // The expected size depends on font and style, so it is taken from an identical control shown
    // by hand under a parent that is likewise never shown.
    QWidget oracleParent;
    QWidget *oracle = TextControl::create();
    oracle->setParent(&oracleParent);
    oracle->setVisible(true);

    const QStringList names{"page", "placed", "fixed", "hidden", "unplaced"};
    for (const QString &name : names) {
        QWidget *widget = parent.findChild<QWidget *>(name);
        QVERIFY2(widget, qPrintable(name));
        QVERIFY2(widget->testAttribute(Qt::WA_WState_Polished), qPrintable(name));
        // Qt sets this flag when a widget is shown or hidden explicitly. It is what keeps a hidden
        // child hidden when its parent is shown later.
        QVERIFY2(widget->testAttribute(Qt::WA_WState_ExplicitShowHide), qPrintable(name));
        // isHidden reflects the widget's own state and works while the parent is still unshown;
        // isVisible needs all ancestors to be shown and is therefore checked only after show().
        QCOMPARE(widget->isHidden(), name == QLatin1String("hidden"));
    }
    QCOMPARE(parent.findChild<QWidget *>("page")->geometry(), QRect(4, 4, 292, 192));
    QCOMPARE(parent.findChild<QWidget *>("placed")->geometry(), QRect(3, 5, 50, 20));
    QCOMPARE(parent.findChild<QWidget *>("fixed")->geometry(), QRect(7, 8, 30, 10));
    QCOMPARE(parent.findChild<QWidget *>("unplaced")->size(), oracle->size());

    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    for (const QString &name : names)
        QCOMPARE(parent.findChild<QWidget *>(name)->isVisible(), name != QLatin1String("hidden"));
    // Showing the parent must not move or resize what the build has already settled.
    QCOMPARE(parent.findChild<QWidget *>("placed")->geometry(), QRect(3, 5, 50, 20));
    QCOMPARE(parent.findChild<QWidget *>("unplaced")->size(), oracle->size());
}

void tst_VelQLayoutLoader::twoDocumentsIntoOneParent()
{
    writeFile("one.json", R"({"elements": [{"type": "qttest", "name": "a"}, {"type": "qttest", "name": "b"}]})");
    writeFile("two.json", R"({"elements": [{"type": "qttest", "name": "c"}]})");
    QWidget parent;
    QVERIFY(loadLayoutFile(&parent, "one.json"));
    QVERIFY(loadLayoutFile(&parent, "two.json"));
    // A second load adds to the children already there and replaces none of them.
    QCOMPARE(childNames(&parent), (QStringList{"a", "b", "c"}));
}

void tst_VelQLayoutLoader::wrongKindsReadAsAbsent()
{
    // The first node has the wrong kind of value for several keys next to a valid position and
    // size. Each bad key is dropped by itself, so the node is still built and keeps its geometry.
    writeFile("kinds.json", R"({"elements": [
        {"type": "qttest", "name": 12, "attr": 5, "layout": "fill", "style": "x", "visibility": "no",
         "x": 3, "y": 4, "w": 5, "h": 6, "child": {"type": "qttest"}},
        {"type": "qttest", "name": "good", "attr": [], "style": {}, "tooltip": 3}
    ]})");
    QWidget parent;
    QWidget *last = loadLayoutFile(&parent, "kinds.json");
    QVERIFY(last);
    QCOMPARE(last->objectName(), QStringLiteral("good"));
    QCOMPARE(directChildren(&parent).size(), 2);
    QWidget *first = directChildren(&parent).first();
    // The number 12 is not turned into a name.
    QVERIFY(first->objectName().isEmpty());
    // The string "no" is no boolean, so the control stays shown as if the key were missing.
    QVERIFY(!first->isHidden());
    QCOMPARE(first->geometry(), QRect(3, 4, 5, 6));

    // Elements must be an array, and the document itself an object; the array and the scalar below
    // fail on the second rule.
    writeFile("elements.json", R"({"elements": {"a": {"type": "qttest"}}})");
    QVERIFY(!loadLayoutFile(&parent, "elements.json"));
    writeFile("array.json", R"([{"type": "qttest"}])");
    QVERIFY(!loadLayoutFile(&parent, "array.json"));
    writeFile("scalar.json", "42");
    QVERIFY(!loadLayoutFile(&parent, "scalar.json"));
    QCOMPARE(directChildren(&parent).size(), 2);
}

void tst_VelQLayoutLoader::deepNesting()
{
    const int depth = 200;
    writeFile("deep.json", nestedDocument(depth));
    QWidget parent;
    QWidget *top = loadLayoutFile(&parent, "deep.json");
    QVERIFY(top);
    int levels = 0;
    // Walks down the chain of only children, counting one level per widget, the innermost
    // included.
    for (QWidget *w = top; w; ++levels) {
        const QList<QWidget *> kids = directChildren(w);
        QVERIFY(kids.size() <= 1);
        w = kids.isEmpty() ? nullptr : kids.first();
    }
    QCOMPARE(levels, depth);
}

void tst_VelQLayoutLoader::childrenPerParentCeiling()
{
    // At most 1024 children under one parent; earlier documents count.
    writeFile("first.json", "{\"elements\": [" + testNodes(1000, "a") + "]}");
    // The first document leaves 24 places of 1024, so only b0 to b23 fit and b23 is the last name.
    writeFile("second.json", "{\"elements\": [" + testNodes(100, "b") + "]}");
    QWidget parent;
    QWidget *last = loadLayoutFile(&parent, "first.json");
    QVERIFY(last);
    QCOMPARE(last->objectName(), QStringLiteral("a999"));
    // The last item is beyond the ceiling, so there is no result.
    QVERIFY(!loadLayoutFile(&parent, "second.json"));
    const QStringList names = childNames(&parent);
    QCOMPARE(names.size(), 1024);
    QCOMPARE(names.last(), QStringLiteral("b23"));

    // The children of a full parent are skipped; its siblings still build.
    writeFile("nested.json", R"({"elements": [{"type": "qttest", "name": "full", "child": [)" + testNodes(1500)
                                 + R"(, {"type": "qttest", "name": "late", "child": [{"type": "qttest"}]}]},
                                 {"type": "qttest", "name": "after", "child": [{"type": "qttest", "name": "kid"}]}]})");
    QWidget other;
    QWidget *after = loadLayoutFile(&other, "nested.json");
    QVERIFY(after);
    QCOMPARE(after->objectName(), QStringLiteral("after"));
    QWidget *full = other.findChild<QWidget *>("full");
    // 1500 nodes and then late are asked for; the first 1024 are built and late falls beyond the
    // limit together with its child.
    QCOMPARE(directChildren(full).size(), 1024);
    QVERIFY(!other.findChild<QWidget *>("late"));
    QCOMPARE(childNames(after), QStringList{"kid"});
    // Skipped nodes do not take up places.
    writeFile("skips.json", R"({"elements": [{"type": "qttest", "name": "top", "child": [)"
                                + QByteArray(R"({"type": "nothing"},)").repeated(2000) + testNodes(3) + "]}]}");
    QWidget third;
    // 2000 skipped nodes alone would exceed 1024 if they were counted, yet all three nodes after
    // them are built.
    QCOMPARE(directChildren(loadLayoutFile(&third, "skips.json")).size(), 3);
}

void tst_VelQLayoutLoader::controlsPerWindowCeiling()
{
    // Ceilings per parent alone would not do: Qt paints siblings
    // recursively, so the stack frames add up along a widget's ancestry (a
    // container first among 1000 siblings is painted 1000 frames deep). Eight
    // levels of 1000 siblings, each level's container first:
    QByteArray level = testNodes(999);
    // Each round wraps the text so far in a container and puts 999 siblings after it. Seven rounds
    // around the innermost 999 nodes ask for 999 + 7 * 1000 = 7999 controls, well over the limit.
    for (int depth = 0; depth < 7; ++depth)
        level = R"({"type": "qttest", "x": 0, "y": 0, "w": 300, "h": 200, "child": [)" + level + "]}," + testNodes(999);
    writeFile("levels.json", "{\"elements\": [" + level + "]}");

    QWidget window;
    window.resize(300, 200);
    loadLayoutFile(&window, "levels.json");
    // At most 4096 library controls in one window's tree, built depth
    // first: all of them under the first top-level container.
    QCOMPARE(libraryControls(&window), 4096);
    // Going depth first, 7 containers and the 999 innermost nodes make 1006, three full groups of
    // 999 siblings bring that to 4003, and 93 of the next group reach 4096. The outermost siblings
    // never get a turn, which leaves a single direct child.
    QCOMPARE(directChildren(&window).size(), 1);
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    // Paints the whole tree recursively without showing it. Nothing is compared: getting through
    // the painting is the test.
    window.render(&image);

    // A later document finds the window full, whichever parent it goes to.
    writeFile("more.json", "{\"elements\": [" + testNodes(5) + "]}");
    // The parent handed in is a container inside the full window, so this shows that the count is
    // taken for the whole window and not below that parent.
    QVERIFY(!loadLayoutFile(directChildren(&window).first(), "more.json"));
    QVERIFY(!loadLayoutFile(&window, "more.json"));
    QCOMPARE(libraryControls(&window), 4096);
    VelQDocument document;
    const char *text = R"({"type": "qttest"})";
    // The root is dereferenced below, which is allowed only once parsing has succeeded.
    QVERIFY(VelQJson::parseDocument(text, std::strlen(text), document));
    QVERIFY(!buildNode(*document.root(), &window));
    // A widget of its own has room again.
    QWidget fresh;
    QVERIFY(buildNode(*document.root(), &fresh));
}

void tst_VelQLayoutLoader::packageBeforeDisk()
{
    VelQtTest::ZipBuilder zip;
    zip.addFile("style.json", R"({"style": []})")
        .addFile("PkgDoc.json", R"({"elements": [{"type": "qttest", "name": "fromPackage"}]})")
        .addFile("Stored.JSON", R"({"elements": [{"type": "qttest", "name": "stored"}]})", false);
    const QString package = m_dir->filePath("loader.data");
    QVERIFY(zip.write(package));
    // The manager is a shared instance and this test does not unload the package, so later tests
    // should not reuse its file names for documents of their own on disk.
    QVERIFY(VelQResourceManager::instance()->loadPackage(package));

    // Has the same file name as the package entry but a different control name, so the built
    // control tells which source was read.
    writeFile("PkgDoc.json", R"({"elements": [{"type": "qttest", "name": "fromDisk"}]})");
    writeFile("DiskOnly.json", R"({"elements": [{"type": "qttest", "name": "diskOnly"}]})");
    writeFile("Blank.json", "");

    QWidget parent;
    QCOMPARE(loadLayoutFile(&parent, "PkgDoc.json")->objectName(), QStringLiteral("fromPackage"));
    // Names in the package are found regardless of case.
    QCOMPARE(loadLayoutFile(&parent, "pkgdoc.JSON")->objectName(), QStringLiteral("fromPackage"));
    QCOMPARE(loadLayoutFile(&parent, "stored.json")->objectName(), QStringLiteral("stored"));
    QCOMPARE(loadLayoutFile(&parent, "DiskOnly.json")->objectName(), QStringLiteral("diskOnly"));
    QVERIFY(!loadLayoutFile(&parent, "Blank.json"));
    QVERIFY(!loadLayoutFile(&parent, "Nowhere.json"));
    // Four loads succeeded, one of them a repeat of the same document; the blank and the absent
    // one added nothing.
    QCOMPARE(directChildren(&parent).size(), 4);
}

void tst_VelQLayoutLoader::documentEndsAtZeroByte()
{
    // The zero byte sits in an ordinary literal joined to the raw one, because a raw literal would
    // keep the backslash as text.
    static const char text[] = R"({"elements": [{"type": "qttest", "name": "z"}]})" "\0garbage";
    // The explicit length keeps the embedded zero and what follows it, and leaves off only the
    // terminator the compiler adds.
    writeFile("zero.json", QByteArray(text, sizeof(text) - 1));
    QWidget parent;
    QWidget *built = loadLayoutFile(&parent, "zero.json");
    QVERIFY(built);
    QCOMPARE(built->objectName(), QStringLiteral("z"));
}

void tst_VelQLayoutLoader::sinkHearsEveryLoadedControl()
{
    writeFile("watch.json", R"({"elements": [
        {"type": "qttest", "name": "top", "style": [["a", 0, 1]], "child": [
            {"type": "qtunknown", "name": "skipped", "child": [{"type": "qttest", "name": "lost"}]},
            {"type": "qtscrollbar", "name": "bar"},
            {"type": "test", "name": "inner", "child": [{"type": "qttest", "name": "leaf"}]}]},
        {"type": "qttest", "name": "second"}
    ]})");
    // A record of the moment of the call. The child count in particular has to be taken then, as
    // it grows while the build goes on.
    struct Heard
    {
        QWidget *control;
        QString nodeName;
        QString objectName;
        int childrenThen;
        bool hasStyle;
    };
    QVector<Heard> heard;
    LoadedSink sink([&heard](QWidget *control, const VelQNode &node) {
        heard.append({control, QString::fromStdString(VelQJson::stringOr(node, "name")), control->objectName(),
                      int(control->findChildren<QWidget *>().size()), VelQJson::arrayMember(node, "style") != nullptr});
    });

    QWidget parent;
    {
        // The sink is installed for this block only; the end of the scope removes it before the
        // second load below.
        VelQDiagnosticsScope scope(&sink);
        QVERIFY(loadLayoutFile(&parent, "watch.json"));
    }
    // In build order, the node each control read, heard before its children.
    QStringList names;
    for (const Heard &h : heard) {
        names << h.nodeName;
        QCOMPARE(h.objectName, h.nodeName);
        QCOMPARE(h.childrenThen, 0);
        // The names in the document are unique, so looking one up finds the very control that was
        // reported.
        QCOMPARE(h.control, parent.findChild<QWidget *>(h.nodeName));
    }
    // Depth first: leaf comes before second. The unknown type, its child and the scroll bar are
    // not reported, as no control was made for them.
    QCOMPARE(names, (QStringList{"top", "inner", "leaf", "second"}));
    QVERIFY(heard.first().hasStyle);

    // A sink no longer installed hears nothing more.
    QWidget other;
    QVERIFY(loadLayoutFile(&other, "watch.json"));
    // The second load builds the same four controls again, so a sink still installed would have
    // raised this to 8.
    QCOMPARE(heard.size(), 4);
}

void tst_VelQLayoutLoader::followersHearOfEveryBuildOfTheirWindow()
{
    QWidget window;
    window.resize(300, 200);
    // What the follower of "first" finds each time it runs.
    QStringList heard;
    // The follower is registered from inside the sink, that is in the middle of a build, when
    // neither the later nodes nor the final position exist yet.
    LoadedSink sink([&heard, &window](QWidget *control, const VelQNode &node) {
        if (VelQJson::stringOr(node, "name") != "first")
            return;
        followBuilds(control, [&heard, &window, control] {
            const QWidget *last = window.findChild<QWidget *>(QStringLiteral("last"));
            heard << QStringLiteral("%1 at %2, %3 children")
                         .arg(last ? QStringLiteral("last") : QStringLiteral("no last"))
                         .arg(control->x())
                         .arg(window.findChildren<QWidget *>().size());
        });
    });
    // Stays installed for the rest of the test, but no later node is named first, so there is a
    // single registration.
    VelQDiagnosticsScope scope(&sink);

    // Once, after the nodes that follow it are built and everything placed.
    QVERIFY(buildElements(parseText(R"({"elements": [
        {"type": "qttest", "name": "first", "x": 5, "w": 10, "h": 10},
        {"type": "qttest", "name": "box", "child": [{"type": "qttest", "name": "last"}]}]})"),
                          &window));
    // One entry, so the follower ran once for the whole build and not per node. It sees last, the
    // x of 5 already applied, and the three widgets first, box and last.
    QCOMPARE(heard, QStringList{"last at 5, 3 children"});

    // Again after a build into its window, of a document or a node.
    auto *box = window.findChild<QWidget *>(QStringLiteral("box"));
    QVERIFY(buildElements(parseText(R"({"elements": [{"type": "qttest"}]})"), box));
    QVERIFY(buildNode(parseText(R"({"type": "qttest"})"), box));
    // Both builds went into box, deeper in the tree, and still reached the follower of a sibling:
    // what counts is the shared window, not the parent.
    QCOMPARE(heard, (QStringList{"last at 5, 3 children", "last at 5, 4 children", "last at 5, 5 children"}));

    // Not after a build into another window.
    QWidget other;
    QVERIFY(buildElements(parseText(R"({"elements": [{"type": "qttest"}]})"), &other));
    QCOMPARE(heard.size(), 3);

    // Nor once the control is gone.
    delete window.findChild<QWidget *>(QStringLiteral("first"));
    QVERIFY(buildElements(parseText(R"({"elements": [{"type": "qttest"}]})"), box));
    QCOMPARE(heard.size(), 3);
}

void tst_VelQLayoutLoader::followersOutsideABuild()
{
    QWidget window;
    TestControl *control = new TestControl(&window);
    int runs = 0;
    // Registered outside a build: at once, and after every build.
    followBuilds(control, [&runs, control] {
        ++runs;
        // A step that builds starts no further round.
        buildNode(parseText(R"({"type": "qttest"})"), control);
    });
    // No build is going on at the time of registration, so there is no end of a build to wait for
    // and the step runs immediately.
    QCOMPARE(runs, 1);
    QVERIFY(buildNode(parseText(R"({"type": "qttest"})"), &window));
    QCOMPARE(runs, 2);
    // Two runs have each added one child here; the node built into the window is a sibling and is
    // not found below control.
    QCOMPARE(control->findChildren<TestControl *>().size(), 2);
    // Nothing to follow, or nothing to do: nothing registered.
    followBuilds(nullptr, [&runs] { ++runs; });
    followBuilds(control, std::function<void()>());
    QVERIFY(buildNode(parseText(R"({"type": "qttest"})"), &window));
    // Goes from 2 to 3: the first follower alone ran, as neither of the two calls above registered
    // anything.
    QCOMPARE(runs, 3);
    // Locals are destroyed in reverse order, so runs would be gone before the window deletes its
    // children. Deleting the control here ends the following while the counter still exists; it
    // also takes the control off the window's child list, so it is not deleted twice.
    delete control;
}

// Provides main with an application object, which widgets need before they can be created. The moc
// output is included below because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(tst_VelQLayoutLoader)
#include "tst_velqlayoutloader.moc"
