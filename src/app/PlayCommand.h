// `starlane play`: runs the game in a window; `--headless` without one; `--script FILE` drives it
// by a script of steps (game/sim/Script.h), in the window or headless; `--list-ui` prints what
// can be tapped on each page.
#pragma once

#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "game/sim/ScriptDriver.h"

namespace starlane {

/// Adds the `play` subcommand to the command line.
void AddPlayCommand(CLI::App& app, const AppOptions& options);

/// Registers the game's scenes in `world` and loads the one the app opens with.
void OpenGame(World& world);

/// One scripted run of the game.
struct ScriptRun {
    std::filesystem::path script;
    /// Without a window (shots drawn offscreen); with one, the script drives the window.
    bool headless = true;
    /// Screen size in pixels (the window's in points).
    int width = 540;
    int height = 960;
    ScriptDriver::Settings driver;
};

/// Runs `run.script` in a game started as the app starts it, with the data folder and seed of
/// `options`. A script that cannot be read is an Error outcome naming the file and the step.
ScriptOutcome RunScript(const ScriptRun& run, const AppOptions& options);

/// The tappable elements of each page of the game's scenes, as `play --list-ui` prints them.
/// Built in worlds of their own without a data folder, so no profile is read or written.
std::string ListUi();

}  // namespace starlane
