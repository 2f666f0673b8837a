/*
 * Checks which boxes and spheres a camera's view volume keeps, as culling before drawing needs. A
 * Frustum is built from a camera and a target size; boxes are given in world space, after
 * Bounds::Transformed has applied the model matrix, while spheres are given as centre and radius.
 * The expected answers come from plain trigonometry on the default camera, which sits at the
 * origin and looks along +z.
 */
#include "engine/render/Frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/CameraView.h"

namespace starlane {
namespace {

glm::mat4 Place(const glm::vec3& position, float yawDegrees = 0.0f, const glm::vec3& scale = glm::vec3(1.0f)) {
    // The matrix order means a box is scaled first, then turned about y, then moved, so scale and
    // yaw act about the mesh's own origin.
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), position);
    return glm::scale(glm::rotate(moved, glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f)), scale);
}

// A square target with a 60 degree view: at distance 10 the view reaches 5.77 to each side.
constexpr int Side = 100;

TEST(Frustum, BoxesAreKeptUnlessWhollyOutside) {
    const Bounds unit = Bounds::FromMinMax(glm::vec3(-0.5f), glm::vec3(0.5f));
    // This box's centre is at x = 10 in its own space, so a test that used the object's position
    // in place of the box's centre would get both offCentre cases wrong.
    const Bounds offCentre = Bounds::FromMinMax({9.5f, -0.5f, -0.5f}, {10.5f, 0.5f, 0.5f});
    const Bounds rod = Bounds::FromMinMax({-10.0f, -0.1f, -0.1f}, {10.0f, 0.1f, 0.1f});
    struct Case {
        const char* name;
        Bounds local;
        glm::mat4 model;
        bool seen;
    };
    // The sideways cases follow from half width = depth * tan 30. The unit box at x = 8 starts at
    // 7.5, but the view reaches just 6.06 at its far face, z = 10.5. The rod turned by 90 degrees
    // starts at x = 11.9 and ends at z = 20, where the view reaches 11.55, so it stays outside; at
    // 45 degrees its bounds start near x = 4.9 and are kept.
    const Case cases[] = {
        {"ahead", unit, Place({0, 0, 10}), true},
        {"beside, right", unit, Place({8, 0, 10}), false},
        {"beside, left", unit, Place({-8, 0, 10}), false},
        {"above", unit, Place({0, 8, 10}), false},
        {"below", unit, Place({0, -8, 10}), false},
        {"straddling the right edge", unit, Place({6, 0, 10}), true},
        {"straddling the top edge", unit, Place({0, 6, 10}), true},
        {"behind the camera", unit, Place({0, 0, -10}), false},
        {"around the camera", unit, Place({0, 0, 0}), true},
        {"just behind the near plane", unit, Place({0, 0, -0.6f}), false},
        {"beyond the far plane", unit, Place({0, 0, 5100}), false},
        {"straddling the far plane", unit, Place({0, 0, 5000}), true},
        {"stretched into the view", unit, Place({8, 0, 10}, 0.0f, {6.0f, 1.0f, 1.0f}), true},
        {"shrunk out of the view", unit, Place({6, 0, 10}, 0.0f, {0.1f, 0.1f, 0.1f}), false},
        {"a rod across the view", rod, Place({12, 0, 10}), true},
        {"the rod turned along the view", rod, Place({12, 0, 10}, 90.0f), false},
        {"the rod turned halfway, reaching into the view", rod, Place({12, 0, 10}, 45.0f), true},
        {"mesh off its origin, placed into the view", offCentre, Place({-10, 0, 10}), true},
        {"mesh off its origin, origin in the view", offCentre, Place({0, 0, 10}), false},
    };
    const Frustum frustum = Frustum::FromCamera(CameraView{}, Side, Side);
    for (const Case& c : cases) EXPECT_EQ(frustum.Intersects(c.local.Transformed(c.model)), c.seen) << c.name;
}

TEST(Frustum, FollowsTheCameraAndTheTargetShape) {
    CameraView camera;
    camera.position = {100.0f, 0.0f, 0.0f};
    camera.LookAt({110.0f, 0.0f, 0.0f});
    // Supplies just the half size of 0.5; each check below pairs it with its own centre.
    const Bounds box{glm::vec3(0.0f), glm::vec3(0.5f)};
    const Frustum square = Frustum::FromCamera(camera, Side, Side);
    EXPECT_TRUE(square.Intersects({{110.0f, 0.0f, 0.0f}, box.extent})) << "ahead of the turned camera";
    EXPECT_FALSE(square.Intersects({{100.0f, 0.0f, 10.0f}, box.extent})) << "along world z, now beside it";
    // Wide targets see further to the sides at the same vertical view.
    const glm::vec3 side{110.0f, 0.0f, -9.0f};
    EXPECT_FALSE(square.Intersects({side, box.extent}));
    EXPECT_TRUE(Frustum::FromCamera(camera, 2 * Side, Side).Intersects({side, box.extent}));
}

TEST(Frustum, SpheresCountTheirRadius) {
    // The right edge at distance 10 lies at x = 5.77; a centre at x = 7 is 1.06 beyond it along
    // the edge plane's normal.
    const Frustum frustum = Frustum::FromCamera(CameraView{}, Side, Side);
    struct Case {
        glm::vec3 centre;
        float radius;
        bool seen;
    };
    // Radius 0 tests a bare point. For the centre 3 behind the eye, a side plane is just 1.5 away,
    // so radius 2 crosses the side planes and the near plane alone must reject it; radius 3.5
    // reaches z = 0.5 and is kept.
    const Case cases[] = {{{0, 0, 10}, 0.0f, true},
                          {{7, 0, 10}, 0.9f, false},
                          {{7, 0, 10}, 1.2f, true},
                          {{0, 0, -3}, 2.0f, false},
                          {{0, 0, -3}, 3.5f, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.IntersectsSphere(c.centre, c.radius), c.seen)
            << c.centre.x << ", " << c.centre.z << " radius " << c.radius;
    }
}

}  // namespace
}  // namespace starlane
