#include "resources/velqjson.h"

#include "resources/velqdiagnostics.h"

#include <json/reader.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <sstream>
#include <string>
#include <unordered_set>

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

// member() without anything to report: no sink is installed.
const Json::Value *quietMember(const Json::Value &object, const char *key)
{
    if (!key || !object.isObject())
        return nullptr;
    const Json::Value *found = object.find(key, key + std::strlen(key));
    return found && !found->isNull() ? found : nullptr;
}

} // namespace

const Json::Value *member(const Json::Value &object, Key key);

namespace {

// The member a reader of `kind` asks for, told to the sink with the
// reader's fallback when there is one; one look for the sink when there
// is none.
template <class T>
const Json::Value *memberFor(const Json::Value &object, Key key, VelQJsonKind kind, const T &fallback)
{
    if (!diagnosticsSink())
        return quietMember(object, key.name);
    reportKind(object, key.name, kind, fallback);
    return member(object, key);
}

const Json::Value *memberFor(const Json::Value &object, Key key, VelQJsonKind kind)
{
    if (!diagnosticsSink())
        return quietMember(object, key.name);
    reportKind(object, key.name, kind);
    return member(object, key);
}

} // namespace

const Json::Value *member(const Json::Value &object, Key key)
{
    if (!key.name)
        return nullptr;
    if (!object.isObject()) {
        if (!object.isNull())
            reportWrongKind(object, VelQJsonKind::Object);
        return nullptr;
    }
    const Json::Value *found = object.find(key.name, key.name + std::strlen(key.name));
    if (found && found->isNull())
        found = nullptr;
    if (VelQDiagnosticsSink *sink = diagnosticsSink()) {
        sink->memberRead(object, key.name, found);
        if (key.meaning)
            sink->memberMeaning(object, key.name, key.meaning);
    }
    return found;
}

bool has(const Json::Value &object, Key key)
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

bool readInt(const Json::Value &object, Key key, int &out)
{
    const Json::Value *v = memberFor(object, key, VelQJsonKind::Number, out);
    return v && toInt(*v, out);
}

bool readUInt(const Json::Value &object, Key key, unsigned &out)
{
    const Json::Value *v = memberFor(object, key, VelQJsonKind::Number, out);
    return v && toUInt(*v, out);
}

bool readBool(const Json::Value &object, Key key, bool &out)
{
    const Json::Value *v = memberFor(object, key, VelQJsonKind::Boolean, out);
    return v && toBool(*v, out);
}

bool readBits32(const Json::Value &object, Key key, uint32_t &out)
{
    const Json::Value *v = memberFor(object, key, VelQJsonKind::Number, static_cast<Json::UInt>(out));
    return v && toBits32(*v, out);
}

bool readString(const Json::Value &object, Key key, std::string &out)
{
    const Json::Value *v = memberFor(object, key, VelQJsonKind::String, out);
    return v && toString(*v, out);
}

bool readIntInRange(const Json::Value &object, Key key, int &out, int lowest, int highest)
{
    const Json::Value *v = memberFor(object, key, VelQJsonKind::Number, out);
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

int intOr(const Json::Value &object, Key key, int fallback)
{
    readInt(object, key, fallback);
    return fallback;
}

bool boolOr(const Json::Value &object, Key key, bool fallback)
{
    readBool(object, key, fallback);
    return fallback;
}

std::string stringOr(const Json::Value &object, Key key, const std::string &fallback)
{
    std::string out = fallback;
    readString(object, key, out);
    return out;
}

const Json::Value *arrayMember(const Json::Value &object, Key key)
{
    const Json::Value *v = memberFor(object, key, VelQJsonKind::Array);
    if (v && !v->isArray()) {
        reportWrongKind(*v, VelQJsonKind::Array);
        return nullptr;
    }
    return v;
}

const Json::Value *objectMember(const Json::Value &object, Key key)
{
    const Json::Value *v = memberFor(object, key, VelQJsonKind::Object);
    if (v && !v->isObject()) {
        reportWrongKind(*v, VelQJsonKind::Object);
        return nullptr;
    }
    return v;
}

ObjectReader::ObjectReader(const Json::Value &object)
    : m_object(object)
{
    if (diagnosticsSink() || !object.isObject() || object.size() > Json::ArrayIndex(MaxGathered))
        return;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Json::Value &value = *it;
        // A member holding null counts as absent.
        if (value.isNull())
            continue;
        const char *end = nullptr;
        const char *name = it.memberName(&end);
        m_entries[m_count++] = Entry{name, std::size_t(end - name), &value};
    }
    m_gathered = true;
}

const Json::Value *ObjectReader::find(const char *key) const
{
    if (!key)
        return nullptr;
    const std::size_t length = std::strlen(key);
    for (int i = 0; i < m_count; ++i) {
        const Entry &entry = m_entries[i];
        if (entry.length == length && std::memcmp(entry.name, key, length) == 0)
            return entry.value;
    }
    return nullptr;
}

const Json::Value *ObjectReader::member(Key key) const
{
    return m_gathered ? find(key.name) : VelQJson::member(m_object, key);
}

bool ObjectReader::readInt(Key key, int &out) const
{
    if (!m_gathered)
        return VelQJson::readInt(m_object, key, out);
    const Json::Value *v = find(key.name);
    return v && toInt(*v, out);
}

bool ObjectReader::readBool(Key key, bool &out) const
{
    if (!m_gathered)
        return VelQJson::readBool(m_object, key, out);
    const Json::Value *v = find(key.name);
    return v && toBool(*v, out);
}

bool ObjectReader::readString(Key key, std::string &out) const
{
    if (!m_gathered)
        return VelQJson::readString(m_object, key, out);
    const Json::Value *v = find(key.name);
    return v && toString(*v, out);
}

int ObjectReader::intOr(Key key, int fallback) const
{
    readInt(key, fallback);
    return fallback;
}

const Json::Value *ObjectReader::objectMember(Key key) const
{
    if (!m_gathered)
        return VelQJson::objectMember(m_object, key);
    const Json::Value *v = find(key.name);
    return v && v->isObject() ? v : nullptr;
}

namespace {

// Member names are a schema's vocabulary: the same few in every document.
// Each is kept once for the process and the members refer to it instead of
// holding copies of their own (two allocations fewer a member, and nothing
// to free with it). Bounded in number and length; other names are copied.
class MemberNames
{
public:
    static constexpr std::size_t MaxNames = 1024;
    static constexpr std::size_t MaxLength = 32;

    // Never destroyed: values alive at exit may still refer to the names.
    static MemberNames &instance()
    {
        static MemberNames *const names = new MemberNames;
        return *names;
    }

    // The kept copy of the name, or null when there is no room for it.
    const char *intern(const char *begin, std::size_t length)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::string name(begin, length);
        const auto found = m_names.find(name);
        if (found != m_names.end())
            return found->c_str();
        if (m_names.size() >= MaxNames)
            return nullptr;
        return m_names.insert(std::move(name)).first->c_str();
    }

private:
    std::mutex m_mutex;
    // Elements stay where they are when the set grows.
    std::unordered_set<std::string> m_names;
};

// Reads the plain JSON that documents are written in straight into values,
// one pass over the text, building what Json::Reader builds for it: the same
// kinds, numbers, strings and offsets. Whatever it is not sure Json::Reader
// reads the same way (comments, duplicate keys, numbers outside the JSON
// grammar, unknown escapes, trailing text, deep nesting, any error) makes it
// give up, and Json::Reader reads the whole document instead, so the
// outcome, the error reports and the comments are Json::Reader's.
class PlainReader
{
public:
    PlainReader(const char *begin, const char *end)
        : m_begin(begin)
        , m_p(begin)
        , m_end(end)
    {
    }

    bool read(Json::Value &root)
    {
        if (!value(root, 0))
            return false;
        skipSpaces();
        return m_p == m_end;
    }

private:
    // Well below the depth where Json::Reader throws.
    static constexpr int MaxDepth = 512;

    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

    void skipSpaces()
    {
        // Indented documents are mostly runs of spaces: they are passed
        // eight bytes at a time, up to the first byte that is no space.
        for (;;) {
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            constexpr uint64_t Spaces = 0x2020202020202020ull;
            if (m_end - m_p >= 8) {
                uint64_t word = 0;
                std::memcpy(&word, m_p, 8);
                const uint64_t others = word ^ Spaces;
                if (!others) {
                    m_p += 8;
                    continue;
                }
                m_p += __builtin_ctzll(others) >> 3;
            }
#endif
            if (m_p == m_end || !isSpace(*m_p))
                return;
            ++m_p;
        }
    }

    void setOffsets(Json::Value &out, const char *start) const
    {
        out.setOffsetStart(start - m_begin);
        out.setOffsetLimit(m_p - m_begin);
    }

    bool value(Json::Value &out, int depth)
    {
        skipSpaces();
        if (m_p == m_end)
            return false;
        const char *start = m_p;
        switch (*m_p) {
        case '{':
            return object(out, depth);
        case '[':
            return array(out, depth);
        case '"': {
            const char *textEnd = nullptr;
            if (!string(textEnd))
                return false;
            Json::Value text = textEnd ? Json::Value(start + 1, textEnd)
                                       : Json::Value(m_scratch.data(), m_scratch.data() + m_scratch.size());
            out.swapPayload(text);
            setOffsets(out, start);
            return true;
        }
        case 't':
            return literal("true", 4, Json::Value(true), out);
        case 'f':
            return literal("false", 5, Json::Value(false), out);
        case 'n':
            return literal("null", 4, Json::Value(), out);
        default:
            return number(out);
        }
    }

    bool literal(const char *word, std::ptrdiff_t length, Json::Value payload, Json::Value &out)
    {
        if (m_end - m_p < length || std::memcmp(m_p, word, std::size_t(length)) != 0)
            return false;
        const char *start = m_p;
        m_p += length;
        out.swapPayload(payload);
        setOffsets(out, start);
        return true;
    }

    bool object(Json::Value &out, int depth)
    {
        if (depth >= MaxDepth)
            return false;
        const char *start = m_p++;
        Json::Value init(Json::objectValue);
        out.swapPayload(init);
        skipSpaces();
        if (m_p != m_end && *m_p == '}') {
            ++m_p;
            setOffsets(out, start);
            return true;
        }
        for (;;) {
            skipSpaces();
            if (m_p == m_end || *m_p != '"')
                return false;
            const char *keyBegin = m_p + 1;
            const char *keyEnd = nullptr;
            if (!string(keyEnd))
                return false;
            Json::Value *member;
            const Json::ArrayIndex before = out.size();
            if (keyEnd) {
                const char *kept = keptName(keyBegin, keyEnd);
                member = kept ? &out[Json::StaticString(kept)] : out.demand(keyBegin, keyEnd);
            } else {
                member = out.demand(m_scratch.data(), m_scratch.data() + m_scratch.size());
            }
            // A repeated key: Json::Reader's own handling of it stands.
            if (out.size() == before)
                return false;
            skipSpaces();
            if (m_p == m_end || *m_p != ':')
                return false;
            ++m_p;
            if (!value(*member, depth + 1))
                return false;
            skipSpaces();
            if (m_p == m_end)
                return false;
            if (*m_p == '}')
                break;
            if (*m_p != ',')
                return false;
            ++m_p;
        }
        ++m_p;
        setOffsets(out, start);
        return true;
    }

    bool array(Json::Value &out, int depth)
    {
        if (depth >= MaxDepth)
            return false;
        const char *start = m_p++;
        Json::Value init(Json::arrayValue);
        out.swapPayload(init);
        skipSpaces();
        if (m_p != m_end && *m_p == ']') {
            ++m_p;
            setOffsets(out, start);
            return true;
        }
        for (;;) {
            Json::Value &item = out.append(Json::Value());
            if (!value(item, depth + 1))
                return false;
            skipSpaces();
            if (m_p == m_end)
                return false;
            if (*m_p == ']')
                break;
            if (*m_p != ',')
                return false;
            ++m_p;
        }
        ++m_p;
        setOffsets(out, start);
        return true;
    }

    // The process's copy of a member name without escapes (so without zero
    // bytes), through a small table of the names this reader met, so the
    // shared table is asked once a document for each.
    const char *keptName(const char *begin, const char *end)
    {
        const auto length = std::size_t(end - begin);
        if (length > MemberNames::MaxLength)
            return nullptr;
        uint32_t hash = 2166136261u;
        for (const char *p = begin; p != end; ++p)
            hash = (hash ^ uint8_t(*p)) * 16777619u;
        for (std::size_t probe = 0; probe < LocalNames; ++probe) {
            LocalName &slot = m_names[(hash + probe) % LocalNames];
            if (!slot.text) {
                slot.text = MemberNames::instance().intern(begin, length);
                if (!slot.text)
                    return nullptr;
                slot.hash = hash;
                slot.length = length;
                return slot.text;
            }
            if (slot.hash == hash && slot.length == length && std::memcmp(slot.text, begin, length) == 0)
                return slot.text;
        }
        return nullptr;
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Four hex digits at `p`, none of them a quote or a backslash, so the
    // string ends where Json::Reader's scan ends it.
    bool hex4(const char *p, unsigned &out) const
    {
        if (m_end - p < 4)
            return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(p[i]);
            if (digit < 0)
                return false;
            out = out * 16 + unsigned(digit);
        }
        return true;
    }

    static void appendUtf8(std::string &out, unsigned cp)
    {
        if (cp <= 0x7F) {
            out += char(cp);
        } else if (cp <= 0x7FF) {
            out += char(0xC0 | (0x1F & (cp >> 6)));
            out += char(0x80 | (0x3F & cp));
        } else if (cp <= 0xFFFF) {
            out += char(0xE0 | (0xF & (cp >> 12)));
            out += char(0x80 | (0x3F & (cp >> 6)));
            out += char(0x80 | (0x3F & cp));
        } else {
            out += char(0xF0 | (0x7 & (cp >> 18)));
            out += char(0x80 | (0x3F & (cp >> 12)));
            out += char(0x80 | (0x3F & (cp >> 6)));
            out += char(0x80 | (0x3F & cp));
        }
    }

    // The string at the opening quote under the cursor, left behind its
    // closing quote. Without escapes `textEnd` is where its bytes end (they
    // begin after the quote); with escapes it is null and the decoded bytes
    // are in m_scratch.
    bool string(const char *&textEnd)
    {
        const char *p = ++m_p;
        while (p != m_end && *p != '"' && *p != '\\')
            ++p;
        if (p == m_end)
            return false;
        if (*p == '"') {
            textEnd = p;
            m_p = p + 1;
            return true;
        }
        textEnd = nullptr;
        m_scratch.assign(m_p, p);
        for (;;) {
            if (p == m_end)
                return false;
            const char c = *p++;
            if (c == '"')
                break;
            if (c != '\\') {
                m_scratch += c;
                continue;
            }
            if (p == m_end)
                return false;
            switch (*p++) {
            case '"':
                m_scratch += '"';
                break;
            case '/':
                m_scratch += '/';
                break;
            case '\\':
                m_scratch += '\\';
                break;
            case 'b':
                m_scratch += '\b';
                break;
            case 'f':
                m_scratch += '\f';
                break;
            case 'n':
                m_scratch += '\n';
                break;
            case 'r':
                m_scratch += '\r';
                break;
            case 't':
                m_scratch += '\t';
                break;
            case 'u': {
                unsigned cp = 0;
                if (!hex4(p, cp))
                    return false;
                p += 4;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    // A high surrogate takes the low half from the next
                    // escape, as Json::Reader combines them.
                    unsigned low = 0;
                    if (m_end - p < 6 || p[0] != '\\' || p[1] != 'u' || !hex4(p + 2, low))
                        return false;
                    p += 6;
                    cp = 0x10000 + ((cp & 0x3FF) << 10) + (low & 0x3FF);
                }
                appendUtf8(m_scratch, cp);
                break;
            }
            default:
                return false;
            }
        }
        m_p = p;
        return true;
    }

    // A number of the JSON grammar; anything else Json::Reader may read in
    // its own way (a leading zero, a lone sign, a bare dot...).
    bool number(Json::Value &out)
    {
        const char *start = m_p;
        const char *p = m_p;
        if (p != m_end && *p == '-')
            ++p;
        if (p == m_end || *p < '0' || *p > '9')
            return false;
        if (*p == '0') {
            ++p;
        } else {
            while (p != m_end && *p >= '0' && *p <= '9')
                ++p;
        }
        bool integral = true;
        if (p != m_end && *p == '.') {
            integral = false;
            ++p;
            const char *digits = p;
            while (p != m_end && *p >= '0' && *p <= '9')
                ++p;
            if (p == digits)
                return false;
        }
        if (p != m_end && (*p == 'e' || *p == 'E')) {
            integral = false;
            ++p;
            if (p != m_end && (*p == '+' || *p == '-'))
                ++p;
            const char *digits = p;
            while (p != m_end && *p >= '0' && *p <= '9')
                ++p;
            if (p == digits)
                return false;
        }
        // Json::Reader's token would go on over a digit, a dot or an
        // exponent here; the callers only go on at a separator anyway.
        m_p = p;
        if (!(integral ? decodeInteger(start, p, out) : decodeReal(start, p, out)))
            return false;
        setOffsets(out, start);
        return true;
    }

    // Json::Reader's integer decoding into the payload of `out`: the int
    // kind up to INT_MAX and for every negative number, the unsigned kind
    // above; a real when it overflows 64 bits.
    static bool decodeInteger(const char *begin, const char *end, Json::Value &out)
    {
        const char *p = begin;
        const bool negative = *p == '-';
        if (negative)
            ++p;
        const Json::LargestUInt maxValue = negative ? Json::LargestUInt(Json::Value::maxLargestInt) + 1
                                                    : Json::Value::maxLargestUInt;
        const Json::LargestUInt threshold = maxValue / 10;
        Json::LargestUInt value = 0;
        while (p < end) {
            const auto digit = Json::LargestUInt(*p++ - '0');
            if (value >= threshold && (value > threshold || p != end || digit > maxValue % 10))
                return decodeReal(begin, end, out);
            value = value * 10 + digit;
        }
        Json::Value decoded = negative && value == maxValue ? Json::Value(Json::Value::minLargestInt)
            : negative                                      ? Json::Value(-Json::LargestInt(value))
            : value <= Json::LargestUInt(Json::Value::maxInt) ? Json::Value(Json::LargestInt(value))
                                                              : Json::Value(value);
        out.swapPayload(decoded);
        return true;
    }

    // Through a string stream, as Json::Reader reads reals, so rounding,
    // range and locale are the same.
    static bool decodeReal(const char *begin, const char *end, Json::Value &out)
    {
        double value = 0;
        std::istringstream stream(std::string(begin, end));
        if (!(stream >> value))
            return false;
        Json::Value decoded(value);
        out.swapPayload(decoded);
        return true;
    }

    const char *const m_begin;
    const char *m_p;
    const char *const m_end;
    std::string m_scratch;

    struct LocalName
    {
        const char *text = nullptr;
        uint32_t hash = 0;
        std::size_t length = 0;
    };
    static constexpr std::size_t LocalNames = 64;
    LocalName m_names[LocalNames];
};

} // namespace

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
        {
            Json::Value plain;
            if (PlainReader(data, end).read(plain)) {
                root.swap(plain);
                if (sink)
                    sink->documentParsed(root, data, static_cast<std::size_t>(end - data));
                return true;
            }
        }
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
