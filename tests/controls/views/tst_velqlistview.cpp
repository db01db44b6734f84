/*
 * Checks a list view that draws each row from a template: its first container child is adopted and
 * hidden, and the delegate paints that container's controls into every item. buildView makes a
 * view with three coloured item skins, a given template and a string model. Tests then render it,
 * or show it and move the pointer, and sample pixels relative to rowRect. Painting also records
 * where the controls of a row lie, so a row has to be painted before a press or a pointer position
 * can be matched to a control. The controls and styles registered in initTestCase are the state
 * the tests share.
 */
#include "controls/basic/velqcontainer.h"
#include "controls/basic/velqlabelex.h"
#include "controls/input/velqscrollbar.h"
#include "controls/views/velqlistview.h"
#include "controls/views/velqscrollareasupport.h"
#include "layout/velqcontrolregistry_p.h"
#include "layout/velqlayoutloader.h"

#include "pointer.h"
#include "swatch.h"
#include "viewtestsupport.h"

#include <QStringListModel>
#include <QtTest>

using namespace VelQtLib;
using namespace VelQtTest;

namespace {

// A list view 200 x 150 with rows 30 high, item skins red / green / blue
// (normal / hover / selected) and a template holding `templateChildren`.
std::unique_ptr<VelQListView> buildView(const QString &templateChildren, int rows = 3)
{
    // With an empty argument the template is still a container but has no controls, so rows show
    // their item skin. Code 2 fills the normal, hover and selected skins with red before codes 3
    // and 4 replace the last two.
    const QString node = QStringLiteral(R"({"type":"qtlistview","attr":{"itemHeight":30},
        "style":[["red",0,2],["green",0,3],["blue",0,4]],
        "child":[{"type":"qtcontainer","name":"template","child":[%1]}]})")
                             .arg(templateChildren);
    std::unique_ptr<VelQListView> view(qobject_cast<VelQListView *>(buildNode(parse(node), nullptr)));
    // A null result goes back to the caller, whose QVERIFY then reports the failure in the right
    // test.
    if (!view)
        return view;
    // Tests that need a window call show() themselves; the others work on an unshown view.
    view->hide();
    view->resize(200, 150);
    QStringList texts;
    for (int i = 0; i < rows; ++i)
        texts << QStringLiteral("row %1").arg(i);
    // The view is the model's parent, so the model lives exactly as long as the view and callers
    // have nothing to free.
    view->setModel(new QStringListModel(texts, view.get()));
    return view;
}

// An opaque container filling the row, a swatch on top of it and a swatch
// anchored 5 pixels from the row's right edge.
const char *const layeredTemplate = R"(
    {"type":"qtcontainer","name":"under","layout":{"type":1,"x":0,"y":0,"r":0,"b":0},"style":[["magenta",0,0]]},
    {"type":"qtswatch","name":"top","x":10,"y":5,"w":30,"h":10},
    {"type":"qtswatch","name":"right","w":20,"h":10,"layout":{"type":0,"hor":2,"x":5,"y":15}})";

QRect rowRect(const QListView *view, int row)
{
    // The rectangle is in viewport coordinates. As the view has no frame, the same numbers address
    // pixels in the image from renderWidget.
    return view->visualRect(view->model()->index(row, 0));
}

// What the view's window shows now, from its backing store: painted by the
// view's own repaints, not painted afresh as renderWidget would.
QColor onScreen(const QListView *view, const QPoint &viewportPos)
{
    // The grab covers the whole window, so the viewport position has to be mapped to the window
    // before the pixel is read.
    QWidget *window = view->window();
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    return shown.pixelColor(view->viewport()->mapTo(window, viewportPos));
}

void setCursorOnViewport(const QListView *view, const QPoint &pos)
{
    // Moves the real cursor instead of sending a move event, for tests where painting alone must
    // find the control under the pointer.
    QCursor::setPos(view->viewport()->mapToGlobal(pos));
}

} // namespace

class tst_VelQListView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void construction();
    void adoptsFirstContainerOnly();
    void withoutContainerRowsDrawNothing();
    void slotCodes_data();
    void slotCodes();
    void attrs_data();
    void attrs();
    void listModeRowHeight();
    void itemSkinByState_data();
    void itemSkinByState();
    void selectedItemUnderPointerOnScreen();
    void templateControlsAtRelayoutedPositions();
    void controlUnderPointerDrawsHover();
    void hoverLookLeavesWithThePointer_data();
    void hoverLookLeavesWithThePointer();
    void pressCtrl_data();
    void pressCtrl();
    void pressCtrlNeedsPaintedRow();
    void pressCtrlOnShownView();
    void iBeamOverSelectableRichLabel();
    void scrollBarChildren_data();
    void scrollBarChildren();
};

void tst_VelQListView::initTestCase()
{
    // Templates mix containers and labels with the swatch from the test support, so three
    // registrations are needed before any node is built.
    registerBasicControls();
    registerViewControls();
    registerSwatch();
    loadColourStyles();
}

void tst_VelQListView::init()
{
    // Hover in items follows the pointer at paint time; keep it away.
    parkCursor();
}

void tst_VelQListView::construction()
{
    // Every type name and alias builds this class: see tst_velqcontroltypes.
    std::unique_ptr<VelQListView> view(new VelQListView);
    QCOMPARE(view->typeName(), QStringLiteral("qtlistview"));
    // The default spacing counts in row geometry: listModeRowHeight relies on it for the distance
    // between rows.
    QCOMPARE(view->spacing(), 1);
    QCOMPARE(view->frameStyle(), 0);
    // Rows are painted from a template, and no double click or key press may open an editor over
    // them.
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(view->verticalScrollBar(), static_cast<QScrollBar *>(view->verticalBar()));
    QCOMPARE(view->horizontalScrollBar(), static_cast<QScrollBar *>(view->horizontalBar()));
    // itemDelegate() and listDelegate() give the same object, so tests may paint through one and
    // inspect template controls through the other.
    QCOMPARE(view->itemDelegate(), static_cast<QAbstractItemDelegate *>(view->listDelegate()));
    QVERIFY(view->hasMouseTracking());
}

void tst_VelQListView::adoptsFirstContainerOnly()
{
    // The label comes first to show that adoption goes by type and not by position. Holding the
    // result as a QWidget frees it even when the cast below fails.
    std::unique_ptr<QWidget> built(buildNode(parse(R"({"type":"qtlistview","child":[
        {"type":"qtlabel","name":"label"},
        {"type":"qtcontainer","name":"first","child":[{"type":"qtswatch","name":"inner"}]},
        {"type":"qtcontainer","name":"second"}]})"),
                                             nullptr));
    VelQListView *view = qobject_cast<VelQListView *>(built.get());
    QVERIFY(view);
    VelQContainer *first = view->findChild<VelQContainer *>(QStringLiteral("first"));
    VelQContainer *second = view->findChild<VelQContainer *>(QStringLiteral("second"));
    QWidget *label = view->findChild<QWidget *>(QStringLiteral("label"));
    QVERIFY(first && second && label);

    QCOMPARE(view->d()->templateRoot.data(), first);
    // isHidden() reads the widget's own flag, so a child can count as not hidden although its
    // parent is not on screen. Only the adopted container is hidden; the other children stay as
    // they were.
    QVERIFY(first->isHidden());
    QVERIFY(!second->isHidden());
    QVERIFY(!label->isHidden());

    const QVector<VelQTemplateControl> &controls = view->listDelegate()->templateControls();
    // The adopted container is itself a template control and comes before its child. The label and
    // the second container are outside the template and do not count.
    QCOMPARE(controls.size(), 2);
    QCOMPARE(controls.at(0).widget.data(), static_cast<QWidget *>(first));
    QCOMPARE(controls.at(1).widget->objectName(), QStringLiteral("inner"));
}

void tst_VelQListView::withoutContainerRowsDrawNothing()
{
    // The red item skin is there to show that it stays unpainted without a template. The swatch is
    // invisible so that it cannot cover the sampled pixel.
    std::unique_ptr<VelQListView> view(qobject_cast<VelQListView *>(buildNode(
        parse(R"({"type":"qtlistview","style":[["blue",0,0],["red",0,2]],"child":[{"type":"qtswatch","visibility":false}]})"),
        nullptr)));
    QVERIFY(view);
    QVERIFY(!view->d()->templateRoot);
    view->resize(200, 150);
    view->setModel(new QStringListModel({QStringLiteral("a")}, view.get()));
    const QImage image = renderWidget(view.get());
    // Rows still take their size and can be selected; they show the background.
    QCOMPARE(rowRect(view.get(), 0).height(), 20);
    QCOMPARE(image.pixelColor(rowRect(view.get(), 0).center() + QPoint(30, 0)), blue);
}

void tst_VelQListView::slotCodes_data()
{
    QTest::addColumn<QString>("styles");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("skins");

    // An "x" marks a skin that is switched off. Unstyled rows therefore let the background
    // through, unlike VelQList, where they are white.
    QTest::newRow("no styles: item skins off") << "[]" << "w" << "xxxx";
    QTest::newRow("0 is the background") << R"([["red",0,0]])" << "r" << "xxxx";
    QTest::newRow("2 fills three skins, not the fourth") << R"([["green",0,2]])" << "w" << "gggx";
    // Codes 3 and 4 write index 1 and 2 and leave the others off: red and blue give "xrbx".
    QTest::newRow("3 hover, 4 selected") << R"([["red",0,3],["blue",0,4]])" << "w" << "xrbx";
    // Code 2 overwrites the earlier hover skin but stops before the fourth, so the result is
    // "bbbx" and not "bbbb".
    QTest::newRow("a later 2 overwrites hover") << R"([["red",0,3],["blue",0,2]])" << "w" << "bbbx";
    QTest::newRow("5 is ignored, unlike the grid") << R"([["red",0,5]])" << "w" << "xxxx";
    QTest::newRow("1 and negative are ignored") << R"([["red",0,1],["red",0,-1]])" << "w" << "xxxx";
}

void tst_VelQListView::slotCodes()
{
    QFETCH(QString, styles);
    QFETCH(QString, background);
    QFETCH(QString, skins);
    std::unique_ptr<QWidget> built(
        buildNode(parse(QStringLiteral(R"({"type":"qtlistview","style":%1})").arg(styles)), nullptr));
    VelQListView *view = qobject_cast<VelQListView *>(built.get());
    QVERIFY(view);
    QCOMPARE(skinLetters(&view->d()->background, 1), background);
    QCOMPARE(skinLetters(view->d()->itemSkins, 4), skins);
}

void tst_VelQListView::attrs_data()
{
    // A list-mode row asks for the option's width (150 below) under Qt 5 and
    // for none under Qt 6, whose views stretch it to the viewport
    // (velqItemOptionWidth).
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const int row = 0;
#else
    const int row = 150;
#endif
    QTest::addColumn<QString>("attr");
    QTest::addColumn<int>("viewMode");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QSize>("itemSize");

    const int list = QListView::ListMode;
    const int icon = QListView::IconMode;
    QTest::newRow("defaults") << "{}" << list << 1 << QSize(row, 20);
    QTest::newRow("height 0 counts as 20") << R"({"itemHeight":0})" << list << 1 << QSize(row, 20);
    // In list mode itemWidth has no effect: 64 is given, yet the width comes from the option or is
    // left to the view.
    QTest::newRow("height 36") << R"({"itemHeight":36,"itemWidth":64})" << list << 1 << QSize(row, 36);
    // Both 1 and 2 select icon mode. With no sizes given, width and height each fall back to 20.
    QTest::newRow("itemMode 2 is icon mode") << R"({"itemMode":2})" << icon << 1 << QSize(20, 20);
    QTest::newRow("icon mode width 0 counts as 20") << R"({"itemMode":1,"itemWidth":0,"itemHeight":48})" << icon << 1
                                                    << QSize(20, 48);
    QTest::newRow("icon mode sizes") << R"({"itemMode":1,"itemWidth":64,"itemHeight":48})" << icon << 1
                                     << QSize(64, 48);
    QTest::newRow("itemMode 0 is list mode") << R"({"itemMode":0})" << list << 1 << QSize(row, 20);
    QTest::newRow("spacing") << R"({"spacing":4})" << list << 4 << QSize(row, 20);
}

void tst_VelQListView::attrs()
{
    QFETCH(QString, attr);
    QFETCH(int, viewMode);
    QFETCH(int, spacing);
    QFETCH(QSize, itemSize);
    std::unique_ptr<QWidget> built(
        buildNode(parse(QStringLiteral(R"({"type":"qtlistview","attr":%1})").arg(attr)), nullptr));
    VelQListView *view = qobject_cast<VelQListView *>(built.get());
    QVERIFY(view);
    QCOMPARE(int(view->viewMode()), viewMode);
    QCOMPARE(view->spacing(), spacing);
    QStyleOptionViewItem option;
    // The height of 7 differs from every expected height, so a hint that merely copied the
    // option's rectangle would fail. The width of 150 is what list mode returns under Qt 5.
    option.rect = QRect(0, 0, 150, 7);
    // The invalid index shows that the size depends on the attributes and the option, not on the
    // item's data.
    QCOMPARE(view->itemDelegate()->sizeHint(option, QModelIndex()), itemSize);
}

void tst_VelQListView::listModeRowHeight()
{
    // An empty template leaves the attribute as the only source of the height: 30 for the row,
    // plus one pixel of spacing from each of the two neighbours, makes 32 from top to top.
    std::unique_ptr<VelQListView> view = buildView(QString());
    QVERIFY(view);
    renderWidget(view.get());
    QCOMPARE(rowRect(view.get(), 0).height(), 30);
    // Spacing 1 on both sides of every row.
    QCOMPARE(rowRect(view.get(), 1).top() - rowRect(view.get(), 0).top(), 32);
}

void tst_VelQListView::itemSkinByState_data()
{
    // Blue is the selected skin from buildView. Here selection beats hover, the reverse of
    // VelQList.
    addRowStateRows(blue);
}

void tst_VelQListView::itemSkinByState()
{
    QFETCH(int, state);
    QFETCH(QColor, expected);
    std::unique_ptr<VelQListView> view = buildView(QString());
    QVERIFY(view);
    const QImage row = paintRow(view->itemDelegate(), view->model()->index(0, 0), QStyle::State(state));
    QCOMPARE(row.pixelColor(40, 10), expected);
}

void tst_VelQListView::selectedItemUnderPointerOnScreen()
{
    std::unique_ptr<VelQListView> view = buildView(QString());
    QVERIFY(view);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    // Makes row 1 the selected one. It must stay blue in both pointer positions below, while row 0
    // turns green under the pointer and red again after it has left.
    view->setCurrentIndex(view->model()->index(1, 0));
    const QPoint row0 = rowRect(view.get(), 0).center();
    const QPoint row1 = rowRect(view.get(), 1).center();

    QTest::mouseMove(view->viewport(), row0);
    QImage image = renderWidget(view.get());
    QCOMPARE(image.pixelColor(row0), green);
    QCOMPARE(image.pixelColor(row1), blue);

    QTest::mouseMove(view->viewport(), row1);
    image = renderWidget(view.get());
    QCOMPARE(image.pixelColor(row0), red);
    QCOMPARE(image.pixelColor(row1), blue);
}

void tst_VelQListView::templateControlsAtRelayoutedPositions()
{
    std::unique_ptr<VelQListView> view = buildView(QString::fromLatin1(layeredTemplate));
    QVERIFY(view);
    // The same few template widgets are painted once per row, so each row has to be checked: a
    // wrong offset might show only from the second row on.
    const QImage image = renderWidget(view.get());
    for (int row = 0; row < 3; ++row) {
        const QRect r = rowRect(view.get(), row);
        // The container under the swatches covers the item skin.
        QCOMPARE(image.pixelColor(r.topLeft() + QPoint(2, 2)), magenta);
        // The swatch at x 10, y 5, 30 wide and 10 high covers x 10 to 39 and y 5 to 14. The three
        // samples take its first pixel, its last one and the first pixel beyond its right edge.
        QCOMPARE(image.pixelColor(r.topLeft() + QPoint(10, 5)), yellow);
        QCOMPARE(image.pixelColor(r.topLeft() + QPoint(39, 14)), yellow);
        QCOMPARE(image.pixelColor(r.topLeft() + QPoint(40, 14)), magenta);
        // Anchored to the right edge of the row, laid out at the row's width.
        QCOMPARE(image.pixelColor(r.right() - 5, r.top() + 20), yellow);
        // QRect::right() is the last pixel inside the row. In a row 100 wide the swatch covers x
        // 75 to 94, which is right() - 24 to right() - 5; the next two samples lie just outside on
        // either side.
        QCOMPARE(image.pixelColor(r.right() - 24, r.top() + 20), yellow);
        QCOMPARE(image.pixelColor(r.right() - 25, r.top() + 20), magenta);
        QCOMPARE(image.pixelColor(r.right() - 4, r.top() + 20), magenta);
    }
    // The template itself is never shown.
    QVERIFY(view->d()->templateRoot->isHidden());
}

void tst_VelQListView::controlUnderPointerDrawsHover()
{
    std::unique_ptr<VelQListView> view = buildView(QString::fromLatin1(layeredTemplate));
    QVERIFY(view);
    const QRect row1 = rowRect(view.get(), 1);
    // The cursor has to be in place before rendering, because the hovered control is determined
    // while the row is painted.
    setCursorOnViewport(view.get(), row1.topLeft() + QPoint(20, 8));
    const QImage image = renderWidget(view.get());
    // This pixel is not the one under the cursor: the whole swatch takes the hover look. The same
    // swatch in row 0 and the other swatch in row 1 must not, so hover belongs to one control in
    // one item.
    QCOMPARE(image.pixelColor(row1.topLeft() + QPoint(12, 7)), cyan);
    QCOMPARE(image.pixelColor(rowRect(view.get(), 0).topLeft() + QPoint(12, 7)), yellow);
    // The widgets are shared by all rows, so a hover state left set after painting would colour
    // the rows painted next.
    QCOMPARE(image.pixelColor(row1.right() - 10, row1.top() + 20), yellow);
    // The template controls are back in their normal state after painting.
    for (const VelQTemplateControl &control : view->listDelegate()->templateControls())
        QCOMPARE(control.control->impl()->state(), StateNormal);
}

void tst_VelQListView::hoverLookLeavesWithThePointer_data()
{
    QTest::addColumn<QString>("templateChildren");
    QTest::addColumn<QPoint>("away");
    // There is no container under this swatch, so at (100, 20) the pointer is still in the row but
    // over no control. In the second case (100, 8) lies on the container that fills the row.
    QTest::newRow("to no control of the item") << QStringLiteral(R"({"type":"qtswatch","x":10,"y":5,"w":30,"h":10})")
                                               << QPoint(100, 20);
    QTest::newRow("onto another control") << QString::fromLatin1(layeredTemplate) << QPoint(100, 8);
}

void tst_VelQListView::hoverLookLeavesWithThePointer()
{
    // The hover look on screen: the delegate repaints when the pointer
    // comes onto a template control and again when it leaves it.
    QFETCH(QString, templateChildren);
    QFETCH(QPoint, away);
    std::unique_ptr<VelQListView> view = buildView(templateChildren);
    QVERIFY(view);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    const QRect row1 = rowRect(view.get(), 1);
    const QPoint onSwatch = row1.topLeft() + QPoint(20, 8);
    // Waits for the first paint in the normal look; otherwise the change to cyan below could not
    // be put down to the pointer. Repaints arrive through the event loop, hence the polling
    // comparisons.
    QTRY_COMPARE(onScreen(view.get(), onSwatch), yellow);

    QTest::mouseMove(view->viewport(), onSwatch);
    QTRY_COMPARE(onScreen(view.get(), onSwatch), cyan);
    // Qt repaints the row it marks as hovered later on its own; let that
    // pass, so that only the delegate's repaint can take the hover look away.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The pointer stays in row 1, so Qt sees no change of hovered row and has no reason of its own
    // to repaint it.
    QTest::mouseMove(view->viewport(), row1.topLeft() + away);
    QTRY_COMPARE(onScreen(view.get(), onSwatch), yellow);
}

void tst_VelQListView::pressCtrl_data()
{
    QTest::addColumn<QPoint>("inRow");
    QTest::addColumn<QString>("pressed");
    QTest::newRow("swatch on top of the container") << QPoint(20, 8) << "top";
    QTest::newRow("top swatch's last pixel") << QPoint(39, 14) << "top";
    QTest::newRow("container beside the swatch") << QPoint(41, 8) << "under";
    // A negative x counts from the row's right(): -10 falls within right() - 24 to right() - 5,
    // where the anchored swatch lies.
    QTest::newRow("right-anchored swatch") << QPoint(-10, 20) << "right";
}

void tst_VelQListView::pressCtrl()
{
    QFETCH(QPoint, inRow);
    QFETCH(QString, pressed);
    std::unique_ptr<VelQListView> view = buildView(QString::fromLatin1(layeredTemplate));
    QVERIFY(view);
    // Fills in the control positions of each visible row; without it the press would find no
    // control and no signal would come.
    renderWidget(view.get());

    const QRect row2 = rowRect(view.get(), 2);
    // For x = -10 this gives right() - 10, so the data need not know the row's width; other
    // positions count from the top left corner.
    const QPoint pos = inRow.x() < 0 ? QPoint(row2.right() + inRow.x(), row2.top() + inRow.y())
                                     : row2.topLeft() + inRow;
    QSignalSpy spy(view.get(), &VelQListView::pressCtrl);
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    // Press and release together give one signal, not one each.
    QCOMPARE(spy.count(), 1);
    QWidget *widget = spy.at(0).at(0).value<QWidget *>();
    QVERIFY(widget);
    QCOMPARE(widget->objectName(), pressed);
    // The signal carries the template's own widget, which is the same for every row; only the
    // index beside it tells which item was pressed.
    QCOMPARE(widget->parentWidget(), static_cast<QWidget *>(view->d()->templateRoot.data()));
    QCOMPARE(spy.at(0).at(1).value<QModelIndex>(), view->model()->index(2, 0));
}

void tst_VelQListView::pressCtrlNeedsPaintedRow()
{
    // Only the row's swatch, no container under it: the root is never hit.
    std::unique_ptr<VelQListView> view =
        buildView(QStringLiteral(R"({"type":"qtswatch","name":"top","x":10,"y":5,"w":30,"h":10})"));
    QVERIFY(view);
    QSignalSpy spy(view.get(), &VelQListView::pressCtrl);
    const auto press = [&](const QPoint &pos) { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pos); };
    // Row geometry is already available before any painting, so the first press fails to signal
    // for lack of recorded controls, not because it misses the row.
    const QPoint onSwatch = rowRect(view.get(), 1).topLeft() + QPoint(20, 8);

    press(onSwatch);
    QCOMPARE(spy.count(), 0);

    renderWidget(view.get());
    // x = 60 is beyond the swatch, which ends at 39. The row is painted by now, but no control
    // lies there, so the count stays at 0.
    press(rowRect(view.get(), 1).topLeft() + QPoint(60, 8));
    QCOMPARE(spy.count(), 0);
    press(onSwatch);
    QCOMPARE(spy.count(), 1);

    // A resize forgets every row until it is painted again (the press itself
    // repaints the viewport, so updates are held off to see that).
    view->show();
    // Qt delivers a resize event at once to a visible widget but puts it off for a hidden one, so
    // the view must be shown before the resize below.
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    view->setUpdatesEnabled(false);
    view->resize(220, 150);
    // The point is still over the swatch, as a wider view does not move the row's top left corner.
    // Only the record is gone, and the count stays at 1.
    press(onSwatch);
    QCOMPARE(spy.count(), 1);
    view->setUpdatesEnabled(true);
    // Painting records the rows anew, after which the same press signals again.
    renderWidget(view.get());
    press(onSwatch);
    QCOMPARE(spy.count(), 2);
}

void tst_VelQListView::pressCtrlOnShownView()
{
    std::unique_ptr<VelQListView> view = buildView(QString::fromLatin1(layeredTemplate));
    QVERIFY(view);
    view->show();
    // The window's own painting records the rows here, so no renderWidget call is needed before
    // the click.
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QSignalSpy spy(view.get(), &VelQListView::pressCtrl);
    // The right button signals as well, so pressCtrl is not tied to the left one.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, rowRect(view.get(), 0).topLeft() + QPoint(20, 8));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QWidget *>()->objectName(), QStringLiteral("top"));
    QCOMPARE(spy.at(0).at(1).value<QModelIndex>().row(), 0);
}

void tst_VelQListView::iBeamOverSelectableRichLabel()
{
    std::unique_ptr<VelQListView> view = buildView(QStringLiteral(R"(
        {"type":"qtlabelex","name":"text","x":0,"y":0,"w":60,"h":30},
        {"type":"qtswatch","name":"button","x":100,"y":5,"w":30,"h":20})"));
    QVERIFY(view);
    VelQLabelEx *label = view->findChild<VelQLabelEx *>(QStringLiteral("text"));
    QVERIFY(label);
    // The flags are set on the hidden template widget, and from there they take effect in every
    // row.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    // The cursor shape depends on the control under the pointer, so the rows must have been
    // painted before the moves below.
    renderWidget(view.get());

    const QRect row = rowRect(view.get(), 0);
    QTest::mouseMove(view->viewport(), row.topLeft() + QPoint(20, 10));
    QCOMPARE(view->cursor().shape(), Qt::IBeamCursor);
    // Here the pointer is on the swatch, which covers x 100 to 129. The arrow must come back once
    // the label is left.
    QTest::mouseMove(view->viewport(), row.topLeft() + QPoint(110, 10));
    QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);

    // Any other interaction flags keep the arrow.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The point is the one that gave the I-beam before; only the added keyboard flag differs, so
    // the flags are compared as a whole and not tested for one bit.
    QTest::mouseMove(view->viewport(), row.topLeft() + QPoint(20, 10));
    QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
}

void tst_VelQListView::scrollBarChildren_data()
{
    QTest::addColumn<QString>("children");
    // The bars' thickness; -1 for the style's own.
    QTest::addColumn<int>("vertical");
    QTest::addColumn<int>("horizontal");
    // The horizontal bar's sheet, where an arrow sheet stays on it (Qt shows
    // no difference for it); empty for any other.
    QTest::addColumn<QString>("horizontalArrowSheet");

    // The width of a vertical bar child sets both bars of the view, not just the vertical one.
    QTest::newRow("vertical: thickness on both bars") << R"([{"type":"scrollbar","w":12,"attr":{"size":9}}])" << 12
                                                      << 12 << QString();
    // The height of a horizontal bar child is ignored: both bars keep the style's thickness, and
    // only its size of 7 reaches the sheet of the horizontal bar.
    QTest::newRow("horizontal: only the sub-line arrow sheet")
        << R"([{"type":"scrollbar","h":10,"attr":{"hor":true,"size":7}}])" << -1 << -1
        << "QScrollBar::sub-line{ width:7px;width:7px; }";
    // A vertical child without a width is not skipped: it counts as thickness 0 and collapses both
    // bars.
    QTest::newRow("vertical arrow sheet without thickness") << R"([{"type":"qtscrollbar","attr":{"size":9}}])" << 0
                                                            << 0 << QString();
}

void tst_VelQListView::scrollBarChildren()
{
    QFETCH(QString, children);
    QFETCH(int, vertical);
    QFETCH(int, horizontal);
    QFETCH(QString, horizontalArrowSheet);
    std::unique_ptr<QWidget> built(
        buildNode(parse(QStringLiteral(R"({"type":"qtlistview","child":%1})").arg(children)), nullptr));
    VelQListView *view = qobject_cast<VelQListView *>(built.get());
    QVERIFY(view);
    // An untouched view supplies the style's own thickness, which differs between platforms and so
    // cannot be written into the data.
    VelQListView plain;
    QCOMPARE(barThickness(view->verticalBar()), vertical < 0 ? barThickness(plain.verticalBar()) : vertical);
    QCOMPARE(barThickness(view->horizontalBar()), horizontal < 0 ? barThickness(plain.horizontalBar()) : horizontal);
    if (!horizontalArrowSheet.isEmpty())
        QCOMPARE(view->horizontalBar()->styleSheet(), horizontalArrowSheet);
}

// Gives this test its own program, so what initTestCase registers here does not reach the VelQList
// tests, and the reverse.
QTEST_MAIN(tst_VelQListView)
#include "tst_velqlistview.moc"
