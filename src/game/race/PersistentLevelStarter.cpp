/*
 * Marks its object as persistent before requesting the load, so that the object outlives that
 * load.
 */
#include "game/race/PersistentLevelStarter.h"

#include "engine/scene/World.h"
#include "game/flow/Player.h"

namespace starlane {

void PersistentLevelStarter::Start() {
    World& world = GetWorld();
    world.DontDestroyOnLoad(GetGameObject());
    world.LoadScene(player ? player->level : 1);
}

}  // namespace starlane
