/*
 * Runs the main screen: it switches pages, shows the profile's numbers and settles the outcome of
 * a race. Buttons and race events lead to SetPageState, which applies one table row to the menus
 * and the back key. A win runs from OnLevelWin, which advances the profile and prepares the
 * progress marks, to CollectBtn, which credits the diamonds and opens the way onward. The members
 * sublevel and lastSL carry the result between the two, so CollectBtn relies on OnLevelWin having
 * run first.
 */
#include "game/flow/GameManager.h"

#include "game/ui/FadeAnimation.h"

#include <algorithm>
#include <array>

#include "engine/audio/AudioSystem.h"
#include "engine/device/Haptics.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/SceneIndex.h"
#include "game/flow/BackPressHandler.h"
#include "game/flow/Player.h"
#include "game/gadgets/GadgetManager.h"
#include "game/gadgets/SpawnGadgets.h"
#include "game/race/LevelHandler.h"
#include "game/race/LevelWinPage.h"
#include "game/race/RaceManager.h"
#include "game/shop/ShopManager.h"

namespace starlane {

namespace {

using Page = GameManager::PageState;
using Action = GameManager::PageAction;
constexpr Action On = Action::On;
constexpr Action Off = Action::Off;
constexpr Action Keep = Action::Keep;

// By PageState value: shop, game over, results, start menu, about, configuration, map, back key.
constexpr std::array<GameManager::PageRow, GameManager::PageCount> PageTable{{
    {Off, Off, Off, Off, Off, Off, Off, Off},             // None
    {Off, Off, Off, Action::FadeOut, Off, Off, Off, On},  // Play
    {Off, Off, On, Off, Off, Off, Off, On},               // LevelWin
    {Off, Off, Off, On, Off, Off, Off, On},               // StartMenu
    {Keep, Keep, Keep, Keep, Keep, Keep, Off, Keep},      // Menu
    {On, Off, Off, Off, Off, Off, Off, On},               // Shop
    {Off, On, Off, Off, Off, Off, Off, On},               // GameOver
    {Off, Off, Off, Off, Off, On, Off, On},               // Configuration
    {Off, Off, Off, Off, On, Off, Off, On},               // AboutPage
    {Off, Off, Off, Off, Off, Off, On, On},               // MapPage
    {Keep, Keep, Keep, Keep, Keep, Keep, Off, Keep},      // ExitGame
}};

// Indexed by PageState value like PageTable, so a new state needs its entry at the same position
// in both.
constexpr std::array<const char*, GameManager::PageCount> PageNames{"None",      "Play",    "LevelWin", "StartMenu",
                                                                    "Menu",      "Shop",    "GameOver", "Configuration",
                                                                    "AboutPage", "MapPage", "ExitGame"};

void Apply(const Ref<GameObject>& page, Action action) {
    GameObject* object = page.Get();
    if (!object) return;
    switch (action) {
        case Action::On:
            object->SetActive(true);
            break;
        case Action::Off:
            object->SetActive(false);
            break;
        case Action::FadeOut:
            // The start menu leaves when the race starts: a visible menu fades out and hides itself
            // a second later (a menu without its fade is hidden at once).
            if (!object->ActiveInHierarchy()) break;
            if (FadeAnimation* fade = object->GetComponent<FadeAnimation>()) {
                fade->StartRoutine(fade->FadeOutDisable());
            } else {
                object->SetActive(false);
            }
            break;
        case Action::Keep:
            break;
    }
}

void SetVisible(const Ref<GameObject>& object, bool visible) {
    if (GameObject* target = object.Get()) target->SetActive(visible);
}

template <class T>
void SetVisible(const Ref<T>& component, bool visible) {
    if (T* target = component.Get()) target->GetGameObject().SetActive(visible);
}

void SetNumber(const Ref<ui::Text>& text, int value) {
    if (ui::Text* label = text.Get()) label->SetText(std::to_string(value));
}

}  // namespace

// A value outside the enum falls back to the None row, which hides the pages, instead of reading
// past the table.
GameManager::PageRow GameManager::PageRowOf(PageState state) {
    const int index = static_cast<int>(state);
    if (index < 0 || index >= PageCount) return PageTable[static_cast<std::size_t>(PageState::None)];
    return PageTable[static_cast<std::size_t>(index)];
}

const char* GameManager::PageStateName(PageState state) {
    const int index = static_cast<int>(state);
    return index >= 0 && index < PageCount ? PageNames[static_cast<std::size_t>(index)] : "";
}

std::optional<GameManager::PageState> GameManager::PageStateFromName(const std::string& name) {
    for (int i = 0; i < PageCount; ++i) {
        if (name == PageNames[static_cast<std::size_t>(i)]) return static_cast<PageState>(i);
    }
    return std::nullopt;
}

GameManager* GameManager::Instance(World& world) { return world.Instance<GameManager>(); }

// ---- Creation, enable, start ----------------------------------------------------------------

void GameManager::Awake() {
    World& world = GetWorld();
    // A second manager in the world stops here, before it can reload the profile or take over its
    // callback. OnEnable and OnDestroy repeat the test, as returning here does not keep them from
    // running.
    if (!world.ClaimInstance(*this)) return;
    if (player) {
        player->LoadPlayer();
        // The special name's reward is credited here, so it reaches the counter and is saved.
        player->coinCollect = [self = Ref<GameManager>(this)](std::int32_t n) {
            // Holding a Ref instead of a bare pointer lets the callback do nothing once the
            // manager is gone.
            if (self) self->OnCoinCollect(n);
        };
    }
    if (!world.Prefs().HasKey(RaceManager::LastPositionKey)) world.Prefs().SetInt(RaceManager::LastPositionKey, -1);
    world.GetTime().SetTargetFrameRate(60);
    // The switch shows what the haptics do: they keep their state from scene to scene.
    vibration = world.GetSystem<Haptics>().IsEnabled();
    SetVisible(joystick, currentState == PageState::Play);
}

void GameManager::OnEnable() {
    if (Instance(GetWorld()) != this) return;
    World& world = GetWorld();
    // Both handlers capture this, so the ids are kept for OnDisable to unsubscribe them before the
    // object goes away.
    winSubscription = RaceManager::OnLevelWin(world).Subscribe([this] { OnLevelWin(); });
    finishSubscription = RaceManager::OnLevelFinish(world).Subscribe([this] { OnLevelFinish(); });
    const bool unanswered = player && player->firstLaunch;
    SetVisible(GdprPopUp, unanswered);
    if (GameObject* popUp = GdprPopUp.Get()) {
        Transform& pop = popUp->GetTransform();
        // The two children are alternatives: the first is active while the first launch is
        // unanswered, the second afterwards, ready for when the pop-up is opened again.
        if (pop.ChildCount() > 0) pop.GetChild(0).GetGameObject().SetActive(unanswered);
        if (pop.ChildCount() > 1) pop.GetChild(1).GetGameObject().SetActive(!unanswered);
    }
    gameOver = true;
    SetStats();
    ShowSwitches();
    SetPageState(PageState::StartMenu);
}

void GameManager::OnDisable() {
    RaceManager::OnLevelWin(GetWorld()).Unsubscribe(winSubscription);
    RaceManager::OnLevelFinish(GetWorld()).Unsubscribe(finishSubscription);
    winSubscription = finishSubscription = 0;
}

void GameManager::Start() {
    levelHandler = LevelHandler::Instance(GetWorld());
    SetVisible(shopNotification, !(levelHandler && levelHandler->shopClicked));
}

void GameManager::OnDestroy() {
    // Only the claiming manager clears the callback, so a destroyed duplicate does not cut off the
    // live one. This has to precede ReleaseInstance, after which the test could no longer match.
    if (player && Instance(GetWorld()) == this) player->coinCollect = nullptr;
    GetWorld().ReleaseInstance(*this);
}

// ---- Pages ----------------------------------------------------------------------------------

GameObject* GameManager::PageObject(PageState state) const {
    switch (state) {
        case PageState::LevelWin:
            return LevelWinMenu.Get();
        case PageState::StartMenu:
            return MainMenu.Get();
        case PageState::Shop:
            return ShopMenu.Get();
        case PageState::GameOver:
            return GameOverMenu.Get();
        case PageState::Configuration:
            return ConfigurationMenu.Get();
        case PageState::AboutPage:
            return AboutPageMenu.Get();
        case PageState::MapPage:
            return MapMenu.Get();
        case PageState::None:
        case PageState::Play:
        case PageState::Menu:
        case PageState::ExitGame:
            break;
    }
    return nullptr;
}

// currentState is set before the menus change, so code that runs as they are switched on already
// sees the new page.
void GameManager::SetPageState(PageState state) {
    SetVisible(killCounter, true);
    currentState = state;
    SetVisible(joystick, state == PageState::Play);
    SetVisible(MapMenu, false);
    const PageRow row = PageRowOf(state);
    Apply(ShopMenu, row.shop);
    Apply(GameOverMenu, row.gameOver);
    Apply(LevelWinMenu, row.levelWin);
    Apply(MainMenu, row.mainMenu);
    Apply(AboutPageMenu, row.about);
    Apply(ConfigurationMenu, row.configuration);
    Apply(MapMenu, row.map);
    if (BackPressHandler* back = mOnBackPress.Get()) {
        // Keep matches neither test, so Menu and ExitGame leave the back key as it was, while the
        // other states switch it on.
        if (row.activated == Action::On) back->activated = true;
        if (row.activated == Action::Off) back->activated = false;
    }
}

// An unset player name shows as empty text. The call also sets sublevel to the profile's value,
// which OnLevelWin later replaces with the one for the results page.
void GameManager::SetStats() {
    if (!player) return;
    if (ui::InputField* input = playerNameInput.Get()) input->SetText(player->playerName.value_or(""));
    SetNumber(racesPlayedText, player->racesPlayed);
    sublevel = player->sublevel;
    SetNumber(coins, player->coins);
    SetNumber(killCounterText, player->killcounter);
}

void GameManager::ShowSwitches() {
    // Setting the switches without notice keeps their change listeners quiet; otherwise refreshing
    // the display could trigger the very handler that asked for it and flip the setting back.
    if (ui::Toggle* toggle = soundToggle.Get())
        toggle->SetIsOnWithoutNotify(!GetWorld().GetSystem<AudioSystem>().IsPaused());
    if (ui::Toggle* toggle = vibrationToggle.Get()) toggle->SetIsOnWithoutNotify(vibration);
}

// ---- Buttons of the main screen ------------------------------------------------------------

void GameManager::StartGame() {
    if (SpawnGadgets* placer = GetWorld().FindObjectOfType<SpawnGadgets>(); placer && player)
        placer->Spawn(player->sublevel);
    SetPageState(PageState::Play);
    // From here the race counts as running and its diamonds as not yet settled; CollectBtn or
    // OnLevelFinish settles them.
    gameOver = false;
    raceDiamondsSettled = false;
}

void GameManager::GoShop() {
    if (ShopManager* shop = shopManager.Get()) shop->Open();
    SetPageState(PageState::Shop);
}

void GameManager::GoMap() {
    SetVisible(mapNotification, false);
    SetPageState(PageState::MapPage);
}

void GameManager::GoConfig() { SetPageState(PageState::Configuration); }

void GameManager::GoAbout() { SetPageState(PageState::AboutPage); }

void GameManager::RotateHome() {
    gameOver = true;
    SetPageState(PageState::StartMenu);
}

// Pause and volume each flip from their own current value: a volume above 0.5 goes to 0, any other
// to 1. ShowSwitches then reads the pause state back, so the sound switch follows the audio
// system.
void GameManager::OnMuteSound() {
    AudioSystem& audio = GetWorld().GetSystem<AudioSystem>();
    audio.SetPaused(!audio.IsPaused());
    audio.SetVolume(audio.GetVolume() > 0.5f ? 0.0f : 1.0f);
    ShowSwitches();
}

void GameManager::OnNoVibration() {
    Haptics& haptics = GetWorld().GetSystem<Haptics>();
    if (vibration) {
        vibration = false;
        haptics.SetEnabled(false);
    } else {
        haptics.Vibrate();
        vibration = true;
        haptics.SetEnabled(true);
    }
    ShowSwitches();
}

void GameManager::AcceptGDPR() {
    if (player) player->AcceptAllTracking();
}

void GameManager::ShopVisited() {
    if (levelHandler) levelHandler->shopClicked = true;
    SetVisible(shopNotification, false);
}

// ---- Results --------------------------------------------------------------------------------

void GameManager::OnLevelWin() {
    if (!player) return;
    World& world = GetWorld();
    if (SpawnGadgets* placer = world.FindObjectOfType<SpawnGadgets>()) placer->DestroyAllGadgets();
    // At least 1, so that the limits below stay valid when the scene has no progress marks.
    const int marks = std::max(1, MarkCount());
    // This value stands for the bonus level and the first scene, which do not advance the
    // sublevel; a regular level replaces it below.
    sublevel = std::min(player->sublevel, marks);
    if (::starlane::LevelWinPage* pictures = LevelWinPage.Get()) pictures->SetImages(player->level);
    player->racesPlayed += 1;
    SetNumber(racesPlayedText, player->racesPlayed);
    const int scene = world.Scenes().ActiveSceneIndex();
    if (scene == SceneIndex::FirstScene) {
        player->level = 1;
        player->SavePlayer();
    } else if (scene != SceneIndex::BonusLevel) {
        player->sublevel += 1;
        // Taken before the wrap, so the page can show the finished stage. With 4 marks and
        // sublevel 3 in the profile, the count becomes 4, lastSL is true, the profile moves to
        // sublevel 0 of the next level, and the page still shows mark 4.
        sublevel = player->sublevel;
        lastSL = player->sublevel >= marks;
        if (lastSL) {
            player->sublevel = 0;
            player->level += 1;
            if (player->level > world.Scenes().SceneCount()) player->level = 0;
        }
        player->SavePlayer();
    }
    SetPageState(PageState::LevelWin);
    gameOver = true;
    // ShowProgressMarks and CollectBtn use sublevel - 1 as an index, so it must end up between 1
    // and the number of marks; a profile value of 0 becomes 1.
    sublevel = std::max(1, std::min(sublevel, marks));
    ShowProgressMarks(true);
    SetVisible(collectButton, true);
    SetVisible(playAgainBtn, false);
    SetVisible(continueButton, false);
    SetVisible(bonusLvlBtn, false);
    // CollectBtn pays this total in two parts: with 7 race diamonds the label reads x17, of which
    // 7 are credited at once and up to 10 by the flying icons, one each.
    if (ui::Text* label = collectBtnText.Get()) label->SetText("x" + std::to_string(currentLevelDiamonds + 10));
}

void GameManager::ShowProgressMarks(bool hideOnlyWithSeveralMarks) {
    const int marks = MarkCount();
    if (marks == 0) return;
    // Expects sublevel between 1 and the number of marks. With 4 marks and sublevel 3, marks 1 and
    // 2 are shown, mark 4 is hidden, and mark 3 is emptied and shown for the animation to fill.
    const int s = sublevel;
    for (int i = 0; i <= std::max(s - 2, 0) && i < marks; ++i)
        SetVisible(nextLevelProgress[static_cast<std::size_t>(i)], true);
    if (!hideOnlyWithSeveralMarks || marks >= 2) {
        for (int i = std::max(s, 1); i < marks; ++i) SetVisible(nextLevelProgress[static_cast<std::size_t>(i)], false);
    }
    const Ref<GameObject>& current = nextLevelProgress[static_cast<std::size_t>(s - 1)];
    if (GameObject* mark = current.Get()) {
        // The fill has to start below 0.9, or FillProgressAnimation would skip its loop and jump
        // straight to full.
        if (ui::Image* fill = mark->GetComponent<ui::Image>()) fill->SetFillAmount(0.0f);
        mark->SetActive(true);
    }
}

void GameManager::OnLevelFinish() {
    // Unlike a win, this leaves the profile as it is: the diamonds count as settled although
    // nothing is credited here.
    gameOver = true;
    raceDiamondsSettled = true;
    SetPageState(PageState::GameOver);
}

void GameManager::CollectBtn() {
    if (!player) return;
    ShowProgressMarks(false);
    if (MarkCount() > 0) {
        GameObject* mark = nextLevelProgress[static_cast<std::size_t>(sublevel - 1)].Get();
        if (mark) StartRoutine(FillProgressAnimation(mark->GetComponent<ui::Image>(), lastSL));
    }
    GetWorld().GetSystem<Haptics>().Medium();
    SpawnDiamond(10);
    raceDiamondsSettled = true;
    OnCoinCollect(currentLevelDiamonds);
    SetVisible(collectButton, false);
    SetVisible(continueButton, true);
    // The profile already holds what OnLevelWin left: with more than two marks, finishing a
    // regular level at sublevel 1 makes this 2, and the bonus button appears.
    SetVisible(bonusLvlBtn, player->sublevel == 2);
    SetVisible(playAgainBtn, true);
    // Locked before the routine starts; WaitContinue frees it one second later, so the next level
    // cannot be loaded with this button straight away.
    if (ui::Button* button = continueButton.Get()) button->SetInteractable(false);
    StartRoutine(WaitContinue());
}

// t grows by one per second, so the bar reaches 0.9 after about 0.9 seconds and is then set to
// full. The image is tested again after each frame, as it may be destroyed while the routine
// waits.
Routine GameManager::FillProgressAnimation(Ref<ui::Image> fillImage, bool lastSublevel) {
    float t = 0.0f;
    const float speed = 1.0f;
    while (fillImage && fillImage->GetFillAmount() < 0.9f) {
        fillImage->SetFillAmount(Math::Lerp(0.0f, 1.0f, t));
        t += speed * GetWorld().GetTime().DeltaTime();
        co_await waitFrame;
    }
    if (fillImage) fillImage->SetFillAmount(1.0f);
    const int scene = GetWorld().Scenes().ActiveSceneIndex();
    if (ParticleEffect* effect = lastSublevelPS.Get()) {
        // A win in the bonus level or the first scene does not update lastSL, so the scene index
        // is tested as well.
        if (lastSublevel || scene == SceneIndex::BonusLevel || scene == SceneIndex::FirstScene) {
            effect->Play();
        } else {
            effect->Stop();
        }
    }
}

Routine GameManager::WaitContinue() {
    co_await WaitForSeconds(1.0f);
    if (ui::Button* button = continueButton.Get()) button->SetInteractable(true);
}

void GameManager::ContinueBtn() {
    if (levelHandler) levelHandler->LoadNextLevel();
}

void GameManager::PlayAgain() {
    if (!player) return;
    if (player->sublevel != 0) {
        player->sublevel -= 1;
    } else {
        player->sublevel = std::max(1, MarkCount());
        player->level -= 1;
    }
    player->SavePlayer();
    if (levelHandler) levelHandler->LoadNextLevel();
}

void GameManager::LoadBonusLvl() {
    if (levelHandler) levelHandler->LoadBonusLevel();
}

// ---- Credits --------------------------------------------------------------------------------

void GameManager::OnCoinCollect(int n) {
    // Each credit is saved before it is shown, so the counter does not run ahead of the stored
    // profile. Without a profile only the haptic pulse happens.
    GetWorld().GetSystem<Haptics>().Light();
    if (!player) return;
    player->coins += n;
    player->SavePlayer();
    SetNumber(coins, player->coins);
}

void GameManager::OnKillCollect() {
    if (!player) return;
    player->killcounter += 1;
    SetNumber(killCounterText, player->killcounter);
    player->SavePlayer();
}

void GameManager::SpawnDiamond(int n) {
    // Each icon flies to the diamond counter and credits one diamond on arrival.
    if (!gadgetManger) return;
    const std::vector<Ref<GameObject>>& pool = gadgetManger->coinSpriteToSpawn;
    // The pool limits the number of icons: asking for 10 with 6 in the pool shows 6. An empty
    // entry is skipped but still uses up a place.
    const int count = std::min(n, static_cast<int>(pool.size()));
    for (int i = 0; i < count; ++i)
        if (GameObject* icon = pool[static_cast<std::size_t>(i)].Get()) icon->SetActive(true);
}

void GameManager::EnemyKillHelper() {
    if (gadgetManger) gadgetManger->EnemyKilled();
}

}  // namespace starlane
