/*
 * Both screenshot functions build a hidden context and then a renderer, draw every frame into the
 * same target, and read the pixels back once after the last, so only that frame reaches the PNG.
 * One pulls frames from a source it makes itself; the other lends its renderer to a world and
 * takes it back before returning. Bad sizes and failed creation return false before anything is
 * drawn.
 */
#include "engine/render/Screenshot.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

namespace starlane {

std::filesystem::path SequencePath(const std::filesystem::path& output, int index) {
    char number[16];
    // Three digits is a minimum, so 1000 gives "-1000"; even the longest 32-bit int fits the
    // buffer.
    std::snprintf(number, sizeof number, "-%03d", index);
    std::filesystem::path file = output;
    file.replace_filename(output.stem().string() + number + output.extension().string());
    return file;
}

bool RenderScreenshot(const ScreenshotOptions& options, const ScreenshotSourceFactory& makeSource, Log& log) {
    if (options.width <= 0 || options.height <= 0) {
        log.Error("render: a screenshot needs a size of at least 1 x 1 pixels");
        return false;
    }
    // Declared before the renderer because locals die in reverse order, and the renderer needs its
    // context to free its GL objects.
    std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(options.width, options.height, log);
    if (context == nullptr) return false;
    std::unique_ptr<Renderer> renderer = Renderer::Create(log);
    if (renderer == nullptr) return false;
    std::unique_ptr<ScreenshotSource> source = makeSource(*renderer);
    if (source == nullptr) {
        log.Error("render: nothing to take a screenshot of");
        return false;
    }
    RenderQueue queue;
    CameraView camera;
    Environment environment;
    // With 90 warm-up frames i runs 0 to 90: 91 draws but 90 time steps, 1.5 s at 1/60 s. A
    // negative count still draws one frame.
    for (int i = 0; i <= std::max(options.warmupFrames, 0); ++i) {
        queue.Clear();
        source->Frame(i == 0 ? 0.0f : options.frameSeconds, queue, camera, environment);
        renderer->Render(queue, camera, environment, context->Target());
    }
    const bool written = WritePng(ReadPixels(context->Target()), options.output, log);
    source.reset();  // before the renderer whose meshes it may hold
    if (written) log.Info("render: wrote " + options.output.string());
    return written;
}

bool RenderWorldScreenshot(World& world, const ScreenshotOptions& options, Log& log) {
    if (options.width <= 0 || options.height <= 0) {
        log.Error("render: a screenshot needs a size of at least 1 x 1 pixels");
        return false;
    }
    std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(options.width, options.height, log);
    if (context == nullptr) return false;
    std::unique_ptr<Renderer> renderer = Renderer::Create(log);
    if (renderer == nullptr) return false;
    RenderSystem& system = world.GetSystem<RenderSystem>();
    // The callback holds a reference to the local context, so the output must be cleared before
    // this function returns.
    system.SetOutput(*renderer, [&context] { return context->Target(); });
    world.RunFrames(std::max(options.warmupFrames, 0) + 1, options.frameSeconds);
    const bool written = WritePng(ReadPixels(context->Target()), options.output, log);
    system.ClearOutput();
    if (written) log.Info("render: wrote " + options.output.string());
    return written;
}

}  // namespace starlane
