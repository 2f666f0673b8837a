/*
 * Compares two buttons with a ButtonSound, one given an AudioSource and one not, by their listener
 * counts and by whether the source plays.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/art/GameClips.h"
#include "game/ui/ButtonSound.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// With a sound, a press plays it; without one the component attaches nothing.
TEST(ButtonSound, PressPlaysTheSoundOnlyWhenOneIsSet) {
    World world(testing::QuietSettings());
    AudioSource& source = world.CreateObject("Click").AddComponent<AudioSource>(
        GameClips::Shared(world.GetSystem<AudioSystem>(), GameClip::Click));
    GameObject& withSound = world.CreateObject("WithSound");
    ui::Button& button = withSound.AddComponent<ui::Button>();
    withSound.AddComponent<ButtonSound>().sound = &source;
    GameObject& silent = world.CreateObject("Silent");
    ui::Button& silentButton = silent.AddComponent<ui::Button>();
    ButtonSound& none = silent.AddComponent<ButtonSound>();
    world.Frame();  // started

    EXPECT_EQ(silentButton.OnClick().ListenerCount(), 0);
    silentButton.OnClick().Invoke();
    // A direct call without a sound must also pass quietly.
    none.PlaySoud();
    // Checked before the other button is pressed, so the playing seen at the end can only come
    // from that press.
    EXPECT_FALSE(source.IsPlaying());

    // Exactly one listener, so a single press does not start the sound twice.
    ASSERT_EQ(button.OnClick().ListenerCount(), 1);
    button.OnClick().Invoke();
    EXPECT_TRUE(source.IsPlaying());
}

}  // namespace
}  // namespace starlane
