/*
 * Finds a class member by linear search, so the first duplicate name wins.
 */
#include "engine/storage/NrbfObject.h"

namespace starlane {

const NrbfValue* NrbfObject::Member(std::string_view name) const {
    for (const NrbfMember& member : members) {
        if (member.name == name) return &member.value;
    }
    return nullptr;
}

}  // namespace starlane
