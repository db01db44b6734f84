// The generated tables of docs/layout-reference.md: every table comes from
// the probes of velqprobe.cpp, so it says what the loader reads.

#include "velqprobe.h"

#include "layout/velqcontrolregistry.h"
#include "resources/velqstyles.h"

#include <QMap>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <set>

namespace VelQLint {

using namespace VelQtLib;

namespace {

// The kind is only meaningful once a typed reader has asked for the key; for an untyped key `kind`
// still holds its initial Number, so `typed` has to be tested first.
QString kindName(const KeyInfo &info)
{
    if (!info.typed)
        return QStringLiteral("—");
    switch (info.kind) {
    case VelQJsonKind::Number:
        return QStringLiteral("number");
    case VelQJsonKind::Boolean:
        return QStringLiteral("boolean");
    case VelQJsonKind::String:
        return QStringLiteral("string");
    case VelQJsonKind::Array:
        return QStringLiteral("array");
    case VelQJsonKind::Object:
        return QStringLiteral("object");
    }
    // Reached only by a value outside the listed enumerators; the cell then stays empty.
    return QString();
}

// An unescaped bar would end the table cell, so `a|b` becomes `a\|b`. Apply it once per text: a
// second pass would put another backslash before the bar. The parameter is a copy because
// replace() edits in place.
QString cell(QString text)
{
    return text.replace(QLatin1Char('|'), QLatin1String("\\|"));
}

QString valueText(const Json::Value &value)
{
    switch (value.type()) {
    case Json::booleanValue:
        return value.asBool() ? QStringLiteral("`true`") : QStringLiteral("`false`");
    case Json::intValue:
        return QStringLiteral("`%1`").arg(value.asLargestInt());
    case Json::uintValue:
        return QStringLiteral("`%1`").arg(value.asLargestUInt());
    case Json::stringValue: {
        const std::string text = value.asString();
        // Testing the top bit works whether plain char is signed or not. A single byte with it set
        // sends the whole text through the GBK conversion.
        const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
        // Display texts are GBK bytes; the only ones among the defaults.
        if (!ascii)
            return QStringLiteral("`\"%1\"` (GBK bytes)").arg(fromGbk(text.c_str()));
        return QStringLiteral("`\"%1\"`").arg(QString::fromStdString(text));
    }
    default:
        return QStringLiteral("—");
    }
}

// With `confirmedOnly`, a fallback counts only if probeType() found that loading it equals leaving
// the key out. Without it, whatever the reader holds is printed, which suits tables whose probes
// confirm nothing.
QString defaultText(const KeyInfo &info, bool confirmedOnly)
{
    if (!info.hasFallback || (confirmedOnly && !info.defaultConfirmed))
        return QStringLiteral("—");
    return valueText(info.fallback);
}

QString quotedKey(const std::string &key)
{
    return QStringLiteral("\"%1\"").arg(QString::fromStdString(key));
}

// A meaning as declared where the key is read or the slot declared; "—"
// where none is (a test asks for one everywhere).
QString meaningText(const char *meaning)
{
    // The result is already escaped, so callers put it into a row as it is. Null and the empty
    // string both give the dash.
    return meaning && *meaning ? cell(QString::fromUtf8(meaning)) : QStringLiteral("—");
}

// Appends one Markdown table to `out`, with the keys in the sorted order of the map.
// `confirmedOnly` has an effect only together with `withDefaults`.
void keyTable(QStringList &out, const KeyTable &keys, bool withDefaults, bool confirmedOnly,
              const std::set<std::string> &leaveOut = {})
{
    // The header, the separator and each row must agree on the number of columns: four with
    // defaults, three without.
    out << (withDefaults ? QStringLiteral("| Key | Kind | Default | Meaning |")
                         : QStringLiteral("| Key | Kind | Meaning |"));
    out << (withDefaults ? QStringLiteral("|---|---|---|---|") : QStringLiteral("|---|---|---|"));
    for (const auto &key : keys) {
        if (leaveOut.count(key.first))
            continue;
        // Both texts go into one arg() call, so a "%1" inside a key is not taken for a
        // placeholder.
        QString row = QStringLiteral("| %1 | %2 |").arg(cell(quotedKey(key.first)), kindName(key.second));
        if (withDefaults)
            row += QStringLiteral(" %1 |").arg(cell(defaultText(key.second, confirmedOnly)));
        row += QStringLiteral(" %1 |").arg(meaningText(key.second.meaning.c_str()));
        out << row;
    }
    // The empty element becomes a blank line when the list is joined, which keeps the next
    // paragraph from running into the table.
    out << QString();
}

// Indexed by a slot's `state`. The range check in slotTable() spells out the length 4, so change
// the two together.
const char *const kLooks[] = {"normal", "hover", "pressed", "disabled"};

// Writes one row a slot. A slot with a meaning and a state above 0 refers back to the first code
// of its group: code 12 with state 2 reads "as code 10, in this look".
void slotTable(QStringList &out, const std::vector<VelQStyleSlotInfo> &table)
{
    if (table.empty()) {
        out << QStringLiteral("No \"style\" slots: the control reads no \"style\" member.") << QString();
        return;
    }
    out << QStringLiteral("| Code | Kind | For | Look | Also fills | Meaning |")
        << QStringLiteral("|---|---|---|---|---|---|");
    for (const VelQStyleSlotInfo &slot : table) {
        QString code;
        // A wildcard's code is a lower bound, and INT_MIN means there is none. A wildcard with
        // code 100 prints "any from 100".
        if (!slot.wildcard)
            code = QString::number(slot.code);
        else if (slot.code == INT_MIN)
            code = QStringLiteral("any");
        else
            code = QStringLiteral("any from %1").arg(slot.code);
        // The codes whose records this one's entry sets as well.
        QStringList fills;
        const std::set<int> mine(slot.records.begin(), slot.records.end());
        for (const VelQStyleSlotInfo &other : table) {
            // The slot itself is recognised by address, not by code. Records are compared only
            // between slots of one kind.
            if (&other == &slot || other.wildcard || other.kind != slot.kind)
                continue;
            // The other slot must lie wholly inside this one: records {0, 1, 2, 3} list a slot
            // with {2}, but the slot with {2} does not list the larger one.
            const bool inside = std::all_of(other.records.begin(), other.records.end(),
                                            [&mine](int record) { return mine.count(record) > 0; });
            if (inside)
                fills << QString::number(other.code);
        }
        const QString look = slot.state >= 0 && slot.state < 4 ? QString::fromLatin1(kLooks[slot.state]) : QStringLiteral("—");
        // The single looks of a four-state group share its meaning.
        const QString meaning = slot.state > 0 && slot.meaning
            ? QStringLiteral("as code %1, in this look").arg(slot.code - slot.state)
            : meaningText(slot.meaning);
        out << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |")
                   .arg(code, slot.kind == VelQStyleKind::Skin ? QStringLiteral("skin") : QStringLiteral("text"),
                        slot.role ? cell(QString::fromUtf8(slot.role)) : QStringLiteral("—"), look,
                        fills.isEmpty() ? QStringLiteral("—") : fills.join(QStringLiteral(", ")), meaning);
    }
    out << QString();
}

// The section anchors and the links to them are both made here, so they cannot drift apart.
QString anchorOf(const QString &typeName)
{
    return QStringLiteral("type-") + typeName;
}

} // namespace

// Groups the registered names by type, probes each type with its defaults confirmed, derives the
// shared keys and then writes the sections in order. The probes build real widgets, so a
// QApplication must exist before the call.
QByteArray referenceMarkdown()
{
    QStringList out;

    // One section a control; its aliases are the other names whose control
    // gives the same type name.
    QMap<QString, QStringList> namesOf;
    // Sorted by type name, which fixes the order of the sections and of the type table.
    QMap<QString, TypeProbe> probes;
    for (const QString &name : registeredControlTypes()) {
        TypeProbe probe = probeType(name);
        if (!probe.registered)
            continue;
        // A control that gives no type name is filed under its registered name. The name is added
        // to `namesOf` before `probes` gets its entry, so each probed type has at least one name.
        const QString typeName = probe.typeName.isEmpty() ? name : probe.typeName;
        namesOf[typeName] << name;
        if (name == typeName || !probes.contains(typeName))
            probes[typeName] = probe;
    }
    // This second pass is separate because confirming loads documents several times for each key
    // with a fallback; here it is done once a type, not once an alias.
    for (auto it = probes.begin(); it != probes.end(); ++it) {
        // Probed again by its own name, with the defaults confirmed.
        const QString typeName = it.key();
        // The type name need not be registered itself; then the first alias stands in for it.
        const QString probeName = namesOf[typeName].contains(typeName) ? typeName : namesOf[typeName].first();
        it.value() = probeType(probeName, true);
    }

    // The keys every control reads at the node; scroll bars are not built
    // from nodes of their own.
    std::set<std::string> common;
    // Intersecting with the initially empty set would leave it empty, so the first type's keys are
    // taken whole.
    bool first = true;
    for (auto it = probes.cbegin(); it != probes.cend(); ++it) {
        if (it.key() == QLatin1String("qtscrollbar"))
            continue;
        std::set<std::string> keys;
        // at() throws when the node has no table, so this relies on each probe having recorded at
        // least one read there.
        for (const auto &key : it.value().keys.at(""))
            keys.insert(key.first);
        if (first) {
            common = keys;
            first = false;
        } else {
            // The inputs cannot double as the output, hence the extra set. std::set iterates in
            // sorted order, as set_intersection requires.
            std::set<std::string> both;
            std::set_intersection(common.begin(), common.end(), keys.begin(), keys.end(),
                                  std::inserter(both, both.begin()));
            common = both;
        }
    }
    // value() returns a copy, which the reference keeps alive to the end of the function. Without
    // such a type it is an empty probe, and the common keys are then listed without kind or
    // meaning.
    const TypeProbe &container = probes.value(QStringLiteral("qtcontainer"));
    KeyTable commonKeys;
    // at(key) cannot fail here: the container took part in the intersection, so it has every
    // common key.
    for (const std::string &key : common)
        commonKeys[key] = container.keys.count("") ? container.keys.at("").at(key) : KeyInfo();

    out << QStringLiteral("### Window keys") << QString()
        << QStringLiteral("Read from the document's root when it is loaded into a window.") << QString();
    keyTable(out, probeWindowKeys(), false, false);

    out << QStringLiteral("### Keys every control reads") << QString()
        << QStringLiteral("Read from every node, whatever its type (\"child\" by the builder).") << QString();
    keyTable(out, commonKeys, false, false);

    out << QStringLiteral("### Keys of the \"layout\" object") << QString();
    keyTable(out, container.keys.count("layout") ? container.keys.at("layout") : KeyTable(), false, false);

    out << QStringLiteral("### Style document keys") << QString()
        << QStringLiteral("Read from the root of a style document.") << QString();
    keyTable(out, probeStyleDocumentKeys(), false, false);

    out << QStringLiteral("### Style entries") << QString()
        << QStringLiteral("The defaults are the values an entry gets when it leaves the key out.") << QString();
    out << QStringLiteral("Type 1, skin style:") << QString();
    // These fallbacks are never confirmed by their probe, so asking for confirmed ones would turn
    // each default into a dash. "type" is left out because the probe sets it to choose the entry,
    // and the line above the table already states it.
    keyTable(out, probeStyleEntryKeys(1), true, false, {"type"});
    out << QStringLiteral("Type 2, text style:") << QString();
    keyTable(out, probeStyleEntryKeys(2), true, false, {"type"});

    out << QStringLiteral("### Control types") << QString()
        << QStringLiteral("| Type | Also named | Class | Qt class |") << QStringLiteral("|---|---|---|---|");
    for (auto it = probes.cbegin(); it != probes.cend(); ++it) {
        QStringList aliases;
        for (const QString &name : namesOf.value(it.key())) {
            if (name != it.key())
                aliases << QStringLiteral("\"%1\"").arg(name);
        }
        out << QStringLiteral("| [\"%1\"](#%2) | %3 | `%4` | `%5` |")
                   .arg(it.key(), anchorOf(it.key()),
                        aliases.isEmpty() ? QStringLiteral("—") : aliases.join(QStringLiteral(", ")),
                        it.value().className, it.value().qtClassName);
    }
    out << QString();

    QStringList scrollAreas;
    // Points into `probes`, which must not be modified from here on. The first scroll area by name
    // supplies the scroll-bar tables for all of them.
    const TypeProbe *barOwner = nullptr;
    for (auto it = probes.cbegin(); it != probes.cend(); ++it) {
        if (it.value().takesScrollBars) {
            scrollAreas << QStringLiteral("\"%1\"").arg(it.key());
            if (!barOwner)
                barOwner = &it.value();
        }
    }

    for (auto it = probes.cbegin(); it != probes.cend(); ++it) {
        const TypeProbe &probe = it.value();
        out << QStringLiteral("#### <a id=\"%1\"></a>\"%2\"").arg(anchorOf(it.key()), it.key()) << QString();
        if (it.key() == QLatin1String("qtscrollbar")) {
            out << QStringLiteral("Not built from a node of its own: a node of this type inside a scroll area "
                                  "(%1) configures one of the area's two bars. The area reads:")
                       .arg(scrollAreas.join(QStringLiteral(", ")))
                << QString();
            if (barOwner) {
                out << QStringLiteral("Keys of the node:") << QString();
                // probeType() fills both "" and "attr" whenever `takesScrollBars` is set, so
                // neither at() can throw for a bar owner.
                keyTable(out, barOwner->scrollBarKeys.at(""), false, false);
                out << QStringLiteral("\"attr\" keys:") << QString();
                keyTable(out, barOwner->scrollBarKeys.at("attr"), true, true);
                out << QStringLiteral("\"style\" slots:") << QString();
                slotTable(out, barOwner->scrollBarSlotTable);
            }
            continue;
        }
        // A copy, so that removing the common keys leaves the probe intact. Erasing a key that is
        // not there does nothing.
        KeyTable own = probe.keys.at("");
        for (const std::string &key : common)
            own.erase(key);
        if (!own.empty()) {
            out << QStringLiteral("Further keys of the node:") << QString();
            keyTable(out, own, false, false);
        }
        if (probe.takesScrollBars)
            out << QStringLiteral("Takes [\"qtscrollbar\"](#%1) children for its two bars.").arg(anchorOf(QStringLiteral("qtscrollbar")))
                << QString();
        out << QStringLiteral("\"style\" slots:") << QString();
        slotTable(out, probe.slotTable);
        const auto attr = probe.keys.find("attr");
        if (attr == probe.keys.end() || attr->second.empty()) {
            out << QStringLiteral("No \"attr\" keys.") << QString();
        } else {
            out << QStringLiteral("\"attr\" keys:") << QString();
            // Unlike the style entries, these defaults were confirmed by the second probing; a
            // fallback that failed the comparison shows as a dash.
            keyTable(out, attr->second, true, true);
        }
    }
    // Blocks end with an empty element, so the trailing ones are dropped and the text ends in
    // exactly one newline.
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out.join(QLatin1Char('\n')).toUtf8() + '\n';
}

} // namespace VelQLint
