/*
 * Registers a subcommand whose callback loads a level, flies it once in a world of its own and
 * prints the report as JSON or text. Parsing only fills the shared settings; the flight starts
 * when the parser runs the callback, after the options have been read and checked. A level that
 * cannot be loaded or a flight that reports an error leaves the callback as a CLI::RuntimeError
 * with exit code 1, before anything is printed.
 */
#include "app/FlyCommand.h"

#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/JsonOutput.h"
#include "app/PilotValidator.h"
#include "game/sim/SoloFlight.h"

namespace starlane {

namespace {
struct FlySettings {
    bool headless = false;
    std::string levelFile = std::string(STARLANE_ASSETS_DIR) + "/levels/level1.json";
    std::string pilot = "follow";
    std::string policyFile = std::string(STARLANE_ASSETS_DIR) + "/policy/opponent.policy";
    bool json = false;
    int ships = 1;
};
}  // namespace

void AddFlyCommand(CLI::App& app, const AppOptions& options) {
    // The options write into these fields during parsing, after this function has returned. The
    // callback holds a copy of the pointer, which keeps the fields alive until then.
    auto settings = std::make_shared<FlySettings>();
    CLI::App* fly = app.add_subcommand(
        "fly",
        "Flies one ship alone on a track until it passes the finish or 120 s of game time pass, headless; "
        "prints the checkpoints counted with their times, the boosts taken, the finish time, wall hits and resets");
    fly->add_flag("--headless", settings->headless, "Without a window (the only mode of this command)");
    // The check runs on a path given on the command line, not on the default, so a missing default
    // level is reported by LevelData::Load instead.
    fly->add_option("--level-file", settings->levelFile, "Level file to fly")->check(CLI::ExistingFile);
    fly->add_option("--pilot", settings->pilot,
                    "Who flies the ships: idle (no input), follow (toward the next checkpoint), policy (the model "
                    "file's policy)")
        ->check(PilotValidator());
    // Writes the same field as --pilot, so the callback has a single value to read whichever
    // spelling was used.
    fly->add_option("--steer", settings->pilot, "The older spelling of --pilot (none for idle)")
        ->check(PilotValidator());
    fly->add_option("--policy", settings->policyFile,
                    "Model file for --pilot policy (a .policy, or an ONNX model ending in .onnx)");
    fly->add_option("--ships", settings->ships, "Ships flying together, one per start position from the first")
        ->check(CLI::PositiveNumber);
    fly->add_flag("--json", settings->json, "One JSON object instead of text");
    // `options` is captured by reference and read only when the command runs, so the caller's
    // object must outlive the parsing.
    fly->callback([settings, &options] {
        std::string error;
        std::optional<LevelData> level = LevelData::Load(settings->levelFile, error);
        if (!level) throw CLI::RuntimeError(error, 1);
        WorldSettings worldSettings = options.MakeWorldSettings();
        // Keeps lesser log messages off stderr, so the report is not buried among them.
        worldSettings.stderrLevel = LogLevel::Warning;
        World world(worldSettings);
        // The validator has already refused any given text that ParsePilot cannot read, so the
        // fallback only satisfies the optional. It matches the default of the settings.
        const Pilot pilot = ParsePilot(settings->pilot).value_or(Pilot::Follow);
        SoloFlightReport report = SoloFlight::Run(world, *level, pilot, settings->policyFile, error, settings->ships);
        // The report carries no failure flag here: a non-empty `error` is the only sign. The
        // string is the one passed to Load, so it must still be empty after a successful load.
        if (!error.empty()) throw CLI::RuntimeError(error, 1);
        // For example, 60 s of game time flown in 0.5 s gives 120. An unmeasurably short run gives
        // 0 instead of a division by zero.
        const double speedup = report.wallSeconds > 0.0 ? report.seconds / report.wallSeconds : 0.0;
        if (settings->json) {
            nlohmann::json out;
            out["level"] = level->name;
            out["steer"] = PilotName(pilot);
            out["finished"] = report.finished;
            // Null tells an unfinished flight apart from a finish time. "gameSeconds" has the
            // flown time in both cases: a flight stopped at 120 s writes null here and 120 there.
            out["finishSeconds"] = report.finished ? nlohmann::json(report.seconds) : nlohmann::json(nullptr);
            out["gameSeconds"] = report.seconds;
            out["wallSeconds"] = report.wallSeconds;
            out["gameSecondsPerWallSecond"] = speedup;
            out["boosts"] = report.boosts;
            out["distance"] = report.distance;
            out["wallHits"] = report.wallHits;
            out["resets"] = report.resets;
            nlohmann::json ships = nlohmann::json::array();
            for (const SoloFlightReport::Ship& ship : report.ships) {
                ships.push_back(
                    {{"finished", ship.finished},
                     {"finishSeconds", ship.finished ? nlohmann::json(ship.seconds) : nlohmann::json(nullptr)},
                     {"distance", ship.distance},
                     {"gates", ship.gates},
                     {"wallHits", ship.wallHits},
                     {"resets", ship.resets}});
            }
            out["ships"] = ships;
            // Made as an array from the start, so a flight without a counted checkpoint writes []
            // and not null.
            nlohmann::json checkpoints = nlohmann::json::array();
            for (const SoloFlightReport::Checkpoint& c : report.checkpoints) {
                // The index is that of the checkpoint to fly to next, not of the one just counted;
                // the text output labels it the same way.
                checkpoints.push_back({{"next", c.index}, {"seconds", c.seconds}});
            }
            out["checkpoints"] = checkpoints;
            std::printf("%s\n", JsonOutput::Dump(out, 2).c_str());
            // Leaves before the text report, so stdout holds one JSON object and nothing else.
            return;
        }
        std::printf("%s, steering: %s\n", level->name.c_str(), PilotName(pilot));
        for (const SoloFlightReport::Checkpoint& c : report.checkpoints) {
            std::printf("  checkpoint counted at %7.2f s, next %d\n", c.seconds, c.index);
        }
        std::printf("boosts taken: %d\n", report.boosts);
        if (report.finished) {
            std::printf("finished in %.2f s\n", report.seconds);
        } else {
            std::printf("not finished after %.2f s (%.0f units flown)\n", report.seconds, report.distance);
        }
        std::printf("wall hits: %d, resets: %d\n", report.wallHits, report.resets);
        // Ships are numbered from 0, which matches their positions in the JSON array. A lone ship
        // gets its line too.
        for (std::size_t i = 0; i < report.ships.size(); ++i) {
            const SoloFlightReport::Ship& ship = report.ships[i];
            std::printf("  ship %zu: %s %.2f s, gates %d, %.0f units, wall hits %d, resets %d\n", i,
                        ship.finished ? "finished in" : "not finished after", ship.seconds, ship.gates, ship.distance,
                        ship.wallHits, ship.resets);
        }
        std::printf("%.0f game seconds per wall second\n", speedup);
    });
}

}  // namespace starlane
