// The serialisable copy of the player's profile: what the save file holds.
//
// A plain record. Constructed without a profile it holds the fresh-profile values; the member
// order below is the order of the members in the save file. `unlockedNaves` is shared, not
// copied, by the constructor from a profile (the profile's list becomes the record's list).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace starlane {

class Player;

class PlayerData {
public:
    /// The fresh profile: day 1, tutorial level, no diamonds, ship "nave0", every consent on.
    PlayerData();
    /// Copies every member of the profile; the ship list is shared with it.
    explicit PlayerData(const Player& player);

    std::int32_t daysPlayed = 1;
    std::int32_t liga = 0;
    std::int32_t level = 0;
    std::int32_t sublevel = 0;
    std::int32_t killcounter = 0;
    bool firstLaunch = true;
    bool adsTrack = true;
    bool analyticsTrack = true;
    /// Diamonds.
    std::int32_t coins = 0;
    std::int32_t racesPlayed = 0;
    /// May be null (nullopt) in a save file; written back as null.
    std::optional<std::string> playerName = "Your Name";
    /// Ids of the owned ships, lower case ("nave0"); never a null pointer.
    std::shared_ptr<std::vector<std::string>> unlockedNaves;
    std::string currentNave = "nave0";

    /// Same values (the lists compared by content).
    friend bool operator==(const PlayerData& a, const PlayerData& b);
};

}  // namespace starlane
