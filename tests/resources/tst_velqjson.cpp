/*
 * Checks VelQJson's typed readers and its parser, partly against tables of expected values and
 * partly against JsonCpp. In the conversion tests holder() wraps a row's JSON text as the member
 * "v", and the test reads it into a variable preset to a marker, so a refused value shows as the
 * marker left in place. The parser is compared with Json::Reader by readerDifference(), which
 * wants the same verdict and, where both accept, the same tree. Other tests install a
 * VelQDiagnosticsSink for one block through a VelQDiagnosticsScope, to check what a read reports
 * and that listening does not change what it returns. The test object has no fields, so a test
 * depends on nothing an earlier one did.
 */
#include "resources/velqdiagnostics.h"
#include "resources/velqjson.h"

#include "nodecomparison.h"
#include "testdocument.h"

#include <QtTest>

#include <json/reader.h>

#include <climits>
#include <cstring>
#include <exception>
#include <limits>

using namespace VelQtLib;
using VelQtTest::node;
using VelQtTest::parse;

// QTest stores column values by meta type, and toString_data() has a std::string column. The macro
// specialises a Qt template, so it must stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(std::string)

namespace {

// {"v": <value>}, so a single value can be given as JSON text.
VelQtTest::TestNode holder(const QByteArray &value)
{
    // The value is pasted in as raw text, so a string has to bring its own quotes: "\"5\"" gives
    // {"v": "5"}, while "5" gives the number.
    return node("{\"v\": " + value + "}");
}

// parseDocument against Json::Reader on the same text: both refuse it, or
// both build the same tree.
QString readerDifference(const QByteArray &text)
{
    const char *data = text.constData();
    const auto size = static_cast<std::size_t>(text.size());
    // Text ends at its first zero byte. parseDocument() gets the full size and must find that end
    // itself, while Json::Reader is handed the range already cut: of the 14 bytes in the row "zero
    // byte inside" it sees the first 9, {"a": [1, and refuses them as unfinished. An empty
    // QByteArray still has a non-null constData(), so searching zero bytes is valid.
    const void *zero = std::memchr(data, '\0', size);
    const char *end = zero ? static_cast<const char *>(zero) : data + size;
    Json::Value expected;
    bool expectedOk = false;
    // Json::Reader throws when nesting passes its stack limit instead of returning false. Here
    // that counts as a refusal, which parseDocument() has to answer with a plain false.
    try {
        Json::Reader reader;
        // Text that is empty, or starts with a zero byte, is settled as refused without asking
        // Json::Reader.
        expectedOk = end != data && reader.parse(data, end, expected, true);
    } catch (const std::exception &) {
        expectedOk = false;
    }
    VelQDocument actual;
    const bool actualOk = VelQJson::parseDocument(data, size, actual);
    // The verdicts come first, because trees can be compared only when both parsers built one.
    if (actualOk != expectedOk)
        return QStringLiteral("accepted %1, Json::Reader %2").arg(actualOk).arg(expectedOk);
    // Both refused, which is agreement. Returning here also keeps the line below from
    // dereferencing the root of a document that was not filled.
    if (!actualOk)
        return QString();
    // An empty string means the trees are equal; the callers test for just that. The length passed
    // on is that of the cut text, not of the whole array.
    return QString::fromStdString(VelQtTest::nodeDifference(*actual.root(), expected, data, std::size_t(end - data)));
}

// Every report of the member readers, in order.
class ReadLog : public VelQDiagnosticsSink
{
public:
    QStringList lines;
    // Only whether a value was found is logged, not its address, and the key is copied, so a line
    // holds nothing that points into the document.
    void memberRead(const VelQNode &, const char *key, const VelQNode *value) override
    {
        lines << QStringLiteral("read %1 %2").arg(QString::fromUtf8(key)).arg(value ? "found" : "absent");
    }
    void memberKind(const VelQNode &, const char *key, VelQJsonKind kind, const Json::Value *fallback) override
    {
        lines << QStringLiteral("kind %1 %2 %3").arg(QString::fromUtf8(key)).arg(int(kind)).arg(fallback != nullptr);
    }
    void wrongKind(const VelQNode &, VelQJsonKind expected) override
    {
        lines << QStringLiteral("wrong %1").arg(int(expected));
    }
    void clamped(const VelQNode &, long long lowest, long long highest) override
    {
        lines << QStringLiteral("clamped %1 %2").arg(lowest).arg(highest);
    }
};

// The keys are chosen for the documents of readingIsTheSameWithASink_data(): "k15" is the last
// member written in both larger objects, "k16" exists only in the one with seventeen, "" matches
// the empty name, and "missing" is in none of them.
const char *const kReaderKeys[] = {"a", "b", "ab", "n", "s", "o", "arr", "t", "big", "", "missing", "k15", "k16"};

// What each read of every key gives.
QStringList readEverything(const VelQNode &object)
{
    QStringList results;
    for (const char *key : kReaderKeys) {
        // The three outputs are declared anew for every key, so a value read under one key cannot
        // show up under the next. A read that leaves its output alone shows as -7, false or
        // "unset".
        int number = -7;
        bool flag = false;
        std::string text = "unset";
        const bool gotInt = VelQJson::readInt(object, key, number);
        const bool gotBool = VelQJson::readBool(object, key, flag);
        const bool gotText = VelQJson::readString(object, key, text);
        const int orValue = VelQJson::intOr(object, key, 99);
        // Both lookups enter the result as addresses. Two result lists are therefore equal only if
        // the same nodes were found, which makes sense only when both come from the same document
        // object.
        const VelQNode *found = VelQJson::member(object, key);
        const VelQNode *inner = VelQJson::objectMember(object, key);
        // Each arg() call replaces the lowest-numbered marker then in the string, including one
        // brought in by inserted text. A key or document string containing a percent sign and a
        // digit would shift the fields after it.
        results << QStringLiteral("%1: %2 %3 %4 %5 %6 %7 %8 %9 %10")
                       .arg(QString::fromUtf8(key))
                       .arg(gotInt)
                       .arg(number)
                       .arg(gotBool)
                       .arg(flag)
                       .arg(gotText)
                       .arg(QString::fromStdString(text))
                       .arg(orValue)
                       .arg(quintptr(found))
                       .arg(quintptr(inner));
    }
    return results;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data, and once in
// total where there is no such slot. The pairs are matched by name alone, so renaming one means
// renaming the other.
class tst_VelQJson : public QObject
{
    Q_OBJECT

private slots:
    void toInt_data();
    void toInt();
    void toUInt_data();
    void toUInt();
    void toBits32_data();
    void toBits32();
    void toBits32NonFinite();
    void toBool_data();
    void toBool();
    void toString_data();
    void toString();
    void nullMemberIsAbsent();
    void nonObjectHasNoMembers_data();
    void nonObjectHasNoMembers();
    void orHelpersFallBack();
    void readersTellKindAndFallback_data();
    void readersTellKindAndFallback();
    void element();
    void kindMembers();
    void parseDocument_data();
    void parseDocument();
    void parseStopsAtZeroByte();
    void parseFailureKeepsRoot();
    void deepNestingIsRejected();
    void parseMatchesJsonReader_data();
    void parseMatchesJsonReader();
    void parseMatchesJsonReaderUnderEdits();
    void valuesOutliveTheirDocument();
    void readingIsTheSameWithASink_data();
    void readingIsTheSameWithASink();
};

// Numbers and Booleans convert; strings, arrays and objects are refused, even a string that spells
// a number. Values outside the int range stop at the nearer limit, and fractions are cut towards
// zero, so -2.9 gives -2. In the refused rows -1 is the preset of toInt(), not the result of a
// conversion.
void tst_VelQJson::toInt_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("expected");

    QTest::newRow("int") << QByteArray("42") << true << 42;
    QTest::newRow("negative") << QByteArray("-7") << true << -7;
    QTest::newRow("above int range") << QByteArray("10000000000") << true << INT_MAX;
    QTest::newRow("below int range") << QByteArray("-10000000000") << true << INT_MIN;
    // This is 2^64 - 1, whose bits would read as -1 in a signed 64-bit number. INT_MAX shows that
    // it has to be clamped as the large unsigned value it is.
    QTest::newRow("uint max") << QByteArray("18446744073709551615") << true << INT_MAX;
    QTest::newRow("real truncates") << QByteArray("2.9") << true << 2;
    QTest::newRow("negative real truncates") << QByteArray("-2.9") << true << -2;
    QTest::newRow("huge real") << QByteArray("1e300") << true << INT_MAX;
    QTest::newRow("huge negative real") << QByteArray("-1e300") << true << INT_MIN;
    QTest::newRow("true") << QByteArray("true") << true << 1;
    QTest::newRow("false") << QByteArray("false") << true << 0;
    QTest::newRow("numeric string") << QByteArray("\"5\"") << false << -1;
    QTest::newRow("array") << QByteArray("[5]") << false << -1;
    QTest::newRow("object") << QByteArray("{\"a\": 5}") << false << -1;
}

void tst_VelQJson::toInt()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, ok);
    QFETCH(int, expected);

    const VelQtTest::TestNode doc = holder(value);
    // The preset equals the fallback given to intOr() below, so one column serves both calls: for
    // [5] readInt() returns false and leaves -1, and intOr() returns its -1.
    int out = -1;
    QCOMPARE(VelQJson::readInt(doc, "v", out), ok);
    QCOMPARE(out, expected);
    QCOMPARE(VelQJson::intOr(doc, "v", -1), expected);
}

// Unlike readInt(), this conversion does not stop at the nearer limit: numbers below zero give
// UINT_MAX, as do those above the range. Refused rows expect 9, the preset of toUInt().
void tst_VelQJson::toUInt_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<unsigned>("expected");

    QTest::newRow("int") << QByteArray("42") << true << 42u;
    QTest::newRow("negative int") << QByteArray("-1") << true << UINT_MAX;
    QTest::newRow("above range") << QByteArray("10000000000") << true << UINT_MAX;
    // Cutting the fraction first would make this 0. UINT_MAX shows that the sign is looked at
    // before the fraction is dropped.
    QTest::newRow("negative real") << QByteArray("-0.5") << true << UINT_MAX;
    QTest::newRow("real") << QByteArray("3.7") << true << 3u;
    QTest::newRow("true") << QByteArray("true") << true << 1u;
    QTest::newRow("string") << QByteArray("\"1\"") << false << 9u;
    QTest::newRow("array") << QByteArray("[]") << false << 9u;
}

void tst_VelQJson::toUInt()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, ok);
    QFETCH(unsigned, expected);

    // No accepted row expects 9, so a 9 afterwards means the variable was not written.
    unsigned out = 9;
    // The temporary document lives until the end of the full expression. That is long enough, as
    // only the copied number is used afterwards.
    QCOMPARE(VelQJson::readUInt(holder(value), "v", out), ok);
    QCOMPARE(out, expected);
}

// Here the number is cut towards zero and then taken modulo 2^32, where readInt() and readUInt()
// clamp. Negative numbers wrap as in two's complement: -16777216 is -2^24, and 2^32 - 2^24 =
// 0xFF000000. Refused rows expect 7, the preset of toBits32().
void tst_VelQJson::toBits32_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("expected");

    QTest::newRow("small") << QByteArray("16711680") << true << 0x00FF0000u;
    QTest::newRow("all 32 bits") << QByteArray("4294967295") << true << 0xFFFFFFFFu;
    QTest::newRow("2^32 wraps to 0") << QByteArray("4294967296") << true << 0u;
    QTest::newRow("above 2^32") << QByteArray("4294967297") << true << 1u;
    QTest::newRow("uint64 max") << QByteArray("18446744073709551615") << true << 0xFFFFFFFFu;
    QTest::newRow("-1") << QByteArray("-1") << true << 0xFFFFFFFFu;
    QTest::newRow("-2^32") << QByteArray("-4294967296") << true << 0u;
    // The value is -2^63, a multiple of 2^32, so its low 32 bits are zero.
    QTest::newRow("int64 min") << QByteArray("-9223372036854775808") << true << 0u;
    QTest::newRow("negative colour") << QByteArray("-16777216") << true << 0xFF000000u;
    QTest::newRow("fraction truncates") << QByteArray("16711680.9") << true << 0x00FF0000u;
    // The fraction goes first, giving -1, which wraps to 0xFFFFFFFF. Rounding down to -2 would
    // give 0xFFFFFFFE.
    QTest::newRow("negative fraction truncates") << QByteArray("-1.5") << true << 0xFFFFFFFFu;
    // Truncation leaves 0 and nothing to wrap, whereas readUInt() turns the same text into
    // UINT_MAX.
    QTest::newRow("small negative fraction") << QByteArray("-0.5") << true << 0u;
    // 1e20 = 2^20 * 5^20 and 5^20 mod 2^12 = 1585: the low 32 bits are 1585 << 20.
    QTest::newRow("real beyond 2^64") << QByteArray("1e20") << true << (1585u << 20);
    // 2^80 is a multiple of 2^32. The value is far beyond every 64-bit integer, so the remainder
    // cannot come from a plain cast.
    QTest::newRow("2^80 as a real") << QByteArray("1208925819614629174706176.0") << true << 0u;
    // The largest double is a 53-bit integer times 2^971, so its low 32 bits are zero too.
    QTest::newRow("largest real") << QByteArray("1.7976931348623157e308") << true << 0u;
    QTest::newRow("real 2^32 - 1") << QByteArray("4294967295.0") << true << 0xFFFFFFFFu;
    QTest::newRow("true") << QByteArray("true") << true << 1u;
    QTest::newRow("false") << QByteArray("false") << true << 0u;
    QTest::newRow("string") << QByteArray("\"FF0000\"") << false << 7u;
    QTest::newRow("array") << QByteArray("[1]") << false << 7u;
    QTest::newRow("object") << QByteArray("{}") << false << 7u;
    QTest::newRow("null") << QByteArray("null") << false << 7u;
}

void tst_VelQJson::toBits32()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, ok);
    QFETCH(quint32, expected);

    uint32_t out = 7;
    QCOMPARE(VelQJson::readBits32(holder(value), "v", out), ok);
    QCOMPARE(quint32(out), expected);
}

// Documents built in memory can hold what no text does.
void tst_VelQJson::toBits32NonFinite()
{
    // Infinity and NaN have no remainder modulo 2^32, so the conversion has to refuse them and
    // leave the 7. toBits32() is called on the root node itself, since there is no surrounding
    // object to look a member up in.
    for (const double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
        uint32_t out = 7;
        const VelQDocument document = VelQDocument::fromJson(Json::Value(v));
        QVERIFY(!VelQJson::toBits32(*document.root(), out));
        QCOMPARE(out, 7u);
    }
}

// A number is true unless it is zero, and it is compared as it stands: 0.5 is true although it
// would be 0 as an int. Refused rows expect true because toBool() presets true; for [false] that
// says nothing about the element.
void tst_VelQJson::toBool_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("expected");

    QTest::newRow("true") << QByteArray("true") << true << true;
    QTest::newRow("false") << QByteArray("false") << true << false;
    QTest::newRow("zero") << QByteArray("0") << true << false;
    QTest::newRow("two") << QByteArray("2") << true << true;
    QTest::newRow("negative") << QByteArray("-1") << true << true;
    QTest::newRow("zero real") << QByteArray("0.0") << true << false;
    QTest::newRow("fraction") << QByteArray("0.5") << true << true;
    QTest::newRow("string true") << QByteArray("\"true\"") << false << true;
    QTest::newRow("array") << QByteArray("[false]") << false << true;
    QTest::newRow("object") << QByteArray("{}") << false << true;
}

void tst_VelQJson::toBool()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, ok);
    QFETCH(bool, expected);

    const VelQtTest::TestNode doc = holder(value);
    bool out = true;
    QCOMPARE(VelQJson::readBool(doc, "v", out), ok);
    QCOMPARE(out, expected);
    // boolOr() gets the preset of out as its fallback, so accepted and refused rows can share the
    // expected column.
    QCOMPARE(VelQJson::boolOr(doc, "v", true), expected);
}

// Only strings are accepted; numbers and Booleans are not turned into text. Refused rows expect
// "keep", the preset of toString().
void tst_VelQJson::toString_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<std::string>("expected");

    QTest::newRow("string") << QByteArray("\"abc\"") << true << std::string("abc");
    // An empty string is a value like any other: the read succeeds and replaces "keep", so callers
    // can tell it from an absent member.
    QTest::newRow("empty string") << QByteArray("\"\"") << true << std::string();
    QTest::newRow("number") << QByteArray("12") << false << std::string("keep");
    QTest::newRow("bool") << QByteArray("true") << false << std::string("keep");
    QTest::newRow("array") << QByteArray("[\"a\"]") << false << std::string("keep");
    QTest::newRow("object") << QByteArray("{\"a\": \"b\"}") << false << std::string("keep");
}

void tst_VelQJson::toString()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, ok);
    QFETCH(std::string, expected);

    const VelQtTest::TestNode doc = holder(value);
    std::string out = "keep";
    QCOMPARE(VelQJson::readString(doc, "v", out), ok);
    QCOMPARE(out, expected);
    QCOMPARE(VelQJson::stringOr(doc, "v", "keep"), expected);
}

void tst_VelQJson::nullMemberIsAbsent()
{
    // The member is there but holds null, and must look just like a missing one: intOr() gives its
    // fallback 3 rather than converting null to 0. A null key likewise finds nothing.
    const VelQtTest::TestNode doc = holder("null");
    QVERIFY(!VelQJson::has(doc, "v"));
    QVERIFY(!VelQJson::member(doc, "v"));
    QCOMPARE(VelQJson::intOr(doc, "v", 3), 3);
    QVERIFY(!VelQJson::member(doc, nullptr));
}

// The string document has the looked-up key as its content, so a lookup that compared content
// instead of member names would be noticed.
void tst_VelQJson::nonObjectHasNoMembers_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::newRow("array") << QByteArray("[1, 2]");
    QTest::newRow("number") << QByteArray("7");
    QTest::newRow("string") << QByteArray("\"v\"");
    QTest::newRow("null") << QByteArray("null");
}

void tst_VelQJson::nonObjectHasNoMembers()
{
    QFETCH(QByteArray, document);
    const VelQtTest::TestNode root = node(document);
    // Presets for the failed reads below. The last three checks prove that a read on something
    // that is no object leaves them alone.
    int i = 5;
    bool b = true;
    std::string s = "x";
    QVERIFY(!VelQJson::member(root, "v"));
    QVERIFY(!VelQJson::readInt(root, "v", i));
    QVERIFY(!VelQJson::readBool(root, "v", b));
    QVERIFY(!VelQJson::readString(root, "v", s));
    QVERIFY(!VelQJson::arrayMember(root, "v"));
    QVERIFY(!VelQJson::objectMember(root, "v"));
    QCOMPARE(i, 5);
    QCOMPARE(b, true);
    QCOMPARE(s, std::string("x"));
}

void tst_VelQJson::orHelpersFallBack()
{
    // The object has a member under another name, so the lookups below fail on the name and not
    // because there is nothing to search.
    const VelQtTest::TestNode doc = node("{\"present\": 1}");
    QCOMPARE(VelQJson::intOr(doc, "absent", 11), 11);
    QCOMPARE(VelQJson::boolOr(doc, "absent", true), true);
    QCOMPARE(VelQJson::stringOr(doc, "absent"), std::string());
    QCOMPARE(VelQJson::stringOr(doc, "absent", "dflt"), std::string("dflt"));
}

namespace {

// What one read told the sink.
class KindSink : public VelQDiagnosticsSink
{
public:
    // Each call overwrites the one before, so the fields are meaningful only after checking that
    // reports is 1. The key and fallback are copied because the report's pointers may be gone
    // later; the object is kept as an address, to be compared and not read.
    void memberKind(const VelQNode &object, const char *key, VelQJsonKind kind, const Json::Value *fallback) override
    {
        ++reports;
        objectSeen = &object;
        keySeen = key;
        kindSeen = kind;
        hasFallback = fallback != nullptr;
        if (fallback)
            fallbackSeen = *fallback;
    }
    int reports = 0;
    const VelQNode *objectSeen = nullptr;
    std::string keySeen;
    // Just a start value, and also a kind that objectMember() reports, so only reports tells
    // whether a report has arrived.
    VelQJsonKind kindSeen = VelQJsonKind::Object;
    bool hasFallback = false;
    Json::Value fallbackSeen;
};

} // namespace

// A row names its reader as text, which the test turns into a call on the key "k". The kind column
// is the kind the reader asks for, not the kind it finds.
void tst_VelQJson::readersTellKindAndFallback_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("reader");
    QTest::addColumn<int>("kind");
    // The fallback as JSON text; empty for none.
    QTest::addColumn<QByteArray>("fallback");

    // The fallback is what the reader held before, present or not.
    QTest::newRow("readInt absent") << QByteArray("{}") << "readInt" << int(VelQJsonKind::Number) << QByteArray("7");
    // The member is 3 and still the report must carry 7, so the reader has to take note of the
    // caller's value before overwriting it.
    QTest::newRow("readInt present") << QByteArray("{\"k\": 3}") << "readInt" << int(VelQJsonKind::Number) << QByteArray("7");
    // The member is a string, yet the kind reported stays Number: the report tells what the caller
    // wanted.
    QTest::newRow("readInt wrong kind") << QByteArray("{\"k\": \"3\"}") << "readInt" << int(VelQJsonKind::Number) << QByteArray("7");
    QTest::newRow("readIntInRange") << QByteArray("{}") << "readIntInRange" << int(VelQJsonKind::Number) << QByteArray("7");
    QTest::newRow("readUInt") << QByteArray("{}") << "readUInt" << int(VelQJsonKind::Number) << QByteArray("9");
    // This is the preset 0xFFFFFFFF as an unsigned number. Passing it on through a signed 32-bit
    // int would report -1.
    QTest::newRow("readBits32") << QByteArray("{}") << "readBits32" << int(VelQJsonKind::Number) << QByteArray("4294967295");
    QTest::newRow("readBool") << QByteArray("{}") << "readBool" << int(VelQJsonKind::Boolean) << QByteArray("true");
    QTest::newRow("readString") << QByteArray("{}") << "readString" << int(VelQJsonKind::String) << QByteArray("\"old\"");
    // The or-helpers have no variable to look at, so the fallback they report is their argument.
    // Here 11, false and "dflt" all differ from the presets 7, true and "old", which keeps the two
    // sources apart.
    QTest::newRow("intOr") << QByteArray("{}") << "intOr" << int(VelQJsonKind::Number) << QByteArray("11");
    QTest::newRow("boolOr") << QByteArray("{}") << "boolOr" << int(VelQJsonKind::Boolean) << QByteArray("false");
    QTest::newRow("stringOr") << QByteArray("{}") << "stringOr" << int(VelQJsonKind::String) << QByteArray("\"dflt\"");
    // These lookups return a pointer and have no value to fall back to, so the sink must get a
    // null fallback. The empty column stands for that.
    QTest::newRow("arrayMember") << QByteArray("{\"k\": []}") << "arrayMember" << int(VelQJsonKind::Array) << QByteArray();
    QTest::newRow("objectMember") << QByteArray("{}") << "objectMember" << int(VelQJsonKind::Object) << QByteArray();
}

void tst_VelQJson::readersTellKindAndFallback()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, reader);
    QFETCH(int, kind);
    QFETCH(QByteArray, fallback);
    const VelQtTest::TestNode object = node(document);

    KindSink sink;
    {
        // Only reads made while the scope exists reach the sink. The block ends it before the
        // checks, so nothing done there can add to the count.
        const VelQDiagnosticsScope scope(&sink);
        // These presets are the values in the fallback column; changing one means changing its
        // row.
        int number = 7;
        unsigned unsignedNumber = 9;
        uint32_t bits = 0xFFFFFFFFu;
        bool flag = true;
        std::string text = "old";
        if (reader == QLatin1String("readInt"))
            VelQJson::readInt(object, "k", number);
        else if (reader == QLatin1String("readIntInRange"))
            VelQJson::readIntInRange(object, "k", number, 0, 10);
        else if (reader == QLatin1String("readUInt"))
            VelQJson::readUInt(object, "k", unsignedNumber);
        else if (reader == QLatin1String("readBits32"))
            VelQJson::readBits32(object, "k", bits);
        else if (reader == QLatin1String("readBool"))
            VelQJson::readBool(object, "k", flag);
        else if (reader == QLatin1String("readString"))
            VelQJson::readString(object, "k", text);
        else if (reader == QLatin1String("intOr"))
            VelQJson::intOr(object, "k", 11);
        else if (reader == QLatin1String("boolOr"))
            VelQJson::boolOr(object, "k", false);
        else if (reader == QLatin1String("stringOr"))
            VelQJson::stringOr(object, "k", "dflt");
        else if (reader == QLatin1String("arrayMember"))
            VelQJson::arrayMember(object, "k");
        else if (reader == QLatin1String("objectMember"))
            VelQJson::objectMember(object, "k");
        else
            QFAIL("unknown reader");
    }
    // One read gives exactly one report. An or-helper built on another reader would give 2 if both
    // reported.
    QCOMPARE(sink.reports, 1);
    // The report names the object that was searched, by address, and not the member found in it.
    QCOMPARE(sink.objectSeen, &object.root());
    QCOMPARE(sink.keySeen, std::string("k"));
    QCOMPARE(int(sink.kindSeen), kind);
    QCOMPARE(sink.hasFallback, !fallback.isEmpty());
    if (fallback.isEmpty())
        return;
    // JsonCpp tells signed from unsigned numbers; the values matter here.
    const Json::Value expected = parse("{\"v\": " + fallback + "}")["v"];
    // Going through double makes a signed 7 and an unsigned 7 equal, and it is exact for
    // 4294967295, since doubles hold integers up to 2^53. Booleans are kept out of this branch so
    // that true is compared as a Boolean and not as 1.
    if (expected.isNumeric() && !expected.isBool())
        QCOMPARE(sink.fallbackSeen.asDouble(), expected.asDouble());
    else
        QCOMPARE(sink.fallbackSeen, expected);
}

void tst_VelQJson::element()
{
    // The null stands in the middle, so treating it as absent must not shift what follows: index 2
    // still finds "s".
    const VelQtTest::TestNode doc = node("{\"a\": [1, null, \"s\"], \"o\": {\"0\": 1}}");
    const VelQNode *array = VelQJson::arrayMember(doc, "a");
    QVERIFY(array);
    QVERIFY(VelQJson::element(*array, 0));
    QVERIFY2(!VelQJson::element(*array, 1), "a null element counts as absent");
    QVERIFY(VelQJson::element(*array, 2));
    // The length itself is the first index past the end. UINT_MAX is tried as well because it
    // would become -1 as an int and 0 after adding one.
    QVERIFY(!VelQJson::element(*array, 3));
    QVERIFY(!VelQJson::element(*array, UINT_MAX));
    // An object has no elements, even when one of its members is named "0".
    QVERIFY(!VelQJson::element(*VelQJson::objectMember(doc, "o"), 0));
}

void tst_VelQJson::kindMembers()
{
    // The containers are empty on purpose: a found one differs from an absent one by the pointer
    // being non-null, not by having content.
    const VelQtTest::TestNode doc = node("{\"a\": [], \"o\": {}, \"n\": 1, \"s\": \"x\"}");
    QVERIFY(VelQJson::arrayMember(doc, "a"));
    QVERIFY(!VelQJson::arrayMember(doc, "o"));
    QVERIFY(!VelQJson::arrayMember(doc, "n"));
    QVERIFY(!VelQJson::arrayMember(doc, "s"));
    QVERIFY(VelQJson::objectMember(doc, "o"));
    QVERIFY(!VelQJson::objectMember(doc, "a"));
    QVERIFY(!VelQJson::objectMember(doc, "s"));
}

void tst_VelQJson::parseDocument_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");

    QTest::newRow("object") << QByteArray("{\"a\": 1}") << true;
    QTest::newRow("comments") << QByteArray("// head\n{\"a\": /* inline */ 1}\n") << true;
    QTest::newRow("array root") << QByteArray("[1]") << true;
    QTest::newRow("number root") << QByteArray("3") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("blank") << QByteArray("  \n") << false;
    // The length is given because the QByteArray constructor would otherwise stop at the zero
    // byte. Nothing stands before that byte, so the text counts as empty although {} follows.
    QTest::newRow("zero byte first") << QByteArray("\0{}", 3) << false;
    QTest::newRow("not json") << QByteArray("hello") << false;
    QTest::newRow("unterminated") << QByteArray("{\"a\": [1, 2") << false;
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n") << false;
}

void tst_VelQJson::parseDocument()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    VelQDocument root;
    QCOMPARE(VelQJson::parseDocument(text.constData(), static_cast<std::size_t>(text.size()), root), ok);
    // A refused text leaves the new document without a root. Emptiness is about having a root at
    // all, so a document that is just the number 3 is not empty.
    QCOMPARE(root.isEmpty(), !ok);
}

void tst_VelQJson::parseStopsAtZeroByte()
{
    // The 25 bytes are 8 of JSON, the zero byte and 16 of trailing text. Without the explicit
    // length the array itself would end at the zero byte and the parser would not be tested.
    const QByteArray complete("{\"a\": 1}\0trailing garbage", 25);
    VelQDocument root;
    QVERIFY(VelQJson::parseDocument(complete.constData(), static_cast<std::size_t>(complete.size()), root));
    QCOMPARE(VelQJson::intOr(*root.root(), "a", 0), 1);

    // What stands before the zero byte has to be complete by itself: {"a": is refused even though
    // the bytes behind it would finish the object.
    const QByteArray cut("{\"a\": \0 1}", 10);
    QVERIFY(!VelQJson::parseDocument(cut.constData(), static_cast<std::size_t>(cut.size()), root));

    // The size bounds the text too: no read past it.
    QVERIFY(!VelQJson::parseDocument("{\"a\": 1}", 4, root));
    // A null pointer is refused whatever size comes with it.
    QVERIFY(!VelQJson::parseDocument(nullptr, 10, root));
}

void tst_VelQJson::parseFailureKeepsRoot()
{
    // The target already holds a document, and parseDocument() may replace it only on success. The
    // bad text breaks off after a member name, when parsing is well under way, so a half-built
    // tree must not reach the caller.
    VelQDocument root = VelQtTest::document("{\"kept\": true}");
    const QByteArray bad("{\"a\": ");
    QVERIFY(!VelQJson::parseDocument(bad.constData(), static_cast<std::size_t>(bad.size()), root));
    QCOMPARE(VelQJson::boolOr(*root.root(), "kept", false), true);
}

void tst_VelQJson::deepNestingIsRejected()
{
    // Far beyond the reader's depth limit: must fail cleanly, not overflow
    // the stack or throw.
    for (const char open : {'[', '{'}) {
        QByteArray text;
        // Nothing closes these levels, so the text is refused for being unfinished too. What the
        // loop shows is that the call comes back with false at 100000 levels.
        for (int i = 0; i < 100000; ++i)
            text += open == '[' ? QByteArray("[") : QByteArray("{\"a\":");
        VelQDocument root;
        QVERIFY(!VelQJson::parseDocument(text.constData(), static_cast<std::size_t>(text.size()), root));
    }
    // Moderate nesting still parses.
    const QByteArray moderate = QByteArray(100, '[') + QByteArray(100, ']');
    VelQDocument root;
    QVERIFY(VelQJson::parseDocument(moderate.constData(), static_cast<std::size_t>(moderate.size()), root));
}

// There is no expected column: Json::Reader gives the verdict at run time. parseDocument() has to
// follow it in whatever it accepts or refuses, so a row's name describes the text and not the
// outcome.
void tst_VelQJson::parseMatchesJsonReader_data()
{
    QTest::addColumn<QByteArray>("text");

    // The text arrives as a QByteArray, so a plain literal ends at its first zero byte. Rows with
    // a zero byte inside pass their length explicitly.
    const auto row = [](const char *name, const QByteArray &text) { QTest::newRow(name) << text; };
    row("layout", "{\n  \"elements\": [ {\"type\": \"qtbutton\", \"name\": \"b\", \"w\": 10, \"h\": 11,\n"
                  "    \"layout\": {\"x\": 1, \"y\": -2}, \"style\": [[\"btn\", 0, 0], [\"txt\", 0, 4]],\n"
                  "    \"attr\": {\"text\": \"Open\", \"hasIcon\": true, \"showText\": false, \"icon\": null}} ]\n}\n");
    row("every blank", " \t\r\n{ \t\r\n\"a\" \t\r\n: \t\r\n[ \t\r\n1 \t\r\n, \t\r\n2 \t\r\n] \t\r\n} \t\r\n");
    row("empty containers", "{\"o\": {}, \"a\": [], \"p\": { }, \"q\": [ \n ], \"n\": [[], [{}]]}");
    row("array root", "[1, \"two\", [3], {\"four\": 4}]");
    row("scalar roots", "\"text\"");
    row("number root", "  -12 ");
    row("null root", "null");
    row("literals", "[true, false, null, [true], {\"t\": true, \"f\": false, \"n\": null}]");
    row("int kinds", "[0, -0, 1, 2147483647, 2147483648, -2147483648, -2147483649, 4294967295, 4294967296]");
    // These are both sides of the 64-bit limits: 2^63 - 1 and 2^63, -2^63 and one below it, 2^64 -
    // 1 and 2^64. Beyond them an integer fits neither a signed nor an unsigned 64-bit type.
    row("64-bit edges", "[9223372036854775807, 9223372036854775808, -9223372036854775808, -9223372036854775809,"
                        " 18446744073709551615, 18446744073709551616, 99999999999999999999]");
    // The last two are subnormal, and 4.9e-324 is read as the smallest positive double; flushing
    // them to zero would show as a difference.
    row("reals", "[1.5, -0.0, 0.1, 1e3, 1E+3, 1e-3, 2.5E-2, 123456789.123456789, 1e308, 1e-320, 4.9e-324]");
    row("real out of range", "[1e400]");
    row("negative real out of range", "{\"a\": -1e999}");
    row("leading plus", "[+1]");
    row("leading zero", "[01]");
    row("negative leading zero", "[-01]");
    row("lone minus", "[-]");
    row("bare dot", "[.5]");
    row("trailing dot", "[1.]");
    row("dot before exponent", "[1.e3]");
    row("empty exponent", "[1e]");
    row("signed empty exponent", "[1e+]");
    row("hex number", "[0x10]");
    row("two dots", "[1.5.3]");
    row("double minus", "[--1]");
    row("number then letter", "[12a]");
    row("escapes", "[\"q\\\" s\\/ b\\\\ \\b\\f\\n\\r\\t end\"]");
    // The code points sit at the steps in UTF-8 length: U+07FF is the last of two bytes, U+0800
    // the first of three.
    row("unicode escapes", "[\"\\u0041\\u00e9\\u4E2D\\u07ff\\u0800\\uffff\"]");
    // The two halves make one code point: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which takes
    // four bytes in UTF-8.
    row("surrogate pair", "[\"\\ud83d\\ude00\"]");
    row("high surrogate then text", "[\"\\ud83dabcdef\"]");
    row("high surrogate at end", "[\"\\ud83d\"]");
    row("high surrogate then other escape", "[\"\\ud83d\\n12345\"]");
    row("low surrogate alone", "[\"\\ude00\"]");
    row("surrogate with a bad low half", "[\"\\ud83d\\u12g4\"]");
    row("escaped zero", "[\"a\\u0000b\"]");
    row("short unicode escape", "[\"\\u12\"]");
    row("bad hex digit", "[\"\\u12G4\"]");
    row("unknown escape", "[\"\\x41\"]");
    row("escaped quote at end", "[\"\\\"]");
    row("unterminated string", "[\"abc");
    row("raw control bytes", QByteArray("[\"a\tb\nc\x01\x1f\"]"));
    row("GBK bytes", "{\"text\": \"\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA\"}");
    row("invalid UTF-8", "{\"\xff\xfe\": \"\xc3\x28\"}");
    row("escaped keys", "{\"a\\nb\": 1, \"\\u00e9\": 2, \"a\\\"\": 3}");
    row("empty key", "{\"\": 1}");
    row("keys out of order", "{\"b\": 1, \"a\": 2, \"c\": {\"z\": 0, \"y\": 1}}");
    row("duplicate key", "{\"a\": 1, \"a\": \"two\"}");
    row("duplicate key of other kinds", "{\"a\": {\"x\": 1}, \"b\": 0, \"a\": [1, 2]}");
    row("duplicate escaped key", "{\"a\": 1, \"\\u0061\": 2}");
    row("trailing comma in object", "{\"a\": 1,}");
    row("trailing comma after empty key", "{\"\": 1,}");
    row("trailing comma in array", "[1, 2,]");
    row("leading comma", "[,1]");
    row("missing comma", "[1 2]");
    row("missing colon", "{\"a\" 1}");
    row("number key", "{1: 2}");
    row("single quotes", "{'a': 1}");
    row("unclosed object", "{\"a\": 1");
    row("unclosed array", "[1, [2]");
    row("extra closer", "{}}");
    row("trailing text", "{\"a\": 1} trailing");
    row("two roots", "[1] [2]");
    row("UTF-8 BOM", "\xEF\xBB\xBF{\"a\": 1}");
    row("form feed", "{\"a\":\f1}");
    row("line comments", "// head\n{\"a\": 1, // after a\n \"b\": 2}\n// tail\n");
    row("block comments", "/* head */ {\"a\": /* before */ [1, /* in */ 2] /* after */}");
    row("comment after root", "{\"a\": 1} // done");
    row("unterminated comment", "{\"a\": 1} /* open");
    row("true misspelt", "[tru]");
    row("null misspelt", "[nul]");
    row("literal then letters", "[truex]");
    row("literal upper case", "[True]");
    row("zero byte inside", QByteArray("{\"a\": [1,\0 2]}", 14));
    row("zero byte after", QByteArray("{\"a\": 1}\0{", 10));
    // Names of 31, 32 and 33 bytes lie on both sides of a length of 32, and 200 is far past it.
    row("long member names", "{\"" + QByteArray(32, 'k') + "\": 1, \"" + QByteArray(33, 'k') + "\": 2, \""
                                 + QByteArray(200, 'q') + "\": {\"" + QByteArray(31, 'k') + "\": 3}}");
    QByteArray manyNames = "{";
    for (int i = 0; i < 150; ++i)
        manyNames += (i ? ", \"" : "\"") + QByteArray::number(i) + "_name\": " + QByteArray::number(i);
    row("more names than one document keeps", manyNames + "}");
    QByteArray namesOfEveryDocument = "[";
    // The factor spreads the names out and keeps them distinct, from 0 up to 1499 * 7919 =
    // 11870581, so no two of the 1500 objects share one.
    for (int i = 0; i < 1500; ++i)
        namesOfEveryDocument += (i ? ", {\"" : "{\"") + QByteArray::number(i * 7919) + "\": [" + QByteArray::number(i) + "]}";
    row("more names than the process keeps", namesOfEveryDocument + "]");
    // Three depths compare the parsers below and, with JsonCpp's usual limit of 1000, beyond the
    // point where Json::Reader throws.
    row("nested 300", QByteArray(300, '[') + QByteArray(300, ']'));
    row("nested 700", QByteArray(700, '[') + QByteArray(700, ']'));
    row("nested 1100", QByteArray(1100, '[') + QByteArray(1100, ']'));
    QByteArray objects;
    for (int i = 0; i < 600; ++i)
        objects += "{\"k\":";
    objects += "1" + QByteArray(600, '}');
    row("nested objects 600", objects);
}

void tst_VelQJson::parseMatchesJsonReader()
{
    QFETCH(QByteArray, text);
    const QString difference = readerDifference(text);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_VelQJson::parseMatchesJsonReaderUnderEdits()
{
    // Every one-byte deletion, and the insertion of each byte that matters
    // to the grammar at every position, of a document that uses all of it.
    const QByteArray base("{\"a\": [1, -2.5e3, \"s\\n\\u00e9\"], \"b\": {\"c\": true, \"d\": null}, \"e\": false, "
                          "\"f\": 9223372036854775808, \"g\": [], \"h\": {}}");
    // The loop below runs over the array's size, so the literal's closing zero byte is not among
    // the inserts.
    const QByteArray inserts(" \"\\,:{}[]/*-+.e0u\x01");
    // The last position equals the size: there is nothing to delete there, but a byte can still be
    // appended after the closing brace.
    for (int at = 0; at <= base.size(); ++at) {
        if (at < base.size()) {
            // remove() and insert() change the array they are called on, so each edit works on a
            // copy and differs from base by one byte.
            const QByteArray edited = QByteArray(base).remove(at, 1);
            const QString difference = readerDifference(edited);
            // Latin-1 maps every byte to one character, so the message can show the edited text
            // whatever the edit did to it.
            QVERIFY2(difference.isEmpty(), qPrintable(QString::fromLatin1(edited) + QLatin1String(": ") + difference));
        }
        for (const char c : inserts) {
            const QByteArray edited = QByteArray(base).insert(at, c);
            const QString difference = readerDifference(edited);
            QVERIFY2(difference.isEmpty(), qPrintable(QString::fromLatin1(edited) + QLatin1String(": ") + difference));
        }
    }
}

void tst_VelQJson::valuesOutliveTheirDocument()
{
    // A document keeps its member names and strings once its text is gone,
    // and a moved document keeps its nodes where they were.
    const QByteArray text("{\"elements\": [{\"type\": \"qtlabel\", \"attr\": {\"text\": \"kept\"}}], "
                          "\"a_rather_long_member_name_beyond_what_is_kept\": {\"x\": 1}}");
    VelQDocument kept;
    const VelQNode *part = nullptr;
    {
        QByteArray owned = text;
        VelQDocument root;
        QVERIFY(VelQJson::parseDocument(owned.constData(), std::size_t(owned.size()), root));
        // Taken before the move and read again after root is gone, this pointer stays valid only
        // if moving a document does not relocate its nodes.
        part = root.root()->find("elements")->at(0);
        kept = std::move(root);
        owned.fill('#');
    }
    Json::Value fresh;
    QVERIFY(Json::Reader().parse(text.constData(), text.constData() + text.size(), fresh, false));
    const QString difference =
        QString::fromStdString(VelQtTest::nodeDifference(*kept.root(), fresh, text.constData(), std::size_t(text.size())));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(QString::fromStdString(VelQJson::stringOr(*part, "type")), QStringLiteral("qtlabel"));
    // This member is written second in the text but comes at index 0: its name sorts before
    // "elements".
    QCOMPARE(kept.root()->at(0)->key(), std::string_view("a_rather_long_member_name_beyond_what_is_kept"));
}

void tst_VelQJson::readingIsTheSameWithASink_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::newRow("small") << QByteArray(R"({"a": 5, "ab": "text", "n": null, "s": "7", "o": {"x": 1}, "arr": [1],
                                          "t": true, "big": 1e20})");
    QTest::newRow("empty name") << QByteArray(R"({"": 3, "b": false, "a": 2.5})");
    // In a raw string the escape reaches the parser as written and becomes a name of three bytes:
    // a, zero, b. A lookup with a C string key cannot spell that name, and must not confuse it
    // with "a" or "ab".
    QTest::newRow("zero inside a name") << QByteArray(R"({"a\u0000b": 1, "ab": 2})");
    QByteArray sixteen = "{";
    // The extra member is put first and the loop adds k0 to k15 behind it, 17 in all. The two
    // objects thus differ in this one member and in the position of the others.
    QByteArray seventeen = "{\"k16\": 16, ";
    for (int i = 0; i < 16; ++i) {
        const QByteArray member = "\"k" + QByteArray::number(i) + "\": " + QByteArray::number(i);
        sixteen += (i ? ", " : "") + member;
        seventeen += (i ? ", " : "") + member;
    }
    QTest::newRow("sixteen members") << sixteen + "}";
    QTest::newRow("seventeen members") << seventeen + "}";
    QTest::newRow("all null") << QByteArray(R"({"a": null, "b": null})");
    QTest::newRow("empty") << QByteArray("{}");
    QTest::newRow("array") << QByteArray("[1, 2]");
    QTest::newRow("string") << QByteArray("\"a\"");
    QTest::newRow("null") << QByteArray("null");
}

void tst_VelQJson::readingIsTheSameWithASink()
{
    QFETCH(QByteArray, object);
    const VelQtTest::TestNode value = node(object);
    // The pass without a sink comes first, and both passes read the same object, as the result
    // lists contain node addresses.
    const QStringList quiet = readEverything(value);
    ReadLog log;
    QStringList heard;
    {
        const VelQDiagnosticsScope scope(&log);
        heard = readEverything(value);
    }
    QCOMPARE(heard, quiet);
    // Equal results would prove little if the sink had not been called, so the log must show that
    // the second pass really reported.
    QVERIFY(!log.lines.isEmpty());
}

// No application object is created: these tests need neither an event loop nor a GUI.
QTEST_APPLESS_MAIN(tst_VelQJson)
#include "tst_velqjson.moc"
