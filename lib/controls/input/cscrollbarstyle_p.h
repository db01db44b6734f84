#ifndef VELQTLIB_CSCROLLBARSTYLE_P_H
#define VELQTLIB_CSCROLLBARSTYLE_P_H

#include <QProxyStyle>

namespace VelQtLib {

// The application-wide proxy style. The skinned scroll bar and slider take
// their sub-element and sub-control rectangles from Qt's common style rather
// than the platform style, so they get the same geometry everywhere; the
// slider gets its thumb size, centring and groove here as well. Every other
// widget gets the base style's answers: the base style paints it and must
// find its parts where it put them.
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
    // Slider-specific geometry for a VelQSlider; false for any other widget
    // and for an option that does not describe a slider.
    static bool sliderLength(const QWidget *widget, int &length);
    bool sliderRect(const QStyleOptionComplex *option, SubControl subControl, const QWidget *widget,
                    QRect &rect) const;
};

} // namespace VelQtLib

#endif
