// Builds the bonus level (build index 1): a level scene from its own level file whose player's
// ship carries the automatic gun (BonusLevelShooter), the gun's pool of missiles ("MisilPool",
// pool missiles that never time out and return to the pool after exploding, reporting their kills
// to the level's gadget controller) and the stop trigger (BonusLevelTrigger) across the track at
// StopShare of its length. The track has no gadget checkpoints (SpaceArea leaves them out here).
#pragma once

#include <filesystem>
#include <string>

#include "engine/scene/Ref.h"
#include "game/content/LevelScene.h"

namespace starlane {

class BonusLevelTrigger;
class GameObject;

struct BonusLevelScene {
    /// Missiles in the gun's pool.
    static constexpr int PoolSize = 6;
    /// Seconds between the gun's shots after the first.
    static constexpr float ShotSeconds = 0.8f;
    /// Where the stop trigger stands, as a share of the way from the first to the last waypoint.
    static constexpr float StopShare = 0.75f;

    LevelScene level;
    Ref<GameObject> misilPool;
    Ref<BonusLevelTrigger> stop;

    /// The bonus level's file (assets/levels/bonus.json).
    static std::filesystem::path LevelFile();
    /// Creates every object of the bonus level in `world`; `namesText` is the names asset's text.
    static BonusLevelScene Build(World& world, const LevelData& data, const std::string& namesText);
};

}  // namespace starlane
