#include "layout/velqcontrolregistry_p.h"

#include "layout/velqcontrolcreator.h"

#include "controls/containers/velqcanvas.h"
#include "controls/containers/velqgroupbox.h"
#include "controls/containers/velqmenubar.h"
#include "controls/containers/velqscrollview.h"
#include "controls/containers/velqsplitter.h"
#include "controls/containers/velqtabwidget.h"

namespace VelQtLib {

// Type names of the controls of this folder.
void registerContainerControls()
{
    // Both spellings build the same widget: one created as "groupbox" still reports "qtgroupbox".
    registerControlType("qtgroupbox", &createControlOf<VelQGroupBox>);
    registerControlType("groupbox", &createControlOf<VelQGroupBox>);
    registerControlType("qttab", &createControlOf<VelQTabWidget>);
    registerControlType("tab", &createControlOf<VelQTabWidget>);
    registerControlType("qtmenubar", &createControlOf<VelQMenuBar>);
    registerControlType("menubar", &createControlOf<VelQMenuBar>);
    // The canvas has a single name, without a prefixed twin.
    registerControlType("canvas", &createControlOf<VelQCanvas>);
    registerControlType("qtsplitter", &createControlOf<VelQSplitter>);
    registerControlType("splitter", &createControlOf<VelQSplitter>);
    registerControlType("qtscrollview", &createControlOf<VelQScrollView>);
    registerControlType("scrollview", &createControlOf<VelQScrollView>);
}

} // namespace VelQtLib
