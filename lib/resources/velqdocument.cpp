/*
 * Turns JSON text, or a Json::Value, into a tree of nodes laid out in one arena. parse() first
 * runs RapidJSON, whose events go to VelQDocumentBuilder: values pile up on a stack, and each
 * closing bracket moves a container's children from there into the arena. When that attempt fails,
 * Json::Reader parses the same text and convert() copies its result into nodes of the same shape.
 * Both ways leave members sorted by keyLess(), which find() relies on. A document takes over
 * arena, root and count once a tree is complete, so a refused text changes nothing.
 */
#include "resources/velqdocument.h"

#include <json/reader.h>

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <string>
#include <system_error>
#include <vector>

namespace VelQtLib {

namespace {

// JsonCpp's order of member names: bytes first, then length.
bool keyLess(std::string_view a, std::string_view b)
{
    // memcmp compares bytes as unsigned, so names with bytes above 0x7F sort after ASCII ones.
    // When the common part is equal the shorter name goes first: "ab" comes before "abc", and "b"
    // after both.
    const int order = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    return order < 0 || (order == 0 && a.size() < b.size());
}

// Lines and columns of offsets into a text: walked forward while the
// offsets grow, as the parser's do, from a table of line starts otherwise.
class TextLines
{
public:
    TextLines(const char *text, std::size_t size)
        : m_text(text)
        , m_size(size)
    {
    }

    void locate(std::size_t offset, uint32_t &line, uint32_t &column)
    {
        offset = std::min(offset, m_size);
        // The walk cannot go back, and its state stays untouched here, so later offsets go on from
        // where it stopped. Steps back come from convert(), which visits members by name and not
        // by place.
        if (offset < m_at)
            return lookUp(offset, line, column);
        // "\r\n", "\r" and "\n" each end a line.
        for (; m_at < offset; ++m_at) {
            const char c = m_text[m_at];
            // The first byte of a pair is passed over, so the "\n" that follows ends the line
            // once.
            if (c == '\r' && m_at + 1 < offset && m_text[m_at + 1] == '\n')
                continue;
            if (c == '\r' || c == '\n') {
                ++m_line;
                m_column = 1;
            } else {
                ++m_column;
            }
        }
        line = m_line;
        column = m_column;
    }

private:
    void lookUp(std::size_t offset, uint32_t &line, uint32_t &column)
    {
        // Built at the first step back and then kept, so a text read in order never pays for the
        // table.
        if (m_starts.empty()) {
            m_starts.push_back(0);
            for (std::size_t i = 0; i < m_size; ++i) {
                const char c = m_text[i];
                if (c == '\n' || (c == '\r' && (i + 1 >= m_size || m_text[i + 1] != '\n')))
                    m_starts.push_back(i + 1);
            }
        }
        const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
        line = uint32_t(next - m_starts.begin());
        column = uint32_t(offset - *(next - 1) + 1);
    }

    const char *m_text;
    std::size_t m_size;
    // These three move together: m_line and m_column are the place of byte m_at.
    std::size_t m_at = 0;
    uint32_t m_line = 1;
    uint32_t m_column = 1;
    std::vector<std::size_t> m_starts;
};

// Deeper than this the parser hands the text to Json::Reader, which
// decides with its own limit.
constexpr std::size_t MaxDepth = 512;

} // namespace

// Blocks that are never moved, so nodes and texts can point into them.
struct VelQDocument::Arena
{
    explicit Arena(std::size_t firstBlock)
        : m_nextBlock(std::max<std::size_t>(firstBlock, 4096))
    {
    }

    // Hands out memory by moving a cursor through the current block. The rest of a block is given
    // up when a request does not fit, and single pieces are never freed: all go with the Arena.
    void *allocate(std::size_t bytes, std::size_t align)
    {
        // The bytes up to the next multiple of align: an address that leaves 5 modulo 8 needs (8 -
        // 5) % 8 = 3. The outer remainder turns 8 into 0 for an address already aligned.
        std::size_t pad = m_cursor ? (align - reinterpret_cast<uintptr_t>(m_cursor) % align) % align : 0;
        if (!m_cursor || pad + bytes > m_left) {
            // The extra align bytes leave room for padding, so a request larger than the usual
            // block still fits.
            const std::size_t size = std::max(bytes + align, m_nextBlock);
            m_blocks.emplace_back(new char[size]);
            m_cursor = m_blocks.back().get();
            m_left = size;
            // Blocks double so that a large document needs few of them. The cap of 8 MiB holds for
            // this growth, not for the first block or a single oversized request.
            m_nextBlock = std::min<std::size_t>(size * 2, std::size_t(8) << 20);
            pad = (align - reinterpret_cast<uintptr_t>(m_cursor) % align) % align;
        }
        char *at = m_cursor + pad;
        m_cursor = at + bytes;
        m_left -= pad + bytes;
        return at;
    }

    // Raw storage: callers must assign a VelQNode to every slot they use. At least one slot is
    // reserved, so the children pointer of an empty container is not null. No destructors run, so
    // a node must not own anything.
    VelQNode *nodes(std::size_t count)
    {
        return static_cast<VelQNode *>(allocate(sizeof(VelQNode) * std::max<std::size_t>(count, 1), alignof(VelQNode)));
    }

    // A copy with a zero after it.
    const char *text(const char *data, std::size_t size)
    {
        char *copy = static_cast<char *>(allocate(size + 1, 1));
        if (size)
            std::memcpy(copy, data, size);
        copy[size] = '\0';
        return copy;
    }

    // Growing this vector moves the pointers, not the blocks, so addresses handed out stay good.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char *m_cursor = nullptr;
    std::size_t m_left = 0;
    std::size_t m_nextBlock;
};

// Makes the nodes of one document: as RapidJSON's handler while it parses
// a text, or from a Json::Value.
class VelQDocumentBuilder
{
public:
    using Kind = VelQNode::Kind;
    using SizeType = rapidjson::SizeType;

    VelQDocumentBuilder(VelQDocument::Arena &arena, const char *text, std::size_t size)
        : m_arena(arena)
        , m_text(text)
        , m_lines(text, size)
    {
    }

    // Must be set before parsing, as position() reads the stream; convert() works without it.
    void setStream(const rapidjson::MemoryStream *stream) { m_stream = stream; }
    uint32_t nodeCount() const { return m_nextId; }

    // RapidJSON's handler. Numbers come as their text (kParseNumbersAsStringsFlag).
    bool Null() { return scalar(Kind::Null, 4) != nullptr; }
    // The literal has already been read, so it starts at the position less its length: 4 bytes for
    // true, 5 for false.
    bool Bool(bool value)
    {
        VelQNode *node = scalar(Kind::Boolean, value ? 4 : 5);
        node->m_value.boolean = value;
        return true;
    }
    // Not expected while numbers come as text; false would end the parse and send the text to
    // Json::Reader.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }
    bool RawNumber(const char *text, SizeType length, bool) { return number(text, length); }
    bool String(const char *text, SizeType length, bool)
    {
        // Span and text differ when there are escapes: "a\nb", written with a backslash, spans 6
        // bytes with its quotes but holds 3.
        VelQNode *node = push(Kind::String, stringStart());
        node->m_value.text.data = m_arena.text(text, length);
        node->m_value.text.size = length;
        return true;
    }
    bool Key(const char *text, SizeType length, bool)
    {
        // Held until push() makes the member's value, which comes next. Names inside a nested
        // object may then overwrite it, as the outer container took its own name when it was
        // opened.
        m_key = m_arena.text(text, length);
        m_keyLength = length;
        return true;
    }
    bool StartObject() { return open(Kind::Object); }
    bool EndObject(SizeType) { return close(true); }
    bool StartArray() { return open(Kind::Array); }
    bool EndArray(SizeType) { return close(false); }

    const VelQNode *finish()
    {
        // A complete document leaves one value on the stack and no open container.
        if (m_stack.size() != 1 || !m_frames.empty())
            return nullptr;
        // The stack goes with the builder, so the root is copied to the arena; only then can its
        // children be told its address.
        VelQNode *root = m_arena.nodes(1);
        *root = m_stack.front();
        adopt(*root);
        return root;
    }

    // The tree of a Json::Value, numbered in the order of its members.
    const VelQNode *convert(const Json::Value &value)
    {
        VelQNode *root = m_arena.nodes(1);
        *root = VelQNode();
        fill(*root, value);
        return root;
    }

private:
    // One open container. first is the stack index of its first child, so the container itself
    // sits at first - 1.
    struct Frame
    {
        std::size_t first;
        bool object;
    };

    // Numbers nodes as they are opened, so a container has a smaller id than what it holds. The
    // returned pointer is good only until the next push, which may move the stack.
    VelQNode *push(Kind kind, std::size_t offset)
    {
        VelQNode node;
        node.m_kind = kind;
        node.m_id = m_nextId++;
        node.m_offset = uint32_t(offset);
        // Final for a scalar. A container has read nothing yet, so it gets 0 here and its real
        // length in close().
        node.m_length = uint32_t(position() - offset);
        m_lines.locate(offset, node.m_line, node.m_column);
        // Only a value directly inside an object takes the held name; in an array it would be a
        // leftover from an earlier member.
        if (!m_frames.empty() && m_frames.back().object) {
            node.m_key = m_key;
            node.m_keyLength = m_keyLength;
        }
        m_stack.push_back(node);
        return &m_stack.back();
    }

    std::size_t position() const { return m_stream->Tell(); }

    VelQNode *scalar(Kind kind, std::size_t length) { return push(kind, position() - length); }

    // The parser has just read the closing quote; the opening one is the
    // last quote before it that no backslash escapes.
    std::size_t stringStart() const
    {
        // For the six bytes "a\"b" at offset 0 the position is 6, so the scan starts below 5. The
        // quote at 3 has one backslash before it and is passed; the one at 0 has none and ends the
        // scan.
        std::size_t at = position() - 1;
        while (at > 0) {
            --at;
            if (m_text[at] != '"')
                continue;
            // An even run consists of escaped backslashes and leaves the quote bare; an odd one
            // escapes it. The loop's bound keeps the index from going below 0.
            std::size_t backslashes = 0;
            while (at > backslashes && m_text[at - 1 - backslashes] == '\\')
                ++backslashes;
            if (backslashes % 2 == 0)
                break;
        }
        return at;
    }

    // What JsonCpp makes of a number: whole numbers as integers while they
    // fit 64 bits, the rest as doubles; anything from_chars cannot convert
    // exactly goes to Json::Reader.
    bool number(const char *text, SizeType length)
    {
        const char *end = text + length;
        const bool whole = std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end;
        // Negative numbers are tried as int64_t, others as uint64_t. A whole number out of range
        // falls through to double: 18446744073709551615 is still Unsigned, 18446744073709551616
        // becomes Real.
        if (whole && *text == '-') {
            int64_t value = 0;
            const auto [stop, fault] = std::from_chars(text, end, value);
            if (fault == std::errc() && stop == end) {
                VelQNode *made = scalar(Kind::Integer, length);
                made->m_value.integer = value;
                return true;
            }
        } else if (whole) {
            uint64_t value = 0;
            const auto [stop, fault] = std::from_chars(text, end, value);
            if (fault == std::errc() && stop == end) {
                // 9223372036854775807 is the last Integer and 9223372036854775808 the first
                // Unsigned, so Unsigned never holds a value that int64_t could.
                const bool fits = value <= uint64_t(INT64_MAX);
                VelQNode *made = scalar(fits ? Kind::Integer : Kind::Unsigned, length);
                if (fits)
                    made->m_value.integer = int64_t(value);
                else
                    made->m_value.unsignedInteger = value;
                return true;
            }
        }
        double value = 0;
        const auto [stop, fault] = std::from_chars(text, end, value);
        if (fault != std::errc() || stop != end)
            return false;
        scalar(Kind::Real, length)->m_value.real = value;
        return true;
    }

    bool open(Kind kind)
    {
        // 512 containers may be open at once; one more ends this attempt.
        if (m_frames.size() >= MaxDepth)
            return false;
        // The parser calls before it takes the bracket.
        push(kind, position());
        // Pushed after the node, so the container took its name by its parent's frame, and first
        // points past it to where its first child will go.
        m_frames.push_back(Frame{m_stack.size(), kind == Kind::Object});
        return true;
    }

    // The container's children move from the stack into one run of the arena.
    bool close(bool object)
    {
        if (m_frames.empty())
            return false;
        const std::size_t first = m_frames.back().first;
        m_frames.pop_back();
        // Everything from first up is a direct child: nested containers were reduced to one node
        // each when they closed.
        auto begin = m_stack.begin() + std::ptrdiff_t(first);
        auto end = m_stack.end();
        if (object) {
            const auto less = [](const VelQNode &a, const VelQNode &b) { return keyLess(a.key(), b.key()); };
            // Objects have a few members: sorting them in place beats
            // stable_sort's buffer. Both keep repeated names in text order.
            if (end - begin <= 16) {
                // Starting at end for an empty object avoids an iterator beyond the range. Equal
                // names are never swapped, as less() is strict.
                for (auto it = begin + (begin != end); it < end; ++it) {
                    for (auto at = it; at != begin && less(*at, *(at - 1)); --at)
                        std::iter_swap(at, at - 1);
                }
            } else {
                std::stable_sort(begin, end, less);
            }
            // Of repeated names the last one counts, as in JsonCpp.
            auto kept = begin;
            // Repeats stand side by side after sorting: b:1, a:2, b:3 becomes a:2, b:1, b:3, and
            // a:2, b:3 stay. Ids still follow the text, so they need not rise along the members.
            for (auto it = begin; it != end; ++it) {
                if (it + 1 != end && it->key() == (it + 1)->key())
                    continue;
                *kept++ = *it;
            }
            end = kept;
        }
        const std::size_t count = std::size_t(end - begin);
        // Nothing points at nodes while they are on the stack, so they could be sorted and dropped
        // there. Parent links are made only from arena addresses.
        VelQNode *children = m_arena.nodes(count);
        std::copy(begin, end, children);
        // The children's own children learn where their parent now lives.
        for (std::size_t i = 0; i < count; ++i)
            adopt(children[i]);
        // Leaves the container on top of the stack. It moves to the arena itself when its own
        // parent closes, or in finish() if it is the root.
        m_stack.resize(first);
        // For [1] at offset 0 the position is 2 when this runs, so the length becomes 2 + 1 - 0 =
        // 3.
        VelQNode &container = m_stack.back();
        // The parser calls before it takes the closing bracket.
        container.m_length = uint32_t(position() + 1 - container.m_offset);
        container.m_value.children.first = children;
        container.m_value.children.count = uint32_t(count);
        return true;
    }

    // Tells a node's children, once the node has its place, that it is
    // their parent.
    static void adopt(VelQNode &node)
    {
        // In a scalar the union holds another member, so children must not be read.
        if (!node.isContainer())
            return;
        for (uint32_t i = 0; i < node.m_value.children.count; ++i)
            const_cast<VelQNode &>(node.m_value.children.first[i]).m_parent = &node;
    }

    // node must be reset and already in its final place, with name and parent set by the caller.
    // Ids go to a parent before its children and to members by name: {"b":1,"a":2} gives a the id
    // 1 and b the id 2, while the RapidJSON path gives b 1 and a 2.
    void fill(VelQNode &node, const Json::Value &value)
    {
        node.m_id = m_nextId++;
        const std::ptrdiff_t offset = value.getOffsetStart();
        // An offset of NoOffset or more is left out, since that value marks an unknown place.
        if (offset >= 0 && uint64_t(offset) < VelQNode::NoOffset) {
            node.m_offset = uint32_t(offset);
            if (value.getOffsetLimit() > offset)
                node.m_length = uint32_t(value.getOffsetLimit() - offset);
            if (m_text)
                m_lines.locate(std::size_t(offset), node.m_line, node.m_column);
        }
        switch (value.type()) {
        case Json::nullValue:
            node.m_kind = Kind::Null;
            break;
        case Json::booleanValue:
            node.m_kind = Kind::Boolean;
            node.m_value.boolean = value.asBool();
            break;
        case Json::intValue:
            node.m_kind = Kind::Integer;
            node.m_value.integer = value.asLargestInt();
            break;
        case Json::uintValue: {
            const uint64_t number = value.asLargestUInt();
            // Folded into Integer as in number(), so the kind of a value does not depend on which
            // parser read it.
            if (number <= uint64_t(INT64_MAX)) {
                node.m_kind = Kind::Integer;
                node.m_value.integer = int64_t(number);
            } else {
                node.m_kind = Kind::Unsigned;
                node.m_value.unsignedInteger = number;
            }
            break;
        }
        case Json::realValue:
            node.m_kind = Kind::Real;
            node.m_value.real = value.asDouble();
            break;
        case Json::stringValue: {
            const char *begin = nullptr;
            const char *end = nullptr;
            // Taking both ends instead of a C string keeps zero bytes inside the text.
            value.getString(&begin, &end);
            node.m_kind = Kind::String;
            node.m_value.text.data = m_arena.text(begin, std::size_t(end - begin));
            node.m_value.text.size = uint32_t(end - begin);
            break;
        }
        case Json::arrayValue: {
            const Json::ArrayIndex count = value.size();
            // All slots are reserved before the recursion, so siblings stay in one run whatever
            // their own children allocate. Their addresses are final, so parents can be set at
            // once, unlike in close().
            VelQNode *children = m_arena.nodes(count);
            node.m_kind = Kind::Array;
            node.m_value.children.first = children;
            node.m_value.children.count = count;
            for (Json::ArrayIndex i = 0; i < count; ++i) {
                children[i] = VelQNode();
                children[i].m_parent = &node;
                fill(children[i], value[i]);
            }
            break;
        }
        case Json::objectValue: {
            VelQNode *children = m_arena.nodes(value.size());
            node.m_kind = Kind::Object;
            node.m_value.children.first = children;
            node.m_value.children.count = value.size();
            // JsonCpp keeps members sorted as keyLess() sorts them.
            VelQNode *child = children;
            for (auto it = value.begin(); it != value.end(); ++it, ++child) {
                const char *end = nullptr;
                const char *name = it.memberName(&end);
                *child = VelQNode();
                child->m_parent = &node;
                child->m_key = m_arena.text(name, std::size_t(end - name));
                child->m_keyLength = uint32_t(end - name);
                fill(*child, *it);
            }
            break;
        }
        }
    }

    // Not owned, and must outlive the builder.
    VelQDocument::Arena &m_arena;
    const char *m_text;
    TextLines m_lines;
    const rapidjson::MemoryStream *m_stream = nullptr;
    // Finished values and open containers; the children of the innermost open one are on top.
    std::vector<VelQNode> m_stack;
    std::vector<Frame> m_frames;
    const char *m_key = "";
    uint32_t m_keyLength = 0;
    uint32_t m_nextId = 0;
};

const VelQNode *VelQNode::find(std::string_view name) const
{
    if (m_kind != Kind::Object)
        return nullptr;
    const VelQNode *first = m_value.children.first;
    const VelQNode *last = first + m_value.children.count;
    // Most objects have a handful of members: a scan beats the search.
    if (m_value.children.count <= 8) {
        for (const VelQNode *member = first; member != last; ++member) {
            if (member->key() == name)
                return member;
        }
        return nullptr;
    }
    // lower_bound stops at the first member not less than name, which may be a later name or the
    // end, so equality is still checked.
    const VelQNode *found = std::lower_bound(first, last, name, [](const VelQNode &member, std::string_view key) {
        return keyLess(member.key(), key);
    });
    return found != last && found->key() == name ? found : nullptr;
}

Json::Value VelQNode::toJson() const
{
    Json::Value value;
    switch (m_kind) {
    case Kind::Null:
        break;
    case Kind::Boolean:
        value = Json::Value(m_value.boolean);
        break;
    case Kind::Integer:
        value = Json::Value(Json::LargestInt(m_value.integer));
        break;
    case Kind::Unsigned:
        value = Json::Value(Json::LargestUInt(m_value.unsignedInteger));
        break;
    case Kind::Real:
        value = Json::Value(m_value.real);
        break;
    case Kind::String:
        value = Json::Value(m_value.text.data, m_value.text.data + m_value.text.size);
        break;
    case Kind::Array:
        value = Json::Value(Json::arrayValue);
        value.resize(m_value.children.count);
        for (uint32_t i = 0; i < m_value.children.count; ++i)
            value[i] = m_value.children.first[i].toJson();
        break;
    case Kind::Object:
        value = Json::Value(Json::objectValue);
        for (const VelQNode &member : *this)
            value[Json::String(member.m_key, member.m_keyLength)] = member.toJson();
        break;
    }
    // Set last, as the assignments above replace the whole value. Only the start is passed on, not
    // the length.
    if (m_offset != NoOffset)
        value.setOffsetStart(std::ptrdiff_t(m_offset));
    return value;
}

const VelQNode &VelQNode::null()
{
    static const VelQNode node;
    return node;
}

// Defined here, where Arena is a complete type, as unique_ptr needs to delete it.
VelQDocument::VelQDocument() = default;
VelQDocument::~VelQDocument() = default;
// The Arena is passed on by pointer, so nodes keep their addresses and their parent links stay
// right.
VelQDocument::VelQDocument(VelQDocument &&other) noexcept = default;
VelQDocument &VelQDocument::operator=(VelQDocument &&other) noexcept = default;

bool VelQDocument::parse(const char *data, std::size_t size, VelQParseError *error)
{
    // Null or empty input returns false with the message still empty, which tells it from a text
    // that was refused.
    if (error)
        *error = VelQParseError();
    if (!data || size == 0)
        return false;
    const void *zero = std::memchr(data, '\0', size);
    const std::size_t length = zero ? std::size_t(static_cast<const char *>(zero) - data) : size;
    if (length == 0)
        return false;

    // RapidJSON reads strict JSON. Whatever it refuses (comments, a
    // trailing comma, text after the value, control characters in strings,
    // any error) goes to Json::Reader, so what is accepted and what is
    // reported are JsonCpp's.
    if (length < VelQNode::NoOffset) {
        // Each attempt gets its own arena, so the old tree stays until the new one is complete.
        // Four times the text is a first guess at the size, not a limit.
        auto arena = std::make_unique<Arena>(length * 4);
        VelQDocumentBuilder builder(*arena, data, length);
        rapidjson::MemoryStream stream(data, length);
        builder.setStream(&stream);
        rapidjson::Reader reader;
        constexpr unsigned Flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
        // Also fails when a handler returns false, as for nesting beyond MaxDepth or a number such
        // as 1e999.
        if (reader.Parse<Flags>(stream, builder)) {
            if (const VelQNode *root = builder.finish()) {
                m_arena = std::move(arena);
                m_root = root;
                m_nodeCount = builder.nodeCount();
                return true;
            }
        }
    }

    Json::Value parsed;
    try {
        Json::Reader reader;
        if (!reader.parse(data, data + length, parsed, false)) {
            if (error) {
                // This wording stays when the reader gives no structured errors.
                error->message = "the text is not valid JSON";
                const auto errors = reader.getStructuredErrors();
                if (!errors.empty()) {
                    TextLines lines(data, length);
                    uint32_t line = 1;
                    uint32_t column = 1;
                    lines.locate(std::size_t(std::max<std::ptrdiff_t>(errors.front().offset_start, 0)), line, column);
                    error->line = int(line);
                    error->column = int(column);
                    error->message = errors.front().message;
                }
            }
            return false;
        }
    } catch (const std::exception &fault) {
        // Json::Reader throws past its nesting limit.
        if (error)
            error->message = fault.what();
        return false;
    }
    // The text is passed along so that lines and columns can be worked out from JsonCpp's offsets.
    auto arena = std::make_unique<Arena>(length * 4);
    VelQDocumentBuilder builder(*arena, data, length);
    m_root = builder.convert(parsed);
    m_nodeCount = builder.nodeCount();
    m_arena = std::move(arena);
    return true;
}

VelQDocument VelQDocument::fromJson(const Json::Value &value)
{
    VelQDocument document;
    document.m_arena = std::make_unique<Arena>(4096);
    // With a null text the builder skips lines and columns. Names and strings are copied, so the
    // tree does not depend on value afterwards.
    VelQDocumentBuilder builder(*document.m_arena, nullptr, 0);
    document.m_root = builder.convert(value);
    document.m_nodeCount = builder.nodeCount();
    return document;
}

} // namespace VelQtLib
