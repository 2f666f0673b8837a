// `starlane play`: runs the game.
#pragma once

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"

namespace starlane {

/// Adds the `play` subcommand to the command line.
void AddPlayCommand(CLI::App& app, const AppOptions& options);

}  // namespace starlane
