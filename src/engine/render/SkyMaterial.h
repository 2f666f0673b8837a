// The sky behind everything: a vertical colour gradient with a procedural star field.
//
// The sky is drawn after the opaque items, only where nothing else stands, so its cost is the
// uncovered part of the screen. Switch skies by handing another SkyMaterial to the Environment;
// with `enabled` off the frame is cleared to the horizon colour instead.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace starlane {

struct SkyMaterial {
    bool enabled = true;
    /// Colour straight up (linear 0..1).
    glm::vec3 zenithColour{0.01f, 0.01f, 0.05f};
    /// Colour at the horizon; also the clear colour when the sky is off.
    glm::vec3 horizonColour{0.06f, 0.04f, 0.16f};
    /// Colour straight down.
    glm::vec3 nadirColour{0.0f, 0.0f, 0.02f};
    /// Share of star cells that hold a star (0 = none, 1 = every cell).
    float starDensity = 0.25f;
    /// Star cells along one side of each of the six cube faces of the sky (> 0).
    float starCellsPerFace = 60.0f;
    /// Colour of the brightest stars.
    glm::vec3 starColour{1.0f, 0.95f, 0.85f};
    /// Picks the star pattern; the same seed gives the same sky.
    std::uint32_t starSeed = 1;

    /// Deep blue-black space with many stars.
    static SkyMaterial DeepSpace() { return {}; }
    /// A purple-red nebula glow with fewer stars.
    static SkyMaterial Nebula() {
        SkyMaterial sky;
        sky.zenithColour = {0.05f, 0.0f, 0.1f};
        sky.horizonColour = {0.35f, 0.08f, 0.25f};
        sky.nadirColour = {0.02f, 0.0f, 0.05f};
        sky.starDensity = 0.12f;
        sky.starSeed = 7;
        return sky;
    }
};

}  // namespace starlane
