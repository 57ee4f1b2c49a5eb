// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-soak [--requests N] [--seed S] [GAMEDIR]: plays a game folder headless
// through many full plays and fails when resident memory keeps growing.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/soak/Soak.h"

namespace {

// Succeeds only when the whole text is a decimal number above zero: the end pointer must have
// moved and must rest on the terminator, so "", "12x" and "0" are all refused.
bool ParseCount(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && out > 0;
}

}  // namespace

int main(int argc, char** argv) {
    soak::Options options;
    options.game_dir = VELMORA_DEFAULT_GAME_DIR;
    bool dir_given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long value = 0;
        // An option with a missing or refused value fails this test and, as it starts with a dash,
        // the folder test too, so "--seed 0" ends in the usage message.
        if ((arg == "--requests" || arg == "--seed") && i + 1 < argc &&
            ParseCount(argv[i + 1], value)) {
            if (arg == "--requests") {
                options.requests = value;
            } else {
                options.seed = static_cast<unsigned>(value);
            }
            ++i;
        } else if (!dir_given && !arg.empty() && arg[0] != '-') {
            options.game_dir = arg;
            dir_given = true;
        } else {
            std::fprintf(stderr, "usage: velmora-soak [--requests N] [--seed S] [GAMEDIR]\n");
            return 2;
        }
    }
    const soak::Report report = soak::Run(options);
    soak::PrintReport(report, std::cout);
    // 1 means the run found problems or too much memory growth; 2 is kept for bad arguments.
    return report.Ok() ? 0 : 1;
}
