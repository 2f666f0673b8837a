/*
 * Checks closed-form sphere sweeps in two ways. Random rays at a rounded box are compared with a
 * brute-force march, which is slow but simple enough to serve as the reference. A table of rays
 * along +z then checks spheres, capsules and a box face against distances worked out by hand. An
 * empty optional means no contact within reach, so both tests compare presence before value.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/physics/SphereSweep.h"

namespace starlane {
namespace {

// The first distance at which a sphere marched along the ray in tiny steps touches the box.
std::optional<float> MarchToBox(const Vec3& origin, const Vec3& direction, const Vec3& half, float radius,
                                float maxDistance) {
    // The march reports the first sample at or past contact, up to one step late. The 2e-3
    // tolerance in the test covers that step plus the rounding gathered in t.
    const float step = 1e-3f;
    for (float t = 0.0f; t <= maxDistance; t += step) {
        Vec3 p = origin + direction * t;
        Vec3 nearest = glm::clamp(p, -half, half);
        if (glm::length(p - nearest) <= radius) return t;
    }
    return std::nullopt;
}

TEST(SphereSweep, RoundedBoxAgreesWithMarchingOnFacesEdgesAndCorners) {
    const Vec3 half(2.0f, 1.0f, 3.0f);
    const float radius = 0.5f;
    Random random(11);
    int hits = 0;
    int misses = 0;
    for (int i = 0; i < 300; ++i) {
        // Rays from a shell around the box toward points near it, many grazing edges and corners.
        Vec3 origin = random.OnUnitSphere() * 8.0f;
        // Targets reach 1 unit past each face but the rounding only 0.5, so some rays miss.
        // Origins lie 8 from the centre and the rounded corners about 4.24, so no ray starts in
        // contact and the limit of 20 lies beyond the far side.
        Vec3 target = Vec3(random.Range(-3.0f, 3.0f), random.Range(-2.0f, 2.0f), random.Range(-4.0f, 4.0f));
        Vec3 direction = glm::normalize(target - origin);
        std::optional<float> exact = SphereSweep::RayToRoundedBox(origin, direction, half, radius, 20.0f);
        std::optional<float> marched = MarchToBox(origin, direction, half, radius, 20.0f);
        ASSERT_EQ(exact.has_value(), marched.has_value()) << "ray " << i;
        if (exact) {
            EXPECT_NEAR(*exact, *marched, 2e-3f) << "ray " << i;
            ++hits;
        } else {
            ++misses;
        }
    }
    // Without both counts, agreement could come from rays that all hit or all miss.
    EXPECT_GT(hits, 50);
    EXPECT_GT(misses, 20);
}

TEST(SphereSweep, SpheresCapsulesAndLimits) {
    struct Case {
        const char* what;
        std::optional<float> got;
        std::optional<float> expected;
    };
    const Vec3 forward(0, 0, 1);
    // The capsule end is centred 0.5 off the ray with radius 1, so contact comes sqrt(1 - 0.25)
    // before z = 10. The box face is at z = -1 and its rounding at -1.5, which is 8.5 from -10.
    for (const Case& c : {
             Case{"sphere ahead", SphereSweep::RayToSphere(Vec3(0), forward, Vec3(0, 0, 10), 2.0f, 50.0f), 8.0f},
             Case{"sphere beyond reach", SphereSweep::RayToSphere(Vec3(0), forward, Vec3(0, 0, 10), 2.0f, 7.0f),
                  std::nullopt},
             Case{"sphere behind", SphereSweep::RayToSphere(Vec3(0), forward, Vec3(0, 0, -10), 2.0f, 50.0f),
                  std::nullopt},
             Case{"sphere passed by", SphereSweep::RayToSphere(Vec3(0), forward, Vec3(3, 0, 10), 2.0f, 50.0f),
                  std::nullopt},
             Case{"capsule side",
                  SphereSweep::RayToCapsule(Vec3(0), forward, Vec3(-5, 0, 10), Vec3(5, 0, 10), 1.0f, 50.0f), 9.0f},
             Case{"capsule end",
                  SphereSweep::RayToCapsule(Vec3(0), forward, Vec3(0.5f, 0, 10), Vec3(5, 0, 10), 1.0f, 50.0f),
                  10.0f - std::sqrt(0.75f)},
             Case{"box face", SphereSweep::RayToRoundedBox(Vec3(0, 0, -10), forward, Vec3(1), 0.5f, 50.0f), 8.5f},
         }) {
        ASSERT_EQ(c.got.has_value(), c.expected.has_value()) << c.what;
        if (c.got) {
            EXPECT_NEAR(*c.got, *c.expected, 1e-4f) << c.what;
        }
    }
}

}  // namespace
}  // namespace starlane
