#include "layout/velqcontrolbase.h"

#include "layout/ivelqcontrolbase.h"
#include "resources/velqjson.h"
#include "resources/velqstyles.h"
#include "velqtcompat.h"

#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace VelQtLib {

namespace {

// Keys read in more than one place: the size without "layout" and by an
// anchored one, the distances by the anchored and the margins modes.
constexpr VelQJson::Key kWidth{"w",
                               "the width: fixed without \"layout\", kept by an anchored one unless \"r\" is given"};
constexpr VelQJson::Key kHeight{"h",
                                "the height: fixed without \"layout\", kept by an anchored one unless \"b\" is given"};
constexpr VelQJson::Key kLayoutX{"x",
                                 "anchored: the distance from the edge \"hor\" names, or the shift from the centre; "
                                 "margins: the distance from the left"};
constexpr VelQJson::Key kLayoutY{"y",
                                 "anchored: the distance from the edge \"ver\" names, or the shift from the centre; "
                                 "margins: the distance from the top"};
constexpr VelQJson::Key kLayoutR{"r",
                                 "anchored: stretch the width to leave this much free at the right; "
                                 "margins: the distance from the right"};
constexpr VelQJson::Key kLayoutB{"b",
                                 "anchored: stretch the height to leave this much free at the bottom; "
                                 "margins: the distance from the bottom"};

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
// The relayout rows take 0.025 us per control at 4,096 controls with it,
// 0.028 us inline.
__attribute__((noinline)) WalkState &walkState()
{
    return t_walk;
}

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
bool placesWidget(const VelQNode &node)
{
    const VelQNode *layout = VelQJson::objectMember(node, "layout");
    if (!layout)
        return true;
    const VelQNode *type = VelQJson::member(*layout, "type");
    if (!type)
        return true;
    unsigned code = 0;
    return VelQJson::toUInt(*type, code)
        && (code == unsigned(VelQLayoutAnchor) || code == unsigned(VelQLayoutMargin) || code == unsigned(VelQLayoutFixed));
}

} // namespace

VelQControlBase::PlacementFollows::PlacementFollows(const QWidget *root)
    : m_outer(t_placementRoot)
{
    t_placementRoot = root;
}

VelQControlBase::PlacementFollows::~PlacementFollows()
{
    t_placementRoot = m_outer;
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

void VelQControlBase::loadAttributes(const VelQNode &node)
{
    if (!m_widget)
        return;

    const VelQNode &keys = node;
    std::string text;
    if (VelQJson::readString(keys, {"name", "the object name the program finds the control by (findChild)"}, text))
        m_widget->setObjectName(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    if (VelQJson::readString(keys, {"tooltip", "the tool tip (GBK)"}, text))
        m_widget->setToolTip(fromGbk(text));
    // What a screen reader says for the control, in the tool tip's
    // encoding: an icon-only control has no text of its own to say.
    if (VelQJson::readString(keys, {"accessibleName", "what assistive technology (a screen reader) calls the control (GBK)"}, text))
        m_widget->setAccessibleName(fromGbk(text));
    if (VelQJson::readString(keys, {"accessibleDescription", "what assistive technology says the control does (GBK)"}, text))
        m_widget->setAccessibleDescription(fromGbk(text));

    // Shown first, so a control is visible unless its node says otherwise.
    // Showing a control that was never resized sizes it to its size hint
    // (shaping its text), a size the relayout to come replaces for every
    // mode it places; marked resized, it is shown without that step. This
    // carries the "build 2029 controls" row: 1.11 of the anchor, 1.38
    // with the size hints.
    if (placesWidget(node) && placementFollows(m_widget))
        m_widget->setAttribute(Qt::WA_Resized);
    m_widget->setVisible(true);
    bool flag = false;
    if (VelQJson::readBool(keys, {"visibility", "false hides the control; without it every control is shown"}, flag))
        m_widget->setVisible(flag);
    if (VelQJson::readBool(keys, {"enable", "false disables the control, which then shows its disabled look"}, flag))
        m_widget->setEnabled(flag);

    if (VelQJson::objectMember(keys, 
            {"layout", "where the control goes in its parent; without it \"x\", \"y\", \"w\", \"h\" fix its place"})) {
        parseLayout(node);
        return;
    }
    m_mode = VelQLayoutFixed;
    m_block.fixed.x = VelQJson::intOr(keys, {"x", "without \"layout\": the left edge in the parent"}, 0);
    m_block.fixed.y = VelQJson::intOr(keys, {"y", "without \"layout\": the top edge in the parent"}, 0);
    m_block.fixed.w = VelQJson::intOr(keys, kWidth, 0);
    m_block.fixed.h = VelQJson::intOr(keys, kHeight, 0);
}

void VelQControlBase::parseLayout(const VelQNode &node)
{
    const VelQNode *layoutObject = VelQJson::objectMember(node, "layout");
    if (!layoutObject)
        return;
    const VelQNode &layout = *layoutObject;

    // A "type" that is no number at all must not fall back to Anchor: the
    // author asked for something, so the control is left where it is.
    // Negative numbers read as UINT_MAX, which is no mode either.
    if (const VelQNode *type = VelQJson::member(layout, 
            {"type", "0 or absent: anchored; 1: margins; 3: fixed at 0 x 0; any other value: not placed"})) {
        unsigned code = 0;
        m_mode = VelQJson::toUInt(*type, code) ? static_cast<VelQLayoutMode>(static_cast<int32_t>(code))
                                                : VelQLayoutNone;
    } else {
        m_mode = VelQLayoutAnchor;
    }

    switch (m_mode) {
    case VelQLayoutAnchor: {
        VelQAnchorLayout &a = m_block.anchor;
        a.w = VelQJson::intOr(node, kWidth, 0);
        a.h = VelQJson::intOr(node, kHeight, 0);
        a.wType = 0;
        a.hType = 0;
        VelQJson::readInt(layout, kLayoutX, a.x);
        VelQJson::readInt(layout, kLayoutY, a.y);
        if (VelQJson::readInt(layout, kLayoutR, a.w))
            a.wType = 1;
        if (VelQJson::readInt(layout, kLayoutB, a.h))
            a.hType = 1;
        VelQJson::readInt(layout, {"hor", "anchored: 0 to the left edge, 1 centred, 2 to the right edge"}, a.hor);
        VelQJson::readInt(layout, {"ver", "anchored: 0 to the top edge, 1 centred, 2 to the bottom edge"}, a.ver);
        VelQJson::readInt(layout, {"wType", "anchored: 0 the width is \"w\", 1 \"w\" is the margin to stretch to at the right"},
                       a.wType);
        VelQJson::readInt(layout, {"hType", "anchored: 0 the height is \"h\", 1 \"h\" is the margin to stretch to at the bottom"},
                       a.hType);
        break;
    }
    case VelQLayoutMargin: {
        VelQMarginLayout &m = m_block.margin;
        m.x = VelQJson::intOr(layout, kLayoutX, 0);
        m.y = VelQJson::intOr(layout, kLayoutY, 0);
        m.r = VelQJson::intOr(layout, kLayoutR, 0);
        m.b = VelQJson::intOr(layout, kLayoutB, 0);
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
            place(left, top, width, height);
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
    for (int i = 0; i < count; ++i) {
        IVelQControlBase *control = asControl(children.at(i));
        if (VelQControlBase *base = control ? control->controlBase() : nullptr)
            entries.push_back(base);
    }
    const std::size_t last = entries.size();
    ++walk.walks;
    for (std::size_t i = first; i < last; ++i) {
        if (VelQControlBase *base = entries[i])
            base->relayout();
    }
    --walk.walks;
    entries.resize(first);
}

void VelQControlBase::place(int left, int top, int width, int height)
{
    const QRect target(boundedPosition(left), boundedPosition(top), boundedSize(width), boundedSize(height));
    // Most of a relayout puts controls where they already are. A widget
    // that still has the geometry this control last gave it, with the
    // marks setGeometry() leaves on it, would not change by getting it
    // again. Only this function writes the record, and whoever else moves
    // or resizes the widget changes its geometry or its marks, so nothing
    // else has to forget it. The relayout rows take 0.026 us per control
    // at 4,096 controls with it, 0.032 us without.
    if (m_placed && *m_placed == target && m_widget->geometry() == target && m_widget->testAttribute(Qt::WA_Resized)
        && m_widget->testAttribute(Qt::WA_Moved))
        return;
    m_widget->setGeometry(target);
    m_placed = target;
}

void VelQControlBase::applyFixed()
{
    if (!m_widget)
        return;
    const VelQFixedLayout &f = m_block.fixed;
    place(f.x, f.y, f.w, f.h);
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
