#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/storage/AtomicFile.h"
#include "support/CommandLineFixture.h"
#include "support/ScopedEnvironment.h"

namespace starlane {
namespace {

class CommandLineTest : public testing::CommandLineFixture {
protected:
    std::string Write(const std::string& name, const std::string& content) {
        std::ofstream(folder / name, std::ios::binary) << content;
        return (folder / name).string();
    }
};

// Every command's failure reaches standard error as one line naming the command and the file,
// with a non-zero status, whatever the command or the kind of fault.
TEST_F(CommandLineTest, EveryCommandsFailureIsPrintedWithTheCommandAndTheFile) {
    const std::string broken = Write("broken.json", "{");
    const std::string numberName = Write("number-name.json", R"({"name": 5})");
    const std::string junkPolicy = Write("junk.policy", "not a model");
    const std::string outPolicy = (folder / "out.policy").string();
    const struct {
        std::vector<std::string> args;
        std::string begins;
        std::string mentions;
    } cases[] = {
        {{"race", "--headless", "--level-file", broken}, "starlane race: ", broken},
        {{"fly", "--headless", "--level-file", broken}, "starlane fly: ", broken},
        {{"train", "--level-file", broken, "--out", outPolicy}, "starlane train: ", broken},
        {{"race", "--headless", "--pilot", "policy", "--policy", junkPolicy},
         "starlane race: ",
         "policy file '" + junkPolicy + "'"},
        {{"screenshot", "--scene", "99"}, "starlane screenshot: no scene with build index 99\n", ""},
        {{"race", "--headless", "--level-file", numberName}, "starlane race: ", numberName},
        // What a library throws inside a command (here the folder of --out under a plain file)
        // is printed too, never an abort.
        {{"train", "--out", broken + "/out.policy"}, "starlane train: ", broken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        EXPECT_EQ(Run(c.args), 1);
        EXPECT_EQ(err.str().rfind(c.begins, 0), 0u) << err.str();
        EXPECT_NE(err.str().find(c.mentions), std::string::npos) << err.str();
        EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << "one line: " << err.str();
    }
    EXPECT_FALSE(std::filesystem::exists(outPolicy));

    EXPECT_NE(Run({"race", "--level-file", (folder / "none.json").string()}), 0);
    EXPECT_NE(err.str().find("none.json"), std::string::npos) << err.str();
}

// Without a display SDL would open its offscreen driver and the game would run unseen forever.
TEST_F(CommandLineTest, PlayWithoutADisplaySaysSoAndSuggestsTheHeadlessCommands) {
    testing::ScopedEnvironment environment;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) environment.Set(name, std::nullopt);
    EXPECT_EQ(Run({"play"}), 1);
    EXPECT_EQ(err.str().rfind("starlane play: no display found", 0), 0u) << err.str();
    for (const char* suggestion : {"`play --headless`", "`race --headless`", "`screenshot`"}) {
        EXPECT_NE(err.str().find(suggestion), std::string::npos) << err.str();
    }
}

// `train` seeds its run with the global --seed, before or after the subcommand.
TEST_F(CommandLineTest, TrainTakesTheGlobalSeed) {
    auto train = [&](std::vector<std::string> seedFirst, std::vector<std::string> seedAfter, const std::string& name) {
        std::vector<std::string> args = std::move(seedFirst);
        for (const char* arg : {"train", "--steps", "1", "--episode-steps", "20", "--workers", "2", "--out"})
            args.emplace_back(arg);
        args.push_back((folder / name).string());
        args.insert(args.end(), seedAfter.begin(), seedAfter.end());
        EXPECT_EQ(Run(args), 0) << err.str();
        return AtomicFile::Read(folder / name).value_or(std::vector<unsigned char>{});
    };
    const std::vector<unsigned char> before = train({"--seed", "7"}, {}, "before.policy");
    const std::vector<unsigned char> after = train({}, {"--seed", "7"}, "after.policy");
    const std::vector<unsigned char> other = train({"--seed", "8"}, {}, "other.policy");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before, after);
    EXPECT_NE(before, other);
}

}  // namespace
}  // namespace starlane
