// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The author's tools on a game whose scenario files are the input: whatever the
// game's reader accepts or refuses, `check` and `play` report it and exit 0 or
// 1; nothing may crash, abort or overflow. The input is RVScn01.txt, a game of
// one file; bytes after a first FF FF pair (a pair no text file needs) are
// RVScn02.txt, so that a second chapter is entered after choices were taken.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scenario/ScenarioFormat.h"
#include "tools/velmora-tool/command.h"

namespace {

// Far above the scenes a test of the tools needs; a larger chapter only makes
// each replay slower.
constexpr std::size_t kMaxInput = 4096;

const std::string& GameDir() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/velmora-tools-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            std::abort();
        }
        return std::string(pattern);
    }();
    return dir;
}

void WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen((GameDir() + "/" + name).c_str(), "wb");
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reports go nowhere; libFuzzer writes its own lines to standard error.
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0) {
        std::abort();
    }
    close(null);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    std::size_t split = size;
    for (std::size_t i = 0; i + 1 < size; ++i) {
        if (data[i] == 0xFF && data[i + 1] == 0xFF) {
            split = i;
            break;
        }
    }
    WriteFile(ScenarioFileName(1), data, split);
    const std::string second = GameDir() + "/" + ScenarioFileName(2);
    if (split < size) {
        WriteFile(ScenarioFileName(2), data + split + 2, size - split - 2);
    } else {
        unlink(second.c_str());
    }
    for (const char* command : {"check", "play"}) {
        std::string name = "velmora-tool", cmd = command, dir = GameDir();
        char* argv[] = {name.data(), cmd.data(), dir.data(), nullptr};
        const int status = tool::Main(3, argv);
        if (status != 0 && status != 1) {
            std::abort();
        }
    }
    return 0;
}
