// A game controller and the keyboard playing the game through the real input path: SDL events
// pushed into SDL's queue, drained by the world's Input as in a window, read by the game.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "../gadgets/GadgetFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameFixture.h"
#include "support/SdlEvents.h"

namespace starlane {
namespace {

using testing::Button;
using testing::Key;
using testing::StickAxis;

// Pushes the event into SDL's queue and runs a frame that drains it.
void Send(World& world, SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    world.Frame();
}

class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

// In a race, the arrows, the d-pad and the left stick steer through the on-screen joystick, and
// its knob shows where they steer; letting go centres both.
TEST_F(GameControllerTest, ArrowsPadAndStickSteerAndMoveTheKnob) {
    testing::GameFixture fixture(testing::GameFixture::Answered(2, 0));
    fixture.scene.race->StartRaceFunc();
    fixture.world.GetSystem<Input>().SetPollSdlEvents(true);
    fixture.world.Frame();
    ui::Joystick& joystick = *fixture.scene.race->joystick;
    ASSERT_TRUE(joystick.IsActiveAndEnabled());
    ASSERT_NE(joystick.GetHandle(), nullptr);
    const struct {
        const char* what;
        SDL_Event press, release;
        Vec2 direction;
    } cases[] = {
        {"left arrow", Key(SDL_KEYDOWN, SDLK_LEFT), Key(SDL_KEYUP, SDLK_LEFT), {-1, 0}},
        {"d key", Key(SDL_KEYDOWN, SDLK_d), Key(SDL_KEYUP, SDLK_d), {1, 0}},
        {"d-pad right",
         Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
         Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
         {1, 0}},
        {"d-pad up",
         Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP),
         Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_UP),
         {0, 1}},
        {"stick half left",
         StickAxis(SDL_CONTROLLER_AXIS_LEFTX, -16384),
         StickAxis(SDL_CONTROLLER_AXIS_LEFTX, 0),
         {-0.5f, 0}},
        {"stick down", StickAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767), StickAxis(SDL_CONTROLLER_AXIS_LEFTY, 0), {0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Send(fixture.world, c.press);
        EXPECT_NEAR(joystick.Direction().x, c.direction.x, 1e-3f);
        EXPECT_NEAR(joystick.Direction().y, c.direction.y, 1e-3f);
        const Vec2 knob = joystick.GetHandle()->GetAnchoredPosition();
        EXPECT_GT(glm::length(knob), 1.0f) << "the knob moved";
        EXPECT_NEAR(glm::dot(glm::normalize(knob), glm::normalize(c.direction)), 1.0f, 1e-3f) << "toward the steering";
        Send(fixture.world, c.release);
        EXPECT_EQ(joystick.Direction(), Vec2(0.0f));
        EXPECT_EQ(joystick.GetHandle()->GetAnchoredPosition(), Vec2(0.0f)) << "centred again";
    }
}

// B is the back key (the exit question during a race); Start pauses the race and resumes it.
TEST_F(GameControllerTest, BIsTheBackKeyAndStartPausesTheRace) {
    testing::GameFixture fixture(testing::GameFixture::Answered(2, 0));
    fixture.scene.race->StartRaceFunc();
    World& world = fixture.world;
    world.GetSystem<Input>().SetPollSdlEvents(true);
    Send(world, Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
    Send(world, Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B));
    EXPECT_TRUE(fixture.Shown("ExitPopUp"));
    Send(world, Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
    Send(world, Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B));
    EXPECT_FALSE(fixture.Shown("ExitPopUp"));

    Send(world, Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
    Send(world, Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START));
    EXPECT_TRUE(world.GetSystem<Application>().IsPaused());
    EXPECT_TRUE(world.GetSystem<AudioSystem>().IsPaused());
    const double pausedAt = world.GetTime().Seconds();
    world.RunFrames(30);
    EXPECT_EQ(world.GetTime().Seconds(), pausedAt) << "the race stands still";
    Send(world, Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
    Send(world, Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START));
    EXPECT_FALSE(world.GetSystem<Application>().IsPaused());
    world.RunFrames(30);
    EXPECT_GT(world.GetTime().Seconds(), pausedAt) << "and goes on";
}

// A taps: it presses the gadget button as a tap on the screen does, once per tap.
TEST_F(GameControllerTest, ATapsTheGadgetButton) {
    testing::GadgetFixture fixture;
    ui::Button& button = fixture.Button();
    button.GetGameObject().SetActive(true);
    button.SetInteractable(true);
    fixture.Game().GdprPopUp->SetActive(false);  // answered: nothing over the race
    int presses = 0;
    button.OnClick().AddListener(fixture.Manager(), [&presses] { ++presses; });
    fixture.world.GetSystem<Input>().SetPollSdlEvents(true);
    for (int tap = 1; tap <= 3; ++tap) {
        Send(fixture.world, Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
        Send(fixture.world, Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
        EXPECT_EQ(presses, tap) << "one press per tap: the menu keys leave the gadget button alone";
    }
}

// Presses and lets go of a key, or of a controller button, through SDL's queue.
void Tap(World& world, SDL_Keycode key) {
    Send(world, Key(SDL_KEYDOWN, key));
    Send(world, Key(SDL_KEYUP, key));
}
void TapPad(World& world, Uint8 button) {
    Send(world, Button(SDL_CONTROLLERBUTTONDOWN, button));
    Send(world, Button(SDL_CONTROLLERBUTTONUP, button));
}
std::string Selected(World& world) {
    const ui::Selectable* control = world.GetSystem<ui::UiSystem>().GetCurrentSelection();
    return control ? control->GetGameObject().Name() : "none";
}

// Walks the selection with the arrow keys until `name` is selected (a few presses at most).
void WalkTo(World& world, const std::string& name) {
    const SDL_Keycode keys[] = {SDLK_DOWN, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_UP, SDLK_LEFT, SDLK_UP, SDLK_RIGHT};
    for (int step = 0; step < 16 && Selected(world) != name; ++step) Tap(world, keys[step % 8]);
}

// The whole game without a finger or a mouse: the keys and the controller pick and press the
// menu's buttons, the race is flown, the results are collected and continued into the next race,
// and the back key asks and is answered.
TEST_F(GameControllerTest, KeysAloneGoFromTheStartMenuThroughARaceToTheResultsAndBack) {
    testing::GameFixture fixture(testing::GameFixture::Answered(2, 0));
    World& world = fixture.world;
    GameManager& game = fixture.Game();
    world.GetSystem<Input>().SetPollSdlEvents(true);
    using Page = GameManager::PageState;
    ASSERT_EQ(game.currentState, Page::StartMenu);

    // The first key shows the selection on Play; down and left reach the shop, Enter opens it.
    Tap(world, SDLK_DOWN);
    EXPECT_EQ(Selected(world), "PlayButton");
    Tap(world, SDLK_DOWN);
    Tap(world, SDLK_LEFT);
    ASSERT_EQ(Selected(world), "ShopButton");
    Tap(world, SDLK_RETURN);
    EXPECT_EQ(game.currentState, Page::Shop);
    EXPECT_NE(Selected(world), "ShopButton") << "the selection moved onto the shop page";
    // B is the back key: the start menu again, with Play selected; the controller's A starts the race.
    TapPad(world, SDL_CONTROLLER_BUTTON_B);
    ASSERT_EQ(game.currentState, Page::StartMenu);
    EXPECT_EQ(Selected(world), "PlayButton");
    TapPad(world, SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(game.currentState, Page::Play);
    // The start menu fades out over the race; its Play button keeps no selection outline meanwhile.
    for (int frame = 0; frame < 30; ++frame) {
        world.Frame();
        ASSERT_NE(Selected(world), "PlayButton") << "frame " << frame << " of the fade";
    }

    // The race, steered a little with the d-pad, until its results page shows.
    Send(world, Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    world.RunFrames(30);
    Send(world, Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    for (int frame = 0; frame < 60 * 180 && game.currentState == Page::Play; ++frame) world.Frame();
    ASSERT_TRUE(game.currentState == Page::LevelWin || game.currentState == Page::GameOver)
        << GameManager::PageStateName(game.currentState);
    ASSERT_EQ(game.currentState, Page::LevelWin) << "the player's ship finishes the straight track";
    const int coinsBefore = fixture.Profile().coins;

    // Collect with the key on the selected button, then the keys walk to continue, which starts the
    // next race's scene on its start menu.
    world.RunFrames(5);
    EXPECT_NE(Selected(world), "none") << "the results page's first button is selected at once";
    WalkTo(world, "CollectButton");
    ASSERT_EQ(Selected(world), "CollectButton");
    Tap(world, SDLK_SPACE);
    EXPECT_GT(fixture.OnDisk().coins, coinsBefore) << "collected and saved";
    world.RunFrames(90);  // continue is offered a second later
    EXPECT_EQ(Selected(world), "ContinueButton") << "it takes the selection once it can be pressed";
    WalkTo(world, "ContinueButton");
    ASSERT_EQ(Selected(world), "ContinueButton");
    Tap(world, SDLK_RETURN);
    world.RunFrames(3);
    ASSERT_NE(GameManager::Instance(world), nullptr);
    EXPECT_EQ(GameManager::Instance(world)->currentState, Page::StartMenu);
    EXPECT_EQ(fixture.OnDisk().sublevel, 1) << "the next race of the level";

    // Back on the start menu asks whether to quit, with Stay selected; Enter stays.
    Tap(world, SDLK_ESCAPE);
    ASSERT_TRUE(fixture.Shown("ExitPopUp"));
    EXPECT_EQ(Selected(world), "ExitStayButton");
    Tap(world, SDLK_RETURN);
    EXPECT_FALSE(fixture.Shown("ExitPopUp"));
    EXPECT_FALSE(world.GetSystem<Application>().QuitRequested());
    EXPECT_EQ(Selected(world), "PlayButton");
}

}  // namespace
}  // namespace starlane
