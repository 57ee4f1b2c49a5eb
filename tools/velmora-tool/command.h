#pragma once

// Subcommands of velmora-tool register themselves with a static Command object:
//   static const tool::Command scn{"scn", "[--over FILE0] FILE", RunScn};

#include <string>
#include <vector>

namespace tool {

using Args = std::vector<std::string>;
using CommandFunction = int (*)(const Args& args);

struct Command {
    Command(const char* name, const char* usage, CommandFunction run);
};

// Runs the command named by argv[1] with the rest as its arguments; the usage
// lines and 2 when there is none.
int Main(int argc, char** argv);

// Why path cannot be used as a game folder ("/x: no such folder"), or empty.
std::string NotAFolder(const std::string& path);

}  // namespace tool
