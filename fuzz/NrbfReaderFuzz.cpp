// Fuzz target of the binary message reader and of the save file's decoding.
//
// Any input must come back as a message or an error, never a crash, a hang or a sanitizer report.
// A message must keep the reader's promises (every reference resolved into the message, no
// cycles), and a profile it decodes to must survive a write and a second read unchanged.
#include "engine/storage/NrbfReader.h"
#include "game/flow/SaveSystem.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <unordered_set>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Walks the graph from the root with an explicit stack (a chain of references can be long).
void WalkFromRoot(const starlane::NrbfMessage& message) {
    const starlane::NrbfObject* root = message.Root();
    Check(root != nullptr);
    std::unordered_set<const starlane::NrbfObject*> seen;
    std::vector<const starlane::NrbfObject*> stack{root};
    while (!stack.empty()) {
        const starlane::NrbfObject* object = stack.back();
        stack.pop_back();
        if (!seen.insert(object).second) continue;
        Check(message.Find(object->id) == object);
        auto visit = [&](const starlane::NrbfValue& value) {
            if (const starlane::NrbfObject* target = value.AsObject()) stack.push_back(target);
        };
        for (const starlane::NrbfMember& member : object->members) visit(member.value);
        for (const starlane::NrbfValue& element : object->elements) visit(element);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    starlane::NrbfError error;
    std::optional<starlane::NrbfMessage> message = starlane::NrbfReader::Read(bytes, error);
    if (message) {
        WalkFromRoot(*message);
    } else {
        Check(!error.text.empty() && error.offset <= size);
    }

    starlane::SaveSystem::Decoded decoded = starlane::SaveSystem::Decode(bytes);
    if (decoded.status == starlane::SaveSystem::DecodeStatus::Profile) {
        const std::string again = starlane::SaveSystem::Encode(*decoded.data);
        std::span<const std::uint8_t> againBytes(reinterpret_cast<const std::uint8_t*>(again.data()), again.size());
        starlane::SaveSystem::Decoded second = starlane::SaveSystem::Decode(againBytes);
        Check(second.status == starlane::SaveSystem::DecodeStatus::Profile && *second.data == *decoded.data);
    }
    return 0;
}
