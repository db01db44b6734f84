/*
 * Starts a binary given at compile time in a chosen working folder and hands back its exit state
 * and both output streams in one struct. The child gets a copy of the caller's environment in
 * which the platform choice and the runtime folder are replaced. The call blocks until the process
 * ends or a minute has passed. A separate helper writes input files for such runs.
 */
#ifndef VELQTEST_PREVIEWPROCESS_H
#define VELQTEST_PREVIEWPROCESS_H

// Runs the real velqpreview binary (VELQ_PREVIEW_BINARY) under QProcess.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace VelQtTest {

struct PreviewRun
{
    // True only after a normal exit. A timeout leaves all four fields at their defaults, while a
    // crash still fills in the rest.
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The environment of a previewer run: a private runtime folder (Qt asks for
// one), and the offscreen platform unless `platform` says otherwise.
inline QProcessEnvironment previewEnvironment(const QString &runtimeDir, const QString &platform = QStringLiteral("offscreen"))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Dropped first, so an empty `platform` leaves the variable unset instead of passing on the
    // caller's value.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QDir().mkpath(runtimeDir);
    // Owner-only access, as Qt warns on stderr about a runtime folder with wider permissions.
    QFile::setPermissions(runtimeDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    return environment;
}

// The default platform is empty here, unlike in previewEnvironment(), so the child starts without
// QT_QPA_PLATFORM.
inline PreviewRun runPreview(const QStringList &arguments, const QString &workingDir,
                             const QString &platform = QString())
{
    PreviewRun run;
    QProcess process;
    process.setProcessEnvironment(previewEnvironment(workingDir + QStringLiteral("/.runtime"), platform));
    process.setWorkingDirectory(workingDir);
    process.start(QStringLiteral(VELQ_PREVIEW_BINARY), arguments);
    // This also returns false when the program never started; the kill then has nothing to do.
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

inline bool writeTextFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace VelQtTest

#endif
