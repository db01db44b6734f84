#ifndef VELQTEST_INPUTTESTSUPPORT_H
#define VELQTEST_INPUTTESTSUPPORT_H

// Fixtures the text-input control tests share: parsed nodes, rendering onto
// a marker colour and counting pixels of a colour.

#include "render.h"
#include "testdocument.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace InputTest {

using VelQtTest::countNear;
using VelQtTest::isNear;
using VelQtTest::nearBounds;
using VelQtTest::parse;

constexpr QRgb kMarker = 0xFFFF00FF;

// The widget alone over the marker colour.
inline QImage render(QWidget *widget)
{
    return VelQtTest::renderWidget(widget, QColor::fromRgba(kMarker));
}

inline void sendPlainEvent(QWidget *widget, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace InputTest

#endif
