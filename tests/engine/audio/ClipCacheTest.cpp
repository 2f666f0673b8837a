/*
 * Checks that ClipCache runs the maker function once for each pair of name and rate and hands the
 * same clip to later callers, including callers on several threads at once. A counter inside the
 * maker shows how often it really ran, and comparing the pointers shows that the clip is shared.
 */
#include "engine/audio/ClipCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/audio/ClipSynth.h"

namespace starlane {
namespace {

TEST(ClipCache, MakesEachNameAndRateOnce) {
    ClipCache cache;
    int made = 0;
    const auto beep = [&made](int rate) {
        ++made;
        const ClipSynth synth(rate);
        return synth.Clip("tick", synth.Beep(0.15, 880.0, 25.0, 0.5f));
    };
    const AudioClipPtr first = cache.Get("tick", 44100, beep);
    EXPECT_EQ(cache.Get("tick", 44100, beep), first);
    EXPECT_EQ(made, 1);
    const AudioClipPtr slower = cache.Get("tick", 22050, beep);
    EXPECT_EQ(slower->SampleRate(), 22050) << "another rate is another clip";
    EXPECT_NE(cache.Get("tock", 44100, beep), first);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(cache.Size(), 3);
}

TEST(ClipCache, ThreadsAskingAtOnceGetOneClipMadeOnce) {
    ClipCache cache;
    // Atomic because the maker runs on the worker threads, and a faulty cache could run it on
    // several at once.
    std::atomic<int> made{0};
    const auto music = [&made](int rate) {
        ++made;
        const ClipSynth synth(rate);
        return synth.Clip("long", synth.Beep(2.0, 220.0, 1.0, 0.5f));
    };
    std::vector<AudioClipPtr> got(6);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < got.size(); ++t) {
        // Each thread writes its own element of a vector sized beforehand, so the results need no
        // lock; they are read only after the joins.
        threads.emplace_back([&, t] { got[t] = cache.Get("long", 44100, music); });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(made.load(), 1);
    for (const AudioClipPtr& clip : got) EXPECT_EQ(clip, got[0]);
}

}  // namespace
}  // namespace starlane
