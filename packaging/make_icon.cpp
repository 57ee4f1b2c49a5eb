// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-icon OUT.png: writes the program's own built-in icon as a PNG, for
// the desktop's menu entry.

#include <cstdio>

#include "assets/assets.h"
#include "formats/bmp.h"
#include "formats/exceptions.h"
#include "platform/backend.h"
#include "platform/framework.h"

// Exits with 2 for a wrong argument count, 1 when the icon is missing, does not decode or cannot
// be written, and 0 once the PNG is saved.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-icon OUT.png\n");
        return 2;
    }
    const assets::Blob icon = assets::Find("MAINICON");
    if (icon.size == 0) {
        std::fprintf(stderr, "velmora-icon: the program has no built-in icon\n");
        return 1;
    }
    try {
        const TBitmap picture = formats::ReadBmp(icon.data, icon.size);
        // Needed here just for its PNG writer. SavePng reports failure by returning false, while a
        // bad icon arrives as an Exception from ReadBmp.
        std::unique_ptr<platform::Backend> backend = platform::CreateQtBackend(true);
        if (!backend->SavePng(picture, argv[1])) {
            std::fprintf(stderr, "velmora-icon: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const Exception&) {
        std::fprintf(stderr, "velmora-icon: the built-in icon does not read\n");
        return 1;
    }
    return 0;
}
