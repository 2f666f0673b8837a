// The player's profile, a component of every level scene.
//
// The screen controller calls LoadPlayer() when the scene is created, before anything reads the
// profile; from then on the fields are the truth and every change is saved at once with
// SavePlayer(). The save file is "<world data folder>/save.dat"; a world without a data folder
// keeps the profile in memory only (LoadPlayer gives the fresh values, SavePlayer writes nothing).
//
// The analytics client follows the consent held here: it may send only once the first-start
// question is answered (`firstLaunch` clear) and while `analyticsTrack` is set. Loading and saving
// pass the answer on; code that changes the flags without saving calls ApplyConsent().
//
// Diamonds are credited through `coinCollect`, the screen controller's OnCoinCollect (which also
// saves and updates the diamond display). Until a screen controller sets it, ChangePlayerName
// adds the diamonds to `coins` itself, so a credit is never dropped.
#pragma once

#include "engine/scene/Component.h"
#include "game/flow/PlayerData.h"
#include "game/flow/ProfileSettings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace starlane {

// The profile's members are those of `PlayerData` (fresh values until LoadPlayer), so the
// component and the saved record never differ in what they hold.
class Player : public Component, public PlayerData {
public:
    Player() = default;
    Player(const Player&) = default;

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
    /// Both consents given and the first-start question answered; saves.
    void AcceptAllTracking();
    /// Tells the world's analytics client whether the player allows it (see the top of the file).
    void ApplyConsent();
};

}  // namespace starlane
