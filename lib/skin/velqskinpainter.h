#ifndef VELQTLIB_VELQSKINPAINTER_H
#define VELQTLIB_VELQSKINPAINTER_H

#include "resources/velqstyles.h"
#include "velqtlib_export.h"

#include <QRect>
#include <QSize>
#include <QStaticText>
#include <QString>
#include <Qt>

#include <cstdint>

class QFont;
class QImage;
class QPainter;

namespace VelQtLib {

// Where an icon sits in its rectangle: offsets and alignment codes
// (0 left/top, 1 centre, 2 right/bottom).
struct VelQIconPlacement
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t hor = 0;
    int32_t ver = 0;
};

// An image name followed by its slices, the block form of drawNinePatch.
struct VelQNinePatch
{
    QString img;
    VelQImageSlices slices;
};

// The painting primitives: style records turned into pixels through a
// QPainter. They change the painter's pen, brush, font and hints and leave
// them so; a caller that paints more afterwards picks up that state.
// VelQControlBaseImpl offers each of them under the same name.
namespace VelQSkinPainter {

VELQTLIB_EXPORT void drawSkin(QPainter *painter, const VelQSkinStyle &skin, const QRect &rect);
VELQTLIB_EXPORT void drawSkin(QPainter *painter, const VelQSkinStyle &skin, int x, int y, int w, int h);
VELQTLIB_EXPORT void drawFill(QPainter *painter, const VelQFillStyle &fill, int x, int y, int w, int h);
// Whether drawSkin(skin) leaves every pixel of its rectangle opaque,
// whatever was there, on a painter without antialiasing whose transform
// is a whole-pixel translation: an enabled square plain or gradient fill
// of opaque colours. False when that is not certain.
VELQTLIB_EXPORT bool paintsOpaquely(const VelQSkinStyle &skin);
VELQTLIB_EXPORT void drawNinePatch(QPainter *painter, const QString &name, const VelQImageSlices &slices, int x,
                                   int y, int w, int h);
VELQTLIB_EXPORT void drawNinePatch(QPainter *painter, const VelQNinePatch &patch, int x, int y, int w, int h);
VELQTLIB_EXPORT void drawIcon(QPainter *painter, const QString &name, const VelQIconPlacement &placement, int x,
                              int y, int w, int h);
VELQTLIB_EXPORT void drawIcon(QPainter *painter, const QString &name, const VelQIconPlacement &placement,
                              const QRect &rect);
VELQTLIB_EXPORT void drawStyledText(QPainter *painter, const QString &text, const VelQTextStyle &style, int x,
                                    int y, int w, int h, bool horizontal);
VELQTLIB_EXPORT void drawStyledText(QPainter *painter, const QString &text, const VelQTextStyle &style,
                                    const QRect &rect);
VELQTLIB_EXPORT QSize textExtent(const VelQTextStyle &style, const QString &text);

// The horizontal text of drawStyledText in two steps, for painters that
// draw the same texts many times: `shown` is the text as drawn (for an
// eliding style, elided to elideWidth(w) in `font`, which is
// fontFromTextStyle(style)).
VELQTLIB_EXPORT int elideWidth(int w);
VELQTLIB_EXPORT void drawElidedText(QPainter *painter, const QString &shown, const VelQTextStyle &style,
                                    const QFont &font, int x, int y, int w, int h);
// The same text laid out once (QStaticText), for painters that draw the
// same texts in every paint: drawPreparedText(preparedText(shown, ...))
// gives the pixels drawElidedText(shown, ...) gives in a box of that width.
// The layout follows `font` and the style's "hor"; a new font, width or
// style needs a new one. Bench row "grid-paint".
VELQTLIB_EXPORT QStaticText preparedText(const QString &shown, const VelQTextStyle &style, const QFont &font, int w);
VELQTLIB_EXPORT void drawPreparedText(QPainter *painter, const QStaticText &text, const VelQTextStyle &style,
                                      const QFont &font, int x, int y, int w, int h);
// The pen, brush, font and hint drawElidedText sets before it draws.
VELQTLIB_EXPORT void setUpTextPainter(QPainter *painter, const VelQTextStyle &style, const QFont &font);

// The pixel ratio of the device `painter` paints on (2 on a 2x screen);
// 1 without a painter.
VELQTLIB_EXPORT qreal devicePixelRatio(const QPainter *painter);
// The image of `name` for that device: its "@2x" variant from ratio 1.5
// on, when there is one. Sizes taken from it for placing things are its
// logical size (VelQResourceManager::logicalSize).
VELQTLIB_EXPORT const QImage *imageFor(const QPainter *painter, const QString &name);

// Qt alignment flags of the text style's codes.
VELQTLIB_EXPORT Qt::Alignment horizontalAlignment(int code);
VELQTLIB_EXPORT Qt::Alignment verticalAlignment(int code);

} // namespace VelQSkinPainter
} // namespace VelQtLib

#endif
