// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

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
    const char* what;
    const char* details;
    CommandFunction run;
};

// The map is built on the first call, so static Command objects in other source files can register
// before main, in whatever order they are initialised.
std::map<std::string, Entry>& Registry() {
    static std::map<std::string, Entry> commands;
    return commands;
}

bool IsHelp(const char* arg) {
    return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

void PrintCommands(FILE* out) {
    std::fprintf(out, "usage: velmora-tool COMMAND ARGS...\n");
    std::fprintf(out, "       velmora-tool COMMAND --help   (what the command takes)\n\n");
    for (const auto& [name, entry] : Registry()) {
        std::fprintf(out, "  velmora-tool %s %s\n      %s\n", name.c_str(), entry.usage,
                     entry.what);
    }
}

}  // namespace

Command::Command(const char* name, const char* usage, const char* what, const char* details,
                 CommandFunction run) {
    Registry()[name] = Entry{usage, what, details, run};
}

int UsageError(const char* name) {
    std::fprintf(stderr, "usage: velmora-tool %s %s\n", name, Registry().at(name).usage);
    return 2;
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
    if (argc == 2 && IsHelp(argv[1])) {
        PrintCommands(stdout);
        return 0;
    }
    const auto found = argc < 2 ? commands.end() : commands.find(argv[1]);
    if (found == commands.end()) {
        PrintCommands(stderr);
        return 2;
    }
    const Entry& entry = found->second;
    if (argc == 3 && IsHelp(argv[2])) {
        std::printf("usage: velmora-tool %s %s\n%s\n", found->first.c_str(), entry.usage,
                    entry.what);
        if (*entry.details != 0) {
            std::printf("\n%s", entry.details);
        }
        return 0;
    }
    Args args(argv + 2, argv + argc);
    return entry.run(args);
}

}  // namespace tool
