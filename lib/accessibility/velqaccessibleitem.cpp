/*
 * Ties an accessible part that has no QObject to its control: window and parent are looked up
 * through the guarded control pointer at every call, so both turn null once the control is gone.
 */
#include "accessibility/velqaccessibleitem_p.h"

#include <QWindow>

namespace VelQtLib {

VelQAccessibleItem::VelQAccessibleItem(QWidget *control)
    : m_control(control)
{
}

QWindow *VelQAccessibleItem::window() const
{
    return m_control ? m_control->window()->windowHandle() : nullptr;
}

QAccessibleInterface *VelQAccessibleItem::parent() const
{
    return QAccessible::queryAccessibleInterface(m_control.data());
}

void *VelQAccessibleItem::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

} // namespace VelQtLib
