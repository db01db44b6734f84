#include "controls/input/velqprogressbar.h"

#include "controls/input/velqrangefill_p.h"
#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"

#include <QPainter>

namespace VelQtLib {

VelQProgressBarImpl::VelQProgressBarImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
}

VelQProgressBarImpl::~VelQProgressBarImpl() = default;

QProgressBar *VelQProgressBarImpl::bar() const
{
    return qobject_cast<QProgressBar *>(owner());
}

bool VelQProgressBarImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots(this)
        .skin(0, {&backgroundSkin})
        .role("background", "painted over the whole bar")
        .skin(2, {&fillSkin})
        .role("filled part", "the part of the bar that shows the value")
        .text(4, {&textStyle})
        .role("text", "the percentage text")
        .apply(node);

    const VelQNode *attr = attrOf(node);
    QProgressBar *control = bar();
    if (!attr || !control)
        return result;
    VelQJson::readBool(*attr, {"showText", "true: the value is shown as a percentage"}, showText);
    // QProgressBar refuses a value outside its range and keeps the old one.
    control->setValue(VelQJson::intOr(*attr, {"val", "the value, 0 to 100; absent 0, outside the range ignored"}, 0));
    control->update();
    return result;
}

QRect VelQProgressBarImpl::fillRect(int width, int height) const
{
    const QProgressBar *control = bar();
    if (!control)
        return QRect();
    const Qt::Orientation orientation = control->orientation();
    // A bar without a value holds minimum - 1, which fills nothing.
    const int length = filledLength(control->value(), control->minimum(), control->maximum(),
                                    orientation == Qt::Horizontal ? width : height);
    // As QProgressBar itself fills: a horizontal bar from the left, from the
    // right when right to left; a vertical one from the bottom; inverted
    // appearance swaps the end.
    const bool rightToLeft = orientation == Qt::Horizontal && control->layoutDirection() == Qt::RightToLeft;
    return filledPart(QRect(0, 0, width, height), orientation, length,
                      rightToLeft != control->invertedAppearance());
}

QString VelQProgressBarImpl::percentText() const
{
    const QProgressBar *control = bar();
    if (!control || control->value() < control->minimum())
        return QString();
    return QStringLiteral("%1%").arg(filledLength(control->value(), control->minimum(), control->maximum(), 100));
}

void VelQProgressBarImpl::onPaint(QPaintEvent *)
{
    if (!bar())
        return;
    const int width = owner()->width();
    const int height = owner()->height();
    QPainter painter(owner());
    drawSkin(&painter, backgroundSkin, QRect(0, 0, width, height));
    drawSkin(&painter, fillSkin, fillRect(width, height));
    if (showText) {
        const QString text = percentText();
        if (!text.isEmpty())
            drawStyledText(&painter, text, textStyle, 0, 0, width, height, true);
    }
}

VelQProgressBar::VelQProgressBar(QWidget *parent)
    : VelQControl(parent)
{
    // QProgressBar repaints a new value only when it differs from the one its
    // own paintEvent drew last. That never runs here, so the value it keeps
    // stays -1, and a bar set to -1 would keep showing its old fill.
    connect(this, &QProgressBar::valueChanged, this, [this] { update(); });
}

} // namespace VelQtLib
