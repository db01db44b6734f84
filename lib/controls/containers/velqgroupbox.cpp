#include "controls/containers/velqgroupbox.h"

#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"

#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <climits>
#include <string>

namespace VelQtLib {

namespace {

int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

} // namespace

VelQGroupBoxImpl::VelQGroupBoxImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
}

bool VelQGroupBoxImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots(this)
        .skin(0, {&background})
        .role("background", "kept but not painted: the box shows what lies behind it")
        .text(2, {&titleText})
        .role("title", "the title set into the top line")
        .apply(node);

    const VelQNode *attr = attrOf(node);
    std::string text;
    // The other keys belong to a titled box: without a title none is read.
    if (!attr || !VelQJson::readString(*attr, {"text", "the title (GBK); without it no other key is read"}, text))
        return result;
    title = fromGbk(text);

    bool inside = true;
    if (VelQJson::readBool(*attr, {"size", "false: the bottom line falls just outside, so the frame is open there"},
                           inside))
        bottomInset = inside ? 1 : 0;

    // Text or a number: the kind picks the reading, so that no reading is
    // tried in vain (a diagnostics sink would take that for a fault).
    if (const VelQNode *color = VelQJson::member(
            *attr, {"color", "the frame line's colour: hexadecimal text or a number, RRGGBB, always opaque"})) {
        std::string hex;
        uint32_t rgb = 0;
        if (color->isString() && VelQJson::toString(*color, hex))
            borderColor = colorFromHex(hex);
        else if (!color->isString() && VelQJson::toBits32(*color, rgb))
            borderColor = QColor(QRgb(rgb));
    }

    VelQJson::readBool(*attr, {"showText", "false: the title is not drawn; a short gap stays in the top line"},
                       showTitle);
    return result;
}

QSize VelQGroupBoxImpl::titleExtent() const
{
    QSize extent = textExtent(titleText, title);
    if (!showTitle)
        extent.setWidth(0);
    return extent;
}

void VelQGroupBoxImpl::draw(QPainter *painter, const QRect &rect)
{
    if (!painter)
        return;
    const QSize extent = titleExtent();
    const qint64 left = rect.left();
    const qint64 top = rect.top();
    const qint64 right = qint64(rect.right()) - 1;
    const qint64 bottom = top + rect.height() - bottomInset;
    const qint64 middle = top + extent.height() / 2;
    const auto point = [](qint64 x, qint64 y) { return QPoint(clampToInt(x), clampToInt(y)); };

    painter->setPen(borderColor);
    // Round from the left end of the title gap to its right end.
    const QPoint frame[] = {point(left + 5, middle), point(left, middle),  point(left, bottom),
                            point(right, bottom),    point(right, middle), point(left + extent.width() + 9, middle)};
    painter->drawPolyline(frame, 6);

    if (showTitle) {
        const QRect titleRect(point(left + 7, top), QSize(clampToInt(qint64(extent.width()) + 5), extent.height()));
        drawStyledText(painter, title, titleText, titleRect);
    }
}

VelQGroupBox::VelQGroupBox(QWidget *parent)
    : VelQControl(parent)
{
}

} // namespace VelQtLib
