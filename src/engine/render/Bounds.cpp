#include "engine/render/Bounds.h"

namespace starlane {

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
}

Bounds Bounds::Transformed(const glm::mat4& model) const {
    // Each world axis gathers the box's half sizes through the absolute matrix entries.
    const glm::vec3 centreWorld = glm::vec3(model * glm::vec4(centre, 1.0f));
    const glm::mat3 linear(model);
    const glm::mat3 absolute(glm::abs(linear[0]), glm::abs(linear[1]), glm::abs(linear[2]));
    return {centreWorld, absolute * extent};
}

}  // namespace starlane
