/*
 * Draws one image in a control, either stretched over it or placed at its own size by alignment
 * codes. A set image pointer wins; otherwise the image is looked up by path at each draw, so a
 * change to either shows at the next paint. Painting the widget goes through draw, which also
 * accepts another painter and rectangle, but takes only the position from that rectangle and the
 * extent from the widget.
 */
#include "controls/basic/velqimage.h"

#include "controls/basic/velqbasicshared_p.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"

#include <QImage>
#include <QPainter>

namespace VelQtLib {

namespace {

// Offset of a `size` long image in a `room` long control; negative when
// the image is larger, so it is cut on both sides.
int alignedOffset(int code, int room, int size)
{
    // In a room of 100, a centred image of 40 starts at 30 and one of 140 at -20. Unknown codes
    // count as 0.
    switch (code) {
    case 1:
        return (room - size) / 2;
    case 2:
        return room - size;
    default:
        return 0;
    }
}

} // namespace

VelQImageImpl::VelQImageImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
}

bool VelQImageImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    if (const VelQNode *attrObject = attrOf(node)) {
        const VelQNode &attr = *attrObject;
        VelQAttr::readUtf8(attr, {"path", "the image shown"}, path);
        // The alignment codes are not read from the style; they stay centred unless code changes
        // them.
        VelQJson::readBool(attr, {"fill", "false: the image at its own size, centred; true: stretched over the control"},
                      fillImage);
    }
    return result;
}

void VelQImageImpl::onPaint(QPaintEvent *event)
{
    Q_UNUSED(event);
    QWidget *widget = owner();
    if (!widget)
        return;
    QPainter painter(widget);
    draw(&painter, QRect(0, 0, widget->width(), widget->height()));
}

QRect VelQImageImpl::targetRect(const QRect &rect, int w, int h, int iw, int ih) const
{
    if (fillImage)
        return QRect(rect.left(), rect.top(), w, h);
    return QRect(rect.left() + alignedOffset(hor, w, iw), rect.top() + alignedOffset(ver, h, ih), iw, ih);
}

void VelQImageImpl::draw(QPainter *painter, const QRect &rect)
{
    const QWidget *widget = owner();
    if (!widget)
        return;
    const QImage *shown = image;
    if (!shown && !path.isEmpty())
        shown = imageFor(painter, path);
    // Covers an empty path, a failed lookup and an image without pixels.
    if (!shown || shown->isNull())
        return;
    // Placed by its logical size, drawn with all of its pixels.
    const QSize size = VelQResourceManager::logicalSize(*shown);
    painter->drawImage(targetRect(rect, widget->width(), widget->height(), size.width(), size.height()), *shown,
                       shown->rect());
}

VelQImage::VelQImage(QWidget *parent)
    : VelQControl(parent)
{
}

} // namespace VelQtLib
