#ifndef VELQTLIB_VELQJSON_H
#define VELQTLIB_VELQJSON_H

#include "resources/velqdocument.h"
#include "velqtlib_export.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The one reader of layout and style documents, over their nodes
// (velqdocument.h): a member of the wrong kind reads as absent, so one bad
// key never aborts loading, and numbers convert as JsonCpp's accessors
// convert them.
//
// The readers also tell an installed diagnostics sink (velqdiagnostics.h)
// which members were asked for, which values were of the wrong kind and
// which numbers were clamped; without a sink they say nothing.
namespace VelQtLib {
namespace VelQJson {
// A key as a reader asks for it: its name and what it means to an author
// of documents, in a few words. The meaning is written where the key is
// read, so the layout reference and the linter, which hear it through a
// diagnostics sink (memberMeaning), say what the code does:
//
//   VelQJson::readBool(attr, {"showText", "false: the text is not drawn"}, showText);
//
// A bare name is a key without a meaning; the reference's test asks for one.
struct Key
{
    constexpr Key(const char *name, const char *meaning = nullptr)
        : name(name)
        , meaning(meaning)
    {
    }
    const char *name;
    // A literal: the sink may keep the pointer.
    const char *meaning;
};

// The member `key` of `object`, or null when `object` is not an object or
// lacks the key. A member holding JSON null counts as absent.
VELQTLIB_EXPORT const VelQNode *member(const VelQNode &object, Key key);
VELQTLIB_EXPORT bool has(const VelQNode &object, Key key);

// Element `index` of `array`, or null when it is not an array or too short.
VELQTLIB_EXPORT const VelQNode *element(const VelQNode &array, uint32_t index);

// Kind-checked conversions of a single value. Numbers and booleans convert
// into one another (as JsonCpp's accessors do); numbers outside the int range
// are clamped. Strings, arrays and objects are not numbers.
VELQTLIB_EXPORT bool toInt(const VelQNode &value, int &out);
VELQTLIB_EXPORT bool toUInt(const VelQNode &value, unsigned &out);
VELQTLIB_EXPORT bool toBool(const VelQNode &value, bool &out);
// The number's low 32 bits, i.e. its value modulo 2^32 (reals truncated
// towards zero first), for numbers that are bit patterns such as colours:
// -1 gives 0xFFFFFFFF. Booleans give 0 or 1; infinities and NaN are not
// numbers here.
VELQTLIB_EXPORT bool toBits32(const VelQNode &value, uint32_t &out);
// Only JSON strings are strings.
VELQTLIB_EXPORT bool toString(const VelQNode &value, std::string &out);

// Read `key` into `out` when present and of a usable kind; otherwise `out`
// keeps its value and the result is false.
VELQTLIB_EXPORT bool readInt(const VelQNode &object, Key key, int &out);
VELQTLIB_EXPORT bool readUInt(const VelQNode &object, Key key, unsigned &out);
VELQTLIB_EXPORT bool readBool(const VelQNode &object, Key key, bool &out);
VELQTLIB_EXPORT bool readBits32(const VelQNode &object, Key key, uint32_t &out);
VELQTLIB_EXPORT bool readString(const VelQNode &object, Key key, std::string &out);
// readInt, then clamped to [lowest, highest]; a value outside is reported as
// clamped.
VELQTLIB_EXPORT bool readIntInRange(const VelQNode &object, Key key, int &out, int lowest, int highest);

VELQTLIB_EXPORT int intOr(const VelQNode &object, Key key, int fallback);
VELQTLIB_EXPORT bool boolOr(const VelQNode &object, Key key, bool fallback);
VELQTLIB_EXPORT std::string stringOr(const VelQNode &object, Key key, const std::string &fallback = std::string());

// The member as an array or object, or null when absent or of another kind.
VELQTLIB_EXPORT const VelQNode *arrayMember(const VelQNode &object, Key key);
VELQTLIB_EXPORT const VelQNode *objectMember(const VelQNode &object, Key key);

// Parses a document (VelQDocument::parse) and tells the sink what was
// parsed, or the first error. False on any error.
VELQTLIB_EXPORT bool parseDocument(const char *data, std::size_t size, VelQDocument &document);

// The 1-based line and byte column of `offset` in `text`.
VELQTLIB_EXPORT void textPosition(const char *text, std::size_t size, std::ptrdiff_t offset, int &line, int &column);

} // namespace VelQJson
} // namespace VelQtLib

#endif
