// `starlane eval`: races levels with the shipped policy against the follow controller and prints a
// table per level (and a PNG chart of it): how a policy or a new track holds up.
#pragma once

#include <CLI/CLI.hpp>

namespace starlane {

/// Adds the `eval` subcommand to the command line.
void AddEvalCommand(CLI::App& app);

}  // namespace starlane
