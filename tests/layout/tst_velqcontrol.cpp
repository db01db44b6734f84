#include "layout/velqcontrol.h"
#include "skin/velqcontrolbaseimpl.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QtTest>

#include <json/value.h>

using namespace VelQtLib;

namespace {

// Notes what the Qt base had done by the time the implementation is told.
class HoverProbeImpl : public VelQControlBaseImpl
{
public:
    explicit HoverProbeImpl(QWidget *owner)
        : VelQControlBaseImpl(owner)
    {
    }

    bool loadStyle(const Json::Value &node) { return beginLoad(&node); }

    void onLeave(QEvent *event) override
    {
        ++leaves;
        activeAtLeave = static_cast<QMenuBar *>(owner())->activeAction();
        VelQControlBaseImpl::onLeave(event);
    }

    int leaves = 0;
    QAction *activeAtLeave = nullptr;
};

// QMenuBar keeps an enter/leave handler of its own, as QToolButton and
// QMenu do.
class MenuBarProbe : public VelQControl<QMenuBar, HoverProbeImpl>
{
public:
    MenuBarProbe() { setNativeMenuBar(false); }
    QString typeName() const override { return QStringLiteral("qtprobe"); }
};

} // namespace

class tst_VelQControl : public QObject
{
    Q_OBJECT

private slots:
    void hoverReachesTheQtBaseFirst();
};

void tst_VelQControl::hoverReachesTheQtBaseFirst()
{
    QWidget window;
    window.resize(300, 40);
    auto *bar = new MenuBarProbe;
    bar->setParent(&window);
    bar->setGeometry(0, 0, 300, 30);
    QAction *item = bar->addAction(QStringLiteral("One"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QPoint over = bar->actionGeometry(item).center();
    QMouseEvent move(QEvent::MouseMove, over, bar->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    QCOMPARE(bar->activeAction(), item);

    // QMenuBar lets go of the item it lit on leaving; the implementation
    // hears of the leave after that.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(bar, &leave);
    QCOMPARE(bar->activeAction(), static_cast<QAction *>(nullptr));
    QCOMPARE(bar->d()->leaves, 1);
    QCOMPARE(bar->d()->activeAtLeave, static_cast<QAction *>(nullptr));
}

QTEST_MAIN(tst_VelQControl)
#include "tst_velqcontrol.moc"
