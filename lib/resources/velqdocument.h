#ifndef VELQTLIB_VELQDOCUMENT_H
#define VELQTLIB_VELQDOCUMENT_H

#include "velqtlib_export.h"

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The document model the library reads: a layout or style document parsed
// once into a compact tree. Every node is a kind, a value, an id and the
// place it starts in the text; the nodes and their texts live in one arena
// owned by the document, so a node is valid for as long as its document.
namespace VelQtLib {

class VelQDocument;
class VelQDocumentBuilder;

class VELQTLIB_EXPORT VelQNode
{
public:
    enum class Kind : uint8_t {
        Null,
        Boolean,
        Integer,  // a whole number that fits int64_t
        Unsigned, // a whole number above INT64_MAX
        Real,
        String,
        Array,
        Object,
    };

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isBool() const { return m_kind == Kind::Boolean; }
    bool isNumber() const { return m_kind == Kind::Integer || m_kind == Kind::Unsigned || m_kind == Kind::Real; }
    bool isString() const { return m_kind == Kind::String; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isObject() const { return m_kind == Kind::Object; }

    // Unique within the document: nodes are numbered in the order the
    // parser met them, so the same text always numbers them alike.
    uint32_t id() const { return m_id; }
    // Where the value starts: a byte offset into the text, and the 1-based
    // line and byte column ("\r\n", "\r" and "\n" end a line). -1 and 0 for
    // a tree that was not parsed from a text.
    std::ptrdiff_t offset() const { return m_offset == NoOffset ? -1 : std::ptrdiff_t(m_offset); }
    int line() const { return int(m_line); }
    int column() const { return int(m_column); }
    // How many bytes of the text the value spans; 0 when not known.
    std::size_t length() const { return m_length; }

    // The value of its kind; another kind gives false, 0 or empty.
    bool boolean() const { return m_kind == Kind::Boolean && m_value.boolean; }
    int64_t integer() const { return m_kind == Kind::Integer ? m_value.integer : 0; }
    uint64_t unsignedInteger() const { return m_kind == Kind::Unsigned ? m_value.unsignedInteger : 0; }
    double real() const { return m_kind == Kind::Real ? m_value.real : 0.0; }
    std::string_view string() const
    {
        return m_kind == Kind::String ? std::string_view(m_value.text.data, m_value.text.size) : std::string_view();
    }

    // An array's elements, an object's members (sorted by name in byte
    // order, one per name: the last of repeated ones); none for the rest.
    uint32_t size() const { return isContainer() ? m_value.children.count : 0; }
    const VelQNode *begin() const { return isContainer() ? m_value.children.first : nullptr; }
    const VelQNode *end() const { return isContainer() ? m_value.children.first + m_value.children.count : nullptr; }
    const VelQNode *at(uint32_t index) const { return index < size() ? m_value.children.first + index : nullptr; }
    // The name of a member of an object; empty for other nodes.
    std::string_view key() const { return std::string_view(m_key, m_keyLength); }
    // The array or object that holds the node (null for the root), and its
    // place among that one's children: with key(), the node's path.
    const VelQNode *parent() const { return m_parent; }
    uint32_t index() const { return m_parent ? uint32_t(this - m_parent->m_value.children.first) : 0; }
    // The member `name` of an object (JSON null included), or null.
    const VelQNode *find(std::string_view name) const;

    // The same value as JsonCpp builds it, offsets included where known.
    Json::Value toJson() const;

    // A node of kind Null that belongs to no document.
    static const VelQNode &null();

    static constexpr uint32_t NoOffset = UINT32_MAX;

private:
    friend class VelQDocumentBuilder;

    bool isContainer() const { return m_kind == Kind::Array || m_kind == Kind::Object; }

    Kind m_kind = Kind::Null;
    uint32_t m_id = 0;
    uint32_t m_offset = NoOffset;
    uint32_t m_line = 0;
    uint32_t m_column = 0;
    uint32_t m_length = 0;
    uint32_t m_keyLength = 0;
    const char *m_key = "";
    const VelQNode *m_parent = nullptr;
    union Value {
        bool boolean;
        int64_t integer;
        uint64_t unsignedInteger;
        double real;
        struct
        {
            const char *data;
            uint32_t size;
        } text;
        struct
        {
            const VelQNode *first;
            uint32_t count;
        } children;
    } m_value{};
};

// Why a text is not a document: JsonCpp's first message and its place.
struct VelQParseError
{
    int line = 1;
    int column = 1;
    std::string message;
};

class VELQTLIB_EXPORT VelQDocument
{
public:
    VelQDocument();
    ~VelQDocument();
    VelQDocument(VelQDocument &&other) noexcept;
    VelQDocument &operator=(VelQDocument &&other) noexcept;
    VelQDocument(const VelQDocument &) = delete;
    VelQDocument &operator=(const VelQDocument &) = delete;

    // Parses a text as Json::Reader does: every text it accepts gives the
    // same values (comments aside), every text it refuses is refused with
    // its first error. The text ends at `size` or at its first zero byte.
    // Never throws; false leaves the document as it was.
    bool parse(const char *data, std::size_t size, VelQParseError *error = nullptr);
    // The same tree for a value built or parsed by JsonCpp; offsets are
    // kept, lines and columns are 0.
    static VelQDocument fromJson(const Json::Value &value);

    // The root value, or null for an empty document.
    const VelQNode *root() const { return m_root; }
    bool isEmpty() const { return m_root == nullptr; }
    // How many nodes the tree has.
    uint32_t nodeCount() const { return m_nodeCount; }

private:
    friend class VelQDocumentBuilder;
    struct Arena;

    std::unique_ptr<Arena> m_arena;
    const VelQNode *m_root = nullptr;
    uint32_t m_nodeCount = 0;
};

} // namespace VelQtLib

#endif
