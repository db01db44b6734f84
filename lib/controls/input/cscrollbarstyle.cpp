#include "controls/input/cscrollbarstyle.h"

#include "controls/input/velqrangefill_p.h"
#include "controls/input/velqslider.h"

#include <QCommonStyle>
#include <QStyleOptionSlider>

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
        placeSliderHandle(option, widget, rect);
    return rect;
}

int CScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    int length = 0;
    if (metric == PM_SliderLength && sliderLength(widget, length))
        return length;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

namespace {

const VelQSlider *skinnedSlider(const QWidget *widget)
{
    const auto *slider = qobject_cast<const VelQSlider *>(widget);
    // Without its implementation (torn down) the slider has no thumb size.
    return (slider && slider->d()) ? slider : nullptr;
}

} // namespace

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

// Centres the handle across the control and gives it the thumb's size,
// keeping the position along the groove that QCommonStyle computed.
void CScrollBarStyle::placeSliderHandle(const QStyleOptionComplex *option, const QWidget *widget, QRect &handle)
{
    const VelQSlider *slider = skinnedSlider(widget);
    if (!slider || !qstyleoption_cast<const QStyleOptionSlider *>(option))
        return;
    const QSize thumb = slider->thumbSize();
    if (slider->orientation() == Qt::Horizontal)
        handle.moveTop(centredOffset(0, slider->height(), thumb.height()));
    else
        handle.moveLeft(centredOffset(0, slider->width(), thumb.width()));
    handle.setSize(thumb);
}

} // namespace VelQtLib
