/*
 * Builds the gates as single meshes centred on x = 0 and z = 0, with sizes worked out from the
 * opening that must stay clear. Ring gates are a torus, with a ring of lights in the near version,
 * and the arch is stacked from cubes of one cell size.
 */
#include "game/art/TrackMeshes.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace starlane {

namespace {

const glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 Black{0.05f, 0.05f, 0.06f, 1.0f};

}  // namespace

MeshData TrackMeshes::RingGate(float radius, float thickness, const glm::vec4& colour) {
    MeshBuilder b;
    // The tube's centre circle lies one thickness outside `radius`, which puts the inner edge of
    // the ring at `radius` itself.
    b.SetColour(colour).AddTorus(glm::vec3(0.0f), radius + thickness, thickness, 32, 8);
    const glm::vec4 light = glm::mix(colour, White, 0.6f);
    b.SetColour(light).SetGlow(1.0f);
    const int lights = 12;
    for (int i = 0; i < lights; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(lights);
        b.SetTransform(glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 0, 1)));
        // Each light reaches 0.25 * thickness into the tube, so its back is hidden there.
        b.AddBox({radius + 0.1f * thickness, 0.0f, 0.0f}, {0.3f * thickness, 0.6f * thickness, 0.6f * thickness});
    }
    return b.Build();
}

MeshData TrackMeshes::RingGateFar(float radius, float thickness, const glm::vec4& colour) {
    // The lights stand out of the ring's inner edge by a twentieth of its thickness, far below a
    // pixel from afar, so they are left out; the tube's square section still spans the full width
    // seen through the gate.
    return MeshBuilder().SetColour(colour).AddTorus(glm::vec3(0.0f), radius + thickness, thickness, 24, 4).Build();
}

MeshData TrackMeshes::FinishArch(float width, float height) {
    assert(width > 0.0f && height > 0.0f && "The arch needs a positive width and height");
    MeshBuilder b;
    const float cell = width / 16.0f;
    const auto checkerBlock = [&](const glm::vec3& origin, int nx, int ny, int nz) {
        for (int ix = 0; ix < nx; ++ix) {
            for (int iy = 0; iy < ny; ++iy) {
                for (int iz = 0; iz < nz; ++iz) {
                    // Stepping one cell along any axis changes the sum by one, so neighbours
                    // within a block alternate.
                    b.SetColour((ix + iy + iz) % 2 == 0 ? White : Black);
                    b.AddBox(origin + cell * (glm::vec3(ix, iy, iz) + 0.5f), glm::vec3(cell));
                }
            }
        }
    };
    // Rounding up keeps at least the requested clearance: width 16 and height 4.5 give cells of 1
    // and 5 rows, so the beam starts at 5.
    const int rows = std::max(1, static_cast<int>(std::ceil(height / cell)));
    const float halfWidth = width * 0.5f;
    checkerBlock({halfWidth, 0.0f, -cell}, 2, rows, 2);
    checkerBlock({-halfWidth - 2.0f * cell, 0.0f, -cell}, 2, rows, 2);
    // The beam's 20 cells are the 16 of the opening plus 2 over each pillar.
    checkerBlock({-halfWidth - 2.0f * cell, static_cast<float>(rows) * cell, -cell}, 20, 2, 2);
    return b.Build();
}

}  // namespace starlane
