// What lights a frame and stands behind it: the sun, the ambient light and the sky.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/SkyMaterial.h"

namespace starlane {

struct Environment {
    SkyMaterial sky;
    /// Direction the sunlight travels (need not be unit length; must not be zero).
    glm::vec3 sunDirection{0.3f, -1.0f, 0.45f};
    /// Colour and strength of the sun (linear, may exceed 1).
    glm::vec3 sunColour{1.0f, 0.96f, 0.9f};
    /// Light that reaches surfaces facing up.
    glm::vec3 ambientUpColour{0.32f, 0.32f, 0.42f};
    /// Light that reaches surfaces facing down.
    glm::vec3 ambientDownColour{0.12f, 0.1f, 0.16f};
};

}  // namespace starlane
