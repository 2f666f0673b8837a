/*
 * Checks how AudioSource playback moves through a World and how AudioSystem turns playing sources
 * into samples. One route lets World frames advance the audio with no device open, so time passes
 * without a buffer. The other calls Mix directly, where the number of samples requested decides
 * how far the sources move. Clip lengths are chosen against these steps so that a source stops,
 * loops or carries on at a known sample. The later tests run both routes, or lazy and ready-made
 * clips, side by side in separate worlds and demand identical results.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/scene/World.h"
#include "support/UiWorld.h"

namespace starlane {
namespace {

// A flat clip leaves no waveform to account for: while it plays, a mixed sample is simply this
// value times the volumes. The length is given in samples at the clip's own rate, not in seconds,
// so 2205 samples at 22050 Hz last 0.1 s.
AudioClipPtr Constant(float value, int samples, int rate = AudioSystem::OutputSampleRate) {
    return std::make_shared<const AudioClip>("constant", rate,
                                             std::vector<float>(static_cast<std::size_t>(samples), value));
}

// A decaying beep of this length at the mixer's rate.
AudioClipPtr Beep(double seconds) {
    const ClipSynth synth(AudioSystem::OutputSampleRate);
    return synth.Clip("beep", synth.Beep(seconds, 660.0, 4.0, 0.4f));
}

// Gives each test a fresh world, so the pause state, listener volume and mixed-frame count of one
// test can't leak into the next.
class AudioFixture : public ::testing::Test {
protected:
    AudioFixture() : world(testing::QuietWorldSettings()), audio(world.GetSystem<AudioSystem>()) {}
    // Puts the source on a new object in the world, which is why a reference is returned rather
    // than an owning pointer. The clip may be null, for a source that plays one-shots only.
    AudioSource& MakeSource(AudioClipPtr clip) {
        return world.CreateObject("Speaker").AddComponent<AudioSource>(std::move(clip));
    }
    // Must stay declared before the reference below: members are initialised in declaration order,
    // and the audio system is fetched from this world.
    World world;
    AudioSystem& audio;
};

// Frames of 1/60 s advance 735 samples at 44100 Hz; a 0.04 s beep lasts 1764 samples.
TEST_F(AudioFixture, OneShotClipEndsWhenItIsOverWithoutADevice) {
    ASSERT_FALSE(audio.HasDevice());
    AudioSource& source = MakeSource(Beep(0.04));
    source.Play();
    world.RunFrames(2);
    EXPECT_TRUE(source.IsPlaying()) << "1470 of 1764 samples played";
    world.Frame();
    EXPECT_FALSE(source.IsPlaying());
    // The count follows the output, not the clip: it reaches 2205 although the clip ended at 1764,
    // inside the third frame.
    EXPECT_EQ(audio.MixedFrames(), 3 * 735);
}

TEST_F(AudioFixture, PlayOneShotLaysOverTheClipAndEndsOnItsOwn) {
    AudioSource& music = MakeSource(Beep(8.0));
    music.loop = true;
    music.Play();
    music.PlayOneShot(Beep(0.25));
    world.RunFrames(60 * 9);  // past the 8 s loop
    EXPECT_TRUE(music.IsPlaying()) << "a looping clip goes on";
    // 540 frames make 9 s, and 9 - 8 leaves 1 s. The tolerance is slightly more than one frame of
    // 1/60 s.
    EXPECT_NEAR(music.Time(), 1.0, 0.02) << "9 s into an 8 s loop";
    music.Stop();
    // The 0.25 s one-shot ended long before, so the loop is the only thing Stop has to end here.
    EXPECT_FALSE(music.IsPlaying());

    // With no clip of its own, the source counts as playing solely because of the one-shot. 16
    // frames give 11760 samples, past the beep's 11025.
    AudioSource& quiet = MakeSource(nullptr);
    quiet.PlayOneShot(Beep(0.25));
    EXPECT_TRUE(quiet.IsPlaying());
    world.RunFrames(16);  // 0.267 s > 0.25 s
    EXPECT_FALSE(quiet.IsPlaying());
}

TEST_F(AudioFixture, PauseHoldsEverySourceInPlace) {
    AudioSource& source = MakeSource(Beep(1.2));
    source.Play();
    // 6 frames are 4410 samples, so the position held below is about 0.1 s.
    world.RunFrames(6);
    const double at = source.Time();
    audio.SetPaused(true);
    // These 2 s are longer than the whole 1.2 s clip: a source that kept moving would have ended,
    // not merely drifted.
    world.RunFrames(120);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), at);
    audio.SetPaused(false);
    world.RunFrames(6);
    // Another 6 frames double the position, which shows that playback resumes where it was held,
    // with the paused time neither skipped nor caught up.
    EXPECT_NEAR(source.Time(), 2 * at, 1e-9);
}

// One mix to check: a source is made for each entry of sourceVolumes, and expected is the value
// that each output sample must have.
struct MixCase {
    const char* name;
    std::vector<float> sourceVolumes;
    float listenerVolume;
    float expected;
};

// GoogleTest finds this overload by argument type and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const MixCase& c, std::ostream* out) { *out << c.name; }

class AudioMixing : public AudioFixture, public ::testing::WithParamInterface<MixCase> {};

TEST_P(AudioMixing, SumsSourcesTimesVolumesAndClamps) {
    for (float volume : GetParam().sourceVolumes) {
        // 1000 samples outlast the 64 mixed below, so no source ends inside the buffer and one
        // expected value fits the whole of it.
        AudioSource& source = MakeSource(Constant(0.5f, 1000));
        source.SetVolume(volume);
        source.Play();
    }
    audio.SetVolume(GetParam().listenerVolume);
    // Filled with a value outside the output range, so a sample that Mix left untouched would
    // show. This matters most for the case without sources, where Mix still has to write zeros.
    std::vector<float> out(64, 9.0f);
    audio.Mix(out.data(), static_cast<int>(out.size()));
    for (float sample : out) EXPECT_FLOAT_EQ(sample, GetParam().expected);
}

// Expected values follow from the 0.5 clip: Volumes is 0.5 * 0.5 * 0.5 = 0.125, Sum is 0.5 + 0.25,
// and Clamped is 1.5 cut to 1. In VolumeKeptInRange the source volume 7 must be limited to 1
// before mixing, giving 0.5; limiting only the final sum would turn 3.5 into 1.
INSTANTIATE_TEST_SUITE_P(Cases, AudioMixing,
                         ::testing::Values(MixCase{"Silence", {}, 1.0f, 0.0f}, MixCase{"One", {1.0f}, 1.0f, 0.5f},
                                           MixCase{"Volumes", {0.5f}, 0.5f, 0.125f},
                                           MixCase{"Sum", {1.0f, 0.5f}, 1.0f, 0.75f},
                                           MixCase{"Clamped", {1.0f, 1.0f, 1.0f}, 1.0f, 1.0f},
                                           MixCase{"Muted", {1.0f, 1.0f}, 0.0f, 0.0f},
                                           MixCase{"VolumeKeptInRange", {7.0f}, 1.0f, 0.5f}),
                         [](const ::testing::TestParamInfo<MixCase>& p) { return std::string(p.param.name); });

TEST_F(AudioFixture, DisablingStopsAndPlayOnAwakeStartsOnEnable) {
    GameObject& object = world.CreateObject("Speaker");
    // Deactivated before the component is added, so that playOnAwake can be set before the source
    // is first enabled.
    object.SetActive(false);
    AudioSource& source = object.AddComponent<AudioSource>(Beep(0.8));
    source.playOnAwake = true;
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "an inactive source does not start";
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    // Only 0.05 s of the 0.8 s clip pass, so the stop that follows comes from disabling, not from
    // reaching the end.
    world.RunFrames(3);
    object.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    std::vector<float> out(16);
    audio.Mix(out.data(), 16);
    for (float sample : out) EXPECT_EQ(sample, 0.0f) << "a disabled source is not mixed";
}

TEST_F(AudioFixture, ClipAtAnotherRateKeepsItsLength) {
    // 0.1 s at 22050 Hz plays for 0.1 s of output: 4410 samples at 44100 Hz.
    AudioSource& source = MakeSource(Constant(0.25f, 2205, 22050));
    source.Play();
    // One sample short of the 4410 the clip lasts. Output sample 4408 lies at 4408 / 2 = 2204 in
    // the clip, its last sample, so the value must still be there.
    std::vector<float> out(4409);
    audio.Mix(out.data(), static_cast<int>(out.size()));
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(out.back(), 0.25f);
    // Two more samples go past the end: the first is the last one due, the second finds the clip
    // over.
    audio.Mix(out.data(), 2);
    EXPECT_FALSE(source.IsPlaying());
}

// Without a device the mixer only advances the sources (Mix with no output); they must land
// exactly where mixing them would, chunk after chunk: same Time(), same end.
struct AdvanceCase {
    // Clip length in samples at the clip's rate, whereas chunk below counts output samples per Mix
    // call.
    int samples;
    int rate;
    bool loop;
    int chunk;
};

class SilentAdvance : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(SilentAdvance, LandsWhereMixingWould) {
    const AdvanceCase c = GetParam();
    // Two worlds, because a Mix call advances the sources of its own audio system; in one world
    // the two sources would move together.
    World mixed(testing::QuietWorldSettings());
    World silent(testing::QuietWorldSettings());
    AudioSource& heard = mixed.CreateObject("Heard").AddComponent<AudioSource>(Constant(0.1f, c.samples, c.rate));
    AudioSource& quiet = silent.CreateObject("Quiet").AddComponent<AudioSource>(Constant(0.1f, c.samples, c.rate));
    for (AudioSource* source : {&heard, &quiet}) {
        source->loop = c.loop;
        source->Play();
        // The one-shot is about half as long as the clip, 501 samples for 1000, so its end falls
        // at another point and is crossed while the clip is still going.
        source->PlayOneShot(Constant(0.1f, c.samples / 2 + 1, c.rate));
    }
    std::vector<float> out(static_cast<std::size_t>(c.chunk));
    // 40 chunks run past the clip's end in each case. The 3000 samples at 48000 Hz, for example,
    // last about 2756 output samples, and 40 * 128 is 5120.
    for (int i = 0; i < 40; ++i) {
        mixed.GetSystem<AudioSystem>().Mix(out.data(), c.chunk);
        silent.GetSystem<AudioSystem>().Mix(nullptr, c.chunk);
        // Compared exactly, without a tolerance: a rounding difference between the two paths would
        // add up chunk after chunk.
        ASSERT_EQ(quiet.Time(), heard.Time()) << "after chunk " << i;
        ASSERT_EQ(quiet.IsPlaying(), heard.IsPlaying()) << "after chunk " << i;
    }
}

// Chunks of 97 straddle the end of the clip (1000 = 10 * 97 + 30), while 735, 245 and 250 land
// exactly on it, where an off-by-one in ending or looping would show. The 22050 and 48000 Hz clips
// step through their samples by a ratio other than 1.
INSTANTIATE_TEST_SUITE_P(Cases, SilentAdvance,
                         ::testing::Values(AdvanceCase{1000, AudioSystem::OutputSampleRate, false, 97},
                                           AdvanceCase{1000, AudioSystem::OutputSampleRate, true, 97},
                                           AdvanceCase{735, AudioSystem::OutputSampleRate, true, 735},
                                           AdvanceCase{735, AudioSystem::OutputSampleRate, false, 245},
                                           AdvanceCase{1000, AudioSystem::OutputSampleRate, true, 250},
                                           AdvanceCase{999, 22050, true, 101}, AdvanceCase{3000, 48000, false, 128}));

// A lazy clip plays through without a device and is never made; mixed into a buffer it is made
// and sounds exactly as the same clip made with its samples.
TEST(AudioSource, LazyClipIsMadeOnlyWhenMixedAndSoundsAsTheMadeClip) {
    const ClipSynth synth(AudioSystem::OutputSampleRate);
    // Takes the synthesiser as a parameter so that the same recipe serves the lazy clips and the
    // one made directly.
    const auto beep = [](const ClipSynth& s) { return s.Beep(0.1, 660.0, 4.0, 0.4f); };
    World silent(testing::QuietWorldSettings());
    const AudioClipPtr unheard = synth.LazyClip("beep", 0.1, beep);
    AudioSource& quiet = silent.CreateObject("Quiet").AddComponent<AudioSource>(unheard);
    quiet.Play();
    // The clip's 4410 samples need 6 frames of 735; the limit of 8 keeps the loop finite if it
    // never ended.
    for (int frame = 0; frame < 8 && quiet.IsPlaying(); ++frame) silent.Frame();
    EXPECT_FALSE(quiet.IsPlaying()) << "a 0.1 s clip is over after 8 frames";
    EXPECT_FALSE(unheard->HasSamples()) << "nothing heard, nothing synthesised";

    World lazyWorld(testing::QuietWorldSettings());
    World madeWorld(testing::QuietWorldSettings());
    const AudioClipPtr lazy = synth.LazyClip("beep", 0.1, beep);
    AudioSource& lazySource = lazyWorld.CreateObject("Lazy").AddComponent<AudioSource>(lazy);
    AudioSource& madeSource = madeWorld.CreateObject("Made").AddComponent<AudioSource>(synth.Clip("beep", beep(synth)));
    lazySource.Play();
    madeSource.Play();
    std::vector<float> fromLazy(1000), fromMade(1000);
    // 5000 samples cover the 4410 of the clip and the silence after it, so the ends are compared
    // as well.
    for (int chunk = 0; chunk < 5; ++chunk) {
        lazyWorld.GetSystem<AudioSystem>().Mix(fromLazy.data(), 1000);
        madeWorld.GetSystem<AudioSystem>().Mix(fromMade.data(), 1000);
        ASSERT_EQ(fromLazy, fromMade) << "chunk " << chunk;
    }
    EXPECT_TRUE(lazy->HasSamples());
}

}  // namespace
}  // namespace starlane
