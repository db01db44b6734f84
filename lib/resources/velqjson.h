#ifndef VELQTLIB_VELQJSON_H
#define VELQTLIB_VELQJSON_H

#include "velqtlib_export.h"

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Safe reading of layout and style documents.
//
// JsonCpp's converting accessors throw on a member of the wrong kind, and its
// operator[] asserts (throws) on a value that is not an object. Every key of a
// document is read through these helpers instead: a member of the wrong kind
// reads as absent, so one bad key never aborts loading.
//
// The helpers also tell an installed diagnostics sink (velqdiagnostics.h)
// which members were asked for, which values were of the wrong kind and
// which numbers were clamped; without a sink they say nothing.
namespace VelQtLib {
namespace VelQJson {

// A key as a reader asks for it: its name and what it means to an author
// of documents, in a few words. The meaning is written where the key is
// read, so the layout reference and the linter, which hear it through a
// diagnostics sink (memberMeaning), say what the code does:
//
//   attr.readBool({"showText", "false: the text is not drawn"}, showText);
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
VELQTLIB_EXPORT const Json::Value *member(const Json::Value &object, Key key);
VELQTLIB_EXPORT bool has(const Json::Value &object, Key key);

// Element `index` of `array`, or null when it is not an array or too short.
VELQTLIB_EXPORT const Json::Value *element(const Json::Value &array, Json::ArrayIndex index);

// Kind-checked conversions of a single value. Numbers and booleans convert
// into one another (as JsonCpp's accessors do); numbers outside the int range
// are clamped. Strings, arrays and objects are not numbers.
VELQTLIB_EXPORT bool toInt(const Json::Value &value, int &out);
VELQTLIB_EXPORT bool toUInt(const Json::Value &value, unsigned &out);
VELQTLIB_EXPORT bool toBool(const Json::Value &value, bool &out);
// The number's low 32 bits, i.e. its value modulo 2^32 (reals truncated
// towards zero first), for numbers that are bit patterns such as colours:
// -1 gives 0xFFFFFFFF. Booleans give 0 or 1; infinities and NaN are not
// numbers here.
VELQTLIB_EXPORT bool toBits32(const Json::Value &value, uint32_t &out);
// Only JSON strings are strings.
VELQTLIB_EXPORT bool toString(const Json::Value &value, std::string &out);

// Read `key` into `out` when present and of a usable kind; otherwise `out`
// keeps its value and the result is false.
VELQTLIB_EXPORT bool readInt(const Json::Value &object, Key key, int &out);
VELQTLIB_EXPORT bool readUInt(const Json::Value &object, Key key, unsigned &out);
VELQTLIB_EXPORT bool readBool(const Json::Value &object, Key key, bool &out);
VELQTLIB_EXPORT bool readBits32(const Json::Value &object, Key key, uint32_t &out);
VELQTLIB_EXPORT bool readString(const Json::Value &object, Key key, std::string &out);
// readInt, then clamped to [lowest, highest]; a value outside is reported as
// clamped.
VELQTLIB_EXPORT bool readIntInRange(const Json::Value &object, Key key, int &out, int lowest, int highest);

VELQTLIB_EXPORT int intOr(const Json::Value &object, Key key, int fallback);
VELQTLIB_EXPORT bool boolOr(const Json::Value &object, Key key, bool fallback);
VELQTLIB_EXPORT std::string stringOr(const Json::Value &object, Key key, const std::string &fallback = std::string());

// The member as an array or object, or null when absent or of another kind.
VELQTLIB_EXPORT const Json::Value *arrayMember(const Json::Value &object, Key key);
VELQTLIB_EXPORT const Json::Value *objectMember(const Json::Value &object, Key key);

// Reads many keys of one object, as the functions above read them. While
// no diagnostics sink is installed, the members of a small object are
// gathered once and each read scans those few instead of searching the
// object; otherwise every read goes through the functions above and is
// reported as they report it. The object must not change meanwhile.
class VELQTLIB_EXPORT ObjectReader
{
public:
    explicit ObjectReader(const Json::Value &object);

    const Json::Value *member(Key key) const;
    bool readInt(Key key, int &out) const;
    bool readBool(Key key, bool &out) const;
    bool readString(Key key, std::string &out) const;
    int intOr(Key key, int fallback) const;
    const Json::Value *objectMember(Key key) const;

    const Json::Value &object() const { return m_object; }

private:
    static constexpr int MaxGathered = 16;
    struct Entry
    {
        const char *name;
        std::size_t length;
        const Json::Value *value;
    };
    // The gathered member `key`, or null; only while gathered.
    const Json::Value *find(const char *key) const;

    const Json::Value &m_object;
    bool m_gathered = false;
    int m_count = 0;
    Entry m_entries[MaxGathered];
};

// Parses a document as Json::Reader does (comments allowed and kept, the
// same values and offsets, the same documents refused). The text ends at
// `size` or at the first zero byte. Never throws; false on any error,
// including nesting deeper than the reader accepts.
VELQTLIB_EXPORT bool parseDocument(const char *data, std::size_t size, Json::Value &root);

// The 1-based line and byte column of `offset` in `text`.
VELQTLIB_EXPORT void textPosition(const char *text, std::size_t size, std::ptrdiff_t offset, int &line, int &column);

} // namespace VelQJson
} // namespace VelQtLib

#endif
