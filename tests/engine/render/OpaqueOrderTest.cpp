/*
 * Checks the order in which opaque draws are sent: draws of one mesh stay together as a run,
 * nearest first, and the runs are ordered by their nearest draw. NearestDepth provides the kind of
 * depth that this sorting works on, measured from the eye along the view direction to a box.
 */
#include "engine/render/OpaqueOrder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace starlane {
namespace {

std::vector<std::uint32_t> Items(const std::vector<OpaqueDraw>& draws) {
    std::vector<std::uint32_t> items;
    for (const OpaqueDraw& draw : draws) items.push_back(draw.item);
    return items;
}

TEST(OpaqueOrder, RunsOfOneMeshNearestFirstAndRunsByTheirNearest) {
    struct Case {
        const char* name;
        std::vector<OpaqueDraw> draws;
        std::vector<std::uint32_t> items;
    };
    // Each draw is mesh, depth, item. In the second case mesh 1 holds the nearest draw at depth 2,
    // so its draw at depth 30 also goes before mesh 0 at depth 10: keeping the run whole outranks
    // strict depth order.
    const Case cases[] = {
        {"one mesh, nearest first", {{4, 5.0f, 0}, {4, 1.0f, 1}, {4, 3.0f, 2}}, {1, 2, 0}},
        {"the run with the nearest draw goes first, whole",
         {{0, 10.0f, 0}, {1, 30.0f, 1}, {0, 20.0f, 2}, {1, 2.0f, 3}},
         {3, 1, 0, 2}},
        {"behind the eye counts as nearest", {{2, 1.0f, 0}, {3, -4.0f, 1}}, {1, 0}},
        {"equal depths go in queue order", {{1, 2.0f, 2}, {1, 2.0f, 0}, {0, 2.0f, 1}}, {0, 2, 1}},
        {"nothing to draw", {}, {}},
    };
    // One sorter serves all cases, ending with the empty one, so anything left over from an
    // earlier Sort would show up.
    OpaqueOrder order;
    for (const Case& c : cases) {
        std::vector<OpaqueDraw> draws = c.draws;
        order.Sort(draws);
        EXPECT_EQ(Items(draws), c.items) << c.name;
    }
}

TEST(OpaqueOrder, NearestDepthIsTheBoxsClosestPointAlongTheView) {
    const Bounds box{{0.0f, 0.0f, 10.0f}, {1.0f, 2.0f, 3.0f}};
    EXPECT_FLOAT_EQ(NearestDepth(box, glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}), 7.0f);
    EXPECT_FLOAT_EQ(NearestDepth(box, {0.0f, 0.0f, 12.0f}, {0.0f, 0.0f, 1.0f}), -5.0f);
    // Looking back along -z from beyond the box: its far face in the other view is near here.
    EXPECT_FLOAT_EQ(NearestDepth(box, {0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, -1.0f}), 7.0f);
    const glm::vec3 diagonal = glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f));
    // The centre is (5 + 5) / sqrt 2 ahead, and the box reaches back by its extents projected on
    // the view, (1 + 2) / sqrt 2.
    EXPECT_FLOAT_EQ(NearestDepth(box, {-5.0f, -5.0f, 10.0f}, diagonal), (10.0f - 3.0f) / std::sqrt(2.0f));
}

}  // namespace
}  // namespace starlane
