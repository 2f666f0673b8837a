/*
 * Drives the analytics system through a World and checks what ends up in its event list and in a
 * file of JSON lines. Events pass two gates, initialisation and consent, and one that fails either
 * is neither listed nor written. Past both, an event is kept in memory and, when the world has a
 * data folder, appended to the file there. Tests that touch the disk use a temporary folder of
 * their own and read the file back line by line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/device/Analytics.h"
#include "engine/scene/World.h"
#include "support/TempFolder.h"
#include "support/UiWorld.h"

namespace starlane {
namespace {

// A file that cannot be opened gives an empty list, so the callers assert the line count before
// they index into it.
std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The data folder is what makes a world write its events to disk; the quiet settings alone leave
// them in memory.
WorldSettings InFolder(const testing::TempFolder& folder) {
    WorldSettings settings = testing::QuietWorldSettings();
    settings.dataFolder = folder.Path();
    return settings;
}

TEST(Analytics, FileHoldsOneJsonLinePerEvent) {
    testing::TempFolder folder;
    {
        // The world lives in an inner scope, so it is destroyed before the file is read back.
        World world(InFolder(folder));
        Analytics& analytics = world.GetSystem<Analytics>();
        analytics.Initialize();
        analytics.SetConsent(true);
        analytics.ProgressionEvent(ProgressionStatus::Start, "3");
        world.RunFrames(30);
        analytics.ProgressionEvent(ProgressionStatus::Complete, "4", 2);
    }
    const std::vector<std::string> lines = Lines(folder / Analytics::FileName);
    ASSERT_EQ(lines.size(), 2u);
    const nlohmann::json start = nlohmann::json::parse(lines[0]);
    const nlohmann::json complete = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(start["event"], "progression");
    EXPECT_EQ(start["status"], "Start");
    EXPECT_EQ(start["progression"], "3");
    EXPECT_FALSE(start.contains("score"));
    EXPECT_EQ(complete["status"], "Complete");
    EXPECT_EQ(complete["progression"], "4");
    EXPECT_EQ(complete["score"], 2);
    EXPECT_EQ(complete["frame"], 30);
    // RunFrames was given no step, so 30 frames making 0.5 seconds means 1/60 of a second per
    // frame.
    EXPECT_NEAR(complete["seconds"].get<double>(), 0.5, 1e-9);
}

TEST(Analytics, LaterSessionsAppendAndOddTextStaysOneLine) {
    testing::TempFolder folder;
    for (int session = 0; session < 2; ++session) {
        World world(InFolder(folder));
        Analytics& analytics = world.GetSystem<Analytics>();
        analytics.Initialize();
        analytics.Initialize();  // a second initialisation changes nothing
        analytics.SetConsent(true);
        // The text holds a raw line break, quotes and a byte that is not valid UTF-8. The break
        // has to be escaped, or one event would take two lines; the JSON library's default dump
        // throws on the bad byte, so it needs handling before or during output.
        analytics.ProgressionEvent(ProgressionStatus::Start, "line\nbreak \"quoted\" \xFF");
    }
    const std::vector<std::string> lines = Lines(folder / Analytics::FileName);
    ASSERT_EQ(lines.size(), 2u);
    // Ten characters cover "line", the break and "break" (4 + 1 + 5); what became of the bad byte
    // is left open.
    EXPECT_EQ(nlohmann::json::parse(lines[1])["progression"].get<std::string>().substr(0, 10), "line\nbreak");
}

TEST(Analytics, EventsBeforeInitialisationAreDroppedWithAWarning) {
    testing::TempFolder folder;
    World world(InFolder(folder));
    Analytics& analytics = world.GetSystem<Analytics>();
    // Consent is granted here so that the missing initialisation is the one reason for the drop.
    analytics.SetConsent(true);
    analytics.ProgressionEvent(ProgressionStatus::Start, "0");
    EXPECT_TRUE(analytics.Events().empty());
    EXPECT_TRUE(world.GetLog().Contains(LogLevel::Warning, "before Initialize"));
    EXPECT_FALSE(std::filesystem::exists(folder / Analytics::FileName));
}

TEST(Analytics, WorldWithoutDataFolderKeepsEventsInMemory) {
    World world(testing::QuietWorldSettings());
    Analytics& analytics = world.GetSystem<Analytics>();
    analytics.Initialize();
    analytics.SetConsent(true);
    analytics.ProgressionEvent(ProgressionStatus::Complete, "1", 5);
    ASSERT_EQ(analytics.Events().size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(analytics.Events()[0])["score"], 5);
    EXPECT_TRUE(analytics.FilePath().empty());
    EXPECT_EQ(analytics.WrittenCount(), 0) << "kept in memory, not written";
}

// Without the player's consent nothing is written or kept, not even an empty file; withdrawing it
// stops what follows.
TEST(Analytics, NothingIsSentWithoutConsent) {
    testing::TempFolder folder;
    World world(InFolder(folder));
    Analytics& analytics = world.GetSystem<Analytics>();
    analytics.Initialize();
    EXPECT_FALSE(analytics.HasConsent()) << "no consent until the game grants it";
    analytics.ProgressionEvent(ProgressionStatus::Start, "0");
    EXPECT_TRUE(analytics.Events().empty());
    EXPECT_FALSE(std::filesystem::exists(folder / Analytics::FileName));

    analytics.SetConsent(true);
    analytics.ProgressionEvent(ProgressionStatus::Start, "1");
    analytics.SetConsent(false);
    analytics.ProgressionEvent(ProgressionStatus::Complete, "2", 1);
    const std::vector<std::string> lines = Lines(folder / Analytics::FileName);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["progression"], "1");
    EXPECT_EQ(analytics.Events().size(), 1u);
    // The two drops are "0", sent before consent, and "2", sent after it was withdrawn. Withdrawal
    // does not erase "1", which stays both in memory and in the file.
    EXPECT_EQ(analytics.DroppedWithoutConsent(), 2);
    EXPECT_EQ(analytics.WrittenCount(), 1);
}

}  // namespace
}  // namespace starlane
