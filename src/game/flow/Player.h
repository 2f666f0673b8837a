// The player's profile, a component of every level scene.
//
// The screen controller calls LoadPlayer() when the scene is created, before anything reads the
// profile; from then on the fields are the truth and every change is saved at once with
// SavePlayer(). The save file is "<world data folder>/save.dat"; a world without a data folder
// keeps the profile in memory only (LoadPlayer gives the fresh values, SavePlayer writes nothing).
//
// Diamonds are credited through `coinCollect`, the screen controller's OnCoinCollect (which also
// saves and updates the diamond display). Until a screen controller sets it, ChangePlayerName
// adds the diamonds to `coins` itself, so a credit is never dropped.
#pragma once

#include "engine/scene/Component.h"
#include "game/flow/ProfileSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace starlane {

class Player : public Component {
public:
    Player() = default;
    Player(const Player&) = default;

    // The profile, in declaration order; the values are those of a fresh profile.
    /// Days on which the game was opened.
    std::int32_t daysPlayed = 1;
    /// Current level; 0 is the tutorial.
    std::int32_t level = 0;
    /// Index of the next race within the level.
    std::int32_t sublevel = 0;
    /// Races brought to the finish.
    std::int32_t racesPlayed = 0;
    /// Opponents taken down over the whole profile.
    std::int32_t killcounter = 0;
    /// The consent pop-up has not been answered yet.
    bool firstLaunch = true;
    /// Consent to advertising tracking.
    bool adsTrack = true;
    /// Consent to analytics.
    bool analyticsTrack = true;
    /// Ids of the owned ships, lower case; never a null pointer. Holds `currentNave` after a load.
    std::shared_ptr<std::vector<std::string>> unlockedNaves =
        std::make_shared<std::vector<std::string>>(1, "nave0");
    /// Id of the ship the player flies.
    std::string currentNave = "nave0";
    /// League reached.
    std::int32_t liga = 0;
    /// Name on the player's ship and in the standings; may be null when a save file says so.
    std::optional<std::string> playerName = "Your Name";
    /// Diamonds owned.
    std::int32_t coins = 0;

    /// Credits n diamonds (negative spends) through the screen controller; set by it.
    std::function<void(std::int32_t)> coinCollect;
    /// The profile's data settings; loaded from ProfileSettings::DefaultFile() on first use
    /// when not set.
    std::optional<ProfileSettings> settings;

    /// Writes the profile to the save file.
    void SavePlayer();
    /// Fills the profile from the save file, or with fresh values when it holds no profile
    /// (those are not saved here).
    void LoadPlayer();
    /// The name input's new name: sets it, credits the special name's diamonds, saves.
    void ChangePlayerName(const std::string& newName);
};

}  // namespace starlane
