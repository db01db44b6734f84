// The painting primitives of VelQControlBaseImpl. They change the painter's
// pen, brush, font and hints and leave them so; a caller that paints more
// afterwards picks up that state.

#include "skin/velqcontrolbaseimpl.h"

#include "resources/velqresourcemanager.h"

#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include <cmath>

namespace VelQtLib {

namespace {

QLinearGradient horizontalGradient(const VelQFillStyle &fill, int x, int w)
{
    QLinearGradient gradient(x, 0, x + w, 0);
    gradient.setColorAt(0, fill.color);
    gradient.setColorAt(1, fill.gradientColor);
    return gradient;
}

// Lines for the sides that are switched on, bottom first.
void drawBorderLines(QPainter *painter, const VelQFillStyle &fill, int x, int y, int w, int h)
{
    const int b = fill.borderSize;
    const int right = x + w - b;
    const int bottom = y + h - b;
    if (fill.bottomBorder)
        painter->drawLine(x, bottom, right, bottom);
    if (fill.topBorder)
        painter->drawLine(x, y, right, y);
    if (fill.rightBorder)
        painter->drawLine(right, y, right, bottom);
    if (fill.leftBorder)
        painter->drawLine(x, y, x, bottom);
}

bool hasFullBorder(const VelQFillStyle &fill)
{
    return fill.leftBorder && fill.topBorder && fill.rightBorder && fill.bottomBorder;
}

QTextOption textOption(const VelQTextStyle &style)
{
    // A default option keeps word wrapping on: unelided text wraps.
    QTextOption option;
    option.setAlignment(VelQControlBaseImpl::horizontalAlignment(style.hor)
                        | VelQControlBaseImpl::verticalAlignment(style.ver));
    return option;
}

int alignedPosition(int code, int origin, int extent, int size)
{
    switch (code) {
    case 0:
        return origin;
    case 1:
        return origin + (extent - size) / 2;
    case 2:
        return origin + extent - size;
    default:
        return 0;
    }
}

// The centre piece repeated at its own size from the target's top-left
// corner; the clip cuts the last column and row.
void tileCentre(QPainter *painter, const QImage &image, const QRect &target, const QRect &source)
{
    const int columns = int(std::ceil(float(target.width()) / float(source.width())));
    const int rows = int(std::ceil(float(target.height()) / float(source.height())));
    painter->save();
    painter->setClipRect(target, Qt::ReplaceClip);
    for (int row = 0; row < rows; ++row) {
        const qint64 top = qint64(target.top()) + qint64(row) * source.height();
        for (int column = 0; column < columns; ++column) {
            const qint64 left = qint64(target.left()) + qint64(column) * source.width();
            painter->drawImage(QPointF(qreal(left), qreal(top)), image, QRectF(source));
        }
    }
    painter->restore();
}

} // namespace

void VelQControlBaseImpl::drawSkin(QPainter *painter, const VelQSkinStyle &skin, const QRect &rect)
{
    drawSkin(painter, skin, rect.left(), rect.top(), rect.width(), rect.height());
}

void VelQControlBaseImpl::drawSkin(QPainter *painter, const VelQSkinStyle &skin, int x, int y, int w, int h)
{
    if (!painter || !skin.enabled)
        return;
    if (skin.fillOnly)
        drawFill(painter, skin.fill, x, y, w, h);
    else
        drawNinePatch(painter, skin.img, skin.slices, x, y, w, h);
}

void VelQControlBaseImpl::drawFill(QPainter *painter, const VelQFillStyle &fill, int x, int y, int w, int h)
{
    if (!painter)
        return;
    const int b = fill.borderSize;
    painter->setPen(QPen(QBrush(fill.borderColor, Qt::SolidPattern), b, Qt::SolidLine, Qt::SquareCap,
                         Qt::BevelJoin));
    const bool drawsBorder = fill.border && b != 0;

    if (fill.round != 0) {
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(x, y, w, h), fill.round, fill.round, Qt::AbsoluteSize);
        if (fill.gradient) {
            painter->fillPath(path, QBrush(horizontalGradient(fill, x, w)));
        } else {
            painter->setBrush(QBrush(fill.color));
            painter->fillPath(path, painter->brush());
        }
        if (!drawsBorder)
            return;
        if (hasFullBorder(fill)) {
            // The outline's roundness is in percent of the rectangle, x by
            // `round`, y by 25: what the old drawRoundRect() did.
            painter->drawRoundedRect(QRectF(QRect(x + b, y + b, w - 2 * b, h - 2 * b)), fill.round, 25,
                                     Qt::RelativeSize);
        } else {
            drawBorderLines(painter, fill, x, y, w, h);
        }
        return;
    }

    const QRect rect(x, y, w, h);
    if (fill.gradient) {
        painter->fillRect(rect, QBrush(horizontalGradient(fill, x, w)));
    } else {
        painter->setBrush(QBrush(fill.color));
        painter->fillRect(rect, painter->brush());
    }
    if (!drawsBorder)
        return;
    if (hasFullBorder(fill))
        painter->drawRect(QRect(x, y, w - b, h - b));
    else
        drawBorderLines(painter, fill, x, y, w, h);
}

void VelQControlBaseImpl::drawNinePatch(QPainter *painter, const VelQNinePatch &patch, int x, int y, int w, int h)
{
    drawNinePatch(painter, patch.img, patch.slices, x, y, w, h);
}

void VelQControlBaseImpl::drawNinePatch(QPainter *painter, const QString &name, const VelQImageSlices &s, int x,
                                        int y, int w, int h)
{
    if (!painter || w == 0 || h == 0)
        return;
    const QImage *image = VelQResourceManager::instance()->findImage(name);
    if (!image || image->isNull())
        return;
    const int iw = image->width();
    const int ih = image->height();
    const int L = s.left;
    const int R = s.right;
    const int T = s.top;
    const int B = s.bottom;

    // Edges are always stretched; a piece is drawn only when both its
    // target and its source are non-empty.
    const auto piece = [&](const QRect &target, const QRect &source) {
        if (target.isValid() && source.isValid())
            painter->drawImage(target, *image, source);
    };
    if (T != 0)
        piece(QRect(x + L, y, w - L - R, T), QRect(L, 0, iw - L - R, T));
    if (B != 0)
        piece(QRect(x + L, y + h - B, w - L - R, B), QRect(L, ih - B, iw - L - R, B));
    if (L != 0)
        piece(QRect(x, y + T, L, h - T - B), QRect(0, T, L, ih - T - B));
    if (R != 0)
        piece(QRect(x + w - R, y + T, R, h - T - B), QRect(iw - R, T, R, ih - T - B));
    if (T != 0 && L != 0)
        piece(QRect(x, y, L, T), QRect(0, 0, L, T));
    if (T != 0 && R != 0)
        piece(QRect(x + w - R, y, R, T), QRect(iw - R, 0, R, T));
    if (B != 0 && L != 0)
        piece(QRect(x, y + h - B, L, B), QRect(0, ih - B, L, B));
    if (B != 0 && R != 0)
        piece(QRect(x + w - R, y + h - B, R, B), QRect(iw - R, ih - B, R, B));

    const QRect centreTarget(x + L, y + T, w - L - R, h - T - B);
    const QRect centreSource(L, T, iw - L - R, ih - T - B);
    if (!centreTarget.isValid() || !centreSource.isValid())
        return;
    if (s.repeatCenter)
        tileCentre(painter, *image, centreTarget, centreSource);
    else
        painter->drawImage(centreTarget, *image, centreSource);
}

void VelQControlBaseImpl::drawIcon(QPainter *painter, const QString &name, const VelQIconPlacement &placement,
                                   const QRect &rect)
{
    drawIcon(painter, name, placement, rect.left(), rect.top(), rect.width(), rect.height());
}

void VelQControlBaseImpl::drawIcon(QPainter *painter, const QString &name, const VelQIconPlacement &p, int x,
                                   int y, int w, int h)
{
    if (!painter)
        return;
    const QImage *image = VelQResourceManager::instance()->findImage(name);
    if (!image || image->width() == 0 || image->height() == 0)
        return;
    const int left = alignedPosition(p.hor, x, w, image->width());
    const int top = alignedPosition(p.ver, y, h, image->height());
    painter->drawImage(left + p.x, top + p.y, *image);
}

void VelQControlBaseImpl::drawStyledText(QPainter *painter, const QString &text, const VelQTextStyle &style,
                                         const QRect &rect)
{
    drawStyledText(painter, text, style, rect.left(), rect.top(), rect.width(), rect.height(), style.isHor);
}

void VelQControlBaseImpl::drawStyledText(QPainter *painter, const QString &text, const VelQTextStyle &t, int x,
                                         int y, int w, int h, bool horizontal)
{
    if (!painter)
        return;
    painter->setBrush(QBrush(t.color));
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QTextOption option = textOption(t);
    const QFont font = fontFromTextStyle(t);

    if (horizontal) {
        const QRectF textRect(QRect(x + t.x, y + t.y, w - t.x, h - t.y));
        painter->setPen(QPen(t.color));
        painter->setFont(font);
        if (t.elideMode == Qt::ElideNone)
            painter->drawText(textRect, text, option);
        else
            painter->drawText(textRect, QFontMetrics(font).elidedText(text, Qt::ElideRight, w - 2), option);
        return;
    }

    // Vertical text is laid out horizontally in an image of the transposed
    // size, then drawn turned by 90 degrees so that it reads top to bottom.
    if (w <= 0 || h <= 0)
        return;
    QImage image(h, w, QImage::Format_ARGB32);
    if (image.isNull())
        return;
    image.fill(0);
    {
        QPainter imagePainter(&image);
        imagePainter.setPen(QPen(t.color));
        imagePainter.setFont(font);
        imagePainter.drawText(QRectF(0, 0, h, w), text, option);
    }
    painter->save();
    painter->rotate(90);
    // Rotated, (u, v) lands on (-v, u): the image's top-left corner goes to
    // the target's top-right corner.
    painter->drawImage(QPointF(y, -(qreal(x) + w)), image);
    painter->restore();
}

QSize VelQControlBaseImpl::textExtent(const VelQTextStyle &style, const QString &text)
{
    const QFontMetrics metrics(fontFromTextStyle(style));
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

Qt::Alignment VelQControlBaseImpl::horizontalAlignment(int code)
{
    switch (code) {
    case 0:
        return Qt::AlignLeft;
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    default:
        return Qt::Alignment();
    }
}

Qt::Alignment VelQControlBaseImpl::verticalAlignment(int code)
{
    switch (code) {
    case 0:
        return Qt::AlignTop;
    case 1:
        return Qt::AlignVCenter;
    case 2:
        return Qt::AlignBottom;
    default:
        return Qt::Alignment();
    }
}

} // namespace VelQtLib
