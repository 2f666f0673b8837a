#include "engine/ui/Navigation.h"

#include <gtest/gtest.h>

namespace starlane::ui {
namespace {

// A menu of six controls (pixels, y up):
//        [0 title button, wide]
//   [1]        [2]        [3]
//   [4]                   [5]
const std::vector<Rect> Menu{
    {100, 800, 800, 100},  // 0
    {0, 500, 200, 100},    // 1
    {400, 500, 200, 100},  // 2
    {800, 500, 200, 100},  // 3
    {0, 200, 200, 100},    // 4
    {800, 200, 200, 100},  // 5
};

TEST(Navigation, NextIsTheCheapestControlAheadAndNothingAheadStays) {
    const struct {
        int from;
        Vec2 direction;
        int expected;
    } cases[] = {
        {1, {1, 0}, 2},  {2, {1, 0}, 3},  {3, {1, 0}, 3}, {3, {-1, 0}, 2}, {1, {0, 1}, 0},  {2, {0, 1}, 0},
        {0, {0, -1}, 2}, {1, {0, -1}, 4}, {4, {1, 0}, 5}, {5, {0, 1}, 3},  {4, {0, -1}, 4}, {0, {0, 1}, 0},
        {2, {0, -1}, 4}, {2, {0, 5}, 0},  {2, {0, 0}, 2}, {9, {1, 0}, 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Navigation::Next(Menu, c.from, c.direction), c.expected)
            << "from " << c.from << " toward (" << c.direction.x << ", " << c.direction.y << ")";
    }
}

// Straight ahead wins over a nearer control off to the side: from 1 rightward, 2 (400 away on the
// line) beats a control 250 away but 200 below the line.
TEST(Navigation, StraightAheadBeatsANearerControlToTheSide) {
    std::vector<Rect> rects = Menu;
    rects.push_back({250, 300, 100, 100});  // 6: ahead by 200, 200 lower
    EXPECT_EQ(Navigation::Next(rects, 1, {1, 0}), 2);
    EXPECT_EQ(Navigation::Next(rects, 1, {0, -1}), 4) << "but it is reached going down, as the nearer one below";
}

TEST(Navigation, FirstIsTheTopControlThenTheLeftMost) {
    EXPECT_EQ(Navigation::First(Menu), 0);
    const std::vector<Rect> row{{800, 500, 200, 100}, {0, 500, 200, 100}, {400, 500, 200, 100}};
    EXPECT_EQ(Navigation::First(row), 1);
    EXPECT_EQ(Navigation::First({}), -1);
}

}  // namespace
}  // namespace starlane::ui
