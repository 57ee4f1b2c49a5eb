// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Writing Windows BMP files in the form the game's reader takes: a 40-byte
// information header, no compression, rows bottom-up and padded to four bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace formats {

// Header fields that no reader needs and that writers fill differently.
struct BmpOptions {
    // Pixels a metre in both directions; 0 leaves the density unsaid, 2835 is 72 dpi.
    std::int32_t pixels_per_metre = 0;
    // Whether the header states the size of the pixel data; uncompressed files
    // may leave it zero.
    bool state_image_size = false;
};

// A 24-bit file of rows of 0x00RRGGBB pixels (the top byte is ignored): row y
// starts at pixels + y * stride, the top row first.
std::vector<std::uint8_t> WriteBmp24(int width, int height, const std::uint32_t* pixels,
                                     std::size_t stride, const BmpOptions& options = {});

// A palette file of 1, 4 or 8 bits a pixel: one index a pixel, top row first, and
// a palette of 0x00RRGGBB. The colour table holds `table_size` entries, zeros after
// the palette's. Throws std::invalid_argument when the sizes do not agree or an
// index lies outside the table.
std::vector<std::uint8_t> WriteBmpIndexed(int width, int height, int bits,
                                          const std::vector<std::uint8_t>& indices,
                                          const std::vector<std::uint32_t>& palette,
                                          std::size_t table_size, const BmpOptions& options = {});

}  // namespace formats
