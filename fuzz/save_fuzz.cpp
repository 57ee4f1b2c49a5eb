// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The save loader: any file either gives a chapter that has a title card or
// fails with an I/O error; nothing else may happen.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formats/exceptions.h"
#include "game/SaveFile.h"
#include "platform/framework.h"
#include "scenario/ChoiceTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path =
        "/tmp/velmora-save-fuzz-" + std::to_string(static_cast<long>(getpid())) + ".vls";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::abort();
    }
    try {
        const std::int32_t chapter = ReadSaveFile(path);
        if (size < 160 || ChapterTitle(chapter).empty()) {
            std::abort();
        }
    } catch (const EInOutError& e) {
        if (e.ErrorCode() != 100 && e.ErrorCode() != 106) {
            std::abort();
        }
        if (e.ErrorCode() == 100 && size >= 160) {
            std::abort();
        }
    }
    unlink(path.c_str());
    return 0;
}
