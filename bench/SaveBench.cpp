// Save and load of a typical profile: the message alone (Encode, Decode) and the whole file
// path (SaveSystem::Save with its temporary file, flush and backup; LoadPlayer).
#include "game/flow/SaveSystem.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <span>

namespace {

// Every value is fixed, so each benchmark here works on the same profile and the results can be
// compared between runs.
starlane::PlayerData TypicalProfile() {
    starlane::PlayerData data;
    data.daysPlayed = 23, data.liga = 2, data.level = 5, data.sublevel = 2, data.killcounter = 140;
    data.firstLaunch = false, data.coins = 4210, data.racesPlayed = 61, data.playerName = "Ada Lovelace";
    // The list is held through a shared pointer, so copies of the profile made by plain assignment
    // share it. The current ship set below is one of its entries.
    data.unlockedNaves = std::make_shared<std::vector<std::string>>(
        std::vector<std::string>{"nave0", "nave1", "nave2", "nave4", "nave5", "nave7", "nave8", "nave11"});
    data.currentNave = "nave5";
    return data;
}

// The process id keeps two runs at the same time out of each other's files. Within one process
// each call gives the same path, so the file benchmarks share the folder and each removes it when
// done.
std::filesystem::path BenchFolder() {
    return std::filesystem::temp_directory_path() / ("starlane-bench-" + std::to_string(::getpid()));
}

void BM_EncodeProfile(benchmark::State& state) {
    const starlane::PlayerData data = TypicalProfile();
    for (auto _ : state) benchmark::DoNotOptimize(starlane::SaveSystem::Encode(data));
}
BENCHMARK(BM_EncodeProfile)->Unit(benchmark::kMicrosecond);

void BM_DecodeProfile(benchmark::State& state) {
    const std::string bytes = starlane::SaveSystem::Encode(TypicalProfile());
    // The span only views the string's storage, so the string must stay alive and unchanged
    // through the loop.
    std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    for (auto _ : state) benchmark::DoNotOptimize(starlane::SaveSystem::Decode(span));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeProfile)->Unit(benchmark::kMicrosecond);

void BM_SaveFile(benchmark::State& state) {
    starlane::Log log;
    log.SetEchoToStderr(false);
    starlane::SaveSystem saves(BenchFolder(), log);
    const starlane::PlayerData data = TypicalProfile();
    // Only the first pass starts without a profile from this loop; later ones save over the
    // previous pass's file.
    for (auto _ : state) benchmark::DoNotOptimize(saves.Save(data));
    std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMicrosecond);

void BM_LoadFile(benchmark::State& state) {
    starlane::Log log;
    log.SetEchoToStderr(false);
    starlane::SaveSystem saves(BenchFolder(), log);
    // Written once before timing starts, so that the loop has a profile to read and the cost of
    // saving stays out of the result.
    saves.Save(TypicalProfile());
    for (auto _ : state) benchmark::DoNotOptimize(saves.LoadPlayer());
    // Runs after the loop, so the clean-up is not timed.
    std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMicrosecond);

}  // namespace
