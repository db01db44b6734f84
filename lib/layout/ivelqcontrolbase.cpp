#include "layout/ivelqcontrolbase.h"

namespace VelQtLib {

const char VelQControlCastTag[] = "VelQtLib::asControl";

IVelQControlBase *asControl(QObject *object)
{
    if (!object)
        return nullptr;
    if (void *control = object->qt_metacast(VelQControlCastTag))
        return static_cast<IVelQControlBase *>(control);
    // An implementation that is no VelQControl, with or without Q_OBJECT.
    return dynamic_cast<IVelQControlBase *>(object);
}

} // namespace VelQtLib
