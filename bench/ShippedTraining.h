// The training set-up the opponents ship with (16-16 policy, 1500-step episodes on the training
// track), for the benchmarks that time its generations.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/agents/EvolutionTrainer.h"
#include "engine/agents/SceneArena.h"
#include "game/content/LevelData.h"
#include "game/content/ShipTemplates.h"
#include "game/content/TrainingTrack.h"

namespace starlane {

struct ShippedTraining {
    /// The training track's level; empty, with the benchmark marked skipped, when it cannot be read.
    static std::optional<LevelData> Level(benchmark::State& state) {
        std::string error;
        std::optional<LevelData> level = LevelData::Load(TrainingTrack::DefaultLevelFile(), error);
        if (!level) state.SkipWithError(error.c_str());
        return level;
    }

    /// A trainer on `threads` workers, `pairs` mirrored pairs per generation.
    static std::unique_ptr<EvolutionTrainer> Trainer(const LevelData& level, int threads, int pairs = 16) {
        SceneArenaSettings arena;
        arena.behaviourName = "SpaceAgent";
        arena.maxFixedSteps = 1500;
        EvolutionSettings settings;
        settings.threadCount = threads;
        settings.pairsPerGeneration = pairs;
        return std::make_unique<EvolutionTrainer>(
            PolicyLayout::Dense(ShipTemplates::ObservationCount, {16, 16}, Activation::Tanh, {3, 3}), settings,
            SceneArena::Factory(TrainingTrack::Builder(level), arena));
    }

    struct Generation {
        double wallSeconds = 0.0;
        std::int64_t agentSteps = 0;
    };

    /// Runs one generation of `trainer`: the wall time it took and the agent steps it played.
    static Generation Run(EvolutionTrainer& trainer) {
        const std::int64_t before = trainer.AgentSteps();
        const auto start = std::chrono::steady_clock::now();
        trainer.RunGeneration();
        Generation generation;
        generation.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        generation.agentSteps = trainer.AgentSteps() - before;
        return generation;
    }
};

}  // namespace starlane
