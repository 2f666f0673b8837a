/*
 * Checks how script text becomes a Script: what Parse refuses and in which words, what it stores
 * for each kind of step, and how Load treats files. Parse and Load both return an optional and
 * describe a failure through the error string, so the tests look at the optional first and then at
 * the text or the steps. Messages begin with the source name given by the caller, which for Load
 * is the file's path. The driver that plays the steps takes no part here.
 */
#include "game/sim/Script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempFolder.h"

namespace starlane {
namespace {

// The error is only the beginning of the expected message, so a case may leave out its tail.
struct MalformedCase {
    const char* text;
    const char* error;
};

// Every malformed script is refused with the file, the line, the step (from 1) and what is wrong.
TEST(Script, MalformedStepsNameTheFileAndTheStep) {
    const MalformedCase cases[] = {
        {"[{\"wait\": 1},", "s.json:1:14: not valid JSON: unexpected end of input"},
        {"[\n  {\"wait\": 1},\n  {\"wait\" 2}\n]", "s.json:3:11: not valid JSON: unexpected number literal"},
        {"{\"wait\": 1}", "s.json:1: expected a list of steps"},
        {"[1]", "s.json:1: step 1: expected an object with one action, got 1"},
        {"[\n  {\"wait\": 1},\n\n  {\"wait\": -1}\n]", "s.json:4: step 2: wait: expected 0 to 3600"},
        {"[{\"tap\": \"a,[\\\"b\"},\n {\"tap\": \"c\"}, {\"x\": 1}]", "s.json:2: step 3: no action"},
        {"[{\"wait\": 1}, {}]", "s.json:1: step 2: no action"},
        {"[{\"wait\": 1, \"tap\": \"Go\"}]", "s.json:1: step 1: more than one action (wait and tap)"},
        {"[{\"walk\": 1}]", "s.json:1: step 1: no action"},
        {"[{\"wait\": -1}]", "s.json:1: step 1: wait: expected 0 to 3600 game seconds, got -1"},
        {"[{\"wait\": 1e9}]", "s.json:1: step 1: wait: expected 0 to 3600 game seconds"},
        {"[{\"wait\": \"1\"}]", "s.json:1: step 1: wait: expected a number of game seconds, got \"1\""},
        {"[{\"wait\": 1, \"timeout\": 2}]", "s.json:1: step 1: unknown key \"timeout\" for wait"},
        {"[{\"until\": {\"page\": \"Shopp\"}}]", "s.json:1: step 1: until.page: no page \"Shopp\""},
        {"[{\"until\": {\"page\": \"Shop\"}, \"timeout\": \"long\"}]",
         "s.json:1: step 1: timeout: expected a number of game seconds"},
        {"[{\"until\": {}}]", "s.json:1: step 1: until: expected a condition object"},
        {"[{\"until\": {\"colour\": 1}}]", "s.json:1: step 1: until: unknown condition \"colour\""},
        {"[{\"expect\": {\"scene\": -1}}]", "s.json:1: step 1: expect.scene: expected a build index from 0"},
        {"[{\"expect\": {\"profile\": {\"coins\": \"7\"}}}]",
         "s.json:1: step 1: expect.profile.coins: expected a whole number, got \"7\""},
        {"[{\"expect\": {\"profile\": {\"coins\": 3000000000}}}]",
         "s.json:1: step 1: expect.profile.coins: expected a whole number"},
        {"[{\"expect\": {\"profile\": {\"diamonds\": 7}}}]",
         "s.json:1: step 1: expect.profile: no profile member \"diamonds\""},
        {"[{\"expect\": {\"saved\": {\"firstLaunch\": 1}}}]",
         "s.json:1: step 1: expect.saved.firstLaunch: expected true or false, got 1"},
        {"[{\"expect\": {\"saved\": {\"unlockedNaves\": [\"nave0\", 1]}}}]",
         "s.json:1: step 1: expect.saved.unlockedNaves: expected a list of ship ids"},
        {"[{\"expect\": {\"text\": {\"Coins\": true}}}]",
         "s.json:1: step 1: expect.text.Coins: expected a text or a whole number, got true"},
        {"[{\"expect\": {\"visible\": []}}]", "s.json:1: step 1: expect.visible: expected an element name or a list"},
        {"[{\"expect\": {\"hidden\": [\"A\", \"\"]}}]",
         "s.json:1: step 1: expect.hidden[1]: expected a non-empty text"},
        {"[{\"tap\": \"\"}]", "s.json:1: step 1: tap: expected a non-empty text"},
        {"[{\"tap\": \"Go\", \"timeout\": -0.5}]", "s.json:1: step 1: timeout: expected 0 to 3600 game seconds"},
        {"[{\"tap\": \"Go\", \"name\": \"x\"}]", "s.json:1: step 1: unknown key \"name\" for tap"},
        {"[{\"swipe\": \"List\"}]", "s.json:1: step 1: swipe: \"by\" must be [x, y]"},
        {"[{\"swipe\": \"List\", \"by\": [-1.5, 0]}]", "s.json:1: step 1: swipe: \"by\" must be [x, y]"},
        {"[{\"swipe\": \"List\", \"by\": [0.5, 0], \"seconds\": 0}]",
         "s.json:1: step 1: swipe: \"seconds\" must be above 0"},
        {"[{\"swipe\": \"List\", \"by\": [0.5, 0], \"timeout\": 1}]",
         "s.json:1: step 1: unknown key \"timeout\" for swipe"},
        {"[{\"key\": \"Esc\"}]", "s.json:1: step 1: key: no key \"Esc\""},
        {"[{\"key\": \"None\"}]", "s.json:1: step 1: key: no key \"None\""},
        {"[{\"pilot\": \"autopilot\"}]", "s.json:1: step 1: pilot: expected idle, follow or policy, got \"autopilot\""},
        {"[{\"shot\": \"menu.jpg\"}]", "s.json:1: step 1: shot: the picture's file must end in .png"},
        {"[{\"shot\": \"menu.png\", \"name\": 3}]", "s.json:1: step 1: name: expected a non-empty text, got 3"},
    };
    for (const MalformedCase& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::Parse(c.text, "s.json", error)) << c.text;
        // With position 0, rfind can match only at the very start, so the result is 0 when the
        // message begins with the expected text and npos otherwise.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n  gave: " << error;
    }
}

TEST(Script, StepsKeepTheirArgumentsAndDefaults) {
    const char* text = R"([
        {"wait": 2.5},
        {"until": {"page": "LevelWin", "scene": 2}},
        {"until": {"visible": "Collect", "hidden": ["ExitPopUp"]}, "timeout": 90},
        {"tap": "Start race"},
        {"tap": "Continue", "timeout": 2},
        {"key": "Escape"},
        {"pilot": "policy"},
        {"shot": "pages/menu.png", "name": "Start menu"},
        {"expect": {"profile": {"coins": 17, "firstLaunch": false, "playerName": null},
                    "saved": {"unlockedNaves": ["nave0"]}, "text": {"Coins": 17, "Place": "1st"}}}
    ])";
    std::string error;
    std::optional<Script> script = Script::Parse(text, "s.json", error);
    ASSERT_TRUE(script) << error;
    // Fatal, because the checks below index up to s[8].
    ASSERT_EQ(script->steps.size(), 9u);
    const std::vector<ScriptStep>& s = script->steps;
    EXPECT_EQ(s[0].kind, ScriptStep::Kind::Wait);
    // The field seconds serves several kinds of step: the length of a wait, and the timeout of an
    // until or a tap.
    EXPECT_DOUBLE_EQ(s[0].seconds, 2.5);
    EXPECT_EQ(s[1].condition.page, GameManager::PageState::LevelWin);
    EXPECT_EQ(s[1].condition.scene, 2);
    // This until step names no timeout, so it gets the default; the next one gives 90 and keeps
    // it.
    EXPECT_DOUBLE_EQ(s[1].seconds, Script::DefaultUntilSeconds);
    // "visible" was given as a single name and "hidden" as a list; both are stored as lists.
    EXPECT_EQ(s[2].condition.visible, std::vector<std::string>{"Collect"});
    EXPECT_EQ(s[2].condition.hidden, std::vector<std::string>{"ExitPopUp"});
    EXPECT_DOUBLE_EQ(s[2].seconds, 90.0);
    EXPECT_EQ(s[3].target, "Start race");
    EXPECT_DOUBLE_EQ(s[3].seconds, 0.0) << "a tap waits for nothing unless told";
    EXPECT_DOUBLE_EQ(s[4].seconds, 2.0);
    EXPECT_EQ(s[5].key, KeyCode::Escape);
    EXPECT_EQ(s[6].pilot, Pilot::Policy);
    // A shot keeps its file in target, the field where a tap keeps its element, and its optional
    // name in title.
    EXPECT_EQ(s[7].target, "pages/menu.png");
    EXPECT_EQ(s[7].title, "Start menu");
    const ScriptCondition& expect = s[8].condition;
    ASSERT_EQ(expect.profile.size(), 3u);
    // The members are written in alphabetical order (coins, firstLaunch, playerName), so these
    // indices hold whether the parser keeps the written order or sorts.
    EXPECT_EQ(expect.profile[0].first, "coins");
    EXPECT_EQ(expect.profile[0].second, 17);
    // A null is kept as a value to compare with, not taken as a member left out.
    EXPECT_TRUE(expect.profile[2].second.is_null());
    ASSERT_EQ(expect.text.size(), 2u);
    // The number 17 is stored as the text "17", because it will be compared with what an element
    // shows.
    EXPECT_EQ(expect.text[0], (std::pair<std::string, std::string>{"Coins", "17"}));
    // The step's text is written out again in compact form: the space after the colon in the
    // script is gone.
    EXPECT_EQ(s[0].text, "{\"wait\":2.5}");
}

// Page names are the screen controller's own (GameManager::PageStateName, tested there).
TEST(Script, NamesOfKeysGoBothWays) {
    // Relies on the key codes running from 0 to Count without gaps; Count itself is the end mark
    // and is not tried.
    for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(Script::ParseKey(Script::KeyName(key)), key) << Script::KeyName(key);
    }
    // The loop would also pass if two names were swapped in both directions, so two spellings are
    // fixed here.
    EXPECT_EQ(Script::ParseKey("Escape"), KeyCode::Escape);
    EXPECT_EQ(Script::ParseKey("RightArrow"), KeyCode::RightArrow);
}

TEST(Script, FilesThatCannotBeScriptsAreRefusedUnread) {
    testing::TempFolder folder;
    std::string error;
    EXPECT_FALSE(Script::Load(folder / "missing.json", error));
    EXPECT_EQ(error, (folder / "missing.json").string() + ": no such script file");
    // The path exists, so this is a different case from the missing file above.
    EXPECT_FALSE(Script::Load(folder.Path(), error)) << "a folder";
    {
        // The block closes the stream, which writes out its buffer before Load opens the file.
        std::ofstream big(folder / "big.json");
        // The two brackets bring the file to 1048578 bytes, two above the limit. The content is
        // valid JSON, so a syntax error cannot be what stops it.
        big << "[" << std::string(Script::MaxFileBytes, ' ') << "]";
    }
    EXPECT_FALSE(Script::Load(folder / "big.json", error));
    // Searches inside the message, because only this part of it is checked.
    EXPECT_NE(error.find("larger than the 1048576 bytes"), std::string::npos) << error;
    {
        std::ofstream good(folder / "good.json");
        good << R"([{"wait": 1}])";
    }
    std::optional<Script> script = Script::Load(folder / "good.json", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->source, (folder / "good.json").string());
}

}  // namespace
}  // namespace starlane
