// The `starlane` program: the command line of app/CommandLine.h.
#include "app/CommandLine.h"

int main(int argc, char** argv) { return starlane::CommandLine().Run(argc, argv); }
