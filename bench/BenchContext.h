// The offscreen GL context of the render benchmarks: llvmpipe held to two raster threads, as on
// a phone-sized budget, whatever the machine has.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/OffscreenContext.h"

namespace starlane {

/// A context of this size (pixels); null, with the benchmark marked skipped, when none can be made.
/// llvmpipe reads LP_NUM_THREADS when the process makes its first context: the GL benchmarks
/// (LevelRendered, RenderRaceScene, UiRendererTestPage) all make theirs here, so the two threads
/// hold whichever runs first.
inline std::unique_ptr<OffscreenContext> MakeBenchContext(benchmark::State& state, int width, int height, Log& log) {
    setenv("LP_NUM_THREADS", "2", 1);
    std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(width, height, log);
    if (!context) state.SkipWithError("no GL ES 3.0 context can be created");
    return context;
}

}  // namespace starlane
