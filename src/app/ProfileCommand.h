// `starlane profile show|reset|set`: reads, resets or edits the save file of the data folder.
//
//   profile show [--file F] [--json]   prints the thirteen members (read only; F instead of the
//                                      data folder's save file)
//   profile reset                      writes a fresh profile (the old file becomes the backup)
//   profile set KEY=VALUE...           changes members by name and saves; lists as comma-separated
//                                      ids (unlockedNaves=nave0,nave3), booleans true/false
// Exit status 0 on success, 1 when the file cannot be read or written or an argument is wrong
// (then nothing is written).
#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <functional>
#include <iostream>

namespace starlane {

/// Adds the `profile` subcommand. `dataFolder` is called when the command runs; `out` receives
/// its output and must outlive the parse. Failures are thrown as CLI::RuntimeError with the message.
void AddProfileCommand(CLI::App& app, const std::function<std::filesystem::path()>& dataFolder,
                       std::ostream& out = std::cout);

}  // namespace starlane
