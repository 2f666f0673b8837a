#include "app/PlayCommand.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiDrawSystem.h"
#include "engine/ui/UiRenderer.h"
#include "game/content/GameScenes.h"
#include "game/core/SceneIndex.h"

namespace starlane {

namespace {
struct PlaySettings {
    bool headless = false;
    int frames = 600;
    int width = 540;
    int height = 960;
};

// The first scene the game opens: regular level 1 until the first scene and the menus exist.
constexpr int OpeningScene = SceneIndex::OfLevel(1);

int RunHeadless(World& world, int frames) {
    auto begin = std::chrono::steady_clock::now();
    world.RunFrames(frames);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("ran %d frames headless (%.2f s of game time) in %.3f s\n", frames, world.GetTime().Seconds(), wall);
    return 0;
}

int RunWindow(World& world, const PlaySettings& settings) {
    WindowSettings windowSettings;
    windowSettings.width = settings.width;
    windowSettings.height = settings.height;
    std::unique_ptr<Window> window = Window::Create(windowSettings, world.GetLog());
    if (!window) {
        std::fprintf(stderr, "play: no window could be opened (see the log); try --headless\n");
        return 1;
    }
    std::unique_ptr<Renderer> renderer = Renderer::Create(world.GetLog());
    std::unique_ptr<ui::UiRenderer> uiRenderer = ui::UiRenderer::Create(world.GetLog());
    if (!renderer || !uiRenderer) return 1;
    auto target = [&window] { return window->Target(); };
    RenderSystem& rendering = world.GetSystem<RenderSystem>();
    ui::UiDrawSystem& uiDrawing = world.GetSystem<ui::UiDrawSystem>();
    rendering.SetOutput(*renderer, target);
    uiDrawing.SetOutput(*uiRenderer, target);
    world.GetSystem<AudioSystem>().OpenDevice();
    Input& input = world.GetSystem<Input>();
    Screen& screen = world.GetSystem<Screen>();
    Application& application = world.GetSystem<Application>();
    auto last = std::chrono::steady_clock::now();
    while (!window->CloseRequested() && !application.QuitRequested()) {
        window->PumpEvents([&](const SDL_Event& event) {
            input.HandleSdlEvent(event);
            if (event.type == SDL_KEYDOWN) rendering.Overlay().HandleKey(event.key.keysym.sym);
        });
        screen.SetSize(window->Target().width, window->Target().height);
        screen.SetPixelsPerPoint(window->PixelScale());
        auto now = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        world.Frame(seconds);
        // Escape is the back key; until the menus handle it, it leaves the game.
        if (input.GetKeyDown(KeyCode::Escape)) break;
        window->Present();
    }
    uiDrawing.ClearOutput();
    rendering.ClearOutput();
    return 0;
}
}  // namespace

void AddPlayCommand(CLI::App& app, const AppOptions& options) {
    auto settings = std::make_shared<PlaySettings>();
    CLI::App* play = app.add_subcommand(
        "play",
        "Runs the game in a window (Escape quits, F3 shows frame times); with --headless, runs --frames frames "
        "of 1/60 s without a window");
    play->add_flag("--headless", settings->headless, "No window: run --frames frames and report the time");
    play->add_option("--frames", settings->frames, "Frames to run headless")->check(CLI::NonNegativeNumber);
    play->add_option("--width", settings->width, "Window width in points")->check(CLI::PositiveNumber);
    play->add_option("--height", settings->height, "Window height in points")->check(CLI::PositiveNumber);
    play->callback([settings, &options] {
        World world(options.MakeWorldSettings());
        GameScenes::Register(world);
        if (world.Scenes().HasScene(OpeningScene)) world.LoadScene(OpeningScene);
        int status = settings->headless ? RunHeadless(world, settings->frames) : RunWindow(world, *settings);
        if (status != 0) throw CLI::RuntimeError(status);
    });
}

}  // namespace starlane
