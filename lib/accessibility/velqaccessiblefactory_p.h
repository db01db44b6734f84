#ifndef VELQTLIB_VELQACCESSIBLEFACTORY_P_H
#define VELQTLIB_VELQACCESSIBLEFACTORY_P_H

class QAccessibleInterface;
class QObject;
class QString;

namespace VelQtLib {

// The accessible interface of a control the library paints itself, by the
// class name QAccessible asks for; null for every other class, so that
// controls built on a Qt widget Qt describes (buttons, sliders, progress
// bars, text fields) keep Qt's own interface.
QAccessibleInterface *accessibleInterfaceFor(const QString &className, QObject *object);

// Installs accessibleInterfaceFor with QAccessible, once per process.
void installAccessibleFactory();

} // namespace VelQtLib

#endif
