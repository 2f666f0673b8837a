/*
 * Registers the global options and the subcommands on one CLI11 app, then parses arguments and
 * turns the outcome into an exit status. The constructor only declares things; option values
 * arrive during Run, where CLI11 also calls the chosen command's callback from inside parse. A
 * command therefore succeeds by returning and fails by throwing.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <exception>

#include "app/EvalCommand.h"
#include "app/FlyCommand.h"
#include "app/PlayCommand.h"
#include "app/PolicyCommand.h"
#include "app/ProfileCommand.h"
#include "app/RaceCommand.h"
#include "app/ScreenshotCommand.h"
#include "app/SoundsCommand.h"
#include "app/TourCommand.h"
#include "app/TrackCommand.h"
#include "app/TrainCommand.h"

namespace starlane {

CommandLine::CommandLine(std::ostream& outStream, std::ostream& errStream) : out(outStream), err(errStream) {
    app.set_version_flag("--version", std::string("starlane ") + STARLANE_VERSION);
    app.add_option("--data-dir", options.dataDir,
                   "Persistent data folder (save file, preferences, log); default: $STARLANE_DATA_DIR, else the "
                   "user's data directory")
        ->envname("STARLANE_DATA_DIR");
    app.add_option("--seed", options.seed,
                   "Seed of the random generator (default 0). Runs with the same seed repeat exactly when they start "
                   "from the same data folder contents: race, play and a level's screenshot store the profile and "
                   "preferences there, which the next run reads (a fresh --data-dir repeats a run; the daily rewards "
                   "follow the clock)");
    app.require_subcommand(1);
    // Must stay ahead of the Add calls, because a CLI11 subcommand copies this setting from its
    // parent when it is created.
    app.fallthrough();  // global options may also follow the subcommand
    AddPlayCommand(app, options);
    AddFlyCommand(app, options);
    AddRaceCommand(app, options);
    AddScreenshotCommand(app, options);
    AddSoundsCommand(app);
    AddTourCommand(app, options);
    AddTrainCommand(app, options);
    AddTrackCommand(app);
    AddEvalCommand(app);
    // The folder is passed as a function because options still holds its defaults here; calling it
    // after parsing sees --data-dir.
    AddProfileCommand(
        app, [this] { return options.DataFolder(); }, out);
    AddPolicyCommand(app, out);
}

// Follows the parsed subcommands downwards, joining names with spaces: app, then profile, then set
// gives "profile set". Empty when none was chosen.
std::string CommandLine::ChosenCommand() const {
    std::string chosen;
    const CLI::App* at = &app;
    while (!at->get_subcommands().empty()) {
        at = at->get_subcommands().front();
        chosen += (chosen.empty() ? "" : " ") + at->get_name();
    }
    return chosen;
}

int CommandLine::Run(std::vector<std::string> args) {
    std::reverse(args.begin(), args.end());  // CLI11 takes the arguments last first
    const auto report = [this](const std::string& message) {
        const std::string command = ChosenCommand();
        err << "starlane" << (command.empty() ? "" : " " + command) << ": " << message << std::endl;
    };
    // The order of the handlers matters: RuntimeError derives from ParseError, which derives from
    // std::exception, so the narrower type has to come first.
    try {
        app.parse(args);
        return 0;
    } catch (const CLI::RuntimeError& error) {
        // CLI11 prints nothing for this type: the command's own message is printed here.
        report(*error.what() != '\0' ? error.what() : "failed");
        // A thrown status of 0 becomes 1, so a reported failure cannot look like success.
        return error.get_exit_code() != 0 ? error.get_exit_code() : 1;
    } catch (const CLI::ParseError& error) {
        return app.exit(error, out, err);  // usage errors, --help and --version
    } catch (const std::exception& error) {
        report(error.what());
        return 1;
    }
}

int CommandLine::Run(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Run(std::move(args));
}

}  // namespace starlane
