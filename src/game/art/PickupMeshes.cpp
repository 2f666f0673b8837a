/*
 * Builds each pickup from MeshBuilder primitives, with its dimensions given as fractions of `size`
 * so that shapes scale as a whole. The builder keeps its colour, glow and transform between calls,
 * so the order of setters and Add calls decides how a part looks.
 */
#include "game/art/PickupMeshes.h"

#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace starlane {

MeshData PickupMeshes::GiftBox(float size, const glm::vec4& boxColour, const glm::vec4& ribbonColour) {
    const float s = size;
    MeshBuilder b;
    b.SetColour(boxColour).AddBox(glm::vec3(0.0f), glm::vec3(0.8f * s));
    // Each band is 0.82 against the box's 0.8, so it stands 0.01 * size proud and never shares a
    // plane with the box's faces.
    b.SetColour(ribbonColour).AddBox(glm::vec3(0.0f), {0.82f * s, 0.82f * s, 0.16f * s});
    b.AddBox(glm::vec3(0.0f), {0.16f * s, 0.82f * s, 0.82f * s});
    b.AddBox({0.0f, 0.43f * s, 0.0f}, glm::vec3(0.12f * s));
    // The sign of `turn` also picks the side: each ring's centre is one ring radius off the axis,
    // so both loops meet above the knot.
    for (const float turn : {-0.7f, 0.7f}) {
        const glm::mat4 loop =
            glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, 0.52f * s, 0.0f}), turn, glm::vec3(0, 1, 0));
        b.SetTransform(loop).AddTorus({0.11f * s * (turn > 0 ? 1.0f : -1.0f), 0.0f, 0.0f}, 0.11f * s, 0.035f * s, 12,
                                      5);
    }
    return b.Build();
}

MeshData PickupMeshes::Diamond(float size, const glm::vec4& colour) {
    const int sides = 8;
    std::vector<glm::vec3> table, girdle;
    for (int i = 0; i < sides; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        // The table's corners are turned half a step, 22.5 degrees, so each sits between two
        // girdle corners.
        const float b = a + glm::pi<float>() / static_cast<float>(sides);
        table.emplace_back(std::cos(b) * 0.28f * size, 0.4f * size, std::sin(b) * 0.28f * size);
        girdle.emplace_back(std::cos(a) * 0.5f * size, 0.15f * size, std::sin(a) * 0.5f * size);
    }
    // The tip is repeated once per side to give the loft equally long sections.
    const std::vector<glm::vec3> culet(sides, {0.0f, -0.6f * size, 0.0f});
    return MeshBuilder().SetColour(colour).SetGlow(0.3f).AddLoft({table, girdle, culet}, true, false).Build();
}

MeshData PickupMeshes::Magnet(float size) {
    const float s = size;
    const glm::vec4 red{0.85f, 0.1f, 0.1f, 1.0f};
    const glm::vec4 steel{0.85f, 0.87f, 0.9f, 1.0f};
    MeshBuilder b;
    b.SetColour(red).AddTorus({0.0f, 0.1f * s, 0.0f}, 0.3f * s, 0.12f * s, 12, 8, 180.0f);
    for (const float x : {-0.3f * s, 0.3f * s}) {
        b.SetColour(red).AddCylinder({x, -0.3f * s, 0.0f}, 0.12f * s, 0.4f * s, 8);
        // Glow goes back to zero here, or the second red leg would glow too.
        b.SetColour(steel).SetGlow(0.2f).AddCylinder({x, -0.5f * s, 0.0f}, 0.12f * s, 0.2f * s, 8).SetGlow(0.0f);
    }
    return b.Build();
}

}  // namespace starlane
