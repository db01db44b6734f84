#include "previewsession.h"

#include "previewhost.h"
#include "previewinspector.h"

#include "resources/velqresourcemanager.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QWidget>

#include <cstdio>

namespace VelQtPreview {

namespace {

// Editors save in steps (truncate, write, rename); one pass after they
// settle is enough.
constexpr int kSettleMs = 150;
// Windows after the first are set off by this much when placed.
constexpr int kCascade = 32;

void printError(const QString &line)
{
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

void printDiagnostic(const Diagnostic &diagnostic)
{
    printError(VelQLint::formatDiagnostic(diagnostic));
}

// The banner of a document's window: what is wrong with it, with the style
// document or with the input as a whole. Notes (unused styles and images)
// are no fault of what is shown.
QStringList bannerLines(const Diagnostics &diagnostics, const QString &document)
{
    QStringList lines;
    for (const Diagnostic &d : diagnostics) {
        if (d.severity != VelQLint::Severity::Note && (d.document.isEmpty() || d.document == document))
            lines << VelQLint::formatDiagnostic(d);
    }
    return lines;
}

QString geometryText(const QWidget *window)
{
    if (!window)
        return QStringLiteral("none");
    const QRect g = window->geometry();
    return QStringLiteral("%1,%2,%3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

} // namespace

PreviewSession::PreviewSession(const PreviewOptions &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &PreviewSession::reloadIfChanged);
}

PreviewSession::~PreviewSession()
{
    m_inspector.reset();
    qDeleteAll(m_hosts);
}

int PreviewSession::start()
{
    Diagnostics problems;
    if (!m_source.open(m_options.input, problems)) {
        for (const Diagnostic &d : problems)
            printDiagnostic(d);
        return ExitUsage;
    }
    // The screenshot's path is the caller's, not the input's folder's.
    if (!m_options.screenshot.isEmpty())
        m_options.screenshot = QFileInfo(m_options.screenshot).absoluteFilePath();
    for (const QString &argument : m_options.documents)
        m_namedDocuments << m_source.documentName(argument);
    // The library's disk lookups start at the working directory.
    if (!QDir::setCurrent(m_source.workingDirectory())) {
        printDiagnostic(fileDiagnostic(m_source.displayPath(), QStringLiteral("cannot enter the folder"),
                                       QStringLiteral("input")));
        return ExitUsage;
    }
    m_documents = m_namedDocuments.isEmpty() ? m_source.layoutDocuments() : m_namedDocuments;
    if (m_documents.isEmpty()) {
        printDiagnostic(fileDiagnostic(m_source.displayPath(), QStringLiteral("no layout documents"),
                                       QStringLiteral("missing-document")));
        return ExitDocumentError;
    }
    for (const QString &document : m_documents)
        m_hosts.append(new PreviewHost(document, m_options.size));

    m_loadedDigest = m_source.contentDigest();
    const bool loaded = loadPass();
    if (m_options.check)
        return loaded && !m_lintErrors ? ExitOk : ExitDocumentError;
    if (!m_options.screenshot.isEmpty())
        return loaded ? writeScreenshot() : ExitDocumentError;
    if (!loaded && !m_options.autoReload)
        return ExitDocumentError;

    m_inspector = std::make_unique<PreviewInspector>();
    for (PreviewHost *host : m_hosts)
        m_inspector->addHost(host);
    if (m_options.autoReload) {
        // Watching before the first pass is reported; whatever changed
        // since it read the files is caught up on at once.
        watch();
        m_settle.start();
    }
    showWindows();
    return -1;
}

bool PreviewSession::loadPass()
{
    ++m_pass;
    const Snapshot snapshot = m_source.read(m_documents);
    const Diagnostics diagnostics = snapshot.resourceDiagnostics + lint(snapshot);
    for (const Diagnostic &d : diagnostics)
        printDiagnostic(d);
    m_lintErrors = hasErrors(diagnostics);

    bool anyBuilds = false;
    for (const DocumentSnapshot &document : snapshot.documents)
        anyBuilds = anyBuilds || document.parsed;
    // Nothing but the styles changed: a tree that loaded last time stays,
    // and the controls follow the styles installed now by themselves,
    // keeping what the user did with them.
    const QByteArray layoutDigest = m_source.contentDigest(false);
    const bool stylesOnly = m_pass > 0 && layoutDigest == m_layoutDigest;
    m_layoutDigest = layoutDigest;
    const QStringList previousOutcomes = m_outcomes;
    const bool rebuild = snapshot.resourcesUsable && anyBuilds;
    // Documents that fail keep their old trees, which paint from the
    // resources loaded now: they copied their styles when built and look
    // their images up by name.
    if (rebuild)
        m_source.install(snapshot, VelQtLib::VelQResourceManager::instance());

    bool allLoaded = snapshot.resourcesUsable;
    m_outcomes.clear();
    Q_ASSERT(snapshot.documents.size() == m_hosts.size());
    for (int i = 0; i < m_hosts.size(); ++i) {
        PreviewHost *host = m_hosts.at(i);
        const DocumentSnapshot &document = snapshot.documents.at(i);
        QString status;
        QStringList banner = bannerLines(diagnostics, document.name);
        const QString previous = previousOutcomes.value(i);
        if (rebuild && document.parsed && stylesOnly && host->hasTree()
            && (previous == QLatin1String("ok") || previous == QLatin1String("restyled"))) {
            status = QStringLiteral("restyled");
        } else if (rebuild && document.parsed) {
            host->rebuild(document);
            status = QStringLiteral("ok");
        } else {
            allLoaded = false;
            status = host->hasTree() ? QStringLiteral("kept") : QStringLiteral("failed");
            if (host->hasTree())
                banner << QStringLiteral("(showing the last version of %1 that loaded)").arg(document.name);
            host->ensureWindow();
        }
        host->setBanner(banner);
        m_outcomes.append(status);
    }
    if (rebuild) {
        for (const QString &name : showControls())
            printDiagnostic(fileDiagnostic(m_source.displayPath(),
                                          QStringLiteral("no document has a control named '%1' to show").arg(name),
                                          QStringLiteral("show"), VelQLint::Severity::Warning));
    }
    // The first pass of a shown run is reported once the windows are placed.
    if (m_pass > 0 || m_options.check || !m_options.screenshot.isEmpty())
        reportPass();
    return allLoaded;
}

Diagnostics PreviewSession::lint(const Snapshot &snapshot)
{
    // A package that cannot be read is told by the snapshot, and the
    // resources of the trees on screen stay as they are.
    if (!snapshot.packageReadable)
        return Diagnostics();
    VelQLint::Linter linter;
    linter.setInputName(m_source.displayPath());
    if (!linter.lint(m_source.absolutePath(), m_namedDocuments))
        return Diagnostics{fileDiagnostic(m_source.displayPath(), linter.inputError(), QStringLiteral("input"))};
    return linter.diagnostics();
}

QStringList PreviewSession::showControls()
{
    QStringList missing;
    for (const QString &name : m_options.show) {
        bool found = false;
        for (PreviewHost *host : qAsConst(m_hosts))
            found = host->showControls(name) || found;
        if (!found)
            missing << name;
    }
    return missing;
}

void PreviewSession::reportPass()
{
    for (int i = 0; i < m_hosts.size() && i < m_outcomes.size(); ++i) {
        const PreviewHost *host = m_hosts.at(i);
        for (const QString &line : host->bannerLines())
            report(QStringLiteral("banner %1 %2 %3").arg(m_pass).arg(host->document(), line));
        report(QStringLiteral("reloaded %1 %2 %3 geometry=%4 tree=%5")
                   .arg(m_pass)
                   .arg(host->document(), m_outcomes.at(i), geometryText(host->window()), host->treeSummary()));
    }
}

void PreviewSession::showWindows()
{
    for (int i = 0; i < m_hosts.size(); ++i) {
        QWidget *window = m_hosts.at(i)->window();
        if (!window)
            continue;
        if (m_options.hasPosition)
            window->move(m_options.position + QPoint(i * kCascade, i * kCascade));
        window->show();
    }
    QCoreApplication::processEvents();
    if (m_pass == 0 && m_options.check == false && m_options.screenshot.isEmpty())
        reportPass();
}

int PreviewSession::writeScreenshot()
{
    showWindows();
    QList<QPixmap> shots;
    int width = 0;
    int height = 0;
    for (PreviewHost *host : qAsConst(m_hosts)) {
        if (!host->window())
            continue;
        shots << host->window()->grab();
        width = qMax(width, shots.last().width());
        height += shots.last().height();
    }
    // Several documents are stacked top to bottom in one image.
    QImage image(qMax(width, 1), qMax(height, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    int top = 0;
    for (const QPixmap &shot : qAsConst(shots)) {
        painter.drawPixmap(0, top, shot);
        top += shot.height();
    }
    painter.end();
    if (!image.convertToFormat(QImage::Format_ARGB32).save(m_options.screenshot, "PNG")) {
        printError(QStringLiteral("%1: error: cannot write the screenshot [screenshot]").arg(m_options.screenshot));
        return ExitScreenshot;
    }
    return ExitOk;
}

void PreviewSession::watch()
{
    if (!m_watcher) {
        m_watcher = std::make_unique<QFileSystemWatcher>();
        connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, this, &PreviewSession::filesChanged);
        connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, this, &PreviewSession::filesChanged);
    }
    // A file replaced by a rename drops out of the watch; files that
    // appeared are new to it. Both are set right on every pass.
    const QStringList wanted = m_source.watchPaths();
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    const QSet<QString> wantedSet(wanted.begin(), wanted.end());
    const QSet<QString> watchedSet(watched.begin(), watched.end());
    const QStringList added = (wantedSet - watchedSet).values();
    const QStringList gone = (watchedSet - wantedSet).values();
    if (!gone.isEmpty())
        m_watcher->removePaths(gone);
    if (!added.isEmpty())
        m_watcher->addPaths(added);
}

void PreviewSession::filesChanged()
{
    m_settle.start();
}

void PreviewSession::reloadIfChanged()
{
    watch();
    const QByteArray digest = m_source.contentDigest();
    if (digest == m_loadedDigest)
        return;
    m_loadedDigest = digest;
    loadPass();
}

void PreviewSession::report(const QString &line)
{
    if (!m_options.report)
        return;
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace VelQtPreview
