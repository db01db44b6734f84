/*
 * Turns style-document entries into skin and text records, and offers the steps around that:
 * reading hexadecimal colours, decoding GBK, building a font and digesting a record. A skin entry
 * passes through skinStyleFromJson, which leaves its fill block to fillStyleFromJson; a text entry
 * goes through textStyleFromJson. Colours in both end in parseHexColor, which always yields a
 * value and tells the diagnostics sink when the text was misread. The two paths differ in alpha:
 * fills keep it, text colours drop it. Only the GBK codec pointer is kept between calls, so the
 * functions need no particular order.
 */
#include "resources/velqstyles.h"

#include "resources/velqdiagnostics.h"
#include "resources/velqjson.h"

#include <QHash>
#include <QTextCodec>

#include <cctype>
#include <cstdlib>

namespace VelQtLib {

namespace {

// 微软雅黑 (Microsoft YaHei) in GBK: the family of document text styles.
const char kDefaultFamilyGbk[] = "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA";
const char kOpaqueWhite[] = "ffffffff";

void reportColorMisread(const std::string &text, VelQColorFault fault, std::size_t stop, uint32_t value)
{
    // Without a sink the report is dropped; the parsed value is the same either way.
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->colorMisread(text, fault, stop, value);
}

// Keeps the alpha byte, unlike colorFromHex: "80ff0000" is half-transparent red, and "ff0000",
// whose top byte is 0, is fully transparent.
QColor rgbaFromHex(const std::string &text)
{
    QColor color;
    color.setRgba(parseHexColor(text));
    return color;
}

// Each field's value is mixed in by an xor and a multiplication by an odd
// constant, both one-to-one, so records that differ in one field never give
// the same digest; texts count with 64 bits of hash.
class Fingerprint
{
public:
    Fingerprint &add(uint64_t value)
    {
        // The multiplication also makes order count: with xor alone, left 3 and right 0 would give
        // the same digest as left 0 and right 3.
        m_hash = (m_hash ^ value) * 0x9E3779B97F4A7C15ull;
        return *this;
    }
    Fingerprint &add(const QColor &color)
    {
        // QColor::spec() tells an invalid colour from opaque black.
        return add(uint64_t(color.spec())).add(uint64_t(color.rgba64()));
    }
    Fingerprint &add(const QString &text)
    {
        // The length fills the upper 32 bits beside the first hash; the second seed helps to
        // separate texts that collide under the first.
        return add(uint64_t(text.size()) << 32 | qHash(text, 0)).add(qHash(text, 0x5bd1e995));
    }
    uint64_t value() const { return m_hash; }

private:
    // The start must not be 0: from 0, leading zero values (false, 0) would leave the hash at 0.
    uint64_t m_hash = 0xCBF29CE484222325ull;
};

} // namespace

uint64_t fingerprintOf(const VelQSkinStyle &skin)
{
    const VelQFillStyle &f = skin.fill;
    const VelQImageSlices &s = skin.slices;
    Fingerprint print;
    print.add(skin.enabled).add(skin.fillOnly);
    print.add(f.color).add(f.gradientColor).add(f.borderColor).add(f.gradient).add(uint64_t(f.round));
    print.add(uint64_t(f.borderSize)).add(f.border).add(f.leftBorder).add(f.topBorder).add(f.rightBorder);
    print.add(f.bottomBorder).add(skin.img);
    print.add(uint64_t(s.left)).add(uint64_t(s.right)).add(uint64_t(s.top)).add(uint64_t(s.bottom));
    print.add(s.repeatLeft).add(s.repeatRight).add(s.repeatTop).add(s.repeatBottom).add(s.repeatCenter);
    return print.value();
}

uint64_t fingerprintOf(const VelQTextStyle &text)
{
    Fingerprint print;
    print.add(text.bold).add(text.italic).add(uint64_t(text.size)).add(text.underline).add(text.family);
    print.add(text.color).add(uint64_t(text.x)).add(uint64_t(text.y)).add(text.isHor).add(uint64_t(text.hor));
    print.add(uint64_t(text.ver)).add(uint64_t(text.elideMode));
    return print.value();
}

QString fromGbk(const char *bytes)
{
    if (!bytes || !*bytes)
        return QString();
    // Looked up on the first non-empty text and kept for the life of the process.
    static QTextCodec *const codec = QTextCodec::codecForName("GBK");
    if (!codec)
        return QString::fromLocal8Bit(bytes);
    // GBK keeps ASCII as it is; most display texts are nothing else, and
    // the codec costs far more than a copy.
    const char *p = bytes;
    // Stops at the terminator or at the first byte from 0x80 up; the cast makes such bytes compare
    // as 128 to 255 even where char is signed.
    while (static_cast<unsigned char>(*p) >= 1 && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    // Reaching the terminator means pure ASCII, which Latin-1 decodes identically, and p - bytes
    // is already the length.
    if (!*p)
        return QString::fromLatin1(bytes, int(p - bytes));
    return codec->toUnicode(bytes);
}

QString fromGbk(const std::string &bytes)
{
    // Decoding ends at the first NUL, so whatever follows one inside the string is dropped.
    return fromGbk(bytes.c_str());
}

uint32_t parseHexColor(const std::string &text)
{
    const char *begin = text.c_str();
    char *end = nullptr;
    const unsigned long long value = std::strtoull(begin, &end, 16);
    // Holds for an empty or blank text too, since strtoull then leaves end at the start.
    if (end == begin) {
        reportColorMisread(text, VelQColorFault::NoDigits, 0, 0);
        return 0;
    }
    // Whatever follows the digits but blanks is not read: a typo ("ff2f6bgf")
    // reads as the digits before it.
    const char *rest = end;
    while (std::isspace(static_cast<unsigned char>(*rest)))
        ++rest;
    const bool trailing = *rest != '\0';

    // strtoull negates a "-" prefixed value in 64 bits; a 32-bit strtoul
    // negates it in 32 bits and saturates when the magnitude does not fit.
    const char *p = begin;
    // strtoull skipped leading blanks by itself, so they are skipped again here to find the sign.
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    uint32_t result = 0;
    VelQColorFault fault = VelQColorFault::TrailingText;
    if (*p == '-') {
        // Undoes the 64-bit negation: "-ff" has magnitude FF and gives FFFFFF01, while
        // "-100000000" exceeds 32 bits and gives FFFFFFFF. If the digits overflow even 64 bits,
        // strtoull returns its maximum, the magnitude becomes 1 and the result is still FFFFFFFF.
        const unsigned long long magnitude = 0ull - value;
        result = magnitude > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(0u - static_cast<uint32_t>(magnitude));
        fault = VelQColorFault::Negative;
    } else if (value > 0xFFFFFFFFull) {
        result = 0xFFFFFFFFu;
        fault = VelQColorFault::TooLarge;
    } else {
        result = static_cast<uint32_t>(value);
        // The only silent way out: digits that fit 32 bits, no minus sign, and nothing but blanks
        // after them.
        if (!trailing)
            return result;
    }
    // Trailing text outranks the other faults: "-1zz" is reported as TrailingText, though its
    // value is FFFFFFFF.
    if (trailing)
        fault = VelQColorFault::TrailingText;
    // The stop offset counts from the start of the text, leading blanks included: "ff2f6bgf" gives
    // stop 6 and value 00FF2F6B.
    reportColorMisread(text, fault, std::size_t(end - begin), result);
    return result;
}

QColor colorFromHex(const std::string &text)
{
    return QColor(static_cast<QRgb>(parseHexColor(text)));
}

// Only size, family, weight, slant and underline go into the font; colour, offsets, alignment,
// direction and elideMode stay with the record, for the drawing code to apply.
QFont fontFromTextStyle(const VelQTextStyle &style)
{
    QFont font;
    // QFont rejects (and complains about) sizes below 1; keep its default.
    if (style.size > 0)
        font.setPixelSize(style.size);
    font.setFamily(style.family);
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    font.setStyle(style.italic ? QFont::StyleItalic : QFont::StyleNormal);
    font.setUnderline(style.underline);
    return font;
}

// No key sets gradient or gradientColor, so they keep the record's defaults, gradient off. An
// entry with none of the keys gives an opaque white fill without a border; "border": true alone
// adds a white one, 1 pixel wide.
VelQFillStyle fillStyleFromJson(const VelQNode &entry)
{
    using namespace VelQJson;
    VelQFillStyle fill;
    fill.color = rgbaFromHex(
        stringOr(entry, {"clr", "the fill colour, AARRGGBB hexadecimal: \"ff\" first is opaque"}, kOpaqueWhite));
    fill.borderColor = rgbaFromHex(stringOr(entry, {"borderclr", "the border colour, AARRGGBB"}, kOpaqueWhite));
    fill.border = boolOr(entry, {"border", "true: a border is drawn around the fill"}, false);
    fill.borderSize = intOr(entry, {"borderSize", "the border's width in pixels"}, 1);
    fill.round = intOr(entry, {"round", "the radius of the rounded corners in pixels"}, 0);
    fill.leftBorder = boolOr(entry, {"leftBorder", "false: no border on the left side"}, true);
    fill.topBorder = boolOr(entry, {"topBorder", "false: no border at the top"}, true);
    fill.rightBorder = boolOr(entry, {"rightBorder", "false: no border on the right side"}, true);
    fill.bottomBorder = boolOr(entry, {"bottomBorder", "false: no border at the bottom"}, true);
    return fill;
}

VelQSkinStyle skinStyleFromJson(const VelQNode &entry)
{
    using namespace VelQJson;
    VelQSkinStyle skin;
    // Negated, so an entry without "drawImg" is an image skin, although a constructed record is
    // fillOnly. The fill is read in both cases.
    skin.fillOnly =
        !boolOr(entry, {"drawImg", "false: paint the fill and border; true or absent: the image \"img\""}, true);
    skin.fill = fillStyleFromJson(entry);
    skin.img = QString::fromStdString(
        stringOr(entry, {"img", "the image painted, cut by \"margin\", unless \"drawImg\" is false"}));

    VelQImageSlices &slices = skin.slices;
    if (const VelQNode *margin = arrayMember(
            entry,
            {"margin",
             "[top, right, bottom, left]: the image's edges that keep their size while the middle stretches"})) {
        // Written top, right, bottom, left; missing elements are 0.
        int32_t *const order[] = {&slices.top, &slices.right, &slices.bottom, &slices.left};
        // [3, 4, 5, 6] gives top 3, right 4, bottom 5, left 6; [7] gives top 7 and 0 for the rest.
        // Elements after the fourth are not read.
        for (uint32_t i = 0; i < 4; ++i) {
            // Reset for each element, so that a missing one does not take over its predecessor's
            // value.
            int value = 0;
            if (const VelQNode *item = element(*margin, i))
                toInt(*item, value);
            *order[i] = value;
        }
    }
    slices.repeatLeft = boolOr(entry, {"repeatLeft", "kept but unused: the left edge always stretches"}, false);
    slices.repeatRight = boolOr(entry, {"repeatRight", "kept but unused: the right edge always stretches"}, false);
    slices.repeatTop = boolOr(entry, {"repeatTop", "kept but unused: the top edge always stretches"}, false);
    slices.repeatBottom = boolOr(entry, {"repeatBottom", "kept but unused: the bottom edge always stretches"}, false);
    slices.repeatCenter =
        boolOr(entry, {"repeatCenter", "true: the image's middle is tiled instead of stretched"}, false);
    return skin;
}

// No key sets elideMode, which keeps the record's default of 1.
VelQTextStyle textStyleFromJson(const VelQNode &entry)
{
    using namespace VelQJson;
    VelQTextStyle text;
    text.color = colorFromHex(stringOr(
        entry, {"clr", "the text colour, hexadecimal; an alpha byte is ignored: always opaque"}, kOpaqueWhite));
    text.hor = intOr(entry, {"hor", "0 left, 1 centred, 2 right in the text's box"}, 0);
    text.ver = intOr(entry, {"ver", "0 top, 1 centred, 2 bottom in the text's box"}, 1);
    text.x = intOr(entry, {"x", "moves the text right by this many pixels"}, 0);
    text.y = intOr(entry, {"y", "moves the text down by this many pixels"}, 0);
    text.bold = boolOr(entry, {"bold", "true: a bold font"}, false);
    text.underline = boolOr(entry, {"underline", "true: the text is underlined"}, false);
    text.italic = boolOr(entry, {"italic", "true: an italic font"}, false);
    text.isHor = boolOr(entry, {"isHor", "false: the text runs top to bottom"}, true);
    text.size = intOr(entry, {"size", "the font size in pixels"}, 12);
    // The default is stored as GBK bytes because it passes through the same decoding as a family
    // from the document.
    text.family = fromGbk(stringOr(entry, {"family", "the font family (GBK)"}, kDefaultFamilyGbk));
    return text;
}

} // namespace VelQtLib
