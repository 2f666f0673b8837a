/*
 * Checks that preferences survive being saved and loaded, and that a bad file never stops the
 * store from working. A test plays a restart by destroying one store and opening another on the
 * same path, so whatever the second one knows has come from the file. The log is shared by the
 * stores of a test and serves as evidence of which problems were reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PreferenceStore.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

// Each test gets its own temporary folder and log, so no file or message carries over from one
// test to the next.
class PreferenceStoreTest : public ::testing::Test {
protected:
    // Several tests provoke errors on purpose, and echoing those would clutter the test output.
    PreferenceStoreTest() { log.SetEchoToStderr(false); }
    std::filesystem::path File() const { return folder / PreferenceStore::FileName; }
    testing::TempFolder folder;
    Log log;
};

TEST_F(PreferenceStoreTest, SurvivesARestart) {
    {
        // The block ends without a Flush, so the values must have reached the file by the time the
        // store is destroyed.
        PreferenceStore store(log, File());
        store.SetInt("lastPosition", -1);
        store.SetFloat("volume", 0.25f);
        store.SetString("LastRewardTime", "2026-12-23T10:00:00.0000000+00:00");
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
    }
    PreferenceStore store(log, File());
    // The default of 5 differs from the stored -1, so a lost key could not pass for a kept one.
    EXPECT_EQ(store.GetInt("lastPosition", 5), -1);
    EXPECT_FLOAT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_EQ(store.GetString("LastRewardTime"), "2026-12-23T10:00:00.0000000+00:00");
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetInt("volume", 9), 9) << "reading a key as another type gives the default";
}

TEST_F(PreferenceStoreTest, CrashInMidWriteLeavesTheLastGoodCopy) {
    {
        PreferenceStore store(log, File());
        store.SetInt("activeShopPage", 2);
        ASSERT_TRUE(store.Flush());
    }
    // A crash while the next write was going on leaves a partial temporary file behind.
    {
        std::ofstream partial(AtomicFile::TempPath(File()), std::ios::binary);
        // The text breaks off inside a key, so a store that loaded this file by mistake could not
        // parse it.
        partial << "{\"activeShopPage\": {\"in";
    }
    PreferenceStore store(log, File());
    EXPECT_EQ(store.GetInt("activeShopPage"), 2);
    // The leftover temporary file must not block the next save either.
    store.SetInt("activeShopPage", 3);
    ASSERT_TRUE(store.Flush());
    PreferenceStore again(log, File());
    EXPECT_EQ(again.GetInt("activeShopPage"), 3);
}

TEST_F(PreferenceStoreTest, InvalidUtf8IsSavedWithReplacementCharacters) {
    {
        PreferenceStore store(log, File());
        store.SetString("playerName", "Z\xFFra");
        // The key ends in the first byte of a two-byte sequence that never comes.
        store.SetInt("k\xC3", 4);
        ASSERT_TRUE(store.Flush());
    }
    PreferenceStore store(log, File());
    EXPECT_EQ(store.GetString("playerName"), "Z\xEF\xBF\xBDra");
    // Keys are repaired like values, so after a restart the entry is found under the replaced
    // name.
    EXPECT_EQ(store.GetInt("k\xEF\xBF\xBD"), 4);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "damaged"));
}

TEST_F(PreferenceStoreTest, NumbersThatDoNotFitTheirTypeAreDamage) {
    // The first two are beyond the float range of about 3.4028e38, the next two are one past
    // either end of a 32-bit int, and the last is 2^64 - 1, which would turn into -1 if it were
    // simply cut to 32 bits.
    for (const char* text :
         {R"({"volume": {"float": 1e300}})", R"({"volume": {"float": -3.5e38}})", R"({"level": {"int": 2147483648}})",
          R"({"level": {"int": -2147483649}})", R"({"level": {"int": 18446744073709551615}})"}) {
        // Every text gets a fresh folder and log, so a file set aside or an error logged in an
        // earlier round cannot satisfy the checks of this one.
        testing::TempFolder here;
        const std::filesystem::path file = here / PreferenceStore::FileName;
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the store opens it.
        std::ofstream(file, std::ios::binary) << text;
        Log quiet;
        quiet.SetEchoToStderr(false);
        PreferenceStore store(quiet, file);
        EXPECT_FALSE(store.HasKey("volume") || store.HasKey("level")) << text;
        EXPECT_TRUE(quiet.Contains(LogLevel::Error, "is damaged")) << text;
    }
    // The largest values that fit are kept.
    std::ofstream(File(), std::ios::binary) << R"({"volume": {"float": 3.4e38}, "level": {"int": -2147483648}})";
    PreferenceStore store(log, File());
    EXPECT_FLOAT_EQ(store.GetFloat("volume"), 3.4e38f);
    EXPECT_EQ(store.GetInt("level", 1), -2147483648);
}

TEST_F(PreferenceStoreTest, ANonFiniteFloatIsLeftOutAndTheRestStaysReadable) {
    {
        PreferenceStore store(log, File());
        store.SetInt("activeShopPage", 2);
        // JSON has no way to write NaN or infinity, so putting them in the file would spoil the
        // good entries too.
        store.SetFloat("volume", std::nanf(""));
        store.SetFloat("pitch", -std::numeric_limits<float>::infinity());
        // Leaving out a value does not count as a failed save.
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"volume\" is not a finite number"));
    PreferenceStore store(log, File());
    EXPECT_FALSE(log.Contains(LogLevel::Error, "damaged"));
    EXPECT_EQ(store.GetInt("activeShopPage"), 2);
    EXPECT_FALSE(store.HasKey("volume") || store.HasKey("pitch"));
}

TEST_F(PreferenceStoreTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    {
        // The inner block closes the stream, so the bytes are on disk before the store reads them.
        std::ofstream damaged(File(), std::ios::binary);
        damaged << "\x01\x02 not json";
    }
    PreferenceStore store(log, File());
    EXPECT_FALSE(store.HasKey("lastPosition"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged"));
    std::filesystem::path aside(File().string() + ".damaged-1");
    ASSERT_TRUE(std::filesystem::exists(aside)) << "the damaged file is kept, never deleted";
    std::ifstream kept(aside, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    // The bytes must match exactly, so the file has to be moved as it is and not rewritten.
    EXPECT_EQ(content, "\x01\x02 not json");
}

TEST_F(PreferenceStoreTest, AFolderInPlaceOfTheFileIsReportedAndSetAside) {
    std::filesystem::create_directory(File());
    // A file inside makes the folder non-empty, which lets the end of the test prove that the
    // contents moved along with it.
    std::ofstream(File() / "inside.txt") << "kept";
    {
        PreferenceStore store(log, File());
        EXPECT_FALSE(store.HasKey("volume"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "(cannot read " + File().string() + ": it is a folder)"));
        store.SetFloat("volume", 0.5f);
        // Saving works again only because the folder has left the path that the store writes to.
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_TRUE(std::filesystem::exists(File().string() + ".damaged-1/inside.txt"));
    EXPECT_FLOAT_EQ(PreferenceStore(log, File()).GetFloat("volume"), 0.5f);
}

}  // namespace
}  // namespace starlane
