/*
 * Turns a run description into a configured evolution trainer, runs it and reports the figures.
 * The command's callback fills in the seed and calls RunTraining(), which picks the track builder,
 * loads a checkpoint if one is given, trains, and measures the result against the counts the
 * trainer started with. Problems travel back as text in `error`, and the callback turns them into
 * a CLI error. The side files' paths are derived from the model path by the same functions for
 * writing and for printing.
 */
#include "app/TrainCommand.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/agents/EvolutionTrainer.h"
#include "engine/agents/SceneArena.h"
#include "game/content/ShipTemplates.h"
#include "game/content/TrainingTrack.h"

namespace starlane {

namespace {
// Swaps the last extension for the suffix and keeps the folder: runs/a.policy with .ckpt gives
// runs/a.ckpt. Models in one folder that differ only in extension therefore share their side
// files.
std::filesystem::path Beside(const std::filesystem::path& out, const std::string& suffix) {
    std::filesystem::path path = out;
    path.replace_filename(out.stem().string() + suffix);
    return path;
}
}  // namespace

std::filesystem::path CurveCsvPath(const std::filesystem::path& out) { return Beside(out, ".curve.csv"); }
std::filesystem::path CurvePngPath(const std::filesystem::path& out) { return Beside(out, ".curve.png"); }
std::filesystem::path CheckpointPath(const std::filesystem::path& out) { return Beside(out, ".ckpt"); }

PolicyLayout TrainingRun::Layout() const {
    return PolicyLayout::Dense(ShipTemplates::ObservationCount, hidden, Activation::Tanh, {3, 3});
}

// Each pair stands for two candidates. The product starts from a 64-bit 2 so that it is computed
// in 64 bits throughout. With the default settings and five opponents it is 2 * 16 * 5 * 1500 =
// 240,000.
std::int64_t TrainingRun::StepsPerGeneration() const {
    return std::int64_t{2} * pairsPerGeneration * TrainingTrack::OpponentCount * episodeSteps;
}

// Rounds the division up: at 240,000 steps per generation, 30,000,000 steps give 125 generations
// and 30,000,001 give 126. Zero steps still give one generation. The pairs and the episode steps
// must be positive, or this divides by zero.
int TrainingRun::Generations() const {
    const std::int64_t perGeneration = StepsPerGeneration();
    return static_cast<int>(std::max<std::int64_t>(1, (steps + perGeneration - 1) / perGeneration));
}

// The early returns leave every figure at 0; the command reads zero generations together with an
// error as training that did not run.
TrainingResult RunTraining(const TrainingRun& run, std::string& error) {
    TrainingResult result;
    // Without a level file every episode flies a training track generated from its own seed.
    ArenaBuilder builder = TrainingTrack::GeneratedBuilder();
    if (!run.levelFile.empty()) {
        std::optional<LevelData> level = LevelData::Load(run.levelFile, error);
        if (!level) return result;
        if (!level->trainingMode) {
            error = "level file '" + run.levelFile.string() + "' is not a training track (trainingMode is false)";
            return result;
        }
        builder = TrainingTrack::Builder(*level);
    }

    SceneArenaSettings arena;
    arena.behaviourName = "SpaceAgent";
    arena.maxFixedSteps = run.episodeSteps;
    EvolutionSettings settings;
    settings.threadCount = std::max(1, run.workers);
    settings.seed = run.seed;
    settings.pairsPerGeneration = run.pairsPerGeneration;
    // The trainer is built with this run's layout before the checkpoint is loaded, so a resumed
    // run has to be described with its layout too.
    EvolutionTrainer trainer(run.Layout(), settings, SceneArena::Factory(builder, arena));
    if (!run.resume.empty()) {
        error = trainer.LoadCheckpoint(run.resume);
        if (!error.empty()) return result;
    }
    // A resumed trainer already has generations and steps behind it. These starting values are
    // subtracted later so that the result covers this run alone.
    const int startGeneration = trainer.Generation();
    const std::int64_t startSteps = trainer.AgentSteps();
    // A bare file name has an empty parent path, and then there is no folder to create.
    if (!run.out.parent_path().empty()) std::filesystem::create_directories(run.out.parent_path());
    TrainingOutputs outputs{run.out, CurveCsvPath(run.out), CurvePngPath(run.out), CheckpointPath(run.out)};
    outputs.progress = run.progress;

    const auto started = std::chrono::steady_clock::now();
    // Train() is given the generation number to reach, not a count: resuming at 125 with 125 more
    // to run passes 250.
    error = trainer.Train(startGeneration + run.Generations(), outputs);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.generations = trainer.Generation() - startGeneration;
    result.idleShare = trainer.IdleShare();
    result.agentSteps = trainer.AgentSteps() - startSteps;
    const std::vector<LearningCurveRow>& rows = trainer.Curve().rows;
    // Row n of the curve is taken as generation n, counted from 0, so the row at startGeneration
    // is the first one of this run. If no row was added, both rewards stay 0.
    if (rows.size() > static_cast<std::size_t>(startGeneration)) {
        result.firstMeanReward = rows[static_cast<std::size_t>(startGeneration)].meanReward;
        result.lastMeanReward = rows.back().meanReward;
    }
    return result;
}

void AddTrainCommand(CLI::App& app, const AppOptions& options) {
    auto run = std::make_shared<TrainingRun>();
    // hardware_concurrency() may return 0 when the number of cores is unknown, hence the lower
    // bound of one worker.
    run->workers = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    CLI::App* train = app.add_subcommand(
        "train",
        "Trains the opponents' policy on the training track (evolution strategies, one world per worker); "
        "writes the model, its learning curve as CSV and PNG beside it, and a checkpoint to resume from");
    train->add_option("--out", run->out, "Model file to write (curve: <stem>.curve.csv/.png, checkpoint: <stem>.ckpt)")
        ->capture_default_str();
    train->add_option("--steps", run->steps, "Agent decisions to train for, rounded up to whole generations")
        ->capture_default_str();
    train->add_option("--workers", run->workers, "Worker threads (default: the machine's cores)")
        ->check(CLI::PositiveNumber);
    train->add_option("--resume", run->resume, "Checkpoint to continue from (its run's layout)")
        ->check(CLI::ExistingFile);
    train
        ->add_option("--level-file", run->levelFile,
                     "One training track for every episode (default: a track generated afresh for each episode)")
        ->check(CLI::ExistingFile);
    train->add_option("--episode-steps", run->episodeSteps, "Fixed steps of one evaluation episode (0.02 s each)")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    // The seed of the weights, the noise and the episodes is the global --seed, which may also
    // follow the subcommand (`train --seed 7`).
    train->callback([run, &options] {
        // Read here and not at registration, because the global options have their parsed values
        // only once the callback runs. `options` is captured by reference and must live until
        // then.
        run->seed = options.seed;
        std::string error;
        std::fprintf(stderr, "training %d generations of %lld agent steps on %d workers, seed %llu\n",
                     run->Generations(), static_cast<long long>(run->StepsPerGeneration()), run->workers,
                     static_cast<unsigned long long>(run->seed));
        TrainingResult result = RunTraining(*run, error);
        // Stops at once if nothing was trained. An error after at least one generation lets the
        // figures print first and is thrown at the end, so the exit code still reports it.
        if (result.generations == 0 && !error.empty()) throw CLI::RuntimeError(error, 1);
        std::printf("trained %d generations, %lld agent steps in %.1f s (%.0f steps per second)\n", result.generations,
                    static_cast<long long>(result.agentSteps), result.seconds,
                    result.seconds > 0.0 ? static_cast<double>(result.agentSteps) / result.seconds : 0.0);
        std::printf("workers idle %.1f %% of the time, waiting for the last episodes of a generation\n",
                    100.0 * result.idleShare);
        std::printf("mean episode reward: %.3f in the first generation, %.3f in the last\n", result.firstMeanReward,
                    result.lastMeanReward);
        std::printf("model: %s\ncurve: %s, %s\ncheckpoint: %s\n", run->out.string().c_str(),
                    CurveCsvPath(run->out).string().c_str(), CurvePngPath(run->out).string().c_str(),
                    CheckpointPath(run->out).string().c_str());
        if (!error.empty()) throw CLI::RuntimeError(error, 1);
    });
}

}  // namespace starlane
