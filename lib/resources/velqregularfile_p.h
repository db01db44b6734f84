#ifndef VELQTLIB_VELQREGULARFILE_P_H
#define VELQTLIB_VELQREGULARFILE_P_H

#include <QByteArray>
#include <QtGlobal>

class QFile;

namespace VelQtLib {

// Every read from disk (the package, documents, images) opens its file
// through these: only regular files are opened, so a name that leads to a
// FIFO, a device or a pipe ("/proc/self/fd/0") is absent instead of blocking
// the process.

// A read-only descriptor of the regular file at `path` (8-bit, as the system
// spells it), with its size in `size`; -1 for anything else. The caller
// closes the descriptor.
int openRegularFile(const QByteArray &path, qint64 &size);

// Opens `file` (by its fileName()) read-only when it names a regular file.
bool openRegularFile(QFile &file);

} // namespace VelQtLib

#endif
