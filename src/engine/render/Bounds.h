// An axis-aligned box, for culling: a mesh's box in its own space, carried into world space by
// its model matrix.
#pragma once

#include <glm/glm.hpp>

namespace starlane {

struct Bounds {
    /// Middle of the box (unit: world units, or the mesh's own units before Transformed).
    glm::vec3 centre{0.0f};
    /// Half the box's size along each axis (>= 0).
    glm::vec3 extent{0.0f};

    /// The box from its smallest to its largest corner (min <= max on each axis).
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);
    /// The smallest axis-aligned box around this box moved, rotated and scaled by `model`.
    Bounds Transformed(const glm::mat4& model) const;
};

}  // namespace starlane
