/*
 * Gives a scroll area two skinned bars and drives them from the layout node's children. A control
 * first installs its bars, then hands its node over; each matching child sets icons and sizes,
 * then skins, on the bar it selects. Sizes travel through callbacks into the control's virtual
 * operations, which turn them into style sheets, while skins are written straight into the bar's
 * own records. The remaining functions serve item views: one paints a skin beneath the cells, the
 * others flatten a widget tree and work out where its controls fall in a cell.
 */
#include "controls/views/velqscrollareasupport.h"

#include "controls/input/velqscrollbar.h"
#include "layout/ivelqcontrolbase.h"
#include "resources/velqjson.h"
#include "skin/velqcontrolbaseimpl.h"
#include "skin/velqstyleslots.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <string>

namespace VelQtLib {

namespace {

// The match is a case-sensitive substring search, so "vscrollbar" passes and "ScrollBar" does not.
// The text is searched only when the read succeeds, so an element without a type is no bar child.
bool isScrollBarChild(const VelQNode &element)
{
    std::string type;
    return VelQJson::readString(element, {"type", "any text holding \"scrollbar\": the child configures a bar"}, type)
        && type.find("scrollbar") != std::string::npos;
}

// The length is passed explicitly, so conversion does not stop at a zero byte inside the text.
QString utf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

// A negative margin would push the arrows out of the bar and a huge one
// overflow the style sheet's rectangle arithmetic.
int sheetLength(int length)
{
    return std::clamp(length, 0, QWIDGETSIZE_MAX);
}

// A setter runs only when its key was read, so an absent key leaves that icon as it was. The first
// argument of setArrowIcon picks the arrow: true for up, false for down.
void applyIcons(const VelQNode &attr, VelQScrollBar *bar)
{
    std::string name;
    if (VelQJson::readString(attr, VelQScrollBarKeys::upIcon, name))
        bar->setArrowIcon(true, utf8(name));
    if (VelQJson::readString(attr, VelQScrollBarKeys::downIcon, name))
        bar->setArrowIcon(false, utf8(name));
    if (VelQJson::readString(attr, VelQScrollBarKeys::thumbIcon, name))
        bar->setThumbIcon(utf8(name));
}

} // namespace

// The area owns both bars, and Qt deletes the bar that each set call replaces. The references
// handed back are plain pointers, valid only while the area keeps these bars.
void installScrollBars(QAbstractScrollArea *area, VelQScrollBar *&horizontal, VelQScrollBar *&vertical)
{
    horizontal = new VelQScrollBar(Qt::Horizontal, area);
    vertical = new VelQScrollBar(Qt::Vertical, area);
    area->setVerticalScrollBar(vertical);
    area->setHorizontalScrollBar(horizontal);
}

// The bars are not deleted here, since they belong to the scroll area as its children.
VelQScrollBarOwner::~VelQScrollBarOwner() = default;

void VelQScrollBarOwner::setScrollButtonSize(bool horizontal, int size)
{
    Q_UNUSED(horizontal);
    Q_UNUSED(size);
}

void VelQScrollBarOwner::setScrollBarWidth(bool horizontal, int width)
{
    // The orientation can be ignored because the sheet has rules for both and goes onto both bars.
    // With a vertical child of 8 followed by a horizontal one of 12, both bars end up 12 thick
    // with arrows 12 long.
    Q_UNUSED(horizontal);
    setThicknessSheet(fullThicknessSheet(width, width, width));
}

void VelQScrollBarOwner::applyScrollBarNodes(const VelQNode &node)
{
    // Passing this selects the template overload, whose callbacks call the two virtual operations,
    // so a control's overrides take effect. Before the bars are installed both pointers are null
    // and their icons and skins are skipped.
    VelQtLib::applyScrollBarChildren(node, this, m_hbar, m_vbar);
}

void VelQScrollBarOwner::installScrollBars(QAbstractScrollArea *area)
{
    // The namespace qualifier is required: the member of the same name hides the free function
    // from an unqualified call.
    VelQtLib::installScrollBars(area, m_hbar, m_vbar);
}

void VelQScrollBarOwner::setThicknessSheet(const QString &sheet) const
{
    VelQtLib::setThicknessSheet(m_hbar, m_vbar, sheet);
}

void VelQScrollBarOwner::setArrowSheets(bool horizontal, int size) const
{
    VelQtLib::setArrowSheets(horizontal ? m_hbar : m_vbar, horizontal, size);
}

void applyScrollBarStyles(const VelQNode &element, VelQScrollBar *bar)
{
    VelQScrollBarImpl *d = bar ? bar->d() : nullptr;
    if (!d)
        return;
    // The slot records are the bar's own, so every entry lands exactly where
    // the bar's setters would put it.
    VelQStyleSlots(d)
        .skin(0, {&d->background})
        .role("track", "painted over the whole bar")
        .skinStates(2, d->addLineSkins)
        .role("add-line arrow (down or right)", "the arrow that scrolls on; the disabled look is never drawn")
        .skinStates(6, d->subLineSkins)
        .role("sub-line arrow (up or left)", "the arrow that scrolls back; the disabled look is never drawn")
        .skinStates(10, d->thumbSkins)
        .role("thumb", "the part dragged along the track; the disabled look is never drawn")
        .apply(element);
    // The entries went into the records without passing through the bar's setters, so the repaint
    // is requested here, once for all of them.
    bar->update();
}

void applyScrollBarChildren(const VelQNode &node, VelQScrollBar *horizontal, VelQScrollBar *vertical,
                            const std::function<void(bool, int)> &setButtonSize,
                            const std::function<void(bool, int)> &setBarWidth)
{
    const VelQNode *children = VelQJson::arrayMember(node, "child");
    if (!children)
        return;
    // A child without "attr" still goes through every step: reading from the null node yields no
    // icons and no size, and selects the vertical bar.
    const VelQNode &noAttr = VelQNode::null();
    for (uint32_t i = 0; i < children->size(); ++i) {
        const VelQNode &element = *children->at(i);
        if (!isScrollBarChild(element))
            continue;
        const VelQNode *attrMember =
            VelQJson::objectMember(element, {"attr", "the bar's settings: its \"attr\" keys below"});
        const VelQNode &attr = attrMember ? *attrMember : noAttr;

        const bool isHorizontal = VelQJson::boolOr(
            attr, {"hor", "true: the child configures the horizontal bar; else the vertical one"}, false);
        VelQScrollBar *target = isHorizontal ? horizontal : vertical;
        if (target)
            applyIcons(attr, target);

        int size = 0;
        // The size must be delivered before the thickness. The data grid only stores the arrow
        // length here and builds its sheet from it when the thickness arrives, so the reverse
        // order would use the previous length.
        if (VelQJson::readInt(attr,
                              {"size", "the arrows' length in pixels: the data grid's bars take it, a template "
                                       "list keeps it only for a horizontal bar's left arrow, other areas ignore it"},
                              size)
            && setButtonSize)
            setButtonSize(isHorizontal, size);

        // Thickness is read from the element itself, not from "attr" as the size is. A vertical
        // child with "w" 8 reports 8; an "h" on it is not read.
        const VelQJson::Key thicknessKey = isHorizontal
            ? VelQJson::Key{"h",
                            "a horizontal child: the thickness of both bars, 0 when absent; "
                            "the template list ignores it"}
            : VelQJson::Key{"w", "a vertical child: the thickness of both bars, 0 when absent"};
        const int thickness = VelQJson::intOr(element, thicknessKey, 0);
        // Unlike the size, this runs even when the key is absent, so a child that only sets icons
        // reports a thickness of 0.
        if (setBarWidth)
            setBarWidth(isHorizontal, thickness);

        if (target)
            applyScrollBarStyles(element, target);
    }
}

// Each arg call fills every occurrence of the lowest marker left, so the order of the calls must
// follow the numbering. For 8, 10 and 12 the vertical bar is 8 wide with margins of 12 above and
// below, and its arrows are 8 by 12.
QString fullThicknessSheet(int verticalWidth, int horizontalHeight, int arrowLength)
{
    // The bar's margins keep the groove, and so the thumb, between the two
    // arrows, which sit in those margins at the ends. Each arrow needs its
    // length, its thickness and its end: a sheet giving an arrow only a width
    // leaves its place to defaults, and where the bar is drawn by the sheet
    // (a parent's sheet reaches it) both arrows then cover the whole groove.
    return QStringLiteral("QScrollBar:vertical{ width:%1px; margin:%3px 0px %3px 0px; } "
                          "QScrollBar:horizontal{ height:%2px; margin:0px %3px 0px %3px; } "
                          "QScrollBar::sub-line:vertical{ width:%1px; height:%3px; "
                          "subcontrol-position: top; subcontrol-origin: margin; } "
                          "QScrollBar::add-line:vertical{ width:%1px; height:%3px; "
                          "subcontrol-position: bottom; subcontrol-origin: margin; } "
                          "QScrollBar::sub-line:horizontal{ width:%3px; height:%2px; "
                          "subcontrol-position: left; subcontrol-origin: margin; } "
                          "QScrollBar::add-line:horizontal{ width:%3px; height:%2px; "
                          "subcontrol-position: right; subcontrol-origin: margin; }")
        .arg(sheetLength(verticalWidth))
        .arg(sheetLength(horizontalHeight))
        .arg(sheetLength(arrowLength));
}

QString shortThicknessSheet(int verticalWidth, int horizontalHeight)
{
    return QStringLiteral("QScrollBar::vertical{ width:%1; } QScrollBar::horizontal{ height:%2; }")
        .arg(verticalWidth)
        .arg(horizontalHeight);
}

// A widget holds one sheet at a time, so this replaces whatever sheet a bar had, arrow sheets
// included.
void setThicknessSheet(VelQScrollBar *horizontal, VelQScrollBar *vertical, const QString &sheet)
{
    if (vertical)
        vertical->setStyleSheet(sheet);
    if (horizontal)
        horizontal->setStyleSheet(sheet);
}

void setArrowSheets(VelQScrollBar *bar, bool horizontal, int size)
{
    if (!bar)
        return;
    if (horizontal) {
        bar->setStyleSheet(QStringLiteral("QScrollBar::add-line{ width:%1px;width:%1px; }").arg(size));
        bar->setStyleSheet(QStringLiteral("QScrollBar::sub-line{ width:%1px;width:%1px; }").arg(size));
    } else {
        bar->setStyleSheet(QStringLiteral("QScrollBar::add-line:vertical{ height:%1px;width:%1px; }").arg(size));
        bar->setStyleSheet(QStringLiteral("QScrollBar::sub-line:vertical{ height:%1px;width:%1px; }").arg(size));
    }
}

bool paintViewportBackground(QWidget *viewport, QObject *watched, QEvent *event, const VelQSkinStyle &skin)
{
    if (!viewport || watched != viewport || !event || event->type() != QEvent::Paint)
        return false;
    // Qt allows painting on a widget only during its paint event, hence the type check first. The
    // painter ends on return, before the view opens its own on the same viewport.
    QPainter painter(viewport);
    VelQControlBaseImpl::drawSkin(&painter, skin, 0, 0, viewport->width(), viewport->height());
    return true;
}

QVector<VelQTemplateControl> gatherTemplateControls(QWidget *root)
{
    QVector<VelQTemplateControl> gathered;
    IVelQControlBase *rootControl = asControl(root);
    if (!rootControl)
        return gathered;
    // An explicit stack keeps deep templates off the call stack; children
    // are pushed in reverse so they pop in child order.
    QVector<QWidget *> pending{root};
    // For a root with children A and B, where A holds C, the root pushes B then A; A is popped and
    // pushes C, giving root, A, C, B.
    while (!pending.isEmpty()) {
        QWidget *widget = pending.takeLast();
        IVelQControlBase *control = asControl(widget);
        if (!control)
            continue;
        // The guarded widget pointer turns null if the widget is deleted, but the control pointer
        // does not, so test the widget before using the control.
        gathered.append(VelQTemplateControl{widget, control});
        const QObjectList children = widget->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            // Children may be plain objects such as layouts; this test is what makes the static
            // cast valid.
            if ((*it)->isWidgetType())
                pending.append(static_cast<QWidget *>(*it));
        }
    }
    return gathered;
}

QRect templateControlRect(const QWidget *widget, const QWidget *root, const QPoint &cellOrigin)
{
    if (!widget)
        return QRect();
    QPoint offset;
    // A widget at (5, 3) in a panel at (10, 20) below the root gives the offset (15, 23), so a
    // cell at (100, 40) places it at (115, 63). If root is not an ancestor, the walk adds
    // positions up to the top-level widget.
    for (const QWidget *w = widget; w && w != root; w = w->parentWidget())
        offset += w->pos();
    return QRect(cellOrigin + offset, widget->size());
}

} // namespace VelQtLib
