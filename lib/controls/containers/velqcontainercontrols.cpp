#include "layout/velqcontrolregistry.h"

#include "controls/containers/velqscrollview.h"
#include "layout/velqcontrolcreator.h"

namespace VelQtLib {

// Type names of the controls of this folder.
void registerContainerControls()
{
    registerControlType("qtscrollview", &createControlOf<VelQScrollView>);
    registerControlType("scrollview", &createControlOf<VelQScrollView>);
}

} // namespace VelQtLib
