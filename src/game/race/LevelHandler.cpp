#include "game/race/LevelHandler.h"

#include "engine/scene/World.h"

namespace starlane {

LevelHandler* LevelHandler::Instance(World& world) { return world.Instance<LevelHandler>(); }

void LevelHandler::Awake() {
    if (!GetWorld().ClaimInstance(*this)) return;
    GetWorld().DontDestroyOnLoad(GetGameObject());
}

void LevelHandler::OnDestroy() { GetWorld().ReleaseInstance(*this); }

}  // namespace starlane
