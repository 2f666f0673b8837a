/*
 * Runs the profile subcommand against a save file in the temporary folder and checks both what it
 * prints and what it leaves on disk. Show is fed prepared files and must leave the save as it
 * found it, while set and reset are followed by reading save.dat back through SaveSystem's
 * decoder. That way a write is judged by the stored profile, not by the command's own report.
 * Within a test the save carries over from one command to the next, so the order of the runs
 * matters.
 */
#include "app/ProfileCommand.h"

#include "engine/storage/AtomicFile.h"
#include "engine/storage/NrbfTestBytes.h"
#include "game/flow/SaveSystem.h"
#include "support/CommandLineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace starlane {
namespace {

class ProfileCommandTest : public testing::CommandLineFixture {
protected:
    // Runs `starlane --data-dir FOLDER profile ARGS...`.
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "profile");
        return CommandLineFixture::Run(std::move(args));
    }

    // A missing file is decoded as empty bytes and a failed decode yields a default PlayerData.
    // Both are recorded as failures first, so a caller that happens to expect defaults still
    // fails.
    PlayerData OnDisk() const {
        std::optional<std::vector<unsigned char>> bytes = AtomicFile::Read(folder / "save.dat");
        EXPECT_TRUE(bytes.has_value());
        SaveSystem::Decoded decoded = SaveSystem::Decode(bytes.value_or(std::vector<unsigned char>{}));
        EXPECT_EQ(decoded.status, SaveSystem::DecodeStatus::Profile) << decoded.error;
        return decoded.data.value_or(PlayerData());
    }
};

TEST_F(ProfileCommandTest, ShowPrintsTheMembersAsTextOrJson) {
    const std::string file = std::string(STARLANE_TEST_DATA_DIR) + "/save/shared-string.dat";
    ASSERT_EQ(Run({"show", "--file", file}), 0) << err.str();
    // The whole text is compared, which fixes the order of the members and their form: the names
    // are quoted, the list of ships is bare and joined by commas.
    EXPECT_EQ(out.str(),
              "daysPlayed: 12\nliga: 2\nlevel: 4\nsublevel: 1\nkillcounter: 37\nfirstLaunch: false\n"
              "adsTrack: false\nanalyticsTrack: true\ncoins: 1234\nracesPlayed: 29\nplayerName: \"Ada\"\n"
              "unlockedNaves: nave0,nave3,nave5\ncurrentNave: \"nave3\"\n");

    const std::string nullName = std::string(STARLANE_TEST_DATA_DIR) + "/save/null-name-missing-current.dat";
    ASSERT_EQ(Run({"show", "--json", "--file", nullName}), 0) << err.str();
    nlohmann::json shown = nlohmann::json::parse(out.str());
    // A null name has to stay a JSON null and not turn into an empty string.
    EXPECT_TRUE(shown["playerName"].is_null());
    EXPECT_EQ(shown["coins"], -5);
    EXPECT_EQ(shown["unlockedNaves"], nlohmann::json({"nave0", "nave2"}));
    // The JSON form has as many members as the text form above has lines.
    EXPECT_EQ(shown.size(), 13u);
}

TEST_F(ProfileCommandTest, ShowReportsFilesItCannotShowAndChangesNothing) {
    struct Case {
        const char* name;
        std::string content;  // empty: no file
        const char* error;
    };
    std::vector<unsigned char> list = test::LoadTestFile("save/not-a-profile.dat");
    // The third content is built from iterators, not from a C string, so zero bytes in the binary
    // file do not cut it short.
    const Case cases[] = {
        {"missing", "", "no save file"},
        {"damaged", "garbage", "is damaged: byte 0: not a binary message"},
        {"not a profile", std::string(list.begin(), list.end()), "holds no profile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts without a save, so the row with empty content really runs with no file.
        std::filesystem::remove(folder / "save.dat");
        if (!c.content.empty()) std::ofstream(folder / "save.dat", std::ios::binary) << c.content;
        EXPECT_EQ(Run({"show"}), 1);
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // message begins with the command's name.
        EXPECT_EQ(err.str().rfind("starlane profile show: ", 0), 0u) << err.str();
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
        EXPECT_EQ(std::filesystem::exists(folder / "save.dat"), !c.content.empty());
        // Showing a damaged save must not move it aside under a new name.
        EXPECT_FALSE(std::filesystem::exists(folder / "save.dat.damaged-1"));
    }

    // A folder in the place of the save exists but cannot be read as a file, and the message has
    // to give that reason.
    std::filesystem::remove(folder / "save.dat");
    std::filesystem::create_directory(folder / "save.dat");
    EXPECT_EQ(Run({"show"}), 1);
    EXPECT_EQ(err.str(), "starlane profile show: no save file: cannot read " + (folder / "save.dat").string() +
                             ": it is a folder\n");
}

TEST_F(ProfileCommandTest, SetChangesMembersByNameAndResetStartsOver) {
    // The name holds a two-byte UTF-8 letter and a space, both of which must survive. The space
    // also ends the hex escape in the literal, which would otherwise take in any hex digits that
    // follow.
    ASSERT_EQ(Run({"set", "coins=500", "firstLaunch=false", "unlockedNaves=nave0,nave3", "currentNave=nave3",
                   "playerName=Zo\xC3\xAB Q"}),
              0)
        << err.str();
    PlayerData saved = OnDisk();
    EXPECT_EQ(saved.coins, 500);
    EXPECT_FALSE(saved.firstLaunch);
    EXPECT_EQ(*saved.unlockedNaves, (std::vector<std::string>{"nave0", "nave3"}));
    EXPECT_EQ(saved.currentNave, "nave3");
    EXPECT_EQ(saved.playerName, "Zo\xC3\xAB Q");
    EXPECT_EQ(saved.daysPlayed, 1);  // untouched members keep their values

    // An empty value means a list with no ships, not a list holding one empty id.
    ASSERT_EQ(Run({"set", "unlockedNaves="}), 0) << err.str();
    EXPECT_TRUE(OnDisk().unlockedNaves->empty());

    ASSERT_EQ(Run({"reset"}), 0) << err.str();
    EXPECT_EQ(OnDisk(), PlayerData());
    EXPECT_TRUE(std::filesystem::exists(folder / "save.dat.bak"));
}

TEST_F(ProfileCommandTest, SetRefusesWrongArgumentsAndWritesNothing) {
    // This leaves a known save behind, with coins at 7 and level at its default 0, against which
    // each refusal is compared.
    ASSERT_EQ(Run({"set", "coins=7"}), 0) << err.str();
    // 2147483648 is one more than a signed 32-bit integer can hold, so it is refused like a word.
    // An empty id between two commas is refused too, unlike a wholly empty list.
    const struct {
        const char* assignment;
        const char* error;
    } cases[] = {
        {"coins=lots", "coins takes a whole number"},     {"coins=2147483648", "coins takes a whole number"},
        {"adsTrack=yes", "adsTrack takes true or false"}, {"unlockedNaves=nave0,,nave1", "comma-separated ship ids"},
        {"diamonds=5", "unknown member 'diamonds'"},      {"coins", "is not KEY=VALUE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        // The valid level=3 comes before the bad assignment. Were assignments saved one by one,
        // level would be 3 on disk afterwards; it must still be 0, so one bad argument cancels
        // them all.
        EXPECT_EQ(Run({"set", "level=3", c.assignment}), 1);
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
        EXPECT_EQ(OnDisk().coins, 7);
        EXPECT_EQ(OnDisk().level, 0);
    }
}

}  // namespace
}  // namespace starlane
