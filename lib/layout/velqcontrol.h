#ifndef VELQTLIB_VELQCONTROL_H
#define VELQTLIB_VELQCONTROL_H

#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolbase.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtcompat.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWidget>

#include <cstring>
#include <type_traits>
#include <utility>

namespace VelQtLib {

// Which widget events the control hands to its implementation.
enum VelQForwarding : unsigned {
    ForwardNone = 0x0,        // Qt handles everything (the widget paints itself)
    ForwardPaint = 0x1,       // paintEvent -> impl only (Qt does not paint)
    ForwardMouse = 0x2,       // press/release/move: Qt first, then impl
    ForwardDoubleClick = 0x4, // double click -> impl only
    ForwardHover = 0x8,       // enter/leave: Qt first, then impl
    ForwardAll = ForwardPaint | ForwardMouse | ForwardDoubleClick | ForwardHover,
    // Buttons keep Qt's double click, which Qt turns into a second press.
    ForwardButton = ForwardPaint | ForwardMouse | ForwardHover,
};

// The plumbing every control shares: a Qt widget class joined with
// IVelQControlBase, the implementation object it owns, the embedded
// VelQControlBase and the standard event forwarding. A control derives from
// an instance and adds only its type name and what differs:
//
//   class VelQPushButton : public VelQControl<QPushButton, VelQPushButtonImpl>
//   { Q_OBJECT ... QString typeName() const override; };
template <class QtBase, class Impl, unsigned Forwarding = ForwardAll>
class VelQControl : public QtBase, public IVelQControlBase
{
public:
    // Only what the Qt base is made from: a control is neither copied nor
    // moved, which Qt 6's meta-types ask of every QObject class.
    template <class... Args, class = std::enable_if_t<std::is_constructible_v<QtBase, Args &&...>>>
    explicit VelQControl(Args &&...args)
        : QtBase(std::forward<Args>(args)...)
        , m_base(this)
        , m_impl(new Impl(this))
    {
    }

    ~VelQControl() override
    {
        // The implementation goes before the Qt base, which may still send
        // events while its children are torn down.
        Impl *impl = m_impl;
        m_impl = nullptr;
        delete impl;
    }

    // The implementation object with its own type: what the control read
    // from its node and paints with, and what only code gives it (a tab
    // strip's items). Its members are the control's inside and may change
    // in any release; null only during destruction.
    Impl *d() const { return m_impl; }

    // moc's qt_metacast of a control hands unknown names to its direct base,
    // this template, so the interface answers here once for every control
    // (and for subclasses without Q_OBJECT, which inherit this one).
    void *qt_metacast(const char *className) override
    {
        if (className == VelQControlCastTag)
            return static_cast<IVelQControlBase *>(this);
        if (className && std::strcmp(className, qobject_interface_iid<IVelQControlBase *>()) == 0)
            return static_cast<IVelQControlBase *>(this);
        return QtBase::qt_metacast(className);
    }

    VelQControlBase *controlBase() override { return &m_base; }

    bool loadFromJson(const Json::Value &node) override
    {
        const VelQDocument document = VelQDocument::fromJson(node);
        return loadFromNode(*document.root());
    }

    // An implementation reads the node through VelQJson; one written for
    // JsonCpp (loadStyle(const Json::Value &)) gets the node as a JsonCpp value.
    bool loadFromNode(const VelQNode &node) override
    {
        if (!m_impl)
            return false;
        m_base.loadAttributes(node);
        if constexpr (std::is_invocable_v<decltype(&Impl::loadStyle), Impl *, const VelQNode &>)
            return m_impl->loadStyle(node);
        else
            return m_impl->loadStyle(node.toJson());
    }

    void setMarginLayout(const VelQMarginLayout &layout) override { m_base.setMarginLayout(layout); }
    void setReservedLayout(const VelQReservedLayout &layout) override { m_base.setReservedLayout(layout); }
    void setFixedLayout(const VelQFixedLayout &layout) override { m_base.setFixedLayout(layout); }
    void setAnchorLayout(const VelQAnchorLayout &layout) override { m_base.setAnchorLayout(layout); }
    void layoutData(VelQLayoutBlock *&out) override { m_base.layoutData(out); }
    VelQLayoutMode layoutMode() const override { return m_base.mode(); }
    VelQControlBaseImpl *impl() const override { return m_impl; }

    void finishLoad() override
    {
        if (m_impl)
            m_impl->finishLoad();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // New styles reach every control before any of them paints.
        VelQControlBaseImpl::restylePendingControls();
        if constexpr ((Forwarding & ForwardPaint) != 0) {
            if (m_impl)
                m_impl->onPaint(event);
        } else {
            QtBase::paintEvent(event);
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        QtBase::mousePressEvent(event);
        if constexpr ((Forwarding & ForwardMouse) != 0) {
            if (m_impl)
                m_impl->onMousePress(event);
        }
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QtBase::mouseReleaseEvent(event);
        if constexpr ((Forwarding & ForwardMouse) != 0) {
            if (m_impl)
                m_impl->onMouseRelease(event);
        }
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        QtBase::mouseMoveEvent(event);
        if constexpr ((Forwarding & ForwardMouse) != 0) {
            if (m_impl)
                m_impl->onMouseMove(event);
        }
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if constexpr ((Forwarding & ForwardDoubleClick) != 0) {
            if (m_impl)
                m_impl->onMouseDoubleClick(event);
        } else {
            QtBase::mouseDoubleClickEvent(event);
        }
    }

    void enterEvent(VelQEnterEvent *event) override
    {
        QtBase::enterEvent(event);
        if constexpr ((Forwarding & ForwardHover) != 0) {
            if (m_impl)
                m_impl->onEnter(event);
        }
    }

    void leaveEvent(QEvent *event) override
    {
        QtBase::leaveEvent(event);
        if constexpr ((Forwarding & ForwardHover) != 0) {
            if (m_impl)
                m_impl->onLeave(event);
        }
    }

    VelQControlBase m_base;

private:
    Impl *m_impl;
};

} // namespace VelQtLib

#endif
