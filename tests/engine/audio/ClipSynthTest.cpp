#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>

#include "engine/audio/ClipSynth.h"

namespace starlane {
namespace {

struct ClipCase {
    StandardClip clip;
    double seconds;
};

void PrintTo(const ClipCase& c, std::ostream* out) {
    *out << ClipSynth::Name(c.clip);
}

class SynthesisedClips : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SynthesisedClips, HaveTheirLengthAreAudibleAndStartAndEndQuiet) {
    constexpr int Rate = 44100;
    const AudioClipPtr clip = ClipSynth::Make(GetParam().clip, Rate);
    EXPECT_EQ(clip->Name(), ClipSynth::Name(GetParam().clip));
    EXPECT_EQ(clip->SampleRate(), Rate);
    EXPECT_NEAR(clip->LengthSeconds(), GetParam().seconds, 1.0 / Rate);
    const std::vector<float>& s = clip->Samples();
    float peak = 0.0f;
    double energy = 0.0;
    for (float sample : s) {
        peak = std::max(peak, std::abs(sample));
        energy += static_cast<double>(sample) * sample;
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.1f) << "loud enough to hear";
    EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 0.01) << "not a lone spike";
    EXPECT_LT(std::abs(s.front()), 0.02f) << "no click at the start";
    EXPECT_LT(std::abs(s.back()), 0.02f) << "no click at the end (and the loop joins)";
    EXPECT_EQ(ClipSynth::Make(GetParam().clip, Rate)->Samples(), s) << "the same every time";
}

INSTANTIATE_TEST_SUITE_P(
    Standard, SynthesisedClips,
    ::testing::Values(ClipCase{StandardClip::CountdownTick, 0.15}, ClipCase{StandardClip::Start, 0.6},
                      ClipCase{StandardClip::MusicLoop, 8.0}, ClipCase{StandardClip::Explosion, 1.2},
                      ClipCase{StandardClip::Pickup, 0.25}, ClipCase{StandardClip::Click, 0.04},
                      ClipCase{StandardClip::Boost, 0.8}),
    [](const ::testing::TestParamInfo<ClipCase>& p) {
        std::string name = ClipSynth::Name(p.param.clip);
        std::erase(name, '-');
        return name;
    });

}  // namespace
}  // namespace starlane
