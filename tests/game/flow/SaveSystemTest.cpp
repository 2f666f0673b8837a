#include "game/flow/SaveSystem.h"

#include "engine/storage/AtomicFile.h"
#include "engine/storage/NrbfReader.h"
#include "engine/storage/NrbfTestBytes.h"
#include "engine/storage/NrbfWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace starlane {
namespace {

using Status = SaveSystem::DecodeStatus;
constexpr std::string_view ReferenceLibrary = "gen, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

PlayerData Profile(std::function<void(PlayerData&)> change) {
    PlayerData data;
    change(data);
    return data;
}

void SetShips(PlayerData& data, std::vector<std::string> ships) {
    data.unlockedNaves = std::make_shared<std::vector<std::string>>(std::move(ships));
}

SaveSystem::Decoded DecodeString(const std::string& bytes) { return SaveSystem::Decode(test::AsBytes(bytes)); }

std::string FileText(const std::filesystem::path& path) {
    std::optional<std::vector<unsigned char>> bytes = AtomicFile::Read(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The reference files written by .NET load with the values their README lists.
TEST(SaveSystem, ReferenceFilesLoadWithTheirValues) {
    struct Case {
        const char* file;
        Status status;
        PlayerData expected;
    };
    const Case cases[] = {
        {"save/fresh.dat", Status::Profile, PlayerData()},
        {"save/shared-string.dat", Status::Profile, Profile([](PlayerData& d) {
             d.daysPlayed = 12, d.liga = 2, d.level = 4, d.sublevel = 1, d.killcounter = 37;
             d.firstLaunch = false, d.adsTrack = false, d.analyticsTrack = true;
             d.coins = 1234, d.racesPlayed = 29, d.playerName = "Ada", d.currentNave = "nave3";
             SetShips(d, {"nave0", "nave3", "nave5"});
         })},
        {"save/null-name-missing-current.dat", Status::Profile, Profile([](PlayerData& d) {
             d.playerName.reset(), d.coins = -5, d.currentNave = "nave7";
             SetShips(d, {"nave0", "nave2"});
         })},
        {"save/not-a-profile.dat", Status::NotAProfile, PlayerData()},
        // Members in reverse order, then members of other types the game does not know.
        {"storage/reordered-profile.dat", Status::Profile, Profile([](PlayerData& d) {
             d.daysPlayed = 9, d.liga = 1, d.level = 3, d.sublevel = 2, d.killcounter = 5;
             d.firstLaunch = false, d.adsTrack = true, d.analyticsTrack = false;
             d.coins = 77, d.racesPlayed = 8, d.playerName = "Bea", d.currentNave = "nave4";
             SetShips(d, {"nave0", "nave4"});
         })},
        // A ship list emptied by .NET keeps its capacity of 4: its array ends the file as a null run.
        {"storage/emptied-list.dat", Status::Profile, Profile([](PlayerData& d) {
             d.daysPlayed = 3, d.level = 1, d.firstLaunch = false, d.adsTrack = true, d.analyticsTrack = true;
             d.coins = 40, d.racesPlayed = 2, d.playerName = "Cy", d.currentNave = "nave0";
             SetShips(d, {});
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<unsigned char> bytes = test::LoadTestFile(c.file);
        SaveSystem::Decoded decoded = SaveSystem::Decode(bytes);
        ASSERT_EQ(decoded.status, c.status) << decoded.error;
        if (c.status == Status::Profile) {
            EXPECT_EQ(*decoded.data, c.expected);
        }
    }
}

// With the reference files' library name our writer gives the same bytes as .NET's formatter:
// records, ids, member order, the shared string and the null run of the list's spare capacity.
TEST(SaveSystem, WriterMatchesDotNetByteForByte) {
    for (const char* file : {"save/fresh.dat", "save/null-name-missing-current.dat"}) {
        SCOPED_TRACE(file);
        std::vector<unsigned char> reference = test::LoadTestFile(file);
        SaveSystem::Decoded decoded = SaveSystem::Decode(reference);
        ASSERT_EQ(decoded.status, Status::Profile) << decoded.error;
        EXPECT_EQ(SaveSystem::Encode(*decoded.data, ReferenceLibrary), std::string(reference.begin(), reference.end()));
    }
}

struct RoundTrip {
    const char* name;
    PlayerData data;
};

void PrintTo(const RoundTrip& trip, std::ostream* out) { *out << trip.name; }

class SaveSystemRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(SaveSystemRoundTrip, ReadsBackWhatItWrote) {
    const std::string bytes = SaveSystem::Encode(GetParam().data);
    SaveSystem::Decoded decoded = DecodeString(bytes);
    ASSERT_EQ(decoded.status, Status::Profile) << decoded.error;
    EXPECT_EQ(*decoded.data, GetParam().data);
}

std::vector<std::string> ManyShips() {
    std::vector<std::string> ships;
    for (int i = 0; i < 300; ++i) ships.push_back("nave" + std::to_string(i));
    return ships;
}

const RoundTrip RoundTrips[] = {
    {"Fresh", PlayerData()},
    {"NullName", Profile([](PlayerData& d) { d.playerName.reset(); })},
    {"UnicodeName", Profile([](PlayerData& d) { d.playerName = "Zo\xC3\xAB \xE6\x98\x9F \xF0\x9F\x9A\x80"; })},
    {"NameAbove127Bytes", Profile([](PlayerData& d) { d.playerName = std::string(200, 'x') + "\xC3\xA9"; })},
    {"EmptyName", Profile([](PlayerData& d) { d.playerName = ""; })},
    {"ManyShips", Profile([](PlayerData& d) {  // 300 ids in an array of 512: ObjectNullMultiple
         SetShips(d, ManyShips());
         d.currentNave = "nave299";
     })},
    {"CurrentShipInTheList", Profile([](PlayerData& d) {
         SetShips(d, {"nave0", "nave3", "nave5"});
         d.currentNave = "nave3";
     })},
    {"EmptyList", Profile([](PlayerData& d) { SetShips(d, {}); })},
    {"ExtremeCounters", Profile([](PlayerData& d) {
         d.daysPlayed = 2147483647, d.coins = -2147483647 - 1, d.level = 7, d.liga = 3;
         d.firstLaunch = false, d.adsTrack = false, d.analyticsTrack = false;
     })},
};

INSTANTIATE_TEST_SUITE_P(Profiles, SaveSystemRoundTrip, ::testing::ValuesIn(RoundTrips),
                         [](const ::testing::TestParamInfo<RoundTrip>& test) { return test.param.name; });

// A current ship that is also a list element is one string object: the array references it.
TEST(SaveSystem, CurrentShipInTheListIsWrittenOnce) {
    PlayerData data = Profile([](PlayerData& d) {
        SetShips(d, {"nave0", "nave3"});
        d.currentNave = "nave3";
    });
    const std::string bytes = SaveSystem::Encode(data);
    NrbfError error;
    std::optional<NrbfMessage> message = NrbfReader::Read(test::AsBytes(bytes), error);
    ASSERT_TRUE(message) << error.Describe();
    const NrbfObject* current = message->Root()->Member("currentNave")->AsObject();
    const NrbfObject* list = message->Root()->Member("unlockedNaves")->AsObject();
    const NrbfObject* array = list->Member("_items")->AsObject();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(array->elements[1].AsObject(), current);
    EXPECT_EQ(array->elements.size(), 4u);  // the capacity a growing list has
}

// A file with other members loads; the next save writes the thirteen members in file order.
TEST(SaveSystem, NextSaveWritesTheThirteenMembersInOrder) {
    SaveSystem::Decoded decoded = SaveSystem::Decode(test::LoadTestFile("storage/reordered-profile.dat"));
    ASSERT_EQ(decoded.status, Status::Profile) << decoded.error;
    const std::string bytes = SaveSystem::Encode(*decoded.data);
    NrbfError error;
    std::optional<NrbfMessage> message = NrbfReader::Read(test::AsBytes(bytes), error);
    ASSERT_TRUE(message) << error.Describe();
    std::vector<std::string> names;
    for (const NrbfMember& member : message->Root()->members) names.push_back(member.name);
    const std::vector<std::string> expected = {
        "daysPlayed",     "liga",  "level",       "sublevel",   "killcounter",   "firstLaunch", "adsTrack",
        "analyticsTrack", "coins", "racesPlayed", "playerName", "unlockedNaves", "currentNave"};
    EXPECT_EQ(names, expected);
}

// A PlayerData whose members cannot be a profile is damaged, with the member and byte named.
TEST(SaveSystem, UnusableMembersAreDamage) {
    struct Case {
        const char* name;
        std::function<void(NrbfWriter&)> write;
        const char* error;
    };
    using Member = NrbfWriter::MemberInfo;
    // A PlayerData with the given members and values; everything else is left out.
    auto profile = [](std::vector<Member> members, std::function<void(NrbfWriter&)> values) {
        return [members, values](NrbfWriter& w) {
            w.Header(1);
            w.Library(2, "lib");
            w.ClassWithMembersAndTypes(1, "PlayerData", members, 2);
            values(w);
            w.MessageEnd();
        };
    };
    const Member int32 = {"daysPlayed", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32};
    const Case cases[] = {
        {"missing member", profile({int32}, [](NrbfWriter& w) { w.Int32(1); }), "PlayerData has no member 'liga'"},
        {"wrong type",
         profile(
             {{"daysPlayed", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int64}},
             [](NrbfWriter& w) { w.Primitive(NrbfValue::MakePrimitive(NrbfPrimitiveType::Int64, std::int64_t{1})); }),
         "member 'daysPlayed' is not an Int32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NrbfWriter writer;
        c.write(writer);
        SaveSystem::Decoded decoded = DecodeString(writer.Bytes());
        EXPECT_EQ(decoded.status, Status::Damaged);
        EXPECT_NE(decoded.error.find(c.error), std::string::npos) << decoded.error;
        EXPECT_EQ(decoded.error.rfind("byte ", 0), 0u) << decoded.error;
    }
    // A ship list whose _size runs past its array.
    std::string bytes = SaveSystem::Encode(PlayerData());
    const std::string size = std::string("\x01\x00\x00\x00\x01\x00\x00\x00", 8);  // _size 1, _version 1
    const std::size_t at = bytes.find(size);
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 9;  // _size 9 in an array of 4
    SaveSystem::Decoded decoded = DecodeString(bytes);
    EXPECT_EQ(decoded.status, Status::Damaged);
    EXPECT_NE(decoded.error.find("_size"), std::string::npos) << decoded.error;
}

class SaveSystemFiles : public ::testing::Test {
protected:
    testing::TempFolder folder;
    Log log;
    SaveSystem saves{folder.Path(), log};

    void SetUp() override { log.SetEchoToStderr(false); }
    std::filesystem::path SavePath() const { return folder / "save.dat"; }
    std::filesystem::path BackupPath() const { return folder / "save.dat.bak"; }
};

TEST_F(SaveSystemFiles, FirstStartWritesAFreshFile) {
    std::optional<PlayerData> loaded = saves.LoadPlayer();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, PlayerData());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Saved File not found"));
    SaveSystem::Decoded onDisk = DecodeString(FileText(SavePath()));
    ASSERT_EQ(onDisk.status, Status::Profile);
    EXPECT_EQ(*onDisk.data, PlayerData());
}

// Not read as a profile, but not lost either: it is set aside before the saves of the next races.
TEST_F(SaveSystemFiles, ARootThatIsNoProfileGivesNothingAndOutlivesTheNextSaves) {
    std::vector<unsigned char> list = test::LoadTestFile("save/not-a-profile.dat");
    const std::string original(list.begin(), list.end());
    WriteText(SavePath(), original);

    EXPECT_FALSE(saves.LoadPlayer().has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "holds no profile (the root is an object of class System.Collections"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "kept as " + (folder / "save.dat.damaged-1").string()));
    ASSERT_TRUE(saves.Save(PlayerData()));
    ASSERT_TRUE(saves.Save(PlayerData()));
    EXPECT_EQ(FileText(folder / "save.dat.damaged-1"), original);
    EXPECT_EQ(DecodeString(FileText(SavePath())).data, PlayerData());
}

// A save file that cannot be read at all (here a folder in its place) counts as damaged: set
// aside, and the game goes on from the backup.
TEST_F(SaveSystemFiles, AFolderInPlaceOfTheSaveIsSetAsideAndTheBackupLoads) {
    PlayerData saved = Profile([](PlayerData& d) { d.coins = 30; });
    ASSERT_TRUE(saves.Save(saved));
    ASSERT_TRUE(saves.Save(saved));
    std::filesystem::remove(SavePath());
    std::filesystem::create_directory(SavePath());
    std::optional<PlayerData> loaded = saves.LoadPlayer();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, saved);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged (cannot read " + SavePath().string() + ": it is a folder)"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "save.dat.damaged-1"));
    EXPECT_EQ(DecodeString(FileText(SavePath())).data, saved);
}

// Each save keeps the one before as backup; a damaged save is set aside and the backup loaded.
TEST_F(SaveSystemFiles, DamagedFileIsKeptAsideAndTheBackupLoads) {
    PlayerData older = Profile([](PlayerData& d) { d.coins = 10; });
    PlayerData newer = Profile([](PlayerData& d) { d.coins = 20; });
    ASSERT_TRUE(saves.Save(older));
    ASSERT_TRUE(saves.Save(newer));
    const std::string damaged = FileText(SavePath()).substr(0, 300);  // cut short
    WriteText(SavePath(), damaged);

    std::optional<PlayerData> loaded = saves.LoadPlayer();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, older);
    EXPECT_EQ(FileText(folder / "save.dat.damaged-1"), damaged);
    EXPECT_EQ(DecodeString(FileText(SavePath())).data, older);  // the backup restored
    // The cut falls inside the ship list's class name, which starts at byte 263.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged (byte 263: member class name"));
    EXPECT_FALSE(log.Contains("Saved File not found"));
}

TEST_F(SaveSystemFiles, WhenBothAreDamagedBothAreKeptAndAFreshProfileStarts) {
    WriteText(SavePath(), "not a save file");
    WriteText(BackupPath(), std::string("\x00\x01", 2));
    std::optional<PlayerData> loaded = saves.LoadPlayer();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, PlayerData());
    EXPECT_EQ(FileText(folder / "save.dat.damaged-1"), "not a save file");
    EXPECT_EQ(FileText(folder / "save.dat.bak.damaged-1"), std::string("\x00\x01", 2));
    EXPECT_EQ(DecodeString(FileText(SavePath())).data, PlayerData());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a binary message"));
}

// A crash in the middle of a save leaves at most a partial temporary file: the save itself is
// whole, and the next save replaces the leftover.
TEST_F(SaveSystemFiles, CrashInMidSaveLosesNothing) {
    PlayerData saved = Profile([](PlayerData& d) { d.racesPlayed = 4; });
    ASSERT_TRUE(saves.Save(saved));
    const std::string whole = SaveSystem::Encode(Profile([](PlayerData& d) { d.racesPlayed = 5; }));
    WriteText(folder / "save.dat.tmp", whole.substr(0, whole.size() / 2));

    EXPECT_EQ(saves.LoadPlayer(), saved);
    PlayerData next = Profile([](PlayerData& d) { d.racesPlayed = 6; });
    ASSERT_TRUE(saves.Save(next));
    EXPECT_EQ(saves.LoadPlayer(), next);
    EXPECT_FALSE(std::filesystem::exists(folder / "save.dat.tmp"));
}

// A save that cannot be written reports it and leaves the old file as it was.
TEST_F(SaveSystemFiles, FailedSaveLeavesTheOldFile) {
    ASSERT_TRUE(saves.Save(PlayerData()));
    const std::string before = FileText(SavePath());
    std::filesystem::create_directory(folder / "save.dat.tmp");  // the temporary file cannot be made
    EXPECT_FALSE(saves.Save(Profile([](PlayerData& d) { d.coins = 99; })));
    EXPECT_EQ(FileText(SavePath()), before);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot save the profile"));
}

}  // namespace
}  // namespace starlane
