// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-tool jpeg: decodes a background or title picture as the game's
// picture views do and writes what they hold: the colour-map indices as an
// 8-bit BMP whose table is the decoder's colour map, zero after it.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/bmp.h"
#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/jpeg.h"
#include "formats/text.h"
#include "platform/framework.h"
#include "tools/velmora-tool/command.h"

namespace {

int RunJpeg(const tool::Args& args) {
    if (args.size() != 2) {
        return tool::UsageError("jpeg");
    }
    try {
        const std::vector<std::uint8_t> content = formats::ReadPictureFile(args[0]);
        if (content.empty()) {
            // A 0-byte file leaves the view empty: there is no picture to write.
            std::printf("empty\n");
            return 0;
        }
        const formats::DecodedJpeg d = formats::DecodeJpeg(content.data(), content.size());
        const std::vector<std::uint8_t> indices(d.Indices.begin(), d.Indices.end());
        formats::WriteFileBytes(args[1],
                                formats::WriteBmp8(d.Width, d.Height, indices, d.ColorMap));
        std::printf("ok %d %d %zu\n", d.Width, d.Height, d.ColorMap.size());
        return 0;
    } catch (const Exception& e) {
        std::printf("error %s %s\n", e.ClassName(), formats::Utf8FromCp932(e.Message()).c_str());
        return 1;
    }
}

}  // namespace

static const tool::Command jpeg{
    "jpeg", "IN OUT.bmp", "Decodes a JPEG as the game's picture views do and writes it as a BMP.",
    "OUT.bmp is 8-bit: the decoder's colour-map indices, its colour map as the palette.\n",
    RunJpeg};
