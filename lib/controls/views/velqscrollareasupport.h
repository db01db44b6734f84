#ifndef VELQTLIB_VELQSCROLLAREASUPPORT_H
#define VELQTLIB_VELQSCROLLAREASUPPORT_H

// What the six scroll-area controls (data grid, template list view, list,
// tree view, text edit, scroll view) share:
//
// * their two skinned bars and the two bar operations (VelQScrollBarOwner);
// * the "scrollbar" child nodes of their layout node, which configure the
//   control's own horizontal and vertical VelQScrollBar;
// * the thickness and arrow style sheets those nodes end up setting;
// * painting the view's background skin on its viewport from the view's
//   event filter;
// * gathering the library controls of a hidden template widget tree, which
//   item views draw into their cells.

#include "resources/velqstyles.h"
#include "velqtlib_export.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>

#include "resources/velqdocument.h"

#include <functional>

class QAbstractScrollArea;
class QEvent;
class QObject;
class QWidget;

namespace VelQtLib {

class IVelQControlBase;
class VelQScrollBar;

// ---------------------------------------------------------------------------
// "scrollbar" child nodes
// ---------------------------------------------------------------------------

// Runs every element of node["child"] whose "type" contains "scrollbar", in
// array order. For each element:
//   1. horizontal when its "attr" has "hor" true, else vertical; the target
//      is `horizontal` or `vertical` accordingly (a null target skips steps
//      2 and 5 but the size callbacks still run);
//   2. "attr" "upicon" / "downicon" / "thumbicon" -> setArrowIcon / setThumbIcon;
//   3. "attr" "size" (int) -> setButtonSize(isHorizontal, size);
//   4. "h" (horizontal) or "w" (vertical), absent = 0 -> setBarWidth(isHorizontal, thickness);
//   5. the element's "style" array onto the target bar with the slot codes
//      0 background, 2 add-line (all states), 3-5 add-line hover/pressed/
//      disabled, 6 sub-line (all), 7-9 sub-line single states, 10 thumb
//      (all), 11-13 thumb single states; other codes are ignored.
// Either callback may be empty. Later children override earlier ones.
VELQTLIB_EXPORT void applyScrollBarChildren(const VelQNode &node, VelQScrollBar *horizontal, VelQScrollBar *vertical,
                            const std::function<void(bool horizontal, int size)> &setButtonSize,
                            const std::function<void(bool horizontal, int width)> &setBarWidth);

// The usual call from a control that has the two scroll-area operations
// setScrollButtonSize(bool, int) and setScrollBarWidth(bool, int):
//     applyScrollBarChildren(node, this, m_hbar, m_vbar);
template <class ScrollArea>
void applyScrollBarChildren(const VelQNode &node, ScrollArea *area, VelQScrollBar *horizontal,
                            VelQScrollBar *vertical)
{
    applyScrollBarChildren(
        node, horizontal, vertical,
        [area](bool isHorizontal, int size) { area->setScrollButtonSize(isHorizontal, size); },
        [area](bool isHorizontal, int width) { area->setScrollBarWidth(isHorizontal, width); });
}

// Gives `area` its own skinned bars: creates them as children of `area` and
// installs them, vertical first. Every scroll-area control starts this way.
VELQTLIB_EXPORT void installScrollBars(QAbstractScrollArea *area, VelQScrollBar *&horizontal, VelQScrollBar *&vertical);

// What every scroll-area control has beside its Qt base: its two skinned bars
// and the two operations the "scrollbar" child nodes call. A control derives
// from it next to VelQControl, calls installScrollBars(this) in its
// constructor and applyScrollBarNodes(node) while loading, and overrides the
// operations where its sheets differ from the default.
class VELQTLIB_EXPORT VelQScrollBarOwner
{
public:
    VelQScrollBar *horizontalBar() const { return m_hbar; }
    VelQScrollBar *verticalBar() const { return m_vbar; }

    // The arrow size of a "scrollbar" child; by default it has no effect.
    virtual void setScrollButtonSize(bool horizontal, int size);
    // The thickness of a "scrollbar" child; by default the full thickness
    // sheet with every marker the thickness, on both bars.
    virtual void setScrollBarWidth(bool horizontal, int width);

    // The "scrollbar" children of `node`, onto this control's bars.
    void applyScrollBarNodes(const VelQNode &node);

protected:
    VelQScrollBarOwner() = default;
    virtual ~VelQScrollBarOwner();
    VelQScrollBarOwner(const VelQScrollBarOwner &) = delete;
    VelQScrollBarOwner &operator=(const VelQScrollBarOwner &) = delete;

    void installScrollBars(QAbstractScrollArea *area);
    // `sheet` on both bars, vertical first.
    void setThicknessSheet(const QString &sheet) const;
    // The arrow sheets of `size` on the bar `horizontal` selects.
    void setArrowSheets(bool horizontal, int size) const;

private:
    VelQScrollBar *m_hbar = nullptr;
    VelQScrollBar *m_vbar = nullptr;
};

// Applies one "scrollbar" element's "style" array to `bar` (step 5 above).
VELQTLIB_EXPORT void applyScrollBarStyles(const VelQNode &element, VelQScrollBar *bar);

// ---------------------------------------------------------------------------
// Style sheets
// ---------------------------------------------------------------------------

// A vertical bar `verticalWidth` wide and a horizontal bar `horizontalHeight`
// high, each with its sub-line and add-line arrow `arrowLength` long at its
// two ends and the groove between them (lengths bounded to 0 and above).
VELQTLIB_EXPORT QString fullThicknessSheet(int verticalWidth, int horizontalHeight, int arrowLength);
// "QScrollBar::vertical{ width:%1; } QScrollBar::horizontal{ height:%2; }"
VELQTLIB_EXPORT QString shortThicknessSheet(int verticalWidth, int horizontalHeight);
// Sets `sheet` on both bars (null bars are skipped), vertical first.
VELQTLIB_EXPORT void setThicknessSheet(VelQScrollBar *horizontal, VelQScrollBar *vertical, const QString &sheet);
// Sets the add-line and then the sub-line arrow sheet of `size` on `bar`;
// the second replaces the first, so the bar keeps the sub-line sheet.
VELQTLIB_EXPORT void setArrowSheets(VelQScrollBar *bar, bool horizontal, int size);

// ---------------------------------------------------------------------------
// Viewport background
// ---------------------------------------------------------------------------

// For a view's eventFilter: when `watched` is `viewport` and `event` is its
// paint event, paints `skin` over the whole viewport and returns true (the
// filter should then return false so the view's cells are painted on top).
// Returns false, painting nothing, for every other event.
//
//     bool MyView::eventFilter(QObject *watched, QEvent *event)
//     {
//         if (paintViewportBackground(viewport(), watched, event, d()->background))
//             return false;
//         return QAbstractScrollArea::eventFilter(watched, event);
//     }
VELQTLIB_EXPORT bool paintViewportBackground(QWidget *viewport, QObject *watched, QEvent *event, const VelQSkinStyle &skin);

// ---------------------------------------------------------------------------
// Template widget trees
// ---------------------------------------------------------------------------

// One library control of a template tree, in gathering order.
struct VelQTemplateControl
{
    QPointer<QWidget> widget;
    IVelQControlBase *control = nullptr;
};

// Depth-first from `root`: a widget that is a library control is taken, then
// its widget children in child order; a widget that is not a library control
// is skipped with everything below it. The root comes first; when the root
// is not a control (or null) the result is empty.
VELQTLIB_EXPORT QVector<VelQTemplateControl> gatherTemplateControls(QWidget *root);

// A template control's rectangle inside a cell: its geometry with the
// positions of its ancestors below `root` added (the root's own position is
// not counted), moved by `cellOrigin`. The root itself gives
// QRect(cellOrigin, root size).
VELQTLIB_EXPORT QRect templateControlRect(const QWidget *widget, const QWidget *root, const QPoint &cellOrigin);

} // namespace VelQtLib

#endif
