/*
 * Routes a node's style entries to a control's style records. The declaration calls build a flat
 * list of slots over shared pointer arrays, which apply() walks once per entry: the code selects a
 * slot, the name selects a style in the registry, and the style is copied into the slot's targets.
 * With a control attached, the copy goes through its style memory, which first saves each record's
 * earlier value. reapply() later goes back to those values and runs the remembered entries again,
 * using fingerprints to leave alone records that code has changed meanwhile. Both routes end in
 * settle(), which the next reapply() depends on.
 */
#include "skin/velqstyleslots.h"

#include "resources/velqdiagnostics.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "skin/velqcontrolbaseimpl.h"

#include <QString>

#include <algorithm>
#include <iterator>
#include <string>

namespace VelQtLib {

namespace {

// The index of `record` among `kept`, which gains it, with its value now as
// its value before any entry, when it is new. A control's tables fill a few
// dozen records at most, so a search is all it takes.
template <class Record, class Kept>
uint16_t keep(std::vector<Kept> &kept, Record *record)
{
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // Records are matched by address, not by value. One filled by several entries is kept
        // once, and its base stays the value from before the first of them.
        if (kept[i].record == record)
            return uint16_t(i);
    }
    // The copy of *record has to be taken here, before applyFrom() overwrites the record.
    kept.push_back(Kept{record, *record, 0, false});
    return uint16_t(kept.size() - 1);
}

// Entries of `name` for the records, as many as they take; the index of
// the first.
template <class Record, class Kept, class Entry>
std::size_t addEntries(std::vector<Entry> &entries, std::vector<Kept> &kept, const QString &name, bool isText,
                       Record *const *records, std::size_t count)
{
    const std::size_t first = entries.size();
    // Eight targets become one entry of six and one of two. With a count of 0 nothing is added and
    // the returned index equals the size, so applyFrom() has nothing to do.
    for (std::size_t done = 0; done < count;) {
        Entry entry{name, isText, 0, {}};
        for (; done < count && entry.count < std::size(entry.targets); ++done) {
            const uint16_t index = keep(kept, records[done]);
            // Set for records kept earlier too, so a newly added entry also fills a record that
            // code has changed since the last settle().
            kept[index].live = true;
            entry.targets[entry.count++] = index;
        }
        entries.push_back(entry);
    }
    return first;
}

template <class Kept>
void settleRecords(std::vector<Kept> &kept)
{
    // A record that is not live keeps its old fingerprint. Refreshing it would make a value set by
    // code look like the entries' own, and the next reapply() would overwrite it.
    for (Kept &record : kept) {
        if (record.live)
            record.made = fingerprintOf(*record.record);
        record.live = false;
    }
}

// Back to the value before any entry, for records that hold what the
// entries made of them; the others were set by code and stay out.
template <class Kept>
void resetRecords(std::vector<Kept> &kept)
{
    for (Kept &record : kept) {
        // If entries turned A into B, made is the fingerprint of B. A record still holding B goes
        // back to A and is filled again; one that code set to C is skipped. Should code put B
        // back, the next reapply() takes the record up again.
        record.live = fingerprintOf(*record.record) == record.made;
        if (record.live)
            *record.record = record.base;
    }
}

template <class Kept, class Record>
void copyInto(std::vector<Kept> &kept, const uint16_t *targets, uint8_t count, const Record *style)
{
    // A name the registry does not know leaves the targets as they are, but their entry stays
    // remembered.
    if (!style)
        return;
    for (uint8_t i = 0; i < count; ++i) {
        Kept &record = kept[targets[i]];
        if (record.live)
            *record.record = *style;
    }
}

} // namespace

VelQStyleMemory::VelQStyleMemory() = default;

VelQStyleMemory::~VelQStyleMemory() = default;

// addEntries() runs first, as it saves the base values and marks the targets live; applyFrom()
// then copies for the new entries only. The fingerprints stay out of date until settle() is
// called.
void VelQStyleMemory::add(const QString &name, VelQSkinStyle *const *targets, std::size_t count,
                          const VelQResourceManager &registry)
{
    applyFrom(addEntries(m_entries, m_skins, name, false, targets, count), registry);
}

void VelQStyleMemory::add(const QString &name, VelQTextStyle *const *targets, std::size_t count,
                          const VelQResourceManager &registry)
{
    applyFrom(addEntries(m_entries, m_texts, name, true, targets, count), registry);
}

// The record counts are upper bounds: a table may list the same record in several slots, while
// keep() stores it once.
void VelQStyleMemory::reserve(std::size_t entries, std::size_t skins, std::size_t texts)
{
    m_entries.reserve(m_entries.size() + entries);
    m_skins.reserve(m_skins.size() + skins);
    m_texts.reserve(m_texts.size() + texts);
}

void VelQStyleMemory::settle()
{
    settleRecords(m_skins);
    settleRecords(m_texts);
}

// Entries run in the order they were added, so where two fill the same record the later one wins.
void VelQStyleMemory::applyFrom(std::size_t first, const VelQResourceManager &registry)
{
    for (std::size_t i = first; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries[i];
        if (entry.isText)
            copyInto(m_texts, entry.targets, entry.count, registry.textStyle(entry.name));
        else
            copyInto(m_skins, entry.targets, entry.count, registry.skinStyle(entry.name));
    }
}

// The stored record pointers are dereferenced here, so the records must still exist at the same
// addresses. Without the closing settle(), the fingerprints would describe the previous styles and
// the next call would take the refilled records for ones set by code.
void VelQStyleMemory::reapply(const VelQResourceManager &registry)
{
    resetRecords(m_skins);
    resetRecords(m_texts);
    applyFrom(0, registry);
    settle();
}

VelQStyleSlots::VelQStyleSlots()
    : m_registry(nullptr)
{
    // Room for the tables the controls declare, a four-state group or two
    // and a few singles, without growing.
    m_slots.reserve(12);
    // A four-state group takes four slots but seven pointers, four for the fan-out and three
    // singles, so two groups use 14 of these 16.
    m_skins.reserve(16);
    m_texts.reserve(8);
}

VelQStyleSlots::VelQStyleSlots(VelQControlBaseImpl *control)
    : VelQStyleSlots()
{
    m_control = control;
}

void VelQStyleSlots::pushSkin(int code, bool wildcard, std::initializer_list<VelQSkinStyle *> targets, int state,
                              bool startsDeclaration)
{
    // Marks where role() begins labelling. The later slots of a four-state group pass false, so
    // the mark stays on the group's first slot.
    if (startsDeclaration)
        m_declarationStart = m_slots.size();
    // The start index must be read before the insert below. An index stays valid when the vector
    // grows, where a pointer into it would not.
    Slot slot{code, false, wildcard, m_skins.size(), targets.size()};
    slot.state = state;
    m_skins.insert(m_skins.end(), targets);
    m_slots.push_back(slot);
}

void VelQStyleSlots::pushText(int code, bool wildcard, std::initializer_list<VelQTextStyle *> targets, int state,
                              bool startsDeclaration)
{
    if (startsDeclaration)
        m_declarationStart = m_slots.size();
    Slot slot{code, true, wildcard, m_texts.size(), targets.size()};
    slot.state = state;
    m_texts.insert(m_texts.end(), targets);
    m_slots.push_back(slot);
}

VelQStyleSlots &VelQStyleSlots::skin(int code, std::initializer_list<VelQSkinStyle *> targets)
{
    pushSkin(code, false, targets, -1, true);
    return *this;
}

VelQStyleSlots &VelQStyleSlots::text(int code, std::initializer_list<VelQTextStyle *> targets)
{
    pushText(code, false, targets, -1, true);
    return *this;
}

VelQStyleSlots &VelQStyleSlots::skinStates(int firstCode, VelQSkinStyle (&records)[4])
{
    // With firstCode 4, code 4 fills all four records and is reported as state 0, while codes 5, 6
    // and 7 fill records 1, 2 and 3. No code fills record 0 alone.
    pushSkin(firstCode, false, {&records[0], &records[1], &records[2], &records[3]}, 0, true);
    for (int i = 1; i < 4; ++i)
        pushSkin(firstCode + i, false, {&records[i]}, i, false);
    return *this;
}

VelQStyleSlots &VelQStyleSlots::textStates(int firstCode, VelQTextStyle (&records)[4])
{
    pushText(firstCode, false, {&records[0], &records[1], &records[2], &records[3]}, 0, true);
    for (int i = 1; i < 4; ++i)
        pushText(firstCode + i, false, {&records[i]}, i, false);
    return *this;
}

VelQStyleSlots &VelQStyleSlots::anySkin(std::initializer_list<VelQSkinStyle *> targets, int lowestCode)
{
    // For a wildcard the slot's code field holds the lower bound that find() compares against, not
    // a code to match exactly.
    pushSkin(lowestCode, true, targets, -1, true);
    return *this;
}

VelQStyleSlots &VelQStyleSlots::anyText(std::initializer_list<VelQTextStyle *> targets, int lowestCode)
{
    pushText(lowestCode, true, targets, -1, true);
    return *this;
}

VelQStyleSlots &VelQStyleSlots::role(const char *role, const char *meaning)
{
    // Runs to the end of the list, so it must follow its declaration directly. A second call
    // replaces both texts, clearing the meaning if none is given.
    for (std::size_t i = m_declarationStart; i < m_slots.size(); ++i) {
        m_slots[i].role = role;
        m_slots[i].meaning = meaning;
    }
    return *this;
}

VelQStyleSlots &VelQStyleSlots::useRegistry(const VelQResourceManager *registry)
{
    // Null brings back the process-wide registry. Remembered entries do not store this choice;
    // reapply() uses the registry it is handed.
    m_registry = registry;
    return *this;
}

const VelQStyleSlots::Slot *VelQStyleSlots::find(int code) const
{
    // A later declaration of the same code wins, so a control may refine a
    // shared table; a wildcard only serves codes nobody declared.
    const Slot *wildcard = nullptr;
    // An exact match ends the search even if a wildcard was declared after it. Among wildcards the
    // last declared that admits the code wins: with bounds 10 and then 20, code 25 goes to the
    // second and code 15 to the first.
    for (auto it = m_slots.rbegin(); it != m_slots.rend(); ++it) {
        if (it->wildcard) {
            if (!wildcard && code >= it->code)
                wildcard = &*it;
        } else if (it->code == code) {
            return &*it;
        }
    }
    return wildcard;
}

void VelQStyleSlots::reportTable(const VelQNode &node) const
{
    VelQDiagnosticsSink *sink = diagnosticsSink();
    if (!sink)
        return;
    // Records are numbered by their first appearance in the table.
    std::vector<const void *> records;
    // Skin and text records share one numbering. A four-state group declared first reports {0, 1,
    // 2, 3}, {1}, {2}, {3}, which shows that the single codes fill the same records as the
    // fan-out.
    const auto number = [&records](const void *record) {
        const auto it = std::find(records.begin(), records.end(), record);
        if (it != records.end())
            return int(it - records.begin());
        records.push_back(record);
        return int(records.size()) - 1;
    };
    std::vector<VelQStyleSlotInfo> table;
    for (const Slot &slot : m_slots) {
        VelQStyleSlotInfo info;
        info.code = slot.code;
        info.wildcard = slot.wildcard;
        info.kind = slot.isText ? VelQStyleKind::Text : VelQStyleKind::Skin;
        for (std::size_t i = slot.first; i < slot.first + slot.count; ++i)
            info.records.push_back(slot.isText ? number(m_texts[i]) : number(m_skins[i]));
        info.role = slot.role;
        info.meaning = slot.meaning;
        info.state = slot.state;
        table.push_back(std::move(info));
    }
    sink->styleSlotsDeclared(node, table);
}

void VelQStyleSlots::apply(const VelQNode &node) const
{
    // Comes before the look at the node's styles, so the sink hears the table even when the node
    // has none.
    reportTable(node);
    const VelQNode *styles =
        VelQJson::arrayMember(node, {"style", "the control's style entries, each [style name, 0, slot code]"});
    if (!styles)
        return;
    VelQStyleMemory *memory = m_control && styles->size() > 0 ? &m_control->styleMemory() : nullptr;
    if (memory)
        memory->reserve(styles->size(), m_skins.size(), m_texts.size());
    for (uint32_t i = 0; i < styles->size(); ++i)
        applyEntry(*styles->at(i), memory);
    // Waits until all entries are in, because several may fill one record and the fingerprint must
    // match its final value.
    if (memory)
        memory->settle();
}

void VelQStyleSlots::applyEntry(const VelQNode &entry) const
{
    applyEntry(entry, nullptr);
}

void VelQStyleSlots::applyEntry(const VelQNode &entry, VelQStyleMemory *memory) const
{
    // [name, unused, code]; missing or mistyped elements read as "" and 0.
    std::string name;
    int code = 0;
    if (const VelQNode *v = VelQJson::element(entry, 0))
        VelQJson::toString(*v, name);
    if (const VelQNode *v = VelQJson::element(entry, 2))
        VelQJson::toInt(*v, code);

    // An entry without a readable code looks up code 0 like any other, so it fills whatever slot
    // or wildcard serves 0.
    const Slot *slot = find(code);
    if (!slot) {
        if (VelQDiagnosticsSink *sink = diagnosticsSink())
            sink->unknownStyleSlot(entry, code);
        return;
    }

    const VelQResourceManager *registry = m_registry ? m_registry : VelQResourceManager::instance();
    const QString styleName = QString::fromUtf8(name.data(), int(name.size()));
    if (memory) {
        // Remembered whether the name is known now or not: other styles
        // may know it.
        if (slot->isText)
            memory->add(styleName, m_texts.data() + slot->first, slot->count, *registry);
        else
            memory->add(styleName, m_skins.data() + slot->first, slot->count, *registry);
        return;
    }
    // The registry's record is copied straight into the targets.
    if (slot->isText) {
        const VelQTextStyle *record = registry->textStyle(styleName);
        // An unknown name leaves the targets untouched, and on this path nothing is kept for a
        // later try.
        if (!record)
            return;
        for (std::size_t i = slot->first; i < slot->first + slot->count; ++i)
            *m_texts[i] = *record;
    } else {
        const VelQSkinStyle *record = registry->skinStyle(styleName);
        if (!record)
            return;
        for (std::size_t i = slot->first; i < slot->first + slot->count; ++i)
            *m_skins[i] = *record;
    }
}

} // namespace VelQtLib
