#include "engine/render/Frustum.h"

#include "engine/render/CameraView.h"

namespace starlane {

Frustum Frustum::FromViewProjection(const glm::mat4& m) {
    // A clip-space point is inside when -w <= x, y, z <= w; each bound is a plane in world space
    // made of the matrix's rows.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum frustum;
    frustum.planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (glm::vec4& plane : frustum.planes) {
        const float length = glm::length(glm::vec3(plane));
        if (length > 0.0f) plane /= length;
    }
    return frustum;
}

Frustum Frustum::FromCamera(const CameraView& camera, int targetWidth, int targetHeight) {
    return FromViewProjection(camera.ProjectionMatrix(targetWidth, targetHeight) * camera.ViewMatrix());
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const glm::vec4& plane : planes) {
        const glm::vec3 normal(plane);
        // How far the box reaches toward the inside of this plane, from its centre.
        const float reach = glm::dot(glm::abs(normal), box.extent);
        if (glm::dot(normal, box.centre) + plane.w + reach < 0.0f) return false;
    }
    return true;
}

bool Frustum::IntersectsSphere(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& plane : planes) {
        if (glm::dot(glm::vec3(plane), centre) + plane.w + radius < 0.0f) return false;
    }
    return true;
}

}  // namespace starlane
