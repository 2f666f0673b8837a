// How the opponents and a player fare on a level: the measure behind `starlane eval`.
//
// For each seed the level is raced twice in the level scene (HeadlessRace) against the shipped
// opponents, once with an idle player (no input) and once with the follow controller on the
// player's joystick; the follow controller also flies the level alone with five ships
// (SoloFlight), whose mean finish time is the yardstick of the opponents' times.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/content/LevelData.h"

namespace starlane {

class WorkerPool;

struct LevelEvaluation {
    std::string name;
    std::filesystem::path file;
    /// Gates before the finish, and the track's length (units).
    int gates = 0;
    float length = 0.0f;
    /// Over all races: opponents that finished, that a gadget took out of the race (the race
    /// ended before its time limit without them), and of how many.
    int opponentsFinished = 0;
    int opponentsTakenDown = 0;
    int opponents = 0;
    /// Mean share of the gates an opponent that finished counted (0..1).
    double gateShare = 0.0;
    /// Mean finish time of the opponents that finished, and of the follow controller alone (s).
    double opponentSeconds = 0.0;
    double followerSeconds = 0.0;
    /// Opponents' wall contacts per 1000 units flown.
    double wallContactsPer1000 = 0.0;
    /// Per seed: the idle player's and the following player's place (empty: did not finish).
    std::vector<std::optional<int>> idlePlaces;
    std::vector<std::optional<int>> followPlaces;
    /// Per seed: the idle player did not finish, or every ship placed behind it did not either
    /// (it finished last of the ships that finished).
    std::vector<bool> idleLast;
    /// Ships in a race (the player and the opponents).
    int fieldSize = 0;

    bool operator==(const LevelEvaluation&) const = default;

    /// Opponents' mean time over the follower's (1 = as fast).
    double TimeRatio() const { return followerSeconds > 0.0 ? opponentSeconds / followerSeconds : 0.0; }

    /// Evaluates `level` over seeds 1 .. `seeds` on `pool`'s workers (one world per race, so the
    /// result is the same for any worker count); on a problem `error` is set.
    static LevelEvaluation Run(const LevelData& level, const std::filesystem::path& file, int seeds, WorkerPool& pool,
                               std::string& error);
};

}  // namespace starlane
