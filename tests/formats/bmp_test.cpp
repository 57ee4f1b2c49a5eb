// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/bmp.h"
#include "formats/exceptions.h"
#include "platform/framework.h"
#include "tests/support/Pictures.h"

namespace {

using test::BmpFields;
using test::BuildBmp;
using test::Bytes;
using test::Legend;
using test::Letters;
using test::Patch32;
using test::Pixels;
using test::ReadFile;
using test::TestData;

// "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です" in CP932.
const std::string kInvalidText =
    "\xCB\xDE\xAF\xC4\xCF\xAF\xCC\xDF\xB2\xD2\xB0\xBC\xDE\x82\xAA"
    "\x95\x73\x90\xB3\x82\xC5\x82\xB7";

TBitmap Read(const Bytes& file) {
    return formats::ReadBmp(file.data(), file.size());
}

// Empty when the file decodes; otherwise what was wrong with the failure.
std::string RefusalProblem(const Bytes& file) {
    try {
        Read(file);
    } catch (const EInvalidGraphic& e) {
        return e.Message() == kInvalidText ? "" : "wrong message";
    } catch (const std::exception& e) {
        return std::string("wrong exception: ") + e.what();
    }
    return "decoded";
}

Bytes Suite(const std::string& name) {
    return ReadFile(TestData("bmpsuite/" + name));
}

// The public BMP suite: g files are good, b files bad, q files questionable.
// Every good file decodes to its header's size except the two with the long
// V4 and V5 headers, which the game's loader refuses like any header that is
// neither 40 nor 12 bytes; every bad file is refused; a questionable one may
// go either way but never crashes, and a decoded one has its header's size.
TEST(BmpSuite, GoodDecodeBadAreRefusedNoneCrash) {
    struct Good {
        int width, height;
    };
    const std::map<std::string, Good> good = {
        {"pal1.bmp", {127, 64}},        {"pal1bg.bmp", {127, 64}},
        {"pal1wb.bmp", {127, 64}},      {"pal4.bmp", {127, 64}},
        {"pal4rle.bmp", {127, 64}},     {"pal8-0.bmp", {127, 64}},
        {"pal8.bmp", {127, 64}},        {"pal8nonsquare.bmp", {127, 32}},
        {"pal8os2.bmp", {127, 64}},     {"pal8rle.bmp", {127, 64}},
        {"pal8topdown.bmp", {127, 64}}, {"pal8w124.bmp", {124, 61}},
        {"pal8w125.bmp", {125, 62}},    {"pal8w126.bmp", {126, 63}},
        {"rgb16-565.bmp", {127, 64}},   {"rgb16-565pal.bmp", {127, 64}},
        {"rgb16.bmp", {127, 64}},       {"rgb24.bmp", {127, 64}},
        {"rgb24pal.bmp", {127, 64}},    {"rgb32.bmp", {127, 64}},
        {"rgb32bf.bmp", {127, 64}},
    };
    const std::vector<std::string> long_headers = {"pal8v4.bmp", "pal8v5.bmp"};

    int seen = 0;
    for (const char* folder : {"g", "b", "q"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(TestData("bmpsuite/") + folder)) {
            const std::string name = entry.path().filename();
            const std::string where = std::string(folder) + "/" + name;
            const Bytes file = ReadFile(entry.path());
            ++seen;
            if (folder == std::string("b") ||
                std::count(long_headers.begin(), long_headers.end(), name) > 0) {
                EXPECT_EQ(RefusalProblem(file), "") << where;
                continue;
            }
            if (folder == std::string("g")) {
                ASSERT_TRUE(good.count(name)) << where << " is new: say what it should decode to";
            }
            try {
                const TBitmap b = Read(file);
                if (folder == std::string("g")) {
                    EXPECT_EQ(b.Width(), good.at(name).width) << where;
                    EXPECT_EQ(b.Height(), good.at(name).height) << where;
                } else {
                    EXPECT_EQ(b.Width(), 127) << where;
                    EXPECT_EQ(b.Height(), 64) << where;
                }
            } catch (const EInvalidGraphic& e) {
                EXPECT_NE(folder, std::string("g")) << where << " was refused";
                EXPECT_EQ(e.Message(), kInvalidText) << where;
            }
        }
    }
    EXPECT_GT(seen, 0) << "no test data under " << TestData("bmpsuite");
}

// Files that store one picture in different ways must decode to the same
// pixels: palette order, RLE, top-down rows, core headers, pixel offsets,
// 24 against 32 bits and bit fields.
TEST(BmpSuite, OnePictureStoredDifferentlyDecodesAlike) {
    const std::vector<std::vector<std::string>> groups = {
        {"g/pal1.bmp", "g/pal1wb.bmp"},
        {"g/pal4.bmp", "g/pal4rle.bmp"},
        {"g/pal8.bmp", "g/pal8-0.bmp", "g/pal8rle.bmp", "g/pal8topdown.bmp", "g/pal8os2.bmp",
         "q/pal8offs.bmp", "q/pal8os2sp.bmp"},
        {"g/rgb16-565.bmp", "g/rgb16-565pal.bmp"},
        {"g/rgb24.bmp", "g/rgb24pal.bmp", "g/rgb32.bmp", "g/rgb32bf.bmp", "q/rgb24largepal.bmp",
         "q/rgb32fakealpha.bmp"},
    };
    for (const auto& group : groups) {
        const std::vector<std::uint32_t> first = Pixels(Read(Suite(group[0])));
        for (std::size_t i = 1; i < group.size(); ++i) {
            EXPECT_TRUE(Pixels(Read(Suite(group[i]))) == first) << group[i] << " vs " << group[0];
        }
    }
}

// Pixels worked out by hand from the files' bytes. Rows are stored bottom
// row first, so the first pixels in the file are those of row 63.
TEST(BmpSuite, PixelsWorkedOutFromTheBytes) {
    struct Case {
        const char* file;
        int x, y;
        std::uint32_t expected;
        const char* why;
    };
    const Case cases[] = {
        {"g/pal1.bmp", 22, 63, 0x000000, "byte 2 of the bottom row is 01: bit 7 of it is 0"},
        {"g/pal1.bmp", 23, 63, 0xFFFFFF, "and bit 0 is 1; palette 0 black, 1 white"},
        {"g/pal1bg.bmp", 22, 63, 0x4040FF, "same bits, palette 0 stored as FF 40 40 (BGR)"},
        {"g/pal1bg.bmp", 23, 63, 0x40FF40, "palette 1 stored as 40 FF 40"},
        {"g/pal4.bmp", 10, 63, 0x000000, "bottom row byte 5 is 02: high nibble 0"},
        {"g/pal4.bmp", 11, 63, 0x008000, "low nibble 2, palette 2 stored as 00 80 00"},
        {"g/rgb24.bmp", 0, 63, 0x000000, "first three bytes 00 00 00"},
        {"g/rgb24.bmp", 1, 63, 0x000808, "next three 08 08 00, blue first"},
        {"g/rgb16.bmp", 1, 63, 0x000808, "0x0021: 5-bit green and blue 1, widened to 08"},
        {"g/rgb16.bmp", 1, 0, 0xFF0808, "top row 0x7C21: red 31 becomes FF"},
        {"g/rgb16.bmp", 126, 0, 0x9C9CBD, "0x4E77: 19, 19, 23 widened by repeating bits"},
        {"g/rgb16-565.bmp", 1, 63, 0x000808, "0x0041: 6-bit green 2 and 5-bit blue 1 give 08"},
    };
    for (const Case& c : cases) {
        const TBitmap b = Read(Suite(c.file));
        EXPECT_EQ(b.Pixel(c.x, c.y), c.expected)
            << c.file << " (" << c.x << ", " << c.y << "): " << c.why;
    }
}

const Legend kLegend = {{'k', 0x000000}, {'a', 0xAA0000}, {'b', 0x00BB00}, {'c', 0x0000CC},
                        {'d', 0xDDDD00}, {'w', 0xFFFFFF}, {'g', 0x080808}, {'r', 0xFF0000},
                        {'x', 0x000008}, {'n', 0x000400}, {'u', 0x0000FF}};
const std::vector<std::uint32_t> kPalette = {0xAA0000, 0x00BB00, 0x0000CC, 0xDDDD00};

BmpFields Paletted(int width, int height, int bpp, Bytes pixels) {
    BmpFields s;
    s.width = width;
    s.height = height;
    s.bpp = static_cast<std::uint16_t>(bpp);
    // As much of the four-colour palette as the depth holds.
    s.palette = kPalette;
    s.palette.resize(std::min<std::size_t>(kPalette.size(), std::size_t{1} << bpp));
    s.colours_used = static_cast<std::uint32_t>(s.palette.size());
    s.pixels = std::move(pixels);
    return s;
}

BmpFields TrueColour(int width, int height, int bpp, Bytes pixels,
                     std::vector<std::uint32_t> masks = {}) {
    BmpFields s;
    s.width = width;
    s.height = height;
    s.bpp = static_cast<std::uint16_t>(bpp);
    s.masks = std::move(masks);
    s.compression = s.masks.empty() ? 0 : 3;
    s.pixels = std::move(pixels);
    return s;
}

template <class F>
BmpFields With(BmpFields s, F change) {
    change(s);
    return s;
}

// Small files for each way of storing pixels; expected pictures top row first.
TEST(ReadBmp, DecodesEachPixelFormat) {
    struct Case {
        const char* what;
        BmpFields fields;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"1 bit, most significant bit first, bottom row first",
         Paletted(10, 2, 1, {0b10100000, 0b01000000, 0, 0, 0b01000000, 0b11000000, 0, 0}),
         {"abaaaaaabb", "babaaaaaab"}},
        {"4 bits, high nibble first", Paletted(3, 1, 4, {0x31, 0x20, 0, 0}), {"dbc"}},
        {"8 bits, top-down", Paletted(2, -2, 8, {0, 1, 0, 0, 2, 3, 0, 0}), {"ab", "cd"}},
        {"8 bits, fewer colours used than the depth holds",
         With(Paletted(1, 1, 8, {1, 0, 0, 0}),
              [](BmpFields& s) {
                  s.palette = {0xAA0000, 0x00BB00};
                  s.colours_used = 2;
              }),
         {"b"}},
        {"8 bits, colours used 0 means the full table",
         With(Paletted(1, 1, 8, {255, 0, 0, 0}),
              [](BmpFields& s) {
                  s.palette.assign(256, 0x000000);
                  s.palette[255] = 0xFFFFFF;
                  s.colours_used = 0;
              }),
         {"w"}},
        {"8 bits, pixels after a gap that the offset skips",
         With(Paletted(1, 1, 8, {3, 0, 0, 0}), [](BmpFields& s) { s.gap = 6; }),
         {"d"}},
        {"core header with 3-byte palette entries",
         With(Paletted(2, 1, 8, {2, 1, 0, 0}),
              [](BmpFields& s) {
                  s.header_size = 12;
                  s.palette = kPalette;
              }),
         {"cb"}},
        {"24 bits, blue first, rows padded to 4 bytes",
         TrueColour(1, 2, 24, {0x00, 0x00, 0xFF, 0, 0xCC, 0x00, 0x00, 0}),
         {"c", "r"}},
        {"24 bits, rows of whole words: no pad, each pixel's bytes run into the next's, "
         "the last pixel ends the file",
         TrueColour(4, 2, 24,
                    {0xCC, 0,    0,    0xCC, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF,  // bottom row
                     0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xCC, 0, 0, 0xCC, 0,    0}),   // top row
         {"wucc", "ccuw"}},
        {"32 bits, the fourth byte ignored",
         TrueColour(2, 1, 32, {0xCC, 0x00, 0x00, 0xFF, 0x08, 0x08, 0x08, 0x80}),
         {"cg"}},
        {"16 bits 5-5-5, channels widened by repeating their bits",
         TrueColour(4, 1, 16, {0xFF, 0x7F, 0x01, 0x00, 0x21, 0x04, 0x00, 0x7C}),
         {"wxgr"}},
        {"16 bits with 5-6-5 bit fields",
         TrueColour(3, 1, 16, {0xFF, 0xFF, 0x20, 0x00, 0x1F, 0x00, 0, 0}, {0xF800, 0x07E0, 0x001F}),
         {"wnu"}},
        {"32 bits with bit fields in another order",
         TrueColour(2, 1, 32, {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xCC, 0x00},
                    {0x000000FF, 0x0000FF00, 0x00FF0000}),
         {"rc"}},
        {"RLE8: runs, a literal stretch with its pad byte, a move; skipped pixels are black",
         With(Paletted(4, 3, 8, {3, 1, 0, 0,  // bottom row: 3 x index 1, end of line
                                 0, 3, 2, 3, 1, 0, 1, 0, 0, 0,  // literal 2 3 1 + pad, 1 x index 0
                                 0, 2, 2, 0, 2, 3, 0, 1}),      // move right 2, 2 x index 3, end
              [](BmpFields& s) { s.compression = 1; }),
         {"kkdd", "cdba", "bbbk"}},
        {"RLE4: runs alternate two nibbles, literal nibbles padded to a word",
         With(Paletted(7, 1, 4, {3, 0x12, 0, 3, 0x32, 0x10, 1, 0x00, 0, 1}),
              [](BmpFields& s) { s.compression = 2; }),
         {"bcbdcba"}},
        {"RLE8: a move down skips whole rows",
         With(Paletted(2, 4, 8, {0, 2, 1, 2, 1, 2, 0, 1}), [](BmpFields& s) { s.compression = 1; }),
         {"kk", "kc", "kk", "kk"}},
    };
    for (const Case& c : cases) {
        const Bytes file = BuildBmp(c.fields);
        try {
            EXPECT_EQ(Letters(Read(file), kLegend), c.expected) << c.what;
        } catch (const Exception& e) {
            ADD_FAILURE() << c.what << ": refused";
        }
    }
}

// A valid 2 x 2, 8-bit file that each case gets wrong in one way.
BmpFields Base() {
    return Paletted(2, 2, 8, {0, 1, 0, 0, 1, 0, 0, 0});
}

TEST(ReadBmp, RefusesWhatIsNotABmpItReads) {
    using Edit = std::function<void(BmpFields&)>;
    using Patch = std::function<void(Bytes&)>;
    struct Case {
        const char* what;
        Edit edit;
        Patch patch;
    };
    const Edit none = [](BmpFields&) {};
    const Patch as_built = [](Bytes&) {};
    const Case cases[] = {
        {"no signature", none, [](Bytes& f) { f[1] = 'A'; }},
        {"empty file", none, [](Bytes& f) { f.clear(); }},
        {"signature only", none, [](Bytes& f) { f.resize(2); }},
        {"header cut short", none, [](Bytes& f) { f.resize(30); }},
        {"V4 header of 108 bytes", [](BmpFields& s) { s.header_size = 108; }, as_built},
        {"V5 header of 124 bytes", [](BmpFields& s) { s.header_size = 124; }, as_built},
        {"header of 64 bytes", [](BmpFields& s) { s.header_size = 64; }, as_built},
        {"header of 52 bytes", [](BmpFields& s) { s.header_size = 52; }, as_built},
        {"header of 16 bytes", none, [](Bytes& f) { Patch32(f, 14, 16); }},
        {"no planes", [](BmpFields& s) { s.planes = 0; }, as_built},
        {"two planes", [](BmpFields& s) { s.planes = 2; }, as_built},
        {"2 bits a pixel", [](BmpFields& s) { s.bpp = 2; }, as_built},
        {"0 bits a pixel", [](BmpFields& s) { s.bpp = 0; }, as_built},
        {"48 bits a pixel", [](BmpFields& s) { s.bpp = 48; }, as_built},
        {"width 0", [](BmpFields& s) { s.width = 0; }, as_built},
        {"negative width", [](BmpFields& s) { s.width = -2; }, as_built},
        {"height 0", [](BmpFields& s) { s.height = 0; }, as_built},
        {"the most negative height", [](BmpFields& s) { s.height = INT_MIN; }, as_built},
        {"embedded JPEG", [](BmpFields& s) { s.compression = 4; }, as_built},
        {"embedded PNG", [](BmpFields& s) { s.compression = 5; }, as_built},
        {"alpha bit fields", [](BmpFields& s) { s.compression = 6; }, as_built},
        {"RLE8 at 4 bits", [](BmpFields& s) { s.compression = 1, s.bpp = 4; }, as_built},
        {"RLE4 at 8 bits", [](BmpFields& s) { s.compression = 2; }, as_built},
        {"RLE8 top-down", [](BmpFields& s) { s.compression = 1, s.height = -2; }, as_built},
        {"bit fields at 8 bits",
         [](BmpFields& s) {
             s.compression = 3, s.masks = {0xE0, 0x1C, 0x03};
         },
         as_built},
        {"bit fields with a gap in a mask",
         [](BmpFields& s) {
             s = TrueColour(1, 1, 16, {0, 0, 0, 0}, {0xF0F0, 0x0F00, 0x000F});
         },
         as_built},
        {"bit fields whose masks overlap",
         [](BmpFields& s) {
             s = TrueColour(1, 1, 16, {0, 0, 0, 0}, {0xFF00, 0x0FF0, 0x000F});
         },
         as_built},
        {"16-bit bit fields wider than 16 bits",
         [](BmpFields& s) {
             s = TrueColour(1, 1, 16, {0, 0, 0, 0}, {0x1F0000, 0x07E0, 0x001F});
         },
         as_built},
        {"bit fields cut off",
         [](BmpFields& s) {
             s = TrueColour(1, 1, 32, {}, {0xFF0000, 0xFF00, 0xFF});
         },
         [](Bytes& f) { f.resize(14 + 40 + 8); }},
        {"more colours than 8 bits hold", [](BmpFields& s) { s.colours_used = 257; }, as_built},
        {"more colours than 1 bit holds",
         [](BmpFields& s) {
             s = Paletted(1, 1, 1, {0, 0, 0, 0}), s.colours_used = 3;
         },
         as_built},
        {"palette running into the pixels", none, [](Bytes& f) { Patch32(f, 14 + 32, 200); }},
        {"pixel offset past the end", none,
         [](Bytes& f) { Patch32(f, 10, static_cast<std::uint32_t>(f.size() + 1)); }},
        {"pixel offset inside the header", none, [](Bytes& f) { Patch32(f, 10, 20); }},
        {"file size field larger than the file", none,
         [](Bytes& f) { Patch32(f, 2, static_cast<std::uint32_t>(f.size() + 1)); }},
        {"pixels one byte short", none, [](Bytes& f) { f.pop_back(); }},
        {"image size field larger than the pixels", [](BmpFields& s) { s.size_image = 9; },
         as_built},
        {"index outside the palette", [](BmpFields& s) { s.pixels[1] = 4; }, as_built},
        {"core header index outside its short palette",
         [](BmpFields& s) {
             s.header_size = 12;
             s.palette.resize(2);
         },
         [](Bytes& f) { f[f.size() - 8] = 2; }},
        {"negative density", [](BmpFields& s) { s.x_density = -1; }, as_built},
        {"density of no real device", [](BmpFields& s) { s.y_density = 30000000; }, as_built},
        {"more than 64 Mi pixels", [](BmpFields& s) { s.width = 8193, s.height = 8192; }, as_built},
        {"64 Mi pixels claimed by a tiny file",
         [](BmpFields& s) { s.width = 8192, s.height = 8192; }, as_built},
        {"core header of 65535 x 65535",
         [](BmpFields& s) { s.header_size = 12, s.width = 65535, s.height = 65535; }, as_built},
        {"RLE run past the end of a row",
         [](BmpFields& s) {
             s.compression = 1, s.pixels = {3, 1, 0, 1};
         },
         as_built},
        {"RLE literal past the end of a row",
         [](BmpFields& s) { s.compression = 1, s.pixels = {0, 3, 1, 1, 1, 0, 0, 1}; }, as_built},
        {"RLE rows past the top",
         [](BmpFields& s) { s.compression = 1, s.pixels = {0, 0, 0, 0, 1, 1, 0, 1}; }, as_built},
        {"RLE move past the right edge",
         [](BmpFields& s) { s.compression = 1, s.pixels = {0, 2, 3, 0, 0, 1}; }, as_built},
        {"RLE move past the top",
         [](BmpFields& s) { s.compression = 1, s.pixels = {0, 2, 0, 3, 0, 1}; }, as_built},
        {"RLE without its end marker",
         [](BmpFields& s) {
             s.compression = 1, s.pixels = {2, 1};
         },
         as_built},
        {"RLE literal cut short",
         [](BmpFields& s) {
             s = Paletted(4, 1, 8, {0, 3, 1, 1}), s.compression = 1;
         },
         as_built},
        {"RLE index outside the palette",
         [](BmpFields& s) {
             s.compression = 1, s.pixels = {1, 9, 0, 1};
         },
         as_built},
        {"RLE data longer than the image size field says",
         [](BmpFields& s) {
             s.compression = 1, s.pixels = {1, 1, 0, 1}, s.size_image = 2;
         },
         as_built},
    };
    ASSERT_EQ(RefusalProblem(BuildBmp(Base())), "decoded") << "the base file must be valid";
    for (const Case& c : cases) {
        BmpFields fields = Base();
        c.edit(fields);
        Bytes file = BuildBmp(fields);
        c.patch(file);
        EXPECT_EQ(RefusalProblem(file), "") << c.what;
    }
    EXPECT_EQ(RefusalProblem({}), "") << "no data at all";
    try {
        formats::ReadBmp(nullptr, 0);
        ADD_FAILURE() << "a null pointer decoded";
    } catch (const EInvalidGraphic&) {
    }
}

TEST(WriteBmp, TwentyFourBitFilesReadBackAsWritten) {
    // Width 3 makes every row need a pad byte.
    const TBitmap picture = test::Picture({"abk", "cdw"}, kLegend);
    const Bytes file = formats::WriteBmp24(picture);
    ASSERT_EQ(file.size(), 54u + 2 * 12);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[28], 24);
    // The bottom row comes first, blue first.
    EXPECT_EQ((Bytes(file.begin() + 54, file.begin() + 57)), (Bytes{0xCC, 0x00, 0x00}));
    EXPECT_EQ(Pixels(Read(file)), Pixels(picture));
}

TEST(WriteBmp, EightBitFilesHaveAFullTableZeroAfterThePalette) {
    const std::vector<std::uint8_t> indices = {0, 1, 2, 1, 1, 0};
    const Bytes file = formats::WriteBmp8(3, 2, indices, {0xAA0000, 0x00BB00, 0x0000CC});
    ASSERT_EQ(file.size(), 14u + 40 + 1024 + 2 * 4);
    EXPECT_EQ(file[28], 8);
    EXPECT_EQ(file[46], 0x00);  // colours used: 256
    EXPECT_EQ(file[47], 0x01);
    EXPECT_EQ((Bytes(file.begin() + 54, file.begin() + 58)), (Bytes{0x00, 0x00, 0xAA, 0x00}));
    EXPECT_TRUE(std::all_of(file.begin() + 54 + 12, file.begin() + 1078,
                            [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ((Bytes(file.begin() + 1078, file.end())), (Bytes{1, 1, 0, 0, 0, 1, 2, 0}));
    EXPECT_EQ(Letters(Read(file), kLegend), (std::vector<std::string>{"abc", "bba"}));

    EXPECT_THROW(formats::WriteBmp8(3, 2, {0, 1}, {}), std::invalid_argument);
    EXPECT_THROW(formats::WriteBmp8(1, 1, {0}, std::vector<std::uint32_t>(257)),
                 std::invalid_argument);
}

}  // namespace
