#ifndef VELQTLIB_VELQCONTROLREGISTRY_H
#define VELQTLIB_VELQCONTROLREGISTRY_H

#include "velqtlib_export.h"

#include <QString>
#include <QStringList>

#include "resources/velqdocument.h"

#include <json/value.h>

class QWidget;

namespace VelQtLib {

using VelQControlCreator = QWidget *(*)();

VELQTLIB_EXPORT void registerControlType(const char *typeName, VelQControlCreator creator);
// Registers every built-in type name and alias, then decides preview mode
// from the executable's path.
VELQTLIB_EXPORT void registerBuiltinControls();
// Makes a control of the type and has it read `node`; null for a type
// nobody registered.
VELQTLIB_EXPORT QWidget *createControl(const char *typeName, const VelQNode &node, QWidget *parent);
VELQTLIB_EXPORT QWidget *createControl(const char *typeName, const Json::Value &node, QWidget *parent);
// In preview mode item views and tab strips fill themselves with sample
// content when they finish loading.
VELQTLIB_EXPORT bool isPreviewMode();
// The explicit switch for design tools, beside the executable-path rule: once
// called it decides preview mode for the rest of the process, whether before
// or after registerBuiltinControls(), whose path test then no longer counts.
// Controls built earlier keep the content they have.
VELQTLIB_EXPORT void setPreviewMode(bool preview);
VELQTLIB_EXPORT bool isControlTypeRegistered(const char *typeName);
// Every registered type name, sorted by plain byte comparison.
VELQTLIB_EXPORT QStringList registeredControlTypes();

} // namespace VelQtLib

#endif
