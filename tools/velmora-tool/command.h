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

}  // namespace tool
