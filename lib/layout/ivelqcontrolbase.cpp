#include "layout/ivelqcontrolbase.h"

#include <QObject>

namespace VelQtLib {

IVelQControlBase *asControl(QObject *object)
{
    return dynamic_cast<IVelQControlBase *>(object);
}

} // namespace VelQtLib
