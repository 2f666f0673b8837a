// One whole race in the level scene without a window: what `starlane race --headless` runs and
// what the race tests and benchmarks drive. The race is started as the start button would
// (RaceManager::StartRaceFunc) and runs until the player and every opponent have passed the
// finish or the time limit of game time has passed.
//
// The player's joystick is driven by a Pilot, the way a finger would hold it: idle (no input),
// follow (toward the next checkpoint) or policy (the opponents' policy on the player's own
// observations). Opponents fly with the policy of their template; a template without one gets
// the follow steering, so a race always has a moving field.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/content/LevelData.h"
#include "game/sim/Pilot.h"

namespace starlane {

class World;

struct RaceReport {
    struct Standing {
        int place = 0;
        std::string name;
        bool player = false;
        /// Game seconds from the release of the ships to the finish, as the race noted it; empty
        /// when not finished.
        std::optional<double> finishSeconds;
        /// The ship's next checkpoint index at the end (checkpoints counted).
        int checkpoints = 0;
        /// Collisions with walls, floor and lid during the race (WallContactCounter).
        int wallContacts = 0;
        /// Runs of the ship's reset hook (training rules only; 0 in a race).
        int resets = 0;
        /// Distance flown along +z from the ship's start position (units).
        float distance = 0.0f;
        /// Diamonds picked up in the race (the player's ship only picks them up).
        int diamonds = 0;
        /// The gadgets it drew and fired, by name ("fever", "missile", "mini-missiles", "diamonds").
        std::vector<std::string> gadgetsDrawn;
        std::vector<std::string> gadgetsFired;
        /// Opponents it took down, and breakable obstacles it smashed.
        int kills = 0;
        int smashed = 0;
    };
    std::uint64_t seed = 0;
    /// Game seconds from the start of the race (countdown included) to the end of the run.
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    /// Frames run.
    int frames = 0;
    /// The player passed the finish.
    bool finished = false;
    /// The game's own ranking: the results rows the player sees after finishing; when the
    /// player has not finished, the race's live standings (the place shown during the race).
    std::vector<Standing> standings;
    /// Whether the standings are the results rows (the player finished) or the live standings.
    bool fromResults = false;
    /// The "lastPosition" preference after the race (-1: none).
    int lastPosition = -1;
    /// Pickups strewn along the track at the start, and how many of them were taken.
    int pickupsPlaced = 0;
    int pickupsTaken = 0;
};

struct HeadlessRace {
    /// Game time after which the run gives up on ships still racing.
    static constexpr double TimeLimitSeconds = 300.0;

    /// Runs one race of `level` in `world` (which must be fresh). `policyFile` is read for
    /// Pilot::Policy; on a problem `error` is set and the report is empty.
    /// `pickups` false leaves the track bare (no pickups, no obstacle pack): the benchmarks'
    /// race without them.
    /// `afterFrame`, when given, is called after every frame of the race (the benchmarks count
    /// what a frame costs with it).
    static RaceReport Run(World& world, const LevelData& level, Pilot pilot, const std::filesystem::path& policyFile,
                          std::string& error, bool pickups = true, const std::function<void()>& afterFrame = {});
};

}  // namespace starlane
