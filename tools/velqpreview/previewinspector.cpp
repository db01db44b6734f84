#include "previewinspector.h"

#include "previewhost.h"

#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolbase.h"
#include "velqtcompat.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

namespace VelQtPreview {

namespace {

constexpr Qt::KeyboardModifiers kInspectModifiers = Qt::ControlModifier | Qt::ShiftModifier;

// The outline of the inspected control, drawn over the whole window and
// invisible to the mouse.
class Outline : public QWidget
{
public:
    explicit Outline(QWidget *window)
        : QWidget(window)
    {
        setProperty(PreviewHost::chromeProperty(), true);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void setTarget(const QRect &rect)
    {
        if (rect == m_target)
            return;
        m_target = rect;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor colour(0xff, 0x2d, 0xa0);
        painter.fillRect(m_target, QColor(colour.red(), colour.green(), colour.blue(), 40));
        painter.setPen(QPen(colour, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_target.adjusted(1, 1, -1, -1));
    }

private:
    QRect m_target;
};

QString layoutText(VelQtLib::IVelQControlBase *control)
{
    VelQtLib::VelQControlBase *base = control->controlBase();
    if (!base)
        return QStringLiteral("none");
    const VelQtLib::VelQLayoutBlock &block = base->block();
    switch (base->mode()) {
    case VelQtLib::VelQLayoutAnchor: {
        const VelQtLib::VelQAnchorLayout &a = block.anchor;
        return QStringLiteral("anchor (type 0): hor %1, ver %2, x %3, y %4, %5 %6, %7 %8")
            .arg(a.hor)
            .arg(a.ver)
            .arg(a.x)
            .arg(a.y)
            .arg(a.wType == 1 ? QStringLiteral("r") : QStringLiteral("w"))
            .arg(a.w)
            .arg(a.hType == 1 ? QStringLiteral("b") : QStringLiteral("h"))
            .arg(a.h);
    }
    case VelQtLib::VelQLayoutMargin: {
        const VelQtLib::VelQMarginLayout &m = block.margin;
        return QStringLiteral("margin (type 1): x %1, y %2, r %3, b %4").arg(m.x).arg(m.y).arg(m.r).arg(m.b);
    }
    case VelQtLib::VelQLayoutReserved:
        return QStringLiteral("reserved (type 2)");
    case VelQtLib::VelQLayoutFixed: {
        const VelQtLib::VelQFixedLayout &f = block.fixed;
        return QStringLiteral("fixed: x %1, y %2, w %3, h %4").arg(f.x).arg(f.y).arg(f.w).arg(f.h);
    }
    default:
        return QStringLiteral("none");
    }
}

} // namespace

PreviewInspector::PreviewInspector(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

PreviewInspector::~PreviewInspector()
{
    if (qApp)
        qApp->removeEventFilter(this);
    delete m_outline;
}

void PreviewInspector::addHost(PreviewHost *host)
{
    m_hosts.append(host);
}

QString PreviewInspector::describe(QWidget *control, const NodeInfo *node)
{
    QStringList lines;
    VelQtLib::IVelQControlBase *library = VelQtLib::asControl(control);
    const QString name = control->objectName();
    lines << QStringLiteral("name: %1").arg(name.isEmpty() ? QStringLiteral("(none)") : name);
    QString type = library ? library->typeName() : QString::fromLatin1(control->metaObject()->className());
    if (node && !node->type.isEmpty() && node->type != type)
        type += QStringLiteral(" (written \"%1\")").arg(node->type);
    lines << QStringLiteral("type: %1").arg(type);
    if (library)
        lines << QStringLiteral("layout: %1").arg(layoutText(library));
    const QRect g = control->geometry();
    lines << QStringLiteral("geometry: %1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
    if (node) {
        lines << QStringLiteral("styles: %1")
                     .arg(node->styles.isEmpty() ? QStringLiteral("(none)") : node->styles.join(QStringLiteral(", ")));
        lines << QStringLiteral("node: %1:%2").arg(node->file).arg(node->line);
    }
    return lines.join(QLatin1Char('\n'));
}

PreviewHost *PreviewInspector::hostOf(QWidget *widget, QWidget *&control) const
{
    control = nullptr;
    for (const QPointer<PreviewHost> &host : m_hosts) {
        QWidget *window = host ? host->window() : nullptr;
        if (!window || !widget || (widget != window && !window->isAncestorOf(widget)))
            continue;
        // The nearest widget the document built: a click on a view's
        // viewport or header inspects the view.
        for (QWidget *w = widget; w && w != window; w = w->parentWidget()) {
            if (host->nodeInfo(w)) {
                control = w;
                break;
            }
        }
        if (!control) {
            for (QWidget *w = widget; w && w != window; w = w->parentWidget()) {
                if (VelQtLib::asControl(w) && !PreviewHost::isChrome(w)) {
                    control = w;
                    break;
                }
            }
        }
        return host;
    }
    return nullptr;
}

QWidget *PreviewInspector::outlineFor(QWidget *window)
{
    if (!m_outline || m_outline->parentWidget() != window) {
        delete m_outline;
        m_outline = new Outline(window);
    }
    m_outline->setGeometry(window->rect());
    return m_outline;
}

void PreviewInspector::inspectAt(const QPoint &globalPos)
{
    QWidget *control = nullptr;
    PreviewHost *host = hostOf(QApplication::widgetAt(globalPos), control);
    if (!host || !control) {
        stop();
        return;
    }
    QWidget *window = host->window();
    auto *outline = static_cast<Outline *>(outlineFor(window));
    outline->setTarget(QRect(control->mapTo(window, QPoint(0, 0)), control->size()));
    outline->raise();
    outline->show();

    const QString text = describe(control, host->nodeInfo(control));
    if (control != m_target || text != m_text || !QToolTip::isVisible()) {
        m_target = control;
        m_text = text;
        QToolTip::showText(globalPos + QPoint(12, 16), text.toHtmlEscaped().replace(QLatin1Char('\n'), "<br>"),
                           window);
    }
}

void PreviewInspector::stop()
{
    if (m_outline)
        m_outline->hide();
    if (m_target)
        QToolTip::hideText();
    m_target = nullptr;
    m_text.clear();
}

bool PreviewInspector::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A modifier key's own event may or may not count the key itself.
        m_modifiers = key->modifiers();
        const bool pressed = event->type() == QEvent::KeyPress;
        if (key->key() == Qt::Key_Shift)
            m_modifiers.setFlag(Qt::ShiftModifier, pressed);
        else if (key->key() == Qt::Key_Control)
            m_modifiers.setFlag(Qt::ControlModifier, pressed);
        if ((m_modifiers & kInspectModifiers) == kInspectModifiers)
            inspectAt(QCursor::pos());
        else
            stop();
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_modifiers = mouse->modifiers();
        if ((m_modifiers & kInspectModifiers) == kInspectModifiers)
            inspectAt(VelQtLib::velqGlobalPos(mouse));
        else if (m_target)
            stop();
        break;
    }
    case QEvent::ApplicationDeactivate:
        stop();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace VelQtPreview
