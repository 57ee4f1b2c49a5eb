// velmora-driver GAMEDIR SCRIPT: plays the game headless from a script of player
// actions ("-" reads them from standard input) and prints what happened.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "platform/mediaplayer.h"
#include "tools/driver/Driver.h"

int main(int argc, char** argv) {
    platform::SetUpSoundOutput();
    std::string music = "fake";
    int first = 1;
    if (argc > 2 && std::string(argv[1]) == "--music") {
        music = argv[2];
        first = 3;
    }
    if (argc - first != 2 || (music != "fake" && music != "none" && music != "fluidsynth")) {
        std::fprintf(stderr,
                     "usage: velmora-driver [--music fake|none|fluidsynth] GAMEDIR SCRIPT\n");
        return 2;
    }
    argv += first - 1;
    std::ifstream file;
    std::istream* in = &std::cin;
    if (std::string(argv[2]) != "-") {
        file.open(argv[2]);
        if (!file) {
            std::fprintf(stderr, "velmora-driver: cannot read %s\n", argv[2]);
            return 2;
        }
        in = &file;
    }
    std::cout.setf(std::ios::unitbuf);
    driver::Driver d(argv[1], std::cout, music);
    const bool ok = d.Run([&]() -> std::optional<std::string> {
        std::string line;
        if (std::getline(*in, line)) {
            return line;
        }
        return std::nullopt;
    });
    return ok ? 0 : 1;
}
