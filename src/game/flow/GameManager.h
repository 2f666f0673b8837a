// The screen controller of a level scene: it loads the profile when the scene is created, shows one
// page of the main screen at a time (SetPageState), holds the sound and vibration switches and the
// first-start consent pop-up, runs the results of a won race (level advance, progress marks,
// collect, continue, replay, bonus) and keeps the diamond and kill counters. Every diamond and kill
// credited anywhere passes through OnCoinCollect / OnKillCollect and is saved at once.
//
// Pages: SetPageState shows the kill counter, the joystick exactly on Play, hides the map page,
// then sets each page by the table of PageRow (on, off or left as it is); Menu and ExitGame have no
// page of their own. The start menu is hidden only if it is visible when the race starts.
//
// Results of a won race (OnLevelWin, raised by the race controller inside its finish): the race is
// counted, the sublevel and the level advance (saved at once), the results page shows the collect
// button labelled with the race's diamonds plus ten, and the progress marks (one per race of a
// level, nextLevelProgress) show the races won. Collect credits the race's diamonds at once and ten
// more through SpawnDiamond; continue (usable one second later), replay and bonus load a scene.
//
// Traps:
// - One per world (World::ClaimInstance); a second copy destroys itself at creation.
// - The profile is loaded at creation, so components that read it at their Start see it loaded.
// - The scene builds this object inactive and activates it once every reference is set: the
//   creation and enable steps read them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/StaticEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace starlane {

class BackPressHandler;
class GadgetManager;
class LevelHandler;
class LevelWinPage;
class ParticleEffect;
class Player;
class ShopManager;
namespace ui {
class Button;
class Image;
class InputField;
class Text;
class Toggle;
}  // namespace ui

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

    /// What SetPageState does to one page: show it, hide it, leave it, or (the start menu on Play)
    /// hide it only if it is visible.
    enum class PageAction : std::uint8_t { On, Off, Keep, FadeOut };
    /// One row of SetPageState's table.
    struct PageRow {
        PageAction shop, gameOver, levelWin, mainMenu, about, configuration, map;
        /// The back key's flag: set, cleared or left.
        PageAction activated;
    };
    /// The row of `state`.
    static PageRow PageRowOf(PageState state);
    /// "None", "Play", ... "ExitGame": the enumeration's own names (for scripts and tools).
    static const char* PageStateName(PageState state);
    /// The state with this name, or nothing.
    static std::optional<PageState> PageStateFromName(const std::string& name);

    /// The single instance of this world, or null.
    static GameManager* Instance(World& world);

    // The fields, set in the scene unless said otherwise.
    /// The back-key handler; SetPageState writes its `activated` flag.
    Ref<BackPressHandler> mOnBackPress;
    /// Diamonds picked up in the current race (the player's ship counts them).
    int currentLevelDiamonds = 0;
    /// The race's diamonds the counter adds to the profile's: those picked up, until the collect
    /// banks them or a lost race forfeits them (the counter would show them twice, or never had them).
    int UnbankedDiamonds() const { return raceDiamondsSettled ? 0 : currentLevelDiamonds; }
    /// The diamond counter.
    Ref<ui::Text> coins;
    /// The vibration switch as shown to the player.
    bool vibration = true;
    Ref<GameObject> ShopMenu;
    Ref<GameObject> MapMenu;
    Ref<GameObject> GameOverMenu;
    Ref<GameObject> LevelWinMenu;
    /// The level pictures of the results page.
    Ref<::starlane::LevelWinPage> LevelWinPage;
    Ref<ui::Button> collectButton;
    Ref<ui::Text> collectBtnText;
    Ref<ui::Button> continueButton;
    /// Optional.
    Ref<ui::Button> bonusLvlBtn;
    /// Optional.
    Ref<ui::Button> playAgainBtn;
    /// Badges on the shop and map buttons.
    Ref<GameObject> shopNotification;
    Ref<GameObject> mapNotification;
    /// The count of races.
    Ref<ui::Text> racesPlayedText;
    /// One mark per race of a level, in order; each carries a filled image. N = its length (>= 1).
    std::vector<Ref<GameObject>> nextLevelProgress;
    /// Played when the race just won completed its level (and after the tutorial and bonus races).
    Ref<ParticleEffect> lastSublevelPS;
    Ref<GameObject> MainMenu;
    Ref<GameObject> AboutPageMenu;
    Ref<GameObject> ConfigurationMenu;
    /// The on-screen joystick's object.
    Ref<GameObject> joystick;
    /// Shows the player's name; its end of edit renames the player.
    Ref<ui::InputField> playerNameInput;
    /// The consent pop-up: its first child asks (shown while unanswered), its second thanks.
    Ref<GameObject> GdprPopUp;
    Ref<GameObject> killCounter;
    Ref<ui::Text> killCounterText;
    /// The sound and vibration switches of the configuration page, kept showing the real state.
    Ref<ui::Toggle> soundToggle;
    Ref<ui::Toggle> vibrationToggle;
    /// The gadget controller, owner of the kill and diamond icons.
    Ref<GadgetManager> gadgetManger;
    /// The level loader's single instance, taken at start.
    Ref<LevelHandler> levelHandler;
    /// The profile.
    Ref<Player> player;
    /// The shop; GoShop runs its opening step (optional).
    Ref<ShopManager> shopManager;
    /// No race is running: the race logic idles while this is set.
    bool gameOver = true;
    /// The page shown last.
    PageState currentState = PageState::None;
    /// Shared by the routines to wait one frame.
    WaitForEndOfFrame waitFrame;

    /// Creation step: claims the instance, loads the profile and hands it OnCoinCollect for its
    /// credits, creates "lastPosition" (-1) when missing, 60 frames per second, hides the joystick.
    void Awake() override;
    /// Enable step: subscribes to the race events, shows or hides the consent pop-up, sets
    /// gameOver, fills the counters, shows the start menu.
    void OnEnable() override;
    void OnDisable() override;
    /// Start step: takes the level handler; the shop badge shows until the shop is visited.
    void Start() override;
    void OnDestroy() override;

    /// The root object of the page that `state` shows (ShopMenu for Shop, MainMenu for StartMenu
    /// ...); null for the states without a page object of their own (None, Play, Menu, ExitGame).
    GameObject* PageObject(PageState state) const;
    /// Shows the pages of `state` (see PageRowOf).
    void SetPageState(PageState state);
    /// Copies the profile into the counters and the name input.
    void SetStats();

    // Buttons of the main screen.
    /// Fills the track for the profile's sublevel, page Play, clears gameOver (without the
    /// countdown; the start button calls the race controller's StartRaceFunc).
    void StartGame();
    void GoShop();
    /// Hides the map badge, page MapPage.
    void GoMap();
    void GoConfig();
    void GoAbout();
    /// Sets gameOver, back to the start menu.
    void RotateHome();
    /// Toggles the audio pause; volume 0 when it is above 0.5, else 1. Not stored.
    void OnMuteSound();
    /// Switches haptics off, or back on with one vibration as feedback. Not stored.
    void OnNoVibration();
    /// The first-start pop-up's accept: both consents given, the question answered, saved.
    void AcceptGDPR();
    /// The shop was visited: the badge stays hidden for the rest of the run.
    void ShopVisited();

    // Results.
    /// The race controller's level-win event: see the top of this file.
    void OnLevelWin();
    /// The race controller's level-finish event: gameOver, page GameOver.
    void OnLevelFinish();
    /// Credits the race's diamonds and ten flying ones, fills the race's mark, offers continue.
    void CollectBtn();
    /// Loads the scene of the profile's level (the next race).
    void ContinueBtn();
    /// Undoes the advance of the race just won (saved) and loads it again.
    void PlayAgain();
    /// Loads the bonus level.
    void LoadBonusLvl();

    // Credits.
    /// Credits n diamonds (negative spends), saves, shows the new count.
    void OnCoinCollect(int n);
    /// Credits one kill, shows it, saves.
    void OnKillCollect();
    /// Launches n diamond icons, each worth one diamond on arrival.
    void SpawnDiamond(int n);
    /// A fever ram took an opponent down: the gadget controller's kill icon flies.
    void EnemyKillHelper();

private:
    /// Set once the race's diamonds are banked by the collect or forfeited by a loss.
    bool raceDiamondsSettled = false;

    Routine FillProgressAnimation(Ref<ui::Image> fillImage, bool lastSublevel);
    Routine WaitContinue();
    void ShowProgressMarks(bool hideOnlyWithSeveralMarks);
    void ShowSwitches();
    int MarkCount() const { return static_cast<int>(nextLevelProgress.size()); }

    /// Number of the progress mark to animate (1-based).
    int sublevel = 0;
    /// The race just won completed its level.
    bool lastSL = false;
    StaticEvent::SubscriptionId winSubscription = 0;
    StaticEvent::SubscriptionId finishSubscription = 0;
};

}  // namespace starlane
