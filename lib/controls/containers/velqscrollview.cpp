#include "controls/containers/velqscrollview.h"

#include "controls/input/velqscrollbar.h"
#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"

#include <QEvent>

namespace VelQtLib {

VelQScrollViewImpl::VelQScrollViewImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
}

VelQScrollViewImpl::~VelQScrollViewImpl() = default;

bool VelQScrollViewImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    // Every entry of code 0 or more is the background, so the last one found
    // wins; negative codes are ignored.
    VelQStyleSlots(this)
        .anySkin({&background}, 0)
        .role("background", "painted behind the scrolled content; the last entry found wins")
        .apply(node);

    if (VelQScrollView *view = qobject_cast<VelQScrollView *>(owner())) {
        view->applyScrollBarNodes(node);
        view->viewport()->update();
    }
    return result;
}

void VelQScrollViewImpl::finishLoad()
{
    VelQScrollView *view = qobject_cast<VelQScrollView *>(owner());
    if (!view || content)
        return;
    VelQContainer *adopted = nullptr;
    for (QObject *child : view->children()) {
        adopted = qobject_cast<VelQContainer *>(child);
        if (adopted)
            break;
    }
    if (!adopted)
        return;
    content = adopted;
    // Into the viewport first, so that its own layout gives its size there
    // before the scroll area takes it over.
    adopted->setParent(view->viewport());
    adopted->relayout();
    view->setWidget(adopted);
}

VelQScrollView::VelQScrollView(QWidget *parent)
    : VelQControl(parent)
{
    installScrollBars(this);
    // After the scroll area's own connections, which scroll the content and
    // then still use the scroll area.
    for (VelQScrollBar *bar : {horizontalBar(), verticalBar()})
        connect(bar, &QScrollBar::valueChanged, this, &VelQScrollView::emitPendingScroll);
    setFrameStyle(0);
    viewport()->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
    viewport()->installEventFilter(this);
}

VelQScrollView::~VelQScrollView()
{
    viewport()->removeEventFilter(this);
}

void VelQScrollView::setScrollButtonSize(bool horizontal, int size)
{
    setArrowSheets(horizontal, size);
}

VelQContainer *VelQScrollView::content() const
{
    return qobject_cast<VelQContainer *>(scrolledWidget());
}

QWidget *VelQScrollView::scrolledWidget() const
{
    QWidget *adopted = d() ? d()->content.data() : nullptr;
    // A container taken back with takeWidget() is no longer scrolled here.
    return adopted && widget() == adopted ? adopted : nullptr;
}

bool VelQScrollView::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *scrolled = scrolledWidget();
    if (watched == viewport()) {
        if (d() && paintViewportBackground(viewport(), watched, event, d()->background))
            return false;
        // The layout engine never walks into the viewport, so a content
        // sized by its parent follows the viewport from here.
        if (event->type() == QEvent::Resize) {
            if (VelQContainer *container = qobject_cast<VelQContainer *>(scrolled))
                container->relayout();
        }
    } else if (scrolled && watched == scrolled
               && (event->type() == QEvent::Move || event->type() == QEvent::Show)) {
        // The content's own relayout (on its resize, or asked for) puts it at
        // its layout position; the scroll position is the scroll area's, so
        // it is restored at once, before anything is painted. A relayout on
        // a resize that waited for the show moves it while it is not yet
        // visible, and that move is never told: its show comes next.
        QScrollArea::scrollContentsBy(0, 0);
    }
    return QScrollArea::eventFilter(watched, event);
}

void VelQScrollView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    // Called by the scroll area's slot of a bar's valueChanged, which uses
    // the scroll area once we return: a listener that deleted the view
    // would leave it to freed memory. So the signal waits for our own slot
    // of that bar, which comes after.
    const QObject *bar = sender();
    if (bar && (bar == horizontalBar() || bar == verticalBar())) {
        m_pendingScroll += QPoint(dx, dy);
        m_hasPendingScroll = true;
        return;
    }
    emit scrollPosChanged(dx, dy);
}

void VelQScrollView::emitPendingScroll()
{
    if (!m_hasPendingScroll)
        return;
    const QPoint delta = m_pendingScroll;
    m_pendingScroll = QPoint();
    m_hasPendingScroll = false;
    emit scrollPosChanged(delta.x(), delta.y());
}

} // namespace VelQtLib
