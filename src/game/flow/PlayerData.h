// The serialisable copy of the player's profile: what the save file holds.
//
// A plain record. Constructed without a profile it holds the fresh-profile values; the member
// order below is the order of the members in the save file, and ProfileMember.h lists them for
// the code that reads, writes, prints or sets them: a new member goes into both. The profile
// component `Player` derives from it, so a copy of a profile is a `PlayerData` sliced from the
// `Player`, and `unlockedNaves` is then shared, not copied (the profile's list becomes the
// record's list).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace starlane {

class PlayerData {
public:
    /// The fresh profile: day 1, tutorial level, no diamonds, ship "nave0", every consent on.
    PlayerData();

    /// Days on which the game was opened.
    std::int32_t daysPlayed = 1;
    /// League reached.
    std::int32_t liga = 0;
    /// Current level; 0 is the tutorial.
    std::int32_t level = 0;
    /// Index of the next race within the level.
    std::int32_t sublevel = 0;
    /// Opponents taken down over the whole profile.
    std::int32_t killcounter = 0;
    /// The consent pop-up has not been answered yet.
    bool firstLaunch = true;
    /// Consent to advertising tracking.
    bool adsTrack = true;
    /// Consent to analytics.
    bool analyticsTrack = true;
    /// Diamonds owned.
    std::int32_t coins = 0;
    /// Races brought to the finish.
    std::int32_t racesPlayed = 0;
    /// Name on the player's ship and in the standings; may be null (nullopt) in a save file, and
    /// is written back as null.
    std::optional<std::string> playerName = "Your Name";
    /// Ids of the owned ships, lower case ("nave0"); never a null pointer. A loaded `Player`
    /// holds `currentNave` in it.
    std::shared_ptr<std::vector<std::string>> unlockedNaves;
    /// Id of the ship the player flies.
    std::string currentNave = "nave0";

    /// Same values (the lists compared by content).
    friend bool operator==(const PlayerData& a, const PlayerData& b);
};

}  // namespace starlane
