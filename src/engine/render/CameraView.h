// A perspective camera: where it stands, where it looks, and how wide it sees.
//
// Conventions: left-handed, y up, z forward. A camera with identity rotation looks along +z with
// +x to the right of the screen and +y up. The aspect ratio is not stored: it comes from the size
// of the target drawn into, so resizing a window never stretches the picture.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace starlane {

struct CameraView {
    /// World position of the eye (unit: world units).
    glm::vec3 position{0.0f};
    /// World rotation; identity looks along +z.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Vertical field of view (unit: degrees, range (0, 180)).
    float verticalFovDegrees = 60.0f;
    /// Distance of the near clipping plane (unit: world units, > 0).
    float nearDistance = 0.3f;
    /// Distance of the far clipping plane (unit: world units, > nearDistance).
    float farDistance = 5000.0f;

    /// Direction the camera looks along (unit length).
    glm::vec3 Forward() const;
    /// Direction of +x on screen (unit length).
    glm::vec3 Right() const;
    /// Direction of +y on screen (unit length).
    glm::vec3 Up() const;

    /// World-to-view matrix; view space has +z forward.
    glm::mat4 ViewMatrix() const;
    /// View-to-clip matrix for a target of this size (unit: pixels, both > 0). Depth maps to [-1, 1].
    glm::mat4 ProjectionMatrix(int targetWidth, int targetHeight) const;

    /// Turns the camera to look at a world point, keeping `up` as close to screen-up as possible.
    /// The target must differ from the position and not lie straight along `up`.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));
};

/// Where a world point lands on a target of the given size: x from the left, y from the top
/// (unit: pixels), z the clip depth in [-1, 1]. Points behind the camera give z outside [-1, 1].
glm::vec3 WorldToScreen(const CameraView& camera, int targetWidth, int targetHeight, const glm::vec3& world);

}  // namespace starlane
