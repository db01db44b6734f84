#include "skin/velqstyleslots.h"

#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"

#include <QString>

#include <string>

namespace VelQtLib {

VelQStyleSlots::VelQStyleSlots()
    : m_registry(nullptr)
{
}

VelQStyleSlots &VelQStyleSlots::skin(int code, std::initializer_list<VelQSkinStyle *> targets)
{
    m_slots.push_back(Slot{code, false, false, std::vector<VelQSkinStyle *>(targets), {}});
    return *this;
}

VelQStyleSlots &VelQStyleSlots::text(int code, std::initializer_list<VelQTextStyle *> targets)
{
    m_slots.push_back(Slot{code, true, false, {}, std::vector<VelQTextStyle *>(targets)});
    return *this;
}

VelQStyleSlots &VelQStyleSlots::skinStates(int firstCode, VelQSkinStyle (&records)[4])
{
    skin(firstCode, {&records[0], &records[1], &records[2], &records[3]});
    for (int i = 1; i < 4; ++i)
        skin(firstCode + i, {&records[i]});
    return *this;
}

VelQStyleSlots &VelQStyleSlots::textStates(int firstCode, VelQTextStyle (&records)[4])
{
    text(firstCode, {&records[0], &records[1], &records[2], &records[3]});
    for (int i = 1; i < 4; ++i)
        text(firstCode + i, {&records[i]});
    return *this;
}

VelQStyleSlots &VelQStyleSlots::anySkin(std::initializer_list<VelQSkinStyle *> targets)
{
    m_slots.push_back(Slot{0, false, true, std::vector<VelQSkinStyle *>(targets), {}});
    return *this;
}

VelQStyleSlots &VelQStyleSlots::anyText(std::initializer_list<VelQTextStyle *> targets)
{
    m_slots.push_back(Slot{0, true, true, {}, std::vector<VelQTextStyle *>(targets)});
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
            if (!wildcard)
                wildcard = &*it;
        } else if (it->code == code) {
            return &*it;
        }
    }
    return wildcard;
}

void VelQStyleSlots::apply(const Json::Value &node) const
{
    const Json::Value *styles = VelQJson::arrayMember(node, "style");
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
    if (!slot)
        return;

    const VelQResourceManager *registry = m_registry ? m_registry : VelQResourceManager::instance();
    const QString styleName = QString::fromUtf8(name.data(), int(name.size()));
    if (slot->isText) {
        VelQTextStyle record;
        if (!registry->findTextStyle(styleName, record))
            return;
        for (VelQTextStyle *target : slot->texts)
            *target = record;
    } else {
        VelQSkinStyle record;
        if (!registry->findSkinStyle(styleName, record))
            return;
        for (VelQSkinStyle *target : slot->skins)
            *target = record;
    }
}

} // namespace VelQtLib
