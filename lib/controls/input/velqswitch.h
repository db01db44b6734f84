#ifndef VELQTLIB_VELQSWITCH_H
#define VELQTLIB_VELQSWITCH_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>

class QKeyEvent;
class QVariantAnimation;

namespace VelQtLib {

// The track, the sliding knob and the label of an on/off switch. A press
// starts the knob towards the other end; the state flips when it arrives.
class VELQTLIB_EXPORT VelQSwitchImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQSwitchImpl(QWidget *owner);
    ~VelQSwitchImpl() override;

    bool loadStyle(const VelQNode &node);
    void draw(QPainter *painter, const QRect &rect) override;
    // The second press of a double click: pressed look, no second slide.
    void onMouseDoubleClick(QMouseEvent *event) override;

    // Starts the knob towards the other end unless it is on its way.
    void toggle();
    // Sets the state at once, ending any slide with the knob at its end;
    // false when the switch was in that state already.
    bool setOff(bool off);
    // How far the knob moves: the width left beside the margins and the
    // knob, never negative.
    int travel() const;
    // Distance of the knob from the left margin as it is drawn: at the end
    // for the state at the current size while idle, where the slide has got
    // to while sliding.
    int knobOffset() const;
    QVariantAnimation *animation() const;

    bool isAnimating = false;
    int margin = 2;
    bool isOff = false;
    // Duration of the slide in milliseconds.
    int speed = 300;
    QString leftText = QStringLiteral("On");
    QString rightText = QStringLiteral("Off");
    QSize thumbSize = QSize(25, 25);
    VelQSkinStyle track;
    // Indexed by VelQControlState.
    VelQSkinStyle knobs[4];
    VelQTextStyle leftTextStyle;
    VelQTextStyle rightTextStyle;

signals:
    // A slide has ended and flipped the state; setOff() is quiet.
    void stateChanged(bool on);

public slots:
    void valueChanged(const QVariant &value);
    void finished();

private:
    QPointer<QVariantAnimation> m_animation;
    // The slide's last value, and the travel it set out over: a switch
    // resized while sliding keeps the knob on the same share of the way.
    int m_slideValue = 0;
    int m_slideTravel = 0;
};

// An on/off switch drawn from the skin. It toggles by a click or by the
// space key, sliding its knob over; the state flips when the knob arrives.
class VELQTLIB_EXPORT VelQSwitch : public VelQControl<QWidget, VelQSwitchImpl, ForwardPaint | ForwardDoubleClick>
{
    Q_OBJECT
public:
    explicit VelQSwitch(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qtswitch"); }

    // The label shown while the switch is on.
    void setLeftText(const QString &text);
    // The label shown while the switch is off.
    void setRightText(const QString &text);

    // The state; during a slide, still the one the slide set out from.
    bool isOn() const;
    // Sets the state at once: any slide ends, the knob goes to its end.
    // Emits toggled() when the state changes.
    void setOn(bool on);

signals:
    // The state has flipped: a slide ended, or setOn() changed it. Loading
    // a document sets the state without it.
    void toggled(bool on);

protected:
    // The switch takes its mouse and hover events itself: none reaches the
    // QWidget handlers, so a press does not travel on to the parent.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(VelQEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Tells assistive technology, then emits toggled().
    void announceState(bool on);
};

} // namespace VelQtLib

#endif
