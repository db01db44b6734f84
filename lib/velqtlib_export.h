#ifndef VELQTLIB_VELQTLIB_EXPORT_H
#define VELQTLIB_VELQTLIB_EXPORT_H

#include <QtGlobal>

// The library is built with hidden visibility: only what carries
// VELQTLIB_EXPORT (a class, a free function, a variable) is part of its
// interface, and everything else stays inside it. The library's own build
// defines VELQTLIB_BUILDING.
#if defined(VELQTLIB_BUILDING)
#define VELQTLIB_EXPORT Q_DECL_EXPORT
#else
#define VELQTLIB_EXPORT Q_DECL_IMPORT
#endif

#endif
