#ifndef VELQTLIB_VELQSLIDER_H
#define VELQTLIB_VELQSLIDER_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QSize>
#include <QSlider>
#include <QStyleOptionSlider>

namespace VelQtLib {

class VelQSlider;

// Channel, filled part and thumb of a slider. The control state is the
// thumb's: hover only over the thumb, pressed only by a press on it.
class VELQTLIB_EXPORT VelQSliderImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQSliderImpl(QWidget *owner);
    ~VelQSliderImpl() override;

    bool loadStyle(const VelQNode &node);

    void draw(QPainter *painter, const QRect &rect) override;
    void onMousePress(QMouseEvent *event) override;
    void onMouseRelease(QMouseEvent *event) override;
    void onMouseMove(QMouseEvent *event) override;
    void onEnter(QEvent *event) override;
    void onLeave(QEvent *event) override;

    // The filled part of the channel `channel` for the slider's value: from
    // the minimum end to the thumb, whichever end that is.
    QRect fillRect(const QRect &channel) const;

    VelQSkinStyle grooveSkin;
    VelQSkinStyle fillSkin;
    VelQSkinStyle thumbSkins[4];
    // A document's sizes below 1 are raised to 1.
    int channelSize = 10;
    int thumbWidth = 20;
    int thumbHeight = 20;

private:
    VelQSlider *slider() const;
    void changeState(VelQControlState next);
    bool isOnThumb(const QMouseEvent *event) const;
};

// The skinned slider. Value, stepping and dragging are QSlider's; the thumb's
// size and its centring across the channel come from CScrollBarStyle.
class VELQTLIB_EXPORT VelQSlider : public VelQControl<QSlider, VelQSliderImpl, ForwardButton>
{
    Q_OBJECT
public:
    explicit VelQSlider(QWidget *parent = nullptr, Qt::Orientation orientation = Qt::Horizontal);

    QString typeName() const override { return QStringLiteral("qtslider"); }

    // (thumb width, thumb height).
    QSize thumbSize() const;
    // The thumb's extent along the channel.
    int sliderLength() const;
    // The thumb as the current style places it.
    QRect thumbRect() const;
    // The option QSlider hit-tests and places its handle with.
    QStyleOptionSlider styleOption() const;

protected:
    void enterEvent(VelQEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

} // namespace VelQtLib

#endif
