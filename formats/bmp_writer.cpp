// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "formats/bmp_writer.h"

#include <algorithm>
#include <stdexcept>

namespace formats {
namespace {

// Low byte first, whatever the machine's own order: 0x1234 becomes 34 12. Bits above the low 16
// are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The file header and the information header; the colour table and the pixels
// follow.
void PutHeaders(std::vector<std::uint8_t>& out, int width, int height, int bits,
                std::uint32_t table_size, std::uint32_t image_size, const BmpOptions& options) {
    // Where the pixels start: 54 without a table, 54 + 1024 = 1078 with 256 entries of four bytes.
    const std::uint32_t offset = 14 + 40 + 4 * table_size;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + image_size);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));  // positive: bottom-up
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bits));
    Put32(out, 0);  // no compression
    Put32(out, options.state_image_size ? image_size : 0);
    Put32(out, static_cast<std::uint32_t>(options.pixels_per_metre));
    Put32(out, static_cast<std::uint32_t>(options.pixels_per_metre));
    // The number of colours used; zero in a 24-bit file, which has no table.
    Put32(out, table_size);
    Put32(out, 0);
}

}  // namespace

std::vector<std::uint8_t> WriteBmp24(int width, int height, const std::uint32_t* pixels,
                                     std::size_t stride, const BmpOptions& options) {
    // The stride matters only when there are pixels, so an empty picture may come with a null
    // pointer and a stride of 0.
    if (width < 0 || height < 0 || (width > 0 && height > 0 && stride < std::size_t(width))) {
        throw std::invalid_argument("WriteBmp24: sizes do not agree");
    }
    // Rounds up to a multiple of four: 5 pixels need 15 bytes, and (15 + 3) & ~3 gives 16.
    const std::size_t row_bytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    std::vector<std::uint8_t> out;
    out.reserve(54 + row_bytes * height);
    PutHeaders(out, width, height, 24, 0, static_cast<std::uint32_t>(row_bytes * height), options);
    // The header's positive height promises the bottom row first, while the caller's rows start at
    // the top.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint32_t* s = pixels + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            out.push_back(static_cast<std::uint8_t>(s[x]));
            out.push_back(static_cast<std::uint8_t>(s[x] >> 8));
            out.push_back(static_cast<std::uint8_t>(s[x] >> 16));
        }
        out.resize(out.size() + (row_bytes - 3 * static_cast<std::size_t>(width)), 0);
    }
    return out;
}

std::vector<std::uint8_t> WriteBmpIndexed(int width, int height, int bits,
                                          const std::vector<std::uint8_t>& indices,
                                          const std::vector<std::uint32_t>& palette,
                                          std::size_t table_size, const BmpOptions& options) {
    if ((bits != 1 && bits != 4 && bits != 8) || width < 0 || height < 0 ||
        indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) ||
        palette.size() > table_size || table_size > (std::size_t{1} << bits)) {
        throw std::invalid_argument("WriteBmpIndexed: sizes do not agree");
    }
    // The table has at most 2^bits entries, so this check also keeps an index from spilling into
    // its neighbour's bits when the pixels are packed.
    if (std::any_of(indices.begin(), indices.end(),
                    [&](std::uint8_t i) { return i >= table_size; })) {
        throw std::invalid_argument("WriteBmpIndexed: an index lies outside the colour table");
    }
    // Whole 32-bit words: 10 pixels of 1 bit take (10 + 31) / 32 * 4 = 4 bytes.
    const std::size_t row_bytes = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    std::vector<std::uint8_t> out;
    out.reserve(14 + 40 + 4 * table_size + row_bytes * height);
    PutHeaders(out, width, height, bits, static_cast<std::uint32_t>(table_size),
               static_cast<std::uint32_t>(row_bytes * height), options);
    for (std::size_t i = 0; i < table_size; ++i) {
        const std::uint32_t c = i < palette.size() ? palette[i] : 0;
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
        out.push_back(static_cast<std::uint8_t>(c >> 16));
        out.push_back(0);
    }
    std::vector<std::uint8_t> row(row_bytes);
    for (int y = height - 1; y >= 0; --y) {
        // Pixels are merged in with OR, so bits left from the previous row must go first; this
        // also zeroes the padding.
        std::fill(row.begin(), row.end(), 0);
        const std::uint8_t* s = indices.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel takes the highest bits of its byte.
            const std::size_t bit = static_cast<std::size_t>(x) * bits;
            // At 4 bits, x = 3 starts at bit 12: byte 1, shifted by 8 - 4 - 4 = 0, the low half.
            row[bit / 8] |= static_cast<std::uint8_t>(s[x] << (8 - bits - bit % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace formats
