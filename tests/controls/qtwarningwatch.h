#ifndef VELQTEST_QTWARNINGWATCH_H
#define VELQTEST_QTWARNINGWATCH_H

// Collects the warnings Qt reports while a watch is installed: a control
// that makes Qt complain (a painter that cannot begin, a pixel size below 1)
// is at fault, however the picture looks. Debug and info output passes on.
//
//     void initTestCase() { m_watch.install(); }
//     void cleanup() { QVERIFY2(m_watch.isQuiet(), qPrintable(m_watch.takeReport())); }

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace VelQtTest {

class QtWarningWatch
{
public:
    ~QtWarningWatch() { uninstall(); }

    void install()
    {
        if (!s_installed) {
            s_previous = qInstallMessageHandler(&record);
            s_installed = true;
        }
        s_warnings.clear();
    }

    void uninstall()
    {
        if (s_installed) {
            qInstallMessageHandler(s_previous);
            s_installed = false;
        }
    }

    bool isQuiet() const { return s_warnings.isEmpty(); }

    // The warnings heard since the last call, one a line; clears them.
    QString takeReport()
    {
        const QString report = s_warnings.join(QLatin1Char('\n'));
        s_warnings.clear();
        return report;
    }

private:
    // What the offscreen platform and the font database say about the test
    // machine rather than about the control.
    static bool isEnvironmentMessage(const QString &message)
    {
        return message.startsWith(QLatin1String("This plugin does not support"))
            || message.contains(QLatin1String("OpenType support missing"));
    }

    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtDebugMsg || type == QtInfoMsg || type == QtFatalMsg) {
            if (s_previous)
                s_previous(type, context, message);
            return;
        }
        if (!isEnvironmentMessage(message))
            s_warnings.append(message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline bool s_installed = false;
    static inline QStringList s_warnings;
};

} // namespace VelQtTest

#endif
