#include "controls/input/cscrollbarstyle.h"

#include <QCommonStyle>

namespace VelQtLib {

CScrollBarStyle::CScrollBarStyle() = default;

CScrollBarStyle::~CScrollBarStyle() = default;

QRect CScrollBarStyle::subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const
{
    return QCommonStyle::subElementRect(element, option, widget);
}

QRect CScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                      SubControl subControl, const QWidget *widget) const
{
    QRect rect = QCommonStyle::subControlRect(control, option, subControl, widget);
    if (control == CC_Slider && subControl == SC_SliderHandle)
        placeSliderHandle(widget, rect);
    return rect;
}

int CScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    int length = 0;
    if (metric == PM_SliderLength && sliderLength(widget, length))
        return length;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

// Hook for the skinned slider: its thumb width (horizontal) or height
// (vertical) as the slider length.
bool CScrollBarStyle::sliderLength(const QWidget *, int &)
{
    return false;
}

// Hook for the skinned slider: centre the handle across the groove and give
// it the thumb's size, keeping its position along the groove.
void CScrollBarStyle::placeSliderHandle(const QWidget *, QRect &)
{
}

} // namespace VelQtLib
