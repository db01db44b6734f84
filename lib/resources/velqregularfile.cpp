#include "resources/velqregularfile_p.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VelQtLib {

int openRegularFile(const QByteArray &path, qint64 &size)
{
    if (path.isEmpty() || path.contains('\0'))
        return -1;
    // Looked at before opening: opening a device can do things of its own.
    struct stat info;
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    // Non-blocking, so a name swapped for a FIFO in the meantime cannot hang
    // the open; the descriptor is checked again for what it really is.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    size = static_cast<qint64>(info.st_size);
    return fd;
}

bool openRegularFile(QFile &file)
{
    qint64 size = 0;
    const int fd = openRegularFile(QFile::encodeName(file.fileName()), size);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace VelQtLib
