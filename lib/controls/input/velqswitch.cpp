/*
 * Runs and paints an on/off switch. A press or the space key calls toggle(), the animation feeds
 * valueChanged() at each step, and finished() flips isOff and emits stateChanged(), which the
 * widget passes on through announceState(). setOff() is the immediate path: it cuts a slide short
 * and emits nothing, so setOn() announces the change itself and loading stays silent. During a
 * slide isOff keeps the old state, and isAnimating tells knobOffset() to follow the slide instead.
 */
#include "controls/input/velqswitch.h"

#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"

#include <QAccessible>
#include <QKeyEvent>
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

bool readText(const VelQNode &attr, VelQJson::Key key, QString &out)
{
    std::string text;
    if (!VelQJson::readString(attr, key, text))
        return false;
    out = fromGbk(text);
    return true;
}

int thumbExtent(const VelQNode &attr, VelQJson::Key key)
{
    // Starts from 25 rather than the present size, so a size from an earlier load does not linger.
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
        // Disconnected before the stop, so nothing stop() emits reaches an object that is being
        // destroyed.
        m_animation->disconnect(this);
        m_animation->stop();
    }
}

QVariantAnimation *VelQSwitchImpl::animation() const
{
    return m_animation.data();
}

bool VelQSwitchImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots(this)
        .skin(0, {&track})
        .role("track", "painted over the whole switch, behind the knob")
        .skinStates(2, knobs)
        .role("knob", "the knob that slides to the other end on a click")
        .text(6, {&leftTextStyle})
        .role("left text", "the label shown at the left while on (\"leftText\")")
        .text(7, {&rightTextStyle})
        .role("right text", "the label shown at the right while off (\"rightText\")")
        .apply(node);

    const VelQNode *attr = attrOf(node);
    if (!attr)
        return result;
    leftText.clear();
    rightText.clear();
    readText(*attr, {"leftText", "the label while on (GBK); an \"attr\" without it shows none"}, leftText);
    readText(*attr, {"rightText", "the label while off (GBK); an \"attr\" without it shows none"}, rightText);
    thumbSize = QSize(thumbExtent(*attr, {"thumbW", "the knob's width in pixels, also the label box's"}),
                      thumbExtent(*attr, {"thumbH", "the knob's height in pixels, also the label box's"}));
    VelQJson::readIntInRange(*attr, {"speed", "how long the knob slides, in milliseconds; 300 by default"}, speed, 0,
                             INT_MAX);
    // Set quietly: a document configures the switch, it does not toggle it.
    int on = 0;
    // An absent "on" leaves the state and a running slide alone; 0 means off, and 1 or 2 both mean
    // on.
    if (VelQJson::readInt(*attr, {"on", "nonzero: the switch starts on; 0: off"}, on))
        setOff(on == 0);
    VelQJson::readIntInRange(*attr,
                             {"margin", "the knob's inset from the edges and the label's from the top, in pixels"},
                             margin, -kMaxExtent, kMaxExtent);
    return result;
}

bool VelQSwitchImpl::setOff(bool off)
{
    // A slide has to be ended even if isOff already matches. Sliding from off to on, setOff(true)
    // returns the knob to the off end and yields false; setOff(false) puts it at the on end and
    // yields true.
    if (!isAnimating && isOff == off)
        return false;
    if (m_animation) {
        // The finished() slot would flip isOff as well, so no signal may get through during the
        // stop.
        const QSignalBlocker blocker(m_animation.data());
        m_animation->stop();
    }
    isAnimating = false;
    const bool changed = isOff != off;
    isOff = off;
    if (owner())
        owner()->update();
    return changed;
}

int VelQSwitchImpl::travel() const
{
    const qint64 width = owner() ? owner()->width() : 0;
    // A width of 80 with margin 2 and a 25 pixel knob leaves 80 - 4 - 25 = 51; a width of 20 would
    // give -9 and is raised to 0.
    return clampToInt(std::max<qint64>(width - 2 * qint64(margin) - thumbSize.width(), 0));
}

int VelQSwitchImpl::knobOffset() const
{
    const int end = travel();
    if (!isAnimating)
        return isOff ? 0 : end;
    if (m_slideTravel <= 0)
        return 0;
    // A knob at 17 of 51, in a switch since widened to a travel of 102, is drawn at 34.
    return clampToInt(qint64(m_slideValue) * end / m_slideTravel);
}

void VelQSwitchImpl::toggle()
{
    if (isAnimating || !m_animation)
        return;
    isAnimating = true;
    const int end = travel();
    m_slideTravel = end;
    // Seeded with the starting end, so a paint before the first step shows the knob where it was
    // at rest.
    m_slideValue = isOff ? 0 : end;
    {
        // A stopped animation that is given new values reports the value at
        // its current time, which after the last slide is the new end: the
        // knob would flash at its destination before it sets off.
        const QSignalBlocker blocker(m_animation.data());
        m_animation->setDuration(speed);
        m_animation->setStartValue(isOff ? 0 : end);
        m_animation->setEndValue(isOff ? end : 0);
    }
    // Started with the signals open again: a lost finished() would leave isAnimating set, and
    // toggle() would refuse until setOff() cleared it.
    m_animation->start(QAbstractAnimation::KeepWhenStopped);
}

void VelQSwitchImpl::valueChanged(const QVariant &value)
{
    m_slideValue = value.toInt();
    repaintOwner();
}

void VelQSwitchImpl::finished()
{
    // Both fields change before the repaint, so knobOffset() goes straight from the slide's last
    // value to the resting place at the same end.
    isAnimating = false;
    isOff = !isOff;
    repaintOwner();
    // Last: a listener may delete the switch.
    emit stateChanged(!isOff);
}

void VelQSwitchImpl::onMouseDoubleClick(QMouseEvent *event)
{
    onMousePress(event);
}

void VelQSwitchImpl::draw(QPainter *painter, const QRect &rect)
{
    if (!painter)
        return;
    drawSkin(painter, track, rect);

    const qint64 left = rect.left();
    const int top = clampToInt(qint64(rect.top()) + margin);
    // A slide flips isOff only when it ends, so the old label stays until then and the knob is
    // painted over it where they meet.
    if (isOff) {
        const QRect label(clampToInt(left + rect.width() - thumbSize.width()), top, thumbSize.width(),
                          thumbSize.height());
        drawStyledText(painter, rightText, rightTextStyle, label);
    } else {
        const QRect label(clampToInt(left + margin), top, thumbSize.width(), thumbSize.height());
        drawStyledText(painter, leftText, leftTextStyle, label);
    }

    const QRect knob(clampToInt(left + margin + knobOffset()), top, thumbSize.width(), thumbSize.height());
    drawSkin(painter, knobs[state()], knob);
}

VelQSwitch::VelQSwitch(QWidget *parent)
    : VelQControl(parent)
{
    // A plain QWidget takes no focus by default, and without focus the space key would not arrive.
    setFocusPolicy(Qt::StrongFocus);
    if (d())
        connect(d(), &VelQSwitchImpl::stateChanged, this, &VelQSwitch::announceState);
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

bool VelQSwitch::isOn() const
{
    return d() && !d()->isOff;
}

void VelQSwitch::setOn(bool on)
{
    if (d() && d()->setOff(!on))
        announceState(on);
}

void VelQSwitch::announceState(bool on)
{
    QAccessible::State changed;
    // Names the flag that changed, not its new value, so it is true for on and off alike.
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    emit toggled(on);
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

void VelQSwitch::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space || !d()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Like a click; a held key does not toggle again.
    if (!event->isAutoRepeat())
        d()->toggle();
    // Repeats are taken as well, so a held space does not reach the parent.
    event->accept();
}

} // namespace VelQtLib
