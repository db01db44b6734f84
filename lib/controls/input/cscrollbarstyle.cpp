#include "controls/input/cscrollbarstyle_p.h"

#include "controls/input/velqrangefill_p.h"
#include "controls/input/velqscrollbar.h"
#include "controls/input/velqslider.h"

#include <QCommonStyle>
#include <QStyleOptionSlider>

namespace VelQtLib {

namespace {

// The skinned scroll bar and slider paint their parts themselves, where the
// common geometry puts them. Every other widget, the application's own and
// the library's controls that the platform style paints (spin box, line
// edit), is laid out by the platform style's rectangles: the common ones
// would break it (a plain QSlider would get a handle of no height).
bool takesCommonGeometry(const QWidget *widget)
{
    return qobject_cast<const VelQScrollBar *>(widget) || qobject_cast<const VelQSlider *>(widget);
}

const VelQSlider *skinnedSlider(const QWidget *widget)
{
    const auto *slider = qobject_cast<const VelQSlider *>(widget);
    // Without its implementation (torn down) the slider has no thumb size.
    return (slider && slider->d()) ? slider : nullptr;
}

} // namespace

CScrollBarStyle::CScrollBarStyle() = default;

CScrollBarStyle::~CScrollBarStyle() = default;

QRect CScrollBarStyle::subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const
{
    if (!takesCommonGeometry(widget))
        return QProxyStyle::subElementRect(element, option, widget);
    return QCommonStyle::subElementRect(element, option, widget);
}

QRect CScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                      SubControl subControl, const QWidget *widget) const
{
    if (!takesCommonGeometry(widget))
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    QRect rect;
    if (control == CC_Slider && sliderRect(option, subControl, widget, rect))
        return rect;
    return QCommonStyle::subControlRect(control, option, subControl, widget);
}

int CScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    int length = 0;
    if (metric == PM_SliderLength && sliderLength(widget, length))
        return length;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

// The thumb's width (horizontal) or height (vertical) as the slider length,
// so that QCommonStyle places the handle along the groove by the thumb.
bool CScrollBarStyle::sliderLength(const QWidget *widget, int &length)
{
    const VelQSlider *slider = skinnedSlider(widget);
    if (!slider)
        return false;
    length = slider->sliderLength();
    return true;
}

// The groove is the whole control, as QCommonStyle's own thickness metric
// makes it for a slider without tick marks (the platform's metric may give
// a groove of no height, where a press would never page). The handle keeps
// the position along the groove that QCommonStyle computes, centred across
// the control with the thumb's size.
bool CScrollBarStyle::sliderRect(const QStyleOptionComplex *option, SubControl subControl, const QWidget *widget,
                                 QRect &rect) const
{
    const VelQSlider *slider = skinnedSlider(widget);
    const auto *sliderOption = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (!slider || !sliderOption)
        return false;
    if (subControl == SC_SliderGroove) {
        rect = sliderOption->rect;
        return true;
    }
    if (subControl != SC_SliderHandle)
        return false;

    QStyleOptionSlider bounded = *sliderOption;
    if (exceedsSliderArithmetic(bounded.minimum, bounded.maximum)) {
        for (int *value : {&bounded.minimum, &bounded.maximum, &bounded.sliderPosition, &bounded.sliderValue})
            *value = halvedRangeValue(*value);
    }
    rect = QCommonStyle::subControlRect(CC_Slider, &bounded, SC_SliderHandle, widget);
    const QSize thumb = slider->thumbSize();
    if (slider->orientation() == Qt::Horizontal)
        rect.moveTop(centredOffset(0, slider->height(), thumb.height()));
    else
        rect.moveLeft(centredOffset(0, slider->width(), thumb.width()));
    rect.setSize(thumb);
    return true;
}

} // namespace VelQtLib
