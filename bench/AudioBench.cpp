// The sound's costs: synthesising the game's clips at start-up and mixing a frame of sources.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "game/art/GameClips.h"

namespace starlane {
namespace {

// Milliseconds to make all seven clips (about 11 s of sound at 44100 Hz).
void BM_SynthesiseAllClips(benchmark::State& state) {
    for (auto _ : state) {
        for (GameClip clip : GameClips::All) benchmark::DoNotOptimize(GameClips::Make(clip, 44100));
    }
}
BENCHMARK(BM_SynthesiseAllClips)->Unit(benchmark::kMillisecond);

// Mixing one 1/60 s frame (735 samples) with N looping sources playing.
void BM_MixFrame(benchmark::State& state) {
    WorldSettings settings;
    settings.logToStderr = false;
    World world(settings);
    AudioSystem& audio = world.GetSystem<AudioSystem>();
    for (int i = 0; i < state.range(0); ++i) {
        AudioSource& source =
            world.CreateObject("Speaker").AddComponent<AudioSource>(GameClips::Shared(audio, GameClip::MusicLoop));
        source.loop = true;
        source.Play();
    }
    std::vector<float> out(735);
    for (auto _ : state) {
        audio.Mix(out.data(), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["ns_per_source_sample"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * 735.0,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace starlane
