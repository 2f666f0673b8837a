/*
 * Trains a policy by trying mirrored random changes to its weights, ranking the episode rewards
 * and moving the weights towards the changes that scored better. RunGeneration is the core:
 * workers evaluate the members in parallel against the unchanged policy, then the calling thread
 * alone applies the Adam update, the input normalisation and the curve row. Noise and episode
 * seeds are derived from the seed, generation and pair, so they are made again when needed and not
 * stored. Train repeats generations and saves the outputs, and a checkpoint carries the state
 * needed to go on from a finished generation.
 */
#include "engine/agents/EvolutionTrainer.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "engine/agents/BinaryReader.h"
#include "engine/agents/BinaryWriter.h"
#include "engine/agents/CurvePlot.h"
#include "engine/agents/PolicyFile.h"
#include "engine/agents/ProgressBar.h"

namespace starlane {

namespace {

// Mixed into the seed so that noise and episodes draw from different streams, although both use
// the same generation and pair numbers.
constexpr std::uint64_t NoiseStream = 0x6e6f697365ULL;    // "noise"
constexpr std::uint64_t EpisodeStream = 0x657069736fULL;  // "episo"
constexpr std::uintmax_t MaxCheckpointBytes = std::uintmax_t{256} * 1024 * 1024;
// One curve row in a checkpoint takes 36 bytes: the generation, the agent steps and three doubles.
// It must match what SaveCheckpoint writes for each row.
constexpr std::size_t CurveRowBytes = 4 + 8 + 8 + 8 + 8;

// Each member has its own slot, written only by the worker that runs it, so no lock is needed.
struct MemberResult {
    double reward = 0.0;
    std::int64_t steps = 0;
    ObservationStats stats;
};

// A NaN would break the ordering that the sort requires, so it ranks below every finite reward.
double RankKey(double reward) { return std::isnan(reward) ? -std::numeric_limits<double>::infinity() : reward; }

}  // namespace

EvolutionTrainer::EvolutionTrainer(PolicyLayout layout, EvolutionSettings settingsIn, const ArenaFactory& makeArena)
    : settings(settingsIn),
      policy(std::move(layout)),
      pool(std::max(1, settingsIn.threadCount)),
      workers(static_cast<std::size_t>(pool.WorkerCount())) {
    assert(settings.pairsPerGeneration >= 1 && "EvolutionTrainer: pairsPerGeneration must be at least 1");
    assert(settings.threadCount >= 1 && "EvolutionTrainer: threadCount must be at least 1");
    AgentRandom random(AgentRandom::Mix(settings.seed, 0));
    policy.Initialise(random);
    // Both Adam averages start at zero with one entry per weight; the bias correction in
    // RunGeneration accounts for that start.
    adamFirst.assign(policy.Parameters().size(), 0.0f);
    adamSecond.assign(policy.Parameters().size(), 0.0f);
    stats.Reset(policy.Layout().inputCount);
    for (int w = 0; w < settings.threadCount; ++w) {
        arenas.push_back(makeArena(w));
        assert(arenas.back() != nullptr && "EvolutionTrainer: the arena factory returned no arena");
    }
}

EvolutionTrainer::~EvolutionTrainer() = default;

// Gives the same noise for the same seed, generation and pair on any thread. RunGeneration relies
// on this to rebuild in the update what the workers used, so the generation number must not change
// in between.
void EvolutionTrainer::FillNoise(int pair, std::vector<float>& noise) const {
    AgentRandom random(
        AgentRandom::Mix(AgentRandom::Mix(settings.seed ^ NoiseStream, static_cast<std::uint64_t>(generation)),
                         static_cast<std::uint64_t>(pair)));
    noise.resize(policy.Parameters().size());
    for (float& value : noise) value = random.Normal();
}

// Both members of a pair get this same seed, so their reward difference reflects the weights more
// than the luck of the episode.
std::uint64_t EvolutionTrainer::EpisodeSeed(int pair) const {
    return AgentRandom::Mix(AgentRandom::Mix(settings.seed ^ EpisodeStream, static_cast<std::uint64_t>(generation)),
                            static_cast<std::uint64_t>(pair));
}

void EvolutionTrainer::RunGeneration() {
    const auto started = std::chrono::steady_clock::now();
    const int population = 2 * settings.pairsPerGeneration;
    std::vector<MemberResult> results(static_cast<std::size_t>(population));
    for (MemberResult& result : results) result.stats.Reset(policy.Layout().inputCount);

    // Members are handed out in order to whichever worker is free; pair p's two mirrored members
    // usually land on the same worker, which then makes the noise once for both. Each worker
    // starts the generation from the current policy (weights and input normalisation).
    for (WorkerScratch& scratch : workers) scratch.member = policy;
    pool.Run(population, [&](int worker, int m) {
        WorkerScratch& scratch = workers[static_cast<std::size_t>(worker)];
        // Members 0 and 1 are pair 0 with plus and minus signs; member 7 is the minus side of pair
        // 3.
        const int pair = m / 2;
        const float sign = m % 2 == 0 ? 1.0f : -1.0f;
        // The generation is compared too, since the same pair number has new noise in the next
        // generation.
        if (pair != scratch.noisePair || generation != scratch.noiseGeneration) {
            FillNoise(pair, scratch.noise);
            scratch.noisePair = pair;
            scratch.noiseGeneration = generation;
        }
        std::span<const float> base = policy.Parameters();
        std::span<float> weights = scratch.member->Parameters();
        const float step = sign * settings.noiseDeviation;
        // Written from the base weights each time, so the change made for the previous member does
        // not add up.
        for (std::size_t j = 0; j < weights.size(); ++j) weights[j] = base[j] + step * scratch.noise[j];
        MemberResult& result = results[static_cast<std::size_t>(m)];
        // Observations go into the member's own statistics and are merged later in member order,
        // which keeps the sums independent of thread timing.
        const EpisodeOutcome outcome = arenas[static_cast<std::size_t>(worker)]->RunEpisode(
            *scratch.member, EpisodeSeed(pair), settings.sampleActions, result.stats);
        result.reward = outcome.meanReward;
        result.steps = outcome.agentSteps;
    });

    // Centred ranks in [-0.5, 0.5]: the update ignores the scale of the rewards and outliers.
    std::vector<int> order(static_cast<std::size_t>(population));
    std::iota(order.begin(), order.end(), 0);
    // Equal rewards keep their member order, so the same results give the same ranks on every run.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return RankKey(results[static_cast<std::size_t>(a)].reward) <
               RankKey(results[static_cast<std::size_t>(b)].reward);
    });
    std::vector<float> shaped(static_cast<std::size_t>(population));
    for (int rank = 0; rank < population; ++rank) {
        // With 4 members the values from worst to best are -0.5, -0.167, 0.167 and 0.5. At least
        // one pair is required, so the divisor is never 0.
        shaped[static_cast<std::size_t>(order[static_cast<std::size_t>(rank)])] =
            static_cast<float>(rank) / static_cast<float>(population - 1) - 0.5f;
    }

    std::span<float> weights = policy.Parameters();
    std::vector<float> gradient(weights.size(), 0.0f);
    std::vector<float> noise;
    for (int pair = 0; pair < settings.pairsPerGeneration; ++pair) {
        const auto first = 2 * static_cast<std::size_t>(pair);
        // The members used plus and minus the same noise, so their two terms combine into one
        // difference. If the plus side ranks best and the minus side worst, the weight is 1 and
        // the update follows the noise; reversed, it is -1.
        const float weight = shaped[first] - shaped[first + 1];
        if (weight == 0.0f) continue;
        FillNoise(pair, noise);
        for (std::size_t j = 0; j < gradient.size(); ++j) gradient[j] += weight * noise[j];
    }
    // Averages over all members and undoes the noise size: 32 pairs with deviation 0.05 give 1 /
    // (64 * 0.05) = 0.3125.
    const float gradientScale = 1.0f / (static_cast<float>(population) * settings.noiseDeviation);

    // Counted before the corrections, which would both be 0 at step 0 and make the step size
    // invalid.
    ++adamSteps;
    const double firstCorrection =
        1.0 - std::pow(static_cast<double>(settings.adamBeta1), static_cast<double>(adamSteps));
    const double secondCorrection =
        1.0 - std::pow(static_cast<double>(settings.adamBeta2), static_cast<double>(adamSteps));
    // Offsets the zero start of the averages. With betas 0.9 and 0.999 the first step size is
    // about 0.316 times the learning rate, while the ratio of the averages is about 3.16, so a
    // weight moves by about the learning rate.
    const float stepSize = settings.learningRate * static_cast<float>(std::sqrt(secondCorrection) / firstCorrection);
    for (std::size_t j = 0; j < weights.size(); ++j) {
        // The gradient points towards higher reward, so decay is subtracted here and the step is
        // added below. Decay also passes through the Adam averages.
        const float g = gradient[j] * gradientScale - settings.weightDecay * weights[j];
        adamFirst[j] = settings.adamBeta1 * adamFirst[j] + (1.0f - settings.adamBeta1) * g;
        adamSecond[j] = settings.adamBeta2 * adamSecond[j] + (1.0f - settings.adamBeta2) * g * g;
        weights[j] += stepSize * adamFirst[j] / (std::sqrt(adamSecond[j]) + 1e-8f);
    }

    LearningCurveRow row;
    double rewardSum = 0.0;
    row.bestReward = -std::numeric_limits<double>::infinity();
    for (const MemberResult& result : results) {
        rewardSum += result.reward;
        row.bestReward = std::max(row.bestReward, RankKey(result.reward));
        agentSteps += result.steps;
        stats.Merge(result.stats);
    }
    // Runs after all members are merged, so every member of a generation sees the same
    // normalisation.
    UpdateNormalisation();

    // Advanced only after the last use of this generation's noise; the first curve row therefore
    // has number 1.
    ++generation;
    elapsedSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    row.generation = generation;
    row.agentSteps = agentSteps;
    row.meanReward = rewardSum / population;
    row.elapsedSeconds = elapsedSeconds;
    curve.rows.push_back(row);
}

void EvolutionTrainer::UpdateNormalisation() {
    // Without any observations the present offset and scale stay as they are.
    if (!settings.normaliseObservations || stats.Count() == 0.0) return;
    std::span<float> offset = policy.InputOffset();
    std::span<float> scale = policy.InputScale();
    for (int i = 0; i < stats.Size(); ++i) {
        // An input that never changes has variance 0, and its scale would be infinite without this
        // floor. A minimum of 0.01 limits the scale to 100.
        const double deviation = std::max(std::sqrt(stats.Variance(i)), static_cast<double>(settings.minimumDeviation));
        offset[static_cast<std::size_t>(i)] = static_cast<float>(stats.Mean()[static_cast<std::size_t>(i)]);
        scale[static_cast<std::size_t>(i)] = static_cast<float>(1.0 / deviation);
    }
}

// The target counts generations already done: a trainer restored at 40 with a target of 100 runs
// 60 more. If the target is already reached, nothing runs and nothing is saved.
std::string EvolutionTrainer::Train(int totalGenerations, const TrainingOutputs& outputs) {
    ProgressBar bar(outputs.progress);
    std::string firstError;
    const auto keep = [&](const std::string& error) {
        // A failed save does not stop training; the first error is kept and returned at the end.
        if (!error.empty() && firstError.empty()) firstError = error;
    };
    const auto save = [&] {
        if (!outputs.model.empty()) keep(PolicyFile::Write(policy, outputs.model));
        if (!outputs.curveCsv.empty()) keep(curve.WriteCsv(outputs.curveCsv));
        if (!outputs.curvePng.empty()) keep(CurvePlot::WritePng(curve, outputs.curvePng));
        if (!outputs.checkpoint.empty()) keep(SaveCheckpoint(outputs.checkpoint));
    };
    const int startGeneration = generation;
    const double startSeconds = elapsedSeconds;
    // Values below 1 save after every generation and keep the remainder below from dividing by
    // zero.
    const int saveEvery = std::max(1, outputs.saveEveryGenerations);
    while (generation < totalGenerations) {
        RunGeneration();
        // Averages only over this call, so time from a restored run does not distort the estimate.
        // At least one generation has just finished, so the divisor is not 0.
        const double perGeneration = (elapsedSeconds - startSeconds) / (generation - startGeneration);
        bar.Show(generation, totalGenerations, agentSteps, curve.rows.back().meanReward,
                 perGeneration * (totalGenerations - generation));
        // With an interval of 10 and a target of 25, saves happen at 10, 20 and 25.
        if (generation % saveEvery == 0 || generation == totalGenerations) save();
    }
    bar.Finish();
    return firstError;
}

// The order and widths must match LoadCheckpoint. The settings are not stored, seed included, so a
// resumed run needs the same ones to continue the same random streams.
std::string EvolutionTrainer::SaveCheckpoint(const std::filesystem::path& path) const {
    BinaryWriter writer;
    writer.Text(std::string_view(CheckpointMagic, 8));
    writer.U32(CheckpointVersion);
    writer.U32(static_cast<std::uint32_t>(generation));
    writer.U64(static_cast<std::uint64_t>(agentSteps));
    writer.F64(elapsedSeconds);
    writer.U64(static_cast<std::uint64_t>(adamSteps));
    const std::vector<std::byte> model = PolicyFile::Serialise(policy);
    // The length lets the loader cut out exactly the model's bytes for PolicyFile::Parse.
    writer.U32(static_cast<std::uint32_t>(model.size()));
    writer.Bytes(model);
    // No count is written for the averages; the loader derives it from the policy layout.
    writer.F32s(adamFirst);
    writer.F32s(adamSecond);
    writer.F64(stats.Count());
    for (double value : stats.Mean()) writer.F64(value);
    for (double value : stats.SquaredDeviations()) writer.F64(value);
    writer.U32(static_cast<std::uint32_t>(curve.rows.size()));
    for (const LearningCurveRow& row : curve.rows) {
        writer.U32(static_cast<std::uint32_t>(row.generation));
        writer.U64(static_cast<std::uint64_t>(row.agentSteps));
        writer.F64(row.meanReward);
        writer.F64(row.bestReward);
        writer.F64(row.elapsedSeconds);
    }
    const std::string error = WriteFileBytes(path, writer.Data());
    if (!error.empty()) return "checkpoint: " + error;
    return {};
}

// Everything is read into locals and checked first, and the members are assigned only at the end,
// so a returned error leaves the trainer as it was.
std::string EvolutionTrainer::LoadCheckpoint(const std::filesystem::path& path) {
    const std::string name = "checkpoint '" + path.string() + "': ";
    std::vector<std::byte> bytes;
    const std::string readError = ReadFileBytes(path, MaxCheckpointBytes, bytes);
    if (!readError.empty()) return "checkpoint " + readError;

    BinaryReader reader(bytes);
    if (!reader.Expect(std::span<const char>(CheckpointMagic, 8))) return name + "not a training checkpoint";
    const std::uint32_t version = reader.U32();
    // Tests Ok() first so that a file ending here is reported as cut short, not as version 0.
    if (reader.Ok() && version != CheckpointVersion) {
        return name + "version " + std::to_string(version) + " is not supported";
    }
    const std::uint32_t savedGeneration = reader.U32();
    const std::uint64_t savedSteps = reader.U64();
    const double savedSeconds = reader.F64();
    const std::uint64_t savedAdamSteps = reader.U64();
    const std::uint32_t modelBytes = reader.U32();
    // Has to come before subspan, whose behaviour is undefined for a length beyond the end.
    if (!reader.Ok() || modelBytes > reader.Remaining()) return name + "cut short";
    PolicyReadResult model =
        PolicyFile::Parse(std::span<const std::byte>(bytes).subspan(reader.Position(), modelBytes), path.string());
    if (!model.policy) return "checkpoint " + model.error.substr(std::string("policy file ").size());
    if (!(model.policy->Layout() == policy.Layout())) return name + "its policy has another layout than this run's";
    // The first reader still stands at the start of the model, so a second one begins just after
    // it.
    BinaryReader rest(std::span<const std::byte>(bytes).subspan(reader.Position() + modelBytes));

    const std::size_t parameters = policy.Parameters().size();
    const auto inputs = static_cast<std::size_t>(policy.Layout().inputCount);
    // Two floats per weight, the observation count, two doubles per input and the row count: 1000
    // weights and 10 inputs need 8000 + 8 + 160 + 4 = 8172 bytes.
    const std::size_t fixed = parameters * 8 + 8 + inputs * 16 + 4;
    if (rest.Remaining() < fixed) return name + "cut short";
    std::vector<float> first(parameters);
    std::vector<float> second(parameters);
    rest.F32s(first);
    rest.F32s(second);
    const double count = rest.F64();
    std::vector<double> mean(inputs);
    std::vector<double> squared(inputs);
    for (double& value : mean) value = rest.F64();
    for (double& value : squared) value = rest.F64();
    const std::uint32_t rowCount = rest.U32();
    // An exact match rejects trailing bytes as well as missing ones, and it bounds the row count
    // before memory is reserved for the rows.
    if (rest.Remaining() != static_cast<std::size_t>(rowCount) * CurveRowBytes) {
        return name + "its curve has " + std::to_string(rest.Remaining()) + " bytes, " + std::to_string(rowCount) +
               " rows need " + std::to_string(static_cast<std::size_t>(rowCount) * CurveRowBytes);
    }
    LearningCurve savedCurve;
    savedCurve.rows.resize(rowCount);
    for (LearningCurveRow& row : savedCurve.rows) {
        row.generation = static_cast<int>(rest.U32());
        row.agentSteps = static_cast<std::int64_t>(rest.U64());
        row.meanReward = rest.F64();
        row.bestReward = rest.F64();
        row.elapsedSeconds = rest.F64();
    }
    if (!rest.Ok() || !std::isfinite(count) || count < 0.0) return name + "malformed";

    policy = std::move(*model.policy);
    adamFirst = std::move(first);
    adamSecond = std::move(second);
    adamSteps = static_cast<std::int64_t>(savedAdamSteps);
    stats.Restore(count, mean, squared);
    curve = std::move(savedCurve);
    // Noise and episode seeds depend on this number, so the next generation draws what it would
    // have drawn without the interruption, given equal settings.
    generation = static_cast<int>(savedGeneration);
    agentSteps = static_cast<std::int64_t>(savedSteps);
    elapsedSeconds = savedSeconds;
    return {};
}

}  // namespace starlane
