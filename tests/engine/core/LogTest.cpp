#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/TempFolder.h"

namespace starlane {
namespace {

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each run starts its own log; the one before stays as "<file>.1", and only one generation is kept.
TEST(Log, ANewLogFileKeepsThePreviousRunsLog) {
    testing::TempFolder folder;
    const std::filesystem::path path = folder / "starlane.log";
    for (const char* run : {"first run", "second run", "third run"}) {
        Log log;
        log.SetEchoToStderr(false);
        log.SetFile(path);
        log.Warning(run);
    }
    EXPECT_EQ(FileText(path), "[warning] third run\n");
    EXPECT_EQ(Log::PreviousFilePath(path), folder / "starlane.log.1");
    EXPECT_EQ(FileText(folder / "starlane.log.1"), "[warning] second run\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "starlane.log.2"));
}

// A run that writes past the cap keeps its earlier lines as the previous log and goes on in a
// fresh file, so the disk never holds much more than twice the cap.
TEST(Log, ARunPastTheCapStartsTheFileAnew) {
    testing::TempFolder folder;
    const std::filesystem::path path = folder / "starlane.log";
    Log log;
    log.SetEchoToStderr(false);
    log.SetFile(path);
    log.SetFileCap(100);
    for (int i = 0; i < 10; ++i) log.Info("line " + std::to_string(i) + " of the run");  // 25 bytes each
    // Lines 0-3 fill 100 bytes, line 4 passes the cap and ends that file; 5-9 pass it again.
    EXPECT_EQ(FileText(path), "");
    EXPECT_EQ(FileText(Log::PreviousFilePath(path)).substr(0, 25), "[info] line 5 of the run\n");
    log.Info("after");
    EXPECT_EQ(FileText(path), "[info] after\n");
    EXPECT_LE(std::filesystem::file_size(Log::PreviousFilePath(path)), 125u);
}

}  // namespace
}  // namespace starlane
