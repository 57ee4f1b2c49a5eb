// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// BMP reader, alone and as the overlay uses it: the bytes are read as a
// character file and laid over a white picture. Both must agree on whether the
// bytes are a picture, and the composite must be exactly what the rules give.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formats/bmp.h"
#include "formats/exceptions.h"
#include "game/ScenePicture.h"
#include "platform/framework.h"

namespace {

// One scratch file per process, removed again after each input.
const std::string& CharacterPath() {
    static const std::string path =
        "/tmp/velmora-bmp-fuzz-" + std::to_string(static_cast<long>(getpid())) + ".bmp";
    return path;
}

void WriteCharacter(const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(CharacterPath().c_str(), "wb");
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::abort();  // the fuzzer's own scratch file must be writable
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TBitmap chara;
    bool read = true;
    try {
        chara = formats::ReadBmp(data, size);
    } catch (const EInvalidGraphic&) {
        read = false;
    }
    if (read && (chara.Empty() || static_cast<std::uint64_t>(chara.Width()) * chara.Height() >
                                      (std::uint64_t{64} << 20))) {
        std::abort();
    }

    WriteCharacter(data, size);
    const TBitmap white(792, 573, 0xFFFFFF);
    TBitmap composite;
    bool laid = true;
    try {
        composite = LayCharacter(white, CharacterPath());
    } catch (const EInvalidGraphic&) {
        laid = false;
    }
    unlink(CharacterPath().c_str());
    if (!laid) {
        if (read) {
            std::abort();  // the overlay refused what the reader took
        }
        return 0;
    }
    if (!read || composite.Width() != 800 || composite.Height() != 600) {
        std::abort();
    }
    // Inside the character's rectangle its pixel where not exactly black,
    // else the white picture; white everywhere else.
    for (int y = 0; y < 600; ++y) {
        const std::uint32_t* got = composite.ScanLine(y);
        const std::uint32_t* c = y < chara.Height() ? chara.ScanLine(y) : nullptr;
        const int covered = c != nullptr ? std::min(chara.Width(), 800) : 0;
        for (int x = 0; x < 800; ++x) {
            const std::uint32_t expected = x < covered && c[x] != 0 ? c[x] : 0xFFFFFF;
            if (got[x] != expected) {
                std::abort();
            }
        }
    }
    return 0;
}
