/*
 * Checks AudioSystem's clip sharing and listener volume, then its behaviour with a sound device
 * open. The device tests select SDL's dummy driver through an environment variable, so
 * DummyAudioDriver has to exist before OpenDevice is called and outlive the world that uses it.
 * Once a device is open, a frame mixes ahead to fill the queue, and lazy clips get their samples
 * early rather than at first playback.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/scene/World.h"
#include "support/UiWorld.h"

namespace starlane {
namespace {

TEST(AudioSystem, ClipsAreMadeOnceAtTheMixersRateAndShared) {
    World world(testing::QuietWorldSettings());
    AudioSystem& audio = world.GetSystem<AudioSystem>();
    int made = 0;
    const auto beep = [&made](int rate) {
        ++made;
        return ClipSynth(rate).Clip("tick", ClipSynth(rate).Beep(0.15, 880.0, 25.0, 0.5f));
    };
    const AudioClipPtr first = audio.Clip("tick", beep);
    EXPECT_EQ(audio.Clip("tick", beep), first);
    EXPECT_EQ(made, 1) << "a clip is made on the first request only";
    // The name in the request is what tells clips apart: the same function is passed, and the clip
    // it builds is even called "tick" again, yet a new one is made.
    EXPECT_NE(audio.Clip("tock", beep), first);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(first->SampleRate(), AudioSystem::OutputSampleRate);
}

TEST(AudioSystem, ListenerVolumeIsKeptInRange) {
    World world(testing::QuietWorldSettings());
    AudioSystem& audio = world.GetSystem<AudioSystem>();
    audio.SetVolume(0.4f);
    EXPECT_FLOAT_EQ(audio.GetVolume(), 0.4f);
    // Values outside 0 to 1 are brought to the nearer end rather than ignored: 3 reads back as 1,
    // not as the earlier 0.4.
    audio.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(audio.GetVolume(), 1.0f);
    audio.SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.GetVolume(), 0.0f);
}

// SDL's dummy driver is a sound device that plays into nothing: the device path (queueing ahead
// by the latency) runs without sound hardware. Chosen for the test's life, then put back.
class DummyAudioDriver {
public:
    DummyAudioDriver() {
        const char* previous = std::getenv("SDL_AUDIODRIVER");
        // Copied at once, since the pointer from getenv may no longer be valid after the
        // environment is changed below.
        if (previous) saved = previous;
        // Kept apart from the text so that a variable set to an empty string is not mistaken for
        // one that was not set.
        hadOne = previous != nullptr;
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~DummyAudioDriver() {
        if (hadOne) {
            SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::string saved;
    bool hadOne = false;
};

TEST(AudioSystem, DeviceKeepsTheLatencyQueuedAndSourcesAdvanceWithIt) {
    // Declared outside the world's block, so the variable is put back only after the world has
    // been destroyed.
    const DummyAudioDriver driver;
    {
        World world(testing::QuietWorldSettings());
        AudioSystem& audio = world.GetSystem<AudioSystem>();
        ASSERT_TRUE(audio.OpenDevice()) << "SDL's dummy sound driver is missing";
        AudioSource& source = world.CreateObject("Speaker").AddComponent<AudioSource>(
            ClipSynth(AudioSystem::OutputSampleRate).Clip("click", std::vector<float>(1764, 0.1f)));
        source.Play();
        world.Frame();
        const auto latencyFrames =
            static_cast<std::int64_t>(AudioSystem::DeviceLatencySeconds * AudioSystem::OutputSampleRate);
        // 0.08 s at 44100 Hz is 3528 samples, far more than the 735 a frame advances without a
        // device. The 1 taken off allows for the cast cutting a fraction.
        EXPECT_GE(audio.MixedFrames(), latencyFrames - 1) << "the first frame fills the queue";
        EXPECT_FALSE(source.IsPlaying()) << "the 0.04 s click fits in the queued 0.08 s";
        audio.CloseDevice();
        EXPECT_FALSE(audio.HasDevice());
    }
}

// Clips that will be heard are synthesised while the scene is built, not in the first frame that
// plays them; without a device they stay unmade.
TEST(AudioSystem, WithADeviceLazyClipsAreMadeWhenAskedFor) {
    // Declared before the world and therefore destroyed after it, which keeps the driver choice in
    // place for the world's whole life.
    const DummyAudioDriver driver;
    World world(testing::QuietWorldSettings());
    AudioSystem& audio = world.GetSystem<AudioSystem>();
    const auto lazy = [](int rate) {
        return ClipSynth(rate).LazyClip("tone", 0.05,
                                        [](const ClipSynth& s) { return s.Beep(0.05, 440.0, 4.0, 0.3f); });
    };
    const AudioClipPtr before = audio.Clip("before", lazy);
    EXPECT_FALSE(before->HasSamples());
    ASSERT_TRUE(audio.OpenDevice()) << "SDL's dummy sound driver is missing";
    EXPECT_TRUE(before->HasSamples()) << "opening the device makes the clips asked for before";
    // A new name makes this a fresh request, so it tests clips first asked for while the device is
    // open, not those completed by opening it.
    EXPECT_TRUE(audio.Clip("after", lazy)->HasSamples());
    audio.CloseDevice();
}

}  // namespace
}  // namespace starlane
