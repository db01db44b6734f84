// Preloaded into a program by bench_startup: once the first top-level
// window has painted its first frame and control returns to the event
// loop, the process ends at once, so its run time is its start-up to the
// first painted frame. Teardown is left out on purpose: a start-up
// measure, not a shutdown one.

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

class FirstFrame : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()) {
            m_seen = true;
            // Queued: the rest of the frame (the children, the flush) is
            // painted before the event loop gets to this.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::fflush(stdout);
                    ::_exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_seen = false;
};

void install()
{
    qApp->installEventFilter(new FirstFrame);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
