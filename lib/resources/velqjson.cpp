#include "resources/velqjson.h"

#include "resources/velqdiagnostics.h"

#include <json/reader.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>

namespace VelQtLib {
namespace VelQJson {

namespace {

// Each report first checks for a sink, so reading costs nothing more while
// none is installed.
void reportWrongKind(const Json::Value &value, VelQJsonKind expected)
{
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->wrongKind(value, expected);
}

void reportClamped(const Json::Value &value, long long lowest, long long highest)
{
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->clamped(value, lowest, highest);
}

// Only with a sink installed is the reader's value copied.
template <class T>
void reportKind(const Json::Value &object, const char *key, VelQJsonKind kind, const T &fallback)
{
    if (VelQDiagnosticsSink *sink = diagnosticsSink()) {
        const Json::Value value(fallback);
        sink->memberKind(object, key, kind, &value);
    }
}

void reportKind(const Json::Value &object, const char *key, VelQJsonKind kind)
{
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->memberKind(object, key, kind, nullptr);
}

} // namespace

const Json::Value *member(const Json::Value &object, const char *key)
{
    if (!key)
        return nullptr;
    if (!object.isObject()) {
        if (!object.isNull())
            reportWrongKind(object, VelQJsonKind::Object);
        return nullptr;
    }
    const Json::Value *found = object.find(key, key + std::strlen(key));
    if (found && found->isNull())
        found = nullptr;
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->memberRead(object, key, found);
    return found;
}

bool has(const Json::Value &object, const char *key)
{
    return member(object, key) != nullptr;
}

const Json::Value *element(const Json::Value &array, Json::ArrayIndex index)
{
    if (!array.isArray()) {
        if (!array.isNull())
            reportWrongKind(array, VelQJsonKind::Array);
        return nullptr;
    }
    const Json::Value *item = index < array.size() ? &array[index] : nullptr;
    if (item && item->isNull())
        item = nullptr;
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->elementRead(array, index, item);
    return item;
}

namespace {
int clampToInt(long double v)
{
    if (std::isnan(static_cast<double>(v)))
        return 0;
    if (v >= static_cast<long double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<long double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}
} // namespace

bool toInt(const Json::Value &value, int &out)
{
    switch (value.type()) {
    case Json::intValue: {
        const Json::LargestInt v = value.asLargestInt();
        out = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
        if (out != v)
            reportClamped(value, INT_MIN, INT_MAX);
        return true;
    }
    case Json::uintValue: {
        const Json::LargestUInt v = value.asLargestUInt();
        out = v > static_cast<Json::LargestUInt>(INT_MAX) ? INT_MAX : static_cast<int>(v);
        if (static_cast<Json::LargestUInt>(out) != v)
            reportClamped(value, INT_MIN, INT_MAX);
        return true;
    }
    case Json::realValue: {
        const double v = value.asDouble();
        out = clampToInt(v);
        if (v >= static_cast<double>(INT_MAX) + 1.0 || v <= static_cast<double>(INT_MIN) - 1.0)
            reportClamped(value, INT_MIN, INT_MAX);
        return true;
    }
    case Json::booleanValue:
        out = value.asBool() ? 1 : 0;
        return true;
    default:
        reportWrongKind(value, VelQJsonKind::Number);
        return false;
    }
}

bool toUInt(const Json::Value &value, unsigned &out)
{
    switch (value.type()) {
    case Json::intValue: {
        const Json::LargestInt v = value.asLargestInt();
        // A negative value is not a valid unsigned; reading it as the largest
        // value keeps it outside every meaningful code.
        out = v < 0 ? UINT_MAX : (v > static_cast<Json::LargestInt>(UINT_MAX) ? UINT_MAX : static_cast<unsigned>(v));
        if (v < 0 || v > static_cast<Json::LargestInt>(UINT_MAX))
            reportClamped(value, 0, UINT_MAX);
        return true;
    }
    case Json::uintValue: {
        const Json::LargestUInt v = value.asLargestUInt();
        out = v > UINT_MAX ? UINT_MAX : static_cast<unsigned>(v);
        if (v > UINT_MAX)
            reportClamped(value, 0, UINT_MAX);
        return true;
    }
    case Json::realValue: {
        const double v = value.asDouble();
        out = (std::isnan(v) || v < 0) ? UINT_MAX : (v >= static_cast<double>(UINT_MAX) ? UINT_MAX : static_cast<unsigned>(v));
        if (v <= -1.0 || v >= static_cast<double>(UINT_MAX) + 1.0)
            reportClamped(value, 0, UINT_MAX);
        return true;
    }
    case Json::booleanValue:
        out = value.asBool() ? 1u : 0u;
        return true;
    default:
        reportWrongKind(value, VelQJsonKind::Number);
        return false;
    }
}

bool toBool(const Json::Value &value, bool &out)
{
    switch (value.type()) {
    case Json::booleanValue:
        out = value.asBool();
        return true;
    case Json::intValue:
        out = value.asLargestInt() != 0;
        return true;
    case Json::uintValue:
        out = value.asLargestUInt() != 0;
        return true;
    case Json::realValue:
        out = value.asDouble() != 0.0;
        return true;
    default:
        reportWrongKind(value, VelQJsonKind::Boolean);
        return false;
    }
}

bool toBits32(const Json::Value &value, uint32_t &out)
{
    switch (value.type()) {
    case Json::intValue:
        // Conversions to unsigned types are modular, so this keeps the low
        // bits of the two's complement pattern.
        out = static_cast<uint32_t>(static_cast<Json::LargestUInt>(value.asLargestInt()));
        return true;
    case Json::uintValue:
        out = static_cast<uint32_t>(value.asLargestUInt());
        return true;
    case Json::realValue: {
        const double v = value.asDouble();
        if (!std::isfinite(v)) {
            reportWrongKind(value, VelQJsonKind::Number);
            return false;
        }
        // A double beyond 2^64 cannot be converted to an integer type, but
        // its remainder can; whole numbers below 2^53 are exact in double.
        constexpr double kModulus = 4294967296.0;
        double low = std::fmod(std::trunc(v), kModulus);
        if (low < 0)
            low += kModulus;
        out = static_cast<uint32_t>(low);
        return true;
    }
    case Json::booleanValue:
        out = value.asBool() ? 1u : 0u;
        return true;
    default:
        reportWrongKind(value, VelQJsonKind::Number);
        return false;
    }
}

bool toString(const Json::Value &value, std::string &out)
{
    if (!value.isString()) {
        reportWrongKind(value, VelQJsonKind::String);
        return false;
    }
    out = value.asString();
    return true;
}

bool readInt(const Json::Value &object, const char *key, int &out)
{
    reportKind(object, key, VelQJsonKind::Number, out);
    const Json::Value *v = member(object, key);
    return v && toInt(*v, out);
}

bool readUInt(const Json::Value &object, const char *key, unsigned &out)
{
    reportKind(object, key, VelQJsonKind::Number, out);
    const Json::Value *v = member(object, key);
    return v && toUInt(*v, out);
}

bool readBool(const Json::Value &object, const char *key, bool &out)
{
    reportKind(object, key, VelQJsonKind::Boolean, out);
    const Json::Value *v = member(object, key);
    return v && toBool(*v, out);
}

bool readBits32(const Json::Value &object, const char *key, uint32_t &out)
{
    reportKind(object, key, VelQJsonKind::Number, static_cast<Json::UInt>(out));
    const Json::Value *v = member(object, key);
    return v && toBits32(*v, out);
}

bool readString(const Json::Value &object, const char *key, std::string &out)
{
    reportKind(object, key, VelQJsonKind::String, out);
    const Json::Value *v = member(object, key);
    return v && toString(*v, out);
}

bool readIntInRange(const Json::Value &object, const char *key, int &out, int lowest, int highest)
{
    reportKind(object, key, VelQJsonKind::Number, out);
    const Json::Value *v = member(object, key);
    int value = 0;
    if (!v || !toInt(*v, value))
        return false;
    if (value < lowest || value > highest) {
        reportClamped(*v, lowest, highest);
        value = value < lowest ? lowest : highest;
    }
    out = value;
    return true;
}

int intOr(const Json::Value &object, const char *key, int fallback)
{
    readInt(object, key, fallback);
    return fallback;
}

bool boolOr(const Json::Value &object, const char *key, bool fallback)
{
    readBool(object, key, fallback);
    return fallback;
}

std::string stringOr(const Json::Value &object, const char *key, const std::string &fallback)
{
    std::string out = fallback;
    readString(object, key, out);
    return out;
}

const Json::Value *arrayMember(const Json::Value &object, const char *key)
{
    reportKind(object, key, VelQJsonKind::Array);
    const Json::Value *v = member(object, key);
    if (v && !v->isArray()) {
        reportWrongKind(*v, VelQJsonKind::Array);
        return nullptr;
    }
    return v;
}

const Json::Value *objectMember(const Json::Value &object, const char *key)
{
    reportKind(object, key, VelQJsonKind::Object);
    const Json::Value *v = member(object, key);
    if (v && !v->isObject()) {
        reportWrongKind(*v, VelQJsonKind::Object);
        return nullptr;
    }
    return v;
}

bool parseDocument(const char *data, std::size_t size, Json::Value &root)
{
    if (!data || size == 0)
        return false;
    const void *zero = std::memchr(data, '\0', size);
    const char *end = zero ? static_cast<const char *>(zero) : data + size;
    if (end == data)
        return false;
    VelQDiagnosticsSink *const sink = diagnosticsSink();
    try {
        Json::Reader reader;
        Json::Value parsed;
        if (!reader.parse(data, end, parsed, true)) {
            if (sink) {
                const auto errors = reader.getStructuredErrors();
                int line = 1;
                int column = 1;
                std::string message = "the text is not valid JSON";
                if (!errors.empty()) {
                    textPosition(data, static_cast<std::size_t>(end - data), errors.front().offset_start, line, column);
                    message = errors.front().message;
                }
                sink->parseFailed(line, column, message);
            }
            return false;
        }
        root.swap(parsed);
        // Reported after the swap: the readers walk `root`, and the members
        // (held by pointer inside it) keep their addresses.
        if (sink)
            sink->documentParsed(root, data, static_cast<std::size_t>(end - data));
        return true;
    } catch (const std::exception &error) {
        // The reader throws past its nesting limit.
        if (sink)
            sink->parseFailed(1, 1, error.what());
        return false;
    }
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
