#include "skin/velqcontrolbaseimpl.h"

#include "layout/ivelqcontrolbase.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "skin/velqstyleslots.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFocusFrame>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QVector>
#include <QWidget>

namespace VelQtLib {

namespace {

// Controls follow a change of the styles once per turn of the event loop,
// however many loads the turn made. The pass is a posted event of normal
// priority, so it comes before the paints that updates have asked for,
// which Qt posts with low priority.
bool g_restylePending = false;
bool g_restyling = false;

class RestyleScheduler : public QObject
{
public:
    static QEvent::Type eventType()
    {
        static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    bool event(QEvent *event) override
    {
        if (event->type() != eventType())
            return QObject::event(event);
        VelQControlBaseImpl::restylePendingControls();
        return true;
    }
};

void scheduleRestyle()
{
    if (g_restylePending || !QCoreApplication::instance())
        return;
    // Made on the thread of the controls; it lives as long as the process.
    static RestyleScheduler *const scheduler = new RestyleScheduler;
    g_restylePending = true;
    QCoreApplication::postEvent(scheduler, new QEvent(RestyleScheduler::eventType()));
}

// Once, for the first control: from then on every change of the
// process-wide styles schedules the pass.
void followStyleChanges()
{
    static const bool following = [] {
        VelQStyleNotifier *notifier = VelQResourceManager::instance()->styleNotifier();
        QObject::connect(notifier, &VelQStyleNotifier::stylesChanged, notifier, scheduleRestyle);
        return true;
    }();
    Q_UNUSED(following);
}

// The widget and what paints inside it for it: viewports, headers,
// pop-up lists. Qt repaints a child with an area of the widget only where
// it does not cover that itself, so each is asked; library controls below
// are asked by their own restyle.
void updateShownParts(QWidget *widget)
{
    widget->update();
    for (QObject *child : widget->children()) {
        if (child->isWidgetType() && !asControl(child))
            updateShownParts(static_cast<QWidget *>(child));
    }
}

void restyleAllControls()
{
    // Guarded: a control's restyled() may set fonts or palettes, whose
    // events reach code of the program.
    QVector<QPointer<QWidget>> controls;
    const QWidgetList widgets = QApplication::allWidgets();
    controls.reserve(widgets.size());
    for (QWidget *widget : widgets) {
        if (IVelQControlBase *control = asControl(widget)) {
            if (control->impl())
                controls.append(widget);
        }
    }
    for (const QPointer<QWidget> &widget : qAsConst(controls)) {
        IVelQControlBase *control = widget ? asControl(widget.data()) : nullptr;
        if (VelQControlBaseImpl *impl = control ? control->impl() : nullptr)
            impl->restyle();
    }
}

// The focus look, laid over the control as a child of its own, so that it
// shows above whatever the control paints and holds (viewports, bars, the
// text of a line edit) without any control painting it. A QFocusFrame,
// which accessibility leaves out of the owner's children.
class FocusOverlay : public QFocusFrame
{
public:
    explicit FocusOverlay(VelQControlBaseImpl *impl)
        : m_impl(impl)
    {
        // Set before it has a parent, so the owner hears of no child.
        setAttribute(Qt::WA_NoChildEventsForParent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        Q_UNUSED(event);
        if (!m_impl)
            return;
        QPainter painter(this);
        m_impl->drawFocus(&painter, rect());
    }

private:
    QPointer<VelQControlBaseImpl> m_impl;
};

bool isKeyboardReason(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

// Focus that leaves for another window or a pop-up comes back the way it
// was shown.
bool isPassingReason(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

VelQControlBaseImpl::VelQControlBaseImpl(QWidget *owner)
    : QObject(nullptr)
    , m_owner(owner)
{
    followStyleChanges();
    m_focusFrame.enabled = false;
    m_focusFrame.fillOnly = false;
    if (m_owner)
        m_owner->installEventFilter(this);
}

VelQControlBaseImpl::~VelQControlBaseImpl() = default;

void VelQControlBaseImpl::restyle()
{
    m_styleMemory.reapply(*VelQResourceManager::instance());
    // A control that code made and configured keeps what code gave it.
    if (m_loaded)
        restyled();
    if (m_owner)
        updateShownParts(m_owner);
}

void VelQControlBaseImpl::restyled()
{
}

void VelQControlBaseImpl::restylePendingControls()
{
    if (!g_restylePending || g_restyling)
        return;
    g_restylePending = false;
    g_restyling = true;
    restyleAllControls();
    g_restyling = false;
}

void VelQControlBaseImpl::onPaint(QPaintEvent *event)
{
    Q_UNUSED(event);
    if (!m_owner)
        return;
    restylePendingControls();
    // The enabled flag can change without any event reaching us, so the
    // state is reconciled with it on every paint.
    if (!m_owner->isEnabled())
        m_state = StateDisabled;
    else if (m_state == StateDisabled)
        m_state = StateNormal;

    // The whole control is painted every time; the event rectangle is only
    // a clip hint for Qt.
    QPainter painter(m_owner);
    draw(&painter, QRect(0, 0, m_owner->width(), m_owner->height()));
}

void VelQControlBaseImpl::draw(QPainter *painter, const QRect &rect)
{
    Q_UNUSED(painter);
    Q_UNUSED(rect);
}

void VelQControlBaseImpl::finishLoad()
{
}

void VelQControlBaseImpl::onMousePress(QMouseEvent *event)
{
    Q_UNUSED(event);
    m_state = StatePressed;
    repaintOwner();
}

void VelQControlBaseImpl::onMouseRelease(QMouseEvent *event)
{
    Q_UNUSED(event);
    m_state = StateNormal;
    repaintOwner();
}

void VelQControlBaseImpl::onEnter(QEvent *event)
{
    Q_UNUSED(event);
    m_state = StateHover;
    repaintOwner();
}

void VelQControlBaseImpl::onLeave(QEvent *event)
{
    Q_UNUSED(event);
    if (!m_owner)
        return;
    m_state = m_owner->isEnabled() ? StateNormal : StateDisabled;
    repaintOwner();
}

void VelQControlBaseImpl::onMouseMove(QMouseEvent *event)
{
    Q_UNUSED(event);
}

void VelQControlBaseImpl::onMouseDoubleClick(QMouseEvent *event)
{
    Q_UNUSED(event);
}

bool VelQControlBaseImpl::beginLoad(const VelQNode *node)
{
    m_loaded = m_loaded || node != nullptr;
    return node != nullptr;
}

bool VelQControlBaseImpl::isFocusShown() const
{
    return m_focusFromKeyboard && m_owner && m_owner->hasFocus();
}

bool VelQControlBaseImpl::hasFocusFrame() const
{
    return m_focusFrame.enabled || m_focusFrame.fillOnly;
}

void VelQControlBaseImpl::drawFocus(QPainter *painter, const QRect &rect) const
{
    if (!painter)
        return;
    if (hasFocusFrame()) {
        if (!m_focusFrame.enabled)
            return;
        if (!m_focusFrame.fillOnly) {
            drawSkin(painter, m_focusFrame, rect);
            return;
        }
        // Fills are opaque: over the control only the border can be seen.
        VelQFillStyle border = m_focusFrame.fill;
        border.color = Qt::transparent;
        border.gradient = false;
        drawFill(painter, border, rect.left(), rect.top(), rect.width(), rect.height());
        return;
    }

    // Two lines, the control's colour and black or white against it, so
    // that one of them shows on any background.
    QColor own = m_focusText ? m_focusText->color : QColor();
    if (!own.isValid() && m_owner)
        own = m_owner->palette().color(QPalette::Text);
    own.setAlpha(255);
    const QColor against = qGray(own.rgb()) < 128 ? QColor(Qt::white) : QColor(Qt::black);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    const QRect outer = rect.adjusted(1, 1, -2, -2);
    const QRect inner = rect.adjusted(2, 2, -3, -3);
    if (outer.width() > 0 && outer.height() > 0) {
        painter->setPen(QPen(own, 1));
        painter->drawRect(outer);
    }
    if (inner.width() > 0 && inner.height() > 0) {
        painter->setPen(QPen(against, 1));
        painter->drawRect(inner);
    }
}

void VelQControlBaseImpl::showFocus(bool shown)
{
    if (!m_owner)
        return;
    if (!shown) {
        if (m_focusOverlay)
            m_focusOverlay->hide();
        return;
    }
    if (!m_focusOverlay) {
        m_focusOverlay = new FocusOverlay(this);
        m_focusOverlay->setParent(m_owner);
    }
    m_focusOverlay->setGeometry(m_owner->rect());
    m_focusOverlay->raise();
    m_focusOverlay->show();
}

bool VelQControlBaseImpl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_owner || !event)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (!isPassingReason(reason))
            m_focusFromKeyboard = isKeyboardReason(reason);
        showFocus(m_focusFromKeyboard);
        break;
    }
    case QEvent::FocusOut:
        if (!isPassingReason(static_cast<QFocusEvent *>(event)->reason()))
            m_focusFromKeyboard = false;
        showFocus(false);
        break;
    case QEvent::Resize:
        if (m_focusOverlay)
            m_focusOverlay->setGeometry(m_owner->rect());
        break;
    default:
        break;
    }
    return false;
}

const VelQNode *VelQControlBaseImpl::attrOf(const VelQNode &node)
{
    return VelQJson::objectMember(node, {"attr", "the control's own settings: its \"attr\" keys below"});
}

// State changes show at once: repaint(), not update().
void VelQControlBaseImpl::repaintOwner()
{
    if (m_owner)
        m_owner->repaint();
}


// The painting primitives under their old names: out of line, so that the
// library keeps exporting them.
void VelQControlBaseImpl::drawSkin(QPainter *painter, const VelQSkinStyle &skin, const QRect &rect)
{
    VelQSkinPainter::drawSkin(painter, skin, rect);
}

void VelQControlBaseImpl::drawSkin(QPainter *painter, const VelQSkinStyle &skin, int x, int y, int w, int h)
{
    VelQSkinPainter::drawSkin(painter, skin, x, y, w, h);
}

void VelQControlBaseImpl::drawFill(QPainter *painter, const VelQFillStyle &fill, int x, int y, int w, int h)
{
    VelQSkinPainter::drawFill(painter, fill, x, y, w, h);
}

bool VelQControlBaseImpl::paintsOpaquely(const VelQSkinStyle &skin)
{
    return VelQSkinPainter::paintsOpaquely(skin);
}

void VelQControlBaseImpl::drawNinePatch(QPainter *painter, const QString &name, const VelQImageSlices &slices,
                                        int x, int y, int w, int h)
{
    VelQSkinPainter::drawNinePatch(painter, name, slices, x, y, w, h);
}

void VelQControlBaseImpl::drawNinePatch(QPainter *painter, const VelQNinePatch &patch, int x, int y, int w, int h)
{
    VelQSkinPainter::drawNinePatch(painter, patch, x, y, w, h);
}

void VelQControlBaseImpl::drawIcon(QPainter *painter, const QString &name, const VelQIconPlacement &placement,
                                   int x, int y, int w, int h)
{
    VelQSkinPainter::drawIcon(painter, name, placement, x, y, w, h);
}

void VelQControlBaseImpl::drawIcon(QPainter *painter, const QString &name, const VelQIconPlacement &placement,
                                   const QRect &rect)
{
    VelQSkinPainter::drawIcon(painter, name, placement, rect);
}

void VelQControlBaseImpl::drawStyledText(QPainter *painter, const QString &text, const VelQTextStyle &style,
                                         int x, int y, int w, int h, bool horizontal)
{
    VelQSkinPainter::drawStyledText(painter, text, style, x, y, w, h, horizontal);
}

void VelQControlBaseImpl::drawStyledText(QPainter *painter, const QString &text, const VelQTextStyle &style,
                                         const QRect &rect)
{
    VelQSkinPainter::drawStyledText(painter, text, style, rect);
}

QSize VelQControlBaseImpl::textExtent(const VelQTextStyle &style, const QString &text)
{
    return VelQSkinPainter::textExtent(style, text);
}

int VelQControlBaseImpl::elideWidth(int w)
{
    return VelQSkinPainter::elideWidth(w);
}

void VelQControlBaseImpl::drawElidedText(QPainter *painter, const QString &shown, const VelQTextStyle &style,
                                         const QFont &font, int x, int y, int w, int h)
{
    VelQSkinPainter::drawElidedText(painter, shown, style, font, x, y, w, h);
}

void VelQControlBaseImpl::setUpTextPainter(QPainter *painter, const VelQTextStyle &style, const QFont &font)
{
    VelQSkinPainter::setUpTextPainter(painter, style, font);
}

qreal VelQControlBaseImpl::devicePixelRatio(const QPainter *painter)
{
    return VelQSkinPainter::devicePixelRatio(painter);
}

const QImage *VelQControlBaseImpl::imageFor(const QPainter *painter, const QString &name)
{
    return VelQSkinPainter::imageFor(painter, name);
}

Qt::Alignment VelQControlBaseImpl::horizontalAlignment(int code)
{
    return VelQSkinPainter::horizontalAlignment(code);
}

Qt::Alignment VelQControlBaseImpl::verticalAlignment(int code)
{
    return VelQSkinPainter::verticalAlignment(code);
}

} // namespace VelQtLib
