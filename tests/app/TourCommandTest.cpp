/*
 * Runs the scripted tour of the game and checks the pictures and the index.json it leaves in its
 * output folder. The pages the tour must show are not listed by hand: they are collected from a
 * level scene loaded in a separate world and compared with the pages named in the index. A second
 * test gives the tour a script that fails partway and expects an exit code, a message locating the
 * step, and no index.
 */
#include "app/TourCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

#include "engine/scene/World.h"
#include "game/content/GameScenes.h"
#include "game/core/SceneIndex.h"
#include "game/flow/GameManager.h"
#include "game/sim/Script.h"
#include "support/PngFile.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

// The pages a level scene has (those with a root object).
std::set<std::string> LevelPages() {
    WorldSettings settings;
    settings.logToStderr = false;
    World world(settings);
    GameScenes::Register(world);
    world.LoadScene(SceneIndex::OfLevel(1));
    world.Frame();
    std::set<std::string> pages;
    GameManager* game = GameManager::Instance(world);
    if (!game) return pages;
    for (int i = 0; i < GameManager::PageCount; ++i) {
        const auto state = static_cast<GameManager::PageState>(i);
        // Nothing in the game raises the level-finish event, so no race ends on the game-over page.
        if (state == GameManager::PageState::GameOver) continue;
        // A page without a root object cannot be shown and is left out. The names come from
        // PageStateName so that they can be matched with the page entries of the index.
        if (game->PageObject(state)) pages.insert(GameManager::PageStateName(state));
    }
    return pages;
}

// The tour shows every page of the game, one picture each, listed in index.json in the order
// taken, and keeps away from the player's own data folder.
TEST(Tour, PicturesEveryPageAndListsThem) {
    testing::TempFolder folder;
    TourRun run;
    run.out = folder / "tour";
    run.width = 135;
    run.height = 240;
    AppOptions options;
    // This folder is never created by the test, so its existence at the end would mean that the
    // tour had used it.
    options.dataDir = (folder / "player").string();
    ScriptOutcome outcome = RunTour(run, options);
    ASSERT_EQ(outcome.status, ScriptOutcome::Status::Passed) << outcome.message;

    std::ifstream file(folder / "tour" / "index.json");
    const nlohmann::json index = nlohmann::json::parse(file);
    ASSERT_TRUE(index.is_array());
    ASSERT_EQ(index.size(), outcome.shots.size());
    std::set<std::string> shown;
    std::set<std::string> files;
    std::set<int> scenes;
    for (const nlohmann::json& entry : index) {
        // Reading with at throws when a key is missing, so an incomplete entry fails the test
        // instead of passing as a null value.
        const std::string name = entry.at("file").get<std::string>();
        EXPECT_FALSE(entry.at("name").get<std::string>().empty()) << name;
        testing::Png png = testing::ReadPng(folder / "tour" / name);
        EXPECT_EQ(png.width, 135) << name;
        EXPECT_EQ(png.height, 240) << name;
        shown.insert(entry.at("page").get<std::string>());
        files.insert(name);
        scenes.insert(entry.at("scene").get<int>());
    }
    // The set drops repeated names, so equal sizes mean that no two entries share a file.
    EXPECT_EQ(files.size(), index.size()) << "one file per picture";
    // The check goes one way only: the tour may show more than these pages, but not fewer.
    for (const std::string& page : LevelPages()) EXPECT_TRUE(shown.count(page)) << "the tour never shows " << page;
    EXPECT_TRUE(scenes.count(SceneIndex::FirstScene)) << "the loading bar and the tutorial of the first scene";
    EXPECT_TRUE(scenes.count(SceneIndex::BonusLevel)) << "the bonus level";
    EXPECT_FALSE(std::filesystem::exists(folder / "player")) << "the player's data folder was used";
}

TEST(Tour, AFailingTourWritesNoIndex) {
    testing::TempFolder folder;
    {
        // The inner scope closes the stream, which flushes the script to disk before the tour
        // reads it.
        std::ofstream script(folder / "tour.json");
        script << R"([{"shot": "a.png"}, {"expect": {"page": "Shop"}}])";
    }
    TourRun run;
    run.out = folder / "out";
    run.script = folder / "tour.json";
    ScriptOutcome outcome = RunTour(run, AppOptions());
    EXPECT_EQ(outcome.ExitCode(), 3);
    EXPECT_NE(outcome.message.find("tour.json:1: step 2 (expect): page is"), std::string::npos) << outcome.message;
    EXPECT_FALSE(std::filesystem::exists(folder / "out" / "index.json"));
}

}  // namespace
}  // namespace starlane
