// Names a mesh uploaded to a Renderer. Cheap to copy; a handle whose mesh was destroyed (or that
// was never set) is simply skipped when drawn, it never reaches freed GL memory.
#pragma once

#include <cstdint>

namespace starlane {

struct MeshHandle {
    std::uint32_t index = 0;
    /// 0 means "no mesh"; the renderer bumps it each time a slot is reused.
    std::uint32_t generation = 0;

    bool IsSet() const { return generation != 0; }
    friend bool operator==(const MeshHandle&, const MeshHandle&) = default;
};

}  // namespace starlane
