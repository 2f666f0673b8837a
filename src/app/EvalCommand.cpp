/*
 * Implements the eval subcommand, which races policies over a set of levels and reports how each
 * level measures up. The callback expands the given paths into an ordered file list, loads and
 * evaluates the levels one after another on a shared WorkerPool, and collects the results. Those
 * then feed the optional chart and either JSON or a text table, with Judge supplying the same
 * verdict to both outputs. The first load, evaluation or chart error ends the command by an
 * exception, before any result is printed. Missed bars are only reported and do not change the
 * exit status.
 */
#include "app/EvalCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/core/WorkerPool.h"
#include "game/sim/EvalChart.h"
#include "game/sim/LevelEvaluation.h"

namespace starlane {

namespace {

// Filled by CLI11 while parsing and read by the callback afterwards. The initial values are the
// defaults used when an option is left out.
struct EvalSettings {
    std::vector<std::string> levels;
    int seeds = 5;
    int workers = 4;
    bool json = false;
    std::string chart = "eval.png";
};

// The level number in "level12.json" (0 for other names), so level10 sorts after level9.
int LevelNumber(const std::filesystem::path& file) {
    static const std::regex Pattern("level([0-9]+)\\.json");
    std::smatch match;
    const std::string name = file.filename().string();
    // The whole name has to match, so "level12.json" gives 12, while "level12.json.bak" and
    // "mylevel12.json" give 0.
    return std::regex_match(name, match, Pattern) ? std::stoi(match[1]) : 0;
}

// The level files named: files as given, folders by their *.json files (level files in level order).
std::vector<std::filesystem::path> LevelFiles(const std::vector<std::string>& given) {
    std::vector<std::filesystem::path> files;
    for (const std::string& entry : given) {
        // A path that does not exist is not a directory either, so it is kept as a file and
        // reaches LevelData::Load in the callback.
        if (!std::filesystem::is_directory(entry)) {
            files.emplace_back(entry);
            continue;
        }
        std::vector<std::filesystem::path> inFolder;
        for (const auto& item : std::filesystem::directory_iterator(entry)) {
            const std::filesystem::path& path = item.path();
            if (path.extension() != ".json") continue;
            // The paths are compared as written, and the callback's default folder is built from
            // the same two parts. In other folders a file without a level number is kept.
            if (std::filesystem::path(entry) == std::filesystem::path(STARLANE_ASSETS_DIR) / "levels" &&
                LevelNumber(path) == 0)
                continue;  // the shipped folder's training track is not a race level
            inFolder.push_back(path);
        }
        // Directory iteration has no specified order, so sorting makes the report repeatable.
        // Files numbered 0 come first and ties fall back to the path: track.json, level2.json,
        // level10.json.
        std::sort(inFolder.begin(), inFolder.end(), [](const auto& a, const auto& b) {
            const int na = LevelNumber(a);
            const int nb = LevelNumber(b);
            return na != nb ? na < nb : a < b;
        });
        // Each folder is sorted by itself and appended, so the order of the arguments is kept
        // between entries.
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

// Joins the places with spaces and writes a dash for a missing one: 1, none, 3 becomes "1 - 3".
std::string Places(const std::vector<std::optional<int>>& places) {
    std::string text;
    for (const std::optional<int>& place : places)
        text += (text.empty() ? "" : " ") + (place ? std::to_string(*place) : "-");
    return text;
}

// The bars a policy and a track are held to.
struct Verdict {
    bool finished, gates, time, walls, idleLast, followTop3;
    bool All() const { return finished && gates && time && walls && idleLast && followTop3; }
};

// Applies the thresholds to one level's figures. The JSON field meetsEveryBar and the table's last
// column both come from here, so a changed limit shows in both.
Verdict Judge(const LevelEvaluation& e) {
    Verdict v{};
    // Opponents taken down count as accounted for: 18 finished and 2 taken down out of 20 pass. A
    // race without opponents fails.
    v.finished = e.opponents > 0 && e.opponentsFinished + e.opponentsTakenDown == e.opponents;
    v.gates = e.gateShare >= 0.95;
    // A ratio of 0 or less fails rather than counting as very fast. The upper limit allows the
    // opponents 5% more time than the follow controller.
    v.time = e.TimeRatio() > 0.0 && e.TimeRatio() <= 1.05;
    v.walls = e.wallContactsPer1000 < 1.0;
    // True for an empty list as well, since all_of finds no counterexample there.
    v.idleLast = std::all_of(e.idleLast.begin(), e.idleLast.end(), [](bool last) { return last; });
    const auto top3 = std::count_if(e.followPlaces.begin(), e.followPlaces.end(),
                                    [](const std::optional<int>& p) { return p && *p <= 3; });
    // Asks for a strict majority without dividing: 3 of 5 passes because 6 > 5, 2 of 4 fails
    // because 4 is not above 4. Races without a finish still count in the total, and an empty list
    // fails.
    v.followTop3 = 2 * static_cast<std::size_t>(top3) > e.followPlaces.size();
    return v;
}

}  // namespace

void AddEvalCommand(CLI::App& app) {
    // The options write into this object during parsing, long after this function has returned.
    // The callback's copy of the pointer keeps it alive until then.
    auto settings = std::make_shared<EvalSettings>();
    CLI::App* eval = app.add_subcommand(
        "eval",
        "Races every given level with the shipped policy, once with an idle player and once with the follow "
        "controller per seed, and prints a table per level: opponents finished, gates counted, mean finish time "
        "over the follow controller's, wall contacts per 1000 units, the idle and the following player's places; "
        "writes a PNG chart of the same");
    eval->add_option("--levels", settings->levels, "Level files or folders (default: the shipped race levels)");
    eval->add_option("--seeds", settings->seeds, "Races per level and player, seeds 1 .. N")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    eval->add_option("--workers", settings->workers, "Threads, one world each")
        ->check(CLI::Range(1, 64))
        ->capture_default_str();
    eval->add_flag("--json", settings->json, "One JSON object instead of the table");
    eval->add_option("--chart", settings->chart, "PNG chart to write (empty: none)")->capture_default_str();
    eval->callback([settings] {
        std::vector<std::string> given = settings->levels;
        if (given.empty()) given.push_back((std::filesystem::path(STARLANE_ASSETS_DIR) / "levels").string());
        const std::vector<std::filesystem::path> files = LevelFiles(given);
        if (files.empty()) throw CLI::RuntimeError("no level files in the given places", 1);
        std::vector<LevelEvaluation> results;
        WorkerPool pool(settings->workers);  // one set of threads for every level
        for (const std::filesystem::path& file : files) {
            std::string error;
            std::optional<LevelData> level = LevelData::Load(file, error);
            if (!level) throw CLI::RuntimeError(error, 1);
            results.push_back(LevelEvaluation::Run(*level, file, settings->seeds, pool, error));
            // Run reports failure through error rather than its return value, so this test must
            // follow each call. The file is put in front of the message here.
            if (!error.empty()) throw CLI::RuntimeError(file.string() + ": " + error, 1);
            // Progress goes to standard error, which leaves standard output to the report.
            if (!settings->json) std::fprintf(stderr, "  %s done\n", file.filename().string().c_str());
        }
        // The chart is written before the report is printed, so a failed write ends the command
        // without a table or JSON.
        if (!settings->chart.empty()) {
            const std::string error = EvalChart::WritePng(results, settings->chart);
            if (!error.empty()) throw CLI::RuntimeError(error, 1);
        }
        if (settings->json) {
            // The output is an array with one object per level, in the order of the files.
            nlohmann::json out = nlohmann::json::array();
            for (const LevelEvaluation& e : results) {
                const Verdict v = Judge(e);
                auto places = [](const std::vector<std::optional<int>>& list) {
                    nlohmann::json array = nlohmann::json::array();
                    // A race without a finish becomes null, so the list keeps one entry per race:
                    // 1, none, 3 becomes [1, null, 3].
                    for (const std::optional<int>& p : list) array.push_back(p ? nlohmann::json(*p) : nlohmann::json());
                    return array;
                };
                out.push_back({{"level", e.name},
                               {"file", e.file.string()},
                               {"gates", e.gates},
                               {"length", e.length},
                               {"opponentsFinished", e.opponentsFinished},
                               {"opponentsTakenDown", e.opponentsTakenDown},
                               {"opponents", e.opponents},
                               {"gateShare", e.gateShare},
                               {"opponentSeconds", e.opponentSeconds},
                               {"followerSeconds", e.followerSeconds},
                               {"timeOverFollower", e.TimeRatio()},
                               {"wallContactsPer1000", e.wallContactsPer1000},
                               {"idlePlaces", places(e.idlePlaces)},
                               {"followPlaces", places(e.followPlaces)},
                               {"fieldSize", e.fieldSize},
                               {"meetsEveryBar", v.All()}});
            }
            std::printf("%s\n", out.dump(2).c_str());
            return;
        }
        std::printf("%-16s %5s %6s  %-9s %6s  %-16s %7s  %-14s %-14s %s\n", "level", "gates", "length", "finished",
                    "gates", "time / follower", "walls", "idle place", "follow place", "bars");
        for (const LevelEvaluation& e : results) {
            const Verdict v = Judge(e);
            // With 18 of 20 finished and 2 taken down this reads "18/20 +2"; the suffix is left
            // out when none were taken down.
            std::string finished = std::to_string(e.opponentsFinished) + "/" + std::to_string(e.opponents);
            if (e.opponentsTakenDown > 0) finished += " +" + std::to_string(e.opponentsTakenDown);
            char time[48];
            // The ratio is followed by the opponents' own time, not the follower's.
            std::snprintf(time, sizeof time, "%.3f (%.1f s)", e.TimeRatio(), e.opponentSeconds);
            // Each name brings its own leading space, so the text can follow "missed:" directly,
            // as in "missed: gates walls".
            std::string failed;
            if (!v.finished) failed += " finish";
            if (!v.gates) failed += " gates";
            if (!v.time) failed += " time";
            if (!v.walls) failed += " walls";
            if (!v.idleLast) failed += " idle";
            if (!v.followTop3) failed += " follow";
            // The share is rounded for display while Judge uses the full value: 0.9496 prints as
            // 95.0% and still misses the gates bar.
            std::printf("%-16s %5d %6.0f  %-9s %5.1f%%  %-16s %7.2f  %-14s %-14s %s\n", e.name.c_str(), e.gates,
                        e.length, finished.c_str(), 100.0 * e.gateShare, time, e.wallContactsPer1000,
                        Places(e.idlePlaces).c_str(), Places(e.followPlaces).c_str(),
                        failed.empty() ? "all met" : ("missed:" + failed).c_str());
        }
        // The number of ships is taken from the first level's result.
        std::printf(
            "places of %d ships, seeds 1..%d; '-' did not finish; finished: opponents home of all, +N taken down "
            "by gadgets; walls: opponents' contacts per 1000 units\n",
            results.empty() ? 0 : results.front().fieldSize, settings->seeds);
        if (!settings->chart.empty()) std::printf("chart: %s\n", settings->chart.c_str());
    });
}

}  // namespace starlane
