#ifndef VELQTLIB_VELQSTYLESLOTS_H
#define VELQTLIB_VELQSTYLESLOTS_H

#include "resources/velqstyles.h"
#include "velqtlib_export.h"

#include <QString>

#include "resources/velqdocument.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace VelQtLib {

class VelQControlBaseImpl;
class VelQResourceManager;

// What a control keeps of the "style" entries its slot tables applied, so
// that they can be applied again when the styles change: each entry's style
// name and the records it fills, and for each record its value before any
// entry (a built-in default, or what code gave it before the load) and a
// fingerprint of what the entries made of it. The node itself is not kept.
class VELQTLIB_EXPORT VelQStyleMemory
{
public:
    VelQStyleMemory();
    ~VelQStyleMemory();
    VelQStyleMemory(const VelQStyleMemory &) = delete;
    VelQStyleMemory &operator=(const VelQStyleMemory &) = delete;

    // Gives every record its value before any entry again and applies the
    // entries in their order against `registry`, as loading the node there
    // would. A record that no longer holds what the entries made of it was
    // set by code since: it keeps what code gave it.
    void reapply(const VelQResourceManager &registry);

private:
    friend class VelQStyleSlots;

    template <class Record>
    struct Kept
    {
        Record *record;
        Record base;
        uint64_t made;
        bool live;
    };
    // The records one entry can fill; a slot of more (no control has one)
    // is remembered as several entries of its style.
    static constexpr std::size_t MaxTargets = 6;
    struct Entry
    {
        QString name;
        bool isText;
        uint8_t count;
        // Indices into m_skins or m_texts (by isText).
        uint16_t targets[MaxTargets];
    };

    // Remembers an entry whose slot fills `targets`, keeping each record not
    // yet kept with its value now, and applies it against `registry`; marks
    // the records live.
    void add(const QString &name, VelQSkinStyle *const *targets, std::size_t count,
             const VelQResourceManager &registry);
    void add(const QString &name, VelQTextStyle *const *targets, std::size_t count,
             const VelQResourceManager &registry);
    // Room for `entries` more entries of a table of so many records.
    void reserve(std::size_t entries, std::size_t skins, std::size_t texts);
    // Fingerprints what the live records hold now, and marks them not live.
    void settle();
    // Copies the style of each entry from `first` on, when `registry` has
    // it, into the entry's live records.
    void applyFrom(std::size_t first, const VelQResourceManager &registry);

    std::vector<Entry> m_entries;
    std::vector<Kept<VelQSkinStyle>> m_skins;
    std::vector<Kept<VelQTextStyle>> m_texts;
};

// A control's table of "style" slot codes. Each code names a record kind and
// its targets: the first target is the slot's own record, the others the
// fan-out group that the same style also fills. A control declares its table
// in loadStyle and applies it to the node:
//
//   VelQStyleSlots(this)
//       .skinStates(0, skins)      // 0 fans out to all four, 1..3 single
//       .role("background", "painted over the whole button")
//       .textStates(4, texts)
//       .role("text", "the button's text")
//       .apply(node);
//
// The roles name what the records are for and the meanings say, for an
// author of documents, what they paint and where; an installed diagnostics
// sink hears the whole table, which is how the layout reference lists each
// control's codes.
//
// Given the implementation object whose records the table fills, as above,
// the table also remembers the entries it applies in the object's style
// memory, so the control follows when the styles change
// (VelQControlBaseImpl::restyle).
class VELQTLIB_EXPORT VelQStyleSlots
{
public:
    VelQStyleSlots();
    explicit VelQStyleSlots(VelQControlBaseImpl *control);

    VelQStyleSlots &skin(int code, std::initializer_list<VelQSkinStyle *> targets);
    VelQStyleSlots &text(int code, std::initializer_list<VelQTextStyle *> targets);
    // Four-state group: `firstCode` fills all four records, the next three
    // codes one state each.
    VelQStyleSlots &skinStates(int firstCode, VelQSkinStyle (&records)[4]);
    VelQStyleSlots &textStates(int firstCode, VelQTextStyle (&records)[4]);
    // Every entry whose code is `lowestCode` or more and that no other slot
    // declares goes to these records.
    VelQStyleSlots &anySkin(std::initializer_list<VelQSkinStyle *> targets, int lowestCode = INT_MIN);
    VelQStyleSlots &anyText(std::initializer_list<VelQTextStyle *> targets, int lowestCode = INT_MIN);
    // Names what the slots of the last declaration (one code, a four-state
    // group or a wildcard) are for, and what they mean to a document's
    // author (the layout reference asks for a meaning). Both must outlive
    // the table: literals.
    VelQStyleSlots &role(const char *role, const char *meaning = nullptr);

    // Processes node["style"] in order; unknown codes and names change nothing.
    void apply(const VelQNode &node) const;
    // Processes one entry [name, unused, code]; it is not remembered.
    void applyEntry(const VelQNode &entry) const;

    // Another style registry than the process-wide one (tests).
    VelQStyleSlots &useRegistry(const VelQResourceManager *registry);

private:
    // A slot's targets are `count` entries from `first` on in m_skins or
    // m_texts (by isText), so a table costs a few allocations in all.
    struct Slot
    {
        int code;
        bool isText;
        bool wildcard;
        std::size_t first;
        std::size_t count;
        const char *role = nullptr;
        const char *meaning = nullptr;
        int state = -1;
    };
    const Slot *find(int code) const;
    // applyEntry(), remembering the entry in `memory` when one is given.
    void applyEntry(const VelQNode &entry, VelQStyleMemory *memory) const;
    void pushSkin(int code, bool wildcard, std::initializer_list<VelQSkinStyle *> targets, int state,
                  bool startsDeclaration);
    void pushText(int code, bool wildcard, std::initializer_list<VelQTextStyle *> targets, int state,
                  bool startsDeclaration);
    void reportTable(const VelQNode &node) const;

    std::vector<Slot> m_slots;
    std::vector<VelQSkinStyle *> m_skins;
    std::vector<VelQTextStyle *> m_texts;
    std::size_t m_declarationStart = 0;
    const VelQResourceManager *m_registry;
    VelQControlBaseImpl *m_control = nullptr;
};

} // namespace VelQtLib

#endif
