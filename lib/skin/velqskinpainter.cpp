#include "skin/velqskinpainter.h"

#include "resources/velqresourcemanager.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextOption>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <unordered_map>

namespace VelQtLib {

namespace {

// Style offsets, borders and slices are whatever a document says, so sums
// of them are taken in 64 bits. Coordinates beyond this limit never reach
// a device; pulling them in keeps Qt's own int arithmetic (a QRect keeps
// x + w - 1, raster blits round positions to int) from overflowing.
constexpr qint64 kCoordinateLimit = INT_MAX / 4;

int bounded(qint64 value)
{
    return int(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

// QRect(x, y, w, h) with its edges bounded; the same rectangle whenever
// the edges are in range, also an empty or inverted one.
QRect boundedRect(qint64 x, qint64 y, qint64 w, qint64 h)
{
    const int left = bounded(x);
    const int top = bounded(y);
    return QRect(left, top, bounded(x + w) - left, bounded(y + h) - top);
}

QLinearGradient horizontalGradient(const VelQFillStyle &fill, int x, int w)
{
    QLinearGradient gradient(x, 0, qreal(x) + w, 0);
    gradient.setColorAt(0, fill.color);
    gradient.setColorAt(1, fill.gradientColor);
    return gradient;
}

// The format of the image that the raster engine of `painter` paints into
// (a widget's backing store, a QImage); Format_Invalid for any other
// engine or device.
QImage::Format rasterFormat(const QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return QImage::Format_Invalid;
    const QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return QImage::Format_Invalid;
    return static_cast<const QImage *>(device)->format();
}

// A transform of at most `kind` (a translation, a scale) whose offsets are
// whole pixels.
bool isWholePixelTransform(const QTransform &transform, QTransform::TransformationType kind)
{
    return transform.type() <= kind && transform.dx() == std::floor(transform.dx())
        && transform.dy() == std::floor(transform.dy());
}

// Whether a one-pixel square-capped line drawn by `painter` covers exactly
// the pixels from one end to the other, both included, as a filled
// rectangle does: so on the raster engine into a 32-bit image, without
// antialiasing, scaling or a fractional offset. The rectangle is the same
// pixels without the stroker's span per pixel.
bool linesFillAsRectangles(QPainter *painter)
{
    if (painter->testRenderHint(QPainter::Antialiasing)
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    switch (rasterFormat(painter)) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        return false;
    }
    return isWholePixelTransform(painter->deviceTransform(), QTransform::TxTranslate);
}

// Lines for the sides that are switched on, bottom first.
void drawBorderLines(QPainter *painter, const VelQFillStyle &fill, int x, int y, int w, int h)
{
    const int b = fill.borderSize;
    const int right = bounded(qint64(x) + w - b);
    const int bottom = bounded(qint64(y) + h - b);
    const bool asRectangles = b == 1 && linesFillAsRectangles(painter);
    const auto line = [painter, asRectangles, &fill](int x1, int y1, int x2, int y2) {
        if (!asRectangles) {
            painter->drawLine(x1, y1, x2, y2);
            return;
        }
        const int left = qMin(x1, x2);
        const int top = qMin(y1, y2);
        painter->fillRect(QRect(left, top, qMax(x1, x2) - left + 1, qMax(y1, y2) - top + 1), fill.borderColor);
    };
    if (fill.bottomBorder)
        line(x, bottom, right, bottom);
    if (fill.topBorder)
        line(x, y, right, y);
    if (fill.rightBorder)
        line(right, y, right, bottom);
    if (fill.leftBorder)
        line(x, y, x, bottom);
}

bool hasFullBorder(const VelQFillStyle &fill)
{
    return fill.leftBorder && fill.topBorder && fill.rightBorder && fill.bottomBorder;
}

QTextOption textOption(const VelQTextStyle &style)
{
    // A default option keeps word wrapping on: unelided text wraps.
    QTextOption option;
    option.setAlignment(VelQSkinPainter::horizontalAlignment(style.hor)
                        | VelQSkinPainter::verticalAlignment(style.ver));
    return option;
}

qint64 alignedPosition(int code, qint64 origin, qint64 extent, qint64 size)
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

// The part of `target` that can reach the painter's device, in logical
// coordinates. Tiles outside it would all be clipped away; a huge target
// over a tiny piece would otherwise mean billions of draws.
QRect reachableArea(QPainter *painter, const QRect &target)
{
    const QPaintEngine *engine = painter->paintEngine();
    // The engine's device is the real target, also while a widget is
    // rendered into an image.
    const QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device)
        return QRect();
    bool invertible = false;
    const QTransform toLogical = painter->deviceTransform().inverted(&invertible);
    if (!invertible)
        return QRect();
    const QRectF deviceArea(0, 0, device->width(), device->height());
    return target & toLogical.mapRect(deviceArea).toAlignedRect().adjusted(-1, -1, 1, 1);
}

// The centre piece repeated at its own logical size (`tile`) from the
// target's top-left corner; the clip cuts the last column and row.
void tileCentre(QPainter *painter, const QImage &image, const QRect &target, const QRect &source, const QSizeF &tile)
{
    const int columns = int(std::ceil(float(target.width()) / float(tile.width())));
    const int rows = int(std::ceil(float(target.height()) / float(tile.height())));
    const QRect reachable = reachableArea(painter, target);
    if (reachable.isEmpty())
        return;
    const auto firstTile = [](int from, int origin, qreal size) { return int(qreal(qint64(from) - origin) / size); };
    const int firstColumn = firstTile(reachable.left(), target.left(), tile.width());
    const int lastColumn = qMin(columns - 1, firstTile(reachable.right(), target.left(), tile.width()));
    const int firstRow = firstTile(reachable.top(), target.top(), tile.height());
    const int lastRow = qMin(rows - 1, firstTile(reachable.bottom(), target.top(), tile.height()));
    painter->save();
    painter->setClipRect(target, Qt::ReplaceClip);
    for (int row = firstRow; row <= lastRow; ++row) {
        const qreal top = target.top() + row * tile.height();
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const qreal left = target.left() + column * tile.width();
            painter->drawImage(QRectF(QPointF(left, top), tile), image, QRectF(source));
        }
    }
    painter->restore();
}

// The horizontal text as shown, into the box of a w x h rectangle, with
// the painter set up for it.
void drawShownText(QPainter *painter, const QString &shown, const VelQTextStyle &t, int x, int y, int w, int h)
{
    const QRectF box(boundedRect(qint64(x) + t.x, qint64(y) + t.y, qint64(w) - t.x, qint64(h) - t.y));
    painter->drawText(box, shown, textOption(t));
}

// Images with alpha come out of Qt's PNG reader as ARGB32. Qt's raster
// engine blends and scales ARGB32_Premultiplied images on fast paths (the
// way it draws every QPixmap), but an ARGB32 image on a generic one that
// converts every pixel in every draw and, stretched, fills a transformed
// texture: a corner or an icon costs three times, a stretched piece twice
// what it costs premultiplied. So such an image is drawn from a
// premultiplied copy, made once per image, where the raster engine puts
// pixels on whole device pixels without smoothing, into a premultiplied
// or opaque image; anywhere else it is drawn as read. A piece drawn at its
// own size gets the very pixels the image gives; a stretched one may take
// the neighbouring source pixel where a device pixel's centre falls right
// between two, since the two scalers round such ties apart (a test holds
// Qt to both).
// Bench row "render" (2,029 controls, 728 nine-patches drawn): the ratio
// to QUiLoader is about 1.10 without the copies and 1.03 with them.
bool drawsFromCopies(const QPainter *painter)
{
    if (painter->testRenderHint(QPainter::SmoothPixmapTransform)
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    // Into a straight (not premultiplied) ARGB32 image the two blend apart.
    const QImage::Format format = rasterFormat(painter);
    return (format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32)
        && isWholePixelTransform(painter->deviceTransform(), QTransform::TxScale);
}

// The copies, per thread (painting into images is allowed on any thread),
// by the image's cache key, which changes with its pixels. Copies of
// images the resource manager has dropped stay until the bound clears
// them all.
constexpr qint64 kCopyBytes = 32 * 1024 * 1024;

struct DrawingCopies
{
    std::unordered_map<qint64, QImage> images;
    qint64 bytes = 0;
};

// What `painter` draws `image` from: its premultiplied copy, or the image.
QImage drawingCopy(const QPainter *painter, const QImage &image)
{
    if (image.format() != QImage::Format_ARGB32 || !drawsFromCopies(painter))
        return image;
    thread_local DrawingCopies copies;
    const auto found = copies.images.find(image.cacheKey());
    if (found != copies.images.end())
        return found->second;
    const qint64 size = qint64(image.bytesPerLine()) * image.height();
    if (size > kCopyBytes)
        return image;
    if (copies.bytes + size > kCopyBytes) {
        copies.images.clear();
        copies.bytes = 0;
    }
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    copy.setDevicePixelRatio(image.devicePixelRatio());
    copies.bytes += size;
    return copies.images.emplace(image.cacheKey(), copy).first->second;
}

// Elided texts, per thread, by everything the result depends on: the text,
// the font as the painter holds it, the device's resolution, the mode and
// the width. So a restyle, a new font, a resize and a new text
// all find their own entry, and an entry never needs to be taken back;
// only a change of the installed fonts, which can change any text's
// width, clears them (by a generation the GUI thread counts).
// Bench row "render": without them the first render shapes the text of
// every button and check box twice (the benchmark's 1,352 show 65 texts),
// and the ratio to QUiLoader is about 1.13 instead of 1.03.
struct ElideKey
{
    QString text;
    QFont font;
    int dpi;
    int mode;
    int width;

    bool operator==(const ElideKey &other) const
    {
        return width == other.width && mode == other.mode && dpi == other.dpi && text == other.text
            && font == other.font;
    }
};

struct ElideKeyHash
{
    std::size_t operator()(const ElideKey &key) const
    {
        const std::size_t numbers = (std::size_t(uint(key.width)) * 31u + std::size_t(uint(key.mode))) * 131u
            + std::size_t(uint(key.dpi));
        return std::size_t(qHash(key.text)) ^ (std::size_t(qHash(key.font)) * 7u) ^ numbers;
    }
};

// Enough for every text a large window shows at once, grids apart (they
// keep their own).
constexpr std::size_t kElidedTexts = 4096;

std::atomic<int> g_fontGeneration{0};

// Counts the changes of the installed fonts, once there is an application.
void followFontDatabase()
{
    static std::atomic<QGuiApplication *> followed{nullptr};
    QGuiApplication *app = qGuiApp;
    if (!app || followed.load(std::memory_order_acquire) == app)
        return;
    QGuiApplication *expected = followed.load();
    if (!followed.compare_exchange_strong(expected, app))
        return;
    QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { ++g_fontGeneration; });
    // A later application is followed anew.
    QObject::connect(app, &QObject::destroyed, [] { followed.store(nullptr); });
}

struct ElidedTexts
{
    std::unordered_map<ElideKey, QString, ElideKeyHash> texts;
    int generation = 0;
};

// QFontMetrics(font, device).elidedText(text, mode, width), kept.
QString keptElidedText(const QFont &font, const QPaintDevice *device, const QString &text, Qt::TextElideMode mode,
                       int width)
{
    // A painter that is not painting has no device.
    if (!device)
        return QFontMetrics(font).elidedText(text, mode, width);
    followFontDatabase();
    thread_local ElidedTexts cache;
    const int generation = g_fontGeneration.load(std::memory_order_relaxed);
    if (cache.generation != generation || cache.texts.size() >= kElidedTexts) {
        cache.texts.clear();
        cache.generation = generation;
    }
    ElideKey key{text, font, device->logicalDpiY(), int(mode), width};
    const auto found = cache.texts.find(key);
    if (found != cache.texts.end())
        return found->second;
    const QString shown = QFontMetrics(font, device).elidedText(text, mode, width);
    cache.texts.emplace(std::move(key), shown);
    return shown;
}

} // namespace

namespace VelQSkinPainter {

void drawSkin(QPainter *painter, const VelQSkinStyle &skin, const QRect &rect)
{
    drawSkin(painter, skin, rect.left(), rect.top(), rect.width(), rect.height());
}

void drawSkin(QPainter *painter, const VelQSkinStyle &skin, int x, int y, int w, int h)
{
    if (!painter || !skin.enabled)
        return;
    if (skin.fillOnly)
        drawFill(painter, skin.fill, x, y, w, h);
    else
        drawNinePatch(painter, skin.img, skin.slices, x, y, w, h);
}

bool paintsOpaquely(const VelQSkinStyle &skin)
{
    // The border is drawn over the fill, inside its rectangle.
    const VelQFillStyle &fill = skin.fill;
    const auto opaque = [](const QColor &color) { return color.isValid() && color.alpha() == 255; };
    return skin.enabled && skin.fillOnly && fill.round == 0 && opaque(fill.color)
        && (!fill.gradient || opaque(fill.gradientColor));
}

void drawFill(QPainter *painter, const VelQFillStyle &fill, int x, int y, int w, int h)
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
            painter->drawRoundedRect(QRectF(boundedRect(qint64(x) + b, qint64(y) + b, qint64(w) - 2 * qint64(b),
                                                        qint64(h) - 2 * qint64(b))),
                                     fill.round, 25, Qt::RelativeSize);
        } else {
            drawBorderLines(painter, fill, x, y, w, h);
        }
        return;
    }

    const QRect rect = boundedRect(x, y, w, h);
    if (fill.gradient) {
        painter->fillRect(rect, QBrush(horizontalGradient(fill, x, w)));
    } else {
        painter->setBrush(QBrush(fill.color));
        painter->fillRect(rect, painter->brush());
    }
    if (!drawsBorder)
        return;
    if (hasFullBorder(fill))
        painter->drawRect(boundedRect(x, y, qint64(w) - b, qint64(h) - b));
    else
        drawBorderLines(painter, fill, x, y, w, h);
}

void drawNinePatch(QPainter *painter, const VelQNinePatch &patch, int x, int y, int w, int h)
{
    drawNinePatch(painter, patch.img, patch.slices, x, y, w, h);
}

void drawNinePatch(QPainter *painter, const QString &name, const VelQImageSlices &s, int x, int y, int w, int h)
{
    if (!painter || w == 0 || h == 0)
        return;
    const QImage *found = imageFor(painter, name);
    if (!found || found->isNull())
        return;
    const QImage drawn = drawingCopy(painter, *found);
    const QImage *image = &drawn;
    // Slices and targets are logical pixels; an image of ratio k is cut at k
    // times the slices, so a 2x variant keeps its corners' logical size.
    const qint64 k = qMax(1, qRound(image->devicePixelRatio()));
    const qint64 iw = image->width();
    const qint64 ih = image->height();
    const qint64 L = s.left;
    const qint64 R = s.right;
    const qint64 T = s.top;
    const qint64 B = s.bottom;
    const qint64 kL = k * L;
    const qint64 kR = k * R;
    const qint64 kT = k * T;
    const qint64 kB = k * B;
    const qint64 X = x;
    const qint64 Y = y;
    const qint64 W = w;
    const qint64 H = h;

    // Edges are always stretched; a piece is drawn only when both its
    // target and its source are non-empty.
    const auto piece = [&](const QRect &target, const QRect &source) {
        if (target.isValid() && source.isValid())
            painter->drawImage(target, *image, source);
    };
    if (T != 0)
        piece(boundedRect(X + L, Y, W - L - R, T), boundedRect(kL, 0, iw - kL - kR, kT));
    if (B != 0)
        piece(boundedRect(X + L, Y + H - B, W - L - R, B), boundedRect(kL, ih - kB, iw - kL - kR, kB));
    if (L != 0)
        piece(boundedRect(X, Y + T, L, H - T - B), boundedRect(0, kT, kL, ih - kT - kB));
    if (R != 0)
        piece(boundedRect(X + W - R, Y + T, R, H - T - B), boundedRect(iw - kR, kT, kR, ih - kT - kB));
    if (T != 0 && L != 0)
        piece(boundedRect(X, Y, L, T), boundedRect(0, 0, kL, kT));
    if (T != 0 && R != 0)
        piece(boundedRect(X + W - R, Y, R, T), boundedRect(iw - kR, 0, kR, kT));
    if (B != 0 && L != 0)
        piece(boundedRect(X, Y + H - B, L, B), boundedRect(0, ih - kB, kL, kB));
    if (B != 0 && R != 0)
        piece(boundedRect(X + W - R, Y + H - B, R, B), boundedRect(iw - kR, ih - kB, kR, kB));

    const QRect centreTarget = boundedRect(X + L, Y + T, W - L - R, H - T - B);
    const QRect centreSource = boundedRect(kL, kT, iw - kL - kR, ih - kT - kB);
    if (!centreTarget.isValid() || !centreSource.isValid())
        return;
    if (s.repeatCenter)
        tileCentre(painter, *image, centreTarget, centreSource, QSizeF(centreSource.size()) / qreal(k));
    else
        piece(centreTarget, centreSource);
}

void drawIcon(QPainter *painter, const QString &name, const VelQIconPlacement &placement, const QRect &rect)
{
    drawIcon(painter, name, placement, rect.left(), rect.top(), rect.width(), rect.height());
}

void drawIcon(QPainter *painter, const QString &name, const VelQIconPlacement &p, int x, int y, int w, int h)
{
    if (!painter)
        return;
    const QImage *image = imageFor(painter, name);
    if (!image || image->width() == 0 || image->height() == 0)
        return;
    const QSize size = VelQResourceManager::logicalSize(*image);
    const qint64 left = alignedPosition(p.hor, x, w, size.width());
    const qint64 top = alignedPosition(p.ver, y, h, size.height());
    // At its logical size: a 2x variant puts all of its pixels on the device.
    const QSizeF covered = QSizeF(image->size()) / image->devicePixelRatio();
    painter->drawImage(QRectF(QPointF(bounded(left + p.x), bounded(top + p.y)), covered),
                       drawingCopy(painter, *image));
}

void drawStyledText(QPainter *painter, const QString &text, const VelQTextStyle &style, const QRect &rect)
{
    drawStyledText(painter, text, style, rect.left(), rect.top(), rect.width(), rect.height(), style.isHor);
}

int elideWidth(int w)
{
    return bounded(qint64(w) - 2);
}

void setUpTextPainter(QPainter *painter, const VelQTextStyle &t, const QFont &font)
{
    painter->setBrush(QBrush(t.color));
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setPen(QPen(t.color));
    painter->setFont(font);
}

void drawElidedText(QPainter *painter, const QString &shown, const VelQTextStyle &t, const QFont &font, int x, int y,
                    int w, int h)
{
    if (!painter)
        return;
    setUpTextPainter(painter, t, font);
    drawShownText(painter, shown, t, x, y, w, h);
}

QStaticText preparedText(const QString &shown, const VelQTextStyle &t, const QFont &font, int w)
{
    QStaticText text(shown);
    text.setTextFormat(Qt::PlainText);
    // The box's own alignment across, as drawText places lines in it; the
    // vertical place is the painter's.
    QTextOption option = textOption(t);
    option.setAlignment(horizontalAlignment(t.hor));
    text.setTextOption(option);
    text.setTextWidth(boundedRect(t.x, 0, qint64(w) - t.x, 0).width());
    text.prepare(QTransform(), font);
    return text;
}

void drawPreparedText(QPainter *painter, const QStaticText &text, const VelQTextStyle &t, const QFont &font, int x,
                      int y, int w, int h)
{
    if (!painter)
        return;
    setUpTextPainter(painter, t, font);
    const QRectF box(boundedRect(qint64(x) + t.x, qint64(y) + t.y, qint64(w) - t.x, qint64(h) - t.y));
    const QSizeF size = text.size();
    qreal top = box.top();
    const Qt::Alignment vertical = verticalAlignment(t.ver);
    if (vertical & Qt::AlignBottom)
        top += box.height() - size.height();
    else if (vertical & Qt::AlignVCenter)
        top += (box.height() - size.height()) / 2;
    // drawText clips to its box; only a text that overflows it shows that.
    const bool overflows = size.height() > box.height() || size.width() > box.width();
    if (overflows) {
        painter->save();
        painter->setClipRect(box, Qt::IntersectClip);
    }
    painter->drawStaticText(QPointF(box.left(), top), text);
    if (overflows)
        painter->restore();
}

void drawStyledText(QPainter *painter, const QString &text, const VelQTextStyle &t, int x, int y, int w, int h,
                    bool horizontal)
{
    if (!painter)
        return;
    const QFont font = fontFromTextStyle(t);

    if (horizontal) {
        setUpTextPainter(painter, t, font);
        // Measured in the font as the painter draws it, which shares its
        // font engine with the drawing: a font of its own made the client
        // match 16 fonts before its first frame instead of 11.
        const QString shown = t.elideMode == Qt::ElideNone
            ? text
            : keptElidedText(painter->font(), painter->device(), text, Qt::ElideRight, elideWidth(w));
        drawShownText(painter, shown, t, x, y, w, h);
        return;
    }

    painter->setBrush(QBrush(t.color));
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QTextOption option = textOption(t);

    // Vertical text is laid out horizontally in an image of the transposed
    // size, then drawn turned by 90 degrees so that it reads top to bottom.
    if (w <= 0 || h <= 0)
        return;
    // Rotated, (u, v) lands on (-v, u): the image's top-left corner goes to
    // the target's top-right corner, and pixel (u, v) onto (x + w - v, y + u).
    // The image holds only the part of the box that can reach the device, so
    // its size follows what is seen, not a box a document made huge.
    const QRect seen = reachableArea(painter, boundedRect(x, y, w, h));
    if (seen.isEmpty())
        return;
    const qint64 u0 = qint64(seen.top()) - y;
    const qint64 v0 = qint64(x) + w - (qint64(seen.left()) + seen.width());
    QImage image(seen.height(), seen.width(), QImage::Format_ARGB32);
    if (image.isNull())
        return;
    image.fill(0);
    {
        QPainter imagePainter(&image);
        imagePainter.translate(-qreal(u0), -qreal(v0));
        imagePainter.setPen(QPen(t.color));
        imagePainter.setFont(font);
        imagePainter.drawText(QRectF(0, 0, h, w), text, option);
    }
    painter->save();
    painter->rotate(90);
    painter->drawImage(QPointF(qreal(y) + u0, -(qreal(x) + w) + v0), image);
    painter->restore();
}

qreal devicePixelRatio(const QPainter *painter)
{
    if (!painter)
        return 1;
    // The engine's device is the one pixels land on, also while a widget is
    // rendered into an image or the backing store of a scaled screen.
    const QPaintEngine *engine = painter->paintEngine();
    const QPaintDevice *device = engine && engine->paintDevice() ? engine->paintDevice() : painter->device();
    return device ? device->devicePixelRatioF() : 1;
}

const QImage *imageFor(const QPainter *painter, const QString &name)
{
    return VelQResourceManager::instance()->findImage(name, devicePixelRatio(painter));
}

QSize textExtent(const VelQTextStyle &style, const QString &text)
{
    const QFontMetrics metrics(fontFromTextStyle(style));
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

Qt::Alignment horizontalAlignment(int code)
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

Qt::Alignment verticalAlignment(int code)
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

} // namespace VelQSkinPainter
} // namespace VelQtLib
