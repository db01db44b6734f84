/*
 * Checks how a container control places its children, paints its skin and loads from documents and
 * packages. Most functions build a JSON node with buildNode under a shown root widget, call
 * relayout() on the result and compare the geometry of its direct children with numbers worked out
 * by hand. The painting functions render a widget over magenta, so that a pixel nobody painted
 * stands out. The last two go through a whole document in a window, the second from a package
 * file. Styles live in the shared resource manager and the control types in a registry, so both
 * must be filled before a node is built.
 */
#include "controls/basic/velqcontainer.h"
#include "layout/velqcontrolcreator.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqresourcemanager.h"
#include "window/velqwindow.h"
#include "zipbuilder.h"

#include "render.h"
#include "testdocument.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <memory>

using namespace VelQtLib;
using VelQtTest::parse;

namespace {

// An anchored (left/top) child node of the given size.
QString anchoredChild(int w, int h)
{
    // Neither "x" nor "y" is given, so any offset seen in a test comes from the container's
    // arrangement and not from the child itself.
    return QStringLiteral(R"({"type":"qtcontainer","w":%1,"h":%2,"layout":{"type":0}})").arg(w).arg(h);
}

} // namespace

// Qt Test runs every private slot as a test, apart from a few with a fixed role: initTestCase()
// runs once before all others, init() before each function, and a slot ending in _data fills the
// rows its namesake fetches. A renamed test needs its _data slot renamed with it.
class tst_VelQContainer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void arrangements_data();
    void arrangements();
    void marginChildAdvancesWithoutMoving();
    void plainChildWidget_data();
    void plainChildWidget();
    void unknownArrangementOnlyRelayouts();
    void fixedChildIsMovedInPlace_data();
    void fixedChildIsMovedInPlace();
    void rearrangesAfterResize();
    void paintsSkins();
    void styleEntriesLastFoundWins();
    void nestedDocumentInWindowRelayouts();
    void packageDocumentBuildsWindow();
};

void tst_VelQContainer::initTestCase()
{
    // Both type names build the same class. The package test uses "container" for its page and
    // "qtcontainer" for the children, so it needs both entries.
    registerControlType("qtcontainer", &createControlOf<VelQContainer>);
    registerControlType("container", &createControlOf<VelQContainer>);
}

// Before every function: a package load (packageDocumentBuildsWindow)
// replaces the styles, whatever order the functions run in.
void tst_VelQContainer::init()
{
    // "clr" is alpha first, then red, green and blue: ff0000ff is opaque blue. The array is handed
    // over bare here, while the Style.json of a package wraps it in a "style" member.
    const Json::Value styles = parse(R"([
        {"type":1, "name":"blue", "drawImg":false, "clr":"ff0000ff"},
        {"type":1, "name":"green", "drawImg":false, "clr":"ff00ff00"}
    ])");
    VelQResourceManager::instance()->loadStyles(styles);
}

void tst_VelQContainer::arrangements_data()
{
    QTest::addColumn<int>("childLayout");
    QTest::addColumn<int>("space");
    QTest::addColumn<QSize>("containerSize");
    QTest::addColumn<QList<QSize>>("childSizes");
    QTest::addColumn<QList<QPoint>>("expected");

    // The gap comes before the first child as well: x is 5, then 5 + 40 + 5 = 50, then 50 + 60 + 5
    // = 115. Across the row no gap is added, so y stays 0.
    QTest::newRow("row with gaps") << 0 << 5 << QSize(300, 100)
                                   << QList<QSize>{{40, 10}, {60, 10}, {20, 10}}
                                   << QList<QPoint>{{5, 0}, {50, 0}, {115, 0}};
    // With no gap the second child starts where the first ends, at y = 30.
    QTest::newRow("column without gaps") << 1 << 0 << QSize(100, 300)
                                         << QList<QSize>{{10, 30}, {10, 50}}
                                         << QList<QPoint>{{0, 0}, {0, 30}};
    // Here the gap applies in both directions. The children go to x = 10 and 60; the third would
    // start at 110 and end at 150, past the width of 120, so it returns to x = 10 and drops to y =
    // 10 + 20 + 10 = 40.
    QTest::newRow("wrapping rows") << 2 << 10 << QSize(120, 200)
                                   << QList<QSize>{{40, 20}, {40, 20}, {40, 20}}
                                   << QList<QPoint>{{10, 10}, {60, 10}, {10, 40}};
    // The same with the axes swapped: y is 10, then 40, and a third child at 70 would end at 90,
    // past the height of 70. It starts a new column at x = 10 + 30 + 10 = 50.
    QTest::newRow("wrapping columns") << 3 << 10 << QSize(200, 70)
                                      << QList<QSize>{{30, 20}, {30, 20}, {30, 20}}
                                      << QList<QPoint>{{10, 10}, {10, 40}, {50, 10}};
    // The wrapped row moves down by the height of the child that did not fit.
    QTest::newRow("wrap by the child that did not fit") << 2 << 0 << QSize(100, 200)
                                                         << QList<QSize>{{60, 50}, {60, 20}, {30, 10}}
                                                         << QList<QPoint>{{0, 0}, {0, 20}, {60, 20}};
}

void tst_VelQContainer::arrangements()
{
    QFETCH(int, childLayout);
    QFETCH(int, space);
    QFETCH(QSize, containerSize);
    QFETCH(QList<QSize>, childSizes);
    QFETCH(QList<QPoint>, expected);

    QStringList children;
    for (const QSize &size : childSizes)
        children << anchoredChild(size.width(), size.height());
    // Successive arg() calls fill the lowest marker left, so the order of the calls must match %1
    // to %5. The joined children go in last and hold no markers of their own.
    const QString doc = QStringLiteral(R"({"type":"qtcontainer","x":0,"y":0,"w":%1,"h":%2,
        "attr":{"childLayout":%3,"space":%4},"child":[%5]})")
                            .arg(containerSize.width())
                            .arg(containerSize.height())
                            .arg(childLayout)
                            .arg(space)
                            .arg(children.join(','));
    QWidget root;
    root.resize(400, 400);
    root.show();
    const QByteArray utf8 = doc.toUtf8();
    QWidget *built = buildNode(parse(utf8.constData()), &root);
    QVERIFY(built);
    // Positions are compared only after an explicit relayout, so the test does not depend on
    // whether building has already placed the children.
    asControl(built)->controlBase()->relayout();

    // findChildren() lists children in the order they were added, which is the order of the JSON
    // array, so index i matches expected[i]. The direct-only flag keeps deeper containers out of
    // the list.
    const QList<VelQContainer *> kids = built->findChildren<VelQContainer *>(QString(), Qt::FindDirectChildrenOnly);
    // A failing QCOMPARE leaves the function, so a wrong count never reaches the indexing below.
    QCOMPARE(kids.size(), expected.size());
    for (int i = 0; i < kids.size(); ++i)
        QCOMPARE(kids[i]->pos(), expected[i]);
}

void tst_VelQContainer::marginChildAdvancesWithoutMoving()
{
    const Json::Value node = parse(R"({"type":"qtcontainer","x":0,"y":0,"w":300,"h":50,
        "attr":{"childLayout":0,"space":0},"child":[
            {"type":"qtcontainer","w":40,"h":10,"layout":{"type":0}},
            {"type":"qtcontainer","layout":{"type":1,"x":7,"y":3,"r":250,"b":30}},
            {"type":"qtcontainer","w":20,"h":10,"layout":{"type":0}}]})");
    QWidget root;
    root.resize(400, 400);
    root.show();
    QWidget *built = buildNode(node, &root);
    QVERIFY(built);
    asControl(built)->controlBase()->relayout();
    const QList<VelQContainer *> kids = built->findChildren<VelQContainer *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(kids.size(), 3);
    // The margins alone decide this geometry: 43 wide and 17 high at (7, 3). Had the row moved the
    // child, x would be 40, the end of the first one.
    QCOMPARE(kids[1]->geometry(), QRect(7, 3, 300 - 250 - 7, 50 - 30 - 3));
    // 40 for the first child, then the margin child's own width of 43.
    QCOMPARE(kids[2]->x(), 40 + 43);
}

void tst_VelQContainer::plainChildWidget_data()
{
    // Children in this order: a control of `firstSize` (none when empty), a
    // plain Qt widget at `plainGeometry`, a control of `lastSize`.
    QTest::addColumn<int>("childLayout");
    QTest::addColumn<int>("space");
    QTest::addColumn<QSize>("firstSize");
    QTest::addColumn<QRect>("plainGeometry");
    QTest::addColumn<QSize>("lastSize");
    QTest::addColumn<QPoint>("lastPos");

    // In a row the plain widget takes no space.
    QTest::newRow("row") << 0 << 2 << QSize() << QRect(100, 5, 50, 10) << QSize(30, 10) << QPoint(2, 0);
    // In the wrapping arrangements it is not placed, but the wrap test counts
    // it: it does not fit after the first control (60 + 50 > 100), so the
    // next control starts a new row, 30 (the plain widget's height) down...
    QTest::newRow("wrapping rows") << 2 << 0 << QSize(60, 20) << QRect(70, 40, 50, 30) << QSize(30, 10)
                                   << QPoint(0, 30);
    // ...or a new column, 30 (its width) to the right.
    QTest::newRow("wrapping columns") << 3 << 0 << QSize(20, 60) << QRect(40, 70, 30, 50) << QSize(10, 30)
                                      << QPoint(30, 0);
}

void tst_VelQContainer::plainChildWidget()
{
    QFETCH(int, childLayout);
    QFETCH(int, space);
    QFETCH(QSize, firstSize);
    QFETCH(QRect, plainGeometry);
    QFETCH(QSize, lastSize);
    QFETCH(QPoint, lastPos);

    // A default QSize is invalid, which stands for "no first control" and leaves the "child" array
    // empty.
    const QString first = firstSize.isValid() ? anchoredChild(firstSize.width(), firstSize.height()) : QString();
    const Json::Value node = parse(QStringLiteral(R"({"type":"qtcontainer","x":0,"y":0,"w":100,"h":100,
        "attr":{"childLayout":%1,"space":%2},"child":[%3]})")
                                       .arg(childLayout)
                                       .arg(space)
                                       .arg(first));
    QWidget root;
    root.resize(400, 400);
    root.show();
    QWidget *built = buildNode(node, &root);
    QVERIFY(built);
    // The plain widget is created after the JSON children and before the last control. That order
    // is what the wrap test depends on, so the two creations must not be swapped.
    auto *plain = new QWidget(built);
    plain->setGeometry(plainGeometry);
    auto *last = new VelQContainer(built);
    last->loadFromJson(parse(anchoredChild(lastSize.width(), lastSize.height())));
    asControl(built)->controlBase()->relayout();
    // The arrangement must leave the plain widget exactly where it was put, even in the rows where
    // its size influences the wrap.
    QCOMPARE(plain->geometry(), plainGeometry);
    QCOMPARE(last->pos(), lastPos);
    // Both rows with a first control use a gap of 0, so it is expected in the corner at (0, 0).
    if (firstSize.isValid())
        QCOMPARE(built->findChildren<VelQContainer *>(QString(), Qt::FindDirectChildrenOnly).first()->pos(),
                 QPoint(space, space));
}

void tst_VelQContainer::unknownArrangementOnlyRelayouts()
{
    // 7 lies outside the arrangements 0 to 3 used above. The children share one x, so an
    // arrangement applied by mistake would show by pulling them apart.
    const Json::Value node = parse(R"({"type":"qtcontainer","x":0,"y":0,"w":300,"h":50,
        "attr":{"childLayout":7,"space":5},"child":[
            {"type":"qtcontainer","w":40,"h":10,"layout":{"type":0,"x":33}},
            {"type":"qtcontainer","w":40,"h":10,"layout":{"type":0,"x":33}}]})");
    QWidget root;
    root.resize(400, 400);
    root.show();
    QWidget *built = buildNode(node, &root);
    QVERIFY(built);
    // The cast holds because "qtcontainer" is registered to create exactly this class.
    auto *impl = static_cast<VelQContainer *>(built)->d();
    QCOMPARE(impl->childLayout, int(ChildLayoutNone));
    asControl(built)->controlBase()->relayout();
    // Both children keep their own x of 33 and overlap; a row with the gap of 5 would give 5 and
    // 50.
    for (VelQContainer *kid : built->findChildren<VelQContainer *>(QString(), Qt::FindDirectChildrenOnly))
        QCOMPARE(kid->x(), 33);
}

void tst_VelQContainer::fixedChildIsMovedInPlace_data()
{
    // Two fixed children at (90, 9), 40 x 10 and 25 x 10 (row) or 40 x 10
    // and 40 x 25 (column, wrapping rows): the arrangement writes the
    // coordinates it arranges along and leaves the other one.
    QTest::addColumn<int>("childLayout");
    QTest::addColumn<QSize>("secondSize");
    QTest::addColumn<QRect>("first");
    QTest::addColumn<QRect>("second");
    // Only x is written: 4, then 4 + 40 + 4 = 48. The y of 9 survives.
    QTest::newRow("row") << 0 << QSize(25, 10) << QRect(4, 9, 40, 10) << QRect(48, 9, 25, 10);
    // Only y is written: 4, then 4 + 10 + 4 = 18. The x of 90 survives.
    QTest::newRow("column") << 1 << QSize(40, 25) << QRect(90, 4, 40, 10) << QRect(90, 18, 40, 25);
    // Wrapping writes both coordinates, so nothing of (90, 9) remains. The second child ends at
    // 88, well within the 300 available, and stays in the first row.
    QTest::newRow("wrapping rows") << 2 << QSize(40, 25) << QRect(4, 4, 40, 10) << QRect(48, 4, 40, 25);
}

void tst_VelQContainer::fixedChildIsMovedInPlace()
{
    QFETCH(int, childLayout);
    QFETCH(QSize, secondSize);
    QFETCH(QRect, first);
    QFETCH(QRect, second);
    // The children have no "layout" member, which is what makes them fixed.
    const Json::Value node = parse(QStringLiteral(R"({"type":"qtcontainer","x":0,"y":0,"w":300,"h":50,
        "attr":{"childLayout":%1,"space":4},"child":[
            {"type":"qtcontainer","x":90,"y":9,"w":40,"h":10},
            {"type":"qtcontainer","x":90,"y":9,"w":%2,"h":%3}]})")
                                       .arg(childLayout)
                                       .arg(secondSize.width())
                                       .arg(secondSize.height()));
    QWidget root;
    root.resize(400, 400);
    root.show();
    QWidget *built = buildNode(node, &root);
    QVERIFY(built);
    asControl(built)->controlBase()->relayout();
    const QList<VelQContainer *> kids = built->findChildren<VelQContainer *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(kids.size(), 2);
    // Being moved by the arrangement must not switch the child to another layout mode.
    QCOMPARE(kids[0]->layoutMode(), VelQLayoutFixed);
    QCOMPARE(kids[0]->geometry(), first);
    QCOMPARE(kids[1]->geometry(), second);
}

void tst_VelQContainer::rearrangesAfterResize()
{
    // A container stretched with its parent wraps its children anew.
    const Json::Value node = parse(R"({"type":"qtcontainer","layout":{"type":1},
        "attr":{"childLayout":2,"space":0},"child":[
            {"type":"qtcontainer","w":50,"h":10,"layout":{"type":0}},
            {"type":"qtcontainer","w":50,"h":10,"layout":{"type":0}}]})");
    QWidget root;
    root.resize(200, 100);
    root.show();
    QWidget *built = buildNode(node, &root);
    QVERIFY(built);
    asControl(built)->controlBase()->relayout();
    const QList<VelQContainer *> kids = built->findChildren<VelQContainer *>(QString(), Qt::FindDirectChildrenOnly);
    // At a width of 200 both children fit side by side, since 50 + 50 is 100.
    QCOMPARE(kids[1]->pos(), QPoint(50, 0));

    // The root is a plain QWidget without a layout, so the container follows the new size only
    // through the relayout call. At 80 the second child no longer fits and drops below the first,
    // to y = 10.
    root.resize(80, 100);
    asControl(built)->controlBase()->relayout();
    QCOMPARE(built->width(), 80);
    QCOMPARE(kids[1]->pos(), QPoint(0, 10));
}

void tst_VelQContainer::paintsSkins()
{
    // Nothing is loaded, so this pins the skin a container is constructed with: mid-grey.
    VelQContainer plain;
    plain.resize(20, 20);
    QCOMPARE(VelQtTest::renderWidget(&plain, Qt::magenta).pixelColor(10, 10), QColor(128, 128, 128));

    VelQContainer styled;
    styled.loadFromJson(parse(R"({"w":20,"h":20,"style":[["blue",0,0]]})"));
    styled.resize(20, 20);
    QCOMPARE(VelQtTest::renderWidget(&styled, Qt::magenta).pixelColor(10, 10), QColor(0, 0, 255));

    // Disabled: the built-in white skin, whatever the document says.
    styled.setEnabled(false);
    QCOMPARE(VelQtTest::renderWidget(&styled, Qt::magenta).pixelColor(10, 10), QColor(255, 255, 255));
    // Enabling it again brings the blue back, so the disabled look must not overwrite the stored
    // skin.
    styled.setEnabled(true);
    QCOMPARE(VelQtTest::renderWidget(&styled, Qt::magenta).pixelColor(10, 10), QColor(0, 0, 255));

    // "empty" switches the surface off: nothing painted over the magenta.
    VelQContainer empty;
    // The "empty" entry follows "blue" and must win, although the two differ in their last number.
    empty.loadFromJson(parse(R"({"style":[["blue",0,0],["empty",0,3]]})"));
    empty.resize(20, 20);
    QCOMPARE(VelQtTest::renderWidget(&empty, Qt::magenta).pixelColor(10, 10), QColor(Qt::magenta));
}

void tst_VelQContainer::styleEntriesLastFoundWins()
{
    VelQContainer container;
    // Blue wins over green as the later entry, even with 7 as its last number. The name that is
    // not among the loaded styles is skipped and does not clear what was found before.
    container.loadFromJson(parse(R"({"style":[["green",0,0],["blue",0,7],["unknown",0,1]]})"));
    QCOMPARE(container.d()->normalSkin.fill.color, QColor(0, 0, 255));

    VelQSkinStyle red;
    red.fill.color = Qt::red;
    // A skin set from code replaces the one taken from the styles.
    container.setSkin(red);
    container.resize(10, 10);
    QCOMPARE(VelQtTest::renderWidget(&container, Qt::magenta).pixelColor(5, 5), QColor(Qt::red));
}

void tst_VelQContainer::nestedDocumentInWindowRelayouts()
{
    // Three levels, each with another rule: the page keeps margins of 10, the bar stretches to the
    // page's right edge, and the dot is measured from the right and centred vertically.
    const Json::Value document = parse(R"({"elements":[
        {"type":"qtcontainer","name":"page","layout":{"type":1,"x":10,"y":10,"r":10,"b":10},
         "style":[["blue",0,0]],
         "child":[{"type":"qtcontainer","name":"bar","h":30,"layout":{"type":0,"r":0},
                   "style":[["green",0,0]],
                   "child":[{"type":"qtcontainer","name":"dot","w":10,"h":10,
                             "layout":{"type":0,"hor":2,"ver":1,"x":5}}]}]}]})");
    QWidget window;
    window.resize(300, 200);
    window.show();
    QVERIFY(buildElements(document, &window));
    // The "name" of a node becomes its object name, which is what findChild() searches by.
    auto *page = window.findChild<QWidget *>("page");
    auto *bar = window.findChild<QWidget *>("bar");
    auto *dot = window.findChild<QWidget *>("dot");
    QVERIFY(page && bar && dot);
    QCOMPARE(page->geometry(), QRect(10, 10, 280, 180));
    QCOMPARE(bar->geometry(), QRect(0, 0, 280, 30));
    // Horizontally 5 is the distance from the right edge, giving x = 265. Vertically (30 - 10) / 2
    // gives 10.
    QCOMPARE(dot->geometry(), QRect(280 - 5 - 10, 10, 10, 10));

    const QImage image = VelQtTest::renderWidget(&window, Qt::magenta);
    // The first point lies on the page below the bar. The second is inside the bar, which covers y
    // 10 to 39 of the window, and left of the dot, which starts at x = 275.
    QCOMPARE(image.pixelColor(150, 100), QColor(0, 0, 255));
    QCOMPARE(image.pixelColor(150, 20), QColor(0, 255, 0));

    // Resizing the page's parent and relaying out moves the whole subtree.
    window.resize(500, 200);
    // One call on the page is enough: it must first take its new width of 480 from the window and
    // then pass it down to the bar and the dot.
    asControl(page)->controlBase()->relayout();
    QCOMPARE(bar->width(), 480);
    QCOMPARE(dot->x(), 480 - 5 - 10);
}

void tst_VelQContainer::packageDocumentBuildsWindow()
{
    // The whole path: a package with a document and its styles, loaded into
    // a frameless window that paints the skins and follows its own resizes.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString packagePath = dir.filePath("ui.data");
    QVERIFY(VelQtTest::ZipBuilder()
                .addFile("Style.json", R"({"style":[
                    {"type":1,"name":"page","drawImg":false,"clr":"ff102030"},
                    {"type":1,"name":"caption","drawImg":false,"clr":"ff405060","border":true,
                     "borderSize":1,"borderclr":"ffff0000","leftBorder":false,"topBorder":false,
                     "rightBorder":false}]})")
                .addFile("Layouts/Frame.json", R"({"w":400,"h":300,"elements":[
                    {"type":"container","name":"page","layout":{"type":1},"style":[["page",0,0]],
                     "child":[{"type":"qtcontainer","name":"caption","h":40,"layout":{"r":0},
                               "style":[["caption",0,0]],
                               "child":[{"type":"qtcontainer","name":"close","w":20,"h":20,
                                         "layout":{"hor":2,"ver":1,"x":10}}]}]}]})")
                .write(packagePath));
    VelQResourceManager *resources = VelQResourceManager::instance();
    // From here on only the package's styles exist; "blue" and "green" return with the next
    // init().
    QVERIFY(resources->loadPackage(packagePath));

    VelQWindow window;
    // The path differs from the stored "Layouts/Frame.json" in case and in the kind of slash, so
    // the lookup must ignore both.
    QVERIFY(loadLayoutFile(&window, QStringLiteral("layouts\\FRAME.json")));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    // The size comes from the document's own "w" and "h".
    QCOMPARE(window.size(), QSize(400, 300));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *caption = window.findChild<VelQContainer *>("caption");
    auto *close = window.findChild<VelQContainer *>("close");
    QVERIFY(caption && close);
    // The caption's width of 400 puts the button at x = 370, and (40 - 20) / 2 gives y = 10.
    QCOMPARE(close->geometry(), QRect(400 - 10 - 20, 10, 20, 20));

    QImage image = VelQtTest::renderWidget(&window, Qt::magenta);
    QCOMPARE(image.pixelColor(200, 150), QColor(0x10, 0x20, 0x30));
    QCOMPARE(image.pixelColor(200, 20), QColor(0x40, 0x50, 0x60));
    QCOMPARE(image.pixelColor(200, 39), QColor(Qt::red)); // bottom border line only
    // The top border is switched off in the style, so the first pixel row shows the fill.
    QCOMPARE(image.pixelColor(200, 0), QColor(0x40, 0x50, 0x60));
    // x = 380 falls inside the button, which covers 370 to 389.
    QCOMPARE(image.pixelColor(390 - 10, 20), QColor(128, 128, 128)); // unstyled: mid-grey

    // The window's own resize relays out every library child.
    window.setFixedSize(600, 350);
    // The new size may arrive only after events are processed, so it is polled for. No relayout is
    // called here: the window has to do that itself.
    QTRY_COMPARE(window.size(), QSize(600, 350));
    QCOMPARE(caption->width(), 600);
    QCOMPARE(close->geometry(), QRect(600 - 10 - 20, 10, 20, 20));
    image = VelQtTest::renderWidget(&window, Qt::magenta);
    // This point lies outside the former 400 x 300, so it has the page's colour only if the page
    // grew too.
    QCOMPARE(image.pixelColor(550, 300), QColor(0x10, 0x20, 0x30));
}

// Generates a main() that creates the application object before any widget exists. The moc include
// after it is needed because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(tst_VelQContainer)
#include "tst_velqcontainer.moc"
