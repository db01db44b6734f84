#ifndef VELQTLIB_VELQCONTROLREGISTRY_H
#define VELQTLIB_VELQCONTROLREGISTRY_H

#include <QString>
#include <QStringList>

#include <json/value.h>

class QWidget;

namespace VelQtLib {

using VelQControlCreator = QWidget *(*)();

void registerControlType(const char *typeName, VelQControlCreator creator);
// Registers every built-in type name and alias, then decides preview mode.
void registerBuiltinControls();
QWidget *createControl(const char *typeName, const Json::Value &node, QWidget *parent);
bool isPreviewMode();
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
