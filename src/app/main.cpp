// The `starlane` command line: global options, then one subcommand.
#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/FlyCommand.h"
#include "app/PlayCommand.h"
#include "app/ProfileCommand.h"
#include "app/RaceCommand.h"
#include "app/ScreenshotCommand.h"
#include "app/TourCommand.h"
#include "app/TrainCommand.h"

int main(int argc, char** argv) {
    starlane::AppOptions options;
    CLI::App app{"Starlane: a space-racing game"};
    app.set_version_flag("--version", std::string("starlane ") + STARLANE_VERSION);
    app.add_option("--data-dir", options.dataDir,
                   "Persistent data folder (save file, preferences, log); default: $STARLANE_DATA_DIR, else the "
                   "user's data directory")
        ->envname("STARLANE_DATA_DIR");
    app.add_option("--seed", options.seed, "Seed of the random generator (runs with the same seed repeat exactly)");
    app.require_subcommand(1);
    app.fallthrough();  // global options may also follow the subcommand
    starlane::AddPlayCommand(app, options);
    starlane::AddFlyCommand(app, options);
    starlane::AddRaceCommand(app, options);
    starlane::AddScreenshotCommand(app, options);
    starlane::AddTourCommand(app, options);
    starlane::AddTrainCommand(app, options);
    starlane::AddProfileCommand(app, [&options] { return options.DataFolder(); });
    CLI11_PARSE(app, argc, argv);
    return 0;
}
