// How a surface looks: lit or glowing, its colour and tint, and how it blends.
//
// A material is a small value, copied into every draw item. Items that share a mesh, a shading
// and a blend mode are drawn together in one instanced call even when their colours differ,
// because colour x tint travels per instance.
#pragma once

#include <glm/glm.hpp>

namespace starlane {

enum class Shading {
    Lit,       // diffuse light from the sun plus sky ambient
    Emissive,  // colour x emission, unaffected by light (glows, lasers, stars)
};

enum class BlendMode {
    Opaque,    // drawn first, writes depth
    Alpha,     // drawn after all opaque items, back to front, no depth writes
    Additive,  // like Alpha but adds its colour (sparks, glows)
};

struct Material {
    Shading shading = Shading::Lit;
    BlendMode blend = BlendMode::Opaque;
    /// Base colour, linear 0..1 per channel; multiplies the mesh's vertex colours.
    glm::vec4 colour{1.0f};
    /// Extra multiplier, for flashes and fades without touching the base colour (0..1 per channel).
    glm::vec4 tint{1.0f};
    /// Brightness factor of Emissive shading (>= 0); ignored by Lit.
    float emission = 1.0f;

    /// Colour x tint, what reaches the shader.
    glm::vec4 FinalColour() const { return colour * tint; }

    /// A lit opaque material of this colour.
    static Material LitColour(const glm::vec4& colour) { return {Shading::Lit, BlendMode::Opaque, colour}; }
    /// A glowing opaque material of this colour.
    static Material Glow(const glm::vec4& colour, float emission = 1.0f) {
        return {Shading::Emissive, BlendMode::Opaque, colour, glm::vec4(1.0f), emission};
    }
    /// A lit see-through material; alpha comes from colour.a.
    static Material Glass(const glm::vec4& colour) { return {Shading::Lit, BlendMode::Alpha, colour}; }
};

}  // namespace starlane
