// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-driver GAMEDIR SCRIPT: plays the game headless from a script of player
// actions ("-" reads them from standard input) and prints what happened.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "formats/files.h"
#include "game/GameWindows.h"
#include "game/StartPoint.h"
#include "tools/driver/Driver.h"

namespace {

const char kUsage[] =
    "usage: velmora-driver [--music fake|none|fluidsynth] [--chapter N [--scene K]] "
    "[--keep-player-files] GAMEDIR SCRIPT\n";

void PrintHelp() {
    std::fputs(kUsage, stdout);
    std::fputs(
        "Plays the game in GAMEDIR headless, on a clock that moves only when told, taking\n"
        "one line of SCRIPT (a file, or - for standard input) whenever the game waits,\n"
        "and prints what happened: the lines `state` asks for, every box (error-box,\n"
        "question), dialog (save-dialog, open-dialog), track command (mci ...), and a\n"
        "driver-error line for a command that cannot be carried out (exit 1).\n"
        "\n"
        "  --music fake        a device that prints what it is asked (the default)\n"
        "  --music none        as on a machine without sound output\n"
        "  --music fluidsynth  the real synthesiser and sound output\n"
        "  --keep-player-files the scenes read and the settings kept as the game keeps\n"
        "                      them (by default nothing is kept)\n",
        stdout);
    // The game's own start options, as velmora takes them.
    std::fputs(kStartOptionsHelp, stdout);
    std::fputs(
        "\n"
        "Windows: TVelmora (the game), TSelction (the title menu and the choices),\n"
        "TConfig (the options). Controls: BitBtn1 (advance), Select1 to Select4 (the\n"
        "options), Button1 and CheckBox1 (in TConfig). Text after # is a comment.\n"
        "\n"
        "Commands:\n",
        stdout);
    std::fputs(driver::CommandHelp().c_str(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintHelp();
        return 0;
    }
    std::string music = "fake";
    bool keep = false;
    std::vector<std::string> start_args, rest;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--music" && i + 1 < argc) {
            music = argv[++i];
        } else if (a == "--keep-player-files") {
            keep = true;
        } else if (IsStartOption(a)) {
            start_args.push_back(a);
            if (a.find('=') == std::string::npos && i + 1 < argc) {
                start_args.push_back(argv[++i]);
            }
        } else {
            rest.push_back(a);
        }
    }
    std::optional<StartPoint> start;
    const std::string wrong = ParseStartOptions(start_args, start);
    if (!wrong.empty() || rest.size() != 2 ||
        (music != "fake" && music != "none" && music != "fluidsynth")) {
        if (!wrong.empty()) {
            std::fprintf(stderr, "velmora-driver: %s\n", wrong.c_str());
        }
        std::fputs(kUsage, stderr);
        std::fputs("velmora-driver --help lists the script's commands\n", stderr);
        return 2;
    }
    const std::string& game_dir = rest[0];
    const std::string& script = rest[1];
    std::ifstream file;
    std::istream* in = &std::cin;
    if (script != "-") {
        file.open(script);
        if (!file) {
            std::fprintf(stderr, "velmora-driver: cannot read %s\n", script.c_str());
            return 2;
        }
        in = &file;
    }
    if (start) {
        formats::SetAssetDirectory(game_dir);
        if (const std::string why = StartProblem(*start); !why.empty()) {
            std::fprintf(stderr, "velmora-driver: %s\n", why.c_str());
            return 2;
        }
    }
    std::cout.setf(std::ios::unitbuf);
    // As the game keeps them: the seen scenes of this folder, the settings.
    PlayerFiles files;
    if (keep) {
        char* folder = realpath(game_dir.c_str(), nullptr);
        files = PlayerFiles::ForGameFolder(folder != nullptr ? folder : game_dir);
        std::free(folder);
    }
    driver::Driver d(game_dir, std::cout, music, nullptr, files);
    if (start) {
        d.Windows().Main().RequestStart(*start);
    }
    const bool ok = d.Run([&]() -> std::optional<std::string> {
        std::string line;
        if (std::getline(*in, line)) {
            return line;
        }
        return std::nullopt;
    });
    return ok ? 0 : 1;
}
