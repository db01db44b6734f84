#include "controls/input/velqspinbox.h"

#include <QPaintEvent>

namespace VelQtLib {

namespace {

// Styles draw the whole box into one cached image of the widget's size.
// For sizes beyond any screen that image takes seconds (tall ones most),
// and past 2 GiB it cannot be made and the style's painter complains.
constexpr int kMaxStyledSide = 16384;
constexpr qint64 kMaxStyledArea = qint64(4096) * 4096;

bool isPaintableByStyle(const QSize &size)
{
    return size.width() <= kMaxStyledSide && size.height() <= kMaxStyledSide
        && qint64(size.width()) * size.height() <= kMaxStyledArea;
}

} // namespace

VelQSpinBoxImpl::VelQSpinBoxImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
}

bool VelQSpinBoxImpl::loadStyle(const VelQNode &node)
{
    return beginLoad(&node);
}

VelQSpinBox::VelQSpinBox(QWidget *parent)
    : VelQControl(parent)
{
}

void VelQSpinBox::paintEvent(QPaintEvent *event)
{
    if (isPaintableByStyle(size()))
        QSpinBox::paintEvent(event);
}

} // namespace VelQtLib
