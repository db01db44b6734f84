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
void readSize(const Json::Value &attr, const char *key, int &size)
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

bool VelQSliderImpl::loadStyle(const Json::Value &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots()
        .skin(0, {&grooveSkin})
        .role("groove")
        .skin(2, {&fillSkin})
        .role("filled part of the groove")
        .skinStates(4, thumbSkins)
        .role("thumb")
        .apply(node);

    const Json::Value *attr = VelQJson::objectMember(node, "attr");
    VelQSlider *control = slider();
    if (!attr || !control)
        return result;
    control->setOrientation(VelQJson::boolOr(*attr, "isHor", true) ? Qt::Horizontal : Qt::Vertical);
    readSize(*attr, "thumbW", thumbWidth);
    readSize(*attr, "thumbH", thumbHeight);
    readSize(*attr, "channelSize", channelSize);
    const int maximum = VelQJson::intOr(*attr, "max", control->maximum());
    const int minimum = VelQJson::intOr(*attr, "min", control->minimum());
    // Maximum first: an inverted pair collapses onto the minimum.
    control->setMaximum(maximum);
    control->setMinimum(minimum);
    control->setSliderPosition(VelQJson::intOr(*attr, "val", 0));
    control->update();
    return result;
}

QRect VelQSliderImpl::fillRect(const QRect &channel) const
{
    const VelQSlider *control = slider();
    if (!control)
        return QRect();
    if (control->orientation() == Qt::Horizontal) {
        const int length = filledLength(control->value(), control->minimum(), control->maximum(), channel.width());
        return QRect(channel.left(), channel.top(), length, channel.height());
    }
    // Grows upward, flush with the channel's bottom edge.
    const int length = filledLength(control->value(), control->minimum(), control->maximum(), channel.height());
    return QRect(channel.left(), channel.top() + (channel.height() - length), channel.width(), length);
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
    drawSkin(painter, thumbSkins[state()], control->thumbRect().translated(rect.topLeft()));
}

void VelQSliderImpl::changeState(VelQControlState next)
{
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
    return orientation() == Qt::Horizontal ? size.width() : size.height();
}

QRect VelQSlider::thumbRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

// Moves only matter while the pointer is over the control.
void VelQSlider::enterEvent(VelQEnterEvent *event)
{
    VelQControl::enterEvent(event);
    setMouseTracking(true);
}

void VelQSlider::leaveEvent(QEvent *event)
{
    VelQControl::leaveEvent(event);
    setMouseTracking(false);
}

} // namespace VelQtLib
