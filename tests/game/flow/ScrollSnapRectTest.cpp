#include "game/flow/ScrollSnapRect.h"

#include <gtest/gtest.h>

#include "game/flow/RewardListFixture.h"

namespace starlane {
namespace {

using testing::Goal;
using testing::RewardListFixture;

// Five rewards, the second sold in the shop: four entries on 400-unit pages, all goals open.
std::vector<ScriptableReward> FiveWithASoldSecond() {
    ScriptableReward sold = Goal("kills", 500, "nave2");
    sold.buyable = true;
    return {Goal("daily", 10, "nave1"), sold, Goal("races", 10, "nave3"), Goal("kills", 10, "nave4"),
            Goal("daily", 20, "nave5")};
}

TEST(ScrollSnapRect, BuildsOneEntryPerRewardNotSoldLeavingTheSoldSlotEmpty) {
    RewardListFixture fixture;
    ScrollSnapRect& list = fixture.List(FiveWithASoldSecond());
    ASSERT_EQ(list.EntryCount(), 4);
    // Content 2000 wide; slot i at 200 - 1000 + 400 i, the page position its negation.
    const std::vector<Vec2> expected{{800.0f, 0.0f}, {0.0f, 0.0f}, {-400.0f, 0.0f}, {-800.0f, 0.0f}};
    EXPECT_EQ(list.PagePositions(), expected);
    EXPECT_EQ(list.Entries()[1]->GetComponent<RewardObject>()->rewardMeta.rewardNave, "nave3");
    EXPECT_EQ(list.Entries()[1]->GetComponent<ui::RectTransform>()->GetAnchoredPosition(), Vec2(0.0f, 0.0f));
    // Every goal open: the list opens on the first, without the celebration.
    EXPECT_EQ(list.CurrentPage(), 0);
    EXPECT_FALSE(fixture.celebration->IsPlaying());
}

TEST(ScrollSnapRect, PagesVerticallyFromTheTop) {
    RewardListFixture fixture;
    ScrollSnapRect& list = fixture.List({Goal("daily", 10, "nave1"), Goal("daily", 20, "nave2")}, false, true);
    EXPECT_FALSE(list.Horizontal());
    // Page height 300, content 600 high: slots at 300 - 150 - 300 i.
    const std::vector<Vec2> expected{{0.0f, -150.0f}, {0.0f, 150.0f}};
    EXPECT_EQ(list.PagePositions(), expected);
}

TEST(ScrollSnapRect, AScrollViewOfBothOrNeitherDirectionWarnsAndPagesSideways) {
    for (const bool both : {true, false}) {
        RewardListFixture fixture;
        ScrollSnapRect& list = fixture.List({Goal("daily", 10)}, both, both);
        EXPECT_TRUE(list.Horizontal());
        EXPECT_TRUE(fixture.world.GetLog().Contains(LogLevel::Warning, ScrollSnapRect::ConfusingDirectionWarning));
    }
}

// The page the list opens on: the last entry granted now, else the first goal still open, else
// the scene's page. Counters: 3 days, 10 kills.
struct OpenCase {
    const char* name;
    std::vector<ScriptableReward> metas;
    int startingPage;
    int opensOn;
    bool celebrates;
};

class OpensOn : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpensOn, TheEntryTheRulesChoose) {
    const OpenCase& c = GetParam();
    RewardListFixture fixture;
    fixture.player->daysPlayed = 3;
    fixture.player->killcounter = 10;
    fixture.player->unlockedNaves->push_back("nave9");
    ScrollSnapRect& list = fixture.List(c.metas, true, false, c.startingPage);
    EXPECT_EQ(list.CurrentPage(), c.opensOn);
    ui::RectTransform& content = *list.GetComponent<ui::ScrollRect>()->GetContent();
    EXPECT_EQ(content.GetAnchoredPosition(), list.PagePositions()[static_cast<std::size_t>(c.opensOn)]);
    EXPECT_EQ(fixture.celebration->IsPlaying(), c.celebrates);
}

INSTANTIATE_TEST_SUITE_P(Lists, OpensOn,
                         ::testing::Values(
                             // Reached earlier (nave9 owned), open, open: the first open one.
                             OpenCase{
                                 "FirstOpen",
                                 {Goal("kills", 5, "nave9"), Goal("kills", 50, "nave1"), Goal("daily", 9, "nave2")},
                                 0,
                                 1,
                                 false},
                             // Two granted now: the last of them, with the celebration.
                             OpenCase{"LastGranted",
                                      {Goal("kills", 5, "nave1"), Goal("kills", 50, "nave2"), Goal("daily", 3, "nave3"),
                                       Goal("daily", 9, "nave4")},
                                      0,
                                      2,
                                      true},
                             // Everything reached earlier: the scene's page.
                             OpenCase{"ScenePage",
                                      {Goal("kills", 5, "nave9"), Goal("daily", 3, "nave9"), Goal("kills", 1, "nave0")},
                                      2,
                                      2,
                                      false}),
                         [](const ::testing::TestParamInfo<OpenCase>& param) { return std::string(param.param.name); });

TEST(ScrollSnapRect, TheButtonsPageOnAndBackWrappingAroundAndTheSnapSettles) {
    RewardListFixture fixture;
    ScrollSnapRect& list = fixture.List(FiveWithASoldSecond());
    // Each row: the call, the page it moves to.
    struct Step {
        void (ScrollSnapRect::*call)();
        int page;
    };
    const Step steps[] = {{&ScrollSnapRect::NextScreen, 1},     {&ScrollSnapRect::NextScreen, 2},
                          {&ScrollSnapRect::NextScreen, 3},     {&ScrollSnapRect::NextScreen, 0},
                          {&ScrollSnapRect::PreviousScreen, 3}, {&ScrollSnapRect::PreviousScreen, 2}};
    ui::RectTransform& content = *list.GetComponent<ui::ScrollRect>()->GetContent();
    for (const Step& step : steps) {
        (list.*step.call)();
        EXPECT_EQ(list.CurrentPage(), step.page);
        EXPECT_TRUE(list.Lerping());
        for (int frame = 0; frame < 120 && list.Lerping(); ++frame) fixture.world.Frame();
        EXPECT_FALSE(list.Lerping());
        EXPECT_EQ(content.GetAnchoredPosition(), list.PagePositions()[static_cast<std::size_t>(step.page)]);
    }
    // Pages out of range are clamped.
    list.SetPage(9);
    EXPECT_EQ(list.CurrentPage(), 3);
    list.SetPage(-2);
    EXPECT_EQ(list.CurrentPage(), 0);
}

TEST(ScrollSnapRect, TheSnapMovesByTheDecelerationRateEachFrame) {
    RewardListFixture fixture;
    ScrollSnapRect& list = fixture.List(FiveWithASoldSecond());
    ui::RectTransform& content = *list.GetComponent<ui::ScrollRect>()->GetContent();
    list.LerpToPage(1);
    fixture.world.Frame();
    // Factor 10 x 1/60 of the way from 800 to 0.
    EXPECT_NEAR(content.GetAnchoredPosition().x, 800.0f * (1.0f - 10.0f / 60.0f), 0.01f);
}

// Drags on 400-unit pages from page 1: the distance the content moved (positive: toward the next
// page), how long the drag lasted, and the page it ends on.
struct SwipeCase {
    float moved;
    double seconds;
    int page;
};

class Swipe : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(Swipe, MovesOnePageOrSnapsToTheNearest) {
    const SwipeCase c = GetParam();
    RewardListFixture fixture;
    ScrollSnapRect& list = fixture.List(FiveWithASoldSecond());
    list.SetPage(1);
    ui::RectTransform& content = *list.GetComponent<ui::ScrollRect>()->GetContent();
    const Vec2 start = content.GetAnchoredPosition();
    list.OnBeginDrag();
    list.OnDrag();
    const int frames = static_cast<int>(c.seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) fixture.world.Frame(1.0 / 60.0);
    content.SetAnchoredPosition(start - Vec2(c.moved, 0.0f));
    list.OnDrag();
    list.OnEndDrag();
    EXPECT_EQ(list.CurrentPage(), c.page) << c.moved << " units in " << c.seconds << " s";
}

INSTANTIATE_TEST_SUITE_P(Drags, Swipe,
                         ::testing::Values(SwipeCase{120.0f, 0.2, 2}, SwipeCase{-120.0f, 0.2, 0},
                                           SwipeCase{120.0f, 0.4, 1}, SwipeCase{90.0f, 0.2, 1},
                                           SwipeCase{100.0f, 0.2, 1}, SwipeCase{399.0f, 0.2, 2},
                                           // A page or more is no swipe: the nearest page wins.
                                           SwipeCase{400.0f, 0.2, 2}, SwipeCase{700.0f, 0.1, 3},
                                           SwipeCase{250.0f, 0.5, 2}, SwipeCase{-190.0f, 0.5, 1}));

TEST(ScrollSnapRect, TheNearestPageIsTheLowerOnATie) {
    RewardListFixture fixture;
    ScrollSnapRect& list = fixture.List(FiveWithASoldSecond());
    ui::RectTransform& content = *list.GetComponent<ui::ScrollRect>()->GetContent();
    content.SetAnchoredPosition({400.0f, 0.0f});
    EXPECT_EQ(list.GetNearestPage(), 0);
    content.SetAnchoredPosition({399.0f, 0.0f});
    EXPECT_EQ(list.GetNearestPage(), 1);
}

}  // namespace
}  // namespace starlane
