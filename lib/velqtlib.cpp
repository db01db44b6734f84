#include "velqtlib.h"

#include "controls/input/cscrollbarstyle.h"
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
    initialized = true;
}

} // namespace VelQtLib
