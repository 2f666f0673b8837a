/*
 * Runs a complete race without a window and reports it on standard output as text or as one JSON
 * object. The callback loads the level, builds a World from the shared application options, and
 * hands both to HeadlessRace::Run with the chosen pilot. The RaceReport that comes back is the
 * only source for either form of output. Load and run errors become CLI::RuntimeError with status
 * 1 before anything is printed.
 */
#include "app/RaceCommand.h"

#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/JsonOutput.h"
#include "app/PilotValidator.h"
#include "game/sim/HeadlessRace.h"

namespace starlane {

namespace {
// The defaults describe a full run, so the command works with no options. The default paths are
// built from the STARLANE_ASSETS_DIR macro.
struct RaceSettings {
    bool headless = false;
    std::string levelFile = std::string(STARLANE_ASSETS_DIR) + "/levels/level1.json";
    std::string pilot = "follow";
    std::string policyFile = std::string(STARLANE_ASSETS_DIR) + "/policy/opponent.policy";
    bool json = false;
};

// Carries more than the text output, such as distance and the gadget lists themselves instead of
// their counts. Keys come out sorted, since plain nlohmann::json orders them by name; the order of
// the assignments here has no effect.
nlohmann::json ToJson(const RaceReport& report) {
    nlohmann::json out;
    out["seed"] = report.seed;
    out["gameSeconds"] = report.gameSeconds;
    out["wallSeconds"] = report.wallSeconds;
    out["finished"] = report.finished;
    nlohmann::json standings = nlohmann::json::array();
    for (const RaceReport::Standing& s : report.standings) {
        // Ships without a finish time get null, so a reader can tell them from a time of zero.
        // Both arms are wrapped in json because the conditional needs one common type.
        standings.push_back(
            {{"place", s.place},
             {"name", s.name},
             {"player", s.player},
             {"finishSeconds", s.finishSeconds ? nlohmann::json(*s.finishSeconds) : nlohmann::json(nullptr)},
             {"checkpoints", s.checkpoints},
             {"wallContacts", s.wallContacts},
             {"resets", s.resets},
             {"distance", s.distance},
             {"diamonds", s.diamonds},
             {"gadgets", {{"drawn", s.gadgetsDrawn}, {"fired", s.gadgetsFired}}},
             {"kills", s.kills},
             {"smashed", s.smashed}});
    }
    out["standings"] = standings;
    out["rankedBy"] = report.fromResults ? "results" : "live standings";
    out["lastPosition"] = report.lastPosition;
    out["pickups"] = {{"placed", report.pickupsPlaced}, {"taken", report.pickupsTaken}};
    return out;
}
}  // namespace

void AddRaceCommand(CLI::App& app, const AppOptions& options) {
    auto settings = std::make_shared<RaceSettings>();
    CLI::App* race = app.add_subcommand(
        "race",
        "Runs one whole race in the level scene without a window until every ship has finished or 300 s of "
        "game time pass; prints the standings");
    race->add_flag("--headless", settings->headless, "Without a window (the only mode of this command)");
    // The check covers a path typed by the user; a missing default file is reported by
    // LevelData::Load.
    race->add_option("--level-file", settings->levelFile, "Level file to race on")->check(CLI::ExistingFile);
    race->add_option("--pilot", settings->pilot,
                     "Who holds the joystick: idle (no input), follow (toward the next checkpoint), policy (the "
                     "opponents' policy on the player's observations)")
        ->check(PilotValidator());
    // Writes the same field as --pilot, so the callback needs no second case.
    race->add_option("--player", settings->pilot, "The older spelling of --pilot")->check(PilotValidator());
    race->add_option("--policy", settings->policyFile,
                     "Model file for --pilot policy (a .policy, or an ONNX model ending in .onnx)");
    race->add_flag("--json", settings->json, "One JSON object instead of text");
    // Options are held by reference and read only when the callback runs, so the object passed to
    // AddRaceCommand must still exist at that time.
    race->callback([settings, &options] {
        std::string error;
        std::optional<LevelData> level = LevelData::Load(settings->levelFile, error);
        if (!level) throw CLI::RuntimeError(error, 1);
        WorldSettings worldSettings = options.MakeWorldSettings();
        worldSettings.stderrLevel = LogLevel::Warning;
        World world(worldSettings);
        // The validator has already refused unknown names, so Follow is only a fallback that keeps
        // the optional from being dereferenced empty.
        const Pilot pilot = ParsePilot(settings->pilot).value_or(Pilot::Follow);
        RaceReport report = HeadlessRace::Run(world, *level, pilot, settings->policyFile, error);
        // Run reports failure through this text, not through the report. The string was also
        // passed to Load, so it has to be empty after a successful load.
        if (!error.empty()) throw CLI::RuntimeError(error, 1);
        if (settings->json) {
            std::printf("%s\n", JsonOutput::Dump(ToJson(report), 2).c_str());
            return;
        }
        std::printf("%s, player: %s, seed %llu\n", level->name.c_str(), PilotName(pilot),
                    static_cast<unsigned long long>(report.seed));
        for (const RaceReport::Standing& s : report.standings) {
            // Cuts to six characters, not to fixed decimals: 83.456789 prints as 83.456 and
            // 123.456789 as 123.45.
            std::string time = s.finishSeconds ? std::to_string(*s.finishSeconds).substr(0, 6) + " s" : "not finished";
            // The c_str() pointers of the temporary strings are valid only until this call ends,
            // so they must stay inside the argument list. Gadgets print as fired/drawn, and a
            // place of zero or less leaves its column blank.
            std::printf(
                "  %-5s %-16s %-14s gates %3d  wall contacts %3d  resets %d  gadgets %zu/%zu  kills %d  "
                "smashed %d%s%s\n",
                s.place > 0 ? (std::to_string(s.place) + ".").c_str() : "", s.name.c_str(), time.c_str(), s.checkpoints,
                s.wallContacts, s.resets, s.gadgetsFired.size(), s.gadgetsDrawn.size(), s.kills, s.smashed,
                s.player ? ("  diamonds " + std::to_string(s.diamonds)).c_str() : "", s.player ? "  (you)" : "");
        }
        std::printf("  pickups: %d placed, %d taken\n", report.pickupsPlaced, report.pickupsTaken);
        if (!report.fromResults) std::printf("  (the player did not finish: places are the live standings)\n");
        // The guard avoids a division by zero when no wall time was measured. 120 game seconds in
        // 0.5 s print as 240.
        std::printf("%.1f game seconds in %.2f s (%.0f game seconds per wall second)\n", report.gameSeconds,
                    report.wallSeconds, report.wallSeconds > 0.0 ? report.gameSeconds / report.wallSeconds : 0.0);
    });
}

}  // namespace starlane
