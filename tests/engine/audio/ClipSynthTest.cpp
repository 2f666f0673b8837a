/*
 * Checks the samples ClipSynth generates: lengths, levels, fades, pitch and repeatability, and the
 * clips built from them. Sounds are plain float vectors at the synthesiser's rate, so times in
 * seconds turn into indices by multiplying by that rate. Clip and LazyClip wrap such vectors, and
 * the values are clamped to -1 to 1 on the way. A lazy clip knows its length from the start but
 * runs its function only when the samples are asked for.
 */
#include "engine/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace starlane {
namespace {

constexpr int Rate = 44100;

// Loudest absolute value in the half-open range from `from` up to but not including `to`. The
// caller keeps `to` within the vector, as nothing is checked here; an empty range gives 0.
float Peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    float peak = 0.0f;
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

TEST(ClipSynth, BeepsHaveTheirLengthDecayAndStartAndEndAtSilence) {
    const ClipSynth synth(Rate);
    EXPECT_EQ(synth.Silence(0.25), std::vector<float>(11025, 0.0f));
    const std::vector<float> beep = synth.Beep(0.5, 440.0, 6.0, 0.5f);
    ASSERT_EQ(beep.size(), 22050u);
    EXPECT_EQ(beep.front(), 0.0f);
    EXPECT_EQ(beep.back(), 0.0f);
    const float early = Peak(beep, 0, 2205);
    EXPECT_GT(early, 0.4f) << "loud at the start";
    EXPECT_LE(early, 0.5f * 1.3f) << "the tone and its octave at the level";
    // The last 2205 samples start at 0.45 s, where exp(-6 * 0.45) is about 0.07, below the tenth
    // allowed.
    EXPECT_LT(Peak(beep, 19845, 22050), 0.1f * early) << "decayed by exp(-6 t)";
    EXPECT_EQ(synth.Beep(0.5, 440.0, 6.0, 0.5f), beep) << "the same every time";
}

TEST(ClipSynth, FadeRampsBothEndsAndKeepsTheMiddle) {
    const ClipSynth synth(1000);
    std::vector<float> samples(100, 1.0f);
    synth.Fade(samples, 0.01);  // 10 samples each end
    EXPECT_EQ(samples[0], 0.0f);
    // The ramp rises by 1/10 a sample, so index 5 has 0.5; index 94 is its mirror image, 99 - 5.
    EXPECT_FLOAT_EQ(samples[5], 0.5f);
    EXPECT_FLOAT_EQ(samples[94], 0.5f);
    EXPECT_EQ(samples[99], 0.0f);
    EXPECT_EQ(samples[10], 1.0f);
    EXPECT_EQ(samples[89], 1.0f);
    std::vector<float> shortClip(6, 1.0f);
    // One second would ask for 1000 samples at each end, but 6 samples leave only 3 per ramp,
    // hence steps of 1/3.
    synth.Fade(shortClip, 1.0);  // the ramps meet in the middle, never cross
    EXPECT_EQ(shortClip, (std::vector<float>{0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f, 1.0f / 3.0f, 0.0f}));
}

TEST(ClipSynth, NotesSoundOnlyInsideTheirTimeAtTheirPitch) {
    const ClipSynth synth(Rate);
    EXPECT_DOUBLE_EQ(ClipSynth::NoteFrequency(0), 440.0);
    // The argument counts semitones from 440 Hz: 12 up doubles the frequency, 24 down quarters it.
    EXPECT_DOUBLE_EQ(ClipSynth::NoteFrequency(12), 880.0);
    EXPECT_DOUBLE_EQ(ClipSynth::NoteFrequency(-24), 110.0);

    std::vector<float> samples = synth.Silence(1.0);
    // Starts at 0.25 s and lasts 0.5 s, which is samples 11025 to 33075 at this rate.
    synth.AddNote(samples, 0.25, 0.5, 440.0, 0.5f, false);
    EXPECT_EQ(Peak(samples, 0, 11025), 0.0f) << "nothing before the note";
    EXPECT_EQ(Peak(samples, 33075, 44100), 0.0f) << "nothing after it";
    EXPECT_GT(Peak(samples, 11025, 33075), 0.3f);
    EXPECT_LE(Peak(samples, 11025, 33075), 0.5f);
    int upCrossings = 0;
    // A tone rises through zero once a cycle, so counting those crossings measures its pitch. The
    // loop starts one sample into the note because it looks back at i - 1.
    for (std::size_t i = 11026; i < 33075; ++i) upCrossings += samples[i - 1] < 0.0f && samples[i] >= 0.0f ? 1 : 0;
    EXPECT_NEAR(upCrossings, 220, 2) << "440 Hz for half a second";

    std::vector<float> bright = synth.Silence(1.0);
    synth.AddNote(bright, 0.25, 0.5, 440.0, 0.5f, true);
    EXPECT_NE(bright, samples) << "bright adds harmonics";
    std::vector<float> tail = synth.Silence(0.1);
    synth.AddNote(tail, 0.05, 1.0, 440.0, 0.5f, false);  // runs past the end: cut, not grown
    EXPECT_EQ(tail.size(), 4410u);
}

TEST(ClipSynth, NoiseRepeatsBySeedAndClipsAreClamped) {
    ClipSynth::Noise a(7), b(7), c(8), zero(0), one(1);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.Next();
        EXPECT_EQ(x, b.Next());
        EXPECT_GE(x, -1.0f);
        EXPECT_LE(x, 1.0f);
        // Once a difference is found, the short circuit stops drawing from c; one differing value
        // is enough to tell the seeds apart.
        differs = differs || x != c.Next();
        EXPECT_EQ(zero.Next(), one.Next()) << "seed 0 is taken as 1";
    }
    EXPECT_TRUE(differs);

    const AudioClipPtr clip = ClipSynth(22050).Clip("loud", {0.5f, 2.0f, -3.0f});
    EXPECT_EQ(clip->Name(), "loud");
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Samples(), (std::vector<float>{0.5f, 1.0f, -1.0f}));
}

TEST(ClipSynth, LazyClipsHaveSilencesLengthAndAreClampedWhenMade) {
    const ClipSynth synth(22050);
    // 0.15 s is 3307.5 samples and 1e-5 s is about 0.2, so both functions must round fractions in
    // the same way.
    for (double seconds : {0.04, 0.15, 1.2, 1e-5}) {
        EXPECT_EQ(static_cast<std::size_t>(synth.SampleCount(seconds)), synth.Silence(seconds).size()) << seconds;
    }
    int rateSeen = 0;
    const AudioClipPtr clip = synth.LazyClip("loud", 3.0 / 22050, [&rateSeen](const ClipSynth& s) {
        rateSeen = s.SampleRate();
        return std::vector<float>{0.5f, 2.0f, -3.0f};
    });
    EXPECT_EQ(clip->Name(), "loud");
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->SampleCount(), 3);
    // Has to come before Samples() below, since that call is what makes the samples.
    EXPECT_FALSE(clip->HasSamples());
    EXPECT_EQ(clip->Samples(), (std::vector<float>{0.5f, 1.0f, -1.0f}));
    EXPECT_EQ(rateSeen, 22050) << "made by a synthesiser at the clip's rate";
}

}  // namespace
}  // namespace starlane
