/*
 * Renders a world into an offscreen GL target and saves the pixels as one PNG or a series. A local
 * context and two renderers are lent to the world's RenderSystem and UiDrawSystem, the world's own
 * frames do the drawing, and both outputs are cleared before the locals are destroyed.
 */
#include "engine/ui/UiScreenshot.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDrawSystem.h"
#include "engine/ui/UiRenderer.h"

namespace starlane::ui {

bool RenderUiScreenshot(World& world, const ScreenshotOptions& options, Log& log) {
    if (options.width <= 0 || options.height <= 0) {
        log.Error("ui: a screenshot needs a size of at least 1 x 1 pixels");
        return false;
    }
    // Declared before the renderers so that it is destroyed after them, on the early returns too.
    std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(options.width, options.height, log);
    if (!context) return false;
    std::unique_ptr<Renderer> renderer = Renderer::Create(log);
    std::unique_ptr<UiRenderer> uiRenderer = UiRenderer::Create(log);
    if (!renderer || !uiRenderer) return false;

    world.GetSystem<Screen>().SetSize(options.width, options.height);
    RenderSystem& scene = world.GetSystem<RenderSystem>();
    UiDrawSystem& ui = world.GetSystem<UiDrawSystem>();
    auto output = [&context] { return context->Target(); };
    scene.SetOutput(*renderer, output);
    ui.SetOutput(*uiRenderer, output);
    world.RunFrames(std::max(options.warmupFrames, 0) + 1, options.frameSeconds);
    const int count = std::max(options.sequenceCount, 1);
    bool written = true;
    // The first picture shows the frame already drawn. With warmupFrames 2 and sequenceEvery 5,
    // pictures follow frames 3, 8 and 13. A failed write ends the series.
    for (int i = 0; i < count && written; ++i) {
        if (i > 0) world.RunFrames(std::max(options.sequenceEvery, 1), options.frameSeconds);
        const std::filesystem::path file = count == 1 ? options.output : SequencePath(options.output, i);
        written = WritePng(ReadPixels(context->Target()), file, log);
        if (written) log.Info("ui: wrote " + file.string());
    }
    // The systems were given the local renderers and a lambda that refers to the local context, so
    // neither may keep them past this return.
    ui.ClearOutput();
    scene.ClearOutput();
    return written;
}

}  // namespace starlane::ui
