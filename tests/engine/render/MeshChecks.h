// Checks on meshes made in code, shared by the tests of the engine's builders and the game's art.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace starlane::testing {

inline glm::vec3 Corner(const MeshData& mesh, std::size_t triangle, int k) {
    return mesh.vertices[mesh.indices[triangle * 3 + static_cast<std::size_t>(k)]].position;
}

// Volume by the divergence theorem: positive only when the faces point outward.
inline double SignedVolume(const MeshData& mesh) {
    double volume = 0.0;
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        volume += glm::dot(Corner(mesh, t, 0), glm::cross(Corner(mesh, t, 1), Corner(mesh, t, 2))) / 6.0;
    }
    return volume;
}

// Closed and consistently wound: every edge a->b is matched by exactly one b->a elsewhere.
inline bool IsClosed(const MeshData& mesh) {
    using Key = std::tuple<long, long, long>;
    const auto key = [](const glm::vec3& p) {
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        for (int e = 0; e < 3; ++e) ++edges[{key(Corner(mesh, t, e)), key(Corner(mesh, t, (e + 1) % 3))}];
    }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        if (count != 1 || reverse == edges.end() || reverse->second != 1) return false;
    }
    return true;
}

// Indices in range, unit normals that name the same side as the winding (the renderer culls by
// winding and lights by normal), and for a closed shape no holes and faces outward.
inline void ExpectWellFormed(const std::string& name, const MeshData& mesh, bool closed) {
    ASSERT_GT(mesh.TriangleCount(), 0u) << name;
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
    int disagreeing = 0;
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        glm::vec3 normals(0.0f);
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t index = mesh.indices[t * 3 + static_cast<std::size_t>(k)];
            ASSERT_LT(index, mesh.vertices.size()) << name;
            EXPECT_NEAR(glm::length(mesh.vertices[index].normal), 1.0f, 1e-3f) << name;
            normals += mesh.vertices[index].normal;
        }
        const glm::vec3 wound =
            glm::cross(Corner(mesh, t, 1) - Corner(mesh, t, 0), Corner(mesh, t, 2) - Corner(mesh, t, 0));
        if (glm::dot(wound, normals) <= 0.0f) ++disagreeing;
    }
    EXPECT_EQ(disagreeing, 0) << name;
    if (closed) {
        EXPECT_TRUE(IsClosed(mesh)) << name << " must have no holes or flipped faces";
        EXPECT_GT(SignedVolume(mesh), 0.0) << name << " must face outward";
    }
}

}  // namespace starlane::testing
