// One ship alone on a track, from the grid to the finish: what `starlane fly` runs and what the
// flight tests check. The ship is an opponent ("agent") released at once; it flies with no input,
// with the follow controller, or with the policy set on its behaviour.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/content/LevelData.h"

namespace starlane {

class World;

enum class Steering { None, Follow, Policy };

struct SoloFlightReport {
    struct Checkpoint {
        int index;       // the ship's NextCheckpointIndex after the count
        double seconds;  // game time since release
    };
    std::vector<Checkpoint> checkpoints;
    int boosts = 0;
    bool finished = false;
    /// Game seconds from release to crossing the finish gate (or to the time limit).
    double seconds = 0.0;
    double wallSeconds = 0.0;
    /// Distance flown along the track (units).
    float distance = 0.0f;
};

struct SoloFlight {
    /// Game time after which an unfinished flight gives up.
    static constexpr double TimeLimitSeconds = 120.0;

    /// Flies one ship on `level` in `world` (which must be fresh). `policyFile` is read for
    /// Steering::Policy; on a problem `error` is set and the report is empty.
    static SoloFlightReport Run(World& world, const LevelData& level, Steering steering,
                                const std::filesystem::path& policyFile, std::string& error);
};

}  // namespace starlane
