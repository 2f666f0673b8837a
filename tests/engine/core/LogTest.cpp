#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

}  // namespace
}  // namespace starlane
