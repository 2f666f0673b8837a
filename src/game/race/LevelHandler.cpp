#include "game/race/LevelHandler.h"

#include "engine/scene/World.h"
#include "game/core/SceneIndex.h"
#include "game/flow/Player.h"

namespace starlane {

LevelHandler* LevelHandler::Instance(World& world) { return world.Instance<LevelHandler>(); }

int LevelHandler::SceneOfLevel(int level, int sceneCount) {
    if (level < 0 || level + 1 >= sceneCount) return -1;
    return level == 0 ? SceneIndex::FirstScene : SceneIndex::OfLevel(level);
}

void LevelHandler::Awake() {
    if (!GetWorld().ClaimInstance(*this)) return;
    GetWorld().DontDestroyOnLoad(GetGameObject());
    createdInScene = GetWorld().Scenes().ActiveSceneIndex();
    FindPlayer();
}

void LevelHandler::Start() {
    // A copy made by a later scene is on its way out: it must not load anything.
    if (Instance(GetWorld()) != this) return;
    FindPlayer();
    // The scene it was made in decides: a load asked for before this first frame has moved on.
    if (goToProfileLevel && createdInScene != SceneIndex::FirstScene) LoadNextLevel();
}

void LevelHandler::OnDestroy() { GetWorld().ReleaseInstance(*this); }

void LevelHandler::FindPlayer() { player = GetWorld().FindObjectOfType<Player>(); }

void LevelHandler::LoadNextLevel() {
    World& world = GetWorld();
    FindPlayer();
    const int level = player ? player->level : 0;
    const int scene = SceneOfLevel(level, world.Scenes().SceneCount());
    if (scene >= 0) {
        world.LoadScene(scene);
        return;
    }
    // Past the last level (or a level number no build has): round again from level 1.
    if (player) {
        player->level = 1;
        player->sublevel = 0;
        player->SavePlayer();
    }
    world.LoadScene(SceneIndex::OfLevel(1));
}

void LevelHandler::LoadOtherLevel(int i) {
    FindPlayer();
    if (player) {
        player->level = i;
        player->sublevel = 0;
        player->SavePlayer();
    }
    LoadNextLevel();
}

void LevelHandler::LoadBonusLevel() { GetWorld().LoadScene(SceneIndex::BonusLevel); }

}  // namespace starlane
