// `starlane fly`: one ship alone on a track, headless, to the finish.
#pragma once

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"

namespace starlane {

/// Adds the `fly` subcommand to the command line.
void AddFlyCommand(CLI::App& app, const AppOptions& options);

}  // namespace starlane
