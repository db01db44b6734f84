/*
 * Ties the swatch to the library: one function makes it creatable by type name, the other builds
 * one directly with an anchor layout.
 */
#include "swatch.h"

#include "layout/velqcontrolcreator.h"
#include "layout/velqcontrolregistry.h"

namespace VelQtTest {

void registerSwatch()
{
    VelQtLib::registerControlType("qtswatch", &VelQtLib::createControlOf<Swatch>);
}

Swatch *anchoredSwatch(QWidget *parent, int hor, int ver, int x, int y, int w, int h)
{
    auto *swatch = new Swatch(parent);
    swatch->setAnchorLayout(VelQtLib::VelQAnchorLayout{hor, ver, 0, 0, x, y, w, h});
    return swatch;
}

} // namespace VelQtTest
