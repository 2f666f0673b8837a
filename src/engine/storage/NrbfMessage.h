// A whole binary message as NrbfReader returns it: every object, found by id, and the root.
//
// The message owns its objects; values point at them, so keep the message alive while reading.
// Moving a message keeps those pointers valid. Every reference is resolved and the object graph
// has no cycles, so walking it from the root always ends.
#pragma once

#include "engine/storage/NrbfObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace starlane {

class NrbfMessage {
public:
    NrbfMessage() = default;
    NrbfMessage(NrbfMessage&&) = default;
    NrbfMessage& operator=(NrbfMessage&&) = default;
    NrbfMessage(const NrbfMessage&) = delete;
    NrbfMessage& operator=(const NrbfMessage&) = delete;

    /// The object whose id the header names as root (never nullptr in a message read).
    const NrbfObject* Root() const { return Find(rootId); }
    /// The object with this id, nullptr when there is none.
    const NrbfObject* Find(std::int32_t id) const;
    /// Every object in the order its record starts in the file.
    const std::vector<std::unique_ptr<NrbfObject>>& Objects() const { return objects; }
    /// Library names by library id.
    const std::map<std::int32_t, std::string>& Libraries() const { return libraries; }
    /// RootId of the header.
    std::int32_t RootId() const { return rootId; }

private:
    friend class NrbfReaderParser;

    std::vector<std::unique_ptr<NrbfObject>> objects;
    std::unordered_map<std::int32_t, const NrbfObject*> byId;
    std::map<std::int32_t, std::string> libraries;
    std::int32_t rootId = 0;
};

}  // namespace starlane
