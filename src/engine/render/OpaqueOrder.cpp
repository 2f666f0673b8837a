/*
 * Sorts twice: first the draws by mesh and depth, then the resulting runs by their nearest draw,
 * copying whole runs into scratch storage that is swapped with the caller's vector.
 */
#include "engine/render/OpaqueOrder.h"

#include <algorithm>
#include <cstddef>

namespace starlane {

void OpaqueOrder::Sort(std::vector<OpaqueDraw>& draws) {
    const auto byMeshThenDepth = [](const OpaqueDraw& a, const OpaqueDraw& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.item < b.item;
    };
    std::sort(draws.begin(), draws.end(), byMeshThenDepth);
    // Each run now starts with its nearest draw; order the runs by it, keeping each run whole.
    runs.clear();
    for (std::size_t i = 0; i < draws.size(); ++i) {
        if (i == 0 || draws[i].mesh != draws[i - 1].mesh) runs.push_back({i, 0});
        ++runs.back().count;
    }
    if (runs.size() < 2) return;
    std::sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) {
        // Both sides get mesh 0, so the comparison falls through to depth and then item.
        return byMeshThenDepth({0, draws[a.first].depth, draws[a.first].item},
                               {0, draws[b.first].depth, draws[b.first].item});
    });
    sorted.clear();
    for (const Run& run : runs) {
        const auto first = draws.begin() + static_cast<std::ptrdiff_t>(run.first);
        sorted.insert(sorted.end(), first, first + static_cast<std::ptrdiff_t>(run.count));
    }
    // The caller's old buffer becomes the scratch for the next call.
    draws.swap(sorted);
}

float NearestDepth(const Bounds& box, const glm::vec3& eye, const glm::vec3& forward) {
    // With the centre 10 ahead, extent (1, 2, 3) and forward (0, 0, -1), this gives 10 - 3 = 7.
    return glm::dot(box.centre - eye, forward) - glm::dot(box.extent, glm::abs(forward));
}

}  // namespace starlane
