// The `starlane` command line: the global options, every subcommand, and the one place where a
// command's failure becomes a line on standard error and a non-zero exit status.
//
// Commands report a problem by throwing CLI::RuntimeError with the message (the file and the
// place of the problem in it) and the exit status; Run() prints it as
// "starlane <command>: <message>". Any other exception a command lets through is printed the
// same way with status 1, so no command ends in an abort.
#pragma once

#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"

namespace starlane {

class CommandLine {
public:
    /// The command line with every subcommand; `out` and `err` receive what the commands and
    /// the error path print through streams, and must outlive this object.
    explicit CommandLine(std::ostream& out = std::cout, std::ostream& err = std::cerr);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    /// Parses the arguments (without the program's name), runs the chosen command and returns
    /// the exit status: 0 on success, non-zero after printing the problem on `err`.
    int Run(std::vector<std::string> args);
    /// The same for main()'s arguments.
    int Run(int argc, const char* const* argv);

private:
    // "race", "profile set": the subcommands chosen by the last parse.
    std::string ChosenCommand() const;

    std::ostream& out;
    std::ostream& err;
    AppOptions options;
    CLI::App app{"Starlane: a space-racing game"};
};

}  // namespace starlane
