// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// JPEG decoder: any bytes decode to a consistent picture or fail with the
// decoder's exception; no other outcome is allowed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/exceptions.h"
#include "formats/jpeg.h"
#include "platform/framework.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formats::DecodedJpeg d;
    try {
        d = formats::DecodeJpeg(data, size);
    } catch (const EJPEGException& e) {
        if (e.Message().empty()) {
            std::abort();
        }
        return 0;
    }
    if (d.Width <= 0 || d.Height <= 0 ||
        d.Indices.size() !=
            static_cast<std::size_t>(d.Width) * static_cast<std::size_t>(d.Height) ||
        d.ColorMap.empty() || d.ColorMap.size() > 256) {
        std::abort();
    }
    for (std::uint8_t i : d.Indices) {
        if (i >= d.ColorMap.size()) {
            std::abort();
        }
    }
    const TBitmap b = formats::ToBitmap(d);
    if (b.Width() != d.Width || b.Height() != d.Height) {
        std::abort();
    }
    return 0;
}
