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
            printError(d.toString());
        return ExitUsage;
    }
    // The screenshot's path is the caller's, not the input's folder's.
    if (!m_options.screenshot.isEmpty())
        m_options.screenshot = QFileInfo(m_options.screenshot).absoluteFilePath();
    QStringList documents;
    for (const QString &argument : m_options.documents)
        documents << m_source.documentName(argument);
    // The library's disk lookups start at the working directory.
    if (!QDir::setCurrent(m_source.workingDirectory())) {
        printError(QStringLiteral("%1: error: cannot enter the folder [input]").arg(m_source.displayPath()));
        return ExitUsage;
    }
    m_documents = documents.isEmpty() ? m_source.layoutDocuments() : documents;
    if (m_documents.isEmpty()) {
        printError(QStringLiteral("%1: error: no layout documents [missing-document]").arg(m_source.displayPath()));
        return ExitDocumentError;
    }
    for (const QString &document : m_documents)
        m_hosts.append(new PreviewHost(document, m_options.size));

    m_loadedDigest = m_source.contentDigest();
    const bool loaded = loadPass();
    if (m_options.check)
        return loaded ? ExitOk : ExitDocumentError;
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
    for (const Diagnostic &d : snapshot.resourceDiagnostics)
        printError(d.toString());

    bool anyBuilds = false;
    for (const DocumentSnapshot &document : snapshot.documents) {
        for (const Diagnostic &d : document.diagnostics)
            printError(d.toString());
        anyBuilds = anyBuilds || document.parsed;
    }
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
        QStringList banner;
        if (rebuild && document.parsed) {
            host->rebuild(document);
            status = QStringLiteral("ok");
        } else {
            allLoaded = false;
            status = host->hasTree() ? QStringLiteral("kept") : QStringLiteral("failed");
            for (const Diagnostic &d : snapshot.resourceDiagnostics + document.diagnostics)
                banner << d.toString();
            if (host->hasTree())
                banner << QStringLiteral("(showing the last version of %1 that loaded)").arg(document.name);
            host->ensureWindow();
        }
        host->setBanner(banner);
        m_outcomes.append(status);
    }
    // The first pass of a shown run is reported once the windows are placed.
    if (m_pass > 0 || m_options.check || !m_options.screenshot.isEmpty())
        reportPass();
    return allLoaded;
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
