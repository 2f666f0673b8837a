/*
 * Checks that each ship has the right size and direction and that players can tell ships and
 * colour schemes apart. Shapes are compared as coverage grids seen from above, pair by pair, and
 * schemes by the distance between their colours. The grid uses fixed world units, so a difference
 * in size counts as well as one in outline.
 */
#include "game/art/ShipMeshes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/MeshChecks.h"

namespace starlane {
namespace {

using testing::Corner;

TEST(ShipMeshes, EveryShipIsWellFormedAboutFourUnitsLongNoseForward) {
    for (int s = 0; s < ShipShapeCount; ++s) {
        const MeshData ship = ShipMeshes::Ship(static_cast<ShipShape>(s), ShipColours::Scheme(s));
        testing::ExpectWellFormed("ship " + std::to_string(s), ship, false);
        const glm::vec3 size = ship.BoundsMax() - ship.BoundsMin();
        EXPECT_GT(size.z, 3.0f) << "ship " << s;
        EXPECT_LT(size.z, 5.0f) << "ship " << s;
        // Allows the tail to reach up to 0.8 further than the nose: with the tail at z = -2, the
        // nose must pass 1.2.
        EXPECT_GT(ship.BoundsMax().z, -ship.BoundsMin().z - 0.8f) << "ship " << s << " nose points along +z";
    }
}

// The top view of a ship on a grid: which cells its triangles cover.
std::vector<bool> TopView(const MeshData& mesh) {
    // The grid spans -2.5 to 2.5 in x and z, so a cell is about 0.21 units wide and anything
    // beyond 2.5 units from the origin along either axis is not seen.
    constexpr int cells = 24;
    std::vector<bool> covered(static_cast<std::size_t>(cells) * cells, false);
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            // Samples the centre of the cell: i = 0 gives x = -2.396 and i = 23 gives 2.396.
            const glm::vec2 p(-2.5f + 5.0f * (static_cast<float>(i) + 0.5f) / cells,
                              -2.5f + 5.0f * (static_cast<float>(j) + 0.5f) / cells);
            // The loop ends at the first triangle that covers the cell, since later ones could not
            // change the answer.
            for (std::size_t t = 0; t < mesh.TriangleCount() && !covered[i * cells + j]; ++t) {
                const glm::vec2 a(Corner(mesh, t, 0).x, Corner(mesh, t, 0).z);
                const glm::vec2 b(Corner(mesh, t, 1).x, Corner(mesh, t, 1).z);
                const glm::vec2 c(Corner(mesh, t, 2).x, Corner(mesh, t, 2).z);
                // The sign of this cross product tells on which side of the line from u to v the
                // point q lies.
                const auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 q) {
                    return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x);
                };
                const float d0 = side(a, b, p), d1 = side(b, c, p), d2 = side(c, a, p);
                const bool negative = d0 < 0 || d1 < 0 || d2 < 0;
                const bool positive = d0 > 0 || d1 > 0 || d2 > 0;
                // The point is inside when no two sides disagree in sign, whichever way the
                // triangle winds, and a point on an edge counts as inside. For a triangle seen
                // edge-on the three values sum to zero, so it covers only points exactly on its
                // line.
                covered[i * cells + j] = !(negative && positive);
            }
        }
    }
    return covered;
}

TEST(ShipMeshes, ShipShapesHaveDistinctSilhouettesAndSchemesDistinctColours) {
    std::vector<std::vector<bool>> views;
    views.reserve(ShipShapeCount);
    for (int s = 0; s < ShipShapeCount; ++s) {
        views.push_back(TopView(ShipMeshes::Ship(static_cast<ShipShape>(s), ShipColours::Scheme(0))));
    }
    for (int a = 0; a < ShipShapeCount; ++a) {
        for (int b = a + 1; b < ShipShapeCount; ++b) {
            int different = 0;
            for (std::size_t k = 0; k < views[a].size(); ++k) different += views[a][k] != views[b][k] ? 1 : 0;
            // More than 40 of the 576 cells must differ, which is about 7 % of the grid.
            EXPECT_GT(different, 40) << "ships " << a << " and " << b << " look alike from above";
        }
    }
    for (int a = 0; a < ShipColours::SchemeCount; ++a) {
        for (int b = a + 1; b < ShipColours::SchemeCount; ++b) {
            // The two distances are added, so schemes may share a hull colour if their accents are
            // far enough apart, and the other way round.
            EXPECT_GT(glm::distance(ShipColours::Scheme(a).hull, ShipColours::Scheme(b).hull) +
                          glm::distance(ShipColours::Scheme(a).accent, ShipColours::Scheme(b).accent),
                      0.3f)
                << "schemes " << a << " and " << b;
        }
    }
    // Scheme numbers wrap round at both ends, including below zero, where a plain remainder in C++
    // would stay negative.
    EXPECT_EQ(ShipColours::Scheme(-1).hull, ShipColours::Scheme(ShipColours::SchemeCount - 1).hull);
    EXPECT_EQ(ShipColours::Scheme(ShipColours::SchemeCount).hull, ShipColours::Scheme(0).hull);
}

}  // namespace
}  // namespace starlane
