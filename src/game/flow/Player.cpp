/*
 * Moves the profile between this component and its save file, and passes the consent answer to
 * analytics on each load and save. Every change made here ends in SavePlayer, which writes the
 * whole record.
 */
#include "game/flow/Player.h"

#include "engine/device/Analytics.h"
#include "engine/scene/World.h"
#include "game/flow/SaveSystem.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace starlane {

void Player::SavePlayer() {
    // Runs before the early return, so a world without a data folder still passes the consent on.
    ApplyConsent();
    World& world = GetWorld();
    if (world.DataFolder().empty()) return;
    SaveSystem(world.DataFolder(), world.GetLog()).SavePlayer(*this);
}

void Player::LoadPlayer() {
    World& world = GetWorld();
    std::optional<PlayerData> data;
    if (!world.DataFolder().empty()) data = SaveSystem(world.DataFolder(), world.GetLog()).LoadPlayer();
    // The record's list becomes the profile's list; without a record, the fresh values.
    static_cast<PlayerData&>(*this) = data ? std::move(*data) : PlayerData();
    // Restores the rule that the flown ship is owned: a record listing only "nave0" but flying
    // "nave2" gains "nave2".
    if (std::find(unlockedNaves->begin(), unlockedNaves->end(), currentNave) == unlockedNaves->end())
        unlockedNaves->push_back(currentNave);
    ApplyConsent();
}

void Player::AcceptAllTracking() {
    adsTrack = true;
    analyticsTrack = true;
    firstLaunch = false;
    SavePlayer();
}

void Player::ApplyConsent() { GetWorld().GetSystem<Analytics>().SetConsent(!firstLaunch && analyticsTrack); }

void Player::ChangePlayerName(const std::string& newName) {
    playerName = newName;
    if (!settings) settings = ProfileSettings::Load(ProfileSettings::DefaultFile(), GetWorld().GetLog());
    if (settings->IsSpecialName(newName)) {
        // The name is already set, so a save made inside this callback includes it.
        if (coinCollect) {
            coinCollect(settings->specialNameDiamonds);
        } else {
            coins += settings->specialNameDiamonds;
        }
    }
    SavePlayer();
}

}  // namespace starlane
