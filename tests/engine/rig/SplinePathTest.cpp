/*
 * Checks the curve that SplinePath lays through its waypoints: that it meets them, is continuous
 * in slope and bend, and turns with roll and with the object's transform. Path position is
 * measured in waypoints, so 1.5 is halfway along the segment from waypoint 1 to 2. MakePath builds
 * a path in a fresh world, and the tests sample it, estimating derivatives from nearby samples
 * where they need them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/rig/SplinePath.h"
#include "engine/scene/World.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// The world owns the path, so the returned reference must not outlive it. Rolls start at 0 and
// tests change them afterwards.
SplinePath& MakePath(World& world, std::vector<Vec3> points, bool looped) {
    SplinePath& path = world.CreateObject("path").AddComponent<SplinePath>();
    for (const Vec3& p : points) path.waypoints.push_back({p, 0.0f});
    path.looped = looped;
    return path;
}

TEST(SplinePath, PassesThroughWaypointsAndReportsItsRange) {
    World world(testing::QuietSettings());
    SplinePath& path = MakePath(world, {{0, 0, 0}, {5, 2, 100}, {-3, 0, 200}, {0, 1, 300}}, false);
    // Four open waypoints span positions 0 to 3; closing the path adds the segment from the last
    // back to the first, which makes 4.
    EXPECT_FLOAT_EQ(path.MaxPosition(), 3.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(glm::length(path.EvaluateLocalPosition(static_cast<float>(i)) - path.waypoints[i].position), 0.0f,
                    1e-3f);
    }
    EXPECT_NEAR(glm::length(path.EvaluateLocalPosition(7.0f) - path.waypoints[3].position), 0.0f, 1e-3f)
        << "an open path clamps";
    path.looped = true;
    EXPECT_FLOAT_EQ(path.MaxPosition(), 4.0f);
    EXPECT_NEAR(glm::length(path.EvaluateLocalPosition(4.0f) - path.waypoints[0].position), 0.0f, 1e-3f)
        << "a closed path wraps back to the first waypoint";
}

TEST(SplinePath, IsSmoothThroughAWaypoint) {
    World world(testing::QuietSettings());
    SplinePath& path = MakePath(world, {{0, 0, 0}, {20, 0, 100}, {-10, 5, 200}, {0, 0, 300}, {10, 0, 400}}, false);
    // First and second derivatives from both sides of waypoint 2 agree.
    const float h = 1e-3f;
    auto at = [&path](float u) { return path.EvaluateLocalPosition(u); };
    Vec3 before = (at(2.0f) - at(2.0f - h)) / h;
    Vec3 after = (at(2.0f + h) - at(2.0f)) / h;
    EXPECT_LT(glm::length(before - after) / glm::length(before), 0.01f);
    // These differences are centred at 1.95 and 2.05 rather than at the waypoint itself. Even a
    // smooth curve therefore gives slightly different values, which is why the tolerance is a
    // tenth of the curvature plus 2.
    Vec3 curvatureBefore = (at(2.0f) - 2.0f * at(2.0f - 0.05f) + at(2.0f - 0.1f)) / (0.05f * 0.05f);
    Vec3 curvatureAfter = (at(2.0f + 0.1f) - 2.0f * at(2.0f + 0.05f) + at(2.0f)) / (0.05f * 0.05f);
    EXPECT_LT(glm::length(curvatureBefore - curvatureAfter), 0.1f * glm::length(curvatureBefore) + 2.0f);
}

// One-sided derivatives at unit u from the segment before it (side -1) or after it (side +1). The
// formulas are exact for cubics, so within one Bezier segment only rounding remains.
Vec3 FirstDerivative(const SplinePath& path, float u, float side) {
    // Four samples a quarter apart reach 0.75 from u and so stay inside one segment. On side -1
    // the step is negative, and dividing by it keeps both sides' slopes in the direction of
    // increasing u.
    const float h = 0.25f * side;
    auto at = [&](int k) { return path.EvaluateLocalPosition(u + static_cast<float>(k) * h); };
    return (-11.0f * at(0) + 18.0f * at(1) - 9.0f * at(2) + 2.0f * at(3)) / (6.0f * h);
}

Vec3 SecondDerivative(const SplinePath& path, float u, float side) {
    const float h = 0.25f * side;
    auto at = [&](int k) { return path.EvaluateLocalPosition(u + static_cast<float>(k) * h); };
    // Squaring h drops its sign, so both sides compare directly. For f = u * u at u = 0 the sum is
    // (-5 + 16 - 9) * h * h, which gives the exact second derivative 2.
    return (2.0f * at(0) - 5.0f * at(1) + 4.0f * at(2) - at(3)) / (h * h);
}

TEST(SplinePath, IsTwiceContinuousAtEveryJointOpenOrClosed) {
    struct Case {
        int waypoints;
        bool looped;
    };
    // Two open waypoints have no inner joint, so that case checks the ends and the waypoints
    // alone. The closed cases add the wrap at the first waypoint.
    for (const Case& c : {Case{2, false}, Case{3, false}, Case{40, false}, Case{2, true}, Case{3, true}, Case{5, true},
                          Case{40, true}}) {
        World world(testing::QuietSettings());
        std::vector<Vec3> points;
        for (int i = 0; i < c.waypoints; ++i) {
            const float f = static_cast<float>(i);
            points.push_back({20.0f * std::sin(1.7f * f), 10.0f * std::cos(0.9f * f), 150.0f * f});
        }
        SplinePath& path = MakePath(world, points, c.looped);
        const std::string name = std::to_string(c.waypoints) + (c.looped ? " closed" : " open");
        // The joints: every inner waypoint, and on a closed path also the first (where it wraps).
        for (int i = c.looped ? 0 : 1; i < (c.looped ? c.waypoints : c.waypoints - 1); ++i) {
            const float u = static_cast<float>(i);
            // Sampling backwards from 0 would leave the path, so the incoming side of the wrap
            // starts at its far end: with 5 waypoints at 5, 4.75, 4.5 and 4.25.
            const float before = c.looped && i == 0 ? path.MaxPosition() : u;
            const Vec3 slopeIn = FirstDerivative(path, before, -1.0f);
            const Vec3 slopeOut = FirstDerivative(path, u, 1.0f);
            EXPECT_LT(glm::length(slopeIn - slopeOut), 1e-3f * glm::length(slopeOut) + 0.05f) << name << " at " << i;
            const Vec3 bendIn = SecondDerivative(path, before, -1.0f);
            const Vec3 bendOut = SecondDerivative(path, u, 1.0f);
            // Dividing by h * h multiplies rounding errors by 16, hence a larger fixed allowance
            // than for the slope.
            EXPECT_LT(glm::length(bendIn - bendOut), 1e-3f * glm::length(bendOut) + 0.5f) << name << " at " << i;
        }
        if (!c.looped) {
            // A natural spline: no curvature at the two ends.
            EXPECT_LT(glm::length(SecondDerivative(path, 0.0f, 1.0f)), 0.5f) << name;
            EXPECT_LT(glm::length(SecondDerivative(path, path.MaxPosition(), -1.0f)), 0.5f) << name;
        }
        for (int i = 0; i < c.waypoints; ++i) {
            EXPECT_LT(glm::length(path.EvaluateLocalPosition(static_cast<float>(i)) - points[i]), 1e-3f) << name;
        }
    }
}

TEST(SplinePath, OrientationFollowsTangentRollAndTheObjectsPlacement) {
    World world(testing::QuietSettings());
    SplinePath& path = MakePath(world, {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}}, false);
    // The path runs straight along +z, so its tangent adds no turn and the z angle is the roll
    // alone. Position 1.5 lies midway between 30 and 90 degrees, which gives 60.
    path.waypoints[1].roll = 30.0f;
    path.waypoints[2].roll = 90.0f;
    Quat at1 = path.EvaluateOrientation(1.0f);
    EXPECT_NEAR(glm::length(at1 * Vec3(0, 0, 1) - Vec3(0, 0, 1)), 0.0f, 1e-4f);
    EXPECT_NEAR(Math::EulerAngles(at1).z, 30.0f, 1e-2f);
    EXPECT_NEAR(Math::EulerAngles(path.EvaluateOrientation(1.5f)).z, 60.0f, 1e-2f) << "roll is interpolated";

    // The turn about y takes local +z to world +x, so waypoint 1 at (0, 0, 100) goes to (100, 0,
    // 0) and the object's height lifts it to (100, 10, 0).
    path.GetTransform().SetPosition(Vec3(0, 10, 0));
    path.GetTransform().SetRotation(Math::Euler(0, 90, 0));
    EXPECT_NEAR(glm::length(path.EvaluatePosition(1.0f) - Vec3(100, 10, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(path.EvaluateTangent(1.0f) - Vec3(1, 0, 0)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace starlane
