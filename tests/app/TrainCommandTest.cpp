/*
 * Trains very small policies for real and checks the outcome through the returned result and the
 * files written beside the model. The tests share one small configuration and change only what
 * they examine: the number of generations, the checkpoint to resume from, the number of workers or
 * a bad input. Errors come back in a string, where empty means success, so each run is followed by
 * a look at it. The model, curve and checkpoint paths all derive from the output path, which is
 * why a resumed run uses the same one.
 */
#include "app/TrainCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/agents/BehaviourParameters.h"
#include "engine/scene/World.h"
#include "game/content/ShipTemplates.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

// A tiny run: short episodes, few pairs, two workers (CI may have two cores).
TrainingRun TinyRun(const std::filesystem::path& out, int generations) {
    TrainingRun run;
    run.out = out;
    run.workers = 2;
    run.seed = 3;
    run.episodeSteps = 400;
    run.pairsPerGeneration = 4;
    run.hidden = {8};
    // The length of a run is set in steps, so the wanted generations are converted here, after the
    // settings above are in place.
    run.steps = run.StepsPerGeneration() * generations;
    run.progress = nullptr;
    return run;
}

TEST(TrainCommand, ShortRunFromScratchImprovesTheMeanReward) {
    testing::TempFolder folder;
    const std::filesystem::path out = folder.Path() / "tiny.policy";
    std::string error;
    TrainingResult result = RunTraining(TinyRun(out, 8), error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(result.generations, 8);
    // The seed is fixed in TinyRun, so this margin does not depend on a new random draw at every
    // run.
    EXPECT_GT(result.lastMeanReward, result.firstMeanReward + 1.0);

    // The outputs beside the model: a loadable policy, the curve with one row per generation.
    World world;
    BehaviourParameters& behaviour = *ShipTemplates::MakeOpponent(world, {}).GetComponent<BehaviourParameters>();
    // Loading into the behaviour of a real opponent ship shows that the model fits the game, not
    // merely that a file was written.
    EXPECT_EQ(behaviour.LoadPolicy(out), "");
    std::ifstream csv(CurveCsvPath(out));
    int lines = 0;
    for (std::string line; std::getline(csv, line);) ++lines;
    EXPECT_EQ(lines, 9) << "header and 8 generations";
    EXPECT_TRUE(std::filesystem::exists(CurvePngPath(out)));
    EXPECT_TRUE(std::filesystem::exists(CheckpointPath(out)));
}

TEST(TrainCommand, ResumeGoesOnFromTheCheckpoint) {
    testing::TempFolder folder;
    const std::filesystem::path out = folder.Path() / "tiny.policy";
    std::string error;
    RunTraining(TinyRun(out, 2), error);
    ASSERT_TRUE(error.empty()) << error;
    // The steps of a resumed run count only what is added. It therefore reports 1 generation,
    // while the curve holds the header, the 2 earlier rows and the new one, 4 lines in all.
    TrainingRun more = TinyRun(out, 1);
    more.resume = CheckpointPath(out);
    TrainingResult resumed = RunTraining(more, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(resumed.generations, 1);
    std::ifstream csv(CurveCsvPath(out));
    int lines = 0;
    for (std::string line; std::getline(csv, line);) ++lines;
    EXPECT_EQ(lines, 4) << "the resumed curve keeps the first two generations";
}

std::string FileBytes(const std::filesystem::path& path) {
    // Binary mode keeps the bytes unchanged on every platform. A file that cannot be opened gives
    // an empty string, which callers have to check for, since two empty strings would compare
    // equal.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Episodes land on whichever worker is free, on generated tracks: the model must not tell.
TEST(TrainCommand, OneTwoAndThreeWorkersWriteTheSameModelBytes) {
    testing::TempFolder folder;
    std::vector<std::string> models;
    for (int workers : {1, 2, 3}) {
        // Each worker count writes to its own file, so every model compared comes from its own
        // run.
        TrainingRun run = TinyRun(folder.Path() / ("w" + std::to_string(workers) + ".policy"), 2);
        run.workers = workers;
        run.pairsPerGeneration = 5;  // ten episodes: no worker count divides the work evenly
        std::string error;
        RunTraining(run, error);
        ASSERT_TRUE(error.empty()) << error;
        models.push_back(FileBytes(run.out));
        ASSERT_FALSE(models.back().empty());
    }
    EXPECT_TRUE(models[0] == models[1]) << "2 workers differ from 1";
    EXPECT_TRUE(models[0] == models[2]) << "3 workers differ from 1";
}

TEST(TrainCommand, RefusesBadInputsWithAClearError) {
    testing::TempFolder folder;
    const std::filesystem::path race = std::filesystem::path(STARLANE_ASSETS_DIR) / "levels/level1.json";
    struct Case {
        std::filesystem::path level;
        std::filesystem::path resume;
        std::string mentions;
    };
    std::ofstream(folder.Path() / "junk.ckpt") << "not a checkpoint";
    // An empty path stands for an input that is not given, so each row has a single bad input: a
    // race level that is no training track, a level file that does not exist, and a checkpoint
    // with foreign content.
    for (const Case& c : {Case{race, {}, "not a training track"}, Case{folder.Path() / "none.json", {}, "none.json"},
                          Case{{}, folder.Path() / "junk.ckpt", "junk.ckpt"}}) {
        TrainingRun run = TinyRun(folder.Path() / "x.policy", 1);
        run.levelFile = c.level;
        run.resume = c.resume;
        std::string error;
        TrainingResult result = RunTraining(run, error);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // A refusal must come before any training, so no generation is counted and no model
        // appears.
        EXPECT_EQ(result.generations, 0);
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "x.policy"));
    }
}

}  // namespace
}  // namespace starlane
