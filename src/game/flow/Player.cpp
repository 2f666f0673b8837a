#include "game/flow/Player.h"

#include "engine/scene/World.h"
#include "game/flow/SaveSystem.h"

#include <algorithm>

namespace starlane {

void Player::SavePlayer() {
    World& world = GetWorld();
    if (world.DataFolder().empty())
        return;
    SaveSystem(world.DataFolder(), world.GetLog()).SavePlayer(*this);
}

void Player::LoadPlayer() {
    unlockedNaves = std::make_shared<std::vector<std::string>>();
    World& world = GetWorld();
    std::optional<PlayerData> data;
    if (!world.DataFolder().empty())
        data = SaveSystem(world.DataFolder(), world.GetLog()).LoadPlayer();
    if (data) {
        liga = data->liga;
        daysPlayed = data->daysPlayed;
        currentNave = data->currentNave;
        unlockedNaves = data->unlockedNaves;
        if (std::find(unlockedNaves->begin(), unlockedNaves->end(), currentNave) == unlockedNaves->end()) {
            unlockedNaves->push_back(currentNave);
        }
        racesPlayed = data->racesPlayed;
        coins = data->coins;
        level = data->level;
        sublevel = data->sublevel;
        killcounter = data->killcounter;
        firstLaunch = data->firstLaunch;
        adsTrack = data->adsTrack;
        analyticsTrack = data->analyticsTrack;
        playerName = data->playerName;
        return;
    }
    daysPlayed = 1;
    currentNave = "nave0";
    unlockedNaves->push_back(currentNave);
    liga = 0;
    coins = 0;
    racesPlayed = 0;
    killcounter = 0;
    level = 0;
    sublevel = 0;
    firstLaunch = true;
    adsTrack = true;
    analyticsTrack = true;
    playerName = "Your Name";
}

void Player::ChangePlayerName(const std::string& newName) {
    playerName = newName;
    if (!settings)
        settings = ProfileSettings::Load(ProfileSettings::DefaultFile(), GetWorld().GetLog());
    if (settings->IsSpecialName(newName)) {
        if (coinCollect) {
            coinCollect(settings->specialNameDiamonds);
        } else {
            coins += settings->specialNameDiamonds;
        }
    }
    SavePlayer();
}

}  // namespace starlane
