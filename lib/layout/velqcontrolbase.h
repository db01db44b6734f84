#ifndef VELQTLIB_VELQCONTROLBASE_H
#define VELQTLIB_VELQCONTROLBASE_H

#include "velqtlib_export.h"

#include <QRect>
#include <QtGlobal>

#include "resources/velqdocument.h"

#include <cstdint>
#include <optional>

class QObject;
class QWidget;

namespace VelQtLib {

enum VelQLayoutMode : int32_t {
    VelQLayoutNone = -1,
    VelQLayoutAnchor = 0,
    VelQLayoutMargin = 1,
    VelQLayoutReserved = 2,
    VelQLayoutFixed = 3,
};

// The four views of a control's layout block. They share the block's storage
// from its first integer on, so e.g. a Fixed x is the Anchor hor.
struct VelQAnchorLayout
{
    int32_t hor, ver, wType, hType, x, y, w, h;
};
struct VelQMarginLayout
{
    int32_t x, y, r, b;
};
struct VelQReservedLayout
{
    int32_t v0, v1, v2, v3, v4, v5;
};
struct VelQFixedLayout
{
    int32_t x, y, w, h;
};

union VelQLayoutBlock {
    VelQAnchorLayout anchor;
    VelQMarginLayout margin;
    VelQReservedLayout reserved;
    VelQFixedLayout fixed;
};

// Common keys and geometry of one control; embedded in every control.
class VELQTLIB_EXPORT VelQControlBase
{
public:
    explicit VelQControlBase(QWidget *widget);
    virtual ~VelQControlBase();

    // Reads "name", "tooltip", "accessibleName", "accessibleDescription",
    // "visibility", "enable" and the geometry.
    virtual void loadAttributes(const VelQNode &node);

    // While one lives on a thread, the controls loaded there under `root`
    // through library controls only are relaid out from `root` before
    // anything can look at their size (the document builder relays out
    // every element it built), so showing one needs no size of its own
    // first: see loadAttributes().
    class PlacementFollows
    {
    public:
        explicit PlacementFollows(const QWidget *root);
        ~PlacementFollows();
        PlacementFollows(const PlacementFollows &) = delete;
        PlacementFollows &operator=(const PlacementFollows &) = delete;

    private:
        const QWidget *m_outer;
    };
    void parseLayout(const VelQNode &node);

    // Places the widget in its parent by its mode, then every library
    // control among its children.
    void relayout();
    // relayout() of every library control among the children of `parent`.
    static void relayoutChildren(QObject *parent);

    VelQLayoutMode mode() const { return m_mode; }
    void setMode(VelQLayoutMode mode) { m_mode = mode; }
    VelQLayoutBlock &block() { return m_block; }
    const VelQLayoutBlock &block() const { return m_block; }
    QWidget *widget() const { return m_widget; }

    void setMarginLayout(const VelQMarginLayout &layout);
    void setReservedLayout(const VelQReservedLayout &layout);
    void setFixedLayout(const VelQFixedLayout &layout);
    void setAnchorLayout(const VelQAnchorLayout &layout);
    // Points `out` at the block; leaves it alone when the mode is not 0 to 3.
    void layoutData(VelQLayoutBlock *&out);

    // The geometry that relayout() would give inside a pw x ph parent,
    // computed without overflow and clamped to the int range. False when the
    // mode does not move the widget.
    bool geometryFor(int parentWidth, int parentHeight, int &left, int &top, int &width, int &height) const;

private:
    void applyFixed();
    // setGeometry() with the edges bounded to what Qt accepts, unless the
    // widget is still where this control last put it.
    void place(int left, int top, int width, int height);

    VelQLayoutMode m_mode = VelQLayoutNone;
    VelQLayoutBlock m_block;
    QWidget *m_widget;
    // The geometry place() last gave the widget; none before the first.
    std::optional<QRect> m_placed;
    // Set when a relayout of this control walked its children: one that
    // ran inside the placing (a container's resize handling does) leaves
    // nothing for the outer one to do below it.
    bool m_childrenPlaced = false;
};

} // namespace VelQtLib

#endif
