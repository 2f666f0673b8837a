// The six planes of what a camera sees, for culling what lies wholly outside it.
//
// Tests are conservative: a box or sphere reported outside is certainly not seen, but one near a
// corner of the frustum may be reported inside though it is not (it is drawn and clipped then).
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace starlane {

struct CameraView;

class Frustum {
public:
    /// The frustum of a projection-times-view matrix whose clip depth runs from -1 to 1.
    static Frustum FromViewProjection(const glm::mat4& viewProjection);
    /// The frustum of a camera drawing into a target of this size (unit: pixels, both > 0).
    static Frustum FromCamera(const CameraView& camera, int targetWidth, int targetHeight);

    /// False only when the whole box (world space) is outside.
    bool Intersects(const Bounds& box) const;
    /// False only when the whole sphere (world space; radius >= 0) is outside.
    bool IntersectsSphere(const glm::vec3& centre, float radius) const;

private:
    /// Left, right, bottom, top, near, far; xyz points inward, unit length; inside where
    /// dot(xyz, p) + w >= 0.
    std::array<glm::vec4, 6> planes{};
};

}  // namespace starlane
