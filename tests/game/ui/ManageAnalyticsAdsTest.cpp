#include "game/ui/ManageAnalyticsAds.h"

#include <gtest/gtest.h>

#include "game/flow/GameFixture.h"
#include "support/TapByName.h"

namespace starlane {
namespace {

// Confirming the manage page: the thank-you page with analytics allowed, the page of a declined
// consent (in place of the switches) without; either way the choice is saved and the first-start
// question counts as answered.
TEST(ManageAnalyticsAds, ConfirmShowsTheThanksOrTheDeclinedPageAndSaves) {
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow ? "allowed" : "declined");
        testing::GameFixture fixture{PlayerData()};
        ASSERT_TRUE(testing::TapByName(fixture.world, "ConsentChooseButton"));
        EXPECT_EQ(fixture.Game().currentState, GameManager::PageState::Configuration);
        ASSERT_TRUE(fixture.Shown("DatenschutzManage"));
        if (!allow) ASSERT_TRUE(testing::TapByName(fixture.world, "AnalyticsToggle"));
        EXPECT_EQ(fixture.Profile().analyticsTrack, allow) << "a flip changes the live profile at once";
        EXPECT_TRUE(fixture.OnDisk().analyticsTrack) << "and is not saved yet";
        ASSERT_TRUE(testing::TapByName(fixture.world, "PrivacyConfirmButton"));
        EXPECT_EQ(fixture.Shown("DatenschutzMakesBetter"), allow);
        EXPECT_EQ(fixture.Shown("SadGdpr"), !allow);
        EXPECT_FALSE(fixture.Shown("ToggleSite")) << "the switches give way either way";
        EXPECT_EQ(fixture.OnDisk().analyticsTrack, allow);
        EXPECT_FALSE(fixture.OnDisk().firstLaunch);
    }
}

// A flip of the advertising switch without a save reaches the file with the next save for any
// other reason, here a credited diamond.
TEST(ManageAnalyticsAds, AFlipIsSavedByTheNextSave) {
    testing::GameFixture fixture(testing::GameFixture::Answered(2, 0));
    ASSERT_TRUE(testing::TapByName(fixture.world, "ConfigButton"));
    ASSERT_TRUE(testing::TapByName(fixture.world, "PrivacyButton"));
    ASSERT_TRUE(testing::TapByName(fixture.world, "PrivacyManageButton"));
    ASSERT_TRUE(testing::TapByName(fixture.world, "AdsToggle"));
    EXPECT_FALSE(fixture.Profile().adsTrack);
    EXPECT_TRUE(fixture.OnDisk().adsTrack);
    fixture.Game().OnCoinCollect(1);
    EXPECT_FALSE(fixture.OnDisk().adsTrack);
}

}  // namespace
}  // namespace starlane
