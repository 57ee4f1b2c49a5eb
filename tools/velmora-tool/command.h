// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Subcommands of velmora-tool register themselves with a static Command object:
//   static const tool::Command scn{"scn", "[--hex] [--over FILE0] FILE",
//                                  "prints the scene table a scenario file fills",
//                                  "  --hex  the lines as bytes ...\n", RunScn};
// The registry is the one source of what velmora-tool --help, velmora-tool
// COMMAND --help and every usage message say.

#include <string>
#include <vector>

namespace tool {

using Args = std::vector<std::string>;
using CommandFunction = int (*)(const Args& args);

struct Command {
    // what: one line on what the command does; details: its options and
    // outcomes, lines of their own ending in a line break (may be empty).
    Command(const char* name, const char* usage, const char* what, const char* details,
            CommandFunction run);
};

// Runs the command named by argv[1] with the rest as its arguments. --help
// (before or after a command's name) prints the help on stdout and gives 0;
// a name that is no command prints the commands on stderr and gives 2.
int Main(int argc, char** argv);

// Prints the command's usage line on stderr and returns 2, for a wrong
// command line.
int UsageError(const char* name);

// Why path cannot be used as a game folder ("/x: no such folder"), or empty.
std::string NotAFolder(const std::string& path);

}  // namespace tool
