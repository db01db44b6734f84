/*
 * Enters the input controls in the control registry, pairing each type name with the
 * createControlOf instance for the class it stands for. Several names may lead to one class, and a
 * name without an entry here is not tied to a control by this function.
 */
#include "layout/velqcontrolregistry_p.h"

#include "controls/input/velqlcdnumber.h"
#include "controls/input/velqlineedit.h"
#include "controls/input/velqprogressbar.h"
#include "controls/input/velqscrollbar.h"
#include "controls/input/velqslider.h"
#include "controls/input/velqspinbox.h"
#include "controls/input/velqswitch.h"
#include "controls/input/velqtextedit.h"
#include "layout/velqcontrolcreator.h"

namespace VelQtLib {

// Type names of the controls of this folder.
void registerInputControls()
{
    // Registered for completeness; the layout loader never builds it.
    registerControlType("qtscrollbar", &createControlOf<VelQScrollBar>);
    // Both spellings share one creator, so they build the same class; a change of class has to be
    // made in both entries.
    registerControlType("qtswitch", &createControlOf<VelQSwitch>);
    registerControlType("switch", &createControlOf<VelQSwitch>);
    registerControlType("qttext", &createControlOf<VelQTextEdit>);
    registerControlType("qtslider", &createControlOf<VelQSlider>);
    registerControlType("slider", &createControlOf<VelQSlider>);
    registerControlType("qtprogressbar", &createControlOf<VelQProgressBar>);
    registerControlType("progressbar", &createControlOf<VelQProgressBar>);
    registerControlType("qtdedit", &createControlOf<VelQLineEdit>);
    registerControlType("dedit", &createControlOf<VelQLineEdit>);
    registerControlType("qtspinbox", &createControlOf<VelQSpinBox>);
    registerControlType("spinbox", &createControlOf<VelQSpinBox>);
    // A third name for the spin box, besides the prefixed and the plain one.
    registerControlType("dnumedit", &createControlOf<VelQSpinBox>);
    registerControlType("qtlcdnumber", &createControlOf<VelQLCDNumber>);
}

} // namespace VelQtLib
