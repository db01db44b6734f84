#ifndef VELQTLIB_VELQLOGGING_P_H
#define VELQTLIB_VELQLOGGING_P_H

namespace VelQtLib {

class VelQDiagnosticsSink;

namespace detail {
// The logging sink of the calling thread while a "velqtlib.*" category is
// enabled (velqlogging.h), else null.
VelQDiagnosticsSink *loggingSink();
} // namespace detail

} // namespace VelQtLib

#endif
