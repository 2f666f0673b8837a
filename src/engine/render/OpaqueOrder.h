// The order in which the Renderer draws opaque items: one run per mesh (one instanced call
// each), nearest first within a run and among the runs, so that the depth test turns hidden
// pixels away before they are shaded. Order changes no pixel: the depth test decides what shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace starlane {

/// One opaque item to order.
struct OpaqueDraw {
    /// The mesh's slot; draws of one mesh end up side by side.
    std::uint32_t mesh = 0;
    /// How far ahead of the camera the item's nearest point lies (unit: world units).
    float depth = 0.0f;
    /// The item's index in its queue; breaks ties, so the order is the same every frame.
    std::uint32_t item = 0;
};

class OpaqueOrder {
public:
    /// Sorts draws into runs of one mesh, each nearest first, the runs by their nearest draw.
    /// Keeps its scratch memory between calls.
    void Sort(std::vector<OpaqueDraw>& draws);

private:
    struct Run {
        std::size_t first = 0;
        std::size_t count = 0;
    };
    std::vector<Run> runs;
    std::vector<OpaqueDraw> sorted;
};

/// How far ahead of the eye the nearest point of a world-space box lies along `forward` (unit
/// length); negative when part of the box is behind the eye.
float NearestDepth(const Bounds& box, const glm::vec3& eye, const glm::vec3& forward);

}  // namespace starlane
