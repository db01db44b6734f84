/*
 * Ties the type names for list, tree, combo box and table controls to a creator function per
 * class, passing only function addresses and constructing no control itself.
 */
#include "layout/velqcontrolregistry_p.h"

#include "controls/views/velqcombobox.h"
#include "controls/views/velqlist.h"
#include "controls/views/velqlistview.h"
#include "controls/views/velqtableview.h"
#include "controls/views/velqtreeview.h"
#include "layout/velqcontrolcreator.h"

namespace VelQtLib {

// Type names of the controls of this folder.
void registerViewControls()
{
    // These three names share one class, while "qtlist" and "list" below select VelQList, so the
    // two groups are not interchangeable.
    registerControlType("qtlistview", &createControlOf<VelQListView>);
    registerControlType("listview", &createControlOf<VelQListView>);
    registerControlType("templateList", &createControlOf<VelQListView>);
    registerControlType("qtlist", &createControlOf<VelQList>);
    registerControlType("list", &createControlOf<VelQList>);
    registerControlType("qttree", &createControlOf<VelQTreeView>);
    // A control made under this name still reports "qttree", because VelQTreeView::typeName()
    // returns a constant.
    registerControlType("tree", &createControlOf<VelQTreeView>);
    registerControlType("qtcombobox", &createControlOf<VelQComboBox>);
    registerControlType("combobox", &createControlOf<VelQComboBox>);
    registerControlType("qtdatagrid", &createControlOf<VelQTableView>);
    registerControlType("datagrid", &createControlOf<VelQTableView>);
}

} // namespace VelQtLib
