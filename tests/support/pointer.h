#ifndef VELQTEST_POINTER_H
#define VELQTEST_POINTER_H

#include <QCursor>
#include <QPoint>

namespace VelQtTest {

// Where the pointer waits between test functions: over no window.
inline QPoint parkedCursorPos()
{
    return QPoint(-1000, -1000);
}

// Moves the pointer off every window. A test that moves the pointer calls
// this from init(), so that no function finds the pointer where an earlier
// one left it: Qt sends no move for a move to where the pointer already is,
// and hover looks follow the pointer at paint time.
inline void parkCursor()
{
    QCursor::setPos(parkedCursorPos());
}

} // namespace VelQtTest

#endif
