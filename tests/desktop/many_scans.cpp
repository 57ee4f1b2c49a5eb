// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// many_scans OUT.jpg WIDTH HEIGHT: a legal progressive JPEG of 2,090 scans,
// as the unit tests make theirs, for the desktop test's background that no
// decode may hold the window for.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "tests/support/GameFolder.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: many_scans OUT.jpg WIDTH HEIGHT\n");
        return 2;
    }
    const std::vector<std::uint8_t> jpeg =
        test::ManyScanJpeg(std::atoi(argv[2]), std::atoi(argv[3]));
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(jpeg.data()),
              static_cast<std::streamsize>(jpeg.size()));
    return out ? 0 : 1;
}
