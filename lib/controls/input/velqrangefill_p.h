#ifndef VELQTLIB_VELQRANGEFILL_P_H
#define VELQTLIB_VELQRANGEFILL_P_H

#include <QRect>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <climits>

namespace VelQtLib {

// The part of `length` pixels that `value` has reached in [minimum, maximum],
// truncated. Exact in 64-bit integers, where a floating-point fraction loses
// pixels (53 of 100 on 100 pixels gives 52 in float); values outside the
// range are clamped and an empty range reaches nothing.
inline int filledLength(qint64 value, qint64 minimum, qint64 maximum, int length)
{
    if (length <= 0 || maximum <= minimum)
        return 0;
    const qint64 span = maximum - minimum;
    const qint64 reached = std::clamp<qint64>(value - minimum, 0, span);
    return int(reached * length / span);
}

// The `length` pixels of `channel` filled from its minimum end: the left of
// a horizontal channel and the bottom of a vertical one, or, `reversed`,
// the right and the top.
inline QRect filledPart(const QRect &channel, Qt::Orientation orientation, int length, bool reversed)
{
    if (orientation == Qt::Horizontal) {
        const int left = reversed ? channel.left() + (channel.width() - length) : channel.left();
        return QRect(left, channel.top(), length, channel.height());
    }
    const int top = reversed ? channel.top() : channel.top() + (channel.height() - length);
    return QRect(channel.left(), top, channel.width(), length);
}

// QStyle's slider position arithmetic overflows once maximum - minimum
// exceeds INT_MAX (the whole int range puts the handle at the start).
inline bool exceedsSliderArithmetic(int minimum, int maximum)
{
    return qint64(maximum) - minimum > INT_MAX;
}

// Such a range is halved, with every position in it, before it is handed to
// Qt: the span then fits, order is kept, and a handle lands within one part
// in 2^31 of where the whole range puts it.
inline int halvedRangeValue(int value)
{
    return int((qint64(value) - INT_MIN) / 2 + INT_MIN / 2);
}

// origin + (outer - inner) / 2, centring a document's size, which may lie
// anywhere in the int range: saturated instead of overflowing.
inline int centredOffset(int origin, int outer, int inner)
{
    return int(std::clamp<qint64>(origin + (qint64(outer) - inner) / 2, INT_MIN, INT_MAX));
}

// A document's margin, bounded so that the widget's own size arithmetic
// (hint, contents rectangle) cannot overflow.
inline int boundedMargin(int margin)
{
    return std::clamp(margin, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

} // namespace VelQtLib

#endif
