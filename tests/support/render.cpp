/*
 * Paints a widget into an image and then searches images by colour, either within a tolerance or
 * exactly. Both bounds searches grow a rectangle pixel by pixel and return a null one when nothing
 * matches.
 */
#include "render.h"

namespace VelQtTest {

QImage renderWidget(QWidget *widget, const QColor &background)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(background);
    // These flags replace the default set, whose DrawWindowBackground could paint over the fill.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool isNear(QRgb pixel, QRgb color, int tolerance)
{
    // The comparison is strict: at tolerance 60 a difference of 59 passes and 60 fails. Alpha is
    // ignored.
    return qAbs(qRed(pixel) - qRed(color)) < tolerance && qAbs(qGreen(pixel) - qGreen(color)) < tolerance
        && qAbs(qBlue(pixel) - qBlue(color)) < tolerance;
}

int countNear(const QImage &image, QRgb color, int tolerance)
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

QRect nearBounds(const QImage &image, QRgb color, int tolerance)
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

QRect colorBounds(const QImage &image, QRgb color)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Unlike isNear(), this compares alpha too.
            if (image.pixel(x, y) == color)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace VelQtTest
