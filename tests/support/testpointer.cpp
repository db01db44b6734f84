// Linked into every test binary beside testfonts.cpp: the pointer starts
// over no window. On the offscreen platform it starts at (0, 0), where every
// top-level widget is shown, and Qt 6 sends a widget shown under the pointer
// an enter event (Qt 5 does not), so a test's first window would start
// hovered.

#include "pointer.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

void parkPointer()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        VelQtTest::parkCursor();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(parkPointer)
