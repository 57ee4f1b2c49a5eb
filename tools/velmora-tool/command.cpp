// The registry of velmora-tool's commands, and what they share.

#include "tools/velmora-tool/command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace tool {

namespace {

struct Entry {
    const char* usage;
    CommandFunction run;
};

// The map is built on the first call, so static Command objects in other source files can register
// before main, in whatever order they are initialised.
std::map<std::string, Entry>& Registry() {
    static std::map<std::string, Entry> commands;
    return commands;
}

}  // namespace

Command::Command(const char* name, const char* usage, CommandFunction run) {
    // The usage pointer is stored as it is, so its text must outlive the registry; a repeated name
    // replaces the earlier entry.
    Registry()[name] = Entry{usage, run};
}

std::string NotAFolder(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return path + ": " + std::strerror(errno);
    }
    // An empty result means the path is a folder; stat follows symbolic links, so a link to one
    // passes.
    return S_ISDIR(st.st_mode) ? std::string() : path + ": not a folder";
}

int Main(int argc, char** argv) {
    auto& commands = Registry();
    if (argc < 2 || commands.find(argv[1]) == commands.end()) {
        std::fprintf(stderr, "usage: velmora-tool COMMAND ARGS...\n");
        for (const auto& [name, entry] : commands) {
            std::fprintf(stderr, "  velmora-tool %s %s\n", name.c_str(), entry.usage);
        }
        return 2;
    }
    // Commands see only what follows their own name: "check DIR" gives one argument.
    Args args(argv + 2, argv + argc);
    return commands[argv[1]].run(args);
}

}  // namespace tool
