#ifndef VELQTEST_INPUTTESTSUPPORT_H
#define VELQTEST_INPUTTESTSUPPORT_H

// Fixtures the text-input control tests share: parsed nodes, rendering onto
// a marker colour and counting pixels of a colour.

#include "resources/velqjson.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstring>

namespace InputTest {

constexpr QRgb kMarker = 0xFFFF00FF;

inline Json::Value parse(const QByteArray &text)
{
    Json::Value value;
    VelQtLib::VelQJson::parseDocument(text.constData(), std::size_t(text.size()), value);
    return value;
}

// The widget alone over the marker colour.
inline QImage render(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(kMarker);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A pixel "of" a colour: within `tolerance` on each channel, so the cores
// of anti-aliased glyphs count and their blended edges do not.
inline bool isNear(QRgb pixel, QRgb color, int tolerance = 60)
{
    return qAbs(qRed(pixel) - qRed(color)) < tolerance && qAbs(qGreen(pixel) - qGreen(color)) < tolerance
        && qAbs(qBlue(pixel) - qBlue(color)) < tolerance;
}

inline int countNear(const QImage &image, QRgb color, int tolerance = 60)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isNear(image.pixel(x, y), color, tolerance))
                ++count;
        }
    }
    return count;
}

// Bounding rectangle of the pixels near a colour.
inline QRect nearBounds(const QImage &image, QRgb color, int tolerance = 60)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isNear(image.pixel(x, y), color, tolerance))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

inline void sendPlainEvent(QWidget *widget, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace InputTest

#endif
