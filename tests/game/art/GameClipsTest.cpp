/*
 * Checks the game's synthesised sounds one by one and then as the running game uses them. The
 * parameterised tests take each clip with its expected length and compare the eager, lazy and
 * repeated syntheses. The plain tests then look at sharing between worlds and at a race that must
 * not synthesise at all. Equality of samples is exact throughout, so the synthesis has to be
 * deterministic.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "game/art/GameClips.h"
#include "game/race/LevelHandler.h"
#include "game/race/RaceFixture.h"
#include "support/UiWorld.h"

namespace starlane {
namespace {

struct ClipCase {
    GameClip clip;
    double seconds;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ClipCase; failures then show the clip's name instead of raw bytes.
void PrintTo(const ClipCase& c, std::ostream* out) { *out << GameClips::Name(c.clip); }

class GameClipsTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(GameClipsTest, HaveTheirLengthAreAudibleAndStartAndEndQuiet) {
    constexpr int Rate = 44100;
    const AudioClipPtr clip = GameClips::Make(GetParam().clip, Rate);
    EXPECT_EQ(clip->Name(), GameClips::Name(GetParam().clip));
    EXPECT_EQ(clip->SampleRate(), Rate);
    // The length may be off by one sample at most, since a duration need not be a whole number of
    // samples. The tick's 0.15 s at 44100 Hz is 6615 samples.
    EXPECT_NEAR(clip->LengthSeconds(), GetParam().seconds, 1.0 / Rate);
    const std::vector<float>& s = clip->Samples();
    float peak = 0.0f;
    double energy = 0.0;
    for (float sample : s) {
        peak = std::max(peak, std::abs(sample));
        // Summed in double because the 8 s loop has about 352800 samples, and a float sum would
        // lose the small ones.
        energy += static_cast<double>(sample) * sample;
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.1f) << "loud enough to hear";
    // The root mean square weighs the whole clip: a single full-scale sample among the 26460 of a
    // 0.6 s clip gives only about 0.006 and fails.
    EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 0.01) << "not a lone spike";
    EXPECT_LT(std::abs(s.front()), 0.02f) << "no click at the start";
    EXPECT_LT(std::abs(s.back()), 0.02f) << "no click at the end (and the loop joins)";
    EXPECT_EQ(GameClips::Make(GetParam().clip, Rate)->Samples(), s) << "the same every time";
}

TEST_P(GameClipsTest, MadeLazilyHaveTheirLengthAtOnceAndTheSameSamplesWhenRead) {
    for (int rate : {44100, 22050}) {
        const AudioClipPtr made = GameClips::Make(GetParam().clip, rate);
        const AudioClipPtr lazy = GameClips::MakeLazy(GetParam().clip, rate);
        EXPECT_EQ(lazy->Name(), made->Name());
        EXPECT_EQ(lazy->SampleRate(), rate);
        EXPECT_EQ(lazy->SampleCount(), made->SampleCount()) << rate;
        // Checked after the name, rate and count but before the samples are read, which shows that
        // those three need no synthesis.
        EXPECT_FALSE(lazy->HasSamples());
        EXPECT_EQ(lazy->Samples(), made->Samples()) << rate;
    }
}

// The clips are listed by hand, so a new one gets these checks only when it has a row here with
// its length.
INSTANTIATE_TEST_SUITE_P(Every, GameClipsTest,
                         ::testing::Values(ClipCase{GameClip::CountdownTick, 0.15}, ClipCase{GameClip::Start, 0.6},
                                           ClipCase{GameClip::MusicLoop, 8.0}, ClipCase{GameClip::Explosion, 1.2},
                                           ClipCase{GameClip::Pickup, 0.25}, ClipCase{GameClip::Click, 0.04},
                                           ClipCase{GameClip::Boost, 0.8}, ClipCase{GameClip::SlotSpin, 0.2},
                                           ClipCase{GameClip::SlotResult, 0.5}, ClipCase{GameClip::Launch, 0.4},
                                           ClipCase{GameClip::Fever, 1.0}),
                         [](const ::testing::TestParamInfo<ClipCase>& p) {
                             std::string name = GameClips::Name(p.param.clip);
                             // GoogleTest allows only letters, digits and underscores in parameter
                             // names, so the hyphens of clip names have to go.
                             std::erase(name, '-');
                             return name;
                         });

// Worlds after the first take the process's copy, and it is the synthesis bit for bit.
TEST(GameClips, EveryWorldSharesOneSynthesisEqualToAFreshOne) {
    World first(testing::QuietWorldSettings());
    World second(testing::QuietWorldSettings());
    for (GameClip id : GameClips::All) {
        const AudioClipPtr clip = GameClips::Shared(first.GetSystem<AudioSystem>(), id);
        // Compares the pointers, not the samples: the second world must get the very same clip
        // object.
        EXPECT_EQ(GameClips::Shared(second.GetSystem<AudioSystem>(), id), clip) << GameClips::Name(id);
        const AudioClipPtr fresh = GameClips::Make(id, AudioSystem::OutputSampleRate);
        EXPECT_EQ(clip->Name(), fresh->Name());
        EXPECT_EQ(clip->SampleRate(), fresh->SampleRate());
        EXPECT_EQ(clip->Samples(), fresh->Samples()) << GameClips::Name(id);
    }
}

// A race world counts down and plays its music without a sound device: its sources advance, but
// no clip is synthesised.
TEST(GameClips, ARaceWithoutASoundDeviceSynthesisesNothing) {
    // The count belongs to the process, and earlier tests may have raised it, so only the
    // difference over the race means anything.
    const int before = GameClips::SynthesisedCount();
    testing::RaceFixture race;
    for (int frame = 0; frame < 300; ++frame) race.world.Frame();
    AudioSource* music = LevelHandler::Instance(race.world)->gameSound.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_GT(music->Time(), 4.0) << "the music plays on";
    EXPECT_EQ(GameClips::SynthesisedCount(), before);
}

}  // namespace
}  // namespace starlane
