#ifndef VELQTLIB_VELQSWITCH_H
#define VELQTLIB_VELQSWITCH_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>

class QVariantAnimation;

namespace VelQtLib {

// The track, the sliding knob and the label of an on/off switch. A press
// starts the knob towards the other end; the state flips when it arrives.
class VelQSwitchImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQSwitchImpl(QWidget *owner);
    ~VelQSwitchImpl() override;

    bool loadStyle(const Json::Value &node);
    void draw(QPainter *painter, const QRect &rect) override;

    // Starts the knob towards the other end unless it is on its way.
    void toggle();
    // How far the knob moves: the width left beside the margins and the
    // knob, never negative.
    int travel() const;
    QVariantAnimation *animation() const { return m_animation; }

    // Distance of the knob from the left margin; placed from the state by
    // the first paint, then moved only by the animation.
    int knobOffset = 0;
    bool isKnobPlaced = false;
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

public slots:
    void valueChanged(const QVariant &value);
    void finished();

private:
    // A state set from outside ends any slide and places the knob anew.
    void setOff(bool off);

    QPointer<QVariantAnimation> m_animation;
};

// An on/off switch drawn from the skin. It keeps its state to itself: no
// signal, no accessor.
class VelQSwitch : public VelQControl<QWidget, VelQSwitchImpl, ForwardPaint | ForwardDoubleClick>
{
    Q_OBJECT
public:
    explicit VelQSwitch(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qtswitch"); }

    // The label shown while the switch is on.
    void setLeftText(const QString &text);
    // The label shown while the switch is off.
    void setRightText(const QString &text);

protected:
    // The switch takes its mouse and hover events itself: none reaches the
    // QWidget handlers, so a press does not travel on to the parent.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(VelQEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

} // namespace VelQtLib

#endif
