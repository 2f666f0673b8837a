/*
 * The test takes a fresh world through one turn with focus, five away and one back, comparing
 * clock, update count, audio and focus calls with values noted before leaving.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/FocusPause.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

class FocusLog final : public Component {
public:
    std::vector<bool> changes;
    int updates = 0;
    void Update() override { ++updates; }
    void OnApplicationFocus(bool focused) override { changes.push_back(focused); }
};

// Away from the window no frame runs (time and hooks stand still), the audio pauses and the
// components hear of the lost focus at once; back, all resume as they were.
TEST(FocusPause, StopsTimeAndAudioWhileAwayAndResumes) {
    // The second pass starts with the audio already paused, which tells restoring the earlier
    // state apart from simply unpausing.
    for (const bool mutedByGame : {false, true}) {
        World world(testing::QuietSettings());
        FocusLog& log = world.CreateObject("Log").AddComponent<FocusLog>();
        AudioSystem& audio = world.GetSystem<AudioSystem>();
        audio.SetPaused(mutedByGame);
        FocusPause pause(world);
        EXPECT_TRUE(pause.Turn(false, 0.1));
        // Noted after one ordinary turn, so later differences come from the away turns alone.
        const double seconds = world.GetTime().Seconds();
        const int updates = log.updates;

        // A frame run in any of these turns would raise the update count.
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(pause.Turn(true, 0.1));
        EXPECT_TRUE(pause.Paused());
        EXPECT_EQ(world.GetTime().Seconds(), seconds);
        EXPECT_EQ(log.updates, updates);
        EXPECT_TRUE(audio.IsPaused());
        EXPECT_FALSE(world.GetSystem<Application>().IsFocused());
        // The single entry also shows that the first turn, with focus unchanged, sent no call.
        EXPECT_EQ(log.changes, std::vector<bool>{false}) << "told once";

        EXPECT_TRUE(pause.Turn(false, 0.1));
        EXPECT_FALSE(pause.Paused());
        EXPECT_GT(world.GetTime().Seconds(), seconds);
        // Exactly one more: the five skipped turns are not made up.
        EXPECT_EQ(log.updates, updates + 1);
        EXPECT_EQ(audio.IsPaused(), mutedByGame) << "the game's own mute is kept";
        EXPECT_TRUE(world.GetSystem<Application>().IsFocused());
        EXPECT_EQ(log.changes, (std::vector<bool>{false, true}));
    }
}

}  // namespace
}  // namespace starlane
