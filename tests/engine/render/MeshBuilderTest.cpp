#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace starlane {
namespace {

glm::vec3 Corner(const MeshData& mesh, std::size_t triangle, int k) {
    return mesh.vertices[mesh.indices[triangle * 3 + static_cast<std::size_t>(k)]].position;
}

// Volume by the divergence theorem: positive only when the faces point outward.
double SignedVolume(const MeshData& mesh) {
    double volume = 0.0;
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        volume += glm::dot(Corner(mesh, t, 0), glm::cross(Corner(mesh, t, 1), Corner(mesh, t, 2))) / 6.0;
    }
    return volume;
}

// Closed and consistently wound: every edge a->b is matched by exactly one b->a elsewhere.
bool IsClosed(const MeshData& mesh) {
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

struct Shape {
    std::string name;
    std::function<MeshData()> make;
    bool closed;
};

std::vector<Shape> AllShapes() {
    std::vector<Shape> shapes = {
        {"box", [] { return MeshBuilder::Box({1, 2, 3}); }, true},
        {"sphere", [] { return MeshBuilder::Sphere(1.5f); }, true},
        {"cylinder", [] { return MeshBuilder::Cylinder(1.0f, 2.0f); }, true},
        {"cone", [] { return MeshBuilder::Cone(1.0f, 2.0f); }, true},
        {"torus", [] { return MeshBuilder::Torus(2.0f, 0.5f); }, true},
        {"rock", [] { return MeshBuilder::Rock(11, 2.0f); }, true},
        {"diamond", [] { return MeshBuilder::Diamond(1.0f, {0, 1, 1, 1}); }, true},
        {"gift box", [] { return MeshBuilder::GiftBox(1.0f, {1, 0, 0, 1}, {1, 1, 0, 1}); }, false},
        {"magnet", [] { return MeshBuilder::Magnet(1.0f); }, false},
        {"ring gate", [] { return MeshBuilder::RingGate(5.0f, 0.5f, {0, 0.5f, 1, 1}); }, false},
        {"finish arch", [] { return MeshBuilder::FinishArch(32.0f, 20.0f); }, false},
    };
    for (int s = 0; s < ShipShapeCount; ++s) {
        shapes.push_back({"ship " + std::to_string(s),
                          [s] { return MeshBuilder::Ship(static_cast<ShipShape>(s), ShipColours::Scheme(s)); },
                          false});
    }
    return shapes;
}

TEST(MeshBuilder, EveryShapeIsWellFormedWithNormalsAgreeingWithItsWinding) {
    for (const Shape& shape : AllShapes()) {
        const MeshData mesh = shape.make();
        ASSERT_GT(mesh.TriangleCount(), 0u) << shape.name;
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << shape.name;
        int disagreeing = 0;
        for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
            glm::vec3 normals(0.0f);
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t index = mesh.indices[t * 3 + static_cast<std::size_t>(k)];
                ASSERT_LT(index, mesh.vertices.size()) << shape.name;
                EXPECT_NEAR(glm::length(mesh.vertices[index].normal), 1.0f, 1e-3f) << shape.name;
                normals += mesh.vertices[index].normal;
            }
            const glm::vec3 wound = glm::cross(Corner(mesh, t, 1) - Corner(mesh, t, 0), Corner(mesh, t, 2) - Corner(mesh, t, 0));
            if (glm::dot(wound, normals) <= 0.0f) ++disagreeing;
        }
        // The renderer culls by winding and lights by normal: both must name the same side.
        EXPECT_EQ(disagreeing, 0) << shape.name;
        if (shape.closed) {
            EXPECT_TRUE(IsClosed(mesh)) << shape.name << " must have no holes or flipped faces";
            EXPECT_GT(SignedVolume(mesh), 0.0) << shape.name << " must face outward";
        }
    }
}

TEST(MeshBuilder, PrimitiveVolumesMatchTheirFormulas) {
    const double pi = glm::pi<double>();
    // Area of a regular n-gon relative to its circle: the tube of the torus has 8 sides.
    const auto polygonShare = [pi](int n) { return n * std::sin(2.0 * pi / n) / (2.0 * pi); };
    struct Case {
        const char* name;
        MeshData mesh;
        double expected;
        double tolerance;
    };
    const Case cases[] = {
        {"box", MeshBuilder::Box({1, 2, 3}), 6.0, 1e-4},
        {"sphere", MeshBuilder::Sphere(1.5f), 4.0 / 3.0 * pi * 1.5 * 1.5 * 1.5, 0.06},
        {"cylinder", MeshBuilder::Cylinder(1.0f, 2.0f), pi * 2.0, 0.03},
        {"cone", MeshBuilder::Cone(1.0f, 2.0f), pi * 2.0 / 3.0, 0.03},
        {"torus", MeshBuilder::Torus(2.0f, 0.5f), 2.0 * pi * pi * 2.0 * 0.25 * polygonShare(8), 0.02},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(SignedVolume(c.mesh) / c.expected, 1.0, c.tolerance) << c.name;
    }
}

TEST(MeshBuilder, MirroringTransformKeepsFacesOutward) {
    MeshBuilder builder;
    builder.SetTransform(glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f}));
    builder.AddBox(glm::vec3(0.0f), glm::vec3(1.0f)).AddSphere({3, 0, 0}, 1.0f).AddCone({-3, 0, 0}, 1.0f, 1.0f);
    builder.Append(MeshBuilder::Rock(2, 1.0f));
    EXPECT_GT(SignedVolume(builder.Build()), 0.0);
    EXPECT_TRUE(IsClosed(builder.Build()));
}

TEST(MeshBuilder, ReadyMadeObjectsHaveTheirSizeAndFaceForward) {
    const MeshData gift = MeshBuilder::GiftBox(2.0f, {1, 0, 0, 1}, {1, 1, 1, 1});
    EXPECT_NEAR(gift.BoundsMax().x - gift.BoundsMin().x, 2.0f * 0.82f, 0.05f);
    const MeshData diamond = MeshBuilder::Diamond(2.0f, {0, 1, 1, 1});
    EXPECT_NEAR(diamond.BoundsMax().y - diamond.BoundsMin().y, 2.0f, 1e-4f);
    const MeshData gate = MeshBuilder::RingGate(5.0f, 0.5f, {1, 1, 1, 1});
    EXPECT_NEAR(gate.BoundsMax().x, 6.0f, 0.01f) << "inner radius 5 plus a 1-unit thick ring";
    EXPECT_LT(gate.BoundsMax().z, 0.6f) << "a gate faces the race direction: thin along z";
    const MeshData arch = MeshBuilder::FinishArch(32.0f, 20.0f);
    EXPECT_GE(arch.BoundsMax().y, 20.0f);
    EXPECT_NEAR(arch.BoundsMin().x, -16.0f - 4.0f, 1e-3f) << "pillars stand outside the width";
    for (int s = 0; s < ShipShapeCount; ++s) {
        const MeshData ship = MeshBuilder::Ship(static_cast<ShipShape>(s), ShipColours::Scheme(0));
        const glm::vec3 size = ship.BoundsMax() - ship.BoundsMin();
        EXPECT_GT(size.z, 3.0f) << "ship " << s;
        EXPECT_LT(size.z, 5.0f) << "ship " << s;
        EXPECT_GT(ship.BoundsMax().z, -ship.BoundsMin().z - 0.8f) << "ship " << s << " nose points along +z";
    }
}

// The top view of a ship on a grid: which cells its triangles cover.
std::vector<bool> TopView(const MeshData& mesh) {
    constexpr int cells = 24;
    std::vector<bool> covered(static_cast<std::size_t>(cells) * cells, false);
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            const glm::vec2 p(-2.5f + 5.0f * (static_cast<float>(i) + 0.5f) / cells,
                              -2.5f + 5.0f * (static_cast<float>(j) + 0.5f) / cells);
            for (std::size_t t = 0; t < mesh.TriangleCount() && !covered[i * cells + j]; ++t) {
                const glm::vec2 a(Corner(mesh, t, 0).x, Corner(mesh, t, 0).z);
                const glm::vec2 b(Corner(mesh, t, 1).x, Corner(mesh, t, 1).z);
                const glm::vec2 c(Corner(mesh, t, 2).x, Corner(mesh, t, 2).z);
                const auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 q) {
                    return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x);
                };
                const float d0 = side(a, b, p), d1 = side(b, c, p), d2 = side(c, a, p);
                const bool negative = d0 < 0 || d1 < 0 || d2 < 0;
                const bool positive = d0 > 0 || d1 > 0 || d2 > 0;
                covered[i * cells + j] = !(negative && positive);
            }
        }
    }
    return covered;
}

TEST(MeshBuilder, ShipShapesHaveDistinctSilhouettesAndSchemesDistinctColours) {
    std::vector<std::vector<bool>> views;
    views.reserve(ShipShapeCount);
    for (int s = 0; s < ShipShapeCount; ++s) {
        views.push_back(TopView(MeshBuilder::Ship(static_cast<ShipShape>(s), ShipColours::Scheme(0))));
    }
    for (int a = 0; a < ShipShapeCount; ++a) {
        for (int b = a + 1; b < ShipShapeCount; ++b) {
            int different = 0;
            for (std::size_t k = 0; k < views[a].size(); ++k) different += views[a][k] != views[b][k] ? 1 : 0;
            EXPECT_GT(different, 40) << "ships " << a << " and " << b << " look alike from above";
        }
    }
    for (int a = 0; a < ShipColours::SchemeCount; ++a) {
        for (int b = a + 1; b < ShipColours::SchemeCount; ++b) {
            EXPECT_GT(glm::distance(ShipColours::Scheme(a).hull, ShipColours::Scheme(b).hull) +
                          glm::distance(ShipColours::Scheme(a).accent, ShipColours::Scheme(b).accent),
                      0.3f)
                << "schemes " << a << " and " << b;
        }
    }
    EXPECT_EQ(ShipColours::Scheme(-1).hull, ShipColours::Scheme(ShipColours::SchemeCount - 1).hull);
    EXPECT_EQ(ShipColours::Scheme(ShipColours::SchemeCount).hull, ShipColours::Scheme(0).hull);
}

TEST(MeshBuilder, RockPiecesAreClosedAndFitBackIntoTheRock) {
    const MeshData rock = MeshBuilder::Rock(5, 2.0f);
    for (const int count : {1, 3, 7}) {
        const std::vector<MeshPiece> pieces = MeshBuilder::RockPieces(5, 2.0f, count);
        ASSERT_EQ(pieces.size(), static_cast<std::size_t>(count));
        double total = 0.0;
        for (const MeshPiece& piece : pieces) {
            EXPECT_TRUE(IsClosed(piece.mesh)) << count << " pieces";
            const double volume = SignedVolume(piece.mesh);
            EXPECT_GT(volume, 0.0) << count << " pieces";
            total += volume;
        }
        EXPECT_NEAR(total, SignedVolume(rock), 1e-3 * SignedVolume(rock)) << count << " pieces";
    }
}

TEST(MeshBuilder, RocksDependOnlyOnTheirSeed) {
    const MeshData a = MeshBuilder::Rock(9, 1.0f);
    const MeshData b = MeshBuilder::Rock(9, 1.0f);
    const MeshData c = MeshBuilder::Rock(10, 1.0f);
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (std::size_t i = 0; i < a.vertices.size(); ++i) EXPECT_EQ(a.vertices[i].position, b.vertices[i].position);
    EXPECT_NE(SignedVolume(a), SignedVolume(c));
}

}  // namespace
}  // namespace starlane
