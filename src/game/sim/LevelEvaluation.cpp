#include "game/sim/LevelEvaluation.h"

#include <algorithm>
#include <mutex>
#include <thread>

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

// The two races of one seed.
struct SeedRaces {
    RaceReport idle;
    RaceReport follow;
    std::string error;
};

SeedRaces RaceSeed(const LevelData& level, std::uint64_t seed) {
    SeedRaces races;
    {
        World world(Quiet(seed));
        races.idle = HeadlessRace::Run(world, level, Pilot::Idle, {}, races.error);
    }
    if (races.error.empty()) {
        World world(Quiet(seed));
        races.follow = HeadlessRace::Run(world, level, Pilot::Follow, {}, races.error);
    }
    return races;
}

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

std::optional<int> PlayerPlace(const RaceReport& report) {
    for (const RaceReport::Standing& s : report.standings) {
        if (s.player && s.finishSeconds) return s.place;
    }
    return std::nullopt;
}

}  // namespace

LevelEvaluation LevelEvaluation::Run(const LevelData& level, const std::filesystem::path& file, int seeds, int workers,
                                     std::string& error) {
    LevelEvaluation result;
    result.name = level.name;
    result.file = file;
    result.gates = std::max(1, static_cast<int>(level.waypoints.size()) - 1);
    result.length = level.waypoints.back().position.z - level.waypoints.front().position.z;

    {
        World world(Quiet(1));
        SoloFlightReport alone = SoloFlight::Run(world, level, Pilot::Follow, {}, error,
                                                 std::min(5, static_cast<int>(level.startPositions.size())));
        if (!error.empty()) return result;
        double total = 0.0;
        for (const SoloFlightReport::Ship& ship : alone.ships) total += ship.seconds;
        result.followerSeconds = total / static_cast<double>(alone.ships.size());
    }

    std::vector<SeedRaces> races(static_cast<std::size_t>(std::max(0, seeds)));
    std::size_t next = 0;
    std::mutex lock;
    auto work = [&] {
        for (;;) {
            std::size_t index;
            {
                std::lock_guard<std::mutex> guard(lock);
                if (next >= races.size()) return;
                index = next++;
            }
            races[index] = RaceSeed(level, index + 1);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < std::max(1, workers) - 1; ++i) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();

    double gateShares = 0.0;
    double finishedSeconds = 0.0;
    double distance = 0.0;
    int contacts = 0;
    for (const SeedRaces& seed : races) {
        if (!seed.error.empty()) {
            error = seed.error;
            return result;
        }
        for (const RaceReport* report : {&seed.idle, &seed.follow}) {
            result.fieldSize = static_cast<int>(report->standings.size());
            for (const RaceReport::Standing& s : report->standings) {
                if (s.player) continue;
                ++result.opponents;
                contacts += s.wallContacts;
                distance += std::max(0.0f, s.distance);
                if (s.finishSeconds) {
                    gateShares += std::min(1.0, static_cast<double>(s.checkpoints) / result.gates);
                    ++result.opponentsFinished;
                    finishedSeconds += *s.finishSeconds;
                } else if (report->gameSeconds < HeadlessRace::TimeLimitSeconds) {
                    ++result.opponentsTakenDown;
                }
            }
        }
        result.idlePlaces.push_back(PlayerPlace(seed.idle));
        result.idleLast.push_back(FinishedLast(seed.idle));
        result.followPlaces.push_back(PlayerPlace(seed.follow));
    }
    if (result.opponentsFinished > 0) result.gateShare = gateShares / result.opponentsFinished;
    if (result.opponentsFinished > 0) result.opponentSeconds = finishedSeconds / result.opponentsFinished;
    if (distance > 0.0) result.wallContactsPer1000 = 1000.0 * contacts / distance;
    return result;
}

}  // namespace starlane
