/*
 * Checks the engine's rotation and interpolation helpers against values worked out by hand.
 * Rotations are tested by turning unit axes and looking at where they land, or by converting
 * angles to a quaternion and back. The expected values fix the conventions other code depends on:
 * angles in degrees, +z as forward, +y as up, and z applied first, then x, then y.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Math.h"

namespace starlane {
namespace {

struct EulerCase {
    Vec3 set;       // degrees given
    Vec3 readBack;  // what EulerAngles gives
};

// Shows the angles given as the case's text in GoogleTest's output instead of raw bytes.
void PrintTo(const EulerCase& c, std::ostream* out) {
    *out << "(" << c.set.x << ", " << c.set.y << ", " << c.set.z << ")";
}

class EulerTable : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTable, ReadsBackInZeroTo360) {
    const EulerCase& c = GetParam();
    // A quaternion stores no angles, so reading back finds one equivalent set, which need not be
    // the one given.
    Vec3 read = Math::EulerAngles(Math::Euler(c.set));
    for (int i = 0; i < 3; ++i) {
        // Compare on the circle: 359.9999 and 0 are neighbours.
        EXPECT_NEAR(std::fabs(Math::DeltaAngle(read[i], c.readBack[i])), 0.0f, 2e-3f)
            << "axis " << i << " read " << read[i] << " expected " << c.readBack[i];
        // The range is half-open: a full turn has to read as 0, which the comparison on the circle
        // above would not notice.
        EXPECT_GE(read[i], 0.0f);
        EXPECT_LT(read[i], 360.0f);
    }
}

// Pitch beyond straight up or down is rewritten as 180 - x with y and z turned by 180: 100, 30, 0
// becomes 80, 210, 180, and 190 becomes -10, read as 350. Whole turns drop out, so 735 reads as 15
// and -380 as 340.
INSTANTIATE_TEST_SUITE_P(Cases, EulerTable,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{-10, 0, 0}, {350, 0, 0}}, EulerCase{{0, -90, 0}, {0, 270, 0}},
                                           EulerCase{{0, 200, 0}, {0, 200, 0}}, EulerCase{{0, 0, 359}, {0, 0, 359}},
                                           EulerCase{{350, 190, 185}, {350, 190, 185}},
                                           // x beyond 90 comes back as the equivalent with x in range
                                           EulerCase{{190, 0, 0}, {350, 180, 180}},
                                           EulerCase{{100, 30, 0}, {80, 210, 180}},
                                           EulerCase{{720 + 15, -360 - 20, 45}, {15, 340, 45}}));

TEST(EulerOrder, AppliesZThenXThenY) {
    // Turning z first then y: a point on +x goes up (z 90) and stays up (y 90).
    EXPECT_NEAR(glm::length(Math::Euler(0, 0, 90) * Vec3(1, 0, 0) - Vec3(0, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(Math::Euler(0, 90, 0) * Vec3(0, 0, 1) - Vec3(1, 0, 0)), 0.0f, 1e-5f) << "+y turns +z to +x";
    EXPECT_NEAR(glm::length(Math::Euler(90, 0, 0) * Vec3(0, 0, 1) - Vec3(0, -1, 0)), 0.0f, 1e-5f) << "+x pitches down";
    Quat combined = Math::Euler(30, 40, 50);
    // In a quaternion product the rightmost factor acts first, so this turns by z, then x, then y.
    Quat byHand =
        Math::AngleAxis(40, Vec3(0, 1, 0)) * Math::AngleAxis(30, Vec3(1, 0, 0)) * Math::AngleAxis(50, Vec3(0, 0, 1));
    // The absolute value is needed because q and -q are the same rotation; their dot product is
    // -1.
    EXPECT_NEAR(std::fabs(glm::dot(combined, byHand)), 1.0f, 1e-6f);
}

TEST(MoveTowardsAndLerp, NeverOvershootAndClamp) {
    struct Case {
        float current, target, step, expected;
    };
    for (Case c :
         {Case{0, 10, 3, 3}, Case{0, 10, 30, 10}, Case{10, 0, 4, 6}, Case{5, 5, 1, 5}, Case{-1, -2, 0.5f, -1.5f}}) {
        EXPECT_FLOAT_EQ(Math::MoveTowards(c.current, c.target, c.step), c.expected);
    }
    // The step of 20 exceeds the distance of 10, and the result must equal the target exactly, so
    // that callers can compare for arrival.
    EXPECT_EQ(Math::MoveTowards(Vec3(0), Vec3(0, 0, 10), 20.0f), Vec3(0, 0, 10));
    EXPECT_FLOAT_EQ(Math::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Math::Lerp(0, 10, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Math::LerpUnclamped(0, 10, 1.5f), 15.0f);
    // The shorter way round is taken, with its sign: from 350 to 10 is +20 through zero, not -340.
    EXPECT_FLOAT_EQ(Math::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Math::DeltaAngle(10, 350), -20.0f);
    EXPECT_EQ(Math::RoundToInt(2.5f), 2) << "halves go to the even neighbour";
    EXPECT_EQ(Math::RoundToInt(3.5f), 4);
    EXPECT_EQ(Math::RoundToInt(-2.5f), -2);
}

TEST(LookRotation, LooksAlongForwardWithUpKept) {
    Quat q = Math::LookRotation(Vec3(1, 0, 0));
    EXPECT_NEAR(glm::length(q * Vec3(0, 0, 1) - Vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(q * Vec3(0, 1, 0) - Vec3(0, 1, 0)), 0.0f, 1e-5f);
    // Agrees with Euler, where a yaw of 90 turns +z to +x.
    EXPECT_NEAR(Math::EulerAngles(q).y, 90.0f, 1e-3f);
    // Forward now lies along the up axis, so the two no longer define a sideways direction. Only
    // the forward direction is checked, as the roll about it is open.
    Quat up = Math::LookRotation(Vec3(0, 1, 0));
    EXPECT_NEAR(glm::length(up * Vec3(0, 0, 1) - Vec3(0, 1, 0)), 0.0f, 1e-5f) << "straight up still works";
}

}  // namespace
}  // namespace starlane
