#ifndef VELQTLIB_VELQSTYLESLOTS_H
#define VELQTLIB_VELQSTYLESLOTS_H

#include "resources/velqstyles.h"

#include <json/value.h>

#include <initializer_list>
#include <vector>

namespace VelQtLib {

class VelQResourceManager;

// A control's table of "style" slot codes. Each code names a record kind and
// its targets: the first target is the slot's own record, the others the
// fan-out group that the same style also fills. A control declares its table
// in loadStyle and applies it to the node:
//
//   VelQStyleSlots()
//       .skinStates(0, skins)      // 0 fans out to all four, 1..3 single
//       .textStates(4, texts)
//       .apply(node);
class VelQStyleSlots
{
public:
    VelQStyleSlots();

    VelQStyleSlots &skin(int code, std::initializer_list<VelQSkinStyle *> targets);
    VelQStyleSlots &text(int code, std::initializer_list<VelQTextStyle *> targets);
    // Four-state group: `firstCode` fills all four records, the next three
    // codes one state each.
    VelQStyleSlots &skinStates(int firstCode, VelQSkinStyle (&records)[4]);
    VelQStyleSlots &textStates(int firstCode, VelQTextStyle (&records)[4]);
    // Every entry, whatever its code, goes to these records.
    VelQStyleSlots &anySkin(std::initializer_list<VelQSkinStyle *> targets);
    VelQStyleSlots &anyText(std::initializer_list<VelQTextStyle *> targets);

    // Processes node["style"] in order; unknown codes and names change nothing.
    void apply(const Json::Value &node) const;
    // Processes one entry [name, unused, code].
    void applyEntry(const Json::Value &entry) const;

    // Another style registry than the process-wide one (tests).
    VelQStyleSlots &useRegistry(const VelQResourceManager *registry);

private:
    struct Slot
    {
        int code;
        bool isText;
        bool wildcard;
        std::vector<VelQSkinStyle *> skins;
        std::vector<VelQTextStyle *> texts;
    };
    const Slot *find(int code) const;

    std::vector<Slot> m_slots;
    const VelQResourceManager *m_registry;
};

} // namespace VelQtLib

#endif
