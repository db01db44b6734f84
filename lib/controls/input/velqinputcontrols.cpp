#include "layout/velqcontrolregistry.h"

#include "controls/input/velqlcdnumber.h"
#include "controls/input/velqlineedit.h"
#include "controls/input/velqscrollbar.h"
#include "controls/input/velqspinbox.h"
#include "layout/velqcontrolcreator.h"

namespace VelQtLib {

// Type names of the controls of this folder.
void registerInputControls()
{
    // Registered for completeness; the layout loader never builds it.
    registerControlType("qtscrollbar", &createControlOf<VelQScrollBar>);
    registerControlType("qtdedit", &createControlOf<VelQLineEdit>);
    registerControlType("dedit", &createControlOf<VelQLineEdit>);
    registerControlType("qtspinbox", &createControlOf<VelQSpinBox>);
    registerControlType("spinbox", &createControlOf<VelQSpinBox>);
    registerControlType("dnumedit", &createControlOf<VelQSpinBox>);
    registerControlType("qtlcdnumber", &createControlOf<VelQLCDNumber>);
}

} // namespace VelQtLib
