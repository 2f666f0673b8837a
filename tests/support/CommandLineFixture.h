// A test that runs the `starlane` command line as main() does, in a data folder of its own, with
// what the commands print through streams caught in `out` and `err`.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/TempFolder.h"

namespace starlane::testing {

class CommandLineFixture : public ::testing::Test {
protected:
    /// The data folder of every run (--data-dir).
    TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;

    /// Runs `starlane --data-dir FOLDER ARGS...` with `out` and `err` emptied first; returns the
    /// exit status.
    int Run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        args.insert(args.begin(), {"--data-dir", folder.Path().string()});
        return CommandLine(out, err).Run(args);
    }
};

}  // namespace starlane::testing
