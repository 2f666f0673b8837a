// The UI's per-frame costs: listing draw commands, hit testing and routing a drag, on the test
// page and on a larger grid of cards inside a scroll view.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchContext.h"
#include "engine/core/Log.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestPage.h"

namespace starlane {
namespace {

WorldSettings Quiet() {
    WorldSettings settings;
    settings.logToStderr = false;
    return settings;
}

// A full-screen scroll view holding `cards` image cards with a label each, 10 to a row.
ui::ScrollRect& BuildGrid(World& world, int cards) {
    world.GetSystem<Screen>().SetSize(540, 960);
    ui::RectTransform& root = ui::RectTransform::Create(world, "Canvas");
    root.GetGameObject().AddComponent<ui::Canvas>();
    ui::RectTransform& view = ui::RectTransform::Create(world, "View", &root);
    view.FillParent();
    view.GetGameObject().AddComponent<ui::Image>();
    view.GetGameObject().AddComponent<ui::RectMask>();
    ui::ScrollRect& scroll = view.GetGameObject().AddComponent<ui::ScrollRect>();
    scroll.movementType = ui::MovementType::Unrestricted;
    ui::RectTransform& content = ui::RectTransform::Create(world, "Content", &view);
    content.FillParent();
    scroll.SetContent(&content);
    for (int i = 0; i < cards; ++i) {
        ui::RectTransform& card = ui::RectTransform::Create(world, "Card" + std::to_string(i), &content);
        card.SetAnchors(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f));
        card.SetAnchoredPosition(
            Vec2(30.0f + 54.0f * static_cast<float>(i % 10), -30.0f - 54.0f * static_cast<float>(i / 10)));
        card.SetSizeDelta(Vec2(50.0f));
        card.GetGameObject().AddComponent<ui::Image>("card");
        ui::RectTransform& label = ui::RectTransform::Create(world, "Label", &card);
        label.FillParent();
        label.GetGameObject().AddComponent<ui::Text>(std::to_string(i)).SetRaycastTarget(false);
    }
    return scroll;
}

// Microseconds for one draw list of the test page (about 40 elements).
void BM_DrawListTestPage(benchmark::State& state) {
    World world(Quiet());
    world.GetSystem<Screen>().SetSize(540, 960);
    ui::BuildUiTestPage(world);
    ui::UiSystem& ui = world.GetSystem<ui::UiSystem>();
    std::size_t commands = 0;
    for (auto _ : state) {
        std::vector<ui::DrawCommand> list = ui.BuildDrawList();
        commands = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_DrawListTestPage)->Unit(benchmark::kMicrosecond);

// Draw list of a grid of cards (two commands each).
void BM_DrawListGrid(benchmark::State& state) {
    World world(Quiet());
    BuildGrid(world, static_cast<int>(state.range(0)));
    ui::UiSystem& ui = world.GetSystem<ui::UiSystem>();
    for (auto _ : state) {
        std::vector<ui::DrawCommand> list = ui.BuildDrawList();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["ns_per_card"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawListGrid)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One hit test on the grid (the press of a finger).
void BM_RaycastGrid(benchmark::State& state) {
    World world(Quiet());
    BuildGrid(world, static_cast<int>(state.range(0)));
    ui::UiSystem& ui = world.GetSystem<ui::UiSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(ui.Raycast(Vec2(100.0f, 900.0f)));
}
BENCHMARK(BM_RaycastGrid)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A whole frame while a finger drags the grid: input, routing, the scroll view, the draw list
// (kept as when a window shows the UI; a headless world skips it).
void BM_FrameWhileDragging(benchmark::State& state) {
    World world(Quiet());
    BuildGrid(world, static_cast<int>(state.range(0)));
    world.GetSystem<ui::UiSystem>().KeepDrawList(true);
    Input& input = world.GetSystem<Input>();
    input.Inject(InputEvent::FingerDown(1, Vec2(270.0f, 480.0f)));
    world.Frame();
    float y = 480.0f;
    for (auto _ : state) {
        y += 1.0f;
        input.Inject(InputEvent::FingerMove(1, Vec2(270.0f, y)));
        world.Frame();
    }
}
BENCHMARK(BM_FrameWhileDragging)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Milliseconds to draw the test page's UI with GL (llvmpipe on two raster threads on machines
// without a GPU), text textures cached as in a steady frame; glFinish makes the time include the
// GPU's work.
void BM_UiRendererTestPage(benchmark::State& state) {
    Log log;
    log.SetEchoToStderr(false);
    std::unique_ptr<OffscreenContext> context = MakeBenchContext(state, 540, 960, log);
    if (!context) return;
    std::unique_ptr<Renderer> renderer = Renderer::Create(log);
    std::unique_ptr<ui::UiRenderer> uiRenderer = ui::UiRenderer::Create(log);
    World world(Quiet());
    world.GetSystem<Screen>().SetSize(540, 960);
    ui::BuildUiTestPage(world);
    const std::vector<ui::DrawCommand> list = world.GetSystem<ui::UiSystem>().BuildDrawList();
    uiRenderer->Draw(list, Vec2(540.0f, 960.0f), context->Target());
    for (auto _ : state) {
        uiRenderer->Draw(list, Vec2(540.0f, 960.0f), context->Target());
        renderer->Finish();
    }
    state.counters["draw_calls"] = uiRenderer->LastDrawCalls();
}
BENCHMARK(BM_UiRendererTestPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace starlane
