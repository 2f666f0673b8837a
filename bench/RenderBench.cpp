// Frame time of a race-sized scene drawn offscreen by llvmpipe on two threads: 6 ships with
// trails and exhaust, 400 pickups, 60 obstacles, gates, walls and running particle effects.
// Counters: median_ms and p95_ms over the measured frames (simulation, queue, draw and GL finish).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchContext.h"
#include "Percentile.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/content/ShowcaseScene.h"

namespace {

using namespace starlane;

constexpr float FrameSeconds = 1.0f / 60.0f;
// Thirty untimed frames at 1/60 s advance the scene by half a second, so first-use costs and the
// start of the trails and effects stay out of the samples.
constexpr int WarmupFrames = 30;

void BM_RenderRaceScene(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    Log log;
    log.SetEchoToStderr(false);
    std::unique_ptr<OffscreenContext> context = MakeBenchContext(state, width, height, log);
    if (!context) return;
    std::unique_ptr<Renderer> renderer = Renderer::Create(log);
    if (renderer == nullptr) {
        state.SkipWithError("the renderer cannot be created");
        return;
    }
    std::vector<double> frameMilliseconds;
    // Declared outside the block below so that the counters can still read it once the scene is
    // gone.
    RenderStats stats;
    {
        // The scene is built on the renderer, so the block ends its life before the renderer and
        // the context are destroyed.
        ShowcaseScene scene(*renderer);
        RenderQueue queue;
        // One complete frame, shared by the warm-up and the timed loop. The queue is reused, so it
        // is emptied before the scene fills it again. Finish waits for GL; without it the clock
        // could stop while drawing is still pending.
        const auto frame = [&] {
            scene.Update(FrameSeconds);
            queue.Clear();
            scene.Fill(queue);
            renderer->Render(queue, scene.View(), scene.GetEnvironment(), context->Target());
            renderer->Finish();
        };
        for (int i = 0; i < WarmupFrames; ++i) frame();
        for (auto _ : state) {
            // Each frame is clocked by hand because the percentiles need single samples, not the
            // library's total.
            const auto start = std::chrono::steady_clock::now();
            frame();
            frameMilliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        // These are the last frame's figures, not averages over the run.
        stats = renderer->LastStats();
    }
    // With 600 samples the nearest ranks are the 300th smallest for 0.5 and the 570th for 0.95.
    state.counters["median_ms"] = Percentile(frameMilliseconds, 0.5);
    state.counters["p95_ms"] = Percentile(frameMilliseconds, 0.95);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["particles"] = stats.billboards;
}

}  // namespace

// The fixed count covers 600 / 60 = 10 seconds of scene time per size. Real time is reported since
// the main thread's processor time would leave out the raster threads' work.
BENCHMARK(BM_RenderRaceScene)
    ->Args({540, 960})
    ->Args({1280, 720})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
