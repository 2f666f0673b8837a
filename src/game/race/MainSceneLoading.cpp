/*
 * Counts frame time into a bar and, once the time is up, acts a single time: it loads a level
 * through LevelHandler or switches its own object off. OnEnable and Start both go through Restart,
 * which clears loaded, so enabling the object again runs the bar anew.
 */
#include "game/race/MainSceneLoading.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/flow/Player.h"
#include "game/race/LevelHandler.h"

namespace starlane {

void MainSceneLoading::OnEnable() { Restart(); }

void MainSceneLoading::Start() { Restart(); }

void MainSceneLoading::Restart() {
    timer = 0.0f;
    if (loadingBar) loadingBar->SetFillAmount(0.0f);
    loaded = false;
    player = GetWorld().FindObjectOfType<Player>();
}

void MainSceneLoading::Update() {
    timer += GetWorld().GetTime().DeltaTime();
    if (loadingBar) loadingBar->SetFillAmount(std::min(1.0f, timer / timeToLoad));
    if (loaded || timer <= timeToLoad) return;
    // Set before acting, because Update may run again before the requested load takes place, and
    // would ask for it twice.
    loaded = true;
    LevelHandler* handler = LevelHandler::Instance(GetWorld());
    if (!player || !handler) {
        GetWorld().GetLog().Error("MainSceneLoading: the first scene needs a profile and the level handler");
        GetGameObject().SetActive(false);
        return;
    }
    if (player->level != 0) {
        handler->LoadNextLevel();
        return;
    }
    if (sceneHasTutorial) {
        GetGameObject().SetActive(false);
        return;
    }
    // No tutorial yet: the new player goes on to level 1 as if it had been won.
    player->level = 1;
    player->SavePlayer();
    handler->LoadNextLevel();
}

}  // namespace starlane
