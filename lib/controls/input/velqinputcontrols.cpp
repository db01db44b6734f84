#include "layout/velqcontrolregistry.h"

#include "controls/input/velqscrollbar.h"
#include "controls/input/velqswitch.h"
#include "controls/input/velqtextedit.h"
#include "layout/velqcontrolcreator.h"

namespace VelQtLib {

// Type names of the controls of this folder.
void registerInputControls()
{
    // Registered for completeness; the layout loader never builds it.
    registerControlType("qtscrollbar", &createControlOf<VelQScrollBar>);
    registerControlType("qtswitch", &createControlOf<VelQSwitch>);
    registerControlType("switch", &createControlOf<VelQSwitch>);
    registerControlType("qttext", &createControlOf<VelQTextEdit>);
}

} // namespace VelQtLib
