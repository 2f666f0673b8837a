// A full level drawn offscreen by llvmpipe on two threads, HUD included: level 1 with every pickup
// and the obstacle pack placed, six ships (the player on the follow pilot, gadgets fired as soon
// as they are ready), from the start button to the end of the race. The profile has answered the
// privacy question, as a player has before the first race, so its dialog does not cover the race.
// Counters: p50_ms and p95_ms of the whole frame (simulation, the 3D frame, the HUD and GL finish),
// cpu_p50_ms and cpu_p95_ms of the main thread's own processor time in a frame (what llvmpipe does
// there: vertices and triangle setup, and the game; its two raster threads are not counted, so this
// part stays the same on a busy machine), the frames timed, and per frame on average the 3D frame's draw calls, mesh
// instances drawn and culled, and triangles drawn. The small size shows what a frame costs whatever its pixel count.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "BenchContext.h"
#include "LevelOne.h"
#include "Percentile.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDrawSystem.h"
#include "engine/ui/UiRenderer.h"
#include "game/content/GameScenes.h"
#include "game/flow/SaveSystem.h"
#include "game/sim/HeadlessRace.h"

namespace starlane {
namespace {

// Processor time of the calling thread so far (unit: ms).
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void BM_LevelRendered(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    Log log;
    log.SetEchoToStderr(false);
    std::unique_ptr<OffscreenContext> context = MakeBenchContext(state, width, height, log);
    if (!context) return;
    std::unique_ptr<Renderer> renderer = Renderer::Create(log);
    std::unique_ptr<ui::UiRenderer> uiRenderer = ui::UiRenderer::Create(log);
    if (!renderer || !uiRenderer) {
        state.SkipWithError("the renderers cannot be created");
        return;
    }
    std::string error;
    std::optional<LevelData> level = LoadLevelOne(state);
    if (!level) return;
    // A profile that has answered the privacy question, in a folder of this run's own.
    const std::filesystem::path dataFolder =
        std::filesystem::temp_directory_path() / ("starlane-level-render-" + std::to_string(::getpid()));
    PlayerData answered;
    answered.firstLaunch = false;
    if (!SaveSystem(dataFolder, log).Save(answered)) {
        state.SkipWithError("the bench's profile cannot be written");
        return;
    }
    std::vector<double> frameMilliseconds;
    std::vector<double> cpuMilliseconds;
    RenderStats sums;
    for (auto _ : state) {
        WorldSettings settings;
        settings.logToStderr = false;
        settings.seed = 1;
        settings.dataFolder = dataFolder;
        World world(settings);
        world.GetSystem<Screen>().SetSize(width, height);
        RenderSystem& rendering = world.GetSystem<RenderSystem>();
        ui::UiDrawSystem& hud = world.GetSystem<ui::UiDrawSystem>();
        const auto output = [&context] { return context->Target(); };
        rendering.SetOutput(*renderer, output);
        hud.SetOutput(*uiRenderer, output);
        // Each frame is timed from the end of the one before; the first, which follows the
        // scene's build, is not.
        std::optional<std::chrono::steady_clock::time_point> last;
        double lastCpu = 0.0;
        const RaceReport report = HeadlessRace::Run(world, *level, Pilot::Follow, "", error, true, [&] {
            renderer->Finish();
            const RenderStats& stats = renderer->LastStats();
            sums.drawCalls += stats.drawCalls;
            sums.instances += stats.instances;
            sums.culledItems += stats.culledItems;
            sums.triangles += stats.triangles;
            const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
            const double cpu = ThreadMilliseconds();
            if (last) {
                frameMilliseconds.push_back(std::chrono::duration<double, std::milli>(now - *last).count());
                cpuMilliseconds.push_back(cpu - lastCpu);
            }
            last = now;
            lastCpu = cpu;
        });
        hud.ClearOutput();
        rendering.ClearOutput();
        if (!error.empty()) {
            std::filesystem::remove_all(dataFolder);
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(report.finished);
    }
    std::filesystem::remove_all(dataFolder);
    state.counters["frames"] = static_cast<double>(frameMilliseconds.size());
    state.counters["p50_ms"] = Percentile(frameMilliseconds, 0.5);
    state.counters["p95_ms"] = Percentile(frameMilliseconds, 0.95);
    state.counters["cpu_p50_ms"] = Percentile(cpuMilliseconds, 0.5);
    state.counters["cpu_p95_ms"] = Percentile(cpuMilliseconds, 0.95);
    const double frames = std::max<double>(1.0, static_cast<double>(frameMilliseconds.size()));
    state.counters["draw_calls"] = sums.drawCalls / frames;
    state.counters["instances"] = sums.instances / frames;
    state.counters["culled"] = sums.culledItems / frames;
    state.counters["triangles"] = static_cast<double>(sums.triangles) / frames;
}
BENCHMARK(BM_LevelRendered)
    ->Args({540, 960})
    ->Args({1280, 720})
    ->Args({54, 96})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
}  // namespace starlane
