// A game controller and the keyboard playing the game through the real input path: SDL events
// pushed into SDL's queue, drained by the world's Input as in a window, read by the game.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "../gadgets/GadgetFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/ui/Joystick.h"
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

// A taps: it presses the gadget button as a tap on the screen does.
TEST_F(GameControllerTest, ATapsTheGadgetButton) {
    testing::GadgetFixture fixture;
    ui::Button& button = fixture.Button();
    button.GetGameObject().SetActive(true);
    button.SetInteractable(true);
    int presses = 0;
    button.OnClick().AddListener(fixture.Manager(), [&presses] { ++presses; });
    fixture.world.GetSystem<Input>().SetPollSdlEvents(true);
    Send(fixture.world, Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    Send(fixture.world, Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace starlane
