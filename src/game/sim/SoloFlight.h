// Ships alone on a track, from the grid to the finish: what `starlane fly` runs and what the
// flight tests check. The ships are opponents ("agent") released at once, one per start position
// from the first; their Pilot is nobody (no input), the follow controller, or the policy set on
// their behaviour. Ship 0's figures are the report's own; every ship has its line in `ships`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/content/LevelData.h"
#include "game/sim/Pilot.h"

namespace starlane {

class World;

struct SoloFlightReport {
    struct Checkpoint {
        int index;       // the ship's NextCheckpointIndex after the count
        double seconds;  // game time since release
    };
    struct Ship {
        bool finished = false;
        /// Game seconds from release to crossing the finish gate (or to the end of the flight).
        double seconds = 0.0;
        /// Distance flown along the track (units).
        float distance = 0.0f;
        /// Collisions with walls, floor and lid (WallContactCounter).
        int wallHits = 0;
        /// Runs of the reset hook (training rules only; 0 in play).
        int resets = 0;
        /// Gates counted: the ship's NextCheckpointIndex at the end.
        int gates = 0;
    };
    /// Ship 0's checkpoints and boosts.
    std::vector<Checkpoint> checkpoints;
    int boosts = 0;
    bool finished = false;
    /// Game seconds from release to ship 0 crossing the finish gate (or to the time limit).
    double seconds = 0.0;
    double wallSeconds = 0.0;
    /// Distance ship 0 flew along the track (units).
    float distance = 0.0f;
    int wallHits = 0;
    int resets = 0;
    /// Every ship, ship 0 first.
    std::vector<Ship> ships;
};

struct SoloFlight {
    /// Game time after which an unfinished flight gives up.
    static constexpr double TimeLimitSeconds = 120.0;

    /// Flies `shipCount` ships (1 .. the level's start positions) on `level` in `world` (which
    /// must be fresh) until all have finished or the time limit. `policyFile` is read for
    /// Pilot::Policy; on a problem `error` is set and the report is empty.
    static SoloFlightReport Run(World& world, const LevelData& level, Pilot pilot,
                                const std::filesystem::path& policyFile, std::string& error, int shipCount = 1);
};

}  // namespace starlane
