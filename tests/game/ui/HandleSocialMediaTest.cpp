/*
 * Drives OpenSocial with a recording opener: each URL it receives is appended to a list and
 * reported as opened, so the tests can read what was launched and in which order. The platform
 * suite looks at the first URL alone, since a facebook request can add a second one later. The
 * other tests advance the world's time to see whether that second URL arrives, once with the focus
 * kept and once with it lost.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/device/Application.h"
#include "engine/device/LinkOpener.h"
#include "engine/scene/World.h"
#include "game/ui/HandleSocialMedia.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// The six addresses all differ, so an opened URL tells which field it came from.
GameLinks TestLinks() {
    GameLinks links;
    links.home = "https://home.example";
    links.instagram = "https://photos.example";
    links.facebookApp = "https://app.social.example";
    links.facebookWeb = "https://web.social.example";
    links.twitter = "https://news.example";
    links.youtube = "https://videos.example";
    return links;
}

struct SocialFixture {
    SocialFixture() : world(testing::QuietSettings()) {
        // The lambda holds this fixture's address, so the fixture must stay where it was built; a
        // copy's opener would still write to the first one's list.
        world.GetSystem<LinkOpener>().SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        social = &world.CreateObject("Social").AddComponent<HandleSocialMedia>();
        social->links = TestLinks();
        world.Frame();  // started
    }
    // Runs whole frames until the time is reached, so it can overshoot by part of a frame. Callers
    // leave room for that: 0.9 s and then 0.2 s put the checks on either side of 1 s.
    void RunSeconds(float seconds) {
        const double end = world.GetTime().Seconds() + seconds;
        while (world.GetTime().Seconds() < end) world.Frame();
    }
    World world;
    HandleSocialMedia* social = nullptr;
    std::vector<std::string> opened;
};

struct PlatformCase {
    const char* platform;
    const char* opens;
};

void PrintTo(const PlatformCase& c, std::ostream* out) { *out << "\"" << c.platform << "\""; }

class SocialPlatforms : public ::testing::TestWithParam<PlatformCase> {};

// The first service of the order instagram, facebook, twitter, youtube that the text contains,
// case-sensitive; the home page for none.
TEST_P(SocialPlatforms, OpensTheFirstServiceTheTextNames) {
    SocialFixture fixture;
    fixture.social->OpenSocial(GetParam().platform);
    // This has to stop the test, as front() on an empty vector is undefined.
    ASSERT_FALSE(fixture.opened.empty());
    EXPECT_EQ(fixture.opened.front(), GetParam().opens);
    EXPECT_EQ(fixture.social->url, GetParam().opens);
}

// Texts with two services show that the fixed order decides, not the position: "youtube twitter"
// opens the twitter link although youtube stands first. "twitterfacebook" matches without a
// separator, so whole words are not required.
INSTANTIATE_TEST_SUITE_P(Cases, SocialPlatforms,
                         ::testing::Values(PlatformCase{"instagram", "https://photos.example"},
                                           PlatformCase{"twitter", "https://news.example"},
                                           PlatformCase{"youtube", "https://videos.example"},
                                           PlatformCase{"facebook", "https://app.social.example"},
                                           PlatformCase{"youtube twitter", "https://news.example"},
                                           PlatformCase{"facebook+instagram", "https://photos.example"},
                                           PlatformCase{"twitterfacebook", "https://app.social.example"},
                                           PlatformCase{"Instagram", "https://home.example"},
                                           PlatformCase{"", "https://home.example"},
                                           PlatformCase{"blog", "https://home.example"}));

// Without the app the game keeps its focus and the web page follows 1 s after the app link.
TEST(HandleSocialMedia, WebPageFollowsTheAppLinkWhileTheGameKeepsTheFocus) {
    SocialFixture fixture;
    fixture.social->OpenSocial("facebook");
    EXPECT_TRUE(fixture.social->fb);
    EXPECT_EQ(fixture.social->urlFb, "https://web.social.example");
    ASSERT_EQ(fixture.opened, std::vector<std::string>{"https://app.social.example"});
    fixture.RunSeconds(0.9f);
    EXPECT_EQ(fixture.opened.size(), 1u) << "not before 1 s";
    fixture.RunSeconds(0.2f);
    EXPECT_EQ(fixture.opened, (std::vector<std::string>{"https://app.social.example", "https://web.social.example"}));

    // Another service clears the flag.
    fixture.social->OpenSocial("youtube");
    EXPECT_FALSE(fixture.social->fb);
}

// An installed app takes the focus: only the app link opens, even when the focus comes back.
TEST(HandleSocialMedia, LosingTheFocusCancelsTheWebPage) {
    SocialFixture fixture;
    fixture.social->OpenSocial("facebook");
    fixture.world.Frame();
    Application& app = fixture.world.GetSystem<Application>();
    app.SetFocus(false);
    // One frame runs with the focus away, so the loss exists for the world and not just between
    // two calls. The 2 s afterwards go well past the 1 s delay, so a page that was merely late
    // would still be caught.
    fixture.world.Frame();
    app.SetFocus(true);
    fixture.RunSeconds(2.0f);
    EXPECT_EQ(fixture.opened, std::vector<std::string>{"https://app.social.example"});
}

}  // namespace
}  // namespace starlane
