// Fuzz target of the training checkpoint reader (`starlane train --resume`).
//
// Any file must be restored or refused with an error naming the file, never a crash, a huge
// allocation or a sanitizer report. The trainer is the one `starlane train` builds (the game's
// layout, the training track); a checkpoint it restored it writes out again, and that copy is
// restored and written once more to the same bytes.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "app/TrainCommand.h"
#include "engine/agents/EvolutionTrainer.h"
#include "engine/agents/SceneArena.h"
#include "game/content/LevelData.h"
#include "game/content/TrainingTrack.h"

namespace {

starlane::EvolutionTrainer& Trainer() {
    static std::unique_ptr<starlane::EvolutionTrainer> trainer = [] {
        std::string error;
        std::optional<starlane::LevelData> level =
            starlane::LevelData::Load(starlane::TrainingTrack::DefaultLevelFile(), error);
        starlane::fuzz::Check(level.has_value());
        starlane::SceneArenaSettings arena;
        arena.behaviourName = "SpaceAgent";
        return std::make_unique<starlane::EvolutionTrainer>(
            starlane::TrainingRun{}.Layout(), starlane::EvolutionSettings{},
            starlane::SceneArena::Factory(starlane::TrainingTrack::Builder(*level), arena));
    }();
    return *trainer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using starlane::fuzz::Check;
    static const std::filesystem::path input = starlane::fuzz::ScratchPath("input.ckpt");
    static const std::filesystem::path first = starlane::fuzz::ScratchPath("first.ckpt");
    static const std::filesystem::path second = starlane::fuzz::ScratchPath("second.ckpt");
    starlane::fuzz::WriteInput(input, data, size);
    starlane::EvolutionTrainer& trainer = Trainer();
    const std::string error = trainer.LoadCheckpoint(input);
    if (!error.empty()) {
        Check(error.find(input.string()) != std::string::npos);
        return 0;
    }
    Check(trainer.SaveCheckpoint(first).empty());
    Check(trainer.LoadCheckpoint(first).empty());
    Check(trainer.SaveCheckpoint(second).empty());
    Check(starlane::fuzz::ReadAll(first) == starlane::fuzz::ReadAll(second));
    return 0;
}
