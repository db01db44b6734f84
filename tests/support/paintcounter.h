#ifndef VELQTEST_PAINTCOUNTER_H
#define VELQTEST_PAINTCOUNTER_H

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

namespace VelQtTest {

// Counts the paint events `widget` receives from now on, and gathers the
// region they cover, for tests that a control falls quiet once painted or
// that a change asks for a paint.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }

    int count = 0;
    QRegion region;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            region += static_cast<QPaintEvent *>(event)->region();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace VelQtTest

#endif
