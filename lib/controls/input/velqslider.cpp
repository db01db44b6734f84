/*
 * Draws a skinned slider and picks its thumb's look, while QSlider keeps the value, the stepping
 * and the dragging. loadStyle() takes skins, sizes, range and position from a style node, and
 * draw() layers channel, filled part and thumb from those fields. The thumb's place is asked of
 * the widget's style through styleOption() and thumbRect(); painting and hit-testing share that
 * rectangle, so they agree. The mouse handlers turn it into a state, which selects the thumb's
 * skin.
 */
#include "controls/input/velqslider.h"

#include "controls/input/velqrangefill_p.h"
#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <climits>

namespace VelQtLib {

namespace {

// A thumb or channel of no size could not be seen, hit or dragged.
void readSize(const VelQNode &attr, VelQJson::Key key, int &size)
{
    VelQJson::readIntInRange(attr, key, size, 1, INT_MAX);
}

} // namespace

VelQSliderImpl::VelQSliderImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
}

VelQSliderImpl::~VelQSliderImpl() = default;

VelQSlider *VelQSliderImpl::slider() const
{
    return qobject_cast<VelQSlider *>(owner());
}

bool VelQSliderImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots(this)
        .skin(0, {&grooveSkin})
        .role("groove", "the channel the thumb runs along, \"channelSize\" thick")
        .skin(2, {&fillSkin})
        .role("filled part of the groove", "the channel from its start up to the thumb")
        .skinStates(4, thumbSkins)
        .role("thumb", "the thumb, \"thumbW\" by \"thumbH\"")
        .apply(node);

    // The skins are in place by now, so a node without attributes still changes the look and
    // leaves sizes, range and value alone.
    const VelQNode *attr = attrOf(node);
    VelQSlider *control = slider();
    if (!attr || !control)
        return result;
    control->setOrientation(VelQJson::boolOr(*attr, {"isHor", "false: a vertical slider"}, true) ? Qt::Horizontal
                                                                                                 : Qt::Vertical);
    readSize(*attr, {"thumbW", "the thumb's width in pixels, at least 1"}, thumbWidth);
    readSize(*attr, {"thumbH", "the thumb's height in pixels, at least 1"}, thumbHeight);
    readSize(*attr, {"channelSize", "the channel's thickness in pixels, at least 1"}, channelSize);
    // Both limits are read before either is set, because setMaximum() can lower the minimum that
    // serves as the default for an absent "min".
    const int maximum = VelQJson::intOr(*attr, {"max", "the largest value; absent: as it was"}, control->maximum());
    const int minimum = VelQJson::intOr(*attr, {"min", "the smallest value; absent: as it was"}, control->minimum());
    // Maximum first: an inverted pair collapses onto the minimum.
    control->setMaximum(maximum);
    // With "max" 10 and "min" 50 on a 0 to 100 slider, the call above gives 0 to 10 and this one
    // 50 to 50.
    control->setMinimum(minimum);
    // Comes after the range because QSlider bounds the position to the limits in force at the
    // time.
    control->setSliderPosition(VelQJson::intOr(*attr, {"val", "the thumb's value; absent 0"}, 0));
    control->update();
    return result;
}

QRect VelQSliderImpl::fillRect(const QRect &channel) const
{
    const VelQSlider *control = slider();
    if (!control)
        return QRect();
    const Qt::Orientation orientation = control->orientation();
    const int length = filledLength(control->value(), control->minimum(), control->maximum(),
                                    orientation == Qt::Horizontal ? channel.width() : channel.height());
    // The option's upsideDown is where the thumb is placed from: right to
    // left and inverted appearance put the minimum at the right, and a
    // vertical slider has it at the bottom unless inverted.
    const bool upsideDown = control->styleOption().upsideDown;
    // An ordinary slider of either orientation passes false here: left to right, a horizontal one
    // has upsideDown false, while a vertical one has it true and is negated.
    return filledPart(channel, orientation, length, orientation == Qt::Horizontal ? upsideDown : !upsideDown);
}

void VelQSliderImpl::draw(QPainter *painter, const QRect &rect)
{
    const VelQSlider *control = slider();
    if (!painter || !control)
        return;
    QRect channel;
    if (control->orientation() == Qt::Horizontal)
        channel = QRect(rect.left(), centredOffset(rect.top(), rect.height(), channelSize), rect.width(), channelSize);
    else
        channel = QRect(centredOffset(rect.left(), rect.width(), channelSize), rect.top(), channelSize, rect.height());
    drawSkin(painter, grooveSkin, channel);
    drawSkin(painter, fillSkin, fillRect(channel));
    // thumbRect() is in widget coordinates, so it is shifted to where this drawing's rectangle
    // starts.
    drawSkin(painter, thumbSkins[state()], control->thumbRect().translated(rect.topLeft()));
}

void VelQSliderImpl::changeState(VelQControlState next)
{
    // Moves arrive in quick succession; without this test each one would repaint the control.
    if (state() == next)
        return;
    setState(next);
    repaintOwner();
}

// Judged after QSlider has handled the event, against where the thumb is now.
bool VelQSliderImpl::isOnThumb(const QMouseEvent *event) const
{
    const VelQSlider *control = slider();
    return event && control && control->thumbRect().contains(event->pos());
}

void VelQSliderImpl::onMousePress(QMouseEvent *event)
{
    if (isOnThumb(event))
        changeState(StatePressed);
}

void VelQSliderImpl::onMouseMove(QMouseEvent *event)
{
    // A dragged thumb keeps its pressed look wherever the pointer goes.
    if (state() == StatePressed)
        return;
    changeState(isOnThumb(event) ? StateHover : StateNormal);
}

void VelQSliderImpl::onMouseRelease(QMouseEvent *event)
{
    changeState(isOnThumb(event) ? StateHover : StateNormal);
}

// Hover belongs to the thumb, not the control: entering shows nothing.
void VelQSliderImpl::onEnter(QEvent *)
{
}

void VelQSliderImpl::onLeave(QEvent *)
{
    changeState(StateNormal);
}

VelQSlider::VelQSlider(QWidget *parent, Qt::Orientation orientation)
    : VelQControl(orientation, parent)
{
}

QSize VelQSlider::thumbSize() const
{
    return d() ? QSize(d()->thumbWidth, d()->thumbHeight) : QSize();
}

int VelQSlider::sliderLength() const
{
    const QSize size = thumbSize();
    // A thumb 20 wide and 30 high takes up 20 pixels of a horizontal channel and 30 of a vertical
    // one.
    return orientation() == Qt::Horizontal ? size.width() : size.height();
}

QRect VelQSlider::thumbRect() const
{
    const QStyleOptionSlider option = styleOption();
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

QStyleOptionSlider VelQSlider::styleOption() const
{
    QStyleOptionSlider option;
    // initStyleOption() is protected in QSlider; this public wrapper lets the implementation class
    // read the same option.
    initStyleOption(&option);
    return option;
}

// Moves only matter while the pointer is over the control.
void VelQSlider::enterEvent(VelQEnterEvent *event)
{
    VelQControl::enterEvent(event);
    // Without tracking, Qt sends moves only while a button is held, and the thumb could not show
    // hover.
    setMouseTracking(true);
}

void VelQSlider::leaveEvent(QEvent *event)
{
    VelQControl::leaveEvent(event);
    setMouseTracking(false);
}

} // namespace VelQtLib
