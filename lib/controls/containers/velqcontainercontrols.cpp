#include "layout/velqcontrolregistry.h"

#include "controls/containers/velqgroupbox.h"
#include "layout/velqcontrolcreator.h"

namespace VelQtLib {

// Type names of the controls of this folder.
void registerContainerControls()
{
    registerControlType("qtgroupbox", &createControlOf<VelQGroupBox>);
    registerControlType("groupbox", &createControlOf<VelQGroupBox>);
}

} // namespace VelQtLib
