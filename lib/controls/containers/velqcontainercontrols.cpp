#include "layout/velqcontrolregistry.h"

namespace VelQtLib {

// Type names of the controls of this folder.
void registerContainerControls()
{
}

} // namespace VelQtLib
