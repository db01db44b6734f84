#include "blockingpaths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VelQtTest {

BlockingPaths::BlockingPaths(const QString &folder, const QString &fifoName)
    : m_fifo(folder + QLatin1Char('/') + fifoName)
{
    m_fifoMade = ::mkfifo(QFile::encodeName(m_fifo).constData(), 0600) == 0;
    int ends[2];
    if (::pipe(ends) == 0) {
        m_pipeRead = ends[0];
        m_pipeWrite = ends[1];
    }
}

BlockingPaths::~BlockingPaths()
{
    release();
    if (m_pipeRead >= 0)
        ::close(m_pipeRead);
}

QString BlockingPaths::pipe() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(m_pipeRead);
}

void BlockingPaths::release()
{
    if (m_pipeWrite >= 0) {
        ::close(m_pipeWrite);
        m_pipeWrite = -1;
    }
    // Opening the write side lets a reader blocked in open() through; closing
    // it again ends its data. Without a reader this fails harmlessly (ENXIO).
    if (m_fifoMade) {
        const int fd = ::open(QFile::encodeName(m_fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
}

bool finishesPromptly(const std::function<void()> &call, const std::function<void()> &unblock, int timeoutMs)
{
    std::atomic<bool> done(false);
    std::thread worker([&call, &done] {
        call();
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < timeoutMs)
        QThread::msleep(5);
    const bool prompt = done;
    // A late call is woken until it ends, however long it keeps waiting.
    while (!done) {
        unblock();
        QThread::msleep(20);
    }
    worker.join();
    return prompt;
}

} // namespace VelQtTest
