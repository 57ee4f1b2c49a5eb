// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Pictures built into the program: the window layouts' bitmaps and the icon.
// They are made at build time by the asset program in this folder.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace assets {

struct Blob {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// The named asset's bytes (a BMP file), or an empty Blob when there is none.
// Names: "BitBtn1.Glyph" (advance button strip), "MAINICON" (program icon),
// "Selction.Image1" (choice window background), "Frame.Horizontal" and
// "Frame.Vertical" (the red outline pictures).
Blob Find(std::string_view name);

}  // namespace assets
