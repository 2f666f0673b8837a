#include "app/PlayCommand.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace starlane {

namespace {
struct PlaySettings {
    int frames = 600;
};
}  // namespace

void AddPlayCommand(CLI::App& app, const AppOptions& options) {
    auto settings = std::make_shared<PlaySettings>();
    CLI::App* play = app.add_subcommand(
        "play",
        "Runs the game. For now this runs an empty world headless (no window) for --frames frames of 1/60 s "
        "and prints how long that took; the window comes with the renderer.");
    play->add_option("--frames", settings->frames, "Frames to run headless")->check(CLI::NonNegativeNumber);
    play->callback([settings, &options] {
        World world(options.MakeWorldSettings());
        auto begin = std::chrono::steady_clock::now();
        world.RunFrames(settings->frames);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        std::printf("ran %d frames headless (%.2f s of game time) in %.3f s; data folder %s\n", settings->frames,
                    world.GetTime().Seconds(), wall, world.DataFolder().string().c_str());
    });
}

}  // namespace starlane
