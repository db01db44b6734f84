// A client-shaped program that leaks on purpose: it builds a library window,
// shows it on whatever platform it is given (xcb under Xvfb, or offscreen),
// drops one QObject and one plain block without freeing them and ends its
// event loop normally. Run by planted-leak.sh under the sanitizer build's
// test environment, which must report both leaks: whatever that environment
// does about system libraries must not hide ours.

#include "velqtlib.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Kept out of line so the leak report names them.
// A QObject, not a widget: Qt keeps every widget in a list of its own, so a
// lost widget is still reachable and no leak.
__attribute__((noinline)) QObject *plantedLeakObject()
{
    auto *object = new QObject;
    object->setObjectName(QStringLiteral("planted"));
    return object;
}

__attribute__((noinline)) void *plantedLeakBlock()
{
    void *block = std::malloc(4096);
    std::memset(block, 0x5a, 4096);
    return block;
}

// The pointers leave the program's reach only through this volatile, so the
// optimiser cannot drop the allocations.
void *volatile g_sink = nullptr;

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    VelQtLib::initializeLibrary();

    QWidget window;
    window.resize(200, 100);
    window.show();

    // "--clean" runs the same program without the leaks: it must pass, so
    // that a report in the other run can only come from what was planted.
    const bool plant = !(argc > 1 && std::strcmp(argv[1], "--clean") == 0);
    QTimer::singleShot(200, &app, [&] {
        if (plant) {
            g_sink = plantedLeakObject();
            g_sink = plantedLeakBlock();
            g_sink = nullptr;
        }
        window.close();
        app.quit();
    });
    const int code = app.exec();
    std::printf("event loop ended with %d\n", code);
    return code;
}
