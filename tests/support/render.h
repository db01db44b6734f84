#ifndef VELQTEST_RENDER_H
#define VELQTEST_RENDER_H

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

namespace VelQtTest {

// Renders `widget` and its children into an image filled with `background`
// beforehand and without the window background, so that pixels nobody
// paints keep that colour.
QImage renderWidget(QWidget *widget, const QColor &background = QColor(Qt::black));

// A pixel "of" a colour: within `tolerance` on each channel, so that the
// cores of anti-aliased glyphs count and their blended edges do not.
bool isNear(QRgb pixel, QRgb color, int tolerance = 60);
// The pixels near a colour: how many, and their bounding rectangle.
int countNear(const QImage &image, QRgb color, int tolerance = 60);
QRect nearBounds(const QImage &image, QRgb color, int tolerance = 60);
// Bounding rectangle of the pixels of exactly one colour.
QRect colorBounds(const QImage &image, QRgb color);

} // namespace VelQtTest

#endif
