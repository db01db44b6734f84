/*
 * Checks how style entries of the form [name, number, code] reach skin and text records through
 * VelQStyleSlots. Two registries are filled once from JSON: one serves every function, the other
 * stands in for changed styles when remembered entries are applied again. A test binds records to
 * codes, applies a "style" array and reads each record back as one letter, so a whole set of
 * states compares as a short string such as "ABAA". Later functions listen to the declared table
 * through a diagnostics sink, feed malformed arrays, and switch registries under records that are
 * already loaded.
 */
#include "resources/velqdiagnostics.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "skin/velqcontrolbaseimpl.h"
#include "skin/velqstyleslots.h"

#include "testdocument.h"

#include <QtTest>

using namespace VelQtLib;
using VelQtTest::parse;

namespace {

// Skins carry their name's letter in the fill colour's red channel, texts in
// their pixel size, so a record shows which style reached it.
const char *const kStyles = R"([
    {"type":1,"name":"A","drawImg":false,"clr":"ff410000"},
    {"type":1,"name":"B","drawImg":false,"clr":"ff420000"},
    {"type":1,"name":"C","drawImg":false,"clr":"ff430000"},
    {"type":2,"name":"A","size":65},
    {"type":2,"name":"B","size":66}
])";

// Reads the letter back from the red channel: "ff410000" has red 0x41, which is 65 or 'A'. A
// disabled skin gives '-' whatever its colour, and '?' means no lettered style arrived, which
// holds only while the default fill's red lies outside 65 to 90.
char skinTag(const VelQSkinStyle &skin)
{
    if (!skin.enabled)
        return '-';
    const int red = skin.fill.color.red();
    return (red >= 'A' && red <= 'Z') ? char(red) : '?';
}

// The size itself is the letter, so 66 reads as 'B'. The default text size has to stay outside 65
// to 90 for '?' to mean untouched.
char textTag(const VelQTextStyle &text)
{
    return (text.size >= 'A' && text.size <= 'Z') ? char(text.size) : '?';
}

// Other styles under the same names: A and C look different, B is gone and
// D is new.
const char *const kOtherStyles = R"([
    {"type":1,"name":"A","drawImg":false,"clr":"ff580000"},
    {"type":1,"name":"C","drawImg":false,"clr":"ff5a0000"},
    {"type":1,"name":"D","drawImg":false,"clr":"ff570000"},
    {"type":2,"name":"A","size":88},
    {"type":2,"name":"D","size":87}
])";

// Four-state skins and texts that remember the entries they were given;
// their built-in looks are M, N, O and P.
struct Remembering : VelQControlBaseImpl
{
    Remembering()
        : VelQControlBaseImpl(nullptr)
    {
        // Gives each record its own start value, 77 to 80, so tags() reads "MNOP MNOP" before a
        // load. A record put back to its built-in look can then be told from one given another
        // state's look.
        for (int i = 0; i < 4; ++i) {
            skins[i].fill.color = QColor('M' + i, 0, 0);
            texts[i].size = 'M' + i;
        }
    }

    void load(const VelQResourceManager &registry, const QString &styleArray)
    {
        const QByteArray doc = QByteArray("{\"style\":") + styleArray.toUtf8() + "}";
        // Passing this ties the entries to the control, whose styleMemory() the tests later ask to
        // reapply them. Skins take codes 0 to 3 and texts 4 to 7; the first code of each group
        // fills all four of its records.
        VelQStyleSlots(this).useRegistry(&registry).skinStates(0, skins).textStates(4, texts).apply(VelQtTest::node(doc));
    }

    // Skins first, then a space, then texts, each in state order, as in "XCXX XXBX".
    QString tags() const
    {
        QString out;
        for (const VelQSkinStyle &skin : skins)
            out += QLatin1Char(skinTag(skin));
        out += QLatin1Char(' ');
        for (const VelQTextStyle &text : texts)
            out += QLatin1Char(textTag(text));
        return out;
    }

    VelQSkinStyle skins[4];
    VelQTextStyle texts[4];
};

} // namespace

// The functions share only the two registries, which they read and never change; records are local
// to each function, so the functions can run in any order.
class tst_VelQStyleSlots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fourStateTable_data();
    void fourStateTable();
    void explicitFanOutGroup();
    void wildcardTakesEveryCode();
    void wildcardFromALowestCode();
    void tableHeardBySink();
    void malformedStyleArrays_data();
    void malformedStyleArrays();
    void rememberedEntriesApplyAsAFreshLoad_data();
    void rememberedEntriesApplyAsAFreshLoad();
    void recordSetByCodeKeepsItsValue();

private:
    VelQResourceManager m_registry;
    VelQResourceManager m_other;
};

void tst_VelQStyleSlots::initTestCase()
{
    // Must run before any lookup: with an empty registry no style name would resolve. Here the
    // names A, B and C give skins tagged with the same letters.
    m_registry.loadStyles(parse(kStyles));
    // Under this registry skin A reads as X (0x58), C as Z and D as W, while texts A and D read as
    // X and W.
    m_other.loadStyles(parse(kOtherStyles));
}

void tst_VelQStyleSlots::fourStateTable_data()
{
    QTest::addColumn<QString>("styleArray");
    QTest::addColumn<QString>("skins"); // normal, hover, pressed, disabled
    QTest::addColumn<QString>("texts");

    QTest::newRow("no entries keep defaults") << "[]" << "????" << "????";
    // Entries apply in array order: A at code 0 gives AAAA, then B at code 1 replaces hover only,
    // leaving ABAA. The next row swaps the two and the fan-out wipes out B.
    QTest::newRow("fan-out then refine") << R"([["A",0,0],["B",0,1]])" << "ABAA" << "????";
    QTest::newRow("refine then fan-out overwrites") << R"([["B",0,1],["A",0,0]])" << "AAAA" << "????";
    QTest::newRow("single states") << R"([["A",0,2],["B",0,3]])" << "??AB" << "????";
    QTest::newRow("text codes") << R"([["A",0,4],["B",0,7]])" << "????" << "AAAB";
    // A name without a style leaves the record as it was instead of resetting it, so the first
    // entry's AAAA survives.
    QTest::newRow("unknown name keeps earlier record") << R"([["A",0,0],["nope",0,0],["nope",0,5]])" << "AAAA" << "????";
    QTest::newRow("unknown codes ignored") << R"([["A",0,8],["B",0,-1],["C",0,100]])" << "????" << "????";
    // "empty" and "emptyRect" are found in neither style list, yet they switch the skin off, which
    // skinTag shows as '-'.
    QTest::newRow("empty switches one surface off") << R"([["A",0,0],["empty",0,1]])" << "A-AA" << "????";
    QTest::newRow("emptyRect fans out") << R"([["A",0,0],["emptyRect",0,0]])" << "----" << "????";
    QTest::newRow("name only uses code 0") << R"([["C"]])" << "CCCC" << "????";
    // C exists only as a type 1 style, so looking it up for a text code finds nothing and the
    // texts keep their defaults.
    QTest::newRow("skin name looked up as text") << R"([["C",0,4]])" << "????" << "????";
}

void tst_VelQStyleSlots::fourStateTable()
{
    QFETCH(QString, styleArray);
    QFETCH(QString, skins);
    QFETCH(QString, texts);

    VelQSkinStyle skinRecords[4];
    VelQTextStyle textRecords[4];
    const QByteArray doc = QByteArray("{\"style\":") + styleArray.toUtf8() + "}";
    // No control is passed here, so the records are plain locals. The temporary node lives until
    // the end of the statement, which covers the whole apply().
    VelQStyleSlots().useRegistry(&m_registry).skinStates(0, skinRecords).textStates(4, textRecords).apply(VelQtTest::node(doc.constData()));

    QString gotSkins, gotTexts;
    for (int i = 0; i < 4; ++i) {
        gotSkins += QLatin1Char(skinTag(skinRecords[i]));
        gotTexts += QLatin1Char(textTag(textRecords[i]));
    }
    QCOMPARE(gotSkins, skins);
    QCOMPARE(gotTexts, texts);
}

void tst_VelQStyleSlots::explicitFanOutGroup()
{
    VelQTextStyle normal, checked, checkedHover;
    // Code 8 fills all three texts with A, then code 9 narrows to checkedHover and makes it B. One
    // record may thus belong to several codes.
    VelQStyleSlots()
        .useRegistry(&m_registry)
        .text(8, {&normal, &checked, &checkedHover})
        .text(9, {&checkedHover})
        .apply(VelQtTest::node(R"({"style":[["A",0,8],["B",0,9]]})"));
    QCOMPARE(textTag(normal), 'A');
    QCOMPARE(textTag(checked), 'A');
    QCOMPARE(textTag(checkedHover), 'B');
}

void tst_VelQStyleSlots::wildcardTakesEveryCode()
{
    VelQSkinStyle only;
    // Codes 3 and 99 are both undeclared and land on the wildcard in turn, so B replaces A; the
    // unknown name that follows changes nothing.
    VelQStyleSlots().useRegistry(&m_registry).anySkin({&only}).apply(VelQtTest::node(R"({"style":[["A",0,3],["B",0,99],["nope",0,0]]})"));
    QCOMPARE(skinTag(only), 'B');

    // A declared code takes precedence over the wildcard.
    VelQSkinStyle declared, rest;
    // The wildcard is declared before code 1 and still does not take its entry: precedence does
    // not hang on the order of declaration.
    VelQStyleSlots().useRegistry(&m_registry).anySkin({&rest}).skin(1, {&declared}).apply(VelQtTest::node(R"({"style":[["A",0,1],["C",0,2]]})"));
    QCOMPARE(skinTag(declared), 'A');
    QCOMPARE(skinTag(rest), 'C');
}

void tst_VelQStyleSlots::wildcardFromALowestCode()
{
    // Entries below the lowest code are ignored, later ones win.
    VelQSkinStyle background;
    // With 0 as the lowest code, 5 is accepted and -1 is dropped, so the later entry does not win
    // here.
    VelQStyleSlots().useRegistry(&m_registry).anySkin({&background}, 0).apply(
        VelQtTest::node(R"({"style":[["A",0,5],["B",0,-1]]})"));
    QCOMPARE(skinTag(background), 'A');
    VelQSkinStyle other;
    VelQStyleSlots().useRegistry(&m_registry).anySkin({&other}, 0).apply(VelQtTest::node(R"({"style":[["C",0,-3]]})"));
    QCOMPARE(skinTag(other), '?');
}

namespace {

// Keeps the tables declared for each node applied.
class TableSink : public VelQDiagnosticsSink
{
public:
    void styleSlotsDeclared(const VelQNode &node, const std::vector<VelQStyleSlotInfo> &table) override
    {
        nodes.push_back(&node);
        tables.push_back(table);
    }
    // Holds addresses only, so a node must outlive the comparison made with it; the tables are
    // copied.
    std::vector<const VelQNode *> nodes;
    std::vector<std::vector<VelQStyleSlotInfo>> tables;
};

} // namespace

void tst_VelQStyleSlots::tableHeardBySink()
{
    VelQSkinStyle skins[4];
    VelQTextStyle normal, hover, tip;
    const VelQtTest::TestNode node = VelQtTest::node(R"({"style":[["A",0,0]]})");
    TableSink sink;
    {
        // The sink listens only inside this block, and it is declared outside so that it outlives
        // the scope.
        const VelQDiagnosticsScope scope(&sink);
        VelQStyleSlots()
            .useRegistry(&m_registry)
            .skinStates(0, skins)
            .role("background")
            .text(4, {&normal, &hover, &tip})
            .role("text, all")
            .text(5, {&hover})
            .anySkin({&skins[2]}, 7)
            .apply(node);
    }
    // Applying still works with a sink installed.
    QCOMPARE(skinTag(skins[3]), 'A');

    QCOMPARE(int(sink.nodes.size()), 1);
    QCOMPARE(sink.nodes.front(), &node.root());
    const std::vector<VelQStyleSlotInfo> &table = sink.tables.front();
    // Four rows for the skin states, one each for codes 4 and 5, and one for the wildcard make
    // seven.
    QCOMPARE(int(table.size()), 7);
    // The four-state group: records 0..3, states in order, one role.
    QCOMPARE(table[0].code, 0);
    // Records are numbered in the order they are first declared: skins 0 to 3, then normal 4,
    // hover 5 and tip 6. A record named again keeps its number, as hover does under code 5.
    QCOMPARE(table[0].records, (std::vector<int>{0, 1, 2, 3}));
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(table[size_t(i)].state, i);
        QCOMPARE(table[size_t(i)].kind, VelQStyleKind::Skin);
        QCOMPARE(QByteArray(table[size_t(i)].role), QByteArray("background"));
        QVERIFY(!table[size_t(i)].wildcard);
    }
    QCOMPARE(table[3].code, 3);
    QCOMPARE(table[3].records, (std::vector<int>{3}));
    // A hand-made fan-out: code 5 fills one of code 4's records; the role
    // names the last declaration only.
    QCOMPARE(table[4].kind, VelQStyleKind::Text);
    QCOMPARE(table[4].records, (std::vector<int>{4, 5, 6}));
    // A hand-made group belongs to no single state, which the table reports as -1.
    QCOMPARE(table[4].state, -1);
    QCOMPARE(QByteArray(table[4].role), QByteArray("text, all"));
    QCOMPARE(table[5].records, (std::vector<int>{5}));
    QVERIFY(!table[5].role);
    // The wildcard names a record of the group by the group's number.
    QVERIFY(table[6].wildcard);
    QCOMPARE(table[6].code, 7);
    QCOMPARE(table[6].records, (std::vector<int>{2}));
}

void tst_VelQStyleSlots::malformedStyleArrays_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<char>("expected");

    QTest::newRow("style is an object") << R"({"style":{"A":0}})" << '?';
    QTest::newRow("style is a string") << R"({"style":"A"})" << '?';
    QTest::newRow("entry is a string") << R"({"style":["A"]})" << '?';
    QTest::newRow("entry is an object") << R"({"style":[{"0":"A"}]})" << '?';
    QTest::newRow("name is a number") << R"({"style":[[5,0,0]]})" << '?';
    // A code that is not a number does not void the entry: it falls back to 0, so the skin still
    // becomes A.
    QTest::newRow("code is a string reads as 0") << R"({"style":[["A",0,"2"]]})" << 'A';
    QTest::newRow("code is a real") << R"({"style":[["B",0,0.0]]})" << 'B';
    QTest::newRow("node is an array") << R"([["A",0,0]])" << '?';
    // Null, a number and an entry whose name is itself an array are passed over without ending the
    // loop; ["A"] between them still applies.
    QTest::newRow("bad entries skipped, good ones kept") << R"({"style":[null,7,["A"],[[]]]})" << 'A';
}

void tst_VelQStyleSlots::malformedStyleArrays()
{
    QFETCH(QString, node);
    QFETCH(char, expected);
    VelQSkinStyle skin;
    const QByteArray utf8 = node.toUtf8();
    VelQStyleSlots().useRegistry(&m_registry).skin(0, {&skin}).apply(VelQtTest::node(utf8.constData()));
    QCOMPARE(skinTag(skin), expected);
}

void tst_VelQStyleSlots::rememberedEntriesApplyAsAFreshLoad_data()
{
    QTest::addColumn<QString>("first");  // the style array applied first
    QTest::addColumn<QString>("second"); // applied after it, as a second "scrollbar" child does

    QTest::newRow("fan-out then refine") << R"([["A",0,0],["B",0,1]])" << "[]";
    QTest::newRow("refine then fan-out") << R"([["B",0,1],["A",0,0]])" << "[]";
    QTest::newRow("a name only the other styles know") << R"([["D",0,0],["D",0,5]])" << "[]";
    // The other registry has no B, so the expected result there is "MNOP MNOP": reapplying has to
    // bring the built-in look back, not leave the old B.
    QTest::newRow("a name the other styles lack") << R"([["B",0,2],["B",0,6]])" << "[]";
    QTest::newRow("switched off") << R"([["A",0,0],["empty",0,1]])" << "[]";
    QTest::newRow("texts") << R"([["A",0,4],["B",0,7]])" << "[]";
    QTest::newRow("unknown codes") << R"([["A",0,9],["B",0,-1]])" << "[]";
    // Under the first registry this ends as BBBC, since D is unknown there; under the other as
    // XXWZ, since B is unknown there.
    QTest::newRow("two arrays in turn") << R"([["A",0,0]])" << R"([["B",0,0],["C",0,3],["D",0,2]])";
}

// A differential check: entries applied under one set of styles and then
// again under another give what loading them under the other gives, and
// back again what they first gave.
void tst_VelQStyleSlots::rememberedEntriesApplyAsAFreshLoad()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    // Loads both arrays into the same records, so the second builds on what the first left and
    // both must be remembered in that order.
    const auto loadUnder = [&](Remembering &records, const VelQResourceManager &registry) {
        records.load(registry, first);
        records.load(registry, second);
    };
    Remembering underFirst;
    loadUnder(underFirst, m_registry);
    Remembering underOther;
    loadUnder(underOther, m_other);

    Remembering live;
    loadUnder(live, m_registry);
    // The same object is switched over and back without another load(); the second switch shows
    // that the first lost none of the entries.
    live.styleMemory().reapply(m_other);
    QCOMPARE(live.tags(), underOther.tags());
    live.styleMemory().reapply(m_registry);
    QCOMPARE(live.tags(), underFirst.tags());
}

// What code wrote into a record after the load is no longer the entries'
// to change.
void tst_VelQStyleSlots::recordSetByCodeKeepsItsValue()
{
    Remembering live;
    live.load(m_registry, QStringLiteral(R"([["A",0,0],["A",0,4]])"));
    // The load gave "AAAA AAAA". These writes change hover's skin and pressed's text, the second
    // and third letters of their groups, and those must stay C and B through every reapply below.
    live.skins[StateHover].fill.color = QColor('C', 0, 0);
    live.texts[StatePressed].size = 'B';
    live.styleMemory().reapply(m_other);
    QCOMPARE(live.tags(), QStringLiteral("XCXX XXBX"));
    // Without the style the records the entries filled are built-in again.
    VelQResourceManager none;
    // An empty registry resolves no name, so untouched records fall back to M, N, O and P by
    // position while C and B stay.
    live.styleMemory().reapply(none);
    QCOMPARE(live.tags(), QStringLiteral("MCOP MNBP"));
    live.styleMemory().reapply(m_registry);
    QCOMPARE(live.tags(), QStringLiteral("ACAA AABA"));
}

// Supplies main() and the application object. The moc file is included below because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(tst_VelQStyleSlots)
#include "tst_velqstyleslots.moc"
