// `starlane tour --out DIR`: a fresh profile driven through every page of the game by the tour
// script (assets/scripts/tour.json), headless, with one PNG per page in DIR and DIR/index.json
// listing them in order: [{"name": "Start menu", "page": "StartMenu", "scene": 2,
// "file": "01-start-menu.png"}, ...].
//
// The profile lives in a temporary data folder made for the tour and removed after it, so the
// player's own save is never read or touched.
#pragma once

#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "game/sim/ScriptDriver.h"

namespace starlane {

/// Adds the `tour` subcommand to the command line.
void AddTourCommand(CLI::App& app, const AppOptions& options);

struct TourRun {
    /// Where the pictures and index.json go (created when missing).
    std::filesystem::path out;
    /// The script of the tour.
    std::filesystem::path script = std::filesystem::path(STARLANE_ASSETS_DIR) / "scripts" / "tour.json";
    /// Picture size in pixels.
    int width = 540;
    int height = 960;
    /// Told one line per step; may be empty.
    std::function<void(const std::string&)> progress;
};

/// Runs the tour with the seed of `options` (its data folder is not used). Writes index.json
/// only when every step passed.
ScriptOutcome RunTour(const TourRun& run, const AppOptions& options);

}  // namespace starlane
