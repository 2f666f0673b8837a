// `starlane race --headless`: one whole race in the level scene, printed as standings or JSON.
#pragma once

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"

namespace starlane {

/// Adds the `race` subcommand to `app`.
void AddRaceCommand(CLI::App& app, const AppOptions& options);

}  // namespace starlane
