/*
 * Pins down the camera's conventions by projecting known points and reading back pixels. Space is
 * left-handed with +z ahead at rest, and screen x grows to the right and y downwards from the top
 * left. Depth stays between -1 and 1 for the points tested in front. The later tests tie the field
 * of view, LookAt and the view matrix to the same conventions.
 */
#include "engine/render/CameraView.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace starlane {
namespace {

TEST(CameraView, PointsLandOnScreenByTheGameConventions) {
    CameraView camera;
    struct Case {
        const char* name;
        glm::vec3 world;
        float expectX;  // sign relative to the centre column
        float expectY;  // sign relative to the centre row; +1 means below the centre
    };
    const Case cases[] = {{"ahead", {0, 0, 10}, 0, 0},
                          {"right", {3, 0, 10}, 1, 0},
                          {"left", {-3, 0, 10}, -1, 0},
                          {"up", {0, 3, 10}, 0, -1},
                          {"down", {0, -3, 10}, 0, 1}};
    for (const Case& c : cases) {
        const glm::vec3 screen = WorldToScreen(camera, 200, 100, c.world);
        const float dx = screen.x - 100.0f, dy = screen.y - 50.0f;
        // Offsets within one pixel of the centre count as 0, so only the side is checked and
        // rounding cannot tip a centred point.
        EXPECT_EQ(dx > 1.0f ? 1.0f : (dx < -1.0f ? -1.0f : 0.0f), c.expectX) << c.name;
        EXPECT_EQ(dy > 1.0f ? 1.0f : (dy < -1.0f ? -1.0f : 0.0f), c.expectY) << c.name;
        EXPECT_GT(screen.z, -1.0f) << c.name;
        EXPECT_LT(screen.z, 1.0f) << c.name;
    }
    // A point behind the camera still gets screen coordinates; its depth out of range is what
    // gives it away.
    EXPECT_GT(std::abs(WorldToScreen(camera, 200, 100, {0, 0, -10}).z), 1.0f) << "behind the camera";
}

TEST(CameraView, FieldOfViewIsVerticalAndAspectComesFromTheTarget) {
    CameraView camera;
    camera.verticalFovDegrees = 90.0f;
    // At 90 degrees, a point at 45 degrees up sits on the top edge, whatever the width.
    for (const int width : {100, 400}) {
        // 10 up at 10 ahead is 45 degrees, half of the 90, so it lands on row 0 at both widths.
        EXPECT_NEAR(WorldToScreen(camera, width, 200, {0, 10, 10}).y, 0.0f, 1e-3f) << width;
    }
    // Horizontally, the same pixel scale as vertically: square pixels.
    const glm::vec3 right = WorldToScreen(camera, 400, 200, {1, 0, 10});
    const glm::vec3 up = WorldToScreen(camera, 400, 200, {0, 1, 10});
    // Screen y grows downwards, so the upward offset is the centre row, 100, minus up.y.
    EXPECT_NEAR(right.x - 200.0f, 100.0f - up.y, 1e-3f);
}

TEST(CameraView, LookAtTurnsForwardToTheTargetAndKeepsUp) {
    CameraView camera;
    camera.position = {5, 2, -3};
    camera.LookAt({5, 2, 10});
    EXPECT_NEAR(glm::distance(camera.Forward(), glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
    // The target differs from the position in x alone, so forward must be exactly +x.
    camera.LookAt({15, 2, -3});
    EXPECT_NEAR(glm::distance(camera.Forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(camera.Up(), glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(camera.Right(), glm::vec3(0, 0, -1)), 0.0f, 1e-5f)
        << "left-handed: looking along +x, screen-right is -z";
    // A point looked at must project to the middle of the target, here 32 of 64, which checks
    // LookAt against the projection.
    const glm::vec3 target = WorldToScreen(camera, 64, 64, {15, 2, -3});
    EXPECT_NEAR(target.x, 32.0f, 1e-3f);
    EXPECT_NEAR(target.y, 32.0f, 1e-3f);
}

TEST(CameraView, ViewMatrixInvertsThePose) {
    CameraView camera;
    camera.position = {1, 2, 3};
    // A slanted axis turns the camera about x and y together, so a wrong order or a rotation left
    // uninverted shows up in the product.
    camera.rotation = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 1, 0)));
    // Rotation applies first, then translation. The view matrix undoes both, so the product must
    // be the identity.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
    const glm::mat4 product = camera.ViewMatrix() * pose;
    for (int c = 0; c < 4; ++c) {
        // glm indexes the column first, then the row.
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(product[c][r], c == r ? 1.0f : 0.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace starlane
