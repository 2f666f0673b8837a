// `starlane track`: writes a generated level file (a race level's recipe or a training track).
#pragma once

#include <CLI/CLI.hpp>

namespace starlane {

/// Adds the `track` subcommand to the command line.
void AddTrackCommand(CLI::App& app);

}  // namespace starlane
