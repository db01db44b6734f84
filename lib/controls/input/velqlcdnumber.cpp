#include "controls/input/velqlcdnumber.h"

#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"

#include <QPalette>

#include <algorithm>
#include <cstdint>
#include <string>

namespace VelQtLib {

namespace {

// QLCDNumber takes 0 to 99 digits and complains about anything else.
constexpr int kMaxDigits = 99;

// "color" as hexadecimal text or as a number, either read as 0xRRGGBB.
bool readDigitColor(const VelQNode &attr, QColor &out)
{
    const VelQNode *value =
        VelQJson::member(attr, {"color", "the digits' colour: hexadecimal text or a number, RRGGBB, always opaque"});
    if (!value)
        return false;
    // The kind is looked at first, so that no reading is tried in vain
    // (a diagnostics sink would take a failed try for a fault).
    std::string hex;
    if (value->isString() && VelQJson::toString(*value, hex)) {
        out = colorFromHex(hex);
        return true;
    }
    // A negative number is the two's complement of a colour (-16777216 is
    // 0xFF000000); numbers beyond 32 bits saturate.
    int asInt = 0;
    const bool negative = value->integer() < 0 || value->real() < 0;
    if (negative && VelQJson::toInt(*value, asInt)) {
        out = QColor(QRgb(static_cast<uint32_t>(asInt)));
        return true;
    }
    unsigned rgb = 0;
    if (!VelQJson::toUInt(*value, rgb))
        return false;
    out = QColor(QRgb(rgb));
    return true;
}

} // namespace

VelQLCDNumberImpl::VelQLCDNumberImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
}

bool VelQLCDNumberImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots(this).skin(0, {&background}).role("background", "painted behind the digits").apply(node);

    const VelQNode *attr = attrOf(node);
    auto *lcd = qobject_cast<QLCDNumber *>(owner());
    if (!attr || !lcd)
        return result;

    int digits = 0;
    if (VelQJson::readIntInRange(*attr, {"digitCount", "how many digits the display has room for, 0 to 99"}, digits, 0,
                                 kMaxDigits))
        lcd->setDigitCount(digits);
    readDigitColor(*attr, digitColor);
    std::string text;
    if (VelQJson::readString(*attr, {"text", "the number or text shown (UTF-8)"}, text)) {
        displayedText = QString::fromUtf8(text.data(), int(text.size()));
        lcd->display(displayedText);
    }
    return result;
}

void VelQLCDNumberImpl::draw(QPainter *painter, const QRect &rect)
{
    drawSkin(painter, background, rect);

    QWidget *lcd = owner();
    if (!lcd)
        return;
    // Only the active group: an inactive or disabled window keeps the
    // palette's own digit colours. Set from inside a paint, so only when it
    // changes, or every paint would schedule the next one.
    const QBrush brush(digitColor, Qt::SolidPattern);
    if (lcd->palette().brush(QPalette::Active, QPalette::WindowText) != brush) {
        QPalette palette = lcd->palette();
        palette.setBrush(QPalette::Active, QPalette::WindowText, brush);
        lcd->setPalette(palette);
    }
}

VelQLCDNumber::VelQLCDNumber(QWidget *parent)
    : VelQControl(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
}

void VelQLCDNumber::paintEvent(QPaintEvent *event)
{
    if (d())
        d()->onPaint(event);
    QLCDNumber::paintEvent(event);
}

} // namespace VelQtLib
