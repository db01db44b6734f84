#include "window/velqwindow.h"

#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolbase.h"
#include "velqtcompat.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <climits>

namespace VelQtLib {

namespace {

int clampToInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

int boundedSize(qint64 size)
{
    return static_cast<int>(std::clamp<qint64>(size, 0, VelQWindow::MaxSide));
}

// Edge resizing pins the size (minimum = maximum) at every step.
void setFixedWindowWidth(QWidget *window, qint64 width)
{
    window->setFixedWidth(boundedSize(width));
}

void setFixedWindowHeight(QWidget *window, qint64 height)
{
    window->setFixedHeight(boundedSize(height));
}

// Which border bands of a w x h window the point p lies in.
struct BorderBands
{
    BorderBands(const QPoint &p, int w, int h, int b)
        : left(p.x() < b)
        , right(p.x() > w - b)
        , top(p.y() < b)
        , bottom(p.y() > h - b)
    {
    }
    bool left, right, top, bottom;
};

// The edges a resize zone drags: -1 the near edge (left or top, which
// moves the window), +1 the far edge, 0 none.
struct ZoneEdges
{
    int horizontal;
    int vertical;
};

ZoneEdges edgesOf(int zone)
{
    switch (zone) {
    case ResizeLeft:
        return {-1, 0};
    case ResizeRight:
        return {1, 0};
    case ResizeTop:
        return {0, -1};
    case ResizeBottom:
        return {0, 1};
    case ResizeBottomRight:
        return {1, 1};
    case ResizeTopRight:
        return {1, -1};
    case ResizeTopLeft:
        return {-1, -1};
    case ResizeBottomLeft:
        return {-1, 1};
    default:
        return {0, 0};
    }
}

} // namespace

VelQWindowImpl::VelQWindowImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
}

VelQWindowImpl::~VelQWindowImpl() = default;

int VelQWindowImpl::zoneAt(const QPoint &p) const
{
    QWidget *window = owner();
    if (!window)
        return ResizeNone;
    const BorderBands near(p, window->width(), window->height(), m_borderWidth);
    if (near.bottom && near.right)
        return ResizeBottomRight;
    if (near.top && near.left)
        return ResizeTopLeft;
    if (near.bottom && near.left)
        return ResizeBottomLeft;
    if (near.top && near.right)
        return ResizeTopRight;
    if (near.left)
        return ResizeLeft;
    if (near.right)
        return ResizeRight;
    if (near.top)
        return ResizeTop;
    if (near.bottom)
        return ResizeBottom;
    return ResizeNone;
}

void VelQWindowImpl::press(QMouseEvent *event)
{
    QWidget *window = owner();
    if (!window)
        return;
    const QPoint p = window->mapFromGlobal(velqGlobalPos(event));
    if (m_resizable && !window->isMaximized()) {
        const int zone = zoneAt(p);
        if (zone != ResizeNone)
            m_resizeZone = zone;
    }
    if (m_draggable && event->button() == Qt::LeftButton && p.y() < m_captionHeight) {
        m_dragging = true;
        event->accept();
    }
    m_lastGlobalPos = velqGlobalPos(event);
}

void VelQWindowImpl::updateHoverCursor(const QPoint &p)
{
    QWidget *window = owner();
    const BorderBands near(p, window->width(), window->height(), m_borderWidth);
    Qt::CursorShape shape;
    if ((near.top && near.left) || (near.bottom && near.right)) {
        shape = Qt::SizeFDiagCursor;
    } else if ((near.bottom && near.left) || (near.top && near.right)) {
        shape = Qt::SizeBDiagCursor;
    } else if (near.left || near.right) {
        shape = Qt::SizeHorCursor;
    } else if (near.top || near.bottom) {
        shape = Qt::SizeVerCursor;
    } else {
        if (m_cursorOverridden && !m_dragging) {
            window->setCursor(Qt::ArrowCursor);
            m_cursorOverridden = false;
        }
        return;
    }
    window->setCursor(shape);
    m_cursorOverridden = true;
}

bool VelQWindowImpl::resizeBy(const QPoint &g)
{
    const ZoneEdges edges = edgesOf(m_resizeZone);
    if (!edges.horizontal && !edges.vertical)
        return false;
    QWidget *window = owner();
    const QPoint pos = window->pos();
    qint64 x = pos.x();
    qint64 y = pos.y();
    // 64-bit steps: a huge delta or minimum must not wrap around. While a
    // step is held at the minimum lastGlobalPos stays put, so the edge
    // follows the mouse again only once it comes back past the limit. At the
    // window's largest size the edge stops where that size is reached and
    // lastGlobalPos moves only as far, to the same effect.
    if (edges.horizontal) {
        qint64 dx = qint64(g.x()) - m_lastGlobalPos.x();
        qint64 newWidth = window->width() + edges.horizontal * dx;
        if (newWidth < m_minWidth) {
            setFixedWindowWidth(window, m_minWidth);
        } else {
            if (newWidth > VelQWindow::MaxSide) {
                newWidth = VelQWindow::MaxSide;
                dx = edges.horizontal * (newWidth - window->width());
            }
            setFixedWindowWidth(window, newWidth);
            m_lastGlobalPos.setX(clampToInt(m_lastGlobalPos.x() + dx));
            if (edges.horizontal < 0)
                x += dx;
        }
    }
    if (edges.vertical) {
        qint64 dy = qint64(g.y()) - m_lastGlobalPos.y();
        qint64 newHeight = window->height() + edges.vertical * dy;
        if (newHeight < m_minHeight) {
            setFixedWindowHeight(window, m_minHeight);
        } else {
            if (newHeight > VelQWindow::MaxSide) {
                newHeight = VelQWindow::MaxSide;
                dy = edges.vertical * (newHeight - window->height());
            }
            setFixedWindowHeight(window, newHeight);
            m_lastGlobalPos.setY(clampToInt(m_lastGlobalPos.y() + dy));
            if (edges.vertical < 0)
                y += dy;
        }
    }
    // Dragging the left or top edge keeps the opposite edge in place.
    if (x != pos.x() || y != pos.y())
        window->move(clampToInt(x), clampToInt(y));
    // A single edge takes the event; a corner passes it on.
    return !(edges.horizontal && edges.vertical);
}

bool VelQWindowImpl::move(QMouseEvent *event)
{
    QWidget *window = owner();
    if (!window)
        return true;
    const QPoint g = velqGlobalPos(event);
    const QPoint p = window->mapFromGlobal(g);
    const bool canResize = m_resizable && !window->isMaximized();

    if (canResize && m_resizeZone == ResizeNone)
        updateHoverCursor(p);
    if (canResize && resizeBy(g))
        return false;

    if (m_resizeZone == ResizeNone && m_draggable && m_dragging && event->buttons() != Qt::NoButton) {
        const QPoint pos = window->pos();
        window->move(clampToInt(qint64(pos.x()) + g.x() - m_lastGlobalPos.x()),
                     clampToInt(qint64(pos.y()) + g.y() - m_lastGlobalPos.y()));
        m_lastGlobalPos = g;
        event->accept();
    }
    return true;
}

void VelQWindowImpl::release(QMouseEvent *event)
{
    Q_UNUSED(event);
    QWidget *window = owner();
    if (m_resizable && m_resizeZone != ResizeNone) {
        m_resizeZone = ResizeNone;
        if (window)
            window->setCursor(Qt::ArrowCursor);
    }
    m_dragging = false;
}

void VelQWindowImpl::doubleClick(QMouseEvent *event)
{
    QWidget *window = owner();
    if (!window || !m_doubleClickMaximize)
        return;
    if (window->mapFromGlobal(velqGlobalPos(event)).y() >= m_captionHeight)
        return;
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}

VelQWindow::VelQWindow(QWidget *parent)
    : QWidget(parent)
    , m_impl(new VelQWindowImpl(this))
{
    m_impl->setEventLoop(new QEventLoop(this));
    setWindowFlags(Qt::FramelessWindowHint);
}

VelQWindow::~VelQWindow()
{
    VelQWindowImpl *impl = m_impl;
    m_impl = nullptr;
    delete impl;
}

void VelQWindow::setResizable(bool resizable)
{
    m_impl->setResizable(resizable);
    setAttribute(Qt::WA_MouseTracking, resizable);
}

QEventLoop *VelQWindow::eventLoop() const
{
    return m_impl ? m_impl->eventLoop() : nullptr;
}

void VelQWindow::mousePressEvent(QMouseEvent *event)
{
    if (m_impl)
        m_impl->press(event);
}

void VelQWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_impl)
        m_impl->release(event);
}

void VelQWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_impl)
        m_impl->doubleClick(event);
}

void VelQWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_impl && !m_impl->move(event))
        return;
    QWidget::mouseMoveEvent(event);
}

void VelQWindow::paintEvent(QPaintEvent *event)
{
    // Everything visible is drawn by the child controls.
    if (m_impl)
        m_impl->onPaint(event);
}

void VelQWindow::resizeEvent(QResizeEvent *event)
{
    VelQControlBase::relayoutChildren(this);
    QWidget::resizeEvent(event);
}

void VelQWindow::closeEvent(QCloseEvent *event)
{
    if (QEventLoop *loop = eventLoop())
        loop->exit(0);
    QWidget::closeEvent(event);
}

void VelQWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        // Edge resizing and the document's "w"/"h" pin the size (minimum =
        // maximum), which keeps a window manager from maximising the window.
        // The pin is lifted while the window is maximised or full screen and
        // put back when it is normal again.
        if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
            // The platform saw the request while the pin was still on; our
            // own requests are repeated once without it. Changes coming from
            // the platform already carry its answer.
            if (liftSizeConstraints() && !event->spontaneous())
                repeatStateRequest();
        } else if (!(windowState() & Qt::WindowMinimized)) {
            restoreSizeConstraints();
        }
    }
    QWidget::changeEvent(event);
}

bool VelQWindow::liftSizeConstraints()
{
    if (m_constraintsLifted)
        return false;
    m_savedMinimumSize = minimumSize();
    m_savedMaximumSize = maximumSize();
    // Where the window was before the state changed, as Qt recorded it.
    m_savedNormalGeometry = normalGeometry();
    m_constraintsLifted = true;
    const bool pinned = m_savedMinimumSize != QSize(0, 0)
        || m_savedMaximumSize != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return pinned;
}

void VelQWindow::repeatStateRequest()
{
    QWindow *handle = windowHandle();
    QScreen *screen = handle ? handle->screen() : nullptr;
    if (!screen)
        return;
    const QRect target = (windowState() & Qt::WindowFullScreen) ? screen->geometry() : screen->availableGeometry();
    // Platforms that apply the state regardless of size hints are done.
    if (handle->geometry().size() == target.size())
        return;
    const Qt::WindowStates wanted = handle->windowStates();
    handle->setWindowStates(Qt::WindowNoState);
    handle->setWindowStates(wanted);
}

void VelQWindow::restoreSizeConstraints()
{
    if (!m_constraintsLifted)
        return;
    m_constraintsLifted = false;
    // An X11 window manager reports the normal state before it moves the
    // window back. Pinned on the maximised geometry, the window would be
    // shrunk in place, at the screen's corner, and that request would
    // outlast the manager's own restore; so the window first goes back to
    // where it was, with the size it had.
    if (m_savedNormalGeometry.isValid())
        setGeometry(m_savedNormalGeometry);
    setMinimumSize(m_savedMinimumSize);
    setMaximumSize(m_savedMaximumSize);
}

} // namespace VelQtLib
