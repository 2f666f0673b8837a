/*
 * Trains small policies on PointArena and checks that training works, that it is exactly
 * repeatable, and that its state survives files. Each trainer is built from a layout, settings and
 * an arena factory, then advanced by RunGeneration or by Train, which also writes the outputs. The
 * repeat and resume tests compare floats for exact equality, so they depend on the fixed seed and
 * on identical settings.
 */
#include "engine/agents/EvolutionTrainer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PointArena.h"
#include "engine/agents/PolicyFile.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

using test::PointArena;

// Two inputs for a point's offset and two branches of three choices, as PointArena requires.
PolicyLayout PointLayout() { return PolicyLayout::Dense(2, {16}, Activation::Tanh, {3, 3}); }

// Twelve pairs per generation keep the tests short. The seed is fixed so that two trainers with
// these settings can be compared; only the thread count varies by argument.
EvolutionSettings QuickSettings(int threads = 1) {
    EvolutionSettings settings;
    settings.pairsPerGeneration = 12;
    settings.noiseDeviation = 0.1f;
    settings.learningRate = 0.05f;
    settings.threadCount = threads;
    settings.seed = 7;
    return settings;
}

// Every call makes a separate arena and ignores its argument, which is fine because PointArena has
// no data members.
ArenaFactory MakePointArena() {
    return [](int) { return std::make_unique<PointArena>(); };
}

// Fraction of targets reached by the most likely choices over episodes never seen in training.
double ArrivalRate(const Policy& policy) {
    int arrivals = 0;
    constexpr int Episodes = 100;
    for (int e = 0; e < Episodes; ++e) {
        // Actions are not sampled, so a policy gets the same score on every call, and the null
        // stats leave no observation record.
        arrivals += PointArena::Play(policy, 900000 + e, false, nullptr).arrivals;
    }
    // 100 episodes of 4 points give 400 targets, so a rate of 0.95 means 380 arrivals.
    return static_cast<double>(arrivals) / (Episodes * PointArena::PointCount);
}

TEST(EvolutionTrainer, SolvesPointArenaFromScratchAndReloadedModelDecidesAlike) {
    testing::TempFolder folder;
    EvolutionTrainer trainer(PointLayout(), QuickSettings(4), MakePointArena());
    // The starting rate must be taken before any generation runs.
    const double before = ArrivalRate(trainer.CurrentPolicy());
    for (int g = 0; g < 60; ++g) trainer.RunGeneration();
    const Policy& trained = trainer.CurrentPolicy();
    EXPECT_LT(before, 0.3);
    EXPECT_GT(ArrivalRate(trained), 0.95);
    EXPECT_GT(trainer.Curve().rows.back().meanReward, trainer.Curve().rows.front().meanReward + 1.0);

    const std::filesystem::path path = folder / "solved.policy";
    ASSERT_EQ(PolicyFile::Write(trained, path), "");
    // The reader is told the expected observation size and branches, so a file of another shape
    // would be refused.
    const PolicyReadResult loaded = PolicyFile::Read(path, 2, std::vector<int>{3, 3});
    ASSERT_TRUE(loaded.policy) << loaded.error;
    PolicyWorkspace workspace;
    AgentRandom random(3);
    for (int i = 0; i < 200; ++i) {
        // Each coordinate lies between -6 and 6, a little beyond the arena's starting range of 5.
        const std::vector<float> observation{(random.Uniform01() - 0.5f) * 12.0f, (random.Uniform01() - 0.5f) * 12.0f};
        std::vector<int> expected(2);
        std::vector<int> actual(2);
        trained.Decide(observation, expected, workspace);
        loaded.policy->Decide(observation, actual, workspace);
        ASSERT_EQ(expected, actual) << "observation " << observation[0] << ", " << observation[1];
    }
}

TEST(EvolutionTrainer, RepeatsForASeedWhateverTheThreadCount) {
    EvolutionTrainer one(PointLayout(), QuickSettings(1), MakePointArena());
    EvolutionTrainer four(PointLayout(), QuickSettings(4), MakePointArena());
    EvolutionSettings otherSeed = QuickSettings(1);
    otherSeed.seed = 8;
    EvolutionTrainer other(PointLayout(), otherSeed, MakePointArena());
    for (int g = 0; g < 5; ++g) {
        one.RunGeneration();
        four.RunGeneration();
        other.RunGeneration();
    }
    const std::span<const float> a = one.CurrentPolicy().Parameters();
    const std::span<const float> b = four.CurrentPolicy().Parameters();
    // Float sums depend on their order, so bit-equal parameters require results to be combined in
    // an order that does not depend on which thread finishes first. Three-iterator equal is enough
    // because both policies share one layout and thus one length.
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin()));
    const std::span<const float> c = other.CurrentPolicy().Parameters();
    // A different seed must change the result, which shows that the equality above is not trivial.
    EXPECT_FALSE(std::equal(a.begin(), a.end(), c.begin()));
    EXPECT_EQ(one.AgentSteps(), four.AgentSteps());
}

TEST(EvolutionTrainer, ResumedRunContinuesExactlyAsAnUninterruptedOne) {
    testing::TempFolder folder;
    const std::filesystem::path checkpoint = folder / "resume.ckpt";
    EvolutionTrainer straight(PointLayout(), QuickSettings(), MakePointArena());
    for (int g = 0; g < 6; ++g) straight.RunGeneration();

    {
        // The scope destroys this trainer before the resumed one is built, so the checkpoint file
        // is all that links them.
        EvolutionTrainer first(PointLayout(), QuickSettings(), MakePointArena());
        for (int g = 0; g < 3; ++g) first.RunGeneration();
        ASSERT_EQ(first.SaveCheckpoint(checkpoint), "");
    }
    EvolutionTrainer resumed(PointLayout(), QuickSettings(), MakePointArena());
    ASSERT_EQ(resumed.LoadCheckpoint(checkpoint), "");
    EXPECT_EQ(resumed.Generation(), 3);
    for (int g = 0; g < 3; ++g) resumed.RunGeneration();

    const std::span<const float> a = straight.CurrentPolicy().Parameters();
    const std::span<const float> b = resumed.CurrentPolicy().Parameters();
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin()));
    // The input scale has its own accessor, so equal parameters alone would not show that it was
    // restored.
    const std::span<const float> scaleA = straight.CurrentPolicy().InputScale();
    const std::span<const float> scaleB = resumed.CurrentPolicy().InputScale();
    EXPECT_TRUE(std::equal(scaleA.begin(), scaleA.end(), scaleB.begin()));
    // Three rows come from the checkpoint and three from the generations run after it.
    ASSERT_EQ(resumed.Curve().rows.size(), 6u);
    EXPECT_EQ(resumed.Curve().rows[5].agentSteps, straight.Curve().rows[5].agentSteps);
    EXPECT_EQ(resumed.Curve().rows[5].meanReward, straight.Curve().rows[5].meanReward);
}

TEST(EvolutionTrainer, RefusesABrokenCheckpointAndKeepsItsState) {
    testing::TempFolder folder;
    const std::filesystem::path checkpoint = folder / "broken.ckpt";
    EvolutionTrainer source(PointLayout(), QuickSettings(), MakePointArena());
    source.RunGeneration();
    ASSERT_EQ(source.SaveCheckpoint(checkpoint), "");
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(checkpoint));

    // This checkpoint is whole, but its hidden layer has 16 units against 8 here, so only the
    // layout can be the reason for refusal.
    EvolutionTrainer wider(PolicyLayout::Dense(2, {8}, Activation::Tanh, {3, 3}), QuickSettings(), MakePointArena());
    EXPECT_NE(wider.LoadCheckpoint(checkpoint).find("another layout"), std::string::npos);

    EvolutionTrainer target(PointLayout(), QuickSettings(), MakePointArena());
    const std::vector<float> before(target.CurrentPolicy().Parameters().begin(),
                                    target.CurrentPolicy().Parameters().end());
    // The cuts range from a few bytes to a file that lacks just its last byte.
    for (const std::size_t keep : {std::size_t{4}, std::size_t{40}, size / 2, size - 1}) {
        std::filesystem::resize_file(checkpoint, keep);
        const std::string error = target.LoadCheckpoint(checkpoint);
        EXPECT_NE(error, "") << "kept " << keep << " bytes";
        EXPECT_NE(error.find(checkpoint.string()), std::string::npos) << error;
        // The source had finished one generation, so 0 shows that nothing of the broken file was
        // taken over, not even the counter.
        EXPECT_EQ(target.Generation(), 0);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), target.CurrentPolicy().Parameters().begin()));
        // The full file is restored after each cut; otherwise growing it from 4 to 40 bytes would
        // pad it with zeros instead of keeping real data.
        ASSERT_EQ(source.SaveCheckpoint(checkpoint), "");
    }
}

TEST(EvolutionTrainer, TrainWritesModelCurveAndPlot) {
    testing::TempFolder folder;
    TrainingOutputs outputs;
    outputs.model = folder / "out.policy";
    outputs.curveCsv = folder / "out.csv";
    outputs.curvePng = folder / "out.png";
    outputs.checkpoint = folder / "out.ckpt";
    // Five is not a multiple of two, so the run also covers an end that falls between periodic
    // saves.
    outputs.saveEveryGenerations = 2;
    const std::filesystem::path progress = folder / "progress.txt";
    std::FILE* progressFile = std::fopen(progress.string().c_str(), "w+");
    ASSERT_NE(progressFile, nullptr);
    outputs.progress = progressFile;

    EvolutionTrainer trainer(PointLayout(), QuickSettings(), MakePointArena());
    EXPECT_EQ(trainer.Train(5, outputs), "");
    // Closing flushes the buffered progress text, which is read back from disk below.
    std::fclose(progressFile);

    EXPECT_TRUE(PolicyFile::Read(outputs.model, 2, std::vector<int>{3, 3}).policy);
    std::ifstream csv(outputs.curveCsv);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(csv, line)) lines.push_back(line);
    // One header and five generations.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "generation,agent_steps,mean_reward,best_reward,elapsed_seconds");
    // rfind with position 0 is a prefix test: the last row must start with generation 5 and the
    // trainer's total steps.
    EXPECT_EQ(lines[5].rfind("5," + std::to_string(trainer.AgentSteps()) + ",", 0), 0u) << lines[5];

    std::ifstream png(outputs.curvePng, std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    // Bytes 1 to 3 of the PNG signature are the letters PNG; byte 0 is not a letter.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");

    std::string text(static_cast<std::size_t>(std::filesystem::file_size(progress)), '\0');
    std::ifstream bar(progress, std::ios::binary);
    bar.read(text.data(), static_cast<std::streamsize>(text.size()));
    EXPECT_NE(text.find("5/5"), std::string::npos) << text;
    EXPECT_NE(text.find("steps " + std::to_string(trainer.AgentSteps())), std::string::npos) << text;
    // The first newline found is also the last character, so there is exactly one.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "Finish ends the single redrawn line";

    // A second Train call on a trainer resumed from the checkpoint runs only what is missing.
    EvolutionTrainer resumed(PointLayout(), QuickSettings(), MakePointArena());
    ASSERT_EQ(resumed.LoadCheckpoint(outputs.checkpoint), "");
    // The progress file is already closed, so its pointer must not be used again.
    outputs.progress = nullptr;
    // The argument is a total, not an increment: the resumed trainer stops at generation 7 and its
    // curve has 7 rows.
    EXPECT_EQ(resumed.Train(7, outputs), "");
    EXPECT_EQ(resumed.Generation(), 7);
    EXPECT_EQ(resumed.Curve().rows.size(), 7u);
}

}  // namespace
}  // namespace starlane
