#ifndef VELQTLIB_VELQCONTROLREGISTRY_H
#define VELQTLIB_VELQCONTROLREGISTRY_H

#include <QString>
#include <QStringList>

#include "resources/velqdocument.h"

#include <json/value.h>

class QWidget;

namespace VelQtLib {

using VelQControlCreator = QWidget *(*)();

void registerControlType(const char *typeName, VelQControlCreator creator);
// Registers every built-in type name and alias, then decides preview mode
// from the executable's path.
void registerBuiltinControls();
// Makes a control of the type and has it read `node`; null for a type
// nobody registered.
QWidget *createControl(const char *typeName, const VelQNode &node, QWidget *parent);
QWidget *createControl(const char *typeName, const Json::Value &node, QWidget *parent);
// In preview mode item views and tab strips fill themselves with sample
// content when they finish loading.
bool isPreviewMode();
// The explicit switch for design tools, beside the executable-path rule: once
// called it decides preview mode for the rest of the process, whether before
// or after registerBuiltinControls(), whose path test then no longer counts.
// Controls built earlier keep the content they have.
void setPreviewMode(bool preview);
bool isControlTypeRegistered(const char *typeName);
// Every registered type name, sorted by plain byte comparison.
QStringList registeredControlTypes();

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
