/*
 * Checks which links are let through to the opener callback, that they arrive unaltered, and how
 * the last request and the log report the outcome. The fixture swaps in a callback that collects
 * the addresses, so no browser is started. A request has two results: accepted, for the scheme
 * check, and opened, for what the callback returned.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/device/LinkOpener.h"
#include "engine/scene/World.h"
#include "support/UiWorld.h"

namespace starlane {
namespace {

class LinkOpenerFixture : public ::testing::Test {
protected:
    LinkOpenerFixture() : world(testing::QuietWorldSettings()), links(world.GetSystem<LinkOpener>()) {
        // The callback writes to a member through this, so it relies on the fixture living as long
        // as the world does.
        links.SetOpener([this](const std::string& url) {
            received.push_back(url);
            return true;
        });
    }
    World world;
    // Refers to a system inside the world, so the world must be declared, and thus constructed,
    // first.
    LinkOpener& links;
    std::vector<std::string> received;
};

TEST_F(LinkOpenerFixture, ShellCharactersPassUnchangedAsOneArgument) {
    // The scheme check passes, and the spaces, quotes, shell symbols and line break after it must
    // come through byte for byte.
    const std::string url = "https://example.org/a b?q=\"x\";rm -rf ~&y=$(id)|`z`'<>\\\n";
    EXPECT_TRUE(links.Open(url));
    ASSERT_EQ(received.size(), 1u) << "one call, one argument";
    EXPECT_EQ(received[0], url);
    EXPECT_EQ(links.LastRequest().url, url);
    EXPECT_TRUE(links.LastRequest().opened);
}

struct SchemeCase {
    const char* url;
    bool allowed;
};

// The quotes make an empty address or a leading space visible in the output.
void PrintTo(const SchemeCase& c, std::ostream* out) { *out << "\"" << c.url << "\""; }

// A fresh fixture is built for each case, so the log and the received list start empty and one
// case's refusal cannot show up in another.
class LinkSchemes : public LinkOpenerFixture, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(LinkSchemes, OnlyWebAndMailLinksAreOpened) {
    const SchemeCase& c = GetParam();
    EXPECT_EQ(links.Open(c.url), c.allowed);
    EXPECT_EQ(received.size(), c.allowed ? 1u : 0u);
    EXPECT_EQ(links.LastRequest().url, c.url) << "refused requests are recorded too";
    EXPECT_EQ(links.LastRequest().accepted, c.allowed);
    EXPECT_EQ(world.GetLog().Contains(LogLevel::Error, "refused"), !c.allowed);
}

// The scheme is matched without regard to case, but from the very first character: a leading space
// is refused, and so is a single slash after "https:". An empty address is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkSchemes,
    ::testing::Values(SchemeCase{"https://play.example/store?id=1", true}, SchemeCase{"http://example.org", true},
                      SchemeCase{"HTTPS://EXAMPLE.ORG", true}, SchemeCase{"mailto:pilot@example.org", true},
                      SchemeCase{"file:///etc/passwd", false}, SchemeCase{"javascript:alert(1)", false},
                      SchemeCase{"fb://page/123", false}, SchemeCase{"/usr/bin/xterm", false},
                      SchemeCase{" https://example.org", false}, SchemeCase{"https:/example.org", false},
                      SchemeCase{"", false}));

TEST_F(LinkOpenerFixture, OpenerFailureIsReportedNotSuccess) {
    // Replaces the fixture's callback. The link still passes the scheme check, so accepted stays
    // true while opened and the return value are false.
    links.SetOpener([](const std::string&) { return false; });
    EXPECT_FALSE(links.Open("https://example.org"));
    EXPECT_TRUE(links.LastRequest().accepted);
    EXPECT_FALSE(links.LastRequest().opened);
    EXPECT_TRUE(world.GetLog().Contains(LogLevel::Error, "could not open"));
}

}  // namespace
}  // namespace starlane
