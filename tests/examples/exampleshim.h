#ifndef VELQTLIB_TESTS_EXAMPLESHIM_H
#define VELQTLIB_TESTS_EXAMPLESHIM_H

// What the helpers preloaded into the examples share: a line of report on
// stdout, the example's window, and waiting for it to be shown.

#include <QApplication>
#include <QByteArray>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace ExampleShim {

// One line, flushed at once: the program's own lines come in between.
inline void report(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

inline QWidget *exampleWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->inherits("VelQtLib::VelQWindow"))
            return widget;
    }
    return nullptr;
}

// Calls `then` with the example's window once it is exposed and active (so
// key events reach it), polling every 50 ms; after five seconds with
// whatever there is, which may be null.
template<typename Then>
void whenShown(Then then, int polls = 0)
{
    QWidget *window = exampleWindow();
    const QWindow *handle = window ? window->windowHandle() : nullptr;
    if ((!handle || !handle->isExposed() || !handle->isActive()) && polls < 100) {
        QTimer::singleShot(50, [then, polls] { whenShown(then, polls + 1); });
        return;
    }
    then(handle ? window : nullptr);
}

} // namespace ExampleShim

#endif
