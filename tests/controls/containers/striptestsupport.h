#ifndef VELQTEST_STRIPTESTSUPPORT_H
#define VELQTEST_STRIPTESTSUPPORT_H

// Shared by the strip, menu bar, canvas and splitter tests: the colour
// styles of the item-view tests, synthetic mouse input and a watch on Qt's
// warnings, which count as failures of the test that caused them.

#include "../views/viewtestsupport.h"
#include "qtwarningwatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>

namespace StripTest {

using namespace VelQtTest;

// Call in initTestCase; check takeWarnings() is empty in cleanup.
inline void watchWarnings()
{
    watchQtWarnings();
}

inline QStringList takeWarnings()
{
    QStringList taken;
    taken.swap(recordedQtWarnings());
    return taken;
}

// One mouse event delivered straight to `widget`, as the implicit grab
// would; presses and releases with the left button, moves with `buttons`.
inline bool sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos,
                      Qt::MouseButtons buttons = Qt::NoButton)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        buttons |= Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    return QCoreApplication::sendEvent(widget, &event);
}

inline void sendLeave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// One letter per point, by the colour there: r g b y for the colour
// styles, m for the unpainted marker, ? for anything else.
inline QString lettersAt(const QImage &image, const QList<QPoint> &points)
{
    QString letters;
    for (const QPoint &p : points) {
        const QColor c = image.pixelColor(p);
        letters += c == red       ? 'r'
            : c == green          ? 'g'
            : c == blue           ? 'b'
            : c == yellow         ? 'y'
            : c == magenta        ? 'm'
                                  : '?';
    }
    return letters;
}

// Pixels of `area` that are none of `allowed`.
inline int foreignPixels(const QImage &image, const QRect &area, const QList<QColor> &allowed)
{
    int count = 0;
    const QRect scan = area & image.rect();
    for (int y = scan.top(); y <= scan.bottom(); ++y)
        for (int x = scan.left(); x <= scan.right(); ++x)
            count += allowed.contains(image.pixelColor(x, y)) ? 0 : 1;
    return count;
}

// Bounding rectangle of the pixels of exactly `colour`.
inline QRect colorBoundsOf(const QImage &image, const QColor &colour)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace StripTest

#endif
