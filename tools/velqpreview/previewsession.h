#ifndef VELQPREVIEW_PREVIEWSESSION_H
#define VELQPREVIEW_PREVIEWSESSION_H

#include "previewsource.h"

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <memory>

class QFileSystemWatcher;

namespace VelQtPreview {

class PreviewHost;
class PreviewInspector;

// What the command line asks for.
struct PreviewOptions
{
    QString input;
    QStringList documents;
    QSize size{800, 600};
    bool hasPosition = false;
    QPoint position;
    bool autoReload = false;
    bool check = false;
    bool report = false;
    bool previewMode = true;
    // Controls, by "name", shown after every build though their documents
    // hide them (the pages a program shows later).
    QStringList show;
    QString screenshot;
    bool platformGiven = false; // -platform on the command line
};

// Exit codes of the tool.
enum ExitCode {
    ExitOk = 0,
    ExitDocumentError = 1,  // a document does not load, or (--check) the linter finds an error
    ExitUsage = 2,          // bad command line, or the package or folder cannot be read
    ExitScreenshot = 3,     // the screenshot cannot be written
};

// One run of the previewer: reads the input, lints it with velqlint's
// engine, shows each document in its own window and, with auto-reload,
// does it all again whenever a watched file changes. The linter's findings
// go to stderr, and those about a document (with those about style.json and
// the input) to the banner of its window. Each load pass is numbered (0 is
// the first); with `report` it ends in one line per document on stdout:
//     reloaded <pass> <document> ok|restyled|kept|failed geometry=<x>,<y>,<w>x<h> tree=<tree>
// preceded by one "banner <pass> <document> <text>" line per banner line.
// "restyled": only style.json changed, and the tree on screen follows the
// new styles in place; "kept": the document failed and its last good tree
// stays on screen.
class PreviewSession : public QObject
{
    Q_OBJECT
public:
    explicit PreviewSession(const PreviewOptions &options, QObject *parent = nullptr);
    ~PreviewSession() override;

    // Loads and, as asked, checks, writes the screenshot or shows the
    // windows. Returns the exit code when the run is over, or -1 when the
    // event loop is to run.
    int start();

    const QVector<PreviewHost *> &hosts() const { return m_hosts; }
    PreviewInspector *inspector() const { return m_inspector.get(); }

private slots:
    void filesChanged();
    void reloadIfChanged();

private:
    // One load pass; false when a document or the style document failed.
    bool loadPass();
    // The linter's findings about the input as it is now.
    Diagnostics lint(const Snapshot &snapshot);
    // Shows the controls of --show; the names no document has.
    QStringList showControls();
    void reportPass();
    void showWindows();
    int writeScreenshot();
    void watch();
    void report(const QString &line);

    PreviewOptions m_options;
    PreviewSource m_source;
    QStringList m_documents;
    QStringList m_namedDocuments; // as given on the command line, if any
    QVector<PreviewHost *> m_hosts;
    std::unique_ptr<PreviewInspector> m_inspector;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    QTimer m_settle;
    QByteArray m_loadedDigest;
    // Of the last pass, without style.json.
    QByteArray m_layoutDigest;
    QStringList m_outcomes; // per host: ok, kept or failed
    bool m_lintErrors = false;  // of the last pass
    int m_pass = -1;
};

} // namespace VelQtPreview

#endif
