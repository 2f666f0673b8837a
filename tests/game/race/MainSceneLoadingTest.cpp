#include "game/race/MainSceneLoading.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/content/FirstScene.h"
#include "game/race/LevelFlowFixture.h"

namespace starlane {
namespace {

// Frames of 0.125 s add up exactly, so 0.5 s is reached on the fourth frame.
constexpr double Step = 0.125;

struct FirstSceneFlow : testing::LevelFlowFixture {
    FirstSceneFlow() {
        world.Scenes().Register(0, "first", [this](World& w) { first = FirstScene::Build(w, ""); });
    }
    float Fill() const { return first.loading->loadingBar->GetFillAmount(); }
    FirstScene first;
};

// A returning player: the bar fills in 0.5 s and the profile's level loads on the first frame past
// it, once.
TEST(MainSceneLoading, FillsInHalfASecondThenLoadsTheLevelOnce) {
    FirstSceneFlow flow;
    flow.SaveProfile(3, 1);
    flow.world.LoadScene(0);
    flow.world.Frame(Step);
    EXPECT_FLOAT_EQ(flow.Fill(), 0.25f);
    flow.world.RunFrames(3, Step);
    ASSERT_EQ(flow.Active(), 0) << "at 0.5 s exactly nothing loads yet";
    EXPECT_FLOAT_EQ(flow.Fill(), 1.0f);
    flow.world.Frame(Step);
    EXPECT_EQ(flow.Active(), 4);
    flow.world.RunFrames(20, Step);
    EXPECT_EQ(flow.builds[4], 1);
    EXPECT_EQ(flow.OnDisk().level, 3) << "the profile is left as it was";
    EXPECT_EQ(flow.OnDisk().sublevel, 1);
}

// A new player (level 0) with no tutorial in the first scene goes on to level 1, saved; with the
// tutorial there, the bar hides and the first scene stays.
TEST(MainSceneLoading, NewPlayerGoesToLevelOneUntilTheFirstSceneHasTheTutorial) {
    {
        FirstSceneFlow flow;
        flow.world.LoadScene(0);
        EXPECT_TRUE(flow.first.loading->sceneHasTutorial) << "the game's first scene holds the tutorial";
        flow.first.loading->sceneHasTutorial = false;
        flow.world.RunFrames(5, Step);
        EXPECT_EQ(flow.Active(), 2);
        EXPECT_EQ(flow.OnDisk().level, 1);
    }
    {
        FirstSceneFlow flow;
        flow.world.LoadScene(0);
        flow.world.RunFrames(5, Step);
        EXPECT_EQ(flow.Active(), 0);
        EXPECT_FALSE(flow.first.loading->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(flow.OnDisk().level, 0);
        flow.first.loading->GetGameObject().SetActive(true);
        EXPECT_FLOAT_EQ(flow.Fill(), 0.0f) << "enabled again, the bar starts over";
    }
}

}  // namespace
}  // namespace starlane
