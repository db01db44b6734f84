#ifndef VELQTLIB_VELQTLIB_H
#define VELQTLIB_VELQTLIB_H

#include "velqtlib_export.h"

namespace VelQtLib {

// Brings the library up once per process, after the QApplication exists and
// before the first window: installs the application-wide proxy style, fills
// the control registry (deciding preview mode), draws the built-in glyphs
// and installs the accessible interfaces of the library's custom-painted
// controls. Later calls do nothing.
VELQTLIB_EXPORT void initializeLibrary();

} // namespace VelQtLib

#endif
