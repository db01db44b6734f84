/*
 * Drives a VelQWindow with hand-made mouse events and checks how it resizes by its edges, moves by
 * its caption, maximises, restores, lays out its children and ends its event loop. A gesture is a
 * press, moves and a release sent synchronously, so its result can be read straight after. Changes
 * of window state are answered later by the platform, so those tests wait and process events
 * between steps. Expected coordinates rest on a window shown at a fixed origin and size. A Qt
 * warning fails the test it came up in.
 */
#include "../layout/testcontrol.h"
#include "qtwarningwatch.h"
#include "testdocument.h"

#include "layout/ivelqcontrolbase.h"
#include "resources/velqjson.h"
#include "window/velqwindow.h"

#include <QtTest>

using namespace VelQtLib;
using VelQtTest::parse;
using VelQtTest::TestControl;

namespace {

// Not at zero, so that window and global coordinates differ and a mix-up of the two shows: local
// (2, 300) is global (102, 400).
const QPoint kOrigin(100, 100);

// Mouse events with an exact global position: the window maps it itself.
void sendMouse(QWidget *window, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // The local position is worked out at the moment of sending. While a left or top edge is
    // dragged the window itself moves, so the same global point gets another local one from one
    // event to the next.
    QMouseEvent event(type, window->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

void press(QWidget *window, const QPoint &local, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(window, QEvent::MouseButtonPress, window->mapToGlobal(local), button, button);
}

// Takes a global target, unlike press(), because the window may move or grow under the pointer
// during the drag. Callers fix the global start point before the press and add their offsets to
// that.
void dragTo(QWidget *window, const QPoint &global, Qt::MouseButtons buttons = Qt::LeftButton)
{
    sendMouse(window, QEvent::MouseMove, global, Qt::NoButton, buttons);
}

void hover(QWidget *window, const QPoint &local)
{
    sendMouse(window, QEvent::MouseMove, window->mapToGlobal(local), Qt::NoButton, Qt::NoButton);
}

void release(QWidget *window, const QPoint &global, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(window, QEvent::MouseButtonRelease, global, button, Qt::NoButton);
}

// Sends the double-click event alone, without the presses and releases that surround it in real
// use, so neither a drag nor a resize is started on the way.
void doubleClick(QWidget *window, const QPoint &local)
{
    sendMouse(window, QEvent::MouseButtonDblClick, window->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton);
}

// A window with no cursor of its own counts as showing the arrow. The helper cannot tell that
// apart from an arrow that was set, so tests for which the difference matters look at WA_SetCursor
// themselves.
Qt::CursorShape cursorShape(const QWidget &window)
{
    return window.testAttribute(Qt::WA_SetCursor) ? window.cursor().shape() : Qt::ArrowCursor;
}

} // namespace

class tst_VelQWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void construction();
    void settersSwitchMouseTracking();
    void pressPicksZone_data();
    void pressPicksZone();
    void hoverCursor_data();
    void hoverCursor();
    void nothingWhenNotResizable();
    void resizeStep_data();
    void resizeStep();
    void leftEdgeHeldAtMinimum();
    void edgesHeldAtLargestSize();
    void arrowCursorAfterResize();
    void captionDrag_data();
    void captionDrag();
    void maximisedWindow();
    void doubleClickToggles();
    void maximiseLiftsFixedSize();
    void restoreReturnsToPlaceAndSize_data();
    void restoreReturnsToPlaceAndSize();
    void restoreReportedBeforeTheGeometry();
    void resizeRelaysOutChildren();
    void closeEndsEventLoop();

private:
    // A shown, resizable 800 x 600 window at kOrigin.
    void showWindow(VelQWindow &window, bool resizable = true);
};

void tst_VelQWindow::showWindow(VelQWindow &window, bool resizable)
{
    window.setResizable(resizable);
    // Sets minimum and maximum to the same size, so a later edge drag has to move this pin along
    // with the size; resizeStep() checks that it does.
    window.setFixedSize(800, 600);
    window.move(kOrigin);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.pos(), kOrigin);
    // The window has no frame offset: its local origin is its position. Tests that build global
    // points from kOrigin by hand, such as leftEdgeHeldAtMinimum(), depend on this.
    QCOMPARE(window.mapToGlobal(QPoint(0, 0)), kOrigin);
}

void tst_VelQWindow::initTestCase()
{
    VelQtTest::watchQtWarnings();
}

void tst_VelQWindow::cleanup()
{
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void tst_VelQWindow::cleanupTestCase()
{
}

void tst_VelQWindow::construction()
{
    VelQWindow window;
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window.isDraggable());
    QVERIFY(!window.isResizable());
    // Goes with not being resizable: without tracking, Qt delivers mouse moves only while a button
    // is held, and the resize cursor needs them without one.
    QVERIFY(!window.hasMouseTracking());
    QCOMPARE(window.minWidth(), 400);
    QCOMPARE(window.minHeight(), 400);
    QVERIFY(!window.onlyDragCaption());
    QCOMPARE(window.resizeZone(), -1);
    QVERIFY(!window.isDragging());
    QVERIFY(window.eventLoop());
    // As a child of the window the loop is deleted together with it.
    QCOMPARE(window.eventLoop()->parent(), &window);
    QCOMPARE(window.impl()->owner(), &window);
    // The caption is rows 0 to 39, which the rows "y 39 drags" and "y 40 does not" of
    // captionDrag_data() probe.
    QCOMPARE(window.impl()->captionHeight(), 40);
    QCOMPARE(window.impl()->borderWidth(), 4);
    QVERIFY(!asControl(&window)); // a parent for documents, not a control
}

void tst_VelQWindow::settersSwitchMouseTracking()
{
    VelQWindow window;
    window.setResizable(true);
    QVERIFY(window.hasMouseTracking());
    window.setResizable(false);
    QVERIFY(!window.hasMouseTracking());
    window.setDraggable(false);
    // Values that differ from each other and from the default of 400, so that swapped or ignored
    // setters would show.
    window.setMinWidth(123);
    window.setMinHeight(45);
    window.setOnlyDragCaption(true);
    QVERIFY(!window.isDraggable());
    QCOMPARE(window.minWidth(), 123);
    QCOMPARE(window.minHeight(), 45);
    QVERIFY(window.onlyDragCaption());
}

void tst_VelQWindow::pressPicksZone_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("zone");
    // Zones are numbered 0 left, 1 right, 2 top, 3 bottom, 4 bottom-right, 5 top-right, 6 top-left
    // and 7 bottom-left; -1 is none. A corner point lies in two bands at once, and the corner has
    // to win over either edge.
    QTest::newRow("top-left") << QPoint(2, 2) << 6;
    QTest::newRow("bottom-right") << QPoint(798, 598) << 4;
    QTest::newRow("bottom-left") << QPoint(2, 598) << 7;
    QTest::newRow("top-right") << QPoint(798, 2) << 5;
    QTest::newRow("left") << QPoint(2, 300) << 0;
    QTest::newRow("right") << QPoint(798, 300) << 1;
    QTest::newRow("top") << QPoint(400, 2) << 2;
    QTest::newRow("bottom") << QPoint(400, 598) << 3;
    QTest::newRow("inside") << QPoint(400, 300) << -1;
    // With a border width of 4 the bands are not equally wide. On the left x 0 to 3 belongs to the
    // band, as x must be below 4. On the right x must be above 800 - 4 = 796, which leaves 797 to
    // 799. The bottom band follows the right one: 597 is in, 596 is not.
    QTest::newRow("left band edge") << QPoint(3, 300) << 0;
    QTest::newRow("past left band") << QPoint(4, 300) << -1;
    QTest::newRow("right band edge") << QPoint(797, 300) << 1;
    QTest::newRow("before right band") << QPoint(796, 300) << -1;
    QTest::newRow("bottom band edge") << QPoint(400, 597) << 3;
    QTest::newRow("before bottom band") << QPoint(400, 596) << -1;
}

void tst_VelQWindow::pressPicksZone()
{
    QFETCH(QPoint, point);
    QFETCH(int, zone);
    VelQWindow window;
    showWindow(window);
    press(&window, point, Qt::RightButton); // any button starts a resize
    QCOMPARE(window.resizeZone(), zone);
    release(&window, window.mapToGlobal(point), Qt::RightButton);
    QCOMPARE(window.resizeZone(), -1);
}

void tst_VelQWindow::hoverCursor_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("shape");
    // Opposite corners share a diagonal: the F shape runs from top-left to bottom-right, the B
    // shape from bottom-left to top-right. The edge rows also use the outermost pixels, x 799 and
    // y 0.
    QTest::newRow("top-left") << QPoint(2, 2) << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom-right") << QPoint(798, 598) << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom-left") << QPoint(2, 598) << int(Qt::SizeBDiagCursor);
    QTest::newRow("top-right") << QPoint(798, 2) << int(Qt::SizeBDiagCursor);
    QTest::newRow("left") << QPoint(1, 300) << int(Qt::SizeHorCursor);
    QTest::newRow("right") << QPoint(799, 300) << int(Qt::SizeHorCursor);
    QTest::newRow("top") << QPoint(400, 0) << int(Qt::SizeVerCursor);
    QTest::newRow("bottom") << QPoint(400, 597) << int(Qt::SizeVerCursor);
}

void tst_VelQWindow::hoverCursor()
{
    QFETCH(QPoint, point);
    QFETCH(int, shape);
    VelQWindow window;
    showWindow(window);
    hover(&window, point);
    QCOMPARE(int(cursorShape(window)), shape);
    QVERIFY(window.impl()->isCursorOverridden());
    // Back in the middle, the window must drop its own override, not just look right: the flag is
    // checked beside the shape.
    hover(&window, QPoint(400, 300));
    QCOMPARE(cursorShape(window), Qt::ArrowCursor);
    QVERIFY(!window.impl()->isCursorOverridden());
}

void tst_VelQWindow::nothingWhenNotResizable()
{
    VelQWindow window;
    showWindow(window, false);
    hover(&window, QPoint(2, 2));
    // Asks for the attribute because cursorShape() would report an arrow in either case; a window
    // that cannot be resized must not set a cursor at all.
    QVERIFY(!window.testAttribute(Qt::WA_SetCursor));
    // On the right band but below the caption, so the press can start neither a resize nor a drag,
    // and the move that follows must leave the geometry alone.
    press(&window, QPoint(798, 300));
    QCOMPARE(window.resizeZone(), -1);
    dragTo(&window, window.mapToGlobal(QPoint(850, 300)));
    QCOMPARE(window.geometry(), QRect(kOrigin, QSize(800, 600)));
    release(&window, window.mapToGlobal(QPoint(850, 300)));
    QVERIFY(!window.testAttribute(Qt::WA_SetCursor));
}

void tst_VelQWindow::resizeStep_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");
    const int x = kOrigin.x();
    const int y = kOrigin.y();

    // The 7 runs along the edge and must be ignored: a side drag changes one dimension only. A
    // left drag of -20 moves x from 100 to 80 and widens to 820, so the right edge stays at 900.
    QTest::newRow("left grows") << QPoint(2, 300) << QPoint(-20, 7) << QRect(x - 20, y, 820, 600);
    QTest::newRow("right grows") << QPoint(798, 300) << QPoint(20, 7) << QRect(x, y, 820, 600);
    QTest::newRow("top grows") << QPoint(400, 2) << QPoint(7, -30) << QRect(x, y - 30, 800, 630);
    QTest::newRow("bottom grows") << QPoint(400, 598) << QPoint(7, 30) << QRect(x, y, 800, 630);
    QTest::newRow("bottom-right grows") << QPoint(798, 598) << QPoint(10, 20) << QRect(x, y, 810, 620);
    QTest::newRow("top-right grows") << QPoint(798, 2) << QPoint(10, -20) << QRect(x, y - 20, 810, 620);
    QTest::newRow("top-left grows") << QPoint(2, 2) << QPoint(-10, -20) << QRect(x - 10, y - 20, 810, 620);
    QTest::newRow("bottom-left grows") << QPoint(2, 598) << QPoint(-10, 20) << QRect(x - 10, y, 810, 620);
    QTest::newRow("left shrinks") << QPoint(2, 300) << QPoint(100, 0) << QRect(x + 100, y, 700, 600);
    QTest::newRow("top-left shrinks") << QPoint(2, 2) << QPoint(100, 50) << QRect(x + 100, y + 50, 700, 550);

    // Held at the 400 x 400 minimum: the window is not moved.
    QTest::newRow("left at minimum") << QPoint(2, 300) << QPoint(500, 0) << QRect(x, y, 400, 600);
    // 800 - 500 = 300 is below the minimum, yet the move is not refused: the width goes straight
    // to 400. On the left the position is kept as well, so there it is the right edge that comes
    // in, from 900 to 500.
    QTest::newRow("right at minimum") << QPoint(798, 300) << QPoint(-500, 0) << QRect(x, y, 400, 600);
    QTest::newRow("top at minimum") << QPoint(400, 2) << QPoint(0, 300) << QRect(x, y, 800, 400);
    QTest::newRow("bottom at minimum") << QPoint(400, 598) << QPoint(0, -300) << QRect(x, y, 800, 400);
    QTest::newRow("bottom-right at minimum") << QPoint(798, 598) << QPoint(-500, -300) << QRect(x, y, 400, 400);
    QTest::newRow("top-right at minimum") << QPoint(798, 2) << QPoint(-500, 300) << QRect(x, y, 400, 400);
    QTest::newRow("top-left at minimum") << QPoint(2, 2) << QPoint(500, 300) << QRect(x, y, 400, 400);
    QTest::newRow("bottom-left at minimum") << QPoint(2, 598) << QPoint(500, -300) << QRect(x, y, 400, 400);
    // Each direction is limited by itself. The width would be 300, so it is held at 400 and x
    // stays; the height still grows to 620 and y goes up by 20.
    QTest::newRow("top-left width held, height grows") << QPoint(2, 2) << QPoint(500, -20) << QRect(x, y - 20, 400, 620);
    QTest::newRow("bottom-left height held, width grows") << QPoint(2, 598) << QPoint(-10, -300) << QRect(x - 10, y, 810, 400);

    // No side grows beyond 8192; the opposite edge stays where it was.
    QTest::newRow("right at largest") << QPoint(798, 300) << QPoint(9000, 0) << QRect(x, y, 8192, 600);
    // At the upper limit the position is worked out from the far edge instead: the right edge is
    // at 900, so x becomes 900 - 8192 = -7292.
    QTest::newRow("left at largest") << QPoint(2, 300) << QPoint(-9000, 0) << QRect(x + 800 - 8192, y, 8192, 600);
    QTest::newRow("bottom at largest") << QPoint(400, 598) << QPoint(0, 9000) << QRect(x, y, 800, 8192);
    QTest::newRow("top at largest") << QPoint(400, 2) << QPoint(0, -9000) << QRect(x, y + 600 - 8192, 800, 8192);
    QTest::newRow("top-left width at largest") << QPoint(2, 2) << QPoint(-9000, -20) << QRect(x + 800 - 8192, y - 20, 8192, 620);
}

void tst_VelQWindow::resizeStep()
{
    QFETCH(QPoint, start);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    VelQWindow window;
    showWindow(window);
    // Taken before the drag, since mapToGlobal() gives another result once a left or top edge has
    // moved the window.
    const QPoint g = window.mapToGlobal(start);
    press(&window, start);
    dragTo(&window, g + delta);
    QCOMPARE(window.geometry(), expected);
    // The size is pinned, as the frame of a real window would hold it.
    QCOMPARE(window.minimumSize(), expected.size());
    QCOMPARE(window.maximumSize(), expected.size());
    release(&window, g + delta);
}

void tst_VelQWindow::leftEdgeHeldAtMinimum()
{
    VelQWindow window;
    showWindow(window);
    const int y = kOrigin.y() + 300;
    const int right = kOrigin.x() + 800;
    // Local x 2 is global 102, so the first move to 152 is a step of 50: x becomes 150 and the
    // width 750.
    press(&window, QPoint(2, 300));
    QCOMPARE(window.resizeZone(), 0);

    dragTo(&window, QPoint(152, y)); // 50 inward: the right edge stays
    QCOMPARE(window.geometry(), QRect(150, kOrigin.y(), 750, 600));
    // QRect::right() is left + width - 1, hence the 1 added to get the true edge.
    QCOMPARE(window.geometry().right() + 1, right);
    QCOMPARE(window.impl()->lastGlobalPos(), QPoint(152, y));

    dragTo(&window, QPoint(552, y)); // would give 350: held at 400, not moved
    QCOMPARE(window.geometry(), QRect(150, kOrigin.y(), 400, 600));
    // A step held at the minimum leaves the reference point where it was. The next steps are
    // therefore still counted from 152: the move to 200 is 48 inward, 400 - 48 = 352, and is held
    // again.
    QCOMPARE(window.impl()->lastGlobalPos(), QPoint(152, y));

    dragTo(&window, QPoint(600, y)); // further in: nothing changes
    QCOMPARE(window.geometry(), QRect(150, kOrigin.y(), 400, 600));
    dragTo(&window, QPoint(200, y)); // back, but not yet past the limit point
    QCOMPARE(window.geometry(), QRect(150, kOrigin.y(), 400, 600));
    QCOMPARE(window.impl()->lastGlobalPos(), QPoint(152, y));

    dragTo(&window, QPoint(142, y)); // past it: the edge follows again
    // 142 - 152 = -10, so x goes from 150 to 140 and the width from 400 to 410. Had the reference
    // point followed the pointer to 600, the edge would have jumped outward as soon as the mouse
    // turned back.
    QCOMPARE(window.geometry(), QRect(140, kOrigin.y(), 410, 600));
    QCOMPARE(window.impl()->lastGlobalPos(), QPoint(142, y));
    release(&window, QPoint(142, y));
}

void tst_VelQWindow::edgesHeldAtLargestSize()
{
    VelQWindow window;
    showWindow(window);
    const int y = kOrigin.y() + 300;
    const int right = kOrigin.x() + 800;
    press(&window, QPoint(798, 300));
    QCOMPARE(window.resizeZone(), 1);

    // Out by 8000 would give 8800: the edge stops at 8192, where the mouse
    // stood 7392 past the start.
    const int reached = right - 2 + 7392;
    dragTo(&window, QPoint(right - 2 + 8000, y));
    QCOMPARE(window.width(), 8192);
    // Unlike at the minimum, the reference point moves here, to where the limit was reached and
    // not to where the mouse is. The start is 898 and the width can grow by 8192 - 800 = 7392,
    // which makes 8290. A move to 8280 then gives 8182.
    QCOMPARE(window.impl()->lastGlobalPos(), QPoint(reached, y));
    dragTo(&window, QPoint(reached + 100, y)); // further out: nothing changes
    QCOMPARE(window.width(), 8192);
    dragTo(&window, QPoint(reached - 10, y)); // back past that point: it follows
    QCOMPARE(window.width(), 8182);
    release(&window, QPoint(reached - 10, y));

    // A minimum beyond the largest size gives the largest size.
    window.setMinWidth(50000);
    window.setMinHeight(50000);
    // A bottom drag 98 upward would give 502, which is below the minimum just set; the minimum is
    // itself cut to 8192, so the height goes there. The width keeps its 8182 until the left edge
    // is dragged below.
    press(&window, QPoint(400, 598));
    dragTo(&window, window.mapToGlobal(QPoint(400, 500)));
    QCOMPARE(window.size(), QSize(8182, 8192));
    press(&window, QPoint(2, 300));
    dragTo(&window, window.mapToGlobal(QPoint(50, 300)));
    QCOMPARE(window.size(), QSize(8192, 8192));
}

void tst_VelQWindow::arrowCursorAfterResize()
{
    VelQWindow window;
    showWindow(window);
    hover(&window, QPoint(798, 300));
    QCOMPARE(cursorShape(window), Qt::SizeHorCursor);
    const QPoint g = window.mapToGlobal(QPoint(798, 300));
    press(&window, QPoint(798, 300));
    // Held at the minimum width the pointer ends up inside the window; the
    // hover cursor is not looked at while a resize runs.
    dragTo(&window, g - QPoint(500, 0));
    QCOMPARE(window.width(), 400);
    QCOMPARE(cursorShape(window), Qt::SizeHorCursor);
    // The arrow must come back on the release itself, with no further move: the pointer is now at
    // local x 298, well inside the window.
    release(&window, g - QPoint(500, 0));
    QCOMPARE(window.resizeZone(), -1);
    QCOMPARE(cursorShape(window), Qt::ArrowCursor);

    // The bands follow the new width of 400: the right one now begins at 397.
    hover(&window, QPoint(398, 300));
    QCOMPARE(cursorShape(window), Qt::SizeHorCursor);
    hover(&window, QPoint(200, 300));
    QCOMPARE(cursorShape(window), Qt::ArrowCursor);
    QVERIFY(!window.impl()->isCursorOverridden());
}

void tst_VelQWindow::captionDrag_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("draggable");
    QTest::addColumn<bool>("drags");
    // The window is shown as not resizable, so the caption reaches up to y 0. On a resizable
    // window that row lies in the top band, where hoverCursor() expects a resize cursor.
    QTest::newRow("y 39 drags") << QPoint(400, 39) << int(Qt::LeftButton) << true << true;
    QTest::newRow("y 0 drags") << QPoint(400, 0) << int(Qt::LeftButton) << true << true;
    QTest::newRow("y 40 does not") << QPoint(400, 40) << int(Qt::LeftButton) << true << false;
    QTest::newRow("right button does not") << QPoint(400, 10) << int(Qt::RightButton) << true << false;
    QTest::newRow("not draggable") << QPoint(400, 10) << int(Qt::LeftButton) << false << false;
}

void tst_VelQWindow::captionDrag()
{
    QFETCH(QPoint, start);
    QFETCH(int, button);
    QFETCH(bool, draggable);
    QFETCH(bool, drags);
    VelQWindow window;
    window.setDraggable(draggable);
    showWindow(window, false);
    const QPoint g = window.mapToGlobal(start);
    press(&window, start, Qt::MouseButton(button));
    QCOMPARE(window.isDragging(), drags);
    dragTo(&window, g + QPoint(30, 20), Qt::MouseButton(button));
    // Both moves are offsets from the press, not from each other. The window must end at (35, 15)
    // from its origin; adding up the two would give (65, 35).
    dragTo(&window, g + QPoint(35, 15), Qt::MouseButton(button));
    QCOMPARE(window.pos(), drags ? kOrigin + QPoint(35, 15) : kOrigin);
    release(&window, g + QPoint(35, 15), Qt::MouseButton(button));
    QVERIFY(!window.isDragging());

    // Moves without a button after the release do not drag.
    dragTo(&window, g + QPoint(80, 80), Qt::NoButton);
    QCOMPARE(window.pos(), drags ? kOrigin + QPoint(35, 15) : kOrigin);
}

void tst_VelQWindow::maximisedWindow()
{
    VelQWindow window;
    showWindow(window);
    window.showMaximized();
    QTRY_VERIFY(window.isMaximized());
    // The corner band is switched off while maximised, for the cursor here and for the press that
    // follows, although the window is still set as resizable.
    hover(&window, QPoint(2, 2));
    QVERIFY(!window.testAttribute(Qt::WA_SetCursor));
    press(&window, QPoint(2, 300), Qt::RightButton);
    QCOMPARE(window.resizeZone(), -1);
    release(&window, window.mapToGlobal(QPoint(2, 300)), Qt::RightButton);
    // Still dragged by the caption band.
    press(&window, QPoint(300, 10));
    QVERIFY(window.isDragging());
    release(&window, window.mapToGlobal(QPoint(300, 10)));
}

void tst_VelQWindow::doubleClickToggles()
{
    VelQWindow window;
    showWindow(window);
    // Smaller than the 800 x 600 offscreen screen, so that the sizes tell
    // maximised from restored.
    window.setFixedSize(600, 450);
    const QSize screen = window.screen()->availableGeometry().size();
    // Without this the size comparisons below would prove nothing, as maximised and restored could
    // look the same.
    QVERIFY(screen.width() > 600 && screen.height() > 450);
    // Row 100 is below the 40-row caption, so nothing may happen. The same click is tried again
    // when maximised, to show that restoring is bound to the caption too.
    doubleClick(&window, QPoint(400, 100));
    QVERIFY(!window.isMaximized());
    doubleClick(&window, QPoint(400, 10));
    QTRY_VERIFY(window.isMaximized());
    QTRY_COMPARE(window.size(), screen);
    doubleClick(&window, QPoint(400, 100));
    QVERIFY(window.isMaximized());
    doubleClick(&window, QPoint(400, 10));
    QTRY_VERIFY(!window.isMaximized());
    QTRY_COMPARE(window.size(), QSize(600, 450));
}

void tst_VelQWindow::maximiseLiftsFixedSize()
{
    // Edge resizing pins the size; maximising must still give the screen,
    // and the pinned size must come back afterwards. (The offscreen screen is
    // 800 x 600, so the window is made smaller than that.)
    VelQWindow window;
    showWindow(window);
    const QPoint g = window.mapToGlobal(QPoint(798, 598));
    // Grabs the bottom-right corner; the drag takes 800 x 600 to 500 x 500, which leaves the
    // window pinned at that size before it is maximised.
    press(&window, QPoint(798, 598));
    dragTo(&window, g - QPoint(300, 100));
    release(&window, g - QPoint(300, 100));
    QCOMPARE(window.size(), QSize(500, 500));
    QCOMPARE(window.maximumSize(), QSize(500, 500));

    const QSize screen = window.screen()->availableGeometry().size();
    doubleClick(&window, QPoint(100, 10));
    QTRY_VERIFY(window.isMaximized());
    QTRY_COMPARE(window.size(), screen);
    QCoreApplication::processEvents();
    // Zero and QWIDGETSIZE_MAX are Qt's defaults for no limit. The pin has to be gone altogether
    // while maximised, not just widened to the screen.
    QCOMPARE(window.minimumSize(), QSize(0, 0));
    QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    doubleClick(&window, QPoint(100, 10));
    QTRY_VERIFY(!window.isMaximized());
    QTRY_COMPARE(window.size(), QSize(500, 500));
    QCOMPARE(window.minimumSize(), QSize(500, 500));
    QCOMPARE(window.maximumSize(), QSize(500, 500));
    // The offscreen platform answers state changes late; let it catch up
    // before the next one, as a user's clicks would.
    QCoreApplication::processEvents();

    // Full screen lifts the pin the same way.
    window.showFullScreen();
    QTRY_COMPARE(window.size(), screen);
    window.showNormal();
    QTRY_COMPARE(window.size(), QSize(500, 500));
    QCOMPARE(window.maximumSize(), QSize(500, 500));
}

namespace {

// The ways to change the state that must all restore alike. The data table carries them as int,
// and the test casts them back.
enum class Toggle { DoubleClick, WindowState, FullScreen };

void maximise(VelQWindow &window, Toggle toggle)
{
    switch (toggle) {
    case Toggle::DoubleClick:
        doubleClick(&window, QPoint(100, 10));
        break;
    case Toggle::WindowState: // how the demo's maximise box asks
        window.setWindowState(Qt::WindowMaximized);
        break;
    case Toggle::FullScreen:
        window.showFullScreen();
        break;
    }
}

// A double click is the same event here as in maximise(): what it does depends on the current
// state. Call this only once the window has really become maximised, or it would maximise instead.
void restore(VelQWindow &window, Toggle toggle)
{
    switch (toggle) {
    case Toggle::DoubleClick:
        doubleClick(&window, QPoint(100, 10));
        break;
    case Toggle::WindowState:
        window.setWindowState(Qt::WindowNoState);
        break;
    case Toggle::FullScreen:
        window.showNormal();
        break;
    }
}

} // namespace

void tst_VelQWindow::restoreReturnsToPlaceAndSize_data()
{
    QTest::addColumn<int>("toggle");
    QTest::addColumn<QPoint>("resizeBy"); // a bottom-right edge drag first, or none
    // A null point means no edge drag. The other offsets keep the size within limits: (-40, 30)
    // gives 460 x 450, and (25, -20) gives 525 x 400, just at the minimum height.
    QTest::newRow("double click") << int(Toggle::DoubleClick) << QPoint();
    QTest::newRow("double click after an edge resize") << int(Toggle::DoubleClick) << QPoint(-40, 30);
    QTest::newRow("window state") << int(Toggle::WindowState) << QPoint();
    QTest::newRow("window state after an edge resize") << int(Toggle::WindowState) << QPoint(25, -20);
    QTest::newRow("full screen") << int(Toggle::FullScreen) << QPoint();
}

// Moved by its caption, maximised, restored: the window comes back where
// it was, with the size it had, pinned to that size again. (The offscreen
// screen is 800 x 600: the window is made smaller, so that maximising
// changes its size.)
void tst_VelQWindow::restoreReturnsToPlaceAndSize()
{
    QFETCH(int, toggle);
    QFETCH(QPoint, resizeBy);
    VelQWindow window;
    window.setResizable(true);
    window.setFixedSize(500, 420);
    window.move(kOrigin);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.pos(), kOrigin);

    const QPoint grip = window.mapToGlobal(QPoint(250, 10));
    // Row 10 is in the caption but past the top band, so this resizable window is dragged rather
    // than resized.
    press(&window, QPoint(250, 10));
    dragTo(&window, grip + QPoint(40, 20));
    dragTo(&window, grip + QPoint(60, 30));
    release(&window, grip + QPoint(60, 30));
    QRect normal(kOrigin + QPoint(60, 30), QSize(500, 420));
    QTRY_COMPARE(window.geometry(), normal);
    if (!resizeBy.isNull()) {
        // Two pixels in from the right and bottom edges of the 500 x 420 window, which is the
        // bottom-right zone. That drag leaves the position alone, so only the size of the expected
        // rectangle changes below.
        const QPoint corner = window.mapToGlobal(QPoint(498, 418));
        press(&window, QPoint(498, 418));
        dragTo(&window, corner + resizeBy);
        release(&window, corner + resizeBy);
        normal.setSize(normal.size() + QSize(resizeBy.x(), resizeBy.y()));
        QTRY_COMPARE(window.geometry(), normal);
    }
    // The offscreen platform answers state changes late; each step waits
    // for the answer, as a user's clicks would.
    QCoreApplication::processEvents();

    // Full screen covers the whole screen, while maximising covers only the part that the desktop
    // leaves available.
    const QRect screen = Toggle(toggle) == Toggle::FullScreen ? window.screen()->geometry()
                                                              : window.screen()->availableGeometry();
    // The second round starts from a restored window, so it fails if the first one left a wrong
    // place, size or pin behind.
    for (int round = 0; round < 2; ++round) {
        maximise(window, Toggle(toggle));
        QTRY_VERIFY(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
        QTRY_COMPARE(window.geometry(), screen);
        QCoreApplication::processEvents();

        restore(window, Toggle(toggle));
        QTRY_VERIFY(!(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
        QTRY_COMPARE(window.geometry(), normal);
        QCoreApplication::processEvents();
        // Compared again after the pending events: a late answer from the platform must not move
        // or resize the window once it has come back.
        QCOMPARE(window.geometry(), normal);
        QCOMPARE(window.minimumSize(), normal.size());
        QCOMPARE(window.maximumSize(), normal.size());
    }
}

// The order of an X11 window manager: the normal state is reported while
// the window still has the maximised geometry, which only follows later.
// Here it never follows, so what the window does itself is seen alone.
void tst_VelQWindow::restoreReportedBeforeTheGeometry()
{
    VelQWindow window;
    // Never made resizable, so place and size must come back without edge resizing having played
    // any part. With the caption drag the normal rectangle is (160, 130) and 500 x 420.
    window.setFixedSize(500, 420);
    window.move(kOrigin);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.pos(), kOrigin);
    const QPoint grip = window.mapToGlobal(QPoint(250, 10));
    press(&window, QPoint(250, 10));
    dragTo(&window, grip + QPoint(60, 30));
    release(&window, grip + QPoint(60, 30));
    const QRect normal(kOrigin + QPoint(60, 30), QSize(500, 420));
    QTRY_COMPARE(window.geometry(), normal);
    QCoreApplication::processEvents();

    window.showMaximized();
    QTRY_COMPARE(window.geometry(), window.screen()->availableGeometry());
    QCoreApplication::processEvents();

    // Sends the state change event with the platform window left as it is.
    window.overrideWindowState(Qt::WindowNoState);
    QTRY_COMPARE(window.geometry(), normal);
    QCoreApplication::processEvents();
    QCOMPARE(window.geometry(), normal);
    QCOMPARE(window.maximumSize(), normal.size());
}

void tst_VelQWindow::resizeRelaysOutChildren()
{
    VelQWindow window;
    auto *page = new TestControl(&window);
    page->loadFromJson(parse(R"({"layout": {"type": 1, "x": 4, "y": 4, "r": 4, "b": 4}})"));
    auto *bar = new TestControl(page);
    bar->loadFromJson(parse(R"({"h": 10, "layout": {"r": 0, "ver": 2}})"));
    // A plain widget has no layout from a document, so a resize of the window must leave its
    // geometry as it is.
    auto *plain = new QWidget(&window);
    plain->setGeometry(1, 2, 3, 4);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Margins of 4 on each side give 300 - 8 = 292 and 200 - 8 = 192. The bar spans the page at
    // its bottom: 192 - 10 = 182.
    QCOMPARE(page->geometry(), QRect(4, 4, 292, 192));
    QCOMPARE(bar->geometry(), QRect(0, 182, 292, 10));

    // The page must follow the window and the bar must follow the page: at a height of 100 the
    // page is 92 high and the bar moves up to 82.
    window.resize(400, 100);
    QTRY_COMPARE(page->geometry(), QRect(4, 4, 392, 92));
    QCOMPARE(bar->geometry(), QRect(0, 82, 392, 10));
    QCOMPARE(plain->geometry(), QRect(1, 2, 3, 4));
}

void tst_VelQWindow::closeEndsEventLoop()
{
    VelQWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Fires only once the loop below is running, so the close happens inside exec().
    QTimer::singleShot(0, &window, &QWidget::close);
    // Turns a hang into a failure: if closing does not end the loop, it ends after five seconds
    // with 1 instead of the expected 0.
    QTimer::singleShot(5000, window.eventLoop(), [&window] { window.eventLoop()->exit(1); });
    QCOMPARE(window.eventLoop()->exec(), 0);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(tst_VelQWindow)
#include "tst_velqwindow.moc"
