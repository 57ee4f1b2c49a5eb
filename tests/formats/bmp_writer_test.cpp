// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The one BMP writer, as the class layer and the picture generators use it: every
// file it writes must read back through the game's reader as it was written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "formats/bmp.h"
#include "formats/bmp_writer.h"
#include "platform/framework.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Field32(const Bytes& file, std::size_t at) {
    return file[at] | (file[at + 1] << 8) | (file[at + 2] << 16) |
           (static_cast<std::uint32_t>(file[at + 3]) << 24);
}

TEST(WriteBmpIndexed, EveryDepthReadsBackThroughTheGamesReader) {
    // Width 5 leaves part of a byte and a padded row at every depth; the tables
    // are shorter than the depth allows, as the generators' palettes are.
    const std::vector<std::uint32_t> palette = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF};
    struct Case {
        int bits;
        std::size_t table;
        std::vector<std::uint8_t> indices;
    };
    const Case cases[] = {
        {1, 2, {0, 1, 1, 0, 1, 1, 0, 0, 1, 0}},
        {4, 4, {0, 1, 2, 3, 2, 3, 3, 0, 1, 1}},
        {4, 16, {3, 2, 1, 0, 3, 0, 0, 1, 2, 3}},
        {8, 4, {3, 3, 2, 1, 0, 0, 1, 2, 3, 3}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint32_t> used(palette.begin(),
                                              palette.begin() + std::min<std::size_t>(4, c.table));
        const Bytes file = formats::WriteBmpIndexed(5, 2, c.bits, c.indices, used, c.table);
        const std::size_t row = (5 * c.bits + 31) / 32 * 4;
        ASSERT_EQ(file.size(), 14 + 40 + 4 * c.table + 2 * row) << c.bits << " bits";
        EXPECT_EQ(file[28], c.bits);
        EXPECT_EQ(Field32(file, 46), c.table) << "colours used";
        const TBitmap read = formats::ReadBmp(file.data(), file.size());
        ASSERT_EQ(read.Width(), 5);
        ASSERT_EQ(read.Height(), 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(read.Pixel(x, y), used[c.indices[y * 5 + x]])
                    << c.bits << " bits, pixel " << x << "," << y;
            }
        }
    }
}

TEST(WriteBmp, TheOptionalFieldsAreFilledOnlyWhenAsked) {
    const std::vector<std::uint32_t> pixels = {0xFF112233, 0x00445566, 0x778899, 0xAABBCC};
    const Bytes plain = formats::WriteBmp24(2, 2, pixels.data(), 2);
    const Bytes stated = formats::WriteBmp24(2, 2, pixels.data(), 2, {2835, true});
    ASSERT_EQ(plain.size(), 54u + 2 * 8);
    ASSERT_EQ(stated.size(), plain.size());
    EXPECT_EQ(Field32(plain, 34), 0u);
    EXPECT_EQ(Field32(plain, 38), 0u);
    EXPECT_EQ(Field32(stated, 34), 16u) << "the pixel data's size";
    EXPECT_EQ(Field32(stated, 38), 2835u);
    EXPECT_EQ(Field32(stated, 42), 2835u);
    // Only the header differs, and the top byte of a pixel is never written.
    EXPECT_EQ(Bytes(plain.begin() + 54, plain.end()), Bytes(stated.begin() + 54, stated.end()));
    const TBitmap read = formats::ReadBmp(stated.data(), stated.size());
    EXPECT_EQ(read.Pixel(0, 0), 0x112233u);
    EXPECT_EQ(read.Pixel(1, 0), 0x445566u);
    EXPECT_EQ(read.Pixel(1, 1), 0xAABBCCu);

    // A stride wider than the picture skips the rest of each row.
    const std::vector<std::uint32_t> wide = {0x010203, 0xDEAD, 0x040506, 0xBEEF};
    const TBitmap column = [&] {
        const Bytes file = formats::WriteBmp24(1, 2, wide.data(), 2);
        return formats::ReadBmp(file.data(), file.size());
    }();
    EXPECT_EQ(column.Pixel(0, 0), 0x010203u);
    EXPECT_EQ(column.Pixel(0, 1), 0x040506u);
}

TEST(WriteBmpIndexed, RefusesWhatTheReaderWouldRefuse) {
    const std::vector<std::uint8_t> four(4, 0);
    EXPECT_THROW(formats::WriteBmpIndexed(2, 2, 4, {0, 0, 0, 2}, {1, 2}, 2), std::invalid_argument)
        << "an index outside the table";
    EXPECT_THROW(formats::WriteBmpIndexed(2, 2, 4, four, {}, 17), std::invalid_argument)
        << "a table larger than four bits hold";
    EXPECT_THROW(formats::WriteBmpIndexed(2, 2, 4, four, std::vector<std::uint32_t>(3), 2),
                 std::invalid_argument)
        << "a palette longer than its table";
    EXPECT_THROW(formats::WriteBmpIndexed(2, 2, 2, four, {0}, 1), std::invalid_argument)
        << "two bits a pixel";
    EXPECT_THROW(formats::WriteBmpIndexed(2, 2, 8, {0, 0, 0}, {0}, 1), std::invalid_argument)
        << "too few indices";
    const std::vector<std::uint32_t> pixels(6, 0);
    EXPECT_THROW(formats::WriteBmp24(3, 2, pixels.data(), 2), std::invalid_argument)
        << "a stride shorter than a row";
}

}  // namespace
