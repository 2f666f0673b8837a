/*
 * Measures a level by flying it many times and averaging the outcomes. Run hands one solo flight
 * and two races per seed to the worker pool, where each task builds its own seeded world and fills
 * its own slot. Once the pool is done, the slots are checked for errors and then added up in seed
 * order, so the floating-point sums don't depend on which task ended first.
 */
#include "game/sim/LevelEvaluation.h"

#include <algorithm>

#include "engine/core/WorkerPool.h"
#include "engine/scene/World.h"
#include "game/sim/HeadlessRace.h"
#include "game/sim/SoloFlight.h"

namespace starlane {

namespace {

WorldSettings Quiet(std::uint64_t seed) {
    WorldSettings settings;
    settings.seed = seed;
    settings.logToStderr = false;
    return settings;
}

// One race of one seed.
struct SeedRace {
    RaceReport report;
    std::string error;
};

SeedRace RaceSeed(const LevelData& level, std::uint64_t seed, Pilot pilot) {
    SeedRace race;
    World world(Quiet(seed));
    race.report = HeadlessRace::Run(world, level, pilot, {}, race.error);
    return race;
}

// Relies on the standings being in place order: only ships listed after the player are looked at.
// A player in place 3 is last if the ship in place 4 has no finish time, and not last if it has
// one.
bool FinishedLast(const RaceReport& report) {
    bool behind = false;
    for (const RaceReport::Standing& s : report.standings) {
        if (s.player) {
            if (!s.finishSeconds) return true;
            behind = true;
        } else if (behind && s.finishSeconds) {
            return false;
        }
    }
    return true;
}

// A live standing also carries a place, so the finish time decides whether the place counts.
std::optional<int> PlayerPlace(const RaceReport& report) {
    for (const RaceReport::Standing& s : report.standings) {
        if (s.player && s.finishSeconds) return s.place;
    }
    return std::nullopt;
}

}  // namespace

LevelEvaluation LevelEvaluation::Run(const LevelData& level, const std::filesystem::path& file, int seeds,
                                     WorkerPool& pool, std::string& error) {
    LevelEvaluation result;
    result.name = level.name;
    result.file = file;
    // The last waypoint is not counted as a gate: 11 waypoints give 10 gates. The minimum of 1
    // keeps the division for the gate share below valid.
    result.gates = std::max(1, static_cast<int>(level.waypoints.size()) - 1);
    result.length = level.waypoints.back().position.z - level.waypoints.front().position.z;

    // Task 0 flies the follow controller alone; task 1 + 2 s races seed s + 1 with the idle
    // player, task 2 + 2 s with the following one. Every task has its own world and slot.
    const std::size_t seedCount = static_cast<std::size_t>(std::max(0, seeds));
    SoloFlightReport alone;
    std::string aloneError;
    std::vector<SeedRace> races(2 * seedCount);
    pool.Run(static_cast<int>(1 + races.size()), [&](int, int task) {
        if (task == 0) {
            World world(Quiet(1));
            alone = SoloFlight::Run(world, level, Pilot::Follow, {}, aloneError,
                                    std::min(5, static_cast<int>(level.startPositions.size())));
            return;
        }
        const std::size_t index = static_cast<std::size_t>(task - 1);
        // Task 4 has index 3, so it races seed 2 with the following player; task 3 has index 2 and
        // races seed 2 with the idle one. The summing loop below relies on this layout.
        races[index] = RaceSeed(level, index / 2 + 1, index % 2 == 0 ? Pilot::Idle : Pilot::Follow);
    });

    if (!aloneError.empty()) {
        error = aloneError;
        return result;
    }
    double total = 0.0;
    for (const SoloFlightReport::Ship& ship : alone.ships) total += ship.seconds;
    result.followerSeconds = total / static_cast<double>(alone.ships.size());

    double gateShares = 0.0;
    double finishedSeconds = 0.0;
    double distance = 0.0;
    int contacts = 0;
    // All races are checked before any is summed. The error reported is the first in task order,
    // whichever race failed first in time.
    for (const SeedRace& race : races) {
        if (!race.error.empty()) {
            error = race.error;
            return result;
        }
    }
    for (std::size_t seed = 0; seed < seedCount; ++seed) {
        const RaceReport& idle = races[2 * seed].report;
        const RaceReport& follow = races[2 * seed + 1].report;
        for (const RaceReport* report : {&idle, &follow}) {
            result.fieldSize = static_cast<int>(report->standings.size());
            for (const RaceReport::Standing& s : report->standings) {
                if (s.player) continue;
                ++result.opponents;
                contacts += s.wallContacts;
                // A ship that ended behind its start adds nothing, so it can't shrink the distance
                // the contacts are divided by.
                distance += std::max(0.0f, s.distance);
                if (s.finishSeconds) {
                    // Capped because a ship may count more checkpoints than there are gates: 11 of
                    // 10 still gives 1.
                    gateShares += std::min(1.0, static_cast<double>(s.checkpoints) / result.gates);
                    ++result.opponentsFinished;
                    finishedSeconds += *s.finishSeconds;
                } else if (report->gameSeconds < HeadlessRace::TimeLimitSeconds) {
                    ++result.opponentsTakenDown;
                }
            }
        }
        result.idlePlaces.push_back(PlayerPlace(idle));
        result.idleLast.push_back(FinishedLast(idle));
        result.followPlaces.push_back(PlayerPlace(follow));
    }
    if (result.opponentsFinished > 0) result.gateShare = gateShares / result.opponentsFinished;
    if (result.opponentsFinished > 0) result.opponentSeconds = finishedSeconds / result.opponentsFinished;
    // For example, 6 contacts over 12000 units give 0.5. Like the two means above, it stays 0 when
    // there is nothing to divide by.
    if (distance > 0.0) result.wallContactsPer1000 = 1000.0 * contacts / distance;
    return result;
}

}  // namespace starlane
