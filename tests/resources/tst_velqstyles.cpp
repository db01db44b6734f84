/*
 * Qt Test cases for turning JSON style entries into skin and text records, for storing and finding
 * those records by name in a resource manager, and for the hex colour, GBK text and font helpers
 * beneath. Records are flattened into maps from field name to text, so one comparison covers a
 * whole record and exposes side effects on its other fields. The first group of tests calls the
 * converters and helpers directly and often takes the result of an empty entry as its baseline.
 * The second group loads a styles array into a manager local to the test and then queries it, so
 * no registry state passes between tests.
 */
#include "resources/velqresourcemanager.h"
#include "resources/velqstyles.h"

#include "testdocument.h"

#include <QTextCodec>
#include <QtTest>

using namespace VelQtLib;
using VelQtTest::parse;
using VelQtTest::node;
using VelQtTest::TestNode;

namespace {

using Fields = QMap<QString, QString>;

// Gives alpha, red, green, blue as lower-case hex without zero padding: QColor(0, 0, 0, 0) becomes
// "0". An invalid colour needs its own word, because its rgba() reads ff000000 and would pass for
// opaque black.
QString rgba(const QColor &c)
{
    return c.isValid() ? QString::number(c.rgba(), 16) : QStringLiteral("invalid");
}

QString flag(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// Every field of a record by name, so a comparison shows which one differs.
Fields fields(const VelQSkinStyle &s)
{
    // QMap equality compares keys as well as values, so the expected maps below must list exactly
    // these names. A member of the record that has no row here goes unnoticed in the whole-record
    // comparisons.
    return {
        {"enabled", flag(s.enabled)},
        {"fillOnly", flag(s.fillOnly)},
        {"color", rgba(s.fill.color)},
        {"gradientColor", rgba(s.fill.gradientColor)},
        {"borderColor", rgba(s.fill.borderColor)},
        {"gradient", flag(s.fill.gradient)},
        {"round", QString::number(s.fill.round)},
        {"borderSize", QString::number(s.fill.borderSize)},
        {"border", flag(s.fill.border)},
        {"leftBorder", flag(s.fill.leftBorder)},
        {"topBorder", flag(s.fill.topBorder)},
        {"rightBorder", flag(s.fill.rightBorder)},
        {"bottomBorder", flag(s.fill.bottomBorder)},
        {"img", s.img},
        {"left", QString::number(s.slices.left)},
        {"right", QString::number(s.slices.right)},
        {"top", QString::number(s.slices.top)},
        {"bottom", QString::number(s.slices.bottom)},
        {"repeatLeft", flag(s.slices.repeatLeft)},
        {"repeatRight", flag(s.slices.repeatRight)},
        {"repeatTop", flag(s.slices.repeatTop)},
        {"repeatBottom", flag(s.slices.repeatBottom)},
        {"repeatCenter", flag(s.slices.repeatCenter)},
    };
}

// Counterpart for text records. Overloading on the record type lets the tests call fields() on
// either kind and compare the resulting maps in the same way.
Fields fields(const VelQTextStyle &t)
{
    return {
        {"bold", flag(t.bold)},
        {"italic", flag(t.italic)},
        {"size", QString::number(t.size)},
        {"underline", flag(t.underline)},
        {"family", t.family},
        {"color", rgba(t.color)},
        {"x", QString::number(t.x)},
        {"y", QString::number(t.y)},
        {"isHor", flag(t.isHor)},
        {"hor", QString::number(t.hor)},
        {"ver", QString::number(t.ver)},
        {"elideMode", QString::number(t.elideMode)},
    };
}

// Runs one entry through its converter without a manager. The type argument alone picks the
// converter, 1 for skin and anything else for text, so the entry needs neither a "type" nor a
// "name" key.
Fields fromEntry(int type, const QByteArray &entry)
{
    const TestNode node = VelQtTest::node(entry);
    return type == 1 ? fields(skinStyleFromJson(node)) : fields(textStyleFromJson(node));
}

const QString kYaHei = QString::fromUtf8("\u5FAE\u8F6F\u96C5\u9ED1");

// These tables hold the keys as written in a document, not the names of the record fields: "clr"
// fills color, and "drawImg" fills fillOnly with the opposite value. They are grouped by the kind
// of value a key expects, and wrongKindKeepsDefault_data() builds its rows from them.
const char *const kSkinBoolKeys[] = {"drawImg", "border", "leftBorder", "topBorder", "rightBorder",
                                     "bottomBorder", "repeatLeft", "repeatTop", "repeatRight",
                                     "repeatBottom", "repeatCenter"};
const char *const kSkinIntKeys[] = {"borderSize", "round"};
const char *const kSkinStringKeys[] = {"clr", "borderclr", "img"};
const char *const kTextBoolKeys[] = {"bold", "italic", "underline", "isHor"};
const char *const kTextIntKeys[] = {"size", "x", "y", "hor", "ver"};
const char *const kTextStringKeys[] = {"clr", "family"};

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot with the suffix _data
// supplies the rows for the slot of the same base name, so the two must be renamed together.
class tst_VelQStyles : public QObject
{
    Q_OBJECT

private slots:
    void skinDefaults();
    void textDefaults();
    void keysReachTheirFields_data();
    void keysReachTheirFields();
    void wrongKindKeepsDefault_data();
    void wrongKindKeepsDefault();
    void margin_data();
    void margin();
    void parseHexColor_data();
    void parseHexColor();
    void skinAndTextColours_data();
    void skinAndTextColours();
    void fromGbk();
    void gbkTable_data();
    void gbkTable();
    void fontFromTextStyle_data();
    void fontFromTextStyle();

    // From here on the entries go through a VelQResourceManager, so type, name and lookup rules
    // come into play as well.
    void entryTypes_data();
    void entryTypes();
    void nameResolution_data();
    void nameResolution();
    void namesAreExact();
    void brokenEntryStillLoads();
    void stylesNotAnArray();
    void emptyNames();
    void findSkinStyleCopiesAndEnables();
    void recordsByReferenceMatchCopies_data();
    void recordsByReferenceMatchCopies();
    void lookupMissKeepsRecord();
};

// A skin record has two sets of defaults: those of the constructor and those of an entry without
// keys. Both are pinned, since a caller may start from either.
void tst_VelQStyles::skinDefaults()
{
    const Fields constructed{
        {"enabled", "true"}, {"fillOnly", "true"}, {"color", "ffffffff"}, {"gradientColor", "ffffffff"},
        {"borderColor", "ff808080"}, {"gradient", "false"}, {"round", "0"}, {"borderSize", "0"},
        {"border", "true"}, {"leftBorder", "true"}, {"topBorder", "true"}, {"rightBorder", "true"},
        {"bottomBorder", "true"}, {"img", ""}, {"left", "0"}, {"right", "0"}, {"top", "0"},
        {"bottom", "0"}, {"repeatLeft", "false"}, {"repeatRight", "false"}, {"repeatTop", "false"},
        {"repeatBottom", "false"}, {"repeatCenter", "false"},
    };
    QCOMPARE(fields(VelQSkinStyle()), constructed);

    // A document entry differs where a key is absent: it paints its image,
    // its border colour is white, the border is off but one pixel wide.
    Fields absent = constructed;
    // Starting from a copy of the constructed values means that the fields not changed here must
    // be equal in both cases.
    absent["fillOnly"] = "false";
    absent["borderColor"] = "ffffffff";
    absent["borderSize"] = "1";
    absent["border"] = "false";
    QCOMPARE(fromEntry(1, "{}"), absent);
}

void tst_VelQStyles::textDefaults()
{
    // The constructor leaves the colour invalid, whereas an entry without "clr" yields a valid
    // opaque white.
    const Fields constructed{
        {"bold", "false"}, {"italic", "false"}, {"size", "12"}, {"underline", "false"},
        {"family", "Airal"}, {"color", "invalid"}, {"x", "0"}, {"y", "0"}, {"isHor", "true"},
        {"hor", "0"}, {"ver", "1"}, {"elideMode", "1"},
    };
    QCOMPARE(fields(VelQTextStyle()), constructed);

    Fields absent = constructed;
    // Family and colour are the only two text fields where an empty entry departs from the
    // constructor.
    absent["family"] = kYaHei;
    absent["color"] = "ffffffff";
    QCOMPARE(fromEntry(2, "{}"), absent);
}

// Each row gives one key, the field it should change and that field's new value in the text form
// fields() produces. The values differ from the defaults of an empty entry where the key counts;
// otherwise a row would pass even if the key were ignored.
void tst_VelQStyles::keysReachTheirFields_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");

    // The key is stored inverted: not drawing the image means fill only. The next row shows that
    // the number 0 serves as false.
    QTest::newRow("drawImg false") << 1 << QByteArray(R"({"drawImg": false})") << "fillOnly" << "true";
    QTest::newRow("drawImg 0") << 1 << QByteArray(R"({"drawImg": 0})") << "fillOnly" << "true";
    QTest::newRow("clr") << 1 << QByteArray(R"({"clr": "11223344"})") << "color" << "11223344";
    QTest::newRow("borderclr") << 1 << QByteArray(R"({"borderclr": "ff102030"})") << "borderColor" << "ff102030";
    QTest::newRow("border") << 1 << QByteArray(R"({"border": true})") << "border" << "true";
    QTest::newRow("borderSize") << 1 << QByteArray(R"({"borderSize": 3})") << "borderSize" << "3";
    QTest::newRow("round") << 1 << QByteArray(R"({"round": 6})") << "round" << "6";
    // Reals lose their fraction and are not rounded, so 6.8 gives 6.
    QTest::newRow("round real") << 1 << QByteArray(R"({"round": 6.8})") << "round" << "6";
    // The single sides are on by default, so false is the value that proves the key is read. The
    // repeat flags below are off by default and are tested with true.
    for (const char *key : {"leftBorder", "topBorder", "rightBorder", "bottomBorder"})
        QTest::newRow(key) << 1 << QByteArray("{\"") + key + "\": false}" << key << "false";
    for (const char *key : {"repeatLeft", "repeatTop", "repeatRight", "repeatBottom", "repeatCenter"})
        QTest::newRow(key) << 1 << QByteArray("{\"") + key + "\": true}" << key << "true";
    QTest::newRow("img") << 1 << QByteArray(R"({"img": "skin/btn.png"})") << "img" << "skin/btn.png";
    // Image paths are read as UTF-8, here the three bytes of U+56FE, while the family name further
    // down is read as GBK.
    QTest::newRow("img utf-8") << 1 << QByteArray("{\"img\": \"\xE5\x9B\xBE.png\"}") << "img"
                               << QString::fromUtf8("\u56FE.png");

    QTest::newRow("bold") << 2 << QByteArray(R"({"bold": true})") << "bold" << "true";
    QTest::newRow("italic") << 2 << QByteArray(R"({"italic": true})") << "italic" << "true";
    QTest::newRow("underline") << 2 << QByteArray(R"({"underline": true})") << "underline" << "true";
    QTest::newRow("isHor") << 2 << QByteArray(R"({"isHor": false})") << "isHor" << "false";
    QTest::newRow("size") << 2 << QByteArray(R"({"size": 20})") << "size" << "20";
    QTest::newRow("x") << 2 << QByteArray(R"({"x": -3})") << "x" << "-3";
    QTest::newRow("y") << 2 << QByteArray(R"({"y": 4})") << "y" << "4";
    QTest::newRow("hor") << 2 << QByteArray(R"({"hor": 2})") << "hor" << "2";
    QTest::newRow("ver") << 2 << QByteArray(R"({"ver": 0})") << "ver" << "0";
    // Text colours are forced opaque: the alpha byte 00 in the document becomes ff. The skin row
    // "clr" above keeps its alpha of 11.
    QTest::newRow("text clr") << 2 << QByteArray(R"({"clr": "00123456"})") << "color" << "ff123456";
    QTest::newRow("family ascii") << 2 << QByteArray(R"({"family": "Arial"})") << "family" << "Arial";
    // Display texts are raw GBK bytes in the document: 宋体.
    QTest::newRow("family gbk") << 2 << QByteArray("{\"family\": \"\xCB\xCE\xCC\xE5\"}") << "family"
                                << QString::fromUtf8("\u5B8B\u4F53");
    // The constructed value 1 stays, whatever the entry says.
    QTest::newRow("elideMode is not a key") << 2 << QByteArray(R"({"elideMode": 3})") << "elideMode" << "1";
}

void tst_VelQStyles::keysReachTheirFields()
{
    QFETCH(int, type);
    QFETCH(QByteArray, entry);
    QFETCH(QString, field);
    QFETCH(QString, value);

    Fields expected = fromEntry(type, "{}");
    // Catches a mistyped field name in a row. Without this check operator[] would quietly add a
    // new key to the expected map.
    QVERIFY(expected.contains(field));
    expected[field] = value;
    // The whole record is compared, so a key that also disturbs a second field fails here.
    QCOMPARE(fromEntry(type, entry), expected);
}

// Gives the known keys values of a JSON kind they do not accept. Booleans are not among the bad
// numbers, because JsonCpp converts true to 1 and false to 0.
void tst_VelQStyles::wrongKindKeepsDefault_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("entry");

    const QByteArray notNumber[] = {"\"1\"", "[1]", "{\"a\": 1}"};
    const QByteArray notString[] = {"7", "true", "[\"ffffffff\"]", "{\"a\": \"b\"}"};
    // Builds a one-key entry, for example {"round": [1]} from add(1, "round", "[1]"). The entry
    // doubles as the row name, so a failure shows the JSON at once; newRow() copies the name, so
    // the local byte array may go.
    auto add = [](int type, const char *key, const QByteArray &value) {
        const QByteArray entry = QByteArray("{\"") + key + "\": " + value + "}";
        QTest::newRow(entry.constData()) << type << entry;
    };
    // Three values times 22 keys make 66 rows here; the string loop adds 4 times 5, and the margin
    // loop 4 more.
    for (const QByteArray &v : notNumber) {
        for (const char *key : kSkinBoolKeys)
            add(1, key, v);
        for (const char *key : kSkinIntKeys)
            add(1, key, v);
        for (const char *key : kTextBoolKeys)
            add(2, key, v);
        for (const char *key : kTextIntKeys)
            add(2, key, v);
    }
    for (const QByteArray &v : notString) {
        for (const char *key : kSkinStringKeys)
            add(1, key, v);
        for (const char *key : kTextStringKeys)
            add(2, key, v);
    }
    // "margin" accepts nothing but an array. An object does not pass as one even when its key
    // looks like an index.
    for (const QByteArray &v : {QByteArray("5"), QByteArray("\"1,2,3,4\""), QByteArray("{\"0\": 1}"), QByteArray("null")})
        add(1, "margin", v);
}

void tst_VelQStyles::wrongKindKeepsDefault()
{
    QFETCH(int, type);
    QFETCH(QByteArray, entry);
    // The baseline is the empty entry and not the constructed record: "clr": 7 must leave ffffffff
    // in a text record, not an invalid colour.
    QCOMPARE(fromEntry(type, entry), fromEntry(type, "{}"));
}

// Elements are taken by position, clockwise from the top. Missing ones read as 0, and those past
// the fourth are dropped.
void tst_VelQStyles::margin_data()
{
    QTest::addColumn<QByteArray>("margin");
    QTest::addColumn<QVector<int>>("topRightBottomLeft");

    QTest::newRow("four") << QByteArray("[1, 2, 3, 4]") << QVector<int>{1, 2, 3, 4};
    QTest::newRow("one") << QByteArray("[5]") << QVector<int>{5, 0, 0, 0};
    QTest::newRow("empty") << QByteArray("[]") << QVector<int>{0, 0, 0, 0};
    QTest::newRow("extra elements ignored") << QByteArray("[1, 2, 3, 4, 5]") << QVector<int>{1, 2, 3, 4};
    // A bad element costs only its own side; the others keep their values and their positions.
    QTest::newRow("bad element reads 0") << QByteArray("[\"9\", 2, null, 4]") << QVector<int>{0, 2, 0, 4};
    // Truncation goes toward zero, so -2.5 becomes -2 and not -3.
    QTest::newRow("reals truncate") << QByteArray("[1.9, -2.5, 3, 4]") << QVector<int>{1, -2, 3, 4};
}

void tst_VelQStyles::margin()
{
    QFETCH(QByteArray, margin);
    QFETCH(QVector<int>, topRightBottomLeft);

    const VelQSkinStyle skin = skinStyleFromJson(node("{\"margin\": " + margin + "}"));
    QCOMPARE(skin.slices.top, topRightBottomLeft[0]);
    QCOMPARE(skin.slices.right, topRightBottomLeft[1]);
    QCOMPARE(skin.slices.bottom, topRightBottomLeft[2]);
    QCOMPARE(skin.slices.left, topRightBottomLeft[3]);
}

// The expected number holds alpha in its top byte, then red, green and blue. Parsing skips leading
// blanks, accepts a sign and a 0x prefix, and ends at the first character that is no hex digit.
void tst_VelQStyles::parseHexColor_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("value");

    QTest::newRow("opaque white") << QByteArray("ffffffff") << 0xFFFFFFFFu;
    // Digits fill from the right, so six of them leave the alpha byte at 0.
    QTest::newRow("six digits") << QByteArray("ff0000") << 0x00FF0000u;
    QTest::newRow("upper case") << QByteArray("80ABCDEF") << 0x80ABCDEFu;
    QTest::newRow("empty") << QByteArray() << 0u;
    QTest::newRow("no digits") << QByteArray("zz") << 0u;
    QTest::newRow("stops at non-digit") << QByteArray("12zz34") << 0x12u;
    QTest::newRow("0x prefix") << QByteArray("0x1A2B") << 0x1A2Bu;
    QTest::newRow("0X prefix") << QByteArray("0XfF") << 0xFFu;
    QTest::newRow("prefix without digits") << QByteArray("0x") << 0u;
    QTest::newRow("leading blanks") << QByteArray(" \t\n 0xff00ff00") << 0xFF00FF00u;
    QTest::newRow("trailing blanks") << QByteArray("ff ") << 0xFFu;
    QTest::newRow("blank inside") << QByteArray("ff ff") << 0xFFu;
    QTest::newRow("plus sign") << QByteArray("+10") << 0x10u;
    // This is 2 to the power of 32, one more than fits. The result stays at the maximum instead of
    // wrapping to 0.
    QTest::newRow("above 32 bits") << QByteArray("100000000") << 0xFFFFFFFFu;
    QTest::newRow("above 64 bits") << QByteArray("ffffffffffffffffffffff") << 0xFFFFFFFFu;
    // Overflow depends on the value and not on the number of digits.
    QTest::newRow("leading zeros") << QByteArray("00000000000000000000ff") << 0xFFu;
    // A negative number is taken modulo 2 to the power of 32: 4294967296 - 2 is FFFFFFFE.
    QTest::newRow("negative wraps in 32 bits") << QByteArray("-2") << 0xFFFFFFFEu;
    QTest::newRow("negative one") << QByteArray("-1") << 0xFFFFFFFFu;
    // The magnitude alone is already too large, so the maximum is returned and the sign has no
    // effect. Plain wrapping would give 0.
    QTest::newRow("negative beyond 32 bits") << QByteArray("-100000000") << 0xFFFFFFFFu;
    QTest::newRow("sign without digits") << QByteArray("-g") << 0u;
}

void tst_VelQStyles::parseHexColor()
{
    QFETCH(QByteArray, text);
    QFETCH(uint, value);
    // The qualifier is needed: inside the class the bare name finds the test slot, which hides the
    // library function. The same holds for fromGbk() and fontFromTextStyle() below.
    QCOMPARE(VelQtLib::parseHexColor(text.toStdString()), value);
    // colorFromHex() sets the alpha byte to ff whatever the text says, so "ff0000" gives ffff0000.
    QCOMPARE(colorFromHex(text.toStdString()).rgba(), value | 0xFF000000u);
}

// The same text gives two colours: skins keep the alpha byte as written, text drops it. "ff0000"
// is therefore fully transparent red for a skin and opaque red for text.
void tst_VelQStyles::skinAndTextColours_data()
{
    QTest::addColumn<QByteArray>("clr");
    QTest::addColumn<QColor>("skin");
    QTest::addColumn<QColor>("text");

    QTest::newRow("half-transparent black") << QByteArray("80000000") << QColor(0, 0, 0, 128) << QColor(0, 0, 0);
    QTest::newRow("no alpha byte") << QByteArray("ff0000") << QColor(255, 0, 0, 0) << QColor(255, 0, 0);
    QTest::newRow("no digits") << QByteArray("none") << QColor(0, 0, 0, 0) << QColor(0, 0, 0);
    QTest::newRow("opaque") << QByteArray("ff336699") << QColor(0x33, 0x66, 0x99) << QColor(0x33, 0x66, 0x99);
}

void tst_VelQStyles::skinAndTextColours()
{
    QFETCH(QByteArray, clr);
    QFETCH(QColor, skin);
    QFETCH(QColor, text);

    // One entry carries both colour keys and goes through both converters, so the fill, the border
    // and the text colour all come from the same input.
    const TestNode entry = node("{\"clr\": \"" + clr + "\", \"borderclr\": \"" + clr + "\"}");
    const VelQSkinStyle s = skinStyleFromJson(entry);
    QCOMPARE(s.fill.color.rgba(), skin.rgba());
    QCOMPARE(s.fill.borderColor.rgba(), skin.rgba());
    QCOMPARE(textStyleFromJson(entry).color.rgba(), text.rgba());
}

void tst_VelQStyles::fromGbk()
{
    // Two bytes for each character: CE A2, C8 ED, D1 C5 and BA DA give the four characters of the
    // default family.
    QCOMPARE(VelQtLib::fromGbk("\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA"), kYaHei);
    QCOMPARE(VelQtLib::fromGbk(std::string("\xC4\xE3\xBA\xC3 ok")), QString::fromUtf8("\u4F60\u597D ok"));
    QCOMPARE(VelQtLib::fromGbk("Arial"), QStringLiteral("Arial"));

    // Pure ASCII reads as the codec reads it, byte by byte and as a whole,
    // and so does ASCII with a GBK character at either end.
    QTextCodec *const codec = QTextCodec::codecForName("GBK");
    QVERIFY(codec);
    QByteArray ascii;
    // Starts at 1 because a zero byte would end the C string.
    for (int c = 1; c < 0x80; ++c) {
        const char single[2] = {char(c), 0};
        QCOMPARE(VelQtLib::fromGbk(single), codec->toUnicode(single));
        ascii += char(c);
    }
    QCOMPARE(VelQtLib::fromGbk(ascii.constData()), codec->toUnicode(ascii));
    // The ASCII run is tried with a two-byte character after it and before it, then with the
    // single byte 0x80 after it. A shortcut for plain ASCII must therefore notice a high byte at
    // either end of the text.
    for (const QByteArray &mixed : {ascii + "\xC4\xE3", QByteArray("\xC4\xE3") + ascii, ascii + "\x80"})
        QCOMPARE(VelQtLib::fromGbk(mixed.constData()), codec->toUnicode(mixed));
    // The std::string overload also stops at the first zero byte, so five bytes give two
    // characters.
    QCOMPARE(VelQtLib::fromGbk(std::string("ab\0cd", 5)), QStringLiteral("ab"));
    // A null pointer is valid input and gives an empty string.
    QVERIFY(VelQtLib::fromGbk(static_cast<const char *>(nullptr)).isEmpty());
    QVERIFY(VelQtLib::fromGbk(std::string()).isEmpty());
}

// What GBK bytes decode to, written out rather than asked of a codec: the
// Qt 5 and the Qt 6 builds (whose QTextCodec is Core5Compat's) must both
// give exactly this, faults and private-use mappings included.
void tst_VelQStyles::gbkTable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // Builds the expected text from UTF-16 code units. This keeps private-use characters and
    // U+FFFD readable in the rows and independent of the source encoding.
    const auto units = [](std::initializer_list<char16_t> codes) {
        QString text;
        for (const char16_t code : codes)
            text += QChar(code);
        return text;
    };
    QTest::newRow("GB2312 hanzi") << QByteArray("\xC4\xE3\xBA\xC3") << units({0x4F60, 0x597D});
    QTest::newRow("YaHei") << QByteArray("\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA") << units({0x5FAE, 0x8F6F, 0x96C5, 0x9ED1});
    QTest::newRow("mixed with ASCII") << QByteArray("ok \xC4\xE3!") << units({'o', 'k', ' ', 0x4F60, '!'});
    QTest::newRow("GBK extension, first") << QByteArray("\x81\x40") << units({0x4E02});
    QTest::newRow("GBK extension, last row") << QByteArray("\xFE\x4F") << units({0xFA29});
    // The second byte is also the ASCII letter a, yet it belongs to the character. Bytes below
    // 0x80 may be read as ASCII only where no lead byte precedes them.
    QTest::newRow("trail byte below 0x80") << QByteArray("\xC4\x61") << units({0x8176});
    QTest::newRow("ideographic space") << QByteArray("\xA1\xA1") << units({0x3000});
    QTest::newRow("middle dot") << QByteArray("\xA1\xA4") << units({0x00B7});
    QTest::newRow("em dash") << QByteArray("\xA1\xAA") << units({0x2014});
    QTest::newRow("fullwidth yuan") << QByteArray("\xA3\xA4") << units({0xFFE5});
    QTest::newRow("euro sign") << QByteArray("\x80") << units({0x20AC});
    QTest::newRow("user-defined area") << QByteArray("\xAA\xA1") << units({0xE000});
    QTest::newRow("unassigned, private use") << QByteArray("\xA2\xE3") << units({0xE76C});
    // This byte maps to a private-use character and not to the replacement character U+FFFD.
    QTest::newRow("lone 0xFF") << QByteArray("\xFF") << units({0xF8F5});
    // Only the lead byte is replaced. The byte after it is read again on its own, so the blank
    // survives.
    QTest::newRow("bad trail byte") << QByteArray("\x81\x20x") << units({0xFFFD, ' ', 'x'});
    // A lead byte at the very end vanishes without a replacement character, unlike one followed by
    // a bad byte.
    QTest::newRow("cut after a lead byte") << QByteArray("ab\xC4") << units({'a', 'b'});
    // The rule for a bad trail byte applies twice: 81 fails before 30, which then reads as the
    // digit 0.
    QTest::newRow("GB18030 four bytes are no GBK") << QByteArray("\x81\x30\x81\x30") << units({0xFFFD, '0', 0xFFFD, '0'});
}

void tst_VelQStyles::gbkTable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // The overloads for C strings and std::string must agree on each row.
    QCOMPARE(VelQtLib::fromGbk(bytes.constData()), text);
    QCOMPARE(VelQtLib::fromGbk(bytes.toStdString()), text);
}

void tst_VelQStyles::fontFromTextStyle_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<int>("size");

    QTest::newRow("plain") << false << false << false << 12;
    QTest::newRow("bold") << true << false << false << 14;
    QTest::newRow("italic underlined") << false << true << true << 9;
}

void tst_VelQStyles::fontFromTextStyle()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(int, size);

    VelQTextStyle style;
    style.bold = bold;
    style.italic = italic;
    style.underline = underline;
    style.size = size;
    // QFont::family() returns the requested name and not the font finally matched, so no such font
    // has to be installed.
    style.family = QStringLiteral("Sans Test");
    const QFont font = VelQtLib::fontFromTextStyle(style);
    // The size must be set in pixels; a font sized in points reports a pixel size of -1.
    QCOMPARE(font.pixelSize(), size);
    QCOMPARE(font.family(), style.family);
    // weight() returns an int in Qt 5 and an enum in Qt 6, and the casts let the comparison
    // compile with both.
    QCOMPARE(int(font.weight()), int(bold ? QFont::Bold : QFont::Normal));
    QCOMPARE(font.style(), italic ? QFont::StyleItalic : QFont::StyleNormal);
    QCOMPARE(font.underline(), underline);
}

// The first column is a fragment of JSON with its trailing comma, so an empty one means the key is
// absent. The two flags tell in which table the entry should be found.
void tst_VelQStyles::entryTypes_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("skin");
    QTest::addColumn<bool>("text");

    QTest::newRow("1") << QByteArray("\"type\": 1,") << true << false;
    QTest::newRow("2") << QByteArray("\"type\": 2,") << false << true;
    QTest::newRow("absent") << QByteArray() << false << false;
    QTest::newRow("0") << QByteArray("\"type\": 0,") << false << false;
    QTest::newRow("3") << QByteArray("\"type\": 3,") << false << false;
    QTest::newRow("-1") << QByteArray("\"type\": -1,") << false << false;
    // This is 2 to the power of 32 plus 1. Cut to 32 bits it would be 1 and make the entry a skin,
    // so the range has to be checked before the conversion.
    QTest::newRow("4294967297") << QByteArray("\"type\": 4294967297,") << false << false;
    QTest::newRow("string") << QByteArray("\"type\": \"1\",") << false << false;
    QTest::newRow("array") << QByteArray("\"type\": [1],") << false << false;
    QTest::newRow("null") << QByteArray("\"type\": null,") << false << false;
    // JsonCpp's integer conversion of other number kinds.
    QTest::newRow("real 2.0") << QByteArray("\"type\": 2.0,") << false << true;
    QTest::newRow("true") << QByteArray("\"type\": true,") << true << false;
}

void tst_VelQStyles::entryTypes()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, skin);
    QFETCH(bool, text);

    VelQResourceManager manager;
    // Loading reports success even when the entry has no usable type and is stored in neither
    // table.
    QVERIFY(manager.loadStyles(parse("[{" + type + " \"name\": \"s\"}]")));
    VelQSkinStyle skinOut;
    VelQTextStyle textOut;
    // The same name is looked up in both tables, which also shows that a skin entry does not turn
    // up as text or the reverse.
    QCOMPARE(manager.findSkinStyle(QStringLiteral("s"), skinOut), skin);
    QCOMPARE(manager.findTextStyle(QStringLiteral("s"), textOut), text);
}

void tst_VelQStyles::nameResolution_data()
{
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<QString>("skinName");
    QTest::addColumn<int>("round");
    QTest::addColumn<QString>("textName");
    QTest::addColumn<int>("size");

    // A later entry of the same kind and name does not replace the earlier one: round stays 1 and
    // size stays 10.
    QTest::newRow("first of equal names wins") << QByteArray(R"([
        {"type": 1, "name": "btn", "round": 1},
        {"type": 2, "name": "lbl", "size": 10},
        {"type": 1, "name": "btn", "round": 2},
        {"type": 2, "name": "lbl", "size": 20}
    ])") << "btn" << 1 << "lbl" << 10;
    QTest::newRow("skin and text tables are separate") << QByteArray(R"([
        {"type": 1, "name": "same", "round": 7},
        {"type": 2, "name": "same", "size": 17}
    ])") << "same" << 7 << "same" << 17;
}

void tst_VelQStyles::nameResolution()
{
    QFETCH(QByteArray, styles);
    QFETCH(QString, skinName);
    QFETCH(int, round);
    QFETCH(QString, textName);
    QFETCH(int, size);

    VelQResourceManager manager;
    manager.loadStyles(parse(styles));
    VelQSkinStyle skin;
    VelQTextStyle text;
    QVERIFY(manager.findSkinStyle(skinName, skin));
    QVERIFY(manager.findTextStyle(textName, text));
    QCOMPARE(skin.fill.round, round);
    QCOMPARE(text.size, size);
}

void tst_VelQStyles::namesAreExact()
{
    VelQResourceManager manager;
    // The second name is the UTF-8 form of U+6807 U+9898. Names are decoded as UTF-8, as image
    // paths are, and not as GBK.
    manager.loadStyles(parse("[{\"type\": 1, \"name\": \"Btn\"}, {\"type\": 2, \"name\": \"\xE6\xA0\x87\xE9\xA2\x98\"}]"));
    VelQSkinStyle skin;
    VelQTextStyle text;
    QVERIFY(manager.findSkinStyle(QStringLiteral("Btn"), skin));
    // Lookup neither folds case nor trims blanks.
    QVERIFY(!manager.findSkinStyle(QStringLiteral("btn"), skin));
    QVERIFY(!manager.findSkinStyle(QStringLiteral("Btn "), skin));
    QVERIFY(manager.findTextStyle(QString::fromUtf8("\u6807\u9898"), text));
}

void tst_VelQStyles::brokenEntryStillLoads()
{
    VelQResourceManager manager;
    // Array elements that are not objects are passed over. Inside an object each bad value falls
    // back on its own, so "leftBorder" and "y", the two well-formed settings of the bad entries,
    // must still take effect.
    manager.loadStyles(parse(R"([
        5, "text", null, [],
        {"type": 1, "name": "bad", "clr": 5, "border": "yes", "borderSize": "3", "round": [1],
         "img": 7, "margin": {"top": 1}, "drawImg": "no", "leftBorder": false},
        {"type": 2, "name": "bad", "size": "20", "bold": "true", "family": 3, "clr": true,
         "x": {}, "y": 4},
        {"type": 1, "name": "after", "round": 3}
    ])"));

    VelQSkinStyle skin;
    QVERIFY(manager.findSkinStyle(QStringLiteral("bad"), skin));
    Fields expectedSkin = fromEntry(1, "{}");
    expectedSkin["leftBorder"] = "false";
    QCOMPARE(fields(skin), expectedSkin);

    VelQTextStyle text;
    QVERIFY(manager.findTextStyle(QStringLiteral("bad"), text));
    Fields expectedText = fromEntry(2, "{}");
    expectedText["y"] = "4";
    QCOMPARE(fields(text), expectedText);

    // Proves that loading went on past the bad entries. The record from the first lookup is
    // reused, since a hit on a stored style overwrites it.
    QVERIFY(manager.findSkinStyle(QStringLiteral("after"), skin));
    QCOMPARE(skin.fill.round, 3);
}

// A root that is not an array loads as an empty set of styles and still returns true. A single
// object is not taken for a list of one, although it looks like a valid entry.
void tst_VelQStyles::stylesNotAnArray()
{
    VelQResourceManager manager;
    QVERIFY(manager.loadStyles(parse(R"({"type": 1, "name": "obj"})")));
    QVERIFY(manager.loadStyles(Json::Value("text")));
    QVERIFY(manager.loadStyles(Json::Value()));
    VelQSkinStyle skin;
    QVERIFY(!manager.findSkinStyle(QStringLiteral("obj"), skin));
}

void tst_VelQStyles::emptyNames()
{
    VelQResourceManager manager;
    manager.loadStyles(parse(R"([
        {"type": 1, "round": 4},
        {"type": 1, "name": 12, "round": 5},
        {"type": 1, "name": "empty", "round": 9, "clr": "ff00ff00"}
    ])"));

    // Unnamed (or wrongly named) entries go under the empty name.
    VelQSkinStyle unnamed;
    QVERIFY(manager.findSkinStyle(QString(), unnamed));
    // The entry without a name and the one named 12 share the empty name, and the first of them
    // wins: 4 and not 5.
    QCOMPARE(unnamed.fill.round, 4);

    // "empty" and "emptyRect" switch a surface off and keep the rest of the
    // caller's record, whether or not the table has such an entry.
    for (const QString &name : {QStringLiteral("empty"), QStringLiteral("emptyRect")}) {
        // The stored "empty" entry has round 9 and a green fill. Neither may reach this record:
        // only enabled changes, while round 2 and the image stay as the caller set them.
        VelQSkinStyle mine;
        mine.fill.round = 2;
        mine.img = QStringLiteral("keep.png");
        QVERIFY(manager.findSkinStyle(name, mine));
        QVERIFY(!mine.enabled);
        Fields expected = fields(VelQSkinStyle());
        expected["enabled"] = "false";
        expected["round"] = "2";
        expected["img"] = "keep.png";
        QCOMPARE(fields(mine), expected);
    }
    // The two names work without any styles loaded. "Empty" with a capital is an ordinary unknown
    // name.
    VelQResourceManager bare;
    VelQSkinStyle mine;
    QVERIFY(bare.findSkinStyle(QStringLiteral("emptyRect"), mine));
    QVERIFY(!mine.enabled);
    QVERIFY(!bare.findSkinStyle(QStringLiteral("Empty"), mine));
}

void tst_VelQStyles::findSkinStyleCopiesAndEnables()
{
    VelQResourceManager manager;
    manager.loadStyles(parse(R"([{"type": 1, "name": "panel", "img": "p.png", "margin": [1, 2, 3, 4]}])"));
    VelQSkinStyle mine;
    // Both fields are set to values the stored style does not have. A hit replaces the whole
    // record, so enabled returns to true and round to 0 instead of keeping 8.
    mine.enabled = false;
    mine.fill.round = 8;
    QVERIFY(manager.findSkinStyle(QStringLiteral("panel"), mine));
    Fields expected = fromEntry(1, R"({"img": "p.png", "margin": [1, 2, 3, 4]})");
    QCOMPARE(fields(mine), expected);
}

// Covers names found in both tables, in one or in neither, and the two special names. The entry
// called "empty" in the styles below must lose to the built-in meaning in both kinds of lookup.
void tst_VelQStyles::recordsByReferenceMatchCopies_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("stored skin and text") << QStringLiteral("panel");
    QTest::newRow("skin only") << QStringLiteral("skinOnly");
    QTest::newRow("text only") << QStringLiteral("textOnly");
    QTest::newRow("empty, also defined") << QStringLiteral("empty");
    QTest::newRow("emptyRect") << QStringLiteral("emptyRect");
    QTest::newRow("other case") << QStringLiteral("Panel");
    QTest::newRow("unknown") << QStringLiteral("nope");
    QTest::newRow("no name") << QString();
}

void tst_VelQStyles::recordsByReferenceMatchCopies()
{
    // The records the controls copy straight from the registry are the
    // ones findSkinStyle() and findTextStyle() give a fresh record.
    QFETCH(QString, name);
    VelQResourceManager manager;
    manager.loadStyles(parse(R"([
        {"type": 1, "name": "panel", "img": "p.png", "margin": [1, 2, 3, 4], "round": 5, "drawImg": false},
        {"type": 2, "name": "panel", "size": 15, "bold": true, "clr": "123456"},
        {"type": 1, "name": "skinOnly", "clr": "80ff0000", "border": true},
        {"type": 2, "name": "textOnly", "family": "Mono", "hor": 2},
        {"type": 1, "name": "empty", "clr": "ff00ff00"}
    ])"));
    // The record must be fresh: for "empty" and "emptyRect" findSkinStyle() keeps the caller's
    // values, so a used record would differ from the one skinStyle() points to.
    VelQSkinStyle skin;
    const bool skinFound = manager.findSkinStyle(name, skin);
    const VelQSkinStyle *skinRecord = manager.skinStyle(name);
    // skinStyle() and textStyle() report a miss with a null pointer where the find functions
    // return false.
    QCOMPARE(skinRecord != nullptr, skinFound);
    if (skinRecord)
        QCOMPARE(fields(*skinRecord), fields(skin));
    VelQTextStyle text;
    const bool textFound = manager.findTextStyle(name, text);
    const VelQTextStyle *textRecord = manager.textStyle(name);
    QCOMPARE(textRecord != nullptr, textFound);
    if (textRecord)
        QCOMPARE(fields(*textRecord), fields(text));

    // Gone with the styles.
    manager.clear();
    // Asks the manager again after clear() and leaves the pointers fetched earlier alone.
    QVERIFY(!manager.textStyle(QStringLiteral("panel")));
    QVERIFY(!manager.skinStyle(QStringLiteral("skinOnly")));
}

void tst_VelQStyles::lookupMissKeepsRecord()
{
    VelQResourceManager manager;
    // Each name exists only in the other table, so the lookups below miss because of the kind and
    // not because the name is unknown.
    manager.loadStyles(parse(R"([{"type": 1, "name": "a"}, {"type": 2, "name": "b"}])"));

    VelQSkinStyle skin;
    // The values differ from the constructor's, so a lookup that reset the record before failing
    // would show up in the comparison.
    skin.enabled = false;
    skin.fill.round = 3;
    const Fields skinBefore = fields(skin);
    QVERIFY(!manager.findSkinStyle(QStringLiteral("b"), skin));
    QCOMPARE(fields(skin), skinBefore);

    VelQTextStyle text;
    text.size = 30;
    const Fields textBefore = fields(text);
    QVERIFY(!manager.findTextStyle(QStringLiteral("a"), text));
    QCOMPARE(fields(text), textBefore);
}

QTEST_MAIN(tst_VelQStyles)
#include "tst_velqstyles.moc"
