#include "engine/storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

#include "support/TempFolder.h"

namespace starlane {
namespace {

// What cannot be read comes back as an error that names the file and the reason, never as an
// exception (a folder in the file's place made the stream throw from its buffer).
TEST(AtomicFile, ReadReportsWhatCannotBeReadWithTheFileAndTheReason) {
    testing::TempFolder folder;
    std::filesystem::create_directory(folder / "save.dat");
    const struct {
        std::filesystem::path path;
        std::string error;
    } cases[] = {
        {folder / "save.dat", "cannot read " + (folder / "save.dat").string() + ": it is a folder"},
        {folder / "none.dat", "cannot open " + (folder / "none.dat").string() + ": No such file or directory"},
        {"/dev/null", "cannot read /dev/null: it is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::string error;
        EXPECT_EQ(AtomicFile::Read(c.path, &error), std::nullopt);
        EXPECT_EQ(error, c.error);
    }
}

TEST(AtomicFile, ReadReturnsEveryByte) {
    testing::TempFolder folder;
    std::string content(200000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 % 251);
    std::ofstream(folder / "big.dat", std::ios::binary) << content;
    const std::optional<std::vector<unsigned char>> read = AtomicFile::Read(folder / "big.dat");
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(read->begin(), read->end()), content);
}

// The reason of a failed replacement is the rename's own, not that of the clean-up after it.
TEST(AtomicFile, WriteOverAFolderSaysWhyAndLeavesNoTemporaryFile) {
    testing::TempFolder folder;
    const std::filesystem::path target = folder / "prefs.json";
    std::filesystem::create_directory(target);
    std::ofstream(target / "inside.txt") << "kept";
    EXPECT_EQ(AtomicFile::Write(target, "{}", true), "cannot replace " + target.string() + ": Is a directory");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPath(target)));
    EXPECT_TRUE(std::filesystem::exists(target / "inside.txt"));
}

// The written hook hears of each replacement that succeeded, after the new bytes are in place,
// and of no failed one (the web build syncs the browser's storage there).
TEST(AtomicFile, WrittenHookHearsOfEverySuccessfulWriteOnly) {
    testing::TempFolder folder;
    std::vector<std::pair<std::filesystem::path, std::string>> heard;
    AtomicFile::SetWrittenHook([&](const std::filesystem::path& path) {
        std::optional<std::vector<unsigned char>> now = AtomicFile::Read(path);
        heard.emplace_back(path, now ? std::string(now->begin(), now->end()) : "");
    });
    std::filesystem::create_directory(folder / "taken");
    EXPECT_EQ(AtomicFile::Write(folder / "a.dat", "one", true), "");
    EXPECT_NE(AtomicFile::Write(folder / "taken", "lost", false), "");
    EXPECT_EQ(AtomicFile::Write(folder / "a.dat", "two", false), "");
    AtomicFile::SetWrittenHook({});
    EXPECT_EQ(AtomicFile::Write(folder / "a.dat", "three", false), "");
    const std::vector<std::pair<std::filesystem::path, std::string>> expected = {{folder / "a.dat", "one"},
                                                                                 {folder / "a.dat", "two"}};
    EXPECT_EQ(heard, expected);
}

}  // namespace
}  // namespace starlane
