#include "layout/velqcontrolregistry.h"

#include "layout/velqcontrolcreator.h"

#include "controls/basic/velqcontainer.h"

namespace VelQtLib {

void registerBasicControls()
{
    registerControlType("qtcontainer", &createControlOf<VelQContainer>);
    registerControlType("container", &createControlOf<VelQContainer>);
}

} // namespace VelQtLib
