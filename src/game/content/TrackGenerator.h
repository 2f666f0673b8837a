// Builds a level from a TrackStyle and a seed: a path of gates that swings in x and y, a corridor
// that follows it (side walls, floor and lid as rotated slabs with surface faces, so nothing
// catches a ship sliding along), the grid before the first gate, boost gates where reaching them
// takes steering, and rocks on the line that a ship with no input flies along the walls.
//
// The same style and seed give the same level. The path's x and y are natural cubic splines of the
// waypoints over equal steps of z, the same curve the track's SplinePath draws through them.
#pragma once

#include <cstdint>

#include "game/content/LevelData.h"
#include "game/content/TrackStyle.h"

namespace starlane {

struct TrackGenerator {
    /// Distance between two gates along z (units).
    static constexpr float GateSpacing = 100.0f;
    /// Length of one side-wall slab, and of one floor or lid slab, along z (units).
    static constexpr float SideSlabLength = 50.0f;
    static constexpr float FloorSlabLength = 100.0f;
    /// Thickness of every wall (units): ships drift by setting their position, so a wall must be
    /// thicker than a few steps of drift.
    static constexpr float WallThickness = 20.0f;
    /// Corridor before the first gate and after the finish (units).
    static constexpr float LeadIn = 300.0f;
    static constexpr float RunOut = 400.0f;

    static LevelData Generate(const TrackStyle& style, std::uint64_t seed);
};

}  // namespace starlane
