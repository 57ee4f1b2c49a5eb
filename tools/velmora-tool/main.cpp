#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "tools/velmora-tool/command.h"

namespace tool {

namespace {

struct Entry {
    const char* usage;
    CommandFunction run;
};

std::map<std::string, Entry>& Registry() {
    static std::map<std::string, Entry> commands;
    return commands;
}

}  // namespace

Command::Command(const char* name, const char* usage, CommandFunction run) {
    Registry()[name] = Entry{usage, run};
}

}  // namespace tool

int main(int argc, char** argv) {
    auto& commands = tool::Registry();
    if (argc < 2 || commands.find(argv[1]) == commands.end()) {
        std::fprintf(stderr, "usage: velmora-tool COMMAND ARGS...\n");
        for (const auto& [name, entry] : commands) {
            std::fprintf(stderr, "  velmora-tool %s %s\n", name.c_str(), entry.usage);
        }
        return 2;
    }
    tool::Args args(argv + 2, argv + argc);
    return commands[argv[1]].run(args);
}
