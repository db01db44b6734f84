#ifndef VELQTLIB_VELQTCOMPAT_H
#define VELQTLIB_VELQTCOMPAT_H

// The places where Qt 5 and Qt 6 differ for this library, each under one
// name, so the rest of the sources read the same for both.

#include <QEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QStyleOptionViewItem>
#include <QtGlobal>


namespace VelQtLib {

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)

// The argument of QWidget::enterEvent.
using VelQEnterEvent = QEnterEvent;

inline QPoint velqGlobalPos(const QMouseEvent *event)
{
    return event->globalPosition().toPoint();
}

// The width a list-mode row asks for. Qt 5 asks with an option as wide as
// the viewport, and the row takes that. Qt 6 asks with the whole view's
// width, scroll bar and frame included, and keeps the answer when a scroll
// bar then narrows the viewport, so rows that wide make the view scroll
// sideways; a row that asks for no width is stretched to the viewport,
// which is what Qt 5 shows.
inline int velqItemOptionWidth(const QStyleOptionViewItem &)
{
    return 0;
}

#else

using VelQEnterEvent = QEvent;

inline QPoint velqGlobalPos(const QMouseEvent *event)
{
    return event->globalPos();
}

inline int velqItemOptionWidth(const QStyleOptionViewItem &option)
{
    return option.rect.width();
}

#endif

// Whether QPainter::drawStaticText puts a line's pixels where drawText
// puts them for the same text, font and box. Under Qt 5.15 it does (the
// grid's kept texts are tested against drawText pixel for pixel); under
// Qt 6.4 a vertically centred line lands apart, so there the grid draws
// each text with drawText.
constexpr bool velqStaticTextMatchesDrawText = QT_VERSION < QT_VERSION_CHECK(6, 0, 0);

} // namespace VelQtLib

#endif // VELQTLIB_VELQTCOMPAT_H
