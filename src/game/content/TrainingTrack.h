// The world the opponents' policy is trained in: a training track (a level with trainingMode set,
// from a file or generated for the episode) and five opponent ships on its first start positions,
// released at once.
//
// Traps:
// - The ships carry no policy of their own: the trainer's academy decides for every agent of the
//   behaviour "SpaceAgent" with the candidate policy.
// - Build expects a fresh world; it loads the track as the level scene and runs one frame so the
//   track builds its gates before the ships are placed.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/agents/SceneArena.h"
#include "engine/scene/Ref.h"
#include "game/content/LevelData.h"

namespace starlane {

class SpaceAgent;
class World;

struct TrainingTrack {
    /// Opponents trained together in one world.
    static constexpr int OpponentCount = 5;

    /// assets/levels/training.json.
    static std::filesystem::path DefaultLevelFile();
    /// Builds the track of `level` in the fresh `world` and puts up to OpponentCount opponents
    /// (fewer when the level has fewer start positions) on its start positions, thawed. Returns
    /// the ships; empty when the level has no gates or no start positions.
    static std::vector<Ref<SpaceAgent>> Build(World& world, const LevelData& level);
    /// A builder for SceneArena that builds `level` into each episode's world.
    static ArenaBuilder Builder(LevelData level);
    /// A builder for SceneArena that builds a training track generated afresh from each
    /// episode's seed (TrackStyle::ForTraining): the policy never sees one track twice.
    static ArenaBuilder GeneratedBuilder();
};

}  // namespace starlane
