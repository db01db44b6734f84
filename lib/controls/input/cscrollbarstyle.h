#ifndef VELQTLIB_CSCROLLBARSTYLE_H
#define VELQTLIB_CSCROLLBARSTYLE_H

#include <QProxyStyle>

namespace VelQtLib {

// The application-wide proxy style. Every widget takes its sub-element and
// sub-control rectangles from Qt's common style rather than the platform
// style, so skinned controls get the same geometry everywhere; the slider
// gets its thumb size and centring here as well.
class CScrollBarStyle : public QProxyStyle
{
    Q_OBJECT
public:
    CScrollBarStyle();
    ~CScrollBarStyle() override;

    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

private:
    // Slider-specific geometry for a VelQSlider; any other widget, and an
    // option that does not describe a slider, keeps the common geometry.
    static bool sliderLength(const QWidget *widget, int &length);
    static void placeSliderHandle(const QStyleOptionComplex *option, const QWidget *widget, QRect &handle);
};

} // namespace VelQtLib

#endif
