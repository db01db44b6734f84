/*
 * Feeds mouse, hover and enabled changes to a control and checks which state its implementation
 * reaches and what the following paint is given. A probe implementation notes state and rectangle
 * at each draw, and a probe widget built on it takes real events, so a test sends events and then
 * compares the recorded lists. Showing a window paints too, so the lists are cleared after
 * exposure wherever exact contents matter. The last test calls the handlers directly on an
 * implementation that has no widget.
 */
#include "layout/velqcontrol.h"
#include "skin/velqcontrolbaseimpl.h"

#include "pointer.h"
#include "testdocument.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <json/value.h>

using namespace VelQtLib;

namespace {

// Records the state and rectangle of every draw.
class ProbeImpl : public VelQControlBaseImpl
{
public:
    explicit ProbeImpl(QWidget *owner)
        : VelQControlBaseImpl(owner)
    {
    }

    bool loadStyle(const Json::Value &node) { return beginLoad(&node); }

    void draw(QPainter *painter, const QRect &rect) override
    {
        states << state();
        rects << rect;
        painted = painter != nullptr && painter->isActive();
    }

    QVector<VelQControlState> states;
    QVector<QRect> rects;
    // Tells about the latest draw only, since each one overwrites it.
    bool painted = false;
};

class Probe : public VelQControl<QWidget, ProbeImpl>
{
public:
    // Big enough that the points used below, up to (12, 12), lie inside.
    Probe() { resize(40, 20); }
    QString typeName() const override { return QStringLiteral("qtprobe"); }
};

// sendEvent() delivers before it returns, so a repaint made by the handler is already recorded for
// the caller.
void sendHover(QWidget *widget, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class tst_VelQControlBaseImpl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void constructedState();
    void pressAndReleaseOverControl();
    void leavingDisabledControl();
    void reEnablingShowsNormalOnNextPaint();
    void paintCoversWholeControl();
    void nullOwnerIsHarmless();
};

void tst_VelQControlBaseImpl::init()
{
    VelQtTest::parkCursor();
}

void tst_VelQControlBaseImpl::constructedState()
{
    Probe probe;
    QCOMPARE(probe.d()->state(), StateNormal);
    QCOMPARE(probe.d()->owner(), &probe);
    // The owner is known but is not the QObject parent, so the object tree does not delete the
    // implementation.
    QVERIFY(probe.d()->parent() == nullptr);
    // ProbeImpl has no Q_OBJECT of its own, so its meta object is that of the base class.
    QCOMPARE(probe.d()->metaObject()->className(), "VelQtLib::VelQControlBaseImpl");
    const VelQtTest::TestNode node = VelQtTest::node("{}");
    QVERIFY(probe.d()->beginLoad(&node.root()));
    // An empty object is accepted as a node; a null one is refused with false.
    QVERIFY(!probe.d()->beginLoad(static_cast<const VelQNode *>(nullptr)));
}

void tst_VelQControlBaseImpl::pressAndReleaseOverControl()
{
    Probe probe;
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    ProbeImpl *impl = probe.d();
    // Drops the draws made while the window appeared, so the next comparison sees the hover
    // repaint alone.
    impl->states.clear();

    // Each change repaints at once, without waiting for the event loop.
    QTest::mouseMove(&probe, QPoint(5, 5));
    QCOMPARE(impl->states, (QVector<VelQControlState>{StateHover}));
    QTest::mousePress(&probe, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(impl->states.last(), StatePressed);
    QTest::mouseRelease(&probe, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(impl->states.last(), StateNormal);
    QCOMPARE(impl->state(), StateNormal);
    QVERIFY(impl->painted);

    // Still over the control, but hover only comes back by leave + enter.
    QTest::mouseMove(&probe, QPoint(12, 12));
    probe.repaint();
    QCOMPARE(impl->states.last(), StateNormal);
    // Looks only from the first press on: {Hover, Pressed, Normal, Normal} is cut to {Pressed,
    // Normal, Normal}, so the hover before the press does not count.
    QVERIFY(!impl->states.mid(impl->states.indexOf(StatePressed)).contains(StateHover));

    sendHover(&probe, QEvent::Leave);
    QCOMPARE(impl->states.last(), StateNormal);
    sendHover(&probe, QEvent::Enter);
    QCOMPARE(impl->states.last(), StateHover);
}

void tst_VelQControlBaseImpl::leavingDisabledControl()
{
    Probe probe;
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    sendHover(&probe, QEvent::Enter);
    probe.setEnabled(false);
    // Cleared after disabling, so that only the draw caused by the leave event remains.
    probe.d()->states.clear();

    sendHover(&probe, QEvent::Leave);
    QCOMPARE(probe.d()->state(), StateDisabled);
    // The leave still repaints once, but must not turn Disabled into Normal.
    QCOMPARE(probe.d()->states, (QVector<VelQControlState>{StateDisabled}));
}

void tst_VelQControlBaseImpl::reEnablingShowsNormalOnNextPaint()
{
    Probe probe;
    probe.setEnabled(false);
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    probe.repaint();
    QCOMPARE(probe.d()->states.last(), StateDisabled);

    // No event tells the implementation; the next paint reconciles.
    probe.setEnabled(true);
    // Until a paint happens the stored state lags behind the widget.
    QCOMPARE(probe.d()->state(), StateDisabled);
    probe.repaint();
    QCOMPARE(probe.d()->states.last(), StateNormal);
    QCOMPARE(probe.d()->state(), StateNormal);

    // Other states than Disabled are left alone by painting.
    probe.d()->setState(StatePressed);
    probe.repaint();
    QCOMPARE(probe.d()->states.last(), StatePressed);
}

void tst_VelQControlBaseImpl::paintCoversWholeControl()
{
    Probe probe;
    probe.resize(70, 30);
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    probe.d()->rects.clear();
    probe.repaint(QRect(5, 5, 10, 10));
    // The painted region was 10 x 10, yet the draw must get the full 70 x 30 rectangle, or a skin
    // would be laid out in the dirty part.
    QCOMPARE(probe.d()->rects, (QVector<QRect>{QRect(0, 0, 70, 30)}));

    // render() goes through the same path.
    QImage image(70, 30, QImage::Format_ARGB32);
    probe.render(&image);
    QCOMPARE(probe.d()->rects.last(), QRect(0, 0, 70, 30));
}

void tst_VelQControlBaseImpl::nullOwnerIsHarmless()
{
    ProbeImpl impl(nullptr);
    impl.onPaint(nullptr);
    // Without an owner there is no rectangle to paint, so draw() is not reached.
    QVERIFY(impl.states.isEmpty());
    impl.onEnter(nullptr);
    QCOMPARE(impl.state(), StateHover);
    impl.onMousePress(nullptr);
    QCOMPARE(impl.state(), StatePressed);
    impl.onMouseRelease(nullptr);
    QCOMPARE(impl.state(), StateNormal);
    impl.setState(StateHover);
    impl.onLeave(nullptr);
    // With no owner a leave changes nothing, while enter, press and release still set their
    // states.
    QCOMPARE(impl.state(), StateHover);
    impl.onMouseMove(nullptr);
    impl.onMouseDoubleClick(nullptr);
    impl.finishLoad();
    QVERIFY(impl.states.isEmpty());
}

QTEST_MAIN(tst_VelQControlBaseImpl)
#include "tst_velqcontrolbaseimpl.moc"
