#include "app/PlayCommand.h"

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/storage/AtomicFile.h"
#include "game/flow/SaveSystem.h"
#include "support/PngFile.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

class PlayScriptTest : public ::testing::Test {
protected:
    testing::TempFolder folder;

    ScriptOutcome RunText(const std::string& text) {
        {
            std::ofstream file(folder / "script.json");
            file << text;
        }
        ScriptRun run;
        run.script = folder / "script.json";
        run.driver.shotFolder = folder / "shots";
        AppOptions options;
        options.dataDir = (folder / "data").string();
        options.seed = 3;
        return RunScript(run, options);
    }

    PlayerData OnDisk() const {
        std::optional<std::vector<unsigned char>> bytes = AtomicFile::Read(folder / "data" / SaveSystem::SaveFileName);
        EXPECT_TRUE(bytes.has_value()) << "no save file";
        SaveSystem::Decoded decoded = SaveSystem::Decode(bytes.value_or(std::vector<unsigned char>{}));
        EXPECT_EQ(decoded.status, SaveSystem::DecodeStatus::Profile) << decoded.error;
        return decoded.data.value_or(PlayerData());
    }
};

// The real game, headless, from its first scene: the loading bar, the consent question of a new
// player, the start menu, the tutorial's race flown through the joystick, the results with the
// collect, and continue into level 1; the profile reaches the disk at each step.
TEST_F(PlayScriptTest, AScriptedRaceReachesTheResultsAndTheSaveFile) {
    ScriptOutcome outcome = RunText(R"([
        {"expect": {"scene": 0}},
        {"until": {"page": "StartMenu", "hidden": "LoadingPage"}, "timeout": 5},
        {"expect": {"scene": 0, "profile": {"racesPlayed": 0, "firstLaunch": true, "level": 0}, "visible": "Accept all"}},
        {"tap": "Accept all"},
        {"tap": "OK"},
        {"expect": {"saved": {"firstLaunch": false, "analyticsTrack": true}}},
        {"pilot": "follow"},
        {"tap": "Play"},
        {"expect": {"page": "Play", "visible": "Play"}},
        {"wait": 1.1},
        {"expect": {"hidden": "Play"}},
        {"until": {"page": "LevelWin"}, "timeout": 120},
        {"shot": "results.png", "name": "Results"},
        {"expect": {"profile": {"racesPlayed": 1, "level": 1, "sublevel": 0}, "saved": {"racesPlayed": 1, "level": 1},
                    "visible": ["Results", "CollectButton"], "hidden": "Continue",
                    "text": {"ResultsBanner": "You won!"}}},
        {"tap": "CollectButton"},
        {"wait": 1.5},
        {"expect": {"visible": "Continue", "hidden": "CollectButton"}},
        {"tap": "Continue"},
        {"until": {"page": "StartMenu"}, "timeout": 5},
        {"expect": {"scene": 2, "profile": {"racesPlayed": 1, "level": 1, "sublevel": 0}}}
    ])");
    ASSERT_EQ(outcome.status, ScriptOutcome::Status::Passed) << outcome.message;
    EXPECT_GT(outcome.gameSeconds, 15.0) << "the whole tutorial track (1800 units) was flown";
    const PlayerData saved = OnDisk();
    EXPECT_EQ(saved.racesPlayed, 1);
    EXPECT_EQ(saved.level, 1) << "the tutorial won";
    EXPECT_EQ(saved.sublevel, 0);
    EXPECT_GE(saved.coins, 10) << "the collect credited at least the ten of the bonus";
    ASSERT_EQ(outcome.shots.size(), 1u);
    EXPECT_EQ(outcome.shots[0].title, "Results");
    EXPECT_EQ(outcome.shots[0].page, "LevelWin");
    EXPECT_EQ(outcome.shots[0].file, folder / "shots" / "results.png");
    testing::Png png = testing::ReadPng(folder / "shots" / "results.png");
    EXPECT_EQ(png.width, 540);
    EXPECT_EQ(png.height, 960);
}

// A failed check stops the run with exit code 3 and the step's place; a malformed script is
// refused before the game starts, with exit code 1.
TEST_F(PlayScriptTest, FailuresNameTheFileLineAndStep) {
    const std::string file = (folder / "script.json").string();
    ScriptOutcome failed = RunText("[\n  {\"wait\": 1},\n  {\"expect\": {\"page\": \"Shop\"}}\n]");
    EXPECT_EQ(failed.ExitCode(), 3);
    EXPECT_EQ(failed.message, file + ":3: step 2 (expect): page is StartMenu, expected Shop");

    ScriptOutcome malformed = RunText("[\n  {\"wait\": 0.1},\n  {\"tap\": 7}\n]");
    EXPECT_EQ(malformed.ExitCode(), 1);
    EXPECT_EQ(malformed.message, file + ":3: step 2: tap: expected a non-empty text, got 7");
    EXPECT_EQ(malformed.frames, 0);
}

// Through the command line: the exit status says passed (0), a failed check (3) or a script that
// cannot run (1), and a failure is one line naming the file, the line and the step.
TEST_F(PlayScriptTest, TheCommandExitsWithTheOutcomesStatus) {
    const std::string file = (folder / "script.json").string();
    const struct {
        const char* text;
        int status;
        std::string error;
    } cases[] = {
        {R"([{"wait": 1}, {"expect": {"page": "StartMenu"}}])", 0, ""},
        {"[{\"wait\": 1},\n {\"expect\": {\"page\": \"Shop\"}}]", 3,
         "starlane play: " + file + ":2: step 2 (expect): page is StartMenu, expected Shop\n"},
        {R"([{"wait": "soon"}])", 1,
         "starlane play: " + file + ":1: step 1: wait: expected a number of game seconds, got \"soon\"\n"},
    };
    for (const auto& c : cases) {
        std::ofstream(folder / "script.json") << c.text;
        std::ostringstream out;
        std::ostringstream err;
        const int status = CommandLine(out, err).Run(
            {"--data-dir", (folder / "data").string(), "play", "--headless", "--script", file});
        EXPECT_EQ(status, c.status) << c.text << "\n" << err.str();
        EXPECT_EQ(err.str(), c.error) << c.text;
    }
}

// The lines of each group of a scene's list ("StartMenu", "on every page", ...), by group.
std::map<std::string, std::vector<std::string>> Groups(const std::string& listed, const std::string& scene) {
    std::map<std::string, std::vector<std::string>> groups;
    std::istringstream lines(listed);
    std::string line;
    bool inScene = false;
    std::string group;
    while (std::getline(lines, line)) {
        if (line.rfind("scene ", 0) == 0) inScene = line.rfind(scene, 0) == 0;
        if (!inScene) continue;
        if (line.rfind("    ", 0) == 0) {
            groups[group].push_back(line.substr(4));
        } else if (line.rfind("  ", 0) == 0) {
            group = line.substr(2, line.find(':') == std::string::npos ? std::string::npos : line.find(':') - 2);
        }
    }
    return groups;
}

bool Lists(const std::vector<std::string>& lines, const std::string& name, const std::string& label) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind(name + " ", 0) == 0 && (label.empty() || line.find("\"" + label + "\"") != std::string::npos);
    });
}

// Per page the elements a finger can press there, with their labels; the consent question that
// a new player sees over every page is listed once; pop-ups by their path.
TEST(PlayListUi, ListsTheTappableElementsOfEachPageWithTheirLabels) {
    const std::string listed = ListUi();
    std::map<std::string, std::vector<std::string>> level = Groups(listed, "scene 2 ");
    EXPECT_TRUE(Lists(level["StartMenu"], "PlayButton", "Play")) << listed;
    EXPECT_TRUE(Lists(level["StartMenu"], "ConfigButton", "Settings")) << listed;
    EXPECT_TRUE(Lists(level["Play"], "Joystick", "")) << listed;
    EXPECT_TRUE(Lists(level["LevelWin"], "ContinueButton", "Continue")) << listed;
    EXPECT_TRUE(Lists(level["on every page"], "ConsentAcceptButton", "Accept all")) << listed;
    EXPECT_FALSE(Lists(level["StartMenu"], "ConsentAcceptButton", "")) << "listed once, not per page";
    EXPECT_FALSE(Lists(level["Play"], "PlayButton", "")) << "only what the page shows";
    const std::vector<std::string>& elsewhere = level["elsewhere (shown by the game when needed)"];
    EXPECT_TRUE(std::any_of(elsewhere.begin(), elsewhere.end(), [](const std::string& line) {
        return line.find("/ExitPopUp/") != std::string::npos;
    })) << listed;
}

}  // namespace
}  // namespace starlane
