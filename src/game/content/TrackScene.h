// Builds a track scene from a level file: the academy, the track (SpaceArea) with its path,
// start positions and gate templates, the corridor's walls and floor, breakable obstacles with
// their broken versions, a star-field sky and a camera behind the grid.
#pragma once

#include <vector>

#include "engine/scene/Ref.h"
#include "game/content/LevelData.h"

namespace starlane {

class GameObject;
class SpaceArea;
class World;

struct TrackScene {
    /// The track; ships are made as its children.
    Ref<SpaceArea> area;
    /// The camera that looks down the grid toward the first gates.
    Ref<GameObject> gridCamera;

    /// Creates every object of the track in `world` (gates follow at the track's start).
    static TrackScene Build(World& world, const LevelData& level);
    /// Puts a frozen opponent ship on every start position of the grid, each with another
    /// model: the field as it waits for the start.
    static void PlaceGrid(World& world, TrackScene& scene);
};

}  // namespace starlane
