#ifndef VELQTLIB_VELQLOGGING_P_H
#define VELQTLIB_VELQLOGGING_P_H

#include <QLoggingCategory>

// Opt-in diagnostics. Loading stays silent by default; with a category
// enabled, for instance
//
//     QT_LOGGING_RULES="velqtlib.*=true" ./MyApp
//
// (or QLoggingCategory::setFilterRules()), each failure the library would
// pass over quietly is reported as a debug message of its category, naming
// what failed and where ("Transfer.json:40:19: ..."):
//
//   velqtlib.package  a package that is not read or has no style.json, an
//                     entry left out and why
//   velqtlib.layout   a layout document that is missing or does not parse,
//                     an unknown control type, a value of the wrong kind or
//                     out of range, a node passed over, a "style" entry
//                     whose slot code the control does not have, a colour
//                     that is not hexadecimal
//   velqtlib.styles   the same for the style document, an unknown style
//                     name, a style entry passed over
//   velqtlib.images   an image name that finds no image, at each place of a
//                     document that names it, with the control or style
//                     that asked
//
// The messages come from the diagnostics sink (velqdiagnostics.h) the
// library uses while no other sink is installed for the thread; the
// linter installs its own.
namespace VelQtLib {

class VelQDiagnosticsSink;

Q_DECLARE_LOGGING_CATEGORY(lcVelQPackage)
Q_DECLARE_LOGGING_CATEGORY(lcVelQLayout)
Q_DECLARE_LOGGING_CATEGORY(lcVelQStyles)
Q_DECLARE_LOGGING_CATEGORY(lcVelQImages)

namespace detail {
// The logging sink of the calling thread while a "velqtlib.*" category is
// enabled, else null.
VelQDiagnosticsSink *loggingSink();
} // namespace detail

} // namespace VelQtLib

#endif
