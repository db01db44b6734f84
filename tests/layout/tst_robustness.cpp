// Robustness: damaged packages, documents, images and geometry must never
// crash, hang, leak or flood the log. Everything is driven by fixed seeds,
// so a failing row is reproduced by running that row alone.

#include "zeropng.h"
#include "zipbuilder.h"

#include "controls/basic/velqcontainer.h"
#include "controls/basic/velqlabel.h"
#include "controls/views/velqlistview.h"
#include "controls/views/velqtableview.h"
#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolbase.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib.h"
#include "window/velqwindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <json/json.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>

using namespace VelQtLib;
using VelQtTest::ZipBuilder;

namespace {

// ---------------------------------------------------------------------------
// Deterministic chaos
// ---------------------------------------------------------------------------

// Plain modulo over mt19937 keeps the sequences the same with every
// standard library (the distributions are not specified bit for bit).
class Chaos
{
public:
    // The same seed with the same order of calls gives the same values. Adding, removing or moving
    // one draw therefore changes everything drawn after it, and a seed that once reproduced a
    // failure then builds a different document.
    explicit Chaos(quint32 seed)
        : m_rng(seed)
    {
    }

    // Gives 0 to n - 1. For n of 1 or less it returns 0 without drawing from the generator, which
    // keeps the modulo away from zero and lets callers pass the size of an empty widget or list.
    int below(int n) { return n <= 1 ? 0 : int(m_rng() % quint32(n)); }
    bool chance(int percent) { return below(100) < percent; }
    // Both ends are included: inRange(-1, 5) draws below(7), which is 0 to 6, and shifts it to -1
    // to 5. The span hi - lo + 1 must itself fit an int, so values at the int limits come from
    // extreme() instead.
    int inRange(int lo, int hi) { return lo + below(hi - lo + 1); }
    // Gives each position of the array the same chance, so listing an item twice doubles its
    // share. The result refers into the array passed in, which has to outlive its use; the tables
    // used here are static or global.
    template <class T, std::size_t N>
    const T &pick(const T (&items)[N])
    {
        return items[below(int(N))];
    }

    // The edges of the int range and of what Qt accepts for a widget size.
    int extreme()
    {
        // The values sit in neighbouring pairs around each limit, so a comparison that is off by
        // one is met from both sides. INT_MAX / 2 can still be doubled within an int, while adding
        // 1 to INT_MAX cannot be done.
        static const int edges[] = {INT_MIN, INT_MIN + 1, -QWIDGETSIZE_MAX, -100000, -1, 0, 1, 2, 3, 4,
                                    100000, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX + 1, INT_MAX / 2, INT_MAX - 1,
                                    INT_MAX};
        return pick(edges);
    }

    // Mostly ordinary, often extreme.
    int integer() { return chance(30) ? extreme() : inRange(-40, 400); }

    // A mode or alignment code: small values matter most.
    int code() { return chance(75) ? inRange(-1, 5) : integer(); }

    // A coordinate or size in a document.
    int geometry() { return chance(75) ? inRange(-20, 300) : integer(); }

    // Five draws in eight give an int from integer(). The other three leave that range: the
    // smallest 64-bit integer, the largest unsigned one, or a real. Among the reals, 2147483648.0
    // and -2147483649.0 lie one step beyond either end of int, and the infinities and NaN have no
    // spelling in JSON text, so they reach the controls only from a document kept in memory.
    Json::Value number()
    {
        static const double reals[] = {1e300, -1e300, 0.5, -0.0, 2147483648.0, -2147483649.0, 1e-300, 3.999,
                                       std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity(),
                                       std::numeric_limits<double>::quiet_NaN()};
        switch (below(8)) {
        case 0:
            return Json::Value(std::numeric_limits<Json::Int64>::min());
        case 1:
            return Json::Value(std::numeric_limits<Json::UInt64>::max());
        case 2:
            return Json::Value(pick(reals));
        default:
            return Json::Value(integer());
        }
    }

    // Zero bytes are among the 256 values, so the result has to be handled by its length and not
    // as a C string. A length of 0 gives an empty string; a negative one must not be passed, as
    // reserve() would take it for a huge size.
    std::string bytes(int length)
    {
        std::string out;
        out.reserve(std::size_t(length));
        for (int i = 0; i < length; ++i)
            out.push_back(char(below(256)));
        return out;
    }

    // One draw in eight gives a long run of 200 to 3000 raw bytes, one a short run of up to 29,
    // one a string with a zero inside, and the other five a sample from the table. Raw bytes need
    // not form valid UTF-8, so readers of names and texts meet broken sequences too.
    std::string text()
    {
        static const char *const samples[] = {
            "", "a", "OK", "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA", "\xFF\xFE\xFD", "\x81", "\x80\x80\x80",
            "%1 %2 %L1", "line\nline\nline\n\n\n", "\t \r\n", "\xF0\x9F\x98\x80", "<b>rich</b>", "&amp;&", "}",
            "{", "QScrollBar{ width:-5; }", "..\\..\\x", "C:\\x\\..\\y"};
        switch (below(8)) {
        case 0:
            return bytes(inRange(200, 3000));
        case 1:
            // The explicit length 5 keeps the zero and the two letters after it; built from the
            // pointer alone the string would end at "ab".
            return std::string("ab\0cd", 5);
        case 2:
            return bytes(below(30));
        default:
            return pick(samples);
        }
    }

    // Any JSON value; containers only while depth lasts.
    Json::Value anyValue(int depth)
    {
        static const char *const keys[] = {"type", "name", "x", "w", "attr", "style", "child", "layout", "text",
                                           "", "\xFF"};
        // With depth 0 the draw stops at 4, so the two container cases cannot be reached and the
        // recursion ends. anyValue(2) can give a container inside a container, whose own members
        // are then scalars or null.
        switch (below(depth > 0 ? 7 : 5)) {
        case 0:
            return Json::Value();
        case 1:
            return Json::Value(chance(50));
        case 2:
        case 3:
            return number();
        case 4:
            return Json::Value(text());
        case 5: {
            Json::Value array(Json::arrayValue);
            for (int i = below(5); i > 0; --i)
                array.append(anyValue(depth - 1));
            return array;
        }
        default: {
            // The keys are picked with repetition, and a later value replaces an earlier one under
            // the same key, so four rounds may leave fewer than four members.
            Json::Value object(Json::objectValue);
            for (int i = below(5); i > 0; --i)
                object[pick(keys)] = anyValue(depth - 1);
            return object;
        }
        }
    }

    // Arrays and objects nested `levels` deep.
    Json::Value nested(int levels)
    {
        Json::Value value = anyValue(0);
        for (int i = 0; i < levels; ++i) {
            Json::Value outer(chance(50) ? Json::arrayValue : Json::objectValue);
            if (outer.isArray())
                outer.append(value);
            else
                outer["child"] = value;
            // Puts the new outer layer in the place of the old value without another deep copy.
            // After the swap, outer holds the previous tree, which goes away at the end of the
            // round, because the layer above took its own copy of it.
            value.swap(outer);
        }
        return value;
    }

private:
    std::mt19937 m_rng;
};

// ---------------------------------------------------------------------------
// The shared fuzz package: extreme style records and broken images
// ---------------------------------------------------------------------------

using VelQtTest::appendBigEndian;
using VelQtTest::pngChunk;

// Writes the lowest byte first: the value 70 in four bytes becomes 46 00 00 00 in hex. The count
// may be 1 to 4; a larger one would shift a 32-bit value by 32 bits or more, which is undefined.
void appendLittleEndian(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A well-formed PNG header declaring w x h, followed by a scrap of image data.
QByteArray declaredPng(quint32 w, quint32 h)
{
    QByteArray header;
    appendBigEndian(header, w);
    appendBigEndian(header, h);
    // With the two sizes of four bytes each, these five bring the header chunk to the 13 bytes PNG
    // asks for. The length is spelled out because a conversion from the literal alone would stop
    // at its first zero byte.
    header += QByteArray("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
        + pngChunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00", 5)) + pngChunk("IEND", QByteArray());
}

// The file header of 14 bytes and the info header of 40 make the 54 at which the pixels start, and
// 54 + 16 is the true file size. Only the picture size is out of proportion: 100000 x 100000 at 24
// bits would take some 30 billion bytes, and 16 follow.
QByteArray declaredBmp(quint32 w, quint32 h)
{
    QByteArray bmp("BM");
    appendLittleEndian(bmp, 54 + 16, 4);
    appendLittleEndian(bmp, 0, 4);
    appendLittleEndian(bmp, 54, 4);
    appendLittleEndian(bmp, 40, 4);
    appendLittleEndian(bmp, w, 4);
    appendLittleEndian(bmp, h, 4);
    appendLittleEndian(bmp, 1, 2);
    appendLittleEndian(bmp, 24, 2);
    appendLittleEndian(bmp, 0, 4);
    appendLittleEndian(bmp, 0, 4);
    appendLittleEndian(bmp, 2835, 4);
    appendLittleEndian(bmp, 2835, 4);
    appendLittleEndian(bmp, 0, 4);
    appendLittleEndian(bmp, 0, 4);
    return bmp + QByteArray(16, '\x7f');
}

// The canvas and its one frame declare the same size, in 16-bit fields, so 65535 is the largest
// that can be declared. The pieces that contain zero bytes are given with their lengths, or they
// would be cut at the first zero.
QByteArray declaredGif(quint16 w, quint16 h)
{
    QByteArray gif("GIF89a");
    appendLittleEndian(gif, w, 2);
    appendLittleEndian(gif, h, 2);
    gif += QByteArray("\x00\x00\x00", 3);
    gif += ',';
    appendLittleEndian(gif, 0, 4);
    appendLittleEndian(gif, w, 2);
    appendLittleEndian(gif, h, 2);
    gif += QByteArray("\x00\x02\x02\x44\x01\x00;", 7);
    return gif;
}

// The writer fills the array through the buffer, which only points at it, so the array is declared
// first and outlives the buffer. The result of save() is not checked; a format that cannot be
// written shows up as missing bytes in the result.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// qRgba() keeps the low eight bits of each channel, so wide images repeat the ramp: column 7 gives
// 280, stored as 24. The alpha of 200 makes the pixels partly transparent, so blending takes part
// in the painting.
QImage patternImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 40, y * 40, 128, 200));
    }
    return image;
}

// Image names documents and styles may use: sound ones, broken ones and
// ones that exist nowhere.
const char *const kImageNames[] = {
    "good.png", "one.png", "tall.png", "wide.png", "garbage.png", "notimage.png", "trunc.png", "huge.png",
    "zero.png", "huge.bmp", "huge.gif", "huge.ppm", "huge.xpm", "IDB_CHECKED", "IDB_UNSELECT", "missing.png",
    "", "GOOD.PNG", "images\\good.png", "\xFF\xFE.png"};

// Names of the images that no reader can turn into a picture.
const char *const kBrokenImages[] = {"garbage.png", "notimage.png", "trunc.png", "huge.png", "zero.png",
                                     "huge.bmp", "huge.gif", "huge.ppm", "huge.xpm"};

// The first four images decode; the nine after them are the ones kBrokenImages lists, and the two
// must be kept in step. The 90 bytes left of trunc.png still contain the signature and the header,
// 33 bytes together, and end in what follows. The garbage takes 700 draws from the generator, so
// this call also moves everything drawn after it.
void addFuzzImages(ZipBuilder &zip, Chaos &chaos)
{
    zip.addImage("good.png", patternImage(6, 6))
        .addImage("one.png", patternImage(1, 1))
        .addImage("tall.png", patternImage(1, 40))
        .addImage("wide.png", patternImage(40, 1))
        .addFile("garbage.png", QByteArray::fromStdString(chaos.bytes(700)))
        .addFile("notimage.png", "hello, this is not an image")
        .addFile("trunc.png", encoded(patternImage(64, 64), "PNG").left(90))
        .addFile("huge.png", declaredPng(100000, 100000))
        .addFile("zero.png", declaredPng(0, 0))
        .addFile("huge.bmp", declaredBmp(100000, 100000))
        .addFile("huge.gif", declaredGif(65535, 65535))
        .addFile("huge.ppm", "P6\n100000 100000\n255\n\x01\x02\x03")
        .addFile("huge.xpm", "/* XPM */\nstatic char *x[] = {\n\"100000 100000 1 1\",\n\"a c #ff0000\",\n\"a\"};\n");
}

// The numbered names run from 0 to 23, the same 24 indexes for which initTestCase() writes a skin
// and a text entry. If one number changes, the other has to follow, or names point at no record or
// records stay unused.
QString styleName(Chaos &chaos, bool text)
{
    static const char *const special[] = {"empty", "emptyRect", "nope", ""};
    if (chaos.chance(15))
        return QString::fromLatin1(chaos.pick(special));
    return QStringLiteral("%1%2").arg(text ? QStringLiteral("text") : QStringLiteral("skin")).arg(chaos.below(24));
}

// One colour in five is a JSON value of any kind. The rest come from the table, where three are
// plain eight-digit colours and the others are empty, too long, padded, signed or no hex at all.
Json::Value hexColour(Chaos &chaos)
{
    static const char *const colours[] = {"ffff0000", "ff00ff00", "80000000", "", "zz", "-1", "0x", "ffffffffff",
                                          "  12ab", "-ffffffff1"};
    return chaos.chance(80) ? Json::Value(chaos.pick(colours)) : chaos.anyValue(1);
}

// Wrong kinds now and then; otherwise the kind each key is read as.
Json::Value maybeWrong(Chaos &chaos, const Json::Value &value)
{
    // The caller has already worked out the value when the choice is made here, so its draws are
    // spent even when it is thrown away.
    return chaos.chance(15) ? chaos.anyValue(2) : value;
}

// The index becomes part of the name that styleName() later draws. Every key is present in each
// entry; what varies is its value and, through maybeWrong(), its kind. Numbers are split evenly
// between a narrow range around useful values and integer(), so ordinary borders and absurd ones
// both occur often.
Json::Value skinEntry(Chaos &chaos, int index)
{
    Json::Value e(Json::objectValue);
    e["type"] = 1;
    e["name"] = QStringLiteral("skin%1").arg(index).toStdString();
    e["drawImg"] = maybeWrong(chaos, chaos.chance(50));
    e["clr"] = hexColour(chaos);
    e["borderclr"] = hexColour(chaos);
    e["border"] = maybeWrong(chaos, chaos.chance(60));
    e["borderSize"] = maybeWrong(chaos, chaos.chance(50) ? chaos.inRange(-3, 6) : chaos.integer());
    e["round"] = maybeWrong(chaos, chaos.chance(50) ? chaos.inRange(-3, 12) : chaos.integer());
    for (const char *side : {"leftBorder", "topBorder", "rightBorder", "bottomBorder"})
        e[side] = maybeWrong(chaos, chaos.chance(70));
    e["img"] = maybeWrong(chaos, chaos.pick(kImageNames));
    // Four entries in most cases; otherwise zero to six, so that a margin array that is too short
    // or too long is met as well. Each element may in turn be of a wrong kind.
    Json::Value margin(Json::arrayValue);
    for (int i = chaos.chance(80) ? 4 : chaos.below(7); i > 0; --i)
        margin.append(maybeWrong(chaos, chaos.chance(60) ? chaos.inRange(-2, 8) : chaos.integer()));
    e["margin"] = margin;
    for (const char *repeat : {"repeatLeft", "repeatRight", "repeatTop", "repeatBottom", "repeatCenter"})
        e[repeat] = maybeWrong(chaos, chaos.chance(40));
    return e;
}

Json::Value textEntry(Chaos &chaos, int index)
{
    static const int sizes[] = {0, -5, 1, 9, 12, 30, 200, 5000, 100000, INT_MAX};
    static const char *const families[] = {"Arial", "", "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA", "\xFF\xFF", "Nope Sans"};
    Json::Value e(Json::objectValue);
    e["type"] = 2;
    e["name"] = QStringLiteral("text%1").arg(index).toStdString();
    e["size"] = maybeWrong(chaos, chaos.pick(sizes));
    e["family"] = maybeWrong(chaos, chaos.pick(families));
    e["clr"] = hexColour(chaos);
    for (const char *key : {"hor", "ver"})
        e[key] = maybeWrong(chaos, chaos.code());
    for (const char *key : {"x", "y"})
        e[key] = maybeWrong(chaos, chaos.geometry());
    // Comparing with a std::string compares the letters; two plain char pointers would compare
    // addresses. "isHor" is true in 70 of 100 cases and the three font flags in 40, so most texts
    // stay horizontal.
    for (const char *key : {"bold", "italic", "underline", "isHor"})
        e[key] = maybeWrong(chaos, chaos.chance(key == std::string("isHor") ? 70 : 40));
    return e;
}

// The empty indentation puts the document on one line. The search resumes where the replacement
// was made, and the new text cannot match again, so the loop ends. A minus sign stands before the
// matched part and stays, which turns a negative infinity into -1e308.
std::string compactJson(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    std::string text = Json::writeString(builder, value);
    // Infinities come out as 1e+9999, which the reader refuses; documents
    // on disk get the largest finite magnitude instead.
    for (std::size_t at = text.find("1e+9999"); at != std::string::npos; at = text.find("1e+9999", at))
        text.replace(at, 7, "1e308");
    return text;
}

// ---------------------------------------------------------------------------
// Random layout documents
// ---------------------------------------------------------------------------

enum class AttrKind { Int, Code, Bool, Text, Image };

// The kind decides which values attrValue() makes for the key. The broken image test also walks
// the table and sets each key of kind Image, so a new row joins both the random documents and that
// test.
struct AttrKey
{
    const char *key;
    AttrKind kind;
};

// The "attr" keys the controls read.
const AttrKey kAttrKeys[] = {
    {"text", AttrKind::Text},         {"iconPath", AttrKind::Image},    {"hotIconPath", AttrKind::Image},
    {"siconPath", AttrKind::Image},   {"sHotIconPath", AttrKind::Image}, {"path", AttrKind::Image},
    {"checkedImg", AttrKind::Image},  {"uncheckImg", AttrKind::Image},  {"btnIcon", AttrKind::Image},
    {"btnHotIcon", AttrKind::Image},  {"upicon", AttrKind::Image},      {"downicon", AttrKind::Image},
    {"thumbicon", AttrKind::Image},   {"hasIcon", AttrKind::Bool},      {"showText", AttrKind::Bool},
    {"showIcon", AttrKind::Bool},     {"fill", AttrKind::Bool},         {"multiselect", AttrKind::Bool},
    {"checkstyle", AttrKind::Bool},   {"hor", AttrKind::Bool},          {"iconX", AttrKind::Int},
    {"iconY", AttrKind::Int},         {"iconHor", AttrKind::Code},      {"iconVer", AttrKind::Code},
    {"txtX", AttrKind::Int},          {"txtY", AttrKind::Int},          {"childLayout", AttrKind::Code},
    {"space", AttrKind::Int},         {"itemHeight", AttrKind::Int},    {"itemWidth", AttrKind::Int},
    {"spacing", AttrKind::Int},       {"itemMode", AttrKind::Code},     {"size", AttrKind::Int},
    {"leftText", AttrKind::Text},     {"rightText", AttrKind::Text},    {"thumbW", AttrKind::Int},
    {"thumbH", AttrKind::Int},        {"speed", AttrKind::Int},         {"margin", AttrKind::Int},
    {"on", AttrKind::Bool},           {"color", AttrKind::Int},         {"isHor", AttrKind::Bool},
    {"channelSize", AttrKind::Int},   {"min", AttrKind::Int},           {"max", AttrKind::Int},
    {"val", AttrKind::Int},           {"ispassord", AttrKind::Bool},    {"shortcut", AttrKind::Bool},
    {"tip", AttrKind::Text},          {"leftMargin", AttrKind::Int},    {"rightMargin", AttrKind::Int},
    {"topMargin", AttrKind::Int},     {"bottomMargin", AttrKind::Int},  {"digitCount", AttrKind::Int},
    {"itemSize", AttrKind::Int},      {"itemSpace", AttrKind::Int},     {"stretchColumn", AttrKind::Int},
};

// Makes documents from the draws of a Chaos it holds by reference; that object has to outlive the
// maker, and tests go on drawing from it between calls. The list of types must not be empty,
// because node() indexes it with a drawn number.
class DocumentMaker
{
public:
    DocumentMaker(Chaos &chaos, const QStringList &types)
        : m_chaos(chaos)
    {
        for (const QString &type : types)
            m_types.push_back(type.toStdString());
    }

    Json::Value document(int nodeBudget)
    {
        // The budget counts calls of node(). Each one takes one off, and both this loop and the
        // one for children test it before calling, so document(40) makes exactly 40 nodes at
        // whatever depths. Scroll bar children and stray values are not counted.
        m_budget = nodeBudget;
        Json::Value doc(Json::objectValue);
        Json::Value elements(Json::arrayValue);
        // Ends because node() lowers the budget on each call.
        while (m_budget > 0)
            elements.append(node(m_chaos.inRange(1, 4)));
        doc["elements"] = m_chaos.chance(3) ? m_chaos.anyValue(2) : elements;
        for (const char *key : {"w", "h", "minW", "minH"}) {
            if (m_chaos.chance(50))
                doc[key] = maybeWrong(m_chaos, m_chaos.chance(70) ? m_chaos.inRange(0, 1200) : m_chaos.integer());
        }
        for (const char *key : {"trans", "drag", "resize", "onlyDragCaption"}) {
            if (m_chaos.chance(50))
                doc[key] = maybeWrong(m_chaos, m_chaos.chance(50));
        }
        return doc;
    }

    // One node with up to `depth` levels of children below it.
    Json::Value node(int depth, const char *type = nullptr)
    {
        Chaos &c = m_chaos;
        --m_budget;
        Json::Value n(Json::objectValue);
        if (type)
            n["type"] = type;
        else if (c.chance(92))
            n["type"] = m_types[std::size_t(c.below(int(m_types.size())))];
        else
            n["type"] = c.chance(50) ? Json::Value("qtnothing") : c.anyValue(1);

        if (c.chance(40))
            n["name"] = c.chance(70) ? Json::Value(QStringLiteral("n%1").arg(c.below(50)).toStdString())
                                     : Json::Value(c.text());
        if (c.chance(20))
            n["tooltip"] = maybeWrong(c, c.text());
        if (c.chance(25))
            n["visibility"] = maybeWrong(c, c.chance(75));
        if (c.chance(25))
            n["enable"] = maybeWrong(c, c.chance(75));
        for (const char *key : {"x", "y", "w", "h"}) {
            if (c.chance(70))
                n[key] = maybeWrong(c, c.geometry());
        }
        if (c.chance(60))
            n["layout"] = c.chance(90) ? layoutObject() : c.anyValue(2);
        if (c.chance(60))
            n["style"] = c.chance(90) ? styleArray() : c.anyValue(2);
        if (c.chance(70))
            n["attr"] = c.chance(90) ? attrObject() : c.anyValue(2);
        // Replaces the "attr" or "style" written above by a chain of 10 to 60 containers, so a
        // reader that expects a flat object or array there meets deep nesting instead.
        if (c.chance(3))
            n[c.chance(50) ? "attr" : "style"] = c.nested(c.inRange(10, 60));

        // Scroll bars come first, then nodes, then perhaps a stray value, and the order in the
        // array is the order in which the loader meets them. When nothing was added, the key is
        // left out altogether instead of being written as an empty array.
        Json::Value children(Json::arrayValue);
        if (c.chance(30)) {
            for (int i = c.inRange(1, 2); i > 0; --i)
                children.append(scrollBarChild());
        }
        if (depth > 0 && c.chance(55)) {
            for (int i = c.inRange(1, 5); i > 0 && m_budget > 0; --i)
                children.append(node(depth - 1));
        }
        if (c.chance(5))
            children.append(c.anyValue(2));
        if (!children.empty())
            n["child"] = c.chance(95) ? children : c.anyValue(1);
        return n;
    }

private:
    // Each key may be missing, so the loader's defaults are combined with given values. The 1
    // stands twice in the table of types and so comes up in two of eight draws.
    Json::Value layoutObject()
    {
        Chaos &c = m_chaos;
        Json::Value l(Json::objectValue);
        if (c.chance(60)) {
            static const int types[] = {0, 1, 1, 2, 3, -1, 7, INT_MAX};
            l["type"] = maybeWrong(c, c.pick(types));
        }
        for (const char *key : {"x", "y", "r", "b"}) {
            if (c.chance(60))
                l[key] = maybeWrong(c, c.geometry());
        }
        for (const char *key : {"hor", "ver", "wType", "hType"}) {
            if (c.chance(40))
                l[key] = maybeWrong(c, c.code());
        }
        return l;
    }

    // An entry is an array of three: a style name, a scalar of any kind and a number, mostly from
    // -1 to 20. The name is drawn from the text styles in 40 of 100 cases whatever the control is,
    // so a control often gets a style of the other kind or one that does not exist.
    Json::Value styleArray()
    {
        Chaos &c = m_chaos;
        Json::Value styles(Json::arrayValue);
        for (int i = c.below(7); i > 0; --i) {
            if (c.chance(8)) {
                styles.append(c.anyValue(2));
                continue;
            }
            Json::Value entry(Json::arrayValue);
            entry.append(maybeWrong(c, styleName(c, c.chance(40)).toStdString()));
            entry.append(c.anyValue(0));
            entry.append(maybeWrong(c, c.chance(85) ? c.inRange(-1, 20) : c.integer()));
            styles.append(entry);
        }
        return styles;
    }

    // The switch has no default, so a compiler can point at a kind added to the enum and forgotten
    // here. The return after it is needed for a value outside the enum, for which the function
    // would otherwise end without a result.
    Json::Value attrValue(AttrKind kind)
    {
        Chaos &c = m_chaos;
        switch (kind) {
        case AttrKind::Int:
            // Offsets are added to positions: the extremes matter most.
            return maybeWrong(c, c.chance(40) ? c.extreme() : c.geometry());
        case AttrKind::Code:
            return maybeWrong(c, c.code());
        case AttrKind::Bool:
            return maybeWrong(c, c.chance(60));
        case AttrKind::Text:
            return maybeWrong(c, c.text());
        case AttrKind::Image:
            return maybeWrong(c, c.pick(kImageNames));
        }
        return Json::Value();
    }

    Json::Value attrObject()
    {
        Json::Value attr(Json::objectValue);
        for (const AttrKey &key : kAttrKeys) {
            if (m_chaos.chance(35))
                attr[key.key] = attrValue(key.kind);
        }
        return attr;
    }

    // Written for any parent, whether or not that control can scroll. The orientation flag is
    // drawn evenly, so two such children of one node may ask for the same direction.
    Json::Value scrollBarChild()
    {
        Chaos &c = m_chaos;
        static const char *const types[] = {"scrollbar", "qtscrollbar", "vscrollbar"};
        Json::Value bar(Json::objectValue);
        bar["type"] = c.pick(types);
        Json::Value attr(Json::objectValue);
        attr["hor"] = maybeWrong(c, c.chance(50));
        for (const char *key : {"upicon", "downicon", "thumbicon"}) {
            if (c.chance(50))
                attr[key] = attrValue(AttrKind::Image);
        }
        if (c.chance(60))
            attr["size"] = attrValue(AttrKind::Int);
        bar["attr"] = c.chance(90) ? attr : c.anyValue(1);
        for (const char *key : {"w", "h"}) {
            if (c.chance(60))
                bar[key] = maybeWrong(c, c.geometry());
        }
        if (c.chance(60))
            bar["style"] = styleArray();
        return bar;
    }

    Chaos &m_chaos;
    std::vector<std::string> m_types;
    int m_budget = 0;
};

// ---------------------------------------------------------------------------
// Exercising a built tree
// ---------------------------------------------------------------------------

QList<QPointer<QWidget>> widgetTree(QWidget *root)
{
    // Guarded pointers, since handling an event may destroy widgets that are still to come; those
    // entries turn null and callers test for it. The root stands first and Qt's internal widgets
    // are included. The list is a snapshot: widgets made later are not in it.
    QList<QPointer<QWidget>> widgets{root};
    for (QWidget *widget : root->findChildren<QWidget *>())
        widgets.append(widget);
    return widgets;
}

QPointF pointIn(Chaos &chaos, const QWidget *widget)
{
    // The lower bound of 1 keeps the range valid for a widget without width or height, which then
    // gets coordinate 0. Three points in four fall inside the widget.
    if (chaos.chance(75))
        return QPointF(chaos.below(qMax(1, widget->width())), chaos.below(qMax(1, widget->height())));
    // Qt's scroll areas may size internal widgets up to the int limit, and
    // event positions are rounded to int.
    static const int edges[] = {-2000, -1, 0, 1, 2000};
    // Near the right edge in x and near the top edge in y, by up to 2000 pixels either way.
    // Capping the width at half the int range first leaves room for that 2000: a width of INT_MAX
    // plus 2000 would leave the range when the position is rounded.
    return QPointF(qMin(widget->width(), INT_MAX / 2) + chaos.pick(edges), chaos.pick(edges));
}

// Where a real pointer can be: on the screen or just off it. Edge drags of
// a frameless window follow the global position, so this also keeps such
// a window within what a user could drag it to.
QPointF globalPoint(const QWidget *widget, const QPointF &local)
{
    // The local point may be far outside the widget, and the limits in the next line apply to the
    // global position alone. A global (5000, -400) becomes (1000, -100), while the handler still
    // sees the original local point.
    const QPoint global = widget->mapToGlobal(local.toPoint());
    return QPointF(qBound(-100, global.x(), 1000), qBound(-100, global.y(), 800));
}

// sendEvent() delivers at once and does not take the event over, so it can live on the stack. The
// widget may be gone when this returns, so callers test their guarded pointer before they use it
// again.
void sendMouse(QWidget *widget, QEvent::Type type, const QPointF &local, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    const QPointF global = globalPoint(widget, local);
    QMouseEvent event(type, local, global, global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Enter, hover, press, drag, release, double click, wheel and leave at
// random points of every widget of the tree, internal ones included.
void pokeEveryWidget(QWidget *root, Chaos &chaos)
{
    // The left button stands twice, giving it half of the draws, as it is the one most controls
    // react to.
    static const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    for (const QPointer<QWidget> &widget : widgetTree(root)) {
        // Handling an event may take other widgets of the tree down.
        const auto alive = [&widget] { return !widget.isNull(); };
        if (!alive())
            continue;
        const Qt::MouseButton button = chaos.pick(buttons);
        QPointF p = pointIn(chaos, widget);
        {
            QEnterEvent enter(p, p, p);
            QCoreApplication::sendEvent(widget, &enter);
        }
        if (alive())
            sendMouse(widget, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        if (alive())
            sendMouse(widget, QEvent::MouseButtonPress, p, button, button);
        // pointIn() needs a living widget. If the press destroyed this one, the root stands in for
        // it, and the point then goes unused, because each event below is sent only while the
        // widget is alive.
        p = pointIn(chaos, widget ? widget.data() : root);
        if (alive())
            sendMouse(widget, QEvent::MouseMove, p, Qt::NoButton, button);
        if (alive())
            sendMouse(widget, QEvent::MouseButtonRelease, p, button, Qt::NoButton);
        if (alive() && chaos.chance(50)) {
            sendMouse(widget, QEvent::MouseButtonPress, p, button, button);
            if (alive())
                sendMouse(widget, QEvent::MouseButtonDblClick, p, button, button);
            if (alive())
                sendMouse(widget, QEvent::MouseButtonRelease, p, button, Qt::NoButton);
        }
        if (alive()) {
            static const int deltas[] = {120, -120, 1, -100000, 100000};
            // 120 is one notch of an ordinary wheel. The 1 is a fraction of a notch, which a
            // handler dividing by 120 rounds to nothing, and the two large values stand for
            // hundreds of notches in a single event. The pixel delta stays null, so handlers have
            // the angle alone to go by.
            const QPoint delta = chaos.chance(70) ? QPoint(0, chaos.pick(deltas)) : QPoint(chaos.pick(deltas), 0);
            QWheelEvent wheel(p, globalPoint(widget, p), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(widget, &wheel);
        }
        if (alive()) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(widget, &leave);
        }
    }
}

void renderInto(QWidget *root, const QSize &size)
{
    // A size of 0 x 0 gives an image of 1 x 1, as an empty image cannot be painted on, and
    // QWIDGETSIZE_MAX in both directions gives 640 x 480 instead of an image no memory could hold.
    // The widget keeps its own size; only the surface is limited.
    QImage image(size.boundedTo(QSize(640, 480)).expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    root->render(&image);
    // A small target with an offset into the widget as well.
    QImage corner(37, 23, QImage::Format_ARGB32_Premultiplied);
    corner.fill(0);
    root->render(&corner, QPoint(-5, -3));
}

void resizeAndRender(QWidget *root, const QSize &size)
{
    // A hidden widget gets its resize event only when it is shown, so the relayout is asked for
    // explicitly. Without that call the children would be rendered where the previous size had put
    // them.
    root->resize(size);
    VelQControlBase::relayoutChildren(root);
    renderInto(root, size);
}

// Content for the item views, so their delegates have rows to paint.
void fillViews(QWidget *root, Chaos &chaos, DocumentMaker &maker)
{
    for (QComboBox *box : root->findChildren<QComboBox *>()) {
        for (int i = chaos.below(6); i > 0; --i)
            box->addItem(QString::fromLocal8Bit(chaos.text().c_str()));
    }
    for (QAbstractItemView *view : root->findChildren<QAbstractItemView *>()) {
        // Skips views that are no library controls, such as the popup list a combo box makes for
        // itself. That one shows the box's own model, which must not be exchanged here.
        if (!asControl(view))
            continue;
        // A QListWidget owns its model and accepts no other, so it is filled through its items and
        // left out of the rest of the loop.
        if (auto *list = qobject_cast<QListWidget *>(view)) {
            for (int i = chaos.below(30); i > 0; --i)
                list->addItem(QString::fromLocal8Bit(chaos.text().c_str()));
            continue;
        }
        // setModel() does not take ownership, so the view is made the parent and the model goes
        // with it.
        auto *model = new QStandardItemModel(view);
        const int columns = chaos.inRange(1, 5);
        for (int row = chaos.below(40); row > 0; --row) {
            QList<QStandardItem *> items;
            for (int column = 0; column < columns; ++column) {
                auto *item = new QStandardItem(QString::fromLocal8Bit(chaos.text().c_str()));
                item->setData(QString::fromLatin1(chaos.pick(kImageNames)), VelQIconNameRole);
                item->setCheckable(chaos.chance(50));
                item->setCheckState(chaos.chance(50) ? Qt::Checked : Qt::Unchecked);
                if (chaos.chance(20))
                    item->appendRow(new QStandardItem(QStringLiteral("child")));
                items.append(item);
            }
            model->appendRow(items);
        }
        // Qt widens a model that has fewer columns than labels. A model made with one column
        // therefore ends with three, two of them without items, which gives the delegates cells
        // that hold no data.
        model->setHorizontalHeaderLabels({QStringLiteral("a"), QString(), QString::fromUtf8("\xE2\x9C\x93")});
        view->setModel(model);

        if (auto *grid = qobject_cast<VelQTableView *>(view)) {
            for (int i = chaos.below(3); i > 0; --i) {
                const Json::Value templateNode = maker.node(2, chaos.chance(70) ? "qtcontainer" : nullptr);
                QWidget *templateRoot = buildNode(templateNode, grid);
                // Of the drawn columns, -1 lies before the first and the upper end one past the
                // last that received items. The template may be null, when its random type is
                // unknown to the loader, so the grid is also handed null widgets.
                grid->setColumnWidget(chaos.inRange(-1, columns), templateRoot);
                // A template may go away before the grid.
                if (templateRoot && chaos.chance(20))
                    delete templateRoot;
            }
        }
    }
}

void closePopups()
{
    // Popups stack, and closing the top one makes the one below it the active popup, hence the
    // loop. One left open would receive the mouse input meant for the next tree.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

// Everything a document's tree can go through in a session, then teardown.
void exercise(std::unique_ptr<QWidget> root, Chaos &chaos, DocumentMaker &maker)
{
    // The tree belongs to this function from here on, and callers must not use it afterwards. The
    // views are filled before the first layout, so that item sizes take part in each layout below.
    fillViews(root.get(), chaos, maker);
    VelQControlBase::relayoutChildren(root.get());

    // Hidden: geometry extremes, including those a shown window could not get.
    root->setMinimumSize(0, 0);
    // Together with the line above this lifts limits that the document may have set through its
    // window keys. resize() clamps to them, so without this the sizes 0 x 0 and QWIDGETSIZE_MAX
    // below would silently turn into something milder.
    root->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize sizes[] = {QSize(chaos.inRange(1, 900), chaos.inRange(1, 700)), QSize(0, 0), QSize(1, 1),
                           QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), QSize(QWIDGETSIZE_MAX, 3),
                           QSize(chaos.inRange(1, 900), chaos.inRange(1, 700))};
    for (const QSize &size : sizes)
        resizeAndRender(root.get(), size);

    // Shown: real paint events, hover repaints, popups.
    root->resize(chaos.inRange(50, 900), chaos.inRange(50, 700));
    root->show();
    // Showing a window only posts much of its work. Running the event loop here lets the first
    // real paint happen before the mouse events start.
    QCoreApplication::processEvents();
    pokeEveryWidget(root.get(), chaos);
    closePopups();

    // Disabled controls are painted in another state, and mouse events sent to them take another
    // path. The whole round is therefore repeated before the tree is enabled again.
    root->setEnabled(false);
    renderInto(root.get(), root->size());
    pokeEveryWidget(root.get(), chaos);
    root->setEnabled(true);
    // The tree is listed anew, since the mouse events may have added or destroyed widgets. About
    // one widget in five is toggled by itself, which leaves a mix of enabled and disabled controls
    // for the last rendering.
    for (const QPointer<QWidget> &widget : widgetTree(root.get())) {
        if (widget && chaos.chance(20))
            widget->setEnabled(!widget->isEnabled());
    }
    resizeAndRender(root.get(), QSize(chaos.inRange(0, 900), chaos.inRange(0, 700)));
    QCoreApplication::processEvents();
    closePopups();

    // The tree goes first and the deferred deletions follow, as destructors may themselves call
    // deleteLater(). Such objects normally wait for the event loop; delivering the events here
    // puts a fault in their destruction into this row and not into a later one.
    root.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---------------------------------------------------------------------------
// Damaged text and archives
// ---------------------------------------------------------------------------

// Cut short, zero bytes put in, bytes flipped: any of them, or none.
QByteArray mangledText(Chaos &chaos, QByteArray text)
{
    if (text.isEmpty())
        return text;
    // The three kinds of damage are drawn independently, so about 48 texts in 100 come out
    // unchanged (0.75 x 0.8 x 0.8). The cut drops at least one byte and may leave none, which is
    // why the later steps test for an empty text again.
    if (chaos.chance(25))
        text.truncate(chaos.below(text.size()));
    if (chaos.chance(20) && !text.isEmpty())
        text.insert(chaos.below(text.size()), '\0');
    if (chaos.chance(20)) {
        for (int i = chaos.inRange(1, 8); i > 0 && !text.isEmpty(); --i)
            text[chaos.below(text.size())] = char(chaos.below(256));
    }
    return text;
}

// A file that cannot be opened and an empty file both give an empty array, so callers that need
// content check for it.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if the file opened and took every byte. Truncating matters where a test writes damaged
// bytes over the sound archive at the same path: a shorter version would otherwise keep the old
// tail.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Offsets of every occurrence of a four-byte signature.
QVector<int> signatureOffsets(const QByteArray &bytes, const char *signature)
{
    // The signature is passed as a C string and so must not contain a zero byte. The offsets come
    // in rising order. A match is by bytes alone, so the same four bytes inside an entry's data
    // would be listed too.
    QVector<int> offsets;
    for (int at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 1))
        offsets.append(at);
    return offsets;
}

// Puts 0x7FFFFFF0 down as F0 FF FF 7F. A field that runs past the end of the array is written as
// far as it goes, so the array never grows.
void patchLittleEndian(QByteArray &bytes, int offset, quint32 value)
{
    for (int i = 0; i < 4 && offset + i < bytes.size(); ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// mutatedStyleDocuments() drops the picture that comes back. What it tests is that the calls
// return, and that cleanup() then finds no message that they caused.
QImage renderStyle(const VelQSkinStyle &skin, const VelQTextStyle &text, const QRect &rect)
{
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter painter(&image);
    VelQControlBaseImpl::drawSkin(&painter, skin, rect);
    VelQControlBaseImpl::drawStyledText(&painter, QString::fromUtf8("Text \xE6\x96\x87"), text, rect);
    VelQControlBaseImpl::drawStyledText(&painter, QStringLiteral("Vertical"), text, rect.x(), rect.y(),
                                        rect.width(), rect.height(), false);
    VelQControlBaseImpl::textExtent(text, QStringLiteral("extent"));
    return image;
}

// Rectangles a painter may be handed: ordinary, empty, inverted, huge.
QRect paintRect(Chaos &chaos)
{
    static const QRect rects[] = {QRect(0, 0, 64, 48),
                                  QRect(3, 2, 20, 10),
                                  QRect(0, 0, 0, 0),
                                  QRect(10, 10, -30, -30),
                                  QRect(-100, -100, 400, 300),
                                  QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                  QRect(-QWIDGETSIZE_MAX / 2, 5, QWIDGETSIZE_MAX, 30)};
    return chaos.pick(rects);
}

// A valid style document with every key of both style types set.
const char kValidStyle[] = R"({"style": [
    {"type":1, "name":"fill", "drawImg":false, "clr":"ff336699", "borderclr":"ff000000", "border":true,
     "borderSize":2, "round":4, "leftBorder":true, "topBorder":false, "rightBorder":true, "bottomBorder":true},
    {"type":1, "name":"patch", "drawImg":true, "img":"good.png", "margin":[2, 2, 2, 2], "repeatLeft":true,
     "repeatRight":false, "repeatTop":true, "repeatBottom":false, "repeatCenter":true},
    {"type":1, "name":"empty", "clr":"ff0000ff"},
    {"type":2, "name":"font", "bold":true, "italic":true, "size":14, "underline":true, "family":"Arial",
     "clr":"ff202020", "x":2, "y":1, "isHor":true, "hor":1, "ver":1},
    {"type":2, "name":"vfont", "size":11, "clr":"ff00ff00", "isHor":false, "hor":2, "ver":2}
]})";

// Both lookups run for each name, so fonts are also asked for as skins and the other way round.
// "emptyRect", the empty name and "nope" are not declared in the document above, while "empty" is
// declared there although it is a reserved name.
const char *const kValidStyleNames[] = {"fill", "patch", "empty", "emptyRect", "font", "vfont", "", "nope"};

// A valid archive whose entries are told apart by their names and contents.
struct SampleArchive
{
    // The entries stand in the order they are added to the archive. The directory and the
    // encrypted file are left out of the list, as the reader is expected not to count them. An
    // empty array of bytes means that the archive could not be written.
    QByteArray bytes;
    QVector<QPair<QByteArray, QByteArray>> entries;
};

SampleArchive sampleArchive(const QString &path, Chaos &chaos)
{
    SampleArchive archive;
    // The elements of a braced list are evaluated from left to right, so the number in stored.txt
    // is drawn before the 3000 bytes of big.bin with every compiler.
    archive.entries = {{"style.json", kValidStyle},
                       {"doc.json", R"({"elements":[{"type":"qtbutton","w":20,"h":10}]})"},
                       {"images/a.png", encoded(patternImage(5, 5), "PNG")},
                       {"stored.txt", QByteArray("stored entry content ") + QByteArray::number(chaos.below(1000))},
                       {"big.bin", QByteArray::fromStdString(chaos.bytes(3000))}};
    ZipBuilder zip;
    // The third argument is false for index 3 alone, which is stored.txt. Putting an entry in
    // front of it would move the flag to another file.
    for (int i = 0; i < archive.entries.size(); ++i)
        zip.addFile(archive.entries.at(i).first, archive.entries.at(i).second, i != 3);
    zip.addDirectory("dir/").addEncrypted("secret.txt", "hidden");
    if (zip.write(path))
        archive.bytes = fileBytes(path);
    return archive;
}

// ---------------------------------------------------------------------------
// Log watch
// ---------------------------------------------------------------------------

QHash<QString, int> g_messages;
// The handler that was active before countMessage(). Messages that are not counted go on to it,
// and cleanupTestCase() puts it back.
QtMessageHandler g_previousHandler = nullptr;

// What the offscreen platform and the font database say about the test
// machine rather than about the input.
bool isEnvironmentMessage(const QString &message)
{
    return message.startsWith(QLatin1String("This plugin does not support"))
        || message.contains(QLatin1String("OpenType support missing"));
}

void countMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Qt 6 tells the image readers' complaints as information, Qt 5 warns.
    const bool readerNote = type == QtInfoMsg && qstrcmp(context.category, "qt.gui.imageio") == 0;
    // Debug, information and fatal messages are passed on; warnings and critical ones are counted
    // instead of printed. An information message of the image readers counts like a warning, so a
    // row is judged alike under both Qt versions.
    if ((type == QtDebugMsg || type == QtInfoMsg || type == QtFatalMsg) && !readerNote) {
        g_previousHandler(type, context, message);
        return;
    }
    if (isEnvironmentMessage(message))
        return;
    // The first 160 characters are the key, so long messages that differ only further on are
    // counted as one.
    ++g_messages[message.left(160)];
}

// Bad input is handled without warnings. Only an image reader may complain,
// once, about a broken image; hearing it again means the same bytes were
// decoded again.
bool isFailureMessage(const QString &message, int count)
{
    return !message.startsWith(QLatin1String("libpng")) || count > 1;
}

// The order of a hash is not fixed, so the lines are sorted to make the report of a failing row
// the same from run to run.
QString messageSummary()
{
    QStringList lines;
    for (auto it = g_messages.cbegin(); it != g_messages.cend(); ++it)
        lines << QStringLiteral("%1 x %2").arg(it.value()).arg(it.key());
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

// AddressSanitizer builds run these rows two to four times slower; time
// limits stretch by this factor. GCC says so with __SANITIZE_ADDRESS__,
// Clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VELQ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELQ_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef VELQ_ADDRESS_SANITIZER
// Makes the limit for a row 30 seconds instead of 5, and a check for one second allows 6.
constexpr qint64 kSlowdown = 6;
#else
constexpr qint64 kSlowdown = 1;
#endif
// A row that takes longer is a hang in the making.
constexpr qint64 kRowTimeLimit = 5000 * kSlowdown;

// The rows carry the seed in their name: addSeedRows(1, 120) makes "seed 1" to "seed 120", and
// naming one on the command line repeats it. The column type must stay quint32, since the tests
// fetch it as that type.
void addSeedRows(int first, int count)
{
    QTest::addColumn<quint32>("seed");
    for (int seed = first; seed < first + count; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << quint32(seed);
}

} // namespace

class tst_Robustness : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void registryListsEveryType();
    void everyControlType_data();
    void everyControlType();
    void randomDocuments_data();
    void randomDocuments();
    void deeplyNestedDocument();
    void mutatedStyleDocuments_data();
    void mutatedStyleDocuments();
    void damagedPackages_data();
    void damagedPackages();
    void unusablePackagePaths_data();
    void unusablePackagePaths();
    void brokenImagesAsSkinsAndIcons_data();
    void brokenImagesAsSkinsAndIcons();

    // Faults the runs above found, one fixture each.
    void tiledCentreDrawsOnlyWhatCanBeSeen_data();
    void tiledCentreDrawsOnlyWhatCanBeSeen();
    void verticalTextInAHugeBox();
    void offsetsBeyondTheIntRangeDrawNothing_data();
    void offsetsBeyondTheIntRangeDrawNothing();
    void controlOffsetsBeyondTheIntRange_data();
    void controlOffsetsBeyondTheIntRange();
    void lyingEntrySizesCostNothing_data();
    void lyingEntrySizesCostNothing();
    void undecodablePackageImageIsDecodedOnce();
    void gridHeaderHeightIsBounded_data();
    void gridHeaderHeightIsBounded();
    void listSpacingIsBounded_data();
    void listSpacingIsBounded();
    void manySiblingsPaint_data();
    void manySiblingsPaint();

    void imageNameWithAZeroCharacter_data();
    void imageNameWithAZeroCharacter();

private:
    QString tempPath(const QString &name) const { return m_dir.filePath(name); }

    // Removed with its content when the test object goes. The shared fuzz.data has to stay in it
    // for the whole run, because tiledCentreDrawsOnlyWhatCanBeSeen() loads it again from here.
    QTemporaryDir m_dir;
    QStringList m_types;
    QElapsedTimer m_rowTimer;
};

void tst_Robustness::initTestCase()
{
    QVERIFY(m_dir.isValid());
    initializeLibrary();
    m_types = registeredControlTypes();

    // The shared package: extreme skin and text styles and broken images.
    Chaos chaos(20240601);
    // The number of pairs matches the range of names styleName() draws from. The seed is fixed and
    // the styles are drawn before the images, so each run uses the same package.
    Json::Value styles(Json::arrayValue);
    for (int i = 0; i < 24; ++i) {
        styles.append(skinEntry(chaos, i));
        styles.append(textEntry(chaos, i));
    }
    Json::Value root(Json::objectValue);
    root["style"] = styles;
    ZipBuilder zip;
    zip.addFile("style.json", QByteArray::fromStdString(compactJson(root)));
    addFuzzImages(zip, chaos);
    const QString path = tempPath(QStringLiteral("fuzz.data"));
    QVERIFY(zip.write(path));
    QVERIFY(VelQResourceManager::instance()->loadPackage(path));

    // Installed last, so what Qt says while the package is made and loaded goes to the previous
    // handler and is not counted.
    g_previousHandler = qInstallMessageHandler(countMessage);
}

void tst_Robustness::init()
{
    // QtTest calls init() and cleanup() around each data row, so both the message counts and the
    // clock cover a single row.
    g_messages.clear();
    m_rowTimer.start();
}

void tst_Robustness::cleanup()
{
    // Popups and pending deletions are dealt with before anything is judged, so the time and the
    // messages of their teardown count for the row that caused them. A failed time check returns
    // at once and leaves the messages unreported.
    closePopups();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qint64 elapsed = m_rowTimer.elapsed();
    if (elapsed > kRowTimeLimit)
        QFAIL(qPrintable(QStringLiteral("row took %1 ms").arg(elapsed)));
    for (auto it = g_messages.cbegin(); it != g_messages.cend(); ++it) {
        if (isFailureMessage(it.key(), it.value()))
            QFAIL(qPrintable(QStringLiteral("messages:\n") + messageSummary()));
    }
}

void tst_Robustness::cleanupTestCase()
{
    qInstallMessageHandler(g_previousHandler);
}

void tst_Robustness::registryListsEveryType()
{
    QVERIFY(m_types.size() > 1);
    QStringList sorted = m_types;
    std::sort(sorted.begin(), sorted.end());
    // The comparison shows that the registry returns its names sorted. removeDuplicates() returns
    // how many names it took out, so 0 means that each one is listed once.
    QCOMPARE(m_types, sorted);
    QCOMPARE(sorted.removeDuplicates(), 0);
    // Every listed name builds a library control (the names themselves are
    // checked against the documented set in tst_velqcontroltypes).
    for (const QString &type : qAsConst(m_types)) {
        // Made without a parent, so the unique_ptr is the sole owner and deletes the control at
        // the end of the round. The null configuration also shows that a control can be created
        // without any keys.
        std::unique_ptr<QWidget> widget(createControl(type.toLatin1().constData(), Json::Value(), nullptr));
        QVERIFY2(widget && asControl(widget.get()), qPrintable(type));
    }
    QVERIFY(m_types.contains(QStringLiteral("qtcontainer")));
    QVERIFY(!m_types.contains(QStringLiteral("Container")));
}

void tst_Robustness::everyControlType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<quint32>("seed");
    for (const QString &type : registeredControlTypes()) {
        for (quint32 seed = 1; seed <= 4; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(type).arg(seed))) << type << seed;
    }
}

// Each type as the root of a random subtree; "qtscrollbar" through the
// factory, since the loader never builds it.
void tst_Robustness::everyControlType()
{
    QFETCH(QString, type);
    QFETCH(quint32, seed);
    // Mixing the type into the seed leads two types through different draws for the same seed
    // number. Without it, seed 1 would repeat one sequence for the whole list of types.
    Chaos chaos(seed * 7919u + quint32(qHash(type)));
    DocumentMaker maker(chaos, m_types);
    const QByteArray typeName = type.toLatin1();

    auto host = std::make_unique<QWidget>();
    host->resize(300, 200);
    const VelQDocument document = VelQDocument::fromJson(maker.node(2, typeName.constData()));
    // The node refers into the document, which therefore has to stay alive until the last use of
    // the node.
    const VelQNode &node = *document.root();
    QWidget *control = createControl(typeName.constData(), node, host.get());
    QVERIFY(control);
    QVERIFY(asControl(control));
    // From here the test does by hand what a document would bring about: children first, then
    // finishLoad(), then a layout. finishLoad() has to see the children, so it cannot move up. A
    // stray child that is no valid node is passed to buildNode() like the rest.
    if (const VelQNode *children = VelQJson::arrayMember(node, "child")) {
        for (const VelQNode &child : *children)
            buildNode(child, control);
    }
    asControl(control)->finishLoad();
    // Not each control has a layout base, so the pointer is tested before the relayout.
    if (VelQControlBase *base = asControl(control)->controlBase())
        base->relayout();
    exercise(std::move(host), chaos, maker);
}

void tst_Robustness::randomDocuments_data()
{
    addSeedRows(1, 120);
}

// A random document into a window through the loader (window keys
// included) and, kept in memory with values no text can carry, into a
// plain widget.
void tst_Robustness::randomDocuments()
{
    QFETCH(quint32, seed);
    Chaos chaos(seed);
    DocumentMaker maker(chaos, m_types);
    const Json::Value document = maker.document(chaos.inRange(5, 40));

    const QString name = tempPath(QStringLiteral("doc%1.json").arg(seed));
    QByteArray text = QByteArray::fromStdString(compactJson(document));
    if (chaos.chance(15))
        text = mangledText(chaos, text);
    QVERIFY(writeBytes(name, text));
    auto window = std::make_unique<VelQWindow>();
    // The result is ignored on purpose: a mangled text may be refused, and the window, filled or
    // empty, has to get through exercise() either way.
    loadLayoutFile(window.get(), name);
    exercise(std::move(window), chaos, maker);

    auto host = std::make_unique<QWidget>();
    host->resize(chaos.inRange(0, 800), chaos.inRange(0, 600));
    // The document is used as it is in memory, so infinities, NaN and values that compactJson()
    // had to change arrive unaltered. The generator simply goes on, so this second half depends on
    // each draw of the first.
    buildElements(document, host.get());
    exercise(std::move(host), chaos, maker);
}

// As deep as the document reader goes: a chain of containers, each
// stretched inside its parent.
void tst_Robustness::deeplyNestedDocument()
{
    QByteArray text = R"({"elements":[)";
    // Each container adds an object and its "child" array, so 400 of them make 800 levels of JSON.
    // The outer object, the "elements" array, the button and its "attr" bring the total to 804.
    const int depth = 400;
    for (int i = 0; i < depth; ++i)
        text += R"({"type":"qtcontainer","layout":{"type":1,"x":1,"y":1,"r":1,"b":1},"child":[)";
    text += R"({"type":"qtbutton","attr":{"text":"deep"}})";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    text += "]}";
    VelQDocument document;
    QVERIFY(VelQJson::parseDocument(text.constData(), std::size_t(text.size()), document));

    auto window = std::make_unique<VelQWindow>();
    // Large enough for the chain: 400 pixels off each side of 900 leave 100 x 100 for the
    // innermost container, so the button still has a place and its position can be checked.
    window->resize(900, 900);
    QVERIFY(buildElements(*document.root(), window.get()));
    QPushButton *button = window->findChild<QPushButton *>();
    QVERIFY(button);
    // Each level takes one pixel off every side of the one above.
    QCOMPARE(button->mapTo(window.get(), QPoint(0, 0)), QPoint(depth, depth));
    Chaos chaos(1);
    DocumentMaker maker(chaos, m_types);
    exercise(std::move(window), chaos, maker);
}

void tst_Robustness::mutatedStyleDocuments_data()
{
    addSeedRows(1, 100);
}

// The valid style document with keys of random kinds, then as damaged
// text, in a package of its own; every record it yields is painted.
void tst_Robustness::mutatedStyleDocuments()
{
    QFETCH(quint32, seed);
    Chaos chaos(seed);
    VelQDocument valid;
    // The size of the literal includes its closing zero, which is not part of the document and is
    // left out.
    QVERIFY(VelQJson::parseDocument(kValidStyle, sizeof kValidStyle - 1, valid));
    // A copy that can be edited, since the parsed document is only read. The reference below
    // points into this copy.
    Json::Value root = valid.root()->toJson();
    Json::Value &styles = root["style"];
    for (Json::Value &entry : styles) {
        // getMemberNames() returns its own list, so values can be replaced while it is walked.
        // Existing keys alone are touched, about three in ten: half of them with a value of any
        // kind, the others with a number.
        for (const std::string &key : entry.getMemberNames()) {
            if (chaos.chance(30))
                entry[key] = chaos.chance(50) ? chaos.anyValue(2) : chaos.number();
        }
    }
    if (chaos.chance(10))
        styles.append(chaos.anyValue(3));
    if (chaos.chance(5))
        root["style"] = chaos.anyValue(2);
    const QByteArray text = mangledText(chaos, QByteArray::fromStdString(compactJson(root)));

    const QString path = tempPath(QStringLiteral("style%1.data").arg(seed));
    QVERIFY(ZipBuilder().addFile("style.json", text, chaos.chance(50)).write(path));
    VelQResourceManager registry;
    // The result is not checked, because the style document may be damaged beyond reading. The
    // lookups below then find nothing and the default records are painted.
    registry.loadPackage(path);

    auto container = std::make_unique<VelQContainer>();
    container->resize(40, 30);
    auto label = std::make_unique<VelQLabel>();
    label->resize(40, 30);
    for (const char *name : kValidStyleNames) {
        VelQSkinStyle skin;
        VelQTextStyle textStyle;
        const bool hasSkin = registry.findSkinStyle(QString::fromLatin1(name), skin);
        registry.findTextStyle(QString::fromLatin1(name), textStyle);
        // Only the reserved names are switched off.
        if (hasSkin && !skin.enabled)
            QVERIFY(QByteArray(name) == "empty" || QByteArray(name) == "emptyRect");
        // Three rectangles are drawn for each name, so over the 100 seeds the records meet
        // ordinary, empty, inverted and huge ones.
        for (int i = 0; i < 3; ++i)
            renderStyle(skin, textStyle, paintRect(chaos));
        container->setSkin(skin);
        label->d()->textStyle = textStyle;
        label->d()->applyTextStyle();
        label->setFullText(QStringLiteral("label text"));
        renderInto(container.get(), container->size());
        renderInto(label.get(), label->size());
    }
}

void tst_Robustness::damagedPackages_data()
{
    addSeedRows(1, 150);
}

// Garbage, cut archives, flipped bytes and lying size fields. What the
// reader takes must be whole: every entry found holds exactly its bytes.
void tst_Robustness::damagedPackages()
{
    QFETCH(quint32, seed);
    Chaos chaos(seed);
    const QString path = tempPath(QStringLiteral("pkg%1.data").arg(seed));
    const SampleArchive archive = sampleArchive(path, chaos);
    QVERIFY(!archive.bytes.isEmpty());

    QByteArray bytes = archive.bytes;
    // The seed picks the kind of damage, which spreads the 150 rows evenly, 25 to each kind. "seed
    // 9", for example, gives 3 and so takes the false sizes.
    switch (seed % 6) {
    case 0:
        bytes = QByteArray::fromStdString(chaos.bytes(chaos.below(4096)));
        if (chaos.chance(50))
            bytes.prepend("PK\x03\x04");
        // The last 22 bytes of the sample are its end record, which has that length when the
        // archive carries no comment. The reader then finds a plausible end whose directory offset
        // leads into garbage.
        if (chaos.chance(50))
            bytes.append(archive.bytes.right(22));
        break;
    case 1:
        bytes.truncate(chaos.below(bytes.size()));
        break;
    case 2:
        for (int i = chaos.inRange(1, 12); i > 0; --i)
            bytes[chaos.below(bytes.size())] = char(chaos.below(256));
        break;
    case 3: {
        // Uncompressed sizes far beyond what the entries hold.
        static const quint32 sizes[] = {0x7FFFFFFFu, 0x7FFFFFF0u, 0xFFFFFFFFu, 0x10000000u, 1u};
        // In a ZIP archive the uncompressed size stands 24 bytes into a central directory record
        // and 22 bytes into a local header. The 1 in the table claims too little, the other values
        // far too much. In half of the rows the local headers keep the true sizes, so the two
        // places disagree.
        for (int offset : signatureOffsets(bytes, "PK\x01\x02"))
            patchLittleEndian(bytes, offset + 24, chaos.pick(sizes));
        if (chaos.chance(50)) {
            for (int offset : signatureOffsets(bytes, "PK\x03\x04"))
                patchLittleEndian(bytes, offset + 22, chaos.pick(sizes));
        }
        break;
    }
    case 4: {
        // The end record's counts and directory offset.
        const QVector<int> ends = signatureOffsets(bytes, "PK\x05\x06");
        if (!ends.isEmpty()) {
            const int end = ends.last();
            // The four bytes at offset 8 of the end record are two 16-bit counts, entries on this
            // disk and entries in total, so one write changes both. The directory's offset stands
            // at 16.
            patchLittleEndian(bytes, end + 8, quint32(chaos.integer()));
            if (chaos.chance(50))
                patchLittleEndian(bytes, end + 16, quint32(chaos.integer()));
        }
        break;
    }
    default:
        // Up to 199 bytes in front of the archive move its content back, while the offsets written
        // in it stay as they were and point that much too low.
        bytes.prepend(QByteArray::fromStdString(chaos.bytes(chaos.below(200))));
        break;
    }
    QVERIFY(writeBytes(path, bytes));

    VelQResourceManager registry;
    registry.loadPackage(path);
    // The directory and the encrypted entry are in the archive but not in this list, so an upper
    // limit of five also shows that neither is counted.
    QVERIFY(registry.packageEntryCount() <= archive.entries.size());
    for (const auto &entry : archive.entries) {
        const char *data = nullptr;
        uint32_t size = 0;
        // Losing an entry to the damage is accepted; handing it out with other bytes is not.
        if (!registry.packageData(QString::fromLatin1(entry.first), data, size))
            continue;
        QVERIFY(data);
        QCOMPARE(QByteArray(data, int(size)), entry.second);
    }
    QVERIFY(!registry.findPackageEntry("secret.txt"));
    registry.findImage(QStringLiteral("images/a.png"));
}

void tst_Robustness::unusablePackagePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("content");
    // A null array means that no file is written, so this path stays missing. The next row uses an
    // empty array that is not null, and there the test does create the file, with nothing in it.
    QTest::newRow("missing") << QStringLiteral("missing.data") << QByteArray();
    QTest::newRow("empty file") << QStringLiteral("empty.data") << QByteArray("");
    QTest::newRow("directory") << QString() << QByteArray();
    QTest::newRow("non-latin1 name") << QString::fromUtf8("\xE5\x8C\x85.data") << QByteArray("PK\x05\x06");
    QTest::newRow("end record only") << QStringLiteral("end.data")
                                     << QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
    QTest::newRow("dev null") << QStringLiteral("/dev/null") << QByteArray();
}

void tst_Robustness::unusablePackagePaths()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, content);
    // An absolute path is taken as it stands, others go into the temporary folder, and an empty
    // one stands for that folder itself.
    QString full = path.startsWith(QLatin1Char('/')) ? path : tempPath(path);
    if (path.isEmpty())
        full = m_dir.path();
    else if (!content.isNull())
        QVERIFY(writeBytes(full, content));
    VelQResourceManager registry;
    QVERIFY(!registry.loadPackage(full));
    QCOMPARE(registry.packageEntryCount(), 0);
}

void tst_Robustness::brokenImagesAsSkinsAndIcons_data()
{
    QTest::addColumn<QString>("image");
    for (const char *name : kBrokenImages)
        QTest::newRow(name) << QString::fromLatin1(name);
}

// An image that cannot be decoded is no image wherever it is used, and
// painting with it leaves the surface as it was.
void tst_Robustness::brokenImagesAsSkinsAndIcons()
{
    QFETCH(QString, image);
    QVERIFY(!VelQResourceManager::instance()->findImage(image));

    QImage surface(40, 30, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::magenta);
    // The copy shares its pixels until the first drawing operation on the surface detaches them,
    // so it keeps the magenta picture. The painter below lives in a block of its own, so it has
    // finished before the two are compared.
    const QImage untouched = surface;
    {
        QPainter painter(&surface);
        VelQSkinStyle skin;
        // Switches from a plain fill to the image, the path under test. With the slices set and
        // each repeat flag on, the tiling code is reached too, if the image should decode after
        // all.
        skin.fillOnly = false;
        skin.img = image;
        skin.slices = VelQImageSlices{2, 2, 2, 2, true, true, true, true, true};
        VelQControlBaseImpl::drawSkin(&painter, skin, 0, 0, 40, 30);
        VelQControlBaseImpl::drawNinePatch(&painter, image, VelQImageSlices(), 0, 0, 40, 30);
        VelQIconPlacement placement;
        placement.hor = 1;
        placement.ver = 1;
        VelQControlBaseImpl::drawIcon(&painter, image, placement, 0, 0, 40, 30);
    }
    QCOMPARE(surface, untouched);

    // The same name through every image key of the controls.
    const QByteArray name = image.toLatin1();
    Json::Value attr(Json::objectValue);
    for (const AttrKey &key : kAttrKeys) {
        if (key.kind == AttrKind::Image)
            attr[key.key] = name.constData();
    }
    // These flags switch on the parts that show images, so that the names set above are really
    // looked up and painted.
    for (const char *key : {"hasIcon", "showIcon", "fill", "checkstyle"})
        attr[key] = true;
    Json::Value document(Json::objectValue);
    for (const QString &type : qAsConst(m_types)) {
        Json::Value node(Json::objectValue);
        node["type"] = type.toStdString();
        node["w"] = 30;
        node["h"] = 20;
        node["attr"] = attr;
        document["elements"].append(node);
    }
    auto host = std::make_unique<QWidget>();
    host->resize(200, 100);
    buildElements(document, host.get());
    Chaos chaos(qHash(image));
    DocumentMaker maker(chaos, m_types);
    exercise(std::move(host), chaos, maker);
}

void tst_Robustness::tiledCentreDrawsOnlyWhatCanBeSeen_data()
{
    QTest::addColumn<QRect>("target");
    QTest::addColumn<QPoint>("translation");
    QTest::newRow("surface sized") << QRect(0, 0, 40, 30) << QPoint();
    QTest::newRow("huge target") << QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) << QPoint();
    QTest::newRow("deep inside a huge target")
        << QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) << QPoint(-1000001, -3000000);
}

// A 2 x 1 centre piece tiled over a target of any size: the time follows
// the surface, and the tiles stay aligned to the target's corner.
void tst_Robustness::tiledCentreDrawsOnlyWhatCanBeSeen()
{
    QFETCH(QRect, target);
    QFETCH(QPoint, translation);
    const QRgb edge = 0xFF000000;
    const QRgb even = 0xFFFF0000;
    const QRgb odd = 0xFF0000FF;
    // With one pixel cut off on each side, a 4 x 3 patch leaves a centre of 2 x 1, one red pixel
    // and one blue. The edge is black, so a tile that took in a border pixel would show.
    QImage patch(4, 3, QImage::Format_ARGB32);
    patch.fill(edge);
    patch.setPixel(1, 1, even);
    patch.setPixel(2, 1, odd);
    const QString path = tempPath(QStringLiteral("tile.data"));
    QVERIFY(ZipBuilder().addImage("robust-tile.png", patch).write(path));
    VelQResourceManager::instance()->loadPackage(path);
    // The tile's package replaces the shared one, which the later tests use.
    const auto restore =
        qScopeGuard([this] { VelQResourceManager::instance()->loadPackage(tempPath(QStringLiteral("fuzz.data"))); });

    QImage surface(40, 30, QImage::Format_ARGB32_Premultiplied);
    surface.fill(0);
    QElapsedTimer timer;
    timer.start();
    {
        QPainter painter(&surface);
        // Brings a far part of the target onto the small surface. The drawing call still gets the
        // whole target, so the painter has to find the visible tiles itself.
        painter.translate(translation);
        VelQControlBaseImpl::drawNinePatch(&painter, QStringLiteral("robust-tile.png"),
                                           VelQImageSlices{1, 1, 1, 1, false, false, false, false, true},
                                           target.x(), target.y(), target.width(), target.height());
    }
    QVERIFY(timer.elapsed() < 1000 * kSlowdown);
    // Surface pixel x shows logical x - translation.x; the centre starts at 1.
    for (int x = 1; x < 39; ++x) {
        // With no translation, x = 1 gives column 0, which is red. With a translation of -1000001
        // it gives 1000001, an odd column and so blue: the colours swap, which a pattern started
        // at the surface's edge instead of the target's would miss.
        const int column = x - translation.x() - 1;
        QCOMPARE(surface.pixel(x, 10), column % 2 == 0 ? even : odd);
    }
}

// Vertical text in a box millions of pixels long looks like the same text
// in a box as long as the surface, its top-aligned lines at the right edge.
void tst_Robustness::verticalTextInAHugeBox()
{
    VelQTextStyle style;
    style.color = Qt::black;
    style.hor = 0;
    style.ver = 0;
    const QString text = QStringLiteral("Vertical text that wraps");
    const auto render = [&](int x, int w) {
        QImage surface(64, 40, QImage::Format_ARGB32_Premultiplied);
        surface.fill(Qt::white);
        QPainter painter(&surface);
        VelQControlBaseImpl::drawStyledText(&painter, text, style, x, 0, w, 40, false);
        return surface;
    };
    const QImage expected = render(0, 64);
    QElapsedTimer timer;
    timer.start();
    // The box starts 64 - QWIDGETSIZE_MAX to the left and so ends at x = 64, the same right edge
    // as the small box. Vertical lines start there, which is why the two pictures have to agree.
    const QImage huge = render(64 - QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QVERIFY(timer.elapsed() < 1000 * kSlowdown);
    // The box without width serves as the blank picture. Without this check the comparison below
    // would also pass if neither call drew any text.
    QVERIFY(expected != render(0, 0));
    QCOMPARE(huge, expected);
}

void tst_Robustness::offsetsBeyondTheIntRangeDrawNothing_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<int>("offset");
    enum { IconX, IconY, TextX, TextY };
    QTest::newRow("icon x INT_MAX") << int(IconX) << INT_MAX;
    QTest::newRow("icon y INT_MIN") << int(IconY) << INT_MIN;
    QTest::newRow("text x INT_MAX") << int(TextX) << INT_MAX;
    QTest::newRow("text y INT_MIN") << int(TextY) << INT_MIN;
}

// Document offsets are added to on-screen positions; near the int limits
// the sum must neither wrap onto the surface nor be undefined.
void tst_Robustness::offsetsBeyondTheIntRangeDrawNothing()
{
    QFETCH(int, what);
    QFETCH(int, offset);
    QImage surface(60, 40, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::white);
    const QImage untouched = surface;
    // Placed so that position plus offset leaves the int range.
    const int origin = offset > 0 ? 10 : -10;
    {
        QPainter painter(&surface);
        // Follows the enum of the data function: 0 and 1 are the icon's x and y, 2 and 3 the
        // text's. Only one coordinate gets the offset, and the other keeps its default.
        if (what < 2) {
            VelQIconPlacement placement;
            (what == 0 ? placement.x : placement.y) = offset;
            VelQControlBaseImpl::drawIcon(&painter, QStringLiteral("good.png"), placement, origin, origin, 40, 20);
        } else {
            VelQTextStyle style;
            style.color = Qt::black;
            (what == 2 ? style.x : style.y) = offset;
            VelQControlBaseImpl::drawStyledText(&painter, QStringLiteral("Text"), style, origin, origin, 40, 20,
                                                true);
        }
    }
    QCOMPARE(surface, untouched);
}

void tst_Robustness::controlOffsetsBeyondTheIntRange_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("lookAlike");
    QTest::addColumn<int>("offset");
    const struct
    {
        const char *type;
        const char *key;
        const char *lookAlike; // "attr" keys that drop what the offset moves away
    } rows[] = {
        {"qtbutton", "txtX", R"({"text":""})"},
        {"qtbutton", "txtY", R"({"text":""})"},
        {"qtbutton", "iconX", R"({"hasIcon":false})"},
        {"qtbutton", "iconY", R"({"hasIcon":false})"},
        // The box image's offset moves the text along with it.
        {"qtcheckbox", "iconX", R"({"text":"", "showIcon":false})"},
    };
    for (const auto &row : rows) {
        // Each of the five rows runs with both limits, which makes ten tests, and both the key and
        // the offset appear in the name.
        for (int offset : {INT_MAX, INT_MIN}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(row.type), QLatin1String(row.key))
                                         .arg(offset)))
                << QByteArray(row.type) << QByteArray(row.key) << QByteArray(row.lookAlike) << offset;
        }
    }
}

// The same offsets in a control's "attr": what they move goes off the
// control, and the control looks as if that part were switched off.
void tst_Robustness::controlOffsetsBeyondTheIntRange()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, lookAlike);
    QFETCH(int, offset);
    const auto render = [&](const Json::Value &extra) {
        Json::Value node(Json::objectValue);
        node["type"] = type.constData();
        node["w"] = 60;
        node["h"] = 30;
        Json::Value &attr = node["attr"];
        attr["text"] = "Text";
        attr["iconPath"] = "good.png";
        // Applied after the defaults, so a key given here replaces the text or icon set above.
        for (const std::string &name : extra.getMemberNames())
            attr[name] = extra[name];
        QWidget host;
        host.resize(60, 30);
        QWidget *control = buildNode(node, &host);
        QImage image(host.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        // A control that was not built leaves the image white. That cannot pass unnoticed, because
        // the caller first requires two different configurations to give different pictures.
        if (control)
            control->render(&image);
        return image;
    };
    Json::Value moved(Json::objectValue);
    moved[key.constData()] = offset;
    VelQDocument switchedOff;
    QVERIFY(VelQJson::parseDocument(lookAlike.constData(), std::size_t(lookAlike.size()), switchedOff));
    const QImage expected = render(switchedOff.root()->toJson());
    // Shows that the part in question is visible when nothing is moved. Otherwise a control that
    // never draws its icon would pass the comparison below without the offset doing anything.
    QVERIFY(expected != render(Json::Value(Json::objectValue)));
    QCOMPARE(render(moved), expected);
}

void tst_Robustness::lyingEntrySizesCostNothing_data()
{
    QTest::addColumn<bool>("compressedToo");
    QTest::newRow("uncompressed size") << false;
    QTest::newRow("both sizes") << true;
}

// Size fields that claim up to 2 GB for tiny entries: each such entry is
// dropped at once, not after touching gigabytes.
void tst_Robustness::lyingEntrySizesCostNothing()
{
    QFETCH(bool, compressedToo);
    const QString path = tempPath(QStringLiteral("lying.data"));
    ZipBuilder zip;
    // The third argument alternates, so half of the entries go in each way the builder can store
    // them, and the false sizes are met in both.
    for (int i = 0; i < 60; ++i)
        zip.addFile(QByteArray("e") + QByteArray::number(i) + ".bin", "content of " + QByteArray::number(i), i % 2);
    zip.addFile("keep.txt", "kept whole");
    QVERIFY(zip.write(path));
    QByteArray bytes = fileBytes(path);
    int patched = 0;
    for (int offset : signatureOffsets(bytes, "PK\x01\x02")) {
        // The central header's name follows its 46 fixed bytes.
        if (bytes.mid(offset + 46, 8) != "keep.txt") {
            // 0x7FFFFFF0 is 2147483632, just short of 2 GB. Reserving that for 60 entries would
            // add up to about 120 GB, which the time limit below would show. Only the central
            // records are changed; the local headers keep the true sizes.
            patchLittleEndian(bytes, offset + 24, 0x7FFFFFF0u);
            if (compressedToo)
                patchLittleEndian(bytes, offset + 20, 0x7FFFFF00u);
            ++patched;
        }
    }
    // Makes sure that the search met each central record but the one for keep.txt. A smaller count
    // would leave sound entries in the archive and make the rest of the test mean something else.
    QCOMPARE(patched, 60);
    QVERIFY(writeBytes(path, bytes));

    VelQResourceManager registry;
    QElapsedTimer timer;
    timer.start();
    registry.loadPackage(path);
    QVERIFY(timer.elapsed() < 2000 * kSlowdown);
    QCOMPARE(registry.packageEntryCount(), 1);
    const char *data = nullptr;
    uint32_t size = 0;
    QVERIFY(registry.packageData(QStringLiteral("keep.txt"), data, size));
    QCOMPARE(QByteArray(data, int(size)), QByteArray("kept whole"));
}

// Every paint asks for its images again. A package entry that is no image
// is decoded once (and the reader complains once), while the disk is still
// searched on every request.
void tst_Robustness::undecodablePackageImageIsDecodedOnce()
{
    const QString name = QStringLiteral("robust-late.png");
    const QString path = tempPath(QStringLiteral("late.data"));
    QVERIFY(ZipBuilder().addFile(name.toLatin1(), declaredPng(0, 0)).write(path));
    VelQResourceManager registry;
    registry.loadPackage(path);

    for (int i = 0; i < 5; ++i)
        QVERIFY(!registry.findImage(name));
    // The count must be exactly 1: 0 would mean that the entry was never given to the reader, 5
    // that each request decoded it again. The text is the key under which countMessage() filed the
    // message.
    QCOMPARE(g_messages.value(QStringLiteral("libpng warning: Image width is zero in IHDR")), 1);

    // The disk fallback reads the working directory's images folder: a
    // private one, so that no later run finds this image there.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString previous = QDir::currentPath();
    // The working directory belongs to the whole process, so it is set back right after the lookup
    // and before the result is checked. The image belongs to the registry and can still be read
    // after that.
    QVERIFY(QDir::setCurrent(work.path()));
    QVERIFY(QDir::current().mkpath(QStringLiteral("images")));
    QVERIFY(patternImage(3, 2).save(QStringLiteral("images/") + name));
    const QImage *image = registry.findImage(name);
    QVERIFY(QDir::setCurrent(previous));
    QVERIFY(image);
    QCOMPARE(image->size(), QSize(3, 2));
}

void tst_Robustness::gridHeaderHeightIsBounded_data()
{
    QTest::addColumn<int>("itemHeight");
    QTest::addColumn<int>("expected");
    // Ordinary heights pass through, negative ones become 0 and larger ones stop at
    // QWIDGETSIZE_MAX.
    QTest::newRow("36") << 36 << 36;
    QTest::newRow("negative") << -5 << 0;
    QTest::newRow("INT_MIN") << INT_MIN << 0;
    QTest::newRow("INT_MAX") << INT_MAX << QWIDGETSIZE_MAX;
}

// The header's fixed height within what Qt accepts, without its warnings.
void tst_Robustness::gridHeaderHeightIsBounded()
{
    QFETCH(int, itemHeight);
    QFETCH(int, expected);
    Json::Value node(Json::objectValue);
    node["type"] = "qtdatagrid";
    node["attr"]["itemHeight"] = itemHeight;
    QWidget host;
    auto *grid = qobject_cast<VelQTableView *>(buildNode(node, &host));
    QVERIFY(grid);
    // The limit is read back here, and cleanup() adds the other half of the test: it fails the row
    // if Qt warned about a height outside its range.
    QCOMPARE(grid->horizontalHeader()->maximumHeight(), expected);
}

void tst_Robustness::listSpacingIsBounded_data()
{
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("expected");
    QTest::newRow("7") << 7 << 7;
    QTest::newRow("INT_MAX") << INT_MAX << QWIDGETSIZE_MAX;
    // Negative spacing is kept and limited to the same magnitude, not raised to 0 as the header's
    // height is.
    QTest::newRow("INT_MIN") << INT_MIN << -QWIDGETSIZE_MAX;
}

// Qt insets its item area by the spacing on both sides in int arithmetic.
void tst_Robustness::listSpacingIsBounded()
{
    QFETCH(int, spacing);
    QFETCH(int, expected);
    Json::Value node(Json::objectValue);
    node["type"] = "qtlistview";
    node["w"] = 120;
    node["h"] = 90;
    node["attr"]["spacing"] = spacing;
    QWidget host;
    host.resize(200, 100);
    auto *list = qobject_cast<VelQListView *>(buildNode(node, &host));
    QVERIFY(list);
    QCOMPARE(list->spacing(), expected);
    // Declared after the host, so it is destroyed before the view that shows it; the view lets go
    // of a model when that is destroyed.
    QStandardItemModel model;
    for (int row = 0; row < 5; ++row)
        model.appendRow(new QStandardItem(QStringLiteral("row")));
    list->setModel(&model);
    host.show();
    // Item layout may be put off, so it is forced here to make the arithmetic with the spacing run
    // within this row.
    list->doItemsLayout();
    renderInto(&host, host.size());
}

void tst_Robustness::manySiblingsPaint_data()
{
    QTest::addColumn<int>("siblings");
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("built");

    // Qt paints overlapping siblings one stack frame each: 30,000 buttons in
    // one parent overflowed the stack, and so did 4,000 on each of eight
    // levels when every level's container comes first.
    QTest::newRow("30,000 buttons in one parent") << 30000 << 1 << 1 + 1024;
    // The last column holds the number of controls that are to be built. In the first row that is
    // the container and 1,024 of its 30,000 buttons. In the second it is 4,096 of the 32,008
    // controls in the document: eight containers with 4,000 buttons each.
    QTest::newRow("4,000 siblings eight deep") << 4000 << 8 << 4096;
}

void tst_Robustness::manySiblingsPaint()
{
    QFETCH(int, siblings);
    QFETCH(int, levels);
    QFETCH(int, built);

    QByteArray buttons;
    for (int i = 0; i < siblings; ++i)
        buttons += R"({"type":"qtbutton","name":"b)" + QByteArray::number(i)
            + R"(","x":10,"y":10,"w":80,"h":24,"attr":{"text":"OK"}},)";
    // Takes off the comma after the last button, with which the array would not be valid JSON.
    buttons.chop(1);
    QByteArray content = buttons;
    for (int level = 0; level < levels; ++level) {
        const QByteArray container = R"({"type":"qtcontainer","layout":{"type":1,"x":0,"y":0,"r":0,"b":0},"child":[)"
            + content + "]}";
        // The container is written before the buttons of its level, so it is met first while they
        // are still to come. The outermost level has the container alone.
        content = level + 1 < levels ? container + ',' + buttons : container;
    }
    const QByteArray text = R"({"elements":[)" + content + "]}";
    VelQDocument document;
    QVERIFY(VelQJson::parseDocument(text.constData(), std::size_t(text.size()), document));

    auto window = std::make_unique<VelQWindow>();
    window->resize(400, 300);
    buildElements(*document.root(), window.get());
    resizeAndRender(window.get(), QSize(500, 400));
    resizeAndRender(window.get(), QSize(120, 90));
    int controls = 0;
    // Counts library controls alone, so internal widgets of the window or of Qt do not disturb the
    // number. It also stands in for a check of what buildElements() returned.
    for (QWidget *widget : window->findChildren<QWidget *>())
        controls += asControl(widget) ? 1 : 0;
    QCOMPARE(controls, built);
}

void tst_Robustness::imageNameWithAZeroCharacter_data()
{
    QTest::addColumn<QString>("image");
    QTest::newRow("inside") << QString::fromLatin1("go\0od.png", 8);
    // The length counts the 11 characters of the glyph's name and the zero after them. Without it
    // the conversion would stop at the zero and the test would look up the plain glyph.
    QTest::newRow("after a glyph's name") << QString::fromLatin1("IDB_CHECKED\0", 12);
    QTest::newRow("alone") << QString(QChar(0));
}

// Found by the style fuzz target: "\u0000" in an image name reached the
// disk lookup, and Qt warns about a file name holding a zero character.
// Such a name is no image, wherever it is used.
void tst_Robustness::imageNameWithAZeroCharacter()
{
    QFETCH(QString, image);
    QVERIFY(!VelQResourceManager::instance()->findImage(image));

    QImage surface(40, 30, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::magenta);
    const QImage untouched = surface;
    {
        QPainter painter(&surface);
        VelQSkinStyle skin;
        skin.fillOnly = false;
        skin.img = image;
        VelQControlBaseImpl::drawSkin(&painter, skin, 0, 0, 40, 30);
        VelQControlBaseImpl::drawIcon(&painter, image, VelQIconPlacement(), 0, 0, 40, 30);
    }
    QCOMPARE(surface, untouched);

    Json::Value node(Json::objectValue);
    node["type"] = "qtbutton";
    node["w"] = 40;
    node["h"] = 30;
    // A std::string carries its length, so the zero inside the name gets into the document and
    // through it to the control.
    node["attr"]["iconPath"] = image.toStdString();
    node["attr"]["hasIcon"] = true;
    QWidget host;
    host.resize(40, 30);
    QVERIFY(buildNode(node, &host));
    // Rendering makes the button ask for its icon. A warning about the file name would then be
    // counted, and cleanup() would fail the row.
    renderInto(&host, host.size());
}

QTEST_MAIN(tst_Robustness)
#include "tst_robustness.moc"
