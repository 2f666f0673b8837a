/*
 * Registers a subcommand that turns a style and a seed into a level file. The options are parsed
 * into one shared settings object; the callback then picks the style, generates the level, writes
 * it as JSON and prints a summary line. A failed write is thrown with exit code 1, so the summary
 * is printed only after the file was written.
 */
#include "app/TrackCommand.h"

#include <cstdio>
#include <memory>

#include "engine/storage/AtomicFile.h"
#include "game/content/LevelData.h"
#include "game/content/TrackGenerator.h"
#include "game/content/TrackStyle.h"

namespace starlane {

namespace {
struct TrackSettings {
    std::string out;
    int level = 1;
    bool training = false;
    std::uint64_t seed = 1;
    std::string name;
};
}  // namespace

void AddTrackCommand(CLI::App& app) {
    // The options refer to these fields and the callback runs after this function has returned, so
    // the callback's shared copy keeps them alive.
    auto settings = std::make_shared<TrackSettings>();
    CLI::App* track = app.add_subcommand(
        "track",
        "Writes a generated level file: a corridor that follows a swinging path of gates, in the recipe of race "
        "level --level (1..10), or a training track drawn from the whole family with --training");
    track->add_option("out", settings->out, "Level file to write")->required();
    track->add_option("--level", settings->level, "Recipe of race level L: length, corridor, swings, rocks, colours")
        ->check(CLI::Range(1, TrackStyle::LevelCount))
        ->capture_default_str();
    track->add_flag("--training", settings->training, "A training track (training rules, the training tags)");
    track->add_option("--seed", settings->seed, "Seed of the path and the rocks (the same seed, the same file)")
        ->capture_default_str();
    track->add_option("--name", settings->name, "The level's name (default: the recipe's)");
    track->callback([settings] {
        // With --training the seed picks the style as well as the level drawn from it, and --level
        // has no effect.
        TrackStyle style =
            settings->training ? TrackStyle::ForTraining(settings->seed) : TrackStyle::ForLevel(settings->level);
        if (!settings->name.empty()) style.name = settings->name;
        const LevelData level = TrackGenerator::Generate(style, settings->seed);
        const std::string error = AtomicFile::Write(settings->out, LevelData::ToJson(level), false);
        if (!error.empty()) throw CLI::RuntimeError(error, 1);
        // Gates are waypoints minus one, so 11 waypoints print as 10 gates; the level needs at
        // least one waypoint here.
        std::printf("%s: \"%s\", %zu gates over %.0f units, corridor %.0f x %.0f, %zu walls, %zu rocks\n",
                    settings->out.c_str(), level.name.c_str(), level.waypoints.size() - 1,
                    level.waypoints.back().position.z - level.waypoints.front().position.z, style.width, style.height,
                    level.walls.size(), level.obstacles.size());
    });
}

}  // namespace starlane
