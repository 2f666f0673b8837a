#include "game/art/RockMeshes.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <map>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/Pcg32.h"

namespace starlane {

namespace {

// A rock's surface before it is turned into triangles: shared corners, outward faces, a shade per face.
struct RockSurface {
    std::vector<glm::vec3> corners;
    std::vector<std::array<std::uint32_t, 3>> faces;
    std::vector<float> shades;
};

RockSurface MakeRockSurface(std::uint32_t seed, float radius) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    RockSurface s;
    s.corners = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                 {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (glm::vec3& p : s.corners) p = glm::normalize(p);
    std::vector<std::array<std::uint32_t, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                                       {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                                       {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                                       {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // One subdivision: 80 faces, enough to look like a rock and few enough to stay low-poly.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> midpoints;
    const auto midpoint = [&](std::uint32_t a, std::uint32_t b) {
        const std::pair<std::uint32_t, std::uint32_t> key = std::minmax(a, b);
        const auto found = midpoints.find(key);
        if (found != midpoints.end()) return found->second;
        s.corners.push_back(glm::normalize(s.corners[a] + s.corners[b]));
        const std::uint32_t index = static_cast<std::uint32_t>(s.corners.size() - 1);
        midpoints.emplace(key, index);
        return index;
    };
    for (const std::array<std::uint32_t, 3>& f : faces) {
        const std::uint32_t ab = midpoint(f[0], f[1]), bc = midpoint(f[1], f[2]), ca = midpoint(f[2], f[0]);
        for (const std::array<std::uint32_t, 3>& sub :
             std::vector<std::array<std::uint32_t, 3>>{{f[0], ab, ca}, {f[1], bc, ab}, {f[2], ca, bc}, {ab, bc, ca}}) {
            s.faces.push_back(sub);
        }
    }
    // Turn every face outward while the surface is still a sphere, then make it lumpy.
    for (std::array<std::uint32_t, 3>& f : s.faces) {
        const glm::vec3& a = s.corners[f[0]];
        const glm::vec3 n = glm::cross(s.corners[f[1]] - a, s.corners[f[2]] - a);
        if (glm::dot(n, a + s.corners[f[1]] + s.corners[f[2]]) < 0.0f) std::swap(f[1], f[2]);
    }
    Pcg32 random(seed);
    const glm::vec3 stretch(random.Range(0.8f, 1.2f), random.Range(0.65f, 1.0f), random.Range(0.8f, 1.2f));
    for (glm::vec3& p : s.corners) p = p * stretch * radius * random.Range(0.8f, 1.08f);
    for (std::size_t i = 0; i < s.faces.size(); ++i) s.shades.push_back(random.Range(0.8f, 1.1f));
    return s;
}

const glm::vec4 RockColour{0.42f, 0.36f, 0.32f, 1.0f};
const glm::vec4 RockInsideColour{0.66f, 0.55f, 0.45f, 1.0f};

}  // namespace

MeshData RockMeshes::Rock(std::uint32_t seed, float radius) {
    const RockSurface s = MakeRockSurface(seed, radius);
    MeshBuilder b;
    for (std::size_t i = 0; i < s.faces.size(); ++i) {
        const std::array<std::uint32_t, 3>& f = s.faces[i];
        b.SetColour(glm::vec4(glm::vec3(RockColour) * s.shades[i], 1.0f));
        b.AddTriangle(s.corners[f[0]], s.corners[f[1]], s.corners[f[2]]);
    }
    return b.Build();
}

std::vector<MeshPiece> RockMeshes::Pieces(std::uint32_t seed, float radius, int pieceCount) {
    assert(pieceCount >= 1 && "Ask for at least one piece");
    const RockSurface s = MakeRockSurface(seed, radius);
    const std::size_t count = std::min(static_cast<std::size_t>(pieceCount), s.faces.size());
    const auto centroid = [&](std::size_t face) {
        const std::array<std::uint32_t, 3>& f = s.faces[face];
        return (s.corners[f[0]] + s.corners[f[1]] + s.corners[f[2]]) / 3.0f;
    };

    // Pick distinct faces as the cores of the pieces; every other face joins the nearest core.
    Pcg32 random(seed ^ 0x9e3779b9u);
    std::vector<std::size_t> cores;
    while (cores.size() < count) {
        const std::size_t face = random.Next() % s.faces.size();
        if (std::find(cores.begin(), cores.end(), face) == cores.end()) cores.push_back(face);
    }
    std::vector<std::size_t> group(s.faces.size(), 0);
    for (std::size_t face = 0; face < s.faces.size(); ++face) {
        const glm::vec3 direction = glm::normalize(centroid(face));
        float best = -2.0f;
        for (std::size_t k = 0; k < cores.size(); ++k) {
            const float d = glm::dot(direction, glm::normalize(centroid(cores[k])));
            if (d > best) {
                best = d;
                group[face] = k;
            }
        }
    }

    // Which face lies on the other side of each directed edge.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t> faceOfEdge;
    for (std::size_t face = 0; face < s.faces.size(); ++face) {
        const std::array<std::uint32_t, 3>& f = s.faces[face];
        for (int e = 0; e < 3; ++e) faceOfEdge[{f[e], f[(e + 1) % 3]}] = face;
    }

    std::vector<MeshPiece> pieces(count);
    for (std::size_t k = 0; k < count; ++k) {
        glm::vec3 sum(0.0f);
        int corners = 0;
        for (std::size_t face = 0; face < s.faces.size(); ++face) {
            if (group[face] != k) continue;
            for (const std::uint32_t index : s.faces[face]) sum += s.corners[index];
            corners += 3;
        }
        // A piece is a cone from the centre to its patch; its centre of mass sits 3/4 of the way out.
        const glm::vec3 offset = sum / static_cast<float>(corners) * 0.75f;
        MeshBuilder b;
        b.SetTransform(glm::translate(glm::mat4(1.0f), -offset));
        for (std::size_t face = 0; face < s.faces.size(); ++face) {
            if (group[face] != k) continue;
            const std::array<std::uint32_t, 3>& f = s.faces[face];
            b.SetColour(glm::vec4(glm::vec3(RockColour) * s.shades[face], 1.0f));
            b.AddTriangle(s.corners[f[0]], s.corners[f[1]], s.corners[f[2]]);
            // Where the neighbour belongs to another piece, close the piece with a wall to the
            // centre. The wall runs the shared edge the other way round, which keeps it outward.
            b.SetColour(RockInsideColour);
            for (int e = 0; e < 3; ++e) {
                const std::uint32_t p = f[e], q = f[(e + 1) % 3];
                if (group[faceOfEdge.at({q, p})] != k) b.AddTriangle(s.corners[q], s.corners[p], glm::vec3(0.0f));
            }
        }
        pieces[k] = {b.Build(), offset};
    }
    return pieces;
}

}  // namespace starlane
