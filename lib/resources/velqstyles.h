#ifndef VELQTLIB_VELQSTYLES_H
#define VELQTLIB_VELQSTYLES_H

#include "velqtlib_export.h"

#include <QColor>
#include <QFont>
#include <QString>

#include "resources/velqdocument.h"

#include <cstdint>
#include <string>

namespace VelQtLib {

// The fill block of a skin: colour, optional gradient, border and corners.
// Constructed defaults are the controls' built-in look; documents use the
// defaults of fillStyleFromJson() instead. fingerprintOf() reads every
// field of these records: a new field belongs there too.
struct VelQFillStyle
{
    QColor color = QColor(255, 255, 255, 255);
    QColor gradientColor = QColor(255, 255, 255, 255);
    QColor borderColor = QColor(128, 128, 128, 255);
    bool gradient = false;
    int32_t round = 0;
    int32_t borderSize = 0;
    bool border = true;
    bool leftBorder = true;
    bool topBorder = true;
    bool rightBorder = true;
    bool bottomBorder = true;
};

// How a skin image is cut into nine pieces.
struct VelQImageSlices
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    bool repeatLeft = false;
    bool repeatRight = false;
    bool repeatTop = false;
    bool repeatBottom = false;
    bool repeatCenter = false;
};

// How a surface is painted: the fill block, or the image `img` by its slices.
struct VelQSkinStyle
{
    bool enabled = true;
    bool fillOnly = true;
    VelQFillStyle fill;
    QString img;
    VelQImageSlices slices;
};

// How a text is drawn.
struct VelQTextStyle
{
    bool bold = false;
    bool italic = false;
    int32_t size = 12;
    bool underline = false;
    QString family = QStringLiteral("Airal");
    QColor color;
    int32_t x = 0;
    int32_t y = 0;
    bool isHor = true;
    int32_t hor = 0;
    int32_t ver = 1;
    int32_t elideMode = 1;
};

// A digest of every field of a record, so that a record can be told to
// have changed without a copy of it being kept.
VELQTLIB_EXPORT uint64_t fingerprintOf(const VelQSkinStyle &skin);
VELQTLIB_EXPORT uint64_t fingerprintOf(const VelQTextStyle &text);

// Decodes GBK bytes, the encoding of display texts in documents.
VELQTLIB_EXPORT QString fromGbk(const char *bytes);
VELQTLIB_EXPORT QString fromGbk(const std::string &bytes);

// Hexadecimal colour text read as strtoul(text, nullptr, 16) does on a
// 32-bit unsigned long: blanks and "0x" accepted, stops at the first
// non-digit, no digits give 0, anything above FFFFFFFF gives FFFFFFFF.
// A text that does not read as what it says (see VelQColorFault) is told to
// the diagnostics sink.
VELQTLIB_EXPORT uint32_t parseHexColor(const std::string &text);
// QColor(QRgb) of the value: always opaque.
VELQTLIB_EXPORT QColor colorFromHex(const std::string &text);

// The font of a text style, built the same way everywhere it is used.
VELQTLIB_EXPORT QFont fontFromTextStyle(const VelQTextStyle &style);

// The fill block of a type-1 entry ("clr", "borderclr", "border",
// "borderSize", "round" and the four side keys) with the document defaults.
VELQTLIB_EXPORT VelQFillStyle fillStyleFromJson(const VelQNode &entry);

// One style-document entry of type 1 or 2, with the document's defaults for
// absent (or wrongly typed) keys. The name is not read here.
VELQTLIB_EXPORT VelQSkinStyle skinStyleFromJson(const VelQNode &entry);
VELQTLIB_EXPORT VelQTextStyle textStyleFromJson(const VelQNode &entry);

} // namespace VelQtLib

#endif
