// Preloaded into a program by the install tests. Once the event loop runs
// and a top-level window is shown and exposed, it renders that window,
// reports its size and the colours at the points asked for, optionally
// saves the picture, and closes the window, so a program that quits on
// its last window ends with its own exit code.
//
// Environment:
//   VELQ_FRAME_POINTS  "x,y x,y ..." window coordinates to report
//   VELQ_FRAME_IMAGE   where to save the rendered window as PNG (optional)
//
// Output on stdout:
//   frame <width> <height>    or "frame none" when no window came up
//   pixel <x>,<y> <#rrggbb>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

// Some 5 s at 50 ms a try.
constexpr int MaxTries = 100;
int g_tries = 0;

void report(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QWidget *shownWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        QWindow *handle = widget->windowHandle();
        if (widget->isVisible() && handle && handle->isExposed())
            return widget;
    }
    return nullptr;
}

void renderAndClose()
{
    QWidget *window = shownWindow();
    if (!window) {
        if (++g_tries < MaxTries) {
            QTimer::singleShot(50, renderAndClose);
            return;
        }
        report("frame none");
        std::exit(3);
    }
    const QImage frame = window->grab().toImage();
    report("frame " + QByteArray::number(frame.width()) + ' ' + QByteArray::number(frame.height()));
    const QString points = QString::fromLocal8Bit(qgetenv("VELQ_FRAME_POINTS"));
    for (const QString &point : points.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList xy = point.split(QLatin1Char(','));
        if (xy.size() != 2)
            continue;
        const QPoint p(xy.at(0).toInt(), xy.at(1).toInt());
        const QByteArray colour = frame.rect().contains(p) ? QColor(frame.pixel(p)).name().toLatin1() : "outside";
        report("pixel " + point.toLatin1() + ' ' + colour);
    }
    const QString image = QString::fromLocal8Bit(qgetenv("VELQ_FRAME_IMAGE"));
    if (!image.isEmpty())
        frame.save(image);
    window->close();
}

void armTimer()
{
    // Runs once the program's exec() processes events.
    QTimer::singleShot(0, renderAndClose);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(armTimer)
