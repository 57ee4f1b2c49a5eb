// velmora-driver GAMEDIR SCRIPT: plays the game headless from a script of player
// actions ("-" reads them from standard input) and prints what happened.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "tools/driver/Driver.h"

namespace {

const char kUsage[] = "usage: velmora-driver [--music fake|none|fluidsynth] GAMEDIR SCRIPT\n";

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
    int first = 1;
    if (argc > 2 && std::string(argv[1]) == "--music") {
        music = argv[2];
        first = 3;
    }
    if (argc - first != 2 || (music != "fake" && music != "none" && music != "fluidsynth")) {
        std::fputs(kUsage, stderr);
        std::fputs("velmora-driver --help lists the script's commands\n", stderr);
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
