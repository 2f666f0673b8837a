#include "game/flow/PlayerData.h"

#include "game/flow/Player.h"

namespace starlane {

PlayerData::PlayerData() : unlockedNaves(std::make_shared<std::vector<std::string>>(1, "nave0")) {
}

PlayerData::PlayerData(const Player& player)
    : daysPlayed(player.daysPlayed),
      liga(player.liga),
      level(player.level),
      sublevel(player.sublevel),
      killcounter(player.killcounter),
      firstLaunch(player.firstLaunch),
      adsTrack(player.adsTrack),
      analyticsTrack(player.analyticsTrack),
      coins(player.coins),
      racesPlayed(player.racesPlayed),
      playerName(player.playerName),
      unlockedNaves(player.unlockedNaves),
      currentNave(player.currentNave) {
}

bool operator==(const PlayerData& a, const PlayerData& b) {
    return a.daysPlayed == b.daysPlayed && a.liga == b.liga && a.level == b.level &&
           a.sublevel == b.sublevel && a.killcounter == b.killcounter && a.firstLaunch == b.firstLaunch &&
           a.adsTrack == b.adsTrack && a.analyticsTrack == b.analyticsTrack && a.coins == b.coins &&
           a.racesPlayed == b.racesPlayed && a.playerName == b.playerName &&
           *a.unlockedNaves == *b.unlockedNaves && a.currentNave == b.currentNave;
}

}  // namespace starlane
