#include "skin/velqstyleslots.h"

#include "resources/velqdiagnostics.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"

#include <QString>

#include <algorithm>
#include <string>

namespace VelQtLib {

VelQStyleSlots::VelQStyleSlots()
    : m_registry(nullptr)
{
    // Room for the tables the controls declare, a four-state group or two
    // and a few singles, without growing.
    m_slots.reserve(12);
    m_skins.reserve(16);
    m_texts.reserve(8);
}

void VelQStyleSlots::pushSkin(int code, bool wildcard, std::initializer_list<VelQSkinStyle *> targets, int state,
                              bool startsDeclaration)
{
    if (startsDeclaration)
        m_declarationStart = m_slots.size();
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
    for (std::size_t i = m_declarationStart; i < m_slots.size(); ++i) {
        m_slots[i].role = role;
        m_slots[i].meaning = meaning;
    }
    return *this;
}

VelQStyleSlots &VelQStyleSlots::useRegistry(const VelQResourceManager *registry)
{
    m_registry = registry;
    return *this;
}

const VelQStyleSlots::Slot *VelQStyleSlots::find(int code) const
{
    // A later declaration of the same code wins, so a control may refine a
    // shared table; a wildcard only serves codes nobody declared.
    const Slot *wildcard = nullptr;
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

void VelQStyleSlots::reportTable(const Json::Value &node) const
{
    VelQDiagnosticsSink *sink = diagnosticsSink();
    if (!sink)
        return;
    // Records are numbered by their first appearance in the table.
    std::vector<const void *> records;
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

void VelQStyleSlots::apply(const Json::Value &node) const
{
    reportTable(node);
    const Json::Value *styles =
        VelQJson::arrayMember(node, {"style", "the control's style entries, each [style name, 0, slot code]"});
    if (!styles)
        return;
    for (Json::ArrayIndex i = 0; i < styles->size(); ++i)
        applyEntry((*styles)[i]);
}

void VelQStyleSlots::applyEntry(const Json::Value &entry) const
{
    // [name, unused, code]; missing or mistyped elements read as "" and 0.
    std::string name;
    int code = 0;
    if (const Json::Value *v = VelQJson::element(entry, 0))
        VelQJson::toString(*v, name);
    if (const Json::Value *v = VelQJson::element(entry, 2))
        VelQJson::toInt(*v, code);

    const Slot *slot = find(code);
    if (!slot) {
        if (VelQDiagnosticsSink *sink = diagnosticsSink())
            sink->unknownStyleSlot(entry, code);
        return;
    }

    const VelQResourceManager *registry = m_registry ? m_registry : VelQResourceManager::instance();
    const QString styleName = QString::fromUtf8(name.data(), int(name.size()));
    // The registry's record is copied straight into the targets.
    if (slot->isText) {
        const VelQTextStyle *record = registry->textStyle(styleName);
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
