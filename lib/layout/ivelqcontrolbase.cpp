#include "layout/ivelqcontrolbase.h"

namespace VelQtLib {

IVelQControlBase *asControl(QObject *object)
{
    return qobject_cast<IVelQControlBase *>(object);
}

} // namespace VelQtLib
