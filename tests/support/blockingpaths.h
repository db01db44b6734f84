#ifndef VELQTEST_BLOCKINGPATHS_H
#define VELQTEST_BLOCKINGPATHS_H

#include <QString>

#include <functional>

namespace VelQtTest {

// Names that a careless open() or read() waits on forever: a FIFO that
// nobody writes to, and the read end of a pipe whose write end stays open,
// named through /proc/self/fd. release() wakes whoever waits on either (an
// open returns, a read sees the end of the data); after it the names block
// no more.
//
//     BlockingPaths paths(dir.path());
//     QVERIFY(finishesPromptly([&] { manager.findImage(paths.pipe()); },
//                              [&] { paths.release(); }));
class BlockingPaths
{
public:
    // Makes the FIFO `fifoName` inside `folder`.
    explicit BlockingPaths(const QString &folder, const QString &fifoName = QStringLiteral("fifo"));
    ~BlockingPaths();
    BlockingPaths(const BlockingPaths &) = delete;
    BlockingPaths &operator=(const BlockingPaths &) = delete;

    bool isValid() const { return m_fifoMade && m_pipeRead >= 0; }
    QString fifo() const { return m_fifo; }
    QString pipe() const;
    void release();

private:
    QString m_fifo;
    bool m_fifoMade = false;
    int m_pipeRead = -1;
    int m_pipeWrite = -1;
};

// Runs `call` on a thread of its own and waits up to `timeoutMs` for it.
// True when it came back in time. Otherwise `unblock` is called until the
// thread ends, so a regression fails the test instead of hanging it.
bool finishesPromptly(const std::function<void()> &call, const std::function<void()> &unblock,
                      int timeoutMs = 5000);

} // namespace VelQtTest

#endif
