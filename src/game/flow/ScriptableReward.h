// One reward goal, or one ship of the shop: what counts toward it, how much is needed (or what the
// ship costs) and what it grants. The game's rewards are one list in assets/rewards.json, in the
// order of the reward list; the shop reads the same list for its ships.
//
// File: {"rewards": [ {field: value, ...}, ... ]}; every field is optional and has the default
// below. Refused with the file and the place named: unknown fields, wrong types, an amount below
// 1 (progress divides by it), a ship id that is not "nave" and a number in lower case, and two
// ships sold or granted under the same id.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace starlane {

struct ScriptableReward {
    /// Goal counted in days played.
    bool daily = false;
    /// Goal counted in races (racesPlayed).
    bool gamesPlayed = false;
    /// Goal counted in kills (killcounter).
    bool kills = false;
    /// League reward; its goal is counted in races.
    bool liga = false;
    /// Ship sold for diamonds in the shop; gets no entry in the reward list.
    bool buyable = true;
    /// Count needed to reach the goal, or the price of a buyable ship (>= 1).
    std::int32_t amount = 1000;
    /// Text that explains the goal.
    std::string explicationText;
    /// Id of the ship granted (or sold).
    std::string rewardNave = "nave";
    /// League granted by a league reward.
    std::int32_t rewardLiga = 0;
    /// Sprite name of the reward's picture (empty: none).
    std::string rewardImage;

    /// A ship id as the profile keeps it: ASCII letters in lower case.
    static std::string LowerCase(std::string id);
    /// The game's list: assets/rewards.json.
    static std::filesystem::path DefaultFile();
    /// The list of a file; nothing (and `error` naming the file and the place) when it is refused.
    static std::optional<std::vector<ScriptableReward>> LoadList(const std::filesystem::path& file, std::string& error);
    /// The list of a text; `source` names it in errors.
    static std::optional<std::vector<ScriptableReward>> ParseList(const std::string& text, const std::string& source,
                                                                  std::string& error);
};

}  // namespace starlane
