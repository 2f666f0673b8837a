/*
 * Puts the link table through both ways in: the default file is loaded from disk and its links are
 * handed to LinkOpener, while texts built in memory go straight to Parse. Document supplies a
 * complete object in which just the privacy value and an optional tail vary, so a refusal points
 * at one field. Broken texts must come back empty with a message, and a good one with its values
 * unchanged.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/device/LinkOpener.h"
#include "game/ui/GameLinks.h"

namespace starlane {
namespace {

// The shipped file: every link present and one the opener accepts.
TEST(GameLinks, ShippedFileHoldsOnlyWebLinks) {
    std::string error;
    const std::optional<GameLinks> links = GameLinks::Load(GameLinks::DefaultFile(), error);
    ASSERT_TRUE(links) << error;
    for (const std::string* url :
         {&links->rateUs, &links->moreGames, &links->privacy, &links->platformPrivacy, &links->analyticsTerms,
          &links->home, &links->instagram, &links->facebookApp, &links->facebookWeb, &links->twitter, &links->youtube})
        EXPECT_TRUE(LinkOpener::IsAllowed(*url)) << *url;
    EXPECT_NE(links->facebookApp, links->facebookWeb) << "the app link and its web fallback differ";
}

// The privacy argument is pasted in raw, so the caller brings the JSON quotes: "7" without them
// becomes a number. The extra text lands before the closing brace and must start with its own
// comma.
std::string Document(const std::string& privacy, const std::string& extra = "") {
    return R"({"rateUs": "https://a.example", "moreGames": "https://b.example", "privacy": )" + privacy +
           R"(, "platformPrivacy": "https://c.example", "analyticsTerms": "https://d.example",
              "home": "https://e.example", "instagram": "https://f.example", "facebookApp": "https://g.example",
              "facebookWeb": "https://h.example", "twitter": "https://i.example",
              "youtube": "mailto:pilot@example.org")" +
           extra + "}";
}

struct BadCase {
    std::string text;
    const char* says;
};

// GoogleTest finds this overload through the argument's namespace and names a case by its expected
// message.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.says; }

class BadLinks : public ::testing::TestWithParam<BadCase> {};

// A wrong file is refused with its name and the field, never half read.
TEST_P(BadLinks, AreRefusedWithTheField) {
    std::string error;
    EXPECT_FALSE(GameLinks::Parse(GetParam().text, "links.json", error));
    EXPECT_NE(error.find("links.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// The javascript case needs the x delimiter, because the )" inside its text would end a plain raw
// string early.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLinks,
    ::testing::Values(BadCase{Document(R"("file:///etc/passwd")"), "privacy: not an http, https or mailto link"},
                      BadCase{Document(R"x("javascript:alert(1)")x"), "privacy: not an http"},
                      BadCase{Document(R"("fb://page/1")"), "privacy: not an http"}, BadCase{Document("7"), "privacy"},
                      BadCase{Document(R"("https://x.example")", R"(, "blog": "https://y.example")"),
                              "unknown field \"blog\""},
                      BadCase{R"({"rateUs": "https://a.example"})", "missing \"moreGames\""},
                      BadCase{"[1, 2]", "links.json"}));

TEST(GameLinks, GoodDocumentKeepsEveryValue) {
    std::string error;
    // A scheme in capitals has to pass the link check and come back as written, not lower-cased.
    const std::optional<GameLinks> links = GameLinks::Parse(Document(R"("HTTP://P.example")"), "links.json", error);
    ASSERT_TRUE(links) << error;
    EXPECT_EQ(links->privacy, "HTTP://P.example");
    EXPECT_EQ(links->youtube, "mailto:pilot@example.org");
    EXPECT_EQ(links->facebookWeb, "https://h.example");
}

}  // namespace
}  // namespace starlane
