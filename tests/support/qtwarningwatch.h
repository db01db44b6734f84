#ifndef VELQTEST_QTWARNINGWATCH_H
#define VELQTEST_QTWARNINGWATCH_H

// Qt's warnings are faults of the controls: a test installs the watch once
// and checks after every function that nothing was said.
//
//     void initTestCase() { VelQtTest::watchQtWarnings(); }
//     void cleanup()
//     {
//         const QString warnings = VelQtTest::takeQtWarnings();
//         QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
//     }

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace VelQtTest {

inline QStringList &recordedQtWarnings()
{
    static QStringList warnings;
    return warnings;
}

inline QtMessageHandler &handlerBeforeWatch()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// What the offscreen platform and the font database say about the test
// machine rather than about the control.
inline bool isEnvironmentMessage(const QString &message)
{
    return message.startsWith(QLatin1String("This plugin does not support"))
        || message.contains(QLatin1String("OpenType support missing"));
}

inline void recordQtWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg) && !isEnvironmentMessage(message)) {
        recordedQtWarnings() << message;
        return;
    }
    if (QtMessageHandler previous = handlerBeforeWatch())
        previous(type, context, message);
}

inline void watchQtWarnings()
{
    if (!handlerBeforeWatch())
        handlerBeforeWatch() = qInstallMessageHandler(recordQtWarning);
}

// The warnings heard since the last call, one a line; empty when none.
inline QString takeQtWarnings()
{
    const QString text = recordedQtWarnings().join(QLatin1Char('\n'));
    recordedQtWarnings().clear();
    return text;
}

} // namespace VelQtTest

#endif
