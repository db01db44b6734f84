/*
 * Fills the control registry with the basic controls, pairing each type name with a function
 * pointer that creates the matching class, so no control is built during registration.
 */
#include "layout/velqcontrolregistry_p.h"

#include "layout/velqcontrolcreator.h"

#include "controls/basic/velqcheckbox.h"
#include "controls/basic/velqcontainer.h"
#include "controls/basic/velqimage.h"
#include "controls/basic/velqlabel.h"
#include "controls/basic/velqlabelex.h"
#include "controls/basic/velqpushbutton.h"
#include "controls/basic/velqradiobutton.h"

namespace VelQtLib {

void registerBasicControls()
{
    // Several names may share one creator: here the name with the "qt" prefix and the plain one
    // give the same class, so a new alias needs only another line.
    registerControlType("qtcontainer", &createControlOf<VelQContainer>);
    registerControlType("container", &createControlOf<VelQContainer>);
    registerControlType("qtbutton", &createControlOf<VelQPushButton>);
    registerControlType("button", &createControlOf<VelQPushButton>);
    registerControlType("qtlabel", &createControlOf<VelQLabel>);
    registerControlType("label", &createControlOf<VelQLabel>);
    registerControlType("qtcheckbox", &createControlOf<VelQCheckBox>);
    registerControlType("checkbox", &createControlOf<VelQCheckBox>);
    registerControlType("qtradiobox", &createControlOf<VelQRadioButton>);
    registerControlType("radio", &createControlOf<VelQRadioButton>);
    registerControlType("radiobox", &createControlOf<VelQRadioButton>);
    registerControlType("qtpicture", &createControlOf<VelQImage>);
    registerControlType("picture", &createControlOf<VelQImage>);
    registerControlType("image", &createControlOf<VelQImage>);
    // This class is registered under the prefixed name alone; "labelex" is not added here.
    registerControlType("qtlabelex", &createControlOf<VelQLabelEx>);
}

} // namespace VelQtLib
