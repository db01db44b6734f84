#include "controls/input/velqscrollbar.h"

#include "resources/velqjson.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>

#include <array>
#include <string>

namespace VelQtLib {

namespace {

// Starting placement of both arrow icons. The thumb has no placement field, so draw() asks for
// this one each time.
VelQIconPlacement centred()
{
    VelQIconPlacement placement;
    placement.hor = 1;
    placement.ver = 1;
    return placement;
}

// The public setters pass their state through unchecked, so the range test here is what keeps a
// value such as -1 or 7 from writing outside the array.
void setRecords(VelQSkinStyle (&records)[4], int state, const VelQSkinStyle &skin)
{
    if (state == 4) {
        for (VelQSkinStyle &record : records)
            record = skin;
    } else if (state >= 0 && state < 4) {
        records[state] = skin;
    }
}

QString attrString(const VelQNode &attr, VelQJson::Key key)
{
    const std::string text = VelQJson::stringOr(attr, key);
    return QString::fromUtf8(text.data(), int(text.size()));
}

} // namespace

VelQScrollBarImpl::VelQScrollBarImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
    , upIconPlacement(centred())
    , downIconPlacement(centred())
{
}

VelQScrollBarImpl::~VelQScrollBarImpl() = default;

VelQScrollBar *VelQScrollBarImpl::bar() const
{
    // The cast is unchecked: this implementation must only be built for a VelQScrollBar. A null
    // owner stays null, which callers test for.
    return static_cast<VelQScrollBar *>(owner());
}

bool VelQScrollBarImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    const VelQNode *attr = attrOf(node);
    const VelQNode &noAttr = VelQNode::null();
    const VelQNode &keys = attr ? *attr : noAttr;
    upIcon = attrString(keys, VelQScrollBarKeys::upIcon);
    downIcon = attrString(keys, VelQScrollBarKeys::downIcon);
    thumbIcon = attrString(keys, VelQScrollBarKeys::thumbIcon);
    return result;
}

void VelQScrollBarImpl::onPaint(QPaintEvent *)
{
    // No enabled/disabled reconciliation: a disabled bar keeps its look.
    if (!owner())
        return;
    QPainter painter(owner());
    draw(&painter, QRect(0, 0, owner()->width(), owner()->height()));
}

// Later parts cover earlier ones: background, thumb, then the arrows. The sub-control rectangles
// are in widget coordinates, which fits the rectangle at 0,0 that onPaint() passes.
void VelQScrollBarImpl::draw(QPainter *painter, const QRect &rect)
{
    VelQScrollBar *scrollBar = bar();
    if (!painter || !scrollBar)
        return;
    drawSkin(painter, background, rect);

    const QRect thumb = scrollBar->subControlRect(QStyle::SC_ScrollBarSlider);
    // The state is used as an index without a check, so whatever writes thumbState must keep it
    // within 0 to 3; the same holds for both arrows.
    drawSkin(painter, thumbSkins[thumbState], thumb);
    drawIcon(painter, thumbIcon, centred(), thumb);

    const QRect subLine = scrollBar->subControlRect(QStyle::SC_ScrollBarSubLine);
    drawSkin(painter, subLineSkins[subLineState], subLine);
    drawIcon(painter, upIcon, upIconPlacement, subLine);

    const QRect addLine = scrollBar->subControlRect(QStyle::SC_ScrollBarAddLine);
    drawSkin(painter, addLineSkins[addLineState], addLine);
    drawIcon(painter, downIcon, downIconPlacement, addLine);
}

namespace {

// Ties a sub-control to the address of its state field, so that one loop can read and write all
// three. The pointers lead into the implementation and are built anew for each event.
struct SubControlState
{
    QStyle::SubControl control;
    int *state;
    bool isThumb;
};

std::array<SubControlState, 3> subControlStates(VelQScrollBarImpl *d)
{
    return {{{QStyle::SC_ScrollBarSlider, &d->thumbState, true},
             {QStyle::SC_ScrollBarSubLine, &d->subLineState, false},
             {QStyle::SC_ScrollBarAddLine, &d->addLineState, false}}};
}

// A pressed thumb keeps its look while it is dragged off; a pressed arrow
// drops to normal as soon as the pointer leaves it.
int movedState(int current, bool inside, bool isThumb)
{
    // An arrow that lost its pressed look does not regain it: pressed, then outside gives normal,
    // then inside again gives hover, even with the button still held.
    if (inside)
        return (current == StateHover || current == StatePressed) ? current : int(StateHover);
    if (current == StateNormal || (isThumb && current == StatePressed))
        return current;
    return StateNormal;
}

} // namespace

template <class NextState>
void VelQScrollBarImpl::updateSubControls(QMouseEvent *event, NextState nextState)
{
    VelQScrollBar *scrollBar = bar();
    if (!scrollBar || !event)
        return;
    for (const SubControlState &part : subControlStates(this)) {
        // Rectangles are asked afresh: the thumb moves, style sheets change.
        const QRect rect = scrollBar->subControlRect(part.control);
        const int next = nextState(*part.state, rect.contains(event->pos()), part.isThumb);
        // The state is stored before the repaint because repaint() paints at once, and draw()
        // reads the field to choose the skin.
        if (next != *part.state) {
            *part.state = next;
            scrollBar->repaint(rect);
        }
    }
}

void VelQScrollBarImpl::onMouseMove(QMouseEvent *event)
{
    updateSubControls(event, movedState);
}

void VelQScrollBarImpl::onMousePress(QMouseEvent *event)
{
    // Parts the pointer is not on keep their state, so pressing an arrow leaves the others alone.
    updateSubControls(event, [](int current, bool inside, bool) { return inside ? int(StatePressed) : current; });
}

void VelQScrollBarImpl::onMouseRelease(QMouseEvent *event)
{
    // The old state is ignored. This is what ends the pressed look of a thumb let go outside its
    // rectangle, which movedState() would keep.
    updateSubControls(event, [](int, bool inside, bool) { return inside ? int(StateHover) : int(StateNormal); });
}

void VelQScrollBarImpl::onLeave(QEvent *)
{
    // A thumb being dragged may leave the bar and stays pressed until the release settles it.
    if (thumbState != StatePressed)
        thumbState = StateNormal;
    subLineState = StateNormal;
    addLineState = StateNormal;
    if (owner())
        owner()->repaint();
}

VelQScrollBar::VelQScrollBar(QWidget *parent)
    : VelQScrollBar(Qt::Horizontal, parent)
{
}

VelQScrollBar::VelQScrollBar(Qt::Orientation orientation, QWidget *parent)
    : VelQControl(orientation, parent)
{
    // Without tracking Qt sends moves only while a button is held, and hover would not show. The
    // other constructor delegates here, so both get it.
    setAttribute(Qt::WA_MouseTracking);
}

void VelQScrollBar::setBackgroundStyle(const VelQSkinStyle &skin)
{
    if (d())
        d()->background = skin;
    update();
}

void VelQScrollBar::setArrowIcon(bool up, const QString &name)
{
    // Both branches are QString fields, so the conditional yields the chosen field itself and the
    // assignment lands in it.
    if (d())
        (up ? d()->upIcon : d()->downIcon) = name;
    update();
}

void VelQScrollBar::setThumbIcon(const QString &name)
{
    if (d())
        d()->thumbIcon = name;
    update();
}

void VelQScrollBar::setSubLineStyle(int state, const VelQSkinStyle &skin)
{
    if (d())
        setRecords(d()->subLineSkins, state, skin);
    update();
}

void VelQScrollBar::setAddLineStyle(int state, const VelQSkinStyle &skin)
{
    if (d())
        setRecords(d()->addLineSkins, state, skin);
    update();
}

void VelQScrollBar::setThumbStyle(int state, const VelQSkinStyle &skin)
{
    if (d())
        setRecords(d()->thumbSkins, state, skin);
    update();
}

QRect VelQScrollBar::subControlRect(QStyle::SubControl subControl) const
{
    // The option carries the bar's current range, position and orientation, so the slider
    // rectangle follows the thumb. Passing the widget as well lets the style apply its style
    // sheet.
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, subControl, this);
}

QSize VelQScrollBar::sizeHint() const
{
    QSize hint = QScrollBar::sizeHint();
    // -1 keeps the style's thickness. A value of 12 makes a horizontal bar's hint 12 high and a
    // vertical one's 12 wide; the length along the bar is untouched.
    const int thickness = d() ? d()->fixedThickness : -1;
    if (thickness != -1) {
        if (orientation() == Qt::Horizontal)
            hint.setHeight(thickness);
        else
            hint.setWidth(thickness);
    }
    return hint;
}

// The sub-control states are taken before QScrollBar moves the thumb, so a
// press is judged against what the user saw.
void VelQScrollBar::mousePressEvent(QMouseEvent *event)
{
    if (d())
        d()->onMousePress(event);
    QScrollBar::mousePressEvent(event);
}

void VelQScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (d())
        d()->onMouseRelease(event);
    QScrollBar::mouseReleaseEvent(event);
}

void VelQScrollBar::mouseMoveEvent(QMouseEvent *event)
{
    // Hover is judged before QScrollBar drags the thumb to its new place. The base handler runs
    // even when there is no implementation.
    if (d())
        d()->onMouseMove(event);
    QScrollBar::mouseMoveEvent(event);
}

void VelQScrollBar::leaveEvent(QEvent *event)
{
    if (d())
        d()->onLeave(event);
    QScrollBar::leaveEvent(event);
}

} // namespace VelQtLib
