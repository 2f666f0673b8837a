#include "game/race/LevelHandler.h"

#include <gtest/gtest.h>

#include "game/race/LevelFlowFixture.h"

namespace starlane {
namespace {

// The scene of each profile level in a build of twelve scenes, and the wrap past the last level.
struct NextLevelCase {
    int level;
    int scene;
    int levelAfter;
    int sublevelAfter;
};

class NextLevel : public ::testing::TestWithParam<NextLevelCase> {};

TEST_P(NextLevel, LoadsTheSceneOfTheProfilesLevel) {
    const NextLevelCase c = GetParam();
    testing::LevelFlowFixture flow;
    flow.SaveProfile(c.level, 2);
    flow.world.LoadScene(0);
    flow.Handler().LoadNextLevel();
    flow.world.Frame();
    EXPECT_EQ(flow.Active(), c.scene);
    EXPECT_EQ(flow.OnDisk().level, c.levelAfter);
    EXPECT_EQ(flow.OnDisk().sublevel, c.sublevelAfter);
}

INSTANTIATE_TEST_SUITE_P(TwelveScenes, NextLevel,
                         ::testing::Values(NextLevelCase{0, 0, 0, 2}, NextLevelCase{3, 4, 3, 2},
                                           NextLevelCase{10, 11, 10, 2},
                                           NextLevelCase{11, 2, 1, 0},    // past the last level: wraps
                                           NextLevelCase{40, 2, 1, 0}));  // a level no build has

TEST(LevelHandler, LoadOtherLevelSavesTheLevelWithSublevelZeroAndLoadsIt) {
    testing::LevelFlowFixture flow;
    flow.SaveProfile(2, 1);
    flow.world.LoadScene(0);
    flow.Handler().LoadOtherLevel(5);
    flow.world.Frame();
    EXPECT_EQ(flow.Active(), 6);
    EXPECT_EQ(flow.OnDisk().level, 5);
    EXPECT_EQ(flow.OnDisk().sublevel, 0);
}

TEST(LevelHandler, BonusLevelIsSceneOne) {
    testing::LevelFlowFixture flow;
    flow.world.LoadScene(0);
    flow.Handler().LoadBonusLevel();
    flow.world.Frame();
    EXPECT_EQ(flow.Active(), 1);
}

// The handler of the first scene stays for the whole run; the copy each later scene makes destroys
// itself and loads nothing, so a loaded level stays loaded.
TEST(LevelHandler, OneHandlerSurvivesLoadsAndTheCopiesLoadNothing) {
    testing::LevelFlowFixture flow;
    flow.SaveProfile(3, 0);
    flow.world.LoadScene(0);
    LevelHandler* first = &flow.Handler();
    first->shopClicked = true;
    first->LoadNextLevel();
    flow.world.RunFrames(30);
    EXPECT_EQ(flow.Active(), 4);
    EXPECT_EQ(flow.builds[4], 1) << "the level scene is built once";
    EXPECT_EQ(&flow.Handler(), first);
    EXPECT_TRUE(flow.Handler().shopClicked) << "the flag lives as long as the handler";
    EXPECT_EQ(flow.world.FindObjectsOfType<LevelHandler>().size(), 1u);
}

// A level scene opened first (not through the first scene) goes to the profile's level at start.
TEST(LevelHandler, LevelSceneOpenedFirstGoesToTheProfilesLevel) {
    testing::LevelFlowFixture flow;
    flow.SaveProfile(2, 0);
    flow.world.LoadScene(7);
    flow.world.RunFrames(3);
    EXPECT_EQ(flow.Active(), 3);
}

}  // namespace
}  // namespace starlane
