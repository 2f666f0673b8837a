// `starlane screenshot`: renders a scene offscreen and writes a PNG.
#pragma once

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"

namespace starlane {

/// Adds the `screenshot` subcommand to the command line.
void AddScreenshotCommand(CLI::App& app, const AppOptions& options);

}  // namespace starlane
