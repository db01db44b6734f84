#include "previewhost.h"

#include "previewsource.h"

#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolbase.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqdiagnostics.h"
#include "resources/velqjson.h"
#include "window/velqwindow.h"

#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QResizeEvent>
#include <QShortcut>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace VelQtPreview {

namespace {

// A plain parent for documents without window keys: it places the library's
// controls again whenever its size changes, as the frameless window does.
class PlainHost : public QWidget
{
public:
    PlainHost() = default;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        VelQtLib::VelQControlBase::relayoutChildren(this);
        QWidget::resizeEvent(event);
    }
};

const char *const kWindowKeys[] = {"w", "h", "trans", "drag", "resize", "minH", "minW", "onlyDragCaption"};

// Hears which node each control was made from while a tree is built, and
// passes everything on to the sink that was in force (the logging sink, say),
// so that building for the previewer hides nothing from it.
class NodeSink : public VelQtLib::VelQDiagnosticsSink
{
public:
    using Loaded = std::function<void(const VelQtLib::VelQNode &, QWidget *)>;

    explicit NodeSink(Loaded loaded)
        : m_next(VelQtLib::diagnosticsSink())
        , m_loaded(std::move(loaded))
    {
    }

    void controlLoaded(const VelQtLib::VelQNode &node, QWidget *control) override
    {
        m_loaded(node, control);
        if (m_next)
            m_next->controlLoaded(node, control);
    }

    void documentParsed(const VelQtLib::VelQDocument &document, const char *text, std::size_t size) override
    {
        if (m_next)
            m_next->documentParsed(document, text, size);
    }
    void parseFailed(int line, int column, const std::string &message) override
    {
        if (m_next)
            m_next->parseFailed(line, column, message);
    }
    void memberRead(const VelQtLib::VelQNode &object, const char *key, const VelQtLib::VelQNode *value) override
    {
        if (m_next)
            m_next->memberRead(object, key, value);
    }
    void elementRead(const VelQtLib::VelQNode &array, uint32_t index, const VelQtLib::VelQNode *value) override
    {
        if (m_next)
            m_next->elementRead(array, index, value);
    }
    void wrongKind(const VelQtLib::VelQNode &value, VelQtLib::VelQJsonKind expected) override
    {
        if (m_next)
            m_next->wrongKind(value, expected);
    }
    void clamped(const VelQtLib::VelQNode &value, long long lowest, long long highest) override
    {
        if (m_next)
            m_next->clamped(value, lowest, highest);
    }
    void memberKind(const VelQtLib::VelQNode &object, const char *key, VelQtLib::VelQJsonKind kind,
                    const Json::Value *fallback) override
    {
        if (m_next)
            m_next->memberKind(object, key, kind, fallback);
    }
    void memberMeaning(const VelQtLib::VelQNode &object, const char *key, const char *meaning) override
    {
        if (m_next)
            m_next->memberMeaning(object, key, meaning);
    }
    void styleSlotsDeclared(const VelQtLib::VelQNode &node,
                            const std::vector<VelQtLib::VelQStyleSlotInfo> &table) override
    {
        if (m_next)
            m_next->styleSlotsDeclared(node, table);
    }
    void unknownStyleSlot(const VelQtLib::VelQNode &entry, int code) override
    {
        if (m_next)
            m_next->unknownStyleSlot(entry, code);
    }
    void colorMisread(const std::string &text, VelQtLib::VelQColorFault fault, std::size_t stop,
                      uint32_t value) override
    {
        if (m_next)
            m_next->colorMisread(text, fault, stop, value);
    }
    void styleLookup(VelQtLib::VelQStyleKind kind, const QString &name, bool found) override
    {
        if (m_next)
            m_next->styleLookup(kind, name, found);
    }
    void imageLookup(const QString &name, bool found, const QString &source) override
    {
        if (m_next)
            m_next->imageLookup(name, found, source);
    }
    void controlCreated(const VelQtLib::VelQNode &node, QWidget *control) override
    {
        if (m_next)
            m_next->controlCreated(node, control);
    }
    void unknownControlType(const VelQtLib::VelQNode &node, const char *typeName) override
    {
        if (m_next)
            m_next->unknownControlType(node, typeName);
    }
    void styleDefined(const VelQtLib::VelQNode &entry, VelQtLib::VelQStyleKind kind, const QString &name) override
    {
        if (m_next)
            m_next->styleDefined(entry, kind, name);
    }
    void styleSkipped(const VelQtLib::VelQNode &entry, VelQtLib::VelQStyleSkip reason) override
    {
        if (m_next)
            m_next->styleSkipped(entry, reason);
    }
    void packageFailed(const QString &path, VelQtLib::VelQPackageFault fault) override
    {
        if (m_next)
            m_next->packageFailed(path, fault);
    }
    void packageEntrySkipped(const QString &path, qint64 index, const std::string &name,
                             VelQtLib::VelQEntrySkip reason) override
    {
        if (m_next)
            m_next->packageEntrySkipped(path, index, name, reason);
    }
    void documentStarted(VelQtLib::VelQDocumentKind kind, const QString &name, const QString &source) override
    {
        if (m_next)
            m_next->documentStarted(kind, name, source);
    }
    void documentFinished(VelQtLib::VelQDocumentKind kind, const QString &name) override
    {
        if (m_next)
            m_next->documentFinished(kind, name);
    }
    void documentMissing(VelQtLib::VelQDocumentKind kind, const QString &name) override
    {
        if (m_next)
            m_next->documentMissing(kind, name);
    }
    void nodeSkipped(const VelQtLib::VelQNode &node, VelQtLib::VelQNodeSkip reason) override
    {
        if (m_next)
            m_next->nodeSkipped(node, reason);
    }

private:
    VelQtLib::VelQDiagnosticsSink *m_next;
    Loaded m_loaded;
};

NodeInfo describeNode(const VelQtLib::VelQNode &node, const QString &file)
{
    using VelQtLib::VelQJson::element;
    NodeInfo info;
    info.type = QString::fromStdString(VelQtLib::VelQJson::stringOr(node, "type"));
    if (const VelQtLib::VelQNode *styles = VelQtLib::VelQJson::arrayMember(node, "style")) {
        for (uint32_t i = 0; i < styles->size(); ++i) {
            const VelQtLib::VelQNode *entry = element(*styles, i);
            std::string name;
            int code = 0;
            if (!entry)
                continue;
            if (const VelQtLib::VelQNode *first = element(*entry, 0))
                VelQtLib::VelQJson::toString(*first, name);
            if (const VelQtLib::VelQNode *third = element(*entry, 2))
                VelQtLib::VelQJson::toInt(*third, code);
            info.styles << QStringLiteral("%1 [%2]").arg(QString::fromStdString(name)).arg(code);
        }
    }
    info.file = file;
    info.line = node.line();
    return info;
}

void describeTree(const QObject *parent, const QHash<const QObject *, NodeInfo> &nodes, QStringList &out)
{
    for (const QObject *child : parent->children()) {
        if (!nodes.contains(child)) {
            // Controls the document placed inside a control's own widgets
            // (a scroll view's viewport) belong to that control.
            describeTree(child, nodes, out);
            continue;
        }
        const VelQtLib::IVelQControlBase *control = VelQtLib::asControl(const_cast<QObject *>(child));
        QString entry = control ? control->typeName() : QStringLiteral("?");
        if (!child->objectName().isEmpty())
            entry += QLatin1Char('#') + child->objectName();
        QStringList children;
        describeTree(child, nodes, children);
        if (!children.isEmpty())
            entry += QLatin1Char('[') + children.join(QLatin1Char(',')) + QLatin1Char(']');
        out << entry;
    }
}

} // namespace

bool hasWindowKeys(const VelQtLib::VelQNode &document)
{
    for (const char *key : kWindowKeys) {
        if (VelQtLib::VelQJson::has(document, key))
            return true;
    }
    return false;
}

PreviewHost::PreviewHost(const QString &document, const QSize &initialSize, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_initialSize(initialSize)
{
}

PreviewHost::~PreviewHost()
{
    delete m_window;
}

const char *PreviewHost::chromeProperty()
{
    return "velqpreviewChrome";
}

bool PreviewHost::isChrome(const QObject *object)
{
    return object && object->property(chromeProperty()).toBool();
}

void PreviewHost::makeWindow(bool frameless)
{
    QWidget *old = m_window;
    QWidget *window = frameless ? static_cast<QWidget *>(new VelQtLib::VelQWindow) : new PlainHost;
    window->setWindowTitle(QStringLiteral("velqpreview - %1").arg(m_document));
    window->installEventFilter(this);
    // A frameless window has no close button of its own.
    auto *quit = new QShortcut(QKeySequence::Quit, window);
    connect(quit, &QShortcut::activated, qApp, &QCoreApplication::quit);

    m_banner = new QLabel(window);
    m_banner->setProperty(chromeProperty(), true);
    m_banner->setObjectName(QStringLiteral("velqpreviewBanner"));
    m_banner->setTextFormat(Qt::PlainText);
    m_banner->setWordWrap(true);
    m_banner->setMargin(6);
    m_banner->setStyleSheet(QStringLiteral("QLabel { background: #b3261e; color: white; font-family: monospace; }"));
    m_banner->hide();

    if (old) {
        window->setGeometry(old->geometry());
        if (old->isVisible())
            window->show();
        m_nodes.clear();
        delete old;
    } else {
        window->resize(m_initialSize);
    }
    m_window = window;
    setBanner(m_bannerLines);
}

void PreviewHost::ensureWindow()
{
    if (!m_window)
        makeWindow(false);
}

void PreviewHost::removeTree()
{
    m_nodes.clear();
    if (!m_window)
        return;
    const QList<QWidget *> children = m_window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (!isChrome(child))
            delete child;
    }
    m_hasTree = false;
}

void PreviewHost::rebuild(const DocumentSnapshot &snapshot)
{
    const bool frameless = snapshot.document && snapshot.document->root() && hasWindowKeys(*snapshot.document->root());
    const bool isFrameless = qobject_cast<VelQtLib::VelQWindow *>(m_window) != nullptr;
    if (!m_window || frameless != isFrameless)
        makeWindow(frameless);
    removeTree();

    const QSize size = m_window->size();
    // Window keys the new text no longer has must not linger from the old
    // one: back to the settings of a new window (translucency excepted,
    // which a shown window cannot drop).
    m_window->setMinimumSize(0, 0);
    m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (auto *window = qobject_cast<VelQtLib::VelQWindow *>(m_window)) {
        const VelQtLib::VelQWindow defaults;
        window->setDraggable(defaults.isDraggable());
        window->setResizable(defaults.isResizable());
        window->setMinWidth(defaults.minWidth());
        window->setMinHeight(defaults.minHeight());
        window->setOnlyDragCaption(defaults.onlyDragCaption());
    }
    m_window->resize(size);

    {
        NodeSink sink([this, &snapshot](const VelQtLib::VelQNode &node, QWidget *control) {
            m_nodes.insert(control, describeNode(node, snapshot.file));
            // A control that goes away must not lend its entry to a later
            // object at the same address.
            connect(control, &QObject::destroyed, this, [this](QObject *gone) { m_nodes.remove(gone); });
        });
        const VelQtLib::VelQDiagnosticsScope scope(&sink);
        VelQtLib::loadLayoutFile(m_window, snapshot.name);
    }
    // A fixed size from the document wins; otherwise the window keeps the
    // size it had (which the loader's keys may have pinned meanwhile).
    m_window->resize(size);
    m_hasTree = true;
    if (m_banner)
        m_banner->raise();
}

void PreviewHost::setBanner(const QStringList &lines)
{
    m_bannerLines = lines;
    if (!m_banner)
        return;
    if (lines.isEmpty()) {
        m_banner->hide();
        return;
    }
    m_banner->setText(lines.join(QLatin1Char('\n')));
    placeBanner();
    m_banner->raise();
    m_banner->show();
}

void PreviewHost::placeBanner()
{
    if (!m_banner || !m_window)
        return;
    const int width = m_window->width();
    m_banner->setGeometry(0, 0, width, m_banner->heightForWidth(width));
}

const NodeInfo *PreviewHost::nodeInfo(const QObject *control) const
{
    const auto it = m_nodes.constFind(control);
    return it == m_nodes.constEnd() ? nullptr : &it.value();
}

QString PreviewHost::treeSummary() const
{
    QStringList top;
    if (m_window)
        describeTree(m_window, m_nodes, top);
    return top.join(QLatin1Char(','));
}

bool PreviewHost::showControls(const QString &name)
{
    bool found = false;
    for (auto it = m_nodes.constBegin(); it != m_nodes.constEnd(); ++it) {
        auto *control = qobject_cast<QWidget *>(const_cast<QObject *>(it.key()));
        if (!control || control->objectName() != name)
            continue;
        found = true;
        for (QWidget *widget = control; widget && widget != m_window; widget = widget->parentWidget())
            widget->show();
    }
    return found;
}

bool PreviewHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        placeBanner();
    return QObject::eventFilter(watched, event);
}

} // namespace VelQtPreview
