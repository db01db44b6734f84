/*
 * Walks both trees together, depth first, and stops at the first mismatch. The result is a message
 * that starts with the path to the faulty node, such as "$/style[0][2]: int", and an empty string
 * means the whole subtree agrees. Place is compared before kind and value, and a container's own
 * checks come before those of its children.
 */
#ifndef VELQTEST_NODECOMPARISON_H
#define VELQTEST_NODECOMPARISON_H

// Where a document's node tree differs from the tree Json::Reader builds
// from the same text: kind, value, place (offset, span, line and column),
// member names and order, parent links. Empty when they agree. Header-only,
// for the tests and the fuzz targets alike.

#include "resources/velqdocument.h"
#include "resources/velqjson.h"

#include <json/value.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace VelQtTest {

// The text must be the very buffer both trees were read from, because offsets index into it and
// line and column are counted from it again.
inline std::string nodeDifference(const VelQtLib::VelQNode &node, const Json::Value &value, const char *text,
                                  std::size_t size, const std::string &path = "$")
{
    using Kind = VelQtLib::VelQNode::Kind;
    const auto fault = [&path](const std::string &what) { return path + ": " + what; };
    const std::ptrdiff_t start = value.getOffsetStart();
    if (node.offset() != start)
        return fault("offset " + std::to_string(node.offset()) + " vs " + std::to_string(start));
    if (std::ptrdiff_t(node.length()) != value.getOffsetLimit() - start)
        return fault("length " + std::to_string(node.length()) + " vs "
                     + std::to_string(value.getOffsetLimit() - start));
    int line = 0;
    int column = 0;
    // JsonCpp's value carries offsets only, so the expected line and column are worked out from
    // the start offset.
    VelQtLib::VelQJson::textPosition(text, size, start, line, column);
    if (node.line() != line || node.column() != column)
        return fault("place " + std::to_string(node.line()) + ":" + std::to_string(node.column()) + " vs "
                     + std::to_string(line) + ":" + std::to_string(column));
    switch (value.type()) {
    case Json::nullValue:
        return node.kind() == Kind::Null ? std::string() : fault("kind, not null");
    case Json::booleanValue:
        return node.kind() == Kind::Boolean && node.boolean() == value.asBool() ? std::string() : fault("boolean");
    case Json::intValue:
        return node.kind() == Kind::Integer && node.integer() == value.asLargestInt() ? std::string() : fault("int");
    case Json::uintValue: {
        const uint64_t number = value.asLargestUInt();
        // The node tree uses Unsigned only for what does not fit a signed 64-bit integer:
        // 9223372036854775807 must be Integer, 9223372036854775808 Unsigned.
        const bool same = number <= uint64_t(INT64_MAX)
            ? node.kind() == Kind::Integer && uint64_t(node.integer()) == number
            : node.kind() == Kind::Unsigned && node.unsignedInteger() == number;
        return same ? std::string() : fault("uint");
    }
    case Json::realValue: {
        const double x = node.real();
        const double y = value.asDouble();
        // Compares bits rather than values, so 0.0 and -0.0 count as different and the last digit
        // of a parsed number matters.
        return node.kind() == Kind::Real && std::memcmp(&x, &y, sizeof x) == 0 ? std::string() : fault("real");
    }
    case Json::stringValue: {
        const char *begin = nullptr;
        const char *end = nullptr;
        // Taking both ends keeps strings with embedded NUL characters whole; asCString() would
        // hide everything after the first one.
        value.getString(&begin, &end);
        return node.kind() == Kind::String && node.string() == std::string_view(begin, std::size_t(end - begin))
            ? std::string()
            : fault("string");
    }
    case Json::arrayValue:
    case Json::objectValue: {
        const bool object = value.type() == Json::objectValue;
        if (node.kind() != (object ? Kind::Object : Kind::Array))
            return fault("kind");
        // Has to come before the loop, which dereferences node.at(index) for each of the value's
        // children.
        if (node.size() != value.size())
            return fault(std::to_string(node.size()) + " vs " + std::to_string(value.size()) + " children");
        uint32_t index = 0;
        // JsonCpp iterates object members sorted by name, not in text order, so for {"b":1,"a":2}
        // the node's child 0 must be "a".
        for (auto it = value.begin(); it != value.end(); ++it, ++index) {
            const VelQtLib::VelQNode &child = *node.at(index);
            if (child.parent() != &node || child.index() != index)
                return fault("parent link of child " + std::to_string(index));
            std::string name;
            if (object) {
                const char *end = nullptr;
                const char *begin = it.memberName(&end);
                name.assign(begin, std::size_t(end - begin));
                if (child.key() != name)
                    return fault("member name " + std::to_string(index));
                // Looking the name up must lead to this same child, not merely to an equal one.
                if (node.find(name) != &child)
                    return fault("find(" + name + ")");
            }
            // Extends the path for the child, "/name" for a member and "[2]" for an element; the
            // first message found is handed up unchanged.
            const std::string inner = nodeDifference(
                child, *it, text, size, path + (object ? "/" + name : "[" + std::to_string(index) + "]"));
            if (!inner.empty())
                return inner;
        }
        return std::string();
    }
    }
    // Each case above returns, so only a type outside the listed ones gets here.
    return fault("kind");
}

} // namespace VelQtTest

#endif
