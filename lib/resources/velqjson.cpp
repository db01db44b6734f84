/*
 * Reads typed values out of a VelQNode tree and, while a diagnostics sink is installed, tells it
 * what was asked for and what did not fit. The read functions look a member up with memberFor()
 * and hand it to a conversion such as toInt(); a missing member, a JSON null or a wrong kind
 * returns false and leaves the output as it was. Numbers out of range are clamped and reported,
 * except in toBits32(), which keeps the low bits. The values read are the same with and without a
 * sink.
 */
#include "resources/velqjson.h"

#include "resources/velqdiagnostics.h"

#include <json/value.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace VelQtLib {
namespace VelQJson {

namespace {

// Each report first checks for a sink, so reading costs nothing more while
// none is installed.
void reportWrongKind(const VelQNode &value, VelQJsonKind expected)
{
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->wrongKind(value, expected);
}

void reportClamped(const VelQNode &value, long long lowest, long long highest)
{
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->clamped(value, lowest, highest);
}

// Only with a sink installed is the reader's value copied.
template <class T>
void reportKind(const VelQNode &object, const char *key, VelQJsonKind kind, const T &fallback)
{
    if (VelQDiagnosticsSink *sink = diagnosticsSink()) {
        const Json::Value value(fallback);
        sink->memberKind(object, key, kind, &value);
    }
}

void reportKind(const VelQNode &object, const char *key, VelQJsonKind kind)
{
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->memberKind(object, key, kind, nullptr);
}

// member() without anything to report: no sink is installed.
const VelQNode *quietMember(const VelQNode &object, const char *key)
{
    // Must give the same answer as member(). The key is tested first, as making a string_view from
    // a null pointer is undefined.
    if (!key || !object.isObject())
        return nullptr;
    const VelQNode *found = object.find(key);
    return found && !found->isNull() ? found : nullptr;
}

} // namespace

const VelQNode *member(const VelQNode &object, Key key);

namespace {

// The member a reader of `kind` asks for, told to the sink with the
// reader's fallback when there is one; one look for the sink when there
// is none.
template <class T>
const VelQNode *memberFor(const VelQNode &object, Key key, VelQJsonKind kind, const T &fallback)
{
    if (!diagnosticsSink())
        return quietMember(object, key.name);
    // The expected kind goes out before member() reports the read, so the sink gets the two in
    // this order.
    reportKind(object, key.name, kind, fallback);
    return member(object, key);
}

const VelQNode *memberFor(const VelQNode &object, Key key, VelQJsonKind kind)
{
    if (!diagnosticsSink())
        return quietMember(object, key.name);
    reportKind(object, key.name, kind);
    return member(object, key);
}

} // namespace

const VelQNode *member(const VelQNode &object, Key key)
{
    if (!key.name)
        return nullptr;
    // Null stands for an absent object and stays silent, so reading on from a missing part gives
    // no report.
    if (!object.isObject()) {
        if (!object.isNull())
            reportWrongKind(object, VelQJsonKind::Object);
        return nullptr;
    }
    const VelQNode *found = object.find(key.name);
    if (found && found->isNull())
        found = nullptr;
    if (VelQDiagnosticsSink *sink = diagnosticsSink()) {
        // found is null both for a missing member and for a JSON null.
        sink->memberRead(object, key.name, found);
        if (key.meaning)
            sink->memberMeaning(object, key.name, key.meaning);
    }
    return found;
}

// To the sink this counts as a read like any other.
bool has(const VelQNode &object, Key key)
{
    return member(object, key) != nullptr;
}

const VelQNode *element(const VelQNode &array, uint32_t index)
{
    if (!array.isArray()) {
        if (!array.isNull())
            reportWrongKind(array, VelQJsonKind::Array);
        return nullptr;
    }
    // at() gives null past the end, so such a read is reported with a null item, just like a JSON
    // null element.
    const VelQNode *item = array.at(index);
    if (item && item->isNull())
        item = nullptr;
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->elementRead(array, index, item);
    return item;
}

namespace {
int clampToInt(long double v)
{
    // NaN has to go first: it fails both comparisons below, and casting it to int is undefined. In
    // range, the cast cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (std::isnan(static_cast<double>(v)))
        return 0;
    if (v >= static_cast<long double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<long double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}
} // namespace

bool toInt(const VelQNode &value, int &out)
{
    switch (value.kind()) {
    case VelQNode::Kind::Integer: {
        const int64_t v = value.integer();
        // 3000000000 gives 2147483647 and a report, and the read still succeeds.
        out = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
        if (out != v)
            reportClamped(value, INT_MIN, INT_MAX);
        return true;
    }
    case VelQNode::Kind::Unsigned:
        // An Unsigned node is above INT64_MAX, so it is out of range whatever its value.
        out = INT_MAX;
        reportClamped(value, INT_MIN, INT_MAX);
        return true;
    case VelQNode::Kind::Real: {
        const double v = value.real();
        out = clampToInt(v);
        // Losing a fraction is not clamping: 2147483647.5 becomes 2147483647 without a report,
        // while 2147483648.0 is reported. NaN gives 0 and no report.
        if (v >= static_cast<double>(INT_MAX) + 1.0 || v <= static_cast<double>(INT_MIN) - 1.0)
            reportClamped(value, INT_MIN, INT_MAX);
        return true;
    }
    case VelQNode::Kind::Boolean:
        out = value.boolean() ? 1 : 0;
        return true;
    default:
        reportWrongKind(value, VelQJsonKind::Number);
        return false;
    }
}

bool toUInt(const VelQNode &value, unsigned &out)
{
    switch (value.kind()) {
    case VelQNode::Kind::Integer: {
        const int64_t v = value.integer();
        // A negative value is not a valid unsigned; reading it as the largest
        // value keeps it outside every meaningful code.
        out = v < 0 ? UINT_MAX : (v > static_cast<int64_t>(UINT_MAX) ? UINT_MAX : static_cast<unsigned>(v));
        if (v < 0 || v > static_cast<int64_t>(UINT_MAX))
            reportClamped(value, 0, UINT_MAX);
        return true;
    }
    case VelQNode::Kind::Unsigned:
        out = UINT_MAX;
        reportClamped(value, 0, UINT_MAX);
        return true;
    case VelQNode::Kind::Real: {
        const double v = value.real();
        // NaN is caught before the cast, which is undefined for it, and reads as UINT_MAX.
        out = (std::isnan(v) || v < 0) ? UINT_MAX : (v >= static_cast<double>(UINT_MAX) ? UINT_MAX : static_cast<unsigned>(v));
        if (v <= -1.0 || v >= static_cast<double>(UINT_MAX) + 1.0)
            reportClamped(value, 0, UINT_MAX);
        return true;
    }
    case VelQNode::Kind::Boolean:
        out = value.boolean() ? 1u : 0u;
        return true;
    default:
        reportWrongKind(value, VelQJsonKind::Number);
        return false;
    }
}

bool toBool(const VelQNode &value, bool &out)
{
    switch (value.kind()) {
    case VelQNode::Kind::Boolean:
        out = value.boolean();
        return true;
    case VelQNode::Kind::Integer:
        out = value.integer() != 0;
        return true;
    case VelQNode::Kind::Unsigned:
        // Above INT64_MAX, so never zero.
        out = true;
        return true;
    case VelQNode::Kind::Real:
        out = value.real() != 0.0;
        return true;
    default:
        reportWrongKind(value, VelQJsonKind::Boolean);
        return false;
    }
}

// Reads a bit pattern, so nothing is clamped: -1 gives 4294967295 and 4294967297 gives 1.
bool toBits32(const VelQNode &value, uint32_t &out)
{
    switch (value.kind()) {
    case VelQNode::Kind::Integer:
        // Conversions to unsigned types are modular, so this keeps the low
        // bits of the two's complement pattern.
        out = static_cast<uint32_t>(static_cast<uint64_t>(value.integer()));
        return true;
    case VelQNode::Kind::Unsigned:
        out = static_cast<uint32_t>(value.unsignedInteger());
        return true;
    case VelQNode::Kind::Real: {
        const double v = value.real();
        // fmod of an infinity or NaN is NaN, which could not be cast below.
        if (!std::isfinite(v)) {
            reportWrongKind(value, VelQJsonKind::Number);
            return false;
        }
        // A double beyond 2^64 cannot be converted to an integer type, but
        // its remainder can; whole numbers below 2^53 are exact in double.
        constexpr double kModulus = 4294967296.0;
        // fmod keeps the sign of its first argument: -1.0 stays -1.0 and becomes 4294967295 once
        // the modulus is added, the same as an Integer of -1. 4294967298.7 is cut to 4294967298
        // and leaves 2.
        double low = std::fmod(std::trunc(v), kModulus);
        if (low < 0)
            low += kModulus;
        out = static_cast<uint32_t>(low);
        return true;
    }
    case VelQNode::Kind::Boolean:
        out = value.boolean() ? 1u : 0u;
        return true;
    default:
        reportWrongKind(value, VelQJsonKind::Number);
        return false;
    }
}

bool toString(const VelQNode &value, std::string &out)
{
    // Numbers and booleans are not turned into text.
    if (!value.isString()) {
        reportWrongKind(value, VelQJsonKind::String);
        return false;
    }
    out.assign(value.string());
    return true;
}

// out must hold a value on entry: it goes to the sink as the fallback and stays in place when this
// returns false.
bool readInt(const VelQNode &object, Key key, int &out)
{
    const VelQNode *v = memberFor(object, key, VelQJsonKind::Number, out);
    return v && toInt(*v, out);
}

bool readUInt(const VelQNode &object, Key key, unsigned &out)
{
    const VelQNode *v = memberFor(object, key, VelQJsonKind::Number, out);
    return v && toUInt(*v, out);
}

bool readBool(const VelQNode &object, Key key, bool &out)
{
    const VelQNode *v = memberFor(object, key, VelQJsonKind::Boolean, out);
    return v && toBool(*v, out);
}

bool readBits32(const VelQNode &object, Key key, uint32_t &out)
{
    const VelQNode *v = memberFor(object, key, VelQJsonKind::Number, static_cast<Json::UInt>(out));
    return v && toBits32(*v, out);
}

bool readString(const VelQNode &object, Key key, std::string &out)
{
    const VelQNode *v = memberFor(object, key, VelQJsonKind::String, out);
    return v && toString(*v, out);
}

bool readIntInRange(const VelQNode &object, Key key, int &out, int lowest, int highest)
{
    const VelQNode *v = memberFor(object, key, VelQJsonKind::Number, out);
    // Read into a local first, so out keeps its value when the conversion fails.
    int value = 0;
    if (!v || !toInt(*v, value))
        return false;
    // With a range of 0 to 255, 300 stores 255 and -5 stores 0, each with a report and a true
    // result. 3000000000 is reported twice: by toInt() for the range of int, then here. lowest
    // must not exceed highest.
    if (value < lowest || value > highest) {
        reportClamped(*v, lowest, highest);
        value = value < lowest ? lowest : highest;
    }
    out = value;
    return true;
}

int intOr(const VelQNode &object, Key key, int fallback)
{
    // fallback is this function's own copy and doubles as the output, so a failed read leaves the
    // answer in place and the result needs no test.
    readInt(object, key, fallback);
    return fallback;
}

bool boolOr(const VelQNode &object, Key key, bool fallback)
{
    readBool(object, key, fallback);
    return fallback;
}

std::string stringOr(const VelQNode &object, Key key, const std::string &fallback)
{
    std::string out = fallback;
    readString(object, key, out);
    return out;
}

const VelQNode *arrayMember(const VelQNode &object, Key key)
{
    const VelQNode *v = memberFor(object, key, VelQJsonKind::Array);
    // An absent member is null without a wrong-kind report, while an empty array is returned as a
    // node.
    if (v && !v->isArray()) {
        reportWrongKind(*v, VelQJsonKind::Array);
        return nullptr;
    }
    return v;
}

const VelQNode *objectMember(const VelQNode &object, Key key)
{
    const VelQNode *v = memberFor(object, key, VelQJsonKind::Object);
    if (v && !v->isObject()) {
        reportWrongKind(*v, VelQJsonKind::Object);
        return nullptr;
    }
    return v;
}

bool parseDocument(const char *data, std::size_t size, VelQDocument &document)
{
    VelQParseError error;
    if (!document.parse(data, size, &error)) {
        // The message is empty for null or empty input, so that failure is not reported.
        if (!error.message.empty()) {
            if (VelQDiagnosticsSink *sink = diagnosticsSink())
                sink->parseFailed(error.line, error.column, error.message);
        }
        return false;
    }
    if (VelQDiagnosticsSink *sink = diagnosticsSink()) {
        // The same cut at the first zero byte as in parse(), so the sink gets just the bytes that
        // were parsed. data is not null here, as parse() refuses that.
        const void *zero = std::memchr(data, '\0', size);
        const std::size_t length = zero ? std::size_t(static_cast<const char *>(zero) - data) : size;
        sink->documentParsed(document, data, length);
    }
    return true;
}

void textPosition(const char *text, std::size_t size, std::ptrdiff_t offset, int &line, int &column)
{
    line = 1;
    column = 1;
    if (!text || offset < 0)
        return;
    const std::size_t end = std::min(static_cast<std::size_t>(offset), size);
    // "\r\n", "\r" and "\n" each end a line, as in JsonCpp's own messages.
    for (std::size_t i = 0; i < end; ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < end && text[i + 1] == '\n')
            continue;
        if (c == '\r' || c == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

} // namespace VelQJson
} // namespace VelQtLib
