#include "app/PlayCommand.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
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
    if (!renderer) return 1;
    RenderSystem& rendering = world.GetSystem<RenderSystem>();
    rendering.SetOutput(*renderer, [&window] { return window->Target(); });
    bool quit = false;
    auto last = std::chrono::steady_clock::now();
    while (!quit && !window->CloseRequested()) {
        window->PumpEvents([&](const SDL_Event& event) {
            if (event.type != SDL_KEYDOWN) return;
            if (event.key.keysym.sym == SDLK_ESCAPE) quit = true;
            rendering.Overlay().HandleKey(event.key.keysym.sym);
        });
        auto now = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        world.Frame(seconds);
        window->Present();
    }
    rendering.ClearOutput();
    return 0;
}
}  // namespace

void AddPlayCommand(CLI::App& app, const AppOptions& options) {
    auto settings = std::make_shared<PlaySettings>();
    CLI::App* play = app.add_subcommand(
        "play", "Runs the game in a window (Escape quits, F3 shows frame times); with --headless, runs --frames frames "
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
