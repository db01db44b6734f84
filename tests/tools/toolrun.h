#ifndef VELQTEST_TOOLRUN_H
#define VELQTEST_TOOLRUN_H

// Runs an authoring tool as a process and writes the folders it reads.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace VelQtTest {

struct ToolRun
{
    int exitCode = -1;
    bool finished = false;
    QByteArray out;
    QByteArray err;

    QStringList errLines() const
    {
        QStringList lines = QString::fromUtf8(err).split(QLatin1Char('\n'));
        lines.removeAll(QString());
        return lines;
    }
};

// The tool runs without QT_QPA_PLATFORM, so it has to pick a platform that
// needs no display by itself.
inline ToolRun runTool(const QString &program, const QStringList &arguments, const QString &workingDirectory = QString())
{
    ToolRun run;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Writes each relative path's bytes below `root`, making folders as needed.
inline bool writeFiles(const QString &root, const QMap<QString, QByteArray> &files)
{
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const QString path = QDir(root).filePath(it.key());
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(it.value()) != it.value().size())
            return false;
    }
    return true;
}

// A diagnostic line: "file[:line:col]: severity: message [category]".
inline bool isDiagnosticLine(const QString &line)
{
    static const QRegularExpression form(
        QStringLiteral("^.+: (error|warning|note): .+ \\[[a-z-]+\\]$"));
    return form.match(line).hasMatch();
}

} // namespace VelQtTest

#endif
