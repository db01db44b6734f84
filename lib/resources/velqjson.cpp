#include "resources/velqjson.h"

#include <json/reader.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <exception>

namespace VelQtLib {
namespace VelQJson {

const Json::Value *member(const Json::Value &object, const char *key)
{
    if (!key || !object.isObject())
        return nullptr;
    const Json::Value *found = object.find(key, key + std::strlen(key));
    if (!found || found->isNull())
        return nullptr;
    return found;
}

bool has(const Json::Value &object, const char *key)
{
    return member(object, key) != nullptr;
}

const Json::Value *element(const Json::Value &array, Json::ArrayIndex index)
{
    if (!array.isArray() || index >= array.size())
        return nullptr;
    const Json::Value &item = array[index];
    return item.isNull() ? nullptr : &item;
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
        return true;
    }
    case Json::uintValue: {
        const Json::LargestUInt v = value.asLargestUInt();
        out = v > static_cast<Json::LargestUInt>(INT_MAX) ? INT_MAX : static_cast<int>(v);
        return true;
    }
    case Json::realValue:
        out = clampToInt(value.asDouble());
        return true;
    case Json::booleanValue:
        out = value.asBool() ? 1 : 0;
        return true;
    default:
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
        return true;
    }
    case Json::uintValue: {
        const Json::LargestUInt v = value.asLargestUInt();
        out = v > UINT_MAX ? UINT_MAX : static_cast<unsigned>(v);
        return true;
    }
    case Json::realValue: {
        const double v = value.asDouble();
        out = (std::isnan(v) || v < 0) ? UINT_MAX : (v >= static_cast<double>(UINT_MAX) ? UINT_MAX : static_cast<unsigned>(v));
        return true;
    }
    case Json::booleanValue:
        out = value.asBool() ? 1u : 0u;
        return true;
    default:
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
        if (!std::isfinite(v))
            return false;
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
        return false;
    }
}

bool toString(const Json::Value &value, std::string &out)
{
    if (!value.isString())
        return false;
    out = value.asString();
    return true;
}

bool readInt(const Json::Value &object, const char *key, int &out)
{
    const Json::Value *v = member(object, key);
    return v && toInt(*v, out);
}

bool readUInt(const Json::Value &object, const char *key, unsigned &out)
{
    const Json::Value *v = member(object, key);
    return v && toUInt(*v, out);
}

bool readBool(const Json::Value &object, const char *key, bool &out)
{
    const Json::Value *v = member(object, key);
    return v && toBool(*v, out);
}

bool readBits32(const Json::Value &object, const char *key, uint32_t &out)
{
    const Json::Value *v = member(object, key);
    return v && toBits32(*v, out);
}

bool readString(const Json::Value &object, const char *key, std::string &out)
{
    const Json::Value *v = member(object, key);
    return v && toString(*v, out);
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
    const Json::Value *v = member(object, key);
    return (v && v->isArray()) ? v : nullptr;
}

const Json::Value *objectMember(const Json::Value &object, const char *key)
{
    const Json::Value *v = member(object, key);
    return (v && v->isObject()) ? v : nullptr;
}

bool parseDocument(const char *data, std::size_t size, Json::Value &root)
{
    if (!data || size == 0)
        return false;
    const void *zero = std::memchr(data, '\0', size);
    const char *end = zero ? static_cast<const char *>(zero) : data + size;
    if (end == data)
        return false;
    try {
        Json::Reader reader;
        Json::Value parsed;
        if (!reader.parse(data, end, parsed, true))
            return false;
        root.swap(parsed);
        return true;
    } catch (const std::exception &) {
        // The reader throws past its nesting limit.
        return false;
    }
}

} // namespace VelQJson
} // namespace VelQtLib
