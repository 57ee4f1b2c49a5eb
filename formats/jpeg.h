// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// JPEG pictures, decoded as the picture views decode them: quantised to at
// most 256 colours with the two-pass quantiser and Floyd-Steinberg dithering,
// accurate integer inverse DCT, everything else at libjpeg's defaults.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/bitmap.h"

namespace formats {

// Width * Height colour-map indices, top row first, and the quantiser's
// actual_number_of_colors entries in its order.
using DecodedJpeg = TIndexedPicture;

// Decodes a whole JPEG file held in memory. Any error or warning of the
// library (corrupt data, data ending early, an unsupported process) raises
// EJPEGException with the library's message; an output colour space other
// than grey or RGB raises it with "BMP output must be grayscale or RGB".
// Pictures whose buffers would need more than a few hundred megabytes fail
// the same way rather than exhausting memory. While it works, progress (when
// given) is called every few rows; it must not throw.
DecodedJpeg DecodeJpeg(const std::uint8_t* data, std::size_t size,
                       const std::function<void()>& progress = nullptr);

// The EFOpenError text for a picture file that cannot be opened, with the
// name as the game built it: "ﾌｧｲﾙ NAME は開けません".
std::string PictureOpenErrorText(const std::string& name);

// Reads a whole picture file by the name the game built (found without regard
// to letter case); EFOpenError with that name when it cannot be opened.
std::vector<std::uint8_t> ReadPictureFile(const std::string& name);

}  // namespace formats
