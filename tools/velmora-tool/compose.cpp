// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-tool compose: the scene picture a step shows when it lays a
// character over a background, as a 24-bit BMP of the 800 x 600 composite.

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
#include "game/ScenePicture.h"
#include "platform/framework.h"
#include "tools/velmora-tool/command.h"

namespace {

// The main view's size: an empty view gives a white picture of it.
constexpr int kViewWidth = 792;
constexpr int kViewHeight = 573;

// The background as the main view holds it after loading the file.
TBitmap LoadBackground(const std::string& name) {
    const std::vector<std::uint8_t> content = formats::ReadPictureFile(name);
    if (content.empty()) {
        return TBitmap(kViewWidth, kViewHeight, 0xFFFFFF);
    }
    return formats::ToBitmap(formats::DecodeJpeg(content.data(), content.size()));
}

int RunCompose(const tool::Args& args) {
    if (args.size() != 3) {
        return tool::UsageError("compose");
    }
    try {
        const TBitmap composite = LayCharacter(LoadBackground(args[0]), args[1]);
        formats::WriteFileBytes(args[2], formats::WriteBmp24(composite));
        std::printf("ok %d %d\n", composite.Width(), composite.Height());
        return 0;
    } catch (const Exception& e) {
        std::printf("error %s %s\n", e.ClassName(), formats::Utf8FromCp932(e.Message()).c_str());
        return 1;
    }
}

}  // namespace

static const tool::Command compose{
    "compose", "BACK CHARA OUT.bmp",
    "Writes the 800 x 600 picture a step shows with the character laid over the background.",
    "BACK is a background JPEG, CHARA a character BMP (pure black shows the background);\n"
    "OUT.bmp is written in one step, as a 24-bit BMP.\n",
    RunCompose};
