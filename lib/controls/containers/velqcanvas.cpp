#include "controls/containers/velqcanvas.h"

namespace VelQtLib {

VelQCanvasImpl::VelQCanvasImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
}

bool VelQCanvasImpl::loadStyle(const VelQNode &node)
{
    return beginLoad(&node);
}

VelQCanvas::VelQCanvas(QWidget *parent)
    : VelQControl(parent)
{
}

} // namespace VelQtLib
