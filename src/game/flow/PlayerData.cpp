#include "game/flow/PlayerData.h"

namespace starlane {

PlayerData::PlayerData() : unlockedNaves(std::make_shared<std::vector<std::string>>(1, "nave0")) {}

bool operator==(const PlayerData& a, const PlayerData& b) {
    return a.daysPlayed == b.daysPlayed && a.liga == b.liga && a.level == b.level && a.sublevel == b.sublevel &&
           a.killcounter == b.killcounter && a.firstLaunch == b.firstLaunch && a.adsTrack == b.adsTrack &&
           a.analyticsTrack == b.analyticsTrack && a.coins == b.coins && a.racesPlayed == b.racesPlayed &&
           a.playerName == b.playerName && *a.unlockedNaves == *b.unlockedNaves && a.currentNave == b.currentNave;
}

}  // namespace starlane
