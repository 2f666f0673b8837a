/*
 * Plays a script through the game with a throwaway profile and collects the pictures with a JSON
 * index. RunTour makes the output folder, then a temporary data folder, and runs RunScript
 * headless on a copy of the options that points there. Only a passed run gets an index.json, built
 * from the shots in the outcome. AddTourCommand turns the parsed settings into a TourRun and any
 * other status into an exception with the outcome's exit code.
 */
#include "app/TourCommand.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/JsonOutput.h"
#include "app/PlayCommand.h"
#include "engine/storage/AtomicFile.h"

namespace starlane {

namespace {

// A data folder of its own for one tour, removed with the object. mkdtemp makes it ours alone
// (mode 0700, a name nobody else holds), so two tours at once never share a profile.
class FreshDataFolder {
public:
    // Empty (with `error` set) when no folder can be made.
    explicit FreshDataFolder(std::string& error) {
        // The call replaces the six X characters in place, so it needs this writable string, and
        // the string holds the real folder name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "starlane-tour-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            error = "cannot make a temporary data folder " + pattern + ": " + std::strerror(errno);
            return;
        }
        path = pattern;
    }
    ~FreshDataFolder() {
        std::error_code ignored;
        // An empty path means no folder was made and nothing is removed. Errors go into a local
        // code because a destructor must not throw.
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    // A copy would hold the same path, and the first of the two destroyed would delete the folder
    // under the other.
    FreshDataFolder(const FreshDataFolder&) = delete;
    FreshDataFolder& operator=(const FreshDataFolder&) = delete;

    std::filesystem::path path;
};

std::string Index(const ScriptOutcome& outcome, const std::filesystem::path& out) {
    nlohmann::ordered_json pages = nlohmann::ordered_json::array();
    for (const ScriptShot& shot : outcome.shots) {
        pages.push_back({{"name", shot.title.empty() ? shot.page : shot.title},
                         {"page", shot.page},
                         {"scene", shot.scene},
                         {"file", shot.file.lexically_relative(out).generic_string()}});
    }
    return JsonOutput::Dump(pages, 2) + "\n";
}

struct TourSettings {
    std::string out;
    std::string script;
    int width = 540;
    int height = 960;
};

}  // namespace

// Failures of the tour's own steps return the prepared Error outcome with a message; a script that
// does not pass returns its own outcome unchanged.
ScriptOutcome RunTour(const TourRun& run, const AppOptions& options) {
    ScriptOutcome failed;
    failed.status = ScriptOutcome::Status::Error;
    std::error_code code;
    std::filesystem::create_directories(run.out, code);
    if (code) {
        failed.message = "tour: cannot make the folder " + run.out.string() + ": " + code.message();
        return failed;
    }
    // Lives until the function returns, so the profile exists for the whole script and is removed
    // on every return path. The constructor writes its error straight into the message that the
    // next line returns.
    FreshDataFolder data(failed.message);
    if (data.path.empty()) return failed;
    // Only the copy gets the temporary folder; the caller's options and the data folder they name
    // are left alone.
    AppOptions fresh = options;
    fresh.dataDir = data.path.string();
    ScriptRun script;
    script.script = run.script;
    script.headless = true;
    script.width = run.width;
    script.height = run.height;
    script.driver.shotFolder = run.out;
    script.driver.progress = run.progress;
    ScriptOutcome outcome = RunScript(script, fresh);
    if (outcome.status != ScriptOutcome::Status::Passed) return outcome;
    const std::filesystem::path index = run.out / "index.json";
    if (std::string error = AtomicFile::Write(index, Index(outcome, run.out), false); !error.empty()) {
        failed.message = "tour: cannot write " + index.string() + ": " + error;
        return failed;
    }
    return outcome;
}

void AddTourCommand(CLI::App& app, const AppOptions& options) {
    auto settings = std::make_shared<TourSettings>();
    CLI::App* tour = app.add_subcommand(
        "tour",
        "Drives a fresh profile through every page of the game headless and writes one PNG per page and an "
        "index.json into --out");
    tour->add_option("--out", settings->out, "Folder of the pictures and index.json")->required();
    tour->add_option("--script", settings->script, "Another tour script (default: assets/scripts/tour.json)");
    tour->add_option("--width", settings->width, "Picture width in pixels")->check(CLI::Range(16, 8192));
    tour->add_option("--height", settings->height, "Picture height in pixels")->check(CLI::Range(16, 8192));
    tour->callback([settings, &options] {
        TourRun run;
        run.out = settings->out;
        // An empty setting leaves run.script at its default instead of overwriting it with an
        // empty path.
        if (!settings->script.empty()) run.script = settings->script;
        run.width = settings->width;
        run.height = settings->height;
        run.progress = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            // Flushed per line so that progress shows at once even when the output goes to a pipe
            // or a file, where it would otherwise be buffered.
            std::fflush(stdout);
        };
        ScriptOutcome outcome = RunTour(run, options);
        if (outcome.status != ScriptOutcome::Status::Passed)
            throw CLI::RuntimeError(outcome.message, outcome.ExitCode());
        std::printf("tour: %zu pages in %s (index.json)\n", outcome.shots.size(), settings->out.c_str());
    });
}

}  // namespace starlane
