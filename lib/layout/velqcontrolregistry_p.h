#ifndef VELQTLIB_VELQCONTROLREGISTRY_P_H
#define VELQTLIB_VELQCONTROLREGISTRY_P_H

#include "layout/velqcontrolregistry.h"

#include <QString>

namespace VelQtLib {

// The substring test of preview mode, on any path.
bool isPreviewPath(const QString &executablePath);
// The running executable's full path (from /proc, or Qt when that fails).
QString executablePath();

// Each control family registers its own names (one function per folder).
void registerBasicControls();
void registerViewControls();
void registerInputControls();
void registerContainerControls();

} // namespace VelQtLib

#endif
