#include "controls/containers/velqsplitter.h"

#include "skin/velqstyleslots.h"

namespace VelQtLib {

VelQSplitterImpl::VelQSplitterImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
}

bool VelQSplitterImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots(this).skin(0, {&background}).role("background", "painted over the whole splitter").apply(node);
    return result;
}

void VelQSplitterImpl::draw(QPainter *painter, const QRect &rect)
{
    drawSkin(painter, background, rect);
}

VelQSplitter::VelQSplitter(QWidget *parent)
    : VelQControl(parent)
{
}

// QWidget's handlers would ignore the events and so pass them on to the
// parent; an accepted event stays here.
void VelQSplitter::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void VelQSplitter::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void VelQSplitter::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

} // namespace VelQtLib
