/*
 * Tests a scroll view that is built from a JSON document and scrolls one container child. The
 * tests follow the path from the document through finishLoad and the adopted content to the scroll
 * bars, the scrollPosChanged signal and the painted viewport. Many of them start from a window
 * that the view fills, and their expected numbers follow from its 220 x 170 pixels and bars 10
 * pixels thick. The others build a view on its own. Several check results before any event is
 * processed, as a posted event could hide a wrong state.
 */
#include "controls/basic/velqcontainer.h"
#include "controls/basic/velqlabel.h"
#include "controls/containers/velqscrollview.h"
#include "controls/input/velqscrollbar.h"
#include "controls/views/velqscrollareasupport.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"
#include "velqtlib.h"
#include "window/velqwindow.h"

#include "qtwarningwatch.h"
#include "../views/viewtestsupport.h"

#include <QPointer>
#include <QSignalSpy>
#include <QStyle>
#include <QtTest>

#include <memory>

using namespace VelQtLib;
using namespace VelQtTest;

namespace {

// buildNode gets no parent, so the returned pointer is the owner. If the document yields anything
// but a scroll view the cast gives null, which is why callers check the result first.
std::unique_ptr<VelQScrollView> buildView(const QString &node)
{
    return std::unique_ptr<VelQScrollView>(qobject_cast<VelQScrollView *>(buildNode(parse(node), nullptr)));
}

// A content of 400 x 1000, red, with a blue panel 10 pixels inside it, at
// x 5, y 7 in its document (where the layout engine alone would put it).
const char kScrolledContent[] = R"({"type":"qtcontainer","name":"content","x":5,"y":7,"w":400,"h":1000,
    "style":[["red",0,0]],
    "child":[{"type":"qtcontainer","layout":{"type":1,"x":10,"y":10,"r":10,"b":10},"style":[["blue",0,0]]}]})";

// A frameless window of 220 x 170 filled by a scroll view with 10-pixel
// bars, as a page of the application would be.
struct ViewWindow
{
    // The view and the content sit below the window in the object tree and are deleted with it;
    // the two raw pointers only refer to them. content is read once in build() and does not follow
    // later changes.
    VelQWindow window;
    VelQScrollView *view = nullptr;
    VelQContainer *content = nullptr;

    // Returns false if no view comes out of the document or the window is not exposed in time, so
    // calls belong inside QVERIFY. The view has a margin of 0 on all four sides and so follows the
    // window's size.
    bool build(const QString &content)
    {
        window.resize(220, 170);
        const QString document = QStringLiteral(R"({"elements":[{"type":"qtscrollview",
            "layout":{"type":1,"x":0,"y":0,"r":0,"b":0},"style":[["cyan",0,0]],
            "child":[%1,{"type":"scrollbar","w":10}]}]})")
                                     .arg(content);
        view = qobject_cast<VelQScrollView *>(buildElements(parse(document), &window));
        if (!view)
            return false;
        // this-> is needed because the parameter has the same name as the member.
        this->content = view->content();
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

} // namespace

class tst_VelQScrollView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void createdByTypeNames_data();
    void createdByTypeNames();
    void firstContainerChildBecomesContent();
    void noContainerChildScrollsNothing();
    void adoptingTwiceKeepsTheContent();
    void contentKeepsItsDocumentSize();
    void scrollingEmitsTheDeltas_data();
    void scrollingEmitsTheDeltas();
    void scrolledContentIsPainted();
    void background_data();
    void background();
    void scrollBarThickness();
    void scrollBarSizeHasNoVisibleEffect();
    void contentGrowthUpdatesTheRange();
    void relayoutWhileScrolledKeepsThePosition_data();
    void relayoutWhileScrolledKeepsThePosition();
    void contentSizedByTheViewportFollowsIt();
    void contentDeletedBeforeTheView();
    void deletedByAScrollListener_data();
    void deletedByAScrollListener();
    void resizedWhileHidden_data();
    void resizedWhileHidden();
    void wrongKindsLoadTheRest();

private:
};

void tst_VelQScrollView::initTestCase()
{
    initializeLibrary();
    loadColourStyles();
    VelQtTest::watchQtWarnings();
}

// Runs after each test and each data row, so a Qt warning fails the one during which it came up.
void tst_VelQScrollView::cleanup()
{
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void tst_VelQScrollView::createdByTypeNames_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("qtscrollview") << "qtscrollview";
    QTest::newRow("scrollview") << "scrollview";
}

void tst_VelQScrollView::createdByTypeNames()
{
    QFETCH(QString, type);
    std::unique_ptr<QWidget> widget(createControl(type.toUtf8().constData(), Json::Value(), nullptr));
    auto *view = qobject_cast<VelQScrollView *>(widget.get());
    QVERIFY(view);
    QCOMPARE(view->typeName(), QStringLiteral("qtscrollview"));
    // Without a frame the viewport loses room to the scroll bars alone, which the size checks
    // further down count on.
    QCOMPARE(view->frameStyle(), 0);
    // A resizable scroll area would stretch the content to the viewport, and the content has to
    // keep the size of its own layout.
    QVERIFY(!view->widgetResizable());
    // The bars the view hands out must be the very ones the scroll area works with; otherwise
    // setting a value on them would not move the content.
    QCOMPARE(view->verticalScrollBar(), static_cast<QScrollBar *>(view->verticalBar()));
    QCOMPARE(view->horizontalScrollBar(), static_cast<QScrollBar *>(view->horizontalBar()));
    QVERIFY(!view->content());
}

void tst_VelQScrollView::firstContainerChildBecomesContent()
{
    // In a hidden window, so that no event fixes anything up behind the test.
    QWidget host;
    auto *view = qobject_cast<VelQScrollView *>(buildNode(parse(R"({"type":"qtscrollview","child":[
        {"type":"qtlabel","name":"label","attr":{"text":"x"}},
        {"type":"qtcontainer","name":"first","w":50,"h":50},
        {"type":"qtcontainer","name":"second","w":50,"h":50}]})"),
                                                                &host));
    QVERIFY(view);
    // findChild searches all levels below the view, so it finds the container even though it has
    // moved under the viewport.
    VelQContainer *first = view->findChild<VelQContainer *>(QStringLiteral("first"));
    auto *second = view->findChild<VelQContainer *>(QStringLiteral("second"));
    auto *label = view->findChild<VelQLabel *>(QStringLiteral("label"));
    QVERIFY(first && second && label);

    // The label comes earlier in the document but is no container, and the second container comes
    // after one has already been taken.
    QCOMPARE(view->content(), first);
    QCOMPARE(view->widget(), static_cast<QWidget *>(first));
    QCOMPARE(first->parentWidget(), view->viewport());
    // Sized by its own layout already, before the view is ever shown.
    QCOMPARE(first->geometry(), QRect(0, 0, 50, 50));
    // Children that are not adopted stay directly under the view. The scroll area moves only its
    // one widget, so they do not scroll.
    QCOMPARE(label->parentWidget(), static_cast<QWidget *>(view));
    QCOMPARE(second->parentWidget(), static_cast<QWidget *>(view));
}

void tst_VelQScrollView::noContainerChildScrollsNothing()
{
    auto view = buildView(QStringLiteral(R"({"type":"qtscrollview","w":100,"h":80,
        "child":[{"type":"qtlabel","attr":{"text":"x"}}]})"));
    QVERIFY(view);
    QVERIFY(!view->content());
    QVERIFY(!view->widget());
    QSignalSpy spy(view.get(), &VelQScrollView::scrollPosChanged);
    view->resize(100, 80);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QCOMPARE(view->verticalBar()->maximum(), 0);
    QCOMPARE(view->horizontalBar()->maximum(), 0);
    // The range is 0 to 0, so 30 is cut to 0. The value does not change, and no signal may be
    // emitted.
    view->verticalBar()->setValue(30);
    QCOMPARE(spy.count(), 0);
    // One more finishLoad and a paint, both without any content: neither may depend on having one.
    view->finishLoad();
    renderWidget(view.get());
}

// A second finishLoad must not hand the scroll area another widget, which
// would delete the first.
void tst_VelQScrollView::adoptingTwiceKeepsTheContent()
{
    auto view = buildView(QStringLiteral(R"({"type":"qtscrollview","child":[
        {"type":"qtcontainer","name":"first"},{"type":"qtcontainer","name":"second"}]})"));
    QVERIFY(view);
    // A QPointer turns null when its object is deleted, so the check after the second finishLoad
    // notices a lost container.
    QPointer<VelQContainer> first = view->content();
    QPointer<VelQContainer> second = view->findChild<VelQContainer *>(QStringLiteral("second"));
    QVERIFY(first && second);
    view->finishLoad();
    QVERIFY(first && second);
    QCOMPARE(view->content(), first.data());
}

void tst_VelQScrollView::contentKeepsItsDocumentSize()
{
    ViewWindow w;
    QVERIFY(w.build(QString::fromLatin1(kScrolledContent)));
    QVERIFY(w.content);
    QCOMPARE(w.content->size(), QSize(400, 1000));
    // The scroll area places it: at the top-left corner, not at (5, 7).
    QCOMPARE(w.content->pos(), QPoint(0, 0));
    // With both bars showing, each direction loses 10 pixels: 220 - 10 and 170 - 10. The maxima
    // are the part of the content that does not fit, 840 down and 190 across.
    QCOMPARE(w.view->viewport()->size(), QSize(210, 160));
    QCOMPARE(w.view->verticalBar()->maximum(), 1000 - 160);
    QCOMPARE(w.view->horizontalBar()->maximum(), 400 - 210);
}

// The signal carries the old value minus the new one, which is the way the content moves on
// screen. Going from 0 to 30 gives -30, and from 30 back to 10 gives +20. The delta column
// describes the last signal of a row, the emitted column how many there were.
void tst_VelQScrollView::scrollingEmitsTheDeltas_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<int>("emitted");
    QTest::newRow("vertical value 30") << "v30" << QPoint(0, -30) << 1;
    QTest::newRow("vertical value 30, then 10") << "v30 v10" << QPoint(0, 20) << 2;
    QTest::newRow("horizontal value 25") << "h25" << QPoint(-25, 0) << 1;
    // The second 30 does not change the bar's value, so only the first one is reported.
    QTest::newRow("the same value again") << "v30 v30" << QPoint(0, -30) << 1;
    QTest::newRow("a click on the down arrow") << "down" << QPoint(0, -20) << 1;
}

void tst_VelQScrollView::scrollingEmitsTheDeltas()
{
    QFETCH(QString, action);
    QFETCH(QPoint, delta);
    QFETCH(int, emitted);
    ViewWindow w;
    QVERIFY(w.build(QString::fromLatin1(kScrolledContent)));
    QSignalSpy spy(w.view, &VelQScrollView::scrollPosChanged);
    // The first letter of a step picks the bar and the rest is the value, so h25 sets the
    // horizontal bar to 25. "down" is a mouse click instead, aimed at the spot where the style
    // places the arrow.
    for (const QString &step : action.split(QLatin1Char(' '))) {
        if (step == QLatin1String("down")) {
            VelQScrollBar *bar = w.view->verticalBar();
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                              bar->subControlRect(QStyle::SC_ScrollBarAddLine).center());
        } else {
            (step.startsWith(QLatin1Char('v')) ? w.view->verticalBar() : w.view->horizontalBar())
                ->setValue(step.mid(1).toInt());
        }
    }
    QCOMPARE(spy.count(), emitted);
    QCOMPARE(spy.last().at(0).toInt(), delta.x());
    QCOMPARE(spy.last().at(1).toInt(), delta.y());
    // Holds for every row: the content sits at the negative of the two bar values, so after v30
    // v10 it is at (0, -10).
    QCOMPARE(w.content->pos(), QPoint(-w.view->horizontalBar()->value(), -w.view->verticalBar()->value()));
}

void tst_VelQScrollView::scrolledContentIsPainted()
{
    ViewWindow w;
    QVERIFY(w.build(QString::fromLatin1(kScrolledContent)));
    // Unscrolled, the pixel shows content (5, 5), which is in the red margin as the blue panel
    // starts only at 10.
    QCOMPARE(renderWidget(w.view).pixelColor(5, 5), red);
    w.view->verticalBar()->setValue(120);
    w.view->horizontalBar()->setValue(40);
    // Viewport (5, 5) now shows content (45, 125), inside the blue panel.
    QCOMPARE(renderWidget(w.view).pixelColor(5, 5), blue);
}

// The view has a single background record. Codes 0, 1 and 5 all write it, so the order of the
// entries decides the outcome and not the size of the code.
void tst_VelQScrollView::background_data()
{
    QTest::addColumn<QString>("styles");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("built in") << "[]" << white;
    QTest::newRow("code 0") << R"([["red",0,0]])" << red;
    QTest::newRow("codes 0 then 5: the later wins") << R"([["red",0,0],["blue",0,5]])" << blue;
    QTest::newRow("codes 5 then 0: the later wins") << R"([["blue",0,5],["red",0,0]])" << red;
    QTest::newRow("a negative code is ignored") << R"([["red",0,0],["blue",0,-1]])" << red;
    QTest::newRow("an unknown name keeps the earlier") << R"([["red",0,0],["nosuch",0,3]])" << red;
    // Unlike the unknown name in the row above, empty replaces the earlier red; the area then
    // comes out black in the rendered image.
    QTest::newRow("empty switches it off") << R"([["red",0,0],["empty",0,1]])" << QColor(Qt::black);
}

// Painted on the viewport, around a small content.
void tst_VelQScrollView::background()
{
    QFETCH(QString, styles);
    QFETCH(QColor, expected);
    auto view = buildView(QStringLiteral(R"({"type":"qtscrollview","style":%1,
        "child":[{"type":"qtcontainer","w":50,"h":40,"style":[["green",0,0]]}]})").arg(styles));
    QVERIFY(view);
    view->resize(160, 120);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    const QImage image = renderWidget(view.get());
    // The content covers (0, 0) to (49, 39) of the 160 x 120 view. The four points are its middle,
    // the open area, the last pixel of the viewport and a spot just right of the content.
    QCOMPARE(image.pixelColor(25, 20), green);
    QCOMPARE(image.pixelColor(100, 80), expected);
    QCOMPARE(image.pixelColor(159, 119), expected);
    QCOMPARE(image.pixelColor(55, 5), expected);
}

void tst_VelQScrollView::scrollBarThickness()
{
    // One scrollbar child sets the thickness of both bars. As it is a horizontal one, its height
    // of 8 counts and its width of 30 does not; the size of 25 does not add to the thickness
    // either.
    auto view = buildView(QStringLiteral(R"({"type":"qtscrollview","child":[
        {"type":"qtcontainer","w":500,"h":500},
        {"type":"scrollbar","h":8,"w":30,"attr":{"hor":true,"size":25}}]})"));
    QVERIFY(view);
    QCOMPARE(barThickness(view->verticalBar()), 8);
    QCOMPARE(barThickness(view->horizontalBar()), 8);
    view->resize(200, 150);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QVERIFY(view->verticalBar()->isVisible() && view->horizontalBar()->isVisible());
    QCOMPARE(view->verticalBar()->width(), 8);
    QCOMPARE(view->horizontalBar()->height(), 8);
    // Each direction gives up 8 pixels: 200 - 8 and 150 - 8.
    QCOMPARE(view->viewport()->size(), QSize(192, 142));
}

// The arrow sheets of "size" are replaced by the thickness sheet set right
// after them: the arrows come out as without "size".
void tst_VelQScrollView::scrollBarSizeHasNoVisibleEffect()
{
    // The placeholders include their own comma in the replacement text, so putting in empty
    // strings still leaves a valid document. The two views then differ in "size" and in nothing
    // else.
    const QString node = QStringLiteral(R"({"type":"qtscrollview","child":[
        {"type":"qtcontainer","w":500,"h":500},
        {"type":"scrollbar","w":12%1},{"type":"scrollbar","h":12,"attr":{"hor":true%2}}]})");
    auto withSize = buildView(node.arg(QStringLiteral(R"(,"attr":{"size":40})"), QStringLiteral(R"(,"size":35)")));
    auto without = buildView(node.arg(QString(), QString()));
    QVERIFY(withSize && without);
    for (VelQScrollView *view : {withSize.get(), without.get()}) {
        view->resize(200, 150);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }
    for (QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine}) {
        QCOMPARE(withSize->verticalBar()->subControlRect(arrow), without->verticalBar()->subControlRect(arrow));
        QCOMPARE(withSize->horizontalBar()->subControlRect(arrow),
                 without->horizontalBar()->subControlRect(arrow));
    }
    // Comparing the pictures also covers what the rectangles cannot tell, such as the drawing
    // inside the arrows.
    QCOMPARE(renderWidget(withSize->verticalBar()), renderWidget(without->verticalBar()));
}

void tst_VelQScrollView::contentGrowthUpdatesTheRange()
{
    ViewWindow w;
    QVERIFY(w.build(QStringLiteral(R"({"type":"qtcontainer","w":150,"h":400})")));
    // The content is 150 wide and fits, so there is no horizontal bar and the viewport keeps the
    // full height of 170. The maximum is 230, which leaves room for the value of 200 set next.
    QCOMPARE(w.view->verticalBar()->maximum(), 400 - 170);
    w.view->verticalBar()->setValue(200);

    // The range has to follow the new size without waiting for events. The maximum grows to 730,
    // and 200 is still inside it, so the position must not move.
    w.content->setFixedLayout(VelQFixedLayout{0, 0, 150, 900});
    QCOMPARE(w.content->size(), QSize(150, 900));
    QCOMPARE(w.view->verticalBar()->maximum(), 900 - 170);
    QCOMPARE(w.view->verticalBar()->value(), 200);
    QCOMPARE(w.content->pos(), QPoint(0, -200));

    // Shrinking pulls the position back into the new range.
    w.content->setFixedLayout(VelQFixedLayout{0, 0, 150, 250});
    QCOMPARE(w.view->verticalBar()->maximum(), 250 - 170);
    // The old value of 200 lies above the new maximum of 80. The bar is cut to 80 and the content
    // has to move along with it.
    QCOMPARE(w.content->pos(), QPoint(0, -(250 - 170)));
}

// No row gives a reason to scroll, as 120 and 40 stay within range throughout. The larger window
// has a viewport of 250 x 200 and maxima of 800 and 150; the smaller window only raises the
// maxima.
void tst_VelQScrollView::relayoutWhileScrolledKeepsThePosition_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("window made larger") << "grow";
    QTest::newRow("window made smaller") << "shrink";
    QTest::newRow("the window's whole tree relaid out") << "tree";
    QTest::newRow("the view relaid out") << "view";
    QTest::newRow("the content relaid out") << "content";
    QTest::newRow("the content's layout set again") << "fixed";
    QTest::newRow("window hidden and shown") << "show";
}

void tst_VelQScrollView::relayoutWhileScrolledKeepsThePosition()
{
    QFETCH(QString, action);
    ViewWindow w;
    QVERIFY(w.build(QString::fromLatin1(kScrolledContent)));
    w.view->verticalBar()->setValue(120);
    w.view->horizontalBar()->setValue(40);
    QCOMPARE(w.content->pos(), QPoint(-40, -120));

    if (action == QLatin1String("grow")) {
        w.window.resize(260, 210);
    } else if (action == QLatin1String("shrink")) {
        w.window.resize(180, 140);
    } else if (action == QLatin1String("tree")) {
        VelQControlBase::relayoutChildren(&w.window);
    } else if (action == QLatin1String("view")) {
        w.view->controlBase()->relayout();
    } else if (action == QLatin1String("content")) {
        // The content's own layout says x 5, y 7. Laying it out must keep the position that the
        // scroll area gave it and take only the size from there.
        w.content->relayout();
    } else if (action == QLatin1String("fixed")) {
        w.content->setFixedLayout(VelQFixedLayout{5, 7, 400, 1000});
    } else {
        w.window.hide();
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    }
    // At once, before any posted event could put it right, and still after.
    for (int pass = 0; pass < 2; ++pass) {
        QCOMPARE(w.view->size(), w.window.size());
        QCOMPARE(w.view->verticalBar()->value(), 120);
        QCOMPARE(w.view->horizontalBar()->value(), 40);
        QCOMPARE(w.content->size(), QSize(400, 1000));
        QCOMPARE(w.content->pos(), QPoint(-40, -120));
        QCOMPARE(renderWidget(w.view).pixelColor(5, 5), blue);
        QCoreApplication::processEvents();
    }
}

// A content whose width is taken from its parent ("r") spans the viewport,
// however wide that is, while its height scrolls.
void tst_VelQScrollView::contentSizedByTheViewportFollowsIt()
{
    ViewWindow w;
    QVERIFY(w.build(QStringLiteral(R"({"type":"qtcontainer","layout":{"x":0,"y":0,"r":0},"h":600})")));
    // A height of 600 needs the vertical bar, which takes 10 of the 220 pixels and leaves 210 for
    // the content. Its width then equals the viewport's, so there is nothing to scroll sideways.
    QCOMPARE(w.content->size(), QSize(210, 600));
    QCOMPARE(w.view->horizontalBar()->maximum(), 0);
    w.view->verticalBar()->setValue(100);

    w.window.resize(300, 200);
    // The wider window gives 300 - 10. The vertical maximum falls to 600 - 200 = 400, so the value
    // of 100 remains valid and must be kept.
    QCOMPARE(w.view->viewport()->width(), 290);
    QCOMPARE(w.content->size(), QSize(290, 600));
    QCOMPARE(w.view->verticalBar()->value(), 100);
    QCOMPARE(w.content->pos(), QPoint(0, -100));
}

void tst_VelQScrollView::contentDeletedBeforeTheView()
{
    // Held by a pointer so that reset() can take down the window and the view within the test,
    // after the content has gone.
    auto w = std::make_unique<ViewWindow>();
    QVERIFY(w->build(QString::fromLatin1(kScrolledContent)));
    w->view->verticalBar()->setValue(50);
    // w->content must not be used from here on. The view is asked instead, and its accessor has to
    // turn null on its own.
    delete w->content;
    QVERIFY(!w->view->content());
    QVERIFY(!w->view->widget());

    // Resizing, relayout, scrolling, finishLoad, painting and posted events would normally all
    // deal with the content. Each has to cope with there being none.
    w->window.resize(250, 190);
    VelQControlBase::relayoutChildren(&w->window);
    w->view->verticalBar()->setValue(10);
    w->view->finishLoad();
    renderWidget(w->view);
    QCoreApplication::processEvents();
    w.reset();
}

void tst_VelQScrollView::deletedByAScrollListener_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("wheel");
    QTest::newRow("vertical value") << true << false;
    QTest::newRow("horizontal value") << false << false;
    QTest::newRow("vertical wheel") << true << true;
    QTest::newRow("horizontal wheel") << false << true;
}

// A listener may delete the view from its slot, as it may the tab strip.
void tst_VelQScrollView::deletedByAScrollListener()
{
    QFETCH(bool, vertical);
    QFETCH(bool, wheel);
    ViewWindow w;
    QVERIFY(w.build(QString::fromLatin1(kScrolledContent)));
    // Tells whether the view is gone. w.view itself must not be used once the listener has run.
    QPointer<VelQScrollView> view = w.view;
    QList<QPoint> heard;
    // The delta is stored first and the delete is the last thing the slot does. The view is also
    // the context object, so the connection ends with it.
    connect(w.view, &VelQScrollView::scrollPosChanged, w.view, [&heard, view](int dx, int dy) {
        heard << QPoint(dx, dy);
        delete view.data();
    });
    if (wheel) {
        const QPoint at(20, 20);
        // An angle of 120 is one notch of a common mouse wheel; the negative sign scrolls down or
        // to the right.
        QWheelEvent event(at, w.view->viewport()->mapToGlobal(at), QPoint(),
                          vertical ? QPoint(0, -120) : QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w.view->viewport(), &event);
    } else {
        (vertical ? w.view->verticalScrollBar() : w.view->horizontalScrollBar())->setValue(50);
    }
    QVERIFY(view.isNull());
    // Exactly one signal: whatever runs on after the slot returns must not emit again for a view
    // that no longer exists.
    QCOMPARE(heard.size(), 1);
    // How far a notch scrolls depends on settings, so for the wheel only the direction is checked,
    // along with the other axis staying at 0. A value set on the bar has an exact delta, 0 - 50.
    QVERIFY(vertical ? heard.first().x() == 0 && heard.first().y() < 0
                     : heard.first().x() < 0 && heard.first().y() == 0);
    if (!wheel)
        QCOMPARE(heard.first(), vertical ? QPoint(0, -50) : QPoint(-50, 0));
    QCoreApplication::processEvents();
    // The window lost its only control in the middle of a scroll and must still paint at its full
    // size.
    QCOMPARE(renderWidget(&w.window).size(), w.window.size());
}

void tst_VelQScrollView::resizedWhileHidden_data()
{
    QTest::addColumn<QString>("hidden");
    QTest::newRow("the view hidden") << "view";
    QTest::newRow("its window hidden") << "window";
}

// Sizes given while nothing is shown take effect when it is shown, before
// anything is painted: the content spans the viewport and the range fits.
void tst_VelQScrollView::resizedWhileHidden()
{
    QFETCH(QString, hidden);
    ViewWindow w;
    QVERIFY(w.build(QStringLiteral(R"({"type":"qtcontainer","layout":{"x":0,"y":0,"r":0},"h":600,
        "style":[["red",0,0]]})")));
    w.view->verticalBar()->setValue(100);
    // The widget to hide and show again: the view alone or the whole window. The cast gives both
    // branches of the conditional one type.
    QWidget *shown = hidden == QLatin1String("view") ? static_cast<QWidget *>(w.view) : &w.window;
    shown->hide();
    // With only the view hidden, the view is resized directly and the window stays at 220 x 170.
    // Otherwise the window is resized and the view follows through its layout. Both ways the view
    // has to end at 300 x 250.
    if (shown == w.view)
        w.view->resize(300, 250);
    else
        w.window.resize(300, 250);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QCOMPARE(w.view->size(), QSize(300, 250));
    // Only the vertical bar shows, so the width loses 10 pixels and the height none. The range is
    // then 600 - 250 = 350, which still holds the value of 100.
    QCOMPARE(w.view->viewport()->size(), QSize(290, 250));
    QCOMPARE(w.content->size(), QSize(290, 600));
    QCOMPARE(w.view->horizontalBar()->maximum(), 0);
    QCOMPARE(w.view->verticalBar()->maximum(), 600 - 250);
    QCOMPARE(w.view->verticalBar()->value(), 100);
    QCOMPARE(w.content->pos(), QPoint(0, -100));
    // The content reaches the viewport's right edge.
    QCOMPARE(renderWidget(w.view).pixelColor(289, 5), red);
}

void tst_VelQScrollView::wrongKindsLoadTheRest()
{
    // Each wrong kind may cost only itself: a number for attr, a number among the children, a
    // string as thickness and a string for the container's attr. The style and the container still
    // have to load.
    auto view = buildView(QStringLiteral(R"({"type":"qtscrollview","attr":5,"style":[["blue",0,0]],
        "child":[5,{"type":"scrollbar","w":"9"},{"type":"qtcontainer","name":"c","attr":"x"}]})"));
    QVERIFY(view);
    // background is a single record, passed here as an array of length one.
    QCOMPARE(skinLetters(&view->d()->background, 1), QStringLiteral("b"));
    QVERIFY(view->content());
    // A thickness of the wrong kind reads as 0: bars without thickness.
    QCOMPARE(barThickness(view->verticalBar()), 0);
    QCOMPARE(barThickness(view->horizontalBar()), 0);

    // The child is an object here and not an array, so its container is not taken up. A number for
    // style leaves the built-in background, read as w. The assignment also deletes the first view.
    view = buildView(QStringLiteral(R"({"type":"qtscrollview","style":5,"child":{"type":"qtcontainer"}})"));
    QVERIFY(view);
    QCOMPARE(skinLetters(&view->d()->background, 1), QStringLiteral("w"));
    QVERIFY(!view->content());
}

QTEST_MAIN(tst_VelQScrollView)
#include "tst_velqscrollview.moc"
