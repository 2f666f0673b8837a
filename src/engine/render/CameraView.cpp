/*
 * Turns a camera's pose and lens into direction vectors and matrices, and maps world points to
 * pixels. WorldToScreen chains the view matrix, the projection, the divide by w and the scaling to
 * the target. The pose and lens are read afresh on each call, so changes to the fields take effect
 * at once.
 */
#include "engine/render/CameraView.h"

#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

namespace starlane {

glm::vec3 CameraView::Forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 CameraView::Right() const { return rotation * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 CameraView::Up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }

glm::mat4 CameraView::ViewMatrix() const {
    // Inverse of translate(position) * rotate(rotation), without a general matrix inverse.
    const glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(rotation));
    // glm::translate multiplies on the right, so a point is first shifted by -position and then
    // rotated; the other order would swing the offset around the origin.
    return glm::translate(inverseRotation, -position);
}

glm::mat4 CameraView::ProjectionMatrix(int targetWidth, int targetHeight) const {
    assert(targetWidth > 0 && targetHeight > 0 && "Give the camera the size of a target that exists");
    assert(nearDistance > 0.0f && farDistance > nearDistance && "Set 0 < nearDistance < farDistance");
    const float aspect = static_cast<float>(targetWidth) / static_cast<float>(targetHeight);
    return glm::perspectiveLH_NO(glm::radians(verticalFovDegrees), aspect, nearDistance, farDistance);
}

void CameraView::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 direction = target - position;
    assert(glm::dot(direction, direction) > 0.0f && "LookAt needs a target away from the camera");
    rotation = glm::quatLookAtLH(glm::normalize(direction), up);
}

glm::vec3 WorldToScreen(const CameraView& camera, int targetWidth, int targetHeight, const glm::vec3& world) {
    const glm::vec4 clip =
        camera.ProjectionMatrix(targetWidth, targetHeight) * camera.ViewMatrix() * glm::vec4(world, 1.0f);
    // Here w is the depth along the view direction, so zero or less means level with or behind the
    // eye. Leaving now avoids dividing by zero and mirrored positions.
    if (clip.w <= 0.0f) return {0.0f, 0.0f, 2.0f};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Clip y points up and pixel y down, hence the flip: on an 800 by 600 target, (0.5, 0.5) lands
    // at (600, 150).
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(targetWidth),
            (0.5f - ndc.y * 0.5f) * static_cast<float>(targetHeight), ndc.z};
}

}  // namespace starlane
