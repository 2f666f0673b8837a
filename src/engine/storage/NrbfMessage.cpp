/*
 * Looks up a message's objects by id through the index, without ownership.
 */
#include "engine/storage/NrbfMessage.h"

namespace starlane {

const NrbfObject* NrbfMessage::Find(std::int32_t id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

}  // namespace starlane
