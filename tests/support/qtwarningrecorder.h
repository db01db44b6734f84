#ifndef VELQTEST_QTWARNINGRECORDER_H
#define VELQTEST_QTWARNINGRECORDER_H

// Records every Qt warning while it is installed, so a test can fail on
// them: Qt 5 has no QTest::failOnWarning.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace VelQtTest {

class QtWarningRecorder
{
public:
    QtWarningRecorder() { s_previous = qInstallMessageHandler(&QtWarningRecorder::record); }
    ~QtWarningRecorder() { qInstallMessageHandler(s_previous); }
    QtWarningRecorder(const QtWarningRecorder &) = delete;
    QtWarningRecorder &operator=(const QtWarningRecorder &) = delete;

    // Everything recorded since the last call.
    static QStringList take()
    {
        QStringList taken;
        taken.swap(s_messages);
        return taken;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // What the offscreen platform says about the machine, not our code.
        const bool environment = message.startsWith(QLatin1String("This plugin does not support"));
        if ((type == QtWarningMsg || type == QtCriticalMsg) && !environment)
            s_messages << message;
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_messages;
};

} // namespace VelQtTest

#endif
