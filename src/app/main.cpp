// The `starlane` command line.
#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"Starlane: a space-racing game"};
    app.set_version_flag("--version", std::string("starlane ") + STARLANE_VERSION);
    app.require_subcommand(0, 1);
    CLI11_PARSE(app, argc, argv);
    return 0;
}
