/*
 * Checks that an audio clip built from a function holds back its samples until they are first
 * read, and then makes them once. One test follows a single reader, the other lets six threads ask
 * together. The makers count their runs through a captured reference, so the counter is declared
 * before the clip.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace starlane {
namespace {

TEST(AudioClip, LazyClipTellsItsLengthWithoutSamplesAndMakesThemOnceOnFirstRead) {
    int made = 0;
    const AudioClip clip("ramp", 8000, 4, [&made] {
        ++made;
        return std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f};
    });
    EXPECT_EQ(clip.Name(), "ramp");
    EXPECT_EQ(clip.SampleRate(), 8000);
    EXPECT_EQ(clip.SampleCount(), 4);
    // 4 samples / 8000 per second.
    EXPECT_DOUBLE_EQ(clip.LengthSeconds(), 0.0005);
    EXPECT_FALSE(clip.HasSamples());
    EXPECT_EQ(made, 0) << "name, rate and length need no samples";
    EXPECT_EQ(clip.Samples(), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
    EXPECT_TRUE(clip.HasSamples());
    // Equal addresses show that the clip returns its stored samples, not a new copy.
    EXPECT_EQ(&clip.Samples(), &clip.Samples());
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(AudioClip("made", 8000, {0.1f}).HasSamples());
}

TEST(AudioClip, ThreadsReadingALazyClipAtOnceShareOneMaking) {
    // Atomic, so that counting stays well defined even if several threads ran the maker.
    std::atomic<int> made{0};
    const AudioClip clip("long", 44100, 200000, [&made] {
        ++made;
        std::vector<float> samples(200000);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 100) / 100.0f;
        return samples;
    });
    std::vector<const std::vector<float>*> got(6, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes its own element, and the joins come before any reading, so no lock is
    // needed.
    for (std::size_t t = 0; t < got.size(); ++t) threads.emplace_back([&, t] { got[t] = &clip.Samples(); });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(made.load(), 1);
    for (const std::vector<float>* samples : got) {
        ASSERT_EQ(samples, got[0]);
        ASSERT_EQ(samples->size(), 200000u);
    }
    EXPECT_FLOAT_EQ((*got[0])[199999], 0.99f);
}

}  // namespace
}  // namespace starlane
