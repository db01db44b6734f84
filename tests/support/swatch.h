#ifndef VELQTEST_SWATCH_H
#define VELQTEST_SWATCH_H

// A library control that paints one plain colour, another while its state
// is hover: the item views draw it into their cells as a template control,
// and the colour tells which look they lent it.

#include "layout/velqcontrol.h"
#include "skin/velqcontrolbaseimpl.h"

#include <QColor>
#include <QPainter>

namespace VelQtTest {

class SwatchImpl : public VelQtLib::VelQControlBaseImpl
{
public:
    static constexpr QRgb normalColour = 0xFFFFFF00; // yellow
    static constexpr QRgb hoverColour = 0xFF00FFFF;  // cyan

    using VelQControlBaseImpl::VelQControlBaseImpl;
    bool loadStyle(const Json::Value &node) { return beginLoad(&node); }
    void draw(QPainter *painter, const QRect &rect) override
    {
        painter->fillRect(rect, QColor(state() == VelQtLib::StateHover ? hoverColour : normalColour));
    }
};

class Swatch : public VelQtLib::VelQControl<QWidget, SwatchImpl>
{
public:
    using VelQControl::VelQControl;
    QString typeName() const override { return QStringLiteral("qtswatch"); }
};

// Registers the type name "qtswatch" for documents.
void registerSwatch();

// A swatch anchored in `parent` with the given alignment codes and block.
Swatch *anchoredSwatch(QWidget *parent, int hor, int ver, int x, int y, int w, int h);

} // namespace VelQtTest

#endif
