#ifndef VELQTEST_PAINTCOUNTER_H
#define VELQTEST_PAINTCOUNTER_H

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace VelQtTest {

// Counts the paint events `widget` receives from now on, for tests that a
// control falls quiet once painted.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace VelQtTest

#endif
