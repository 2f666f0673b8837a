// `starlane sounds`: writes every clip of the game and the music as WAV files, to be heard or
// checked without running the game.
#pragma once

#include <CLI/CLI.hpp>

namespace starlane {

/// Adds the `sounds` subcommand to the command line.
void AddSoundsCommand(CLI::App& app);

}  // namespace starlane
