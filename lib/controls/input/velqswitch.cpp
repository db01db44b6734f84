#include "controls/input/velqswitch.h"

#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QVariantAnimation>

#include <algorithm>
#include <climits>
#include <string>

namespace VelQtLib {

namespace {

// Bounds for the document's sizes: a knob or a margin larger than any
// widget can be means nothing, and within them the geometry sums stay far
// from the int limits.
constexpr int kMaxExtent = QWIDGETSIZE_MAX;

int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

bool readText(const Json::Value &attr, const char *key, QString &out)
{
    std::string text;
    if (!VelQJson::readString(attr, key, text))
        return false;
    out = fromGbk(text);
    return true;
}

int thumbExtent(const Json::Value &attr, const char *key)
{
    int extent = 25;
    VelQJson::readIntInRange(attr, key, extent, 0, kMaxExtent);
    return extent;
}

} // namespace

VelQSwitchImpl::VelQSwitchImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
    , m_animation(new QVariantAnimation(owner))
{
    connect(m_animation.data(), &QVariantAnimation::valueChanged, this, &VelQSwitchImpl::valueChanged);
    connect(m_animation.data(), &QVariantAnimation::finished, this, &VelQSwitchImpl::finished);
}

VelQSwitchImpl::~VelQSwitchImpl()
{
    // The animation belongs to the widget and outlives us by a moment.
    if (m_animation) {
        m_animation->disconnect(this);
        m_animation->stop();
    }
}

bool VelQSwitchImpl::loadStyle(const Json::Value &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots()
        .skin(0, {&track})
        .role("track")
        .skinStates(2, knobs)
        .role("knob")
        .text(6, {&leftTextStyle})
        .role("left text")
        .text(7, {&rightTextStyle})
        .role("right text")
        .apply(node);

    const Json::Value *attr = VelQJson::objectMember(node, "attr");
    if (!attr)
        return result;
    leftText.clear();
    rightText.clear();
    readText(*attr, "leftText", leftText);
    readText(*attr, "rightText", rightText);
    thumbSize = QSize(thumbExtent(*attr, "thumbW"), thumbExtent(*attr, "thumbH"));
    VelQJson::readIntInRange(*attr, "speed", speed, 0, INT_MAX);
    int on = 0;
    if (VelQJson::readInt(*attr, "on", on))
        setOff(on == 0);
    VelQJson::readIntInRange(*attr, "margin", margin, -kMaxExtent, kMaxExtent);
    return result;
}

void VelQSwitchImpl::setOff(bool off)
{
    if (!isAnimating && isOff == off)
        return;
    if (m_animation) {
        const QSignalBlocker blocker(m_animation.data());
        m_animation->stop();
    }
    isAnimating = false;
    isOff = off;
    isKnobPlaced = false;
}

int VelQSwitchImpl::travel() const
{
    const qint64 width = owner() ? owner()->width() : 0;
    return clampToInt(std::max<qint64>(width - 2 * qint64(margin) - thumbSize.width(), 0));
}

void VelQSwitchImpl::toggle()
{
    if (isAnimating || !m_animation)
        return;
    isAnimating = true;
    const int end = travel();
    {
        // A stopped animation that is given new values reports the value at
        // its current time, which after the last slide is the new end: the
        // knob would flash at its destination before it sets off.
        const QSignalBlocker blocker(m_animation.data());
        m_animation->setDuration(speed);
        m_animation->setStartValue(isOff ? 0 : end);
        m_animation->setEndValue(isOff ? end : 0);
    }
    m_animation->start(QAbstractAnimation::KeepWhenStopped);
}

void VelQSwitchImpl::valueChanged(const QVariant &value)
{
    knobOffset = value.toInt();
    isKnobPlaced = true;
    repaintOwner();
}

void VelQSwitchImpl::finished()
{
    isAnimating = false;
    isOff = !isOff;
    // The last value is not reported when it equals the one before (a zero
    // duration gives the end value before the start value is ever shown).
    if (m_animation) {
        knobOffset = m_animation->endValue().toInt();
        isKnobPlaced = true;
    }
    repaintOwner();
}

void VelQSwitchImpl::draw(QPainter *painter, const QRect &rect)
{
    if (!painter)
        return;
    if (!isKnobPlaced) {
        knobOffset = isOff ? 0 : travel();
        isKnobPlaced = true;
    }
    drawSkin(painter, track, rect);

    const qint64 left = rect.left();
    const int top = clampToInt(qint64(rect.top()) + margin);
    if (isOff) {
        const QRect label(clampToInt(left + rect.width() - thumbSize.width()), top, thumbSize.width(),
                          thumbSize.height());
        drawStyledText(painter, rightText, rightTextStyle, label);
    } else {
        const QRect label(clampToInt(left + margin), top, thumbSize.width(), thumbSize.height());
        drawStyledText(painter, leftText, leftTextStyle, label);
    }

    const QRect knob(clampToInt(left + margin + knobOffset), top, thumbSize.width(), thumbSize.height());
    drawSkin(painter, knobs[state()], knob);
}

VelQSwitch::VelQSwitch(QWidget *parent)
    : VelQControl(parent)
{
}

void VelQSwitch::setLeftText(const QString &text)
{
    if (!d() || d()->leftText == text)
        return;
    d()->leftText = text;
    update();
}

void VelQSwitch::setRightText(const QString &text)
{
    if (!d() || d()->rightText == text)
        return;
    d()->rightText = text;
    update();
}

void VelQSwitch::mousePressEvent(QMouseEvent *event)
{
    if (!d())
        return;
    d()->onMousePress(event);
    d()->toggle();
}

void VelQSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    if (d())
        d()->onMouseRelease(event);
}

void VelQSwitch::enterEvent(VelQEnterEvent *event)
{
    if (d())
        d()->onEnter(event);
}

void VelQSwitch::leaveEvent(QEvent *event)
{
    if (d())
        d()->onLeave(event);
}

} // namespace VelQtLib
