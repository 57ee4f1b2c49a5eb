// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Windows BMP files: the reader the character pictures are loaded with, and
// writers for the tools and tests (through formats/bmp_writer.h, the writer the
// picture generators use too).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/bitmap.h"

namespace formats {

// Decodes a BMP file held in memory. The file must start with "BM" and carry
// an information header of 40 bytes or a core header of 12; the newer, longer
// headers are refused as the game's class library refused them. Read: 1, 4, 8,
// 16, 24 and 32 bits a pixel, bottom-up or top-down rows, RLE8 and RLE4, and
// bit-field masks for 16 and 32 bits. Anything else, and anything malformed
// (cut short, pixels outside the palette, runs outside the picture, more than
// 64 Mi pixels), raises EInvalidGraphic. Pixels that an RLE file skips are black.
TBitmap ReadBmp(const std::uint8_t* data, std::size_t size);

// The same picture a row at a time, for a reader that uses each row at once
// and keeps no picture of its own: Size once the headers are read, then every
// row, each once, in the file's order. The file is refused as ReadBmp refuses
// it, maybe after some rows have been handed over.
class BmpRowSink {
public:
    virtual void Size(int width, int height) = 0;
    // width pixels, 0x00RRGGBB; valid only during the call.
    virtual void Row(int y, const std::uint32_t* pixels) = 0;

protected:
    ~BmpRowSink() = default;
};
void ReadBmpRows(const std::uint8_t* data, std::size_t size, BmpRowSink& sink);

// A 24-bit bottom-up BMP of the bitmap.
std::vector<std::uint8_t> WriteBmp24(const TBitmap& bitmap);

// An 8-bit bottom-up BMP: indices top row first, palette 0x00RRGGBB with at most
// 256 entries, written as a full table of 256 with zeros after the given ones.
// Throws std::invalid_argument when the sizes do not agree.
std::vector<std::uint8_t> WriteBmp8(int width, int height, const std::vector<std::uint8_t>& indices,
                                    const std::vector<std::uint32_t>& palette);

}  // namespace formats
