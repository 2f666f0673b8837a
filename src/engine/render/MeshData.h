// Triangle meshes on the CPU side, as the MeshBuilder makes them and the Renderer uploads them.
//
// Triangles are wound so that cross(b - a, c - a) points out of the surface; the Renderer culls
// the other side. Vertex colours let one mesh carry several colours (a hull and its stripes, a
// checkered pattern); a material's colour multiplies them.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace starlane {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 colour{1.0f};
    /// 0 = lit by the scene's lights, 1 = self-lit (nozzles, lamps); between mixes.
    float glow = 0.0f;
};

struct MeshData {
    std::vector<Vertex> vertices;
    /// Three indices per triangle, each < vertices.size().
    std::vector<std::uint32_t> indices;

    std::size_t TriangleCount() const { return indices.size() / 3; }
    /// Smallest corner of the axis-aligned box around every vertex ((0,0,0) when empty).
    glm::vec3 BoundsMin() const;
    /// Largest corner of the axis-aligned box around every vertex ((0,0,0) when empty).
    glm::vec3 BoundsMax() const;
};

}  // namespace starlane
