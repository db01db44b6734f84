#include "skin/velqcontrolbaseimpl.h"

#include "resources/velqjson.h"

#include <QPainter>
#include <QWidget>

namespace VelQtLib {

VelQControlBaseImpl::VelQControlBaseImpl(QWidget *owner)
    : QObject(nullptr)
    , m_owner(owner)
{
}

VelQControlBaseImpl::~VelQControlBaseImpl() = default;

void VelQControlBaseImpl::onPaint(QPaintEvent *event)
{
    Q_UNUSED(event);
    if (!m_owner)
        return;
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

bool VelQControlBaseImpl::beginLoad(const Json::Value *node) const
{
    return node != nullptr;
}

const Json::Value *VelQControlBaseImpl::attrOf(const Json::Value &node)
{
    return VelQJson::objectMember(node, {"attr", "the control's own settings: its \"attr\" keys below"});
}

// State changes show at once: repaint(), not update().
void VelQControlBaseImpl::repaintOwner()
{
    if (m_owner)
        m_owner->repaint();
}

} // namespace VelQtLib
