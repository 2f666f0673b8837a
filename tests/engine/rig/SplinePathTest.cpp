#include <gtest/gtest.h>

#include "engine/rig/SplinePath.h"
#include "engine/scene/World.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

SplinePath& MakePath(World& world, std::vector<Vec3> points, bool looped) {
    SplinePath& path = world.CreateObject("path").AddComponent<SplinePath>();
    for (const Vec3& p : points) path.waypoints.push_back({p, 0.0f});
    path.looped = looped;
    return path;
}

TEST(SplinePath, PassesThroughWaypointsAndReportsItsRange) {
    World world(testing::QuietSettings());
    SplinePath& path = MakePath(world, {{0, 0, 0}, {5, 2, 100}, {-3, 0, 200}, {0, 1, 300}}, false);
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
    Vec3 curvatureBefore = (at(2.0f) - 2.0f * at(2.0f - 0.05f) + at(2.0f - 0.1f)) / (0.05f * 0.05f);
    Vec3 curvatureAfter = (at(2.0f + 0.1f) - 2.0f * at(2.0f + 0.05f) + at(2.0f)) / (0.05f * 0.05f);
    EXPECT_LT(glm::length(curvatureBefore - curvatureAfter), 0.1f * glm::length(curvatureBefore) + 2.0f);
}

TEST(SplinePath, OrientationFollowsTangentRollAndTheObjectsPlacement) {
    World world(testing::QuietSettings());
    SplinePath& path = MakePath(world, {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}}, false);
    path.waypoints[1].roll = 30.0f;
    path.waypoints[2].roll = 90.0f;
    Quat at1 = path.EvaluateOrientation(1.0f);
    EXPECT_NEAR(glm::length(at1 * Vec3(0, 0, 1) - Vec3(0, 0, 1)), 0.0f, 1e-4f);
    EXPECT_NEAR(Math::EulerAngles(at1).z, 30.0f, 1e-2f);
    EXPECT_NEAR(Math::EulerAngles(path.EvaluateOrientation(1.5f)).z, 60.0f, 1e-2f) << "roll is interpolated";

    path.GetTransform().SetPosition(Vec3(0, 10, 0));
    path.GetTransform().SetRotation(Math::Euler(0, 90, 0));
    EXPECT_NEAR(glm::length(path.EvaluatePosition(1.0f) - Vec3(100, 10, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(path.EvaluateTangent(1.0f) - Vec3(1, 0, 0)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace starlane
