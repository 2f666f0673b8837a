/*
 * Steps the world at a fixed frame time and, for a shot, lends its own renderers to the world's
 * drawing systems for a single frame. The GL objects are made on demand and kept for later shots.
 */
#include "game/sim/HeadlessHost.h"

#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDrawSystem.h"
#include "engine/ui/UiRenderer.h"

namespace starlane {

HeadlessHost::HeadlessHost(World& game, int widthPixels, int heightPixels)
    : world(game), width(widthPixels), height(heightPixels) {
    world.GetSystem<Screen>().SetSize(width, height);
}

HeadlessHost::~HeadlessHost() {
    // Renderers free their GL objects while the context that owns them is current, and before it
    // goes.
    if (context) context->MakeCurrent();
    uiRenderer.reset();
    renderer.reset();
}

bool HeadlessHost::Frame() {
    world.Frame(Time::DefaultFrameSeconds);
    return true;
}

bool HeadlessHost::Shot(const std::filesystem::path& file, std::string& error) {
    if (!context) {
        context = OffscreenContext::Create(width, height, world.GetLog());
        if (context) renderer = Renderer::Create(world.GetLog());
        if (renderer) uiRenderer = ui::UiRenderer::Create(world.GetLog());
        // Each step needs the one before, so a missing UI renderer covers every failure. Dropping
        // all three lets the next shot try again from the start.
        if (!uiRenderer) {
            error = "no offscreen GL ES 3.0 context for the shot " + file.string() + " (see the log)";
            uiRenderer.reset();
            renderer.reset();
            context.reset();
            return false;
        }
    }
    context->MakeCurrent();
    RenderSystem& scene = world.GetSystem<RenderSystem>();
    ui::UiDrawSystem& ui = world.GetSystem<ui::UiDrawSystem>();
    OffscreenContext* target = context.get();
    auto output = [target] { return target->Target(); };
    scene.SetOutput(*renderer, output);
    ui.SetOutput(*uiRenderer, output);
    // A shot also advances the game by one frame.
    world.Frame(Time::DefaultFrameSeconds);
    const bool written = WritePng(ReadPixels(context->Target()), file, world.GetLog());
    // Detached on success and failure alike, so later plain frames draw nothing.
    ui.ClearOutput();
    scene.ClearOutput();
    if (!written) error = "cannot write the shot " + file.string() + " (see the log)";
    return written;
}

}  // namespace starlane
