#include "game/flow/GameManager.h"

#include "engine/device/Haptics.h"
#include "engine/scene/World.h"
#include "engine/ui/Joystick.h"
#include "game/flow/Player.h"
#include "game/gadgets/GadgetManager.h"
#include "game/gadgets/SpawnGadgets.h"
#include "game/race/RaceManager.h"

namespace starlane {

GameManager* GameManager::Instance(World& world) { return world.Instance<GameManager>(); }

void GameManager::Awake() {
    if (!GetWorld().ClaimInstance(*this)) return;
    if (player) {
        player->LoadPlayer();
        // The profile credits diamonds (the special name's reward) through this controller.
        player->coinCollect = [self = Ref<GameManager>(this)](std::int32_t n) {
            if (self) self->OnCoinCollect(n);
        };
    }
    if (!GetWorld().Prefs().HasKey(RaceManager::LastPositionKey))
        GetWorld().Prefs().SetInt(RaceManager::LastPositionKey, -1);
}

void GameManager::OnEnable() {
    if (Instance(GetWorld()) != this) return;
    World& world = GetWorld();
    winSubscription = RaceManager::OnLevelWin(world).Subscribe([this] { OnLevelWin(); });
    finishSubscription = RaceManager::OnLevelFinish(world).Subscribe([this] { OnLevelFinish(); });
    gameOver = true;
    SetPageState(PageState::StartMenu);
}

void GameManager::OnDisable() {
    RaceManager::OnLevelWin(GetWorld()).Unsubscribe(winSubscription);
    RaceManager::OnLevelFinish(GetWorld()).Unsubscribe(finishSubscription);
    winSubscription = finishSubscription = 0;
}

void GameManager::OnDestroy() {
    if (player && Instance(GetWorld()) == this) player->coinCollect = nullptr;
    GetWorld().ReleaseInstance(*this);
}

void GameManager::SetPageState(PageState state) {
    currentState = state;
    for (int i = 0; i < PageCount; ++i) {
        if (GameObject* page = pages[static_cast<std::size_t>(i)].Get()) page->SetActive(i == static_cast<int>(state));
    }
    if (joystick) joystick->GetGameObject().SetActive(state == PageState::Play);
}

void GameManager::OnCoinCollect(int n) {
    GetWorld().GetSystem<Haptics>().Light();
    if (!player) return;
    player->coins += n;
    player->SavePlayer();
}

void GameManager::OnKillCollect() {
    if (!player) return;
    player->killcounter += 1;
    player->SavePlayer();
}

void GameManager::EnemyKillHelper() {
    if (gadgetManger) gadgetManger->EnemyKilled();
}

void GameManager::OnLevelWin() {
    // The level advance, the reward marks and the collect button come with the results page.
    if (SpawnGadgets* placer = GetWorld().FindObjectOfType<SpawnGadgets>()) placer->DestroyAllGadgets();
    if (player) {
        player->racesPlayed += 1;
        player->SavePlayer();
    }
    SetPageState(PageState::LevelWin);
    gameOver = true;
}

void GameManager::OnLevelFinish() {
    gameOver = true;
    SetPageState(PageState::GameOver);
}

}  // namespace starlane
