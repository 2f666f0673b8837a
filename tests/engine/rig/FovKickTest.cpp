#include "engine/rig/FovKick.h"

#include <gtest/gtest.h>

namespace starlane {
namespace {

// 10 degrees, 0.1 s up, held 0.4 s, 1 s back.
constexpr FovKick Kick{10.0f, 0.1f, 0.4f, 1.0f};

TEST(FovKick, Timeline) {
    const struct {
        float seconds;
        float degrees;
    } cases[] = {
        {-0.1f, 0.0f},     // not begun
        {0.0f, 0.0f},      // from nothing
        {0.05f, 7.5f},     // halfway up, eased out: three quarters there
        {0.1f, 10.0f},     // the peak
        {0.3f, 10.0f},     // held
        {0.5f, 10.0f},     // the hold's end
        {0.75f, 8.4375f},  // a quarter back: smoothstep 0.15625
        {1.0f, 5.0f},      // halfway back
        {1.5f, 0.0f},      // over
        {3.0f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Kick.At(c.seconds), c.degrees, 1e-4f) << c.seconds << " s";
    EXPECT_FLOAT_EQ(Kick.LengthSeconds(), 1.5f);
}

TEST(FovKick, RisesThenFallsWithoutJumps) {
    float previous = 0.0f;
    for (float t = 0.0f; t < Kick.LengthSeconds() + 0.1f; t += 0.001f) {
        const float now = Kick.At(t);
        EXPECT_LT(std::abs(now - previous), 0.25f) << "a jump at " << t << " s";
        if (t <= Kick.riseSeconds) EXPECT_GE(now, previous) << t;
        if (t > Kick.riseSeconds + Kick.holdSeconds) EXPECT_LE(now, previous) << t;
        previous = now;
    }
    EXPECT_EQ(previous, 0.0f);
}

TEST(FovKick, RiseTimeForGivesTheTimeOfThoseDegrees) {
    for (const float degrees : {0.0f, 2.5f, 5.0f, 9.0f, 10.0f})
        EXPECT_NEAR(Kick.At(Kick.RiseTimeFor(degrees)), degrees, 1e-4f) << degrees;
    EXPECT_FLOAT_EQ(Kick.RiseTimeFor(25.0f), Kick.riseSeconds) << "beyond the peak: the peak";
}

}  // namespace
}  // namespace starlane
