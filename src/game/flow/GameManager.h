// The screen controller of a level scene: the page shown, the `gameOver` flag the race logic
// idles on, the diamonds picked up in the current race, and the handlers of the race
// controller's level-win and level-finish events.
//
// This holds what the race reads and writes; the menus, the results page's buttons and rewards,
// the back key and the consent pop-up come with the game-flow work and fill this class out.
//
// Traps:
// - One per world (World::ClaimInstance); a second copy destroys itself at creation.
// - The profile is loaded at creation, so components that read it at their Start see it loaded.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/StaticEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class GadgetManager;
class Player;
namespace ui {
class Joystick;
}

class GameManager : public Component {
public:
    /// The pages of the main screen; the values are stored as int32.
    enum class PageState : std::int32_t {
        None = 0,
        Play = 1,
        LevelWin = 2,
        StartMenu = 3,
        Menu = 4,
        Shop = 5,
        GameOver = 6,
        Configuration = 7,
        AboutPage = 8,
        MapPage = 9,
        ExitGame = 10,
    };
    static constexpr int PageCount = 11;

    /// The single instance of this world, or null.
    static GameManager* Instance(World& world);

    /// The profile of the scene (set in the scene).
    Ref<Player> player;
    /// The gadget controller, owner of the kill and diamond icons (set in the scene).
    Ref<GadgetManager> gadgetManger;
    /// The on-screen joystick; shown exactly while the page is Play.
    Ref<ui::Joystick> joystick;
    /// The root object of each page, by PageState value; unset pages are skipped.
    std::array<Ref<GameObject>, PageCount> pages;
    /// No race is running: the race logic idles while this is set.
    bool gameOver = true;
    /// Diamonds picked up in the current race (credited at the results).
    int currentLevelDiamonds = 0;
    /// The page shown now.
    PageState currentState = PageState::None;

    /// Claims the instance, loads the profile and hands it OnCoinCollect for its credits, creates
    /// "lastPosition" (-1) when missing.
    void Awake() override;
    /// Subscribes to the race events, sets gameOver, shows the start menu.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Shows exactly the page of `state` (and the joystick exactly on Play).
    void SetPageState(PageState state);
    /// Credits n diamonds (negative spends) and saves the profile.
    void OnCoinCollect(int n);
    /// Credits one kill and saves the profile.
    void OnKillCollect();
    /// A fever ram took an opponent down: hands over to the gadget controller's kill icon.
    void EnemyKillHelper();
    /// The player finished: counts the race, saves, shows the results page, sets gameOver.
    void OnLevelWin();
    /// The race was lost: sets gameOver and shows the GameOver page.
    void OnLevelFinish();

private:
    StaticEvent::SubscriptionId winSubscription = 0;
    StaticEvent::SubscriptionId finishSubscription = 0;
};

}  // namespace starlane
