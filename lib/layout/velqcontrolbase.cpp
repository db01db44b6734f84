#include "layout/velqcontrolbase.h"

#include "layout/ivelqcontrolbase.h"
#include "resources/velqjson.h"
#include "resources/velqstyles.h"
#include "velqtcompat.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QList>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace VelQtLib {

namespace {

int clampToInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

// Qt builds a QRect from position and size (x2 = x + w - 1), which must not
// overflow, and bounds every size by QWIDGETSIZE_MAX anyway. Absurd
// positions are pulled in far enough that Qt's own arithmetic stays sound.
constexpr int kPositionLimit = INT_MAX / 4;

int boundedSize(int size)
{
    return std::clamp(size, 0, QWIDGETSIZE_MAX);
}

int boundedPosition(int position)
{
    return std::clamp(position, -kPositionLimit, kPositionLimit);
}

// Whether setGeometry(target) would leave `widget` exactly as it is. For a
// child widget not created yet, Qt's setGeometry only marks it resized and
// moved and stores the target, its size bounded by the minimum and maximum;
// most of a relayout places controls where they already are, and this
// check reads less of the widget than that call writes.
bool alreadyPlaced(const QWidget *widget, const QRect &target)
{
    return widget->geometry() == target && !widget->isWindow() && widget->testAttribute(Qt::WA_Resized)
        && widget->testAttribute(Qt::WA_Moved) && !widget->testAttribute(Qt::WA_WState_Created)
        && target.size().boundedTo(widget->maximumSize()).expandedTo(widget->minimumSize()) == target.size();
}

void placeWidget(QWidget *widget, int left, int top, int width, int height)
{
    const QRect target(boundedPosition(left), boundedPosition(top), boundedSize(width), boundedSize(height));
    if (!alreadyPlaced(widget, target))
        widget->setGeometry(target);
}

// A QObject's private data, which QObject keeps behind a protected member.
struct PrivateOf : QObject
{
    static const void *of(const QObject *object) { return (object->*(&PrivateOf::d_ptr)).data(); }
};

thread_local const QWidget *t_placementRoot = nullptr;

// The library controls that the relayout walks under way on this thread
// are still to visit, one run per walk, the innermost last. One object, so
// a walk looks its thread's copy up once.
struct WalkState
{
    std::vector<VelQControlBase *> entries;
    int walks = 0;
};
thread_local WalkState t_walk;

// Out of line, so a walk holds one plain pointer: in a shared library the
// compiler would otherwise look the thread's copy up again at every use.
__attribute__((noinline)) WalkState &walkState()
{
    return t_walk;
}

void prefetchLines(const void *address, int lines)
{
    const char *bytes = static_cast<const char *>(address);
    for (int line = 0; line < lines; ++line)
        __builtin_prefetch(bytes + 64 * line);
}

// A control object: the QObject and QWidget members and, past them, the
// embedded control base that the walk reads.
void prefetchObject(const void *object)
{
    const char *bytes = static_cast<const char *>(object);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + 120);
}

// How many children ahead the walk asks for a child object's lines.
constexpr int kObjectLead = 4;
// How many of a control's children the walk of its parent asks for.
constexpr int kAheadChildren = 8;

// Whether a relayout from the placement root reaches `widget`: every
// widget between them is a library control, whose relayout walks its own.
bool placementFollows(const QWidget *widget)
{
    const QWidget *root = t_placementRoot;
    if (!root)
        return false;
    for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (parent == root)
            return true;
        if (!asControl(parent))
            return false;
    }
    return false;
}

// Whether the node's layout is one that relayout() applies: Anchor,
// Margin or Fixed, which is also what a node without "layout" gets.
bool placesWidget(const Json::Value &node)
{
    const Json::Value *layout = VelQJson::objectMember(node, "layout");
    if (!layout)
        return true;
    const Json::Value *type = VelQJson::member(*layout, "type");
    if (!type)
        return true;
    unsigned code = 0;
    return VelQJson::toUInt(*type, code)
        && (code == unsigned(VelQLayoutAnchor) || code == unsigned(VelQLayoutMargin) || code == unsigned(VelQLayoutFixed));
}

} // namespace

void VelQControlBase::prefetchWidgetData(const VelQControlBase *base)
{
    // At tens of thousands of controls nothing of a widget is in the
    // caches any more; asking for the lines of its private data that its
    // placing reads a few controls ahead lets those misses overlap. Only
    // those lines: every outstanding miss holds one of the few fill
    // buffers, and the walk stalls on prefetches once they are all taken.
    // The offsets are those of Qt 5.15 (parent and children, the extra
    // data, the geometry, the attributes); a prefetch of a wrong guess
    // costs a little bandwidth, never a fault.
    if (!base || !base->m_widget)
        return;
    const char *data = static_cast<const char *>(PrivateOf::of(base->m_widget));
    for (const int offset : {0x10, 0x58, 0x128, 0x140, 0x1a0})
        __builtin_prefetch(data + offset);
}

void VelQControlBase::prefetchChildList(const VelQControlBase *base)
{
    // The storage of the children list the control's own walk reads
    // first; the line that points at it was asked for a step earlier.
    if (base && base->m_widget)
        prefetchLines(velqListStorage(base->m_widget->children()), 2);
}

void VelQControlBase::prefetchChildObjects(const VelQControlBase *base)
{
    // The first children that control's own walk will ask what they are,
    // once the list storage asked for a step earlier is in.
    if (!base || !base->m_widget)
        return;
    const QObjectList &children = base->m_widget->children();
    const int count = std::min(int(children.size()), kAheadChildren);
    for (int i = 0; i < count; ++i)
        prefetchObject(children.at(i));
}

VelQControlBase::PlacementFollows::PlacementFollows(const QWidget *root)
    : m_outer(t_placementRoot)
{
    t_placementRoot = root;
}

VelQControlBase::PlacementFollows::~PlacementFollows()
{
    t_placementRoot = m_outer;
}

bool VelQControlBase::showInHiddenParent()
{
    QWidget *widget = m_widget;
    QWidget *parent = widget->parentWidget();
    // What QWidget::setVisible(true) does for a child of a parent that is
    // neither shown nor created, when neither has a layout: it is flagged
    // as shown on request, polished, told it is shown to its parent, and
    // sized to its hint unless it was resized, which is left out here.
    if (!parent || widget->isWindow() || parent->isVisible() || parent->testAttribute(Qt::WA_WState_Created)
        || widget->testAttribute(Qt::WA_WState_Created) || widget->testAttribute(Qt::WA_WState_Hidden)
        || widget->testAttribute(Qt::WA_WState_ExplicitShowHide) || widget->testAttribute(Qt::WA_Resized)
        || widget->layout() || parent->layout())
        return false;
    widget->setAttribute(Qt::WA_WState_ExplicitShowHide);
    widget->ensurePolished();
    widget->setAttribute(Qt::WA_KeyboardFocusChange, false);
    QEvent shown(QEvent::ShowToParent);
    QCoreApplication::sendEvent(widget, &shown);
    return true;
}

VelQControlBase::VelQControlBase(QWidget *widget)
    : m_widget(widget)
{
    std::memset(&m_block, 0, sizeof(m_block));
}

VelQControlBase::~VelQControlBase()
{
    WalkState &walk = walkState();
    if (walk.walks > 0)
        std::replace(walk.entries.begin(), walk.entries.end(), this, static_cast<VelQControlBase *>(nullptr));
}

void VelQControlBase::loadAttributes(const Json::Value &node)
{
    if (!m_widget)
        return;

    const VelQJson::ObjectReader keys(node);
    std::string text;
    if (keys.readString("name", text))
        m_widget->setObjectName(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    if (keys.readString("tooltip", text))
        m_widget->setToolTip(fromGbk(text));

    // Shown first, so a control is visible unless its node says otherwise.
    // Inside a hidden parent, showing sizes a control to its size hint
    // (shaping its text), a size that the relayout to come replaces for
    // every mode it places.
    const bool placed = placesWidget(node) && placementFollows(m_widget);
    if (!placed || !showInHiddenParent())
        m_widget->setVisible(true);
    bool flag = false;
    if (keys.readBool("visibility", flag))
        m_widget->setVisible(flag);
    if (keys.readBool("enable", flag))
        m_widget->setEnabled(flag);

    if (keys.objectMember("layout")) {
        parseLayout(node);
        return;
    }
    m_mode = VelQLayoutFixed;
    m_block.fixed.x = keys.intOr("x", 0);
    m_block.fixed.y = keys.intOr("y", 0);
    m_block.fixed.w = keys.intOr("w", 0);
    m_block.fixed.h = keys.intOr("h", 0);
}

void VelQControlBase::parseLayout(const Json::Value &node)
{
    const Json::Value *layoutObject = VelQJson::objectMember(node, "layout");
    if (!layoutObject)
        return;
    const VelQJson::ObjectReader layout(*layoutObject);

    // A "type" that is no number at all must not fall back to Anchor: the
    // author asked for something, so the control is left where it is.
    // Negative numbers read as UINT_MAX, which is no mode either.
    if (const Json::Value *type = layout.member("type")) {
        unsigned code = 0;
        m_mode = VelQJson::toUInt(*type, code) ? static_cast<VelQLayoutMode>(static_cast<int32_t>(code))
                                                : VelQLayoutNone;
    } else {
        m_mode = VelQLayoutAnchor;
    }

    switch (m_mode) {
    case VelQLayoutAnchor: {
        VelQAnchorLayout &a = m_block.anchor;
        a.w = VelQJson::intOr(node, "w", 0);
        a.h = VelQJson::intOr(node, "h", 0);
        a.wType = 0;
        a.hType = 0;
        layout.readInt("x", a.x);
        layout.readInt("y", a.y);
        if (layout.readInt("r", a.w))
            a.wType = 1;
        if (layout.readInt("b", a.h))
            a.hType = 1;
        layout.readInt("hor", a.hor);
        layout.readInt("ver", a.ver);
        layout.readInt("wType", a.wType);
        layout.readInt("hType", a.hType);
        break;
    }
    case VelQLayoutMargin: {
        VelQMarginLayout &m = m_block.margin;
        m.x = layout.intOr("x", 0);
        m.y = layout.intOr("y", 0);
        m.r = layout.intOr("r", 0);
        m.b = layout.intOr("b", 0);
        break;
    }
    case VelQLayoutFixed:
        applyFixed();
        break;
    default:
        break;
    }
}

bool VelQControlBase::geometryFor(int parentWidth, int parentHeight, int &left, int &top, int &width,
                                  int &height) const
{
    const qint64 pw = parentWidth;
    const qint64 ph = parentHeight;
    switch (m_mode) {
    case VelQLayoutAnchor: {
        const VelQAnchorLayout &a = m_block.anchor;
        qint64 l = a.hor == 0 ? a.x : 0;
        qint64 t = a.ver == 0 ? a.y : 0;
        qint64 w = 0;
        if (a.wType == 0)
            w = a.w;
        else if (a.wType == 1)
            w = pw - a.w - l;
        qint64 h = 0;
        if (a.hType == 0)
            h = a.h;
        else if (a.hType == 1)
            h = ph - a.h - t;
        // The edges are placed for the size the widget really gets, so a
        // right- or bottom-anchored control keeps its far edge in place.
        w = clampToInt(w);
        h = clampToInt(h);
        // The halving truncates toward zero, as 64-bit division does.
        if (a.hor == 1)
            l = a.x + (pw - w) / 2;
        else if (a.hor == 2)
            l = pw - a.x - w;
        if (a.ver == 1)
            t = a.y + (ph - h) / 2;
        else if (a.ver == 2)
            t = ph - a.y - h;
        left = clampToInt(l);
        top = clampToInt(t);
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    case VelQLayoutMargin: {
        const VelQMarginLayout &m = m_block.margin;
        left = m.x;
        top = m.y;
        width = clampToInt(pw - m.r - m.x);
        height = clampToInt(ph - m.b - m.y);
        return true;
    }
    case VelQLayoutFixed: {
        const VelQFixedLayout &f = m_block.fixed;
        left = f.x;
        top = f.y;
        width = f.w;
        height = f.h;
        return true;
    }
    default:
        return false;
    }
}

void VelQControlBase::relayout()
{
    if (!m_widget)
        return;
    QWidget *parent = m_widget->parentWidget();
    if (!parent)
        return;

    m_childrenPlaced = false;
    if (m_mode == VelQLayoutFixed) {
        applyFixed();
    } else {
        int left = 0, top = 0, width = 0, height = 0;
        if (geometryFor(parent->width(), parent->height(), left, top, width, height))
            placeWidget(m_widget, left, top, width, height);
    }

    // A second walk after the one the resize handling made would place
    // every child where it already is.
    if (!m_childrenPlaced)
        relayoutChildren(m_widget);
    m_childrenPlaced = true;
}

void VelQControlBase::relayoutChildren(QObject *parent)
{
    if (!parent)
        return;
    const QObjectList &children = parent->children();
    const int count = children.size();
    // Most controls are leaves: nothing to walk, no walk state to look up.
    if (count == 0)
        return;
    // A child's relayout may resize and rebuild a container below it, or
    // delete siblings. The walk goes over the library controls among the
    // children there were when it began, kept on this thread's stack of
    // walks (no allocation once it has grown); a control destroyed on the
    // way takes itself off it, so it is never touched.
    WalkState &walk = walkState();
    std::vector<VelQControlBase *> &entries = walk.entries;
    const std::size_t first = entries.size();
    for (int i = 0; i < count && i < kObjectLead; ++i)
        prefetchObject(children.at(i));
    for (int i = 0; i < count; ++i) {
        if (i + kObjectLead < count)
            prefetchObject(children.at(i + kObjectLead));
        IVelQControlBase *control = asControl(children.at(i));
        if (VelQControlBase *base = control ? control->controlBase() : nullptr)
            entries.push_back(base);
    }
    const std::size_t last = entries.size();
    ++walk.walks;
    // Ahead of the controls' own placing and walks, each step asks for
    // what an earlier one brought in the address of: three controls ahead
    // their private data, two ahead their children lists, one ahead the
    // children in them.
    for (std::size_t i = first; i < last && i < first + 3; ++i)
        prefetchWidgetData(entries[i]);
    for (std::size_t i = first; i < last && i < first + 2; ++i)
        prefetchChildList(entries[i]);
    for (std::size_t i = first; i < last; ++i) {
        if (i + 3 < last)
            prefetchWidgetData(entries[i + 3]);
        if (i + 2 < last)
            prefetchChildList(entries[i + 2]);
        if (i + 1 < last)
            prefetchChildObjects(entries[i + 1]);
        if (VelQControlBase *base = entries[i])
            base->relayout();
    }
    --walk.walks;
    entries.resize(first);
}

void VelQControlBase::applyFixed()
{
    if (!m_widget)
        return;
    const VelQFixedLayout &f = m_block.fixed;
    placeWidget(m_widget, f.x, f.y, f.w, f.h);
    // A negative or oversized fixed size would only draw Qt warnings and be
    // clamped by Qt; clamp it here to the range Qt accepts.
    m_widget->setFixedHeight(boundedSize(f.h));
    m_widget->setFixedWidth(boundedSize(f.w));
}

void VelQControlBase::setMarginLayout(const VelQMarginLayout &layout)
{
    m_mode = VelQLayoutMargin;
    m_block.margin = layout;
}

void VelQControlBase::setReservedLayout(const VelQReservedLayout &layout)
{
    m_mode = VelQLayoutReserved;
    m_block.reserved = layout;
}

void VelQControlBase::setFixedLayout(const VelQFixedLayout &layout)
{
    m_mode = VelQLayoutFixed;
    m_block.fixed = layout;
    applyFixed();
}

void VelQControlBase::setAnchorLayout(const VelQAnchorLayout &layout)
{
    m_mode = VelQLayoutAnchor;
    m_block.anchor = layout;
}

void VelQControlBase::layoutData(VelQLayoutBlock *&out)
{
    if (m_mode < VelQLayoutAnchor || m_mode > VelQLayoutFixed)
        return;
    out = &m_block;
}

} // namespace VelQtLib
