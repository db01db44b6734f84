#include "velqtlib.h"

#include "accessibility/velqaccessiblefactory_p.h"
#include "controls/input/cscrollbarstyle_p.h"
#include "layout/velqcontrolregistry.h"
#include "resources/velqresourcemanager.h"

#include <QApplication>

namespace VelQtLib {

void initializeLibrary()
{
    static bool initialized = false;
    if (initialized)
        return;
    // The application owns the style from here on.
    QApplication::setStyle(new CScrollBarStyle);
    registerBuiltinControls();
    VelQResourceManager::instance()->createBuiltinGlyphs();
    // Controls the library paints itself describe themselves to assistive
    // technology the way the Qt widgets they resemble do.
    installAccessibleFactory();
    initialized = true;
}

} // namespace VelQtLib
