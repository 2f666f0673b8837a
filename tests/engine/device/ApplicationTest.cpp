/*
 * Feeds focus, quit and pause-key input into a World and checks how the application state, the
 * components, the clock and the audio respond. Injected events take effect during the next Frame
 * call, so the checks on them follow a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/scene/World.h"
#include "support/UiWorld.h"

namespace starlane {
namespace {

class FocusLog : public Component {
public:
    // The list is borrowed, not owned, and has to outlive the component.
    explicit FocusLog(std::vector<bool>* into) : journal(into) {}
    void OnApplicationFocus(bool focused) override { journal->push_back(focused); }
    std::vector<bool>* journal;
};

TEST(Application, FocusChangesReachComponentsOncePerChange) {
    // Declared before the world, so it is destroyed after the component that points to it.
    std::vector<bool> heard;
    World world(testing::QuietWorldSettings());
    world.CreateObject("Listener").AddComponent<FocusLog>(&heard);
    Input& input = world.GetSystem<Input>();
    // The application starts out focused, so of these five events the first, third and fifth are
    // changes. The two repeats must not be passed on, even though all five arrive in one frame.
    for (bool focused : {false, false, true, true, false}) input.Inject(InputEvent::FocusEvent(focused));
    world.Frame();
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(world.GetSystem<Application>().IsFocused());
}

TEST(Application, QuitOnlyRaisesTheFlag) {
    World world(testing::QuietWorldSettings());
    Application& app = world.GetSystem<Application>();
    EXPECT_FALSE(app.QuitRequested());
    app.Quit();
    world.Frame();  // the frame still runs; the main loop decides
    EXPECT_TRUE(app.QuitRequested());
}

// The pause key (a controller's Start) stops game time and sound; the second press gives back
// the time scale and the mute the player had before.
TEST(Application, ThePauseKeyStopsTimeAndSoundAndGivesBothBack) {
    World world(testing::QuietWorldSettings());
    Application& app = world.GetSystem<Application>();
    AudioSystem& audio = world.GetSystem<AudioSystem>();
    Input& input = world.GetSystem<Input>();
    world.GetTime().SetTimeScale(0.5f);
    audio.SetPaused(true);  // muted in the settings
    // One full press takes two frames. The release matters: without it the next key-down would
    // count as a repeat of a held key and not toggle the pause.
    const auto press = [&] {
        input.Inject(InputEvent::KeyDownEvent(KeyCode::Pause));
        world.Frame(0.1f);
        input.Inject(InputEvent::KeyUpEvent(KeyCode::Pause));
        world.Frame(0.1f);
    };
    press();
    EXPECT_TRUE(app.IsPaused());
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
    const double stoppedAt = world.GetTime().Seconds();
    // Unpaused, these ten frames would add one second to the clock.
    world.RunFrames(10, 0.1f);
    EXPECT_EQ(world.GetTime().Seconds(), stoppedAt) << "no game time passes while paused";
    press();
    EXPECT_FALSE(app.IsPaused());
    EXPECT_EQ(world.GetTime().TimeScale(), 0.5f);
    EXPECT_TRUE(audio.IsPaused()) << "the player's mute is kept";

    // The second round starts with sound on, which shows that pausing itself silences it and that
    // resuming does not leave it muted.
    audio.SetPaused(false);
    press();
    EXPECT_TRUE(audio.IsPaused()) << "paused, the sound stops";
    press();
    EXPECT_FALSE(audio.IsPaused());
}

}  // namespace
}  // namespace starlane
