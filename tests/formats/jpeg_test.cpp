// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/exceptions.h"
#include "formats/jpeg.h"
#include "formats/text.h"
#include "platform/framework.h"
#include "tests/support/GameFolder.h"
#include "tests/support/Pictures.h"

namespace {

using test::Bytes;
using test::HaveProgram;
using test::Quoted;
using test::ReadFile;
using test::RunCommand;
using test::ScratchDir;
using test::TestData;
using test::WriteFile;

// Reads four bytes, lowest first: 36 04 00 00 gives 0x36 + 0x400 = 1078. The top byte is widened
// before the shift because as an int a value from 0x80 up would reach the sign bit. The caller
// makes sure that four bytes are there.
std::uint32_t U32At(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// What djpeg writes as an 8-bit BMP: indices top row first, and its full
// 256-entry colour table as 0x00RRGGBB.
struct Reference {
    int width = 0, height = 0;
    std::vector<std::uint8_t> indices;
    std::vector<std::uint32_t> palette;
};

// Reads only the form djpeg is asked for: a 14-byte file header, a 40-byte info header (54
// together) and 8 bits a pixel, given at byte 28. On a mismatch it records a failure and returns
// an empty Reference, so the size checks in the calling test fail as well.
Reference ParseEightBitBmp(const Bytes& file) {
    Reference r;
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M' || file[28] != 8) {
        ADD_FAILURE() << "djpeg did not write an 8-bit BMP";
        return r;
    }
    const std::uint32_t offset = U32At(file, 10);
    r.width = static_cast<int>(U32At(file, 18));
    r.height = static_cast<int>(U32At(file, 22));
    // In a BMP header a colour count of zero means the full table, 256 entries at this depth.
    const std::uint32_t entries = U32At(file, 46) == 0 ? 256 : U32At(file, 46);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t at = 54 + 4 * i;  // blue, green, red, zero
        r.palette.push_back((file[at + 2] << 16) | (file[at + 1] << 8) | file[at]);
    }
    // Stored rows are padded to a multiple of four bytes: a width of 97 takes 100 bytes, while 800
    // stays 800.
    const std::size_t stride = (static_cast<std::size_t>(r.width) + 3) & ~std::size_t{3};
    if (file.size() < offset + stride * r.height) {
        ADD_FAILURE() << "djpeg's BMP is short";
        return r;
    }
    for (int y = 0; y < r.height; ++y) {  // rows are stored bottom row first
        // For a height of 61, y = 0 takes stored row 60 and y = 60 takes row 0. Only width bytes
        // are copied, which leaves the padding out.
        const std::size_t row = offset + stride * static_cast<std::size_t>(r.height - 1 - y);
        r.indices.insert(r.indices.end(), file.begin() + row, file.begin() + row + r.width);
    }
    return r;
}

Reference Djpeg(const ScratchDir& dir, const std::string& jpeg) {
    const std::string out = dir / "djpeg.bmp";
    // Number of colours, dithering and DCT method each affect the indices, so changing one of them
    // here breaks the exact comparison. The redirect puts djpeg's complaints into result.out for
    // the failure text.
    const auto result = RunCommand("djpeg -colors 256 -dither fs -dct int -bmp -outfile " +
                                   Quoted(out) + " " + Quoted(jpeg) + " 2>&1");
    EXPECT_EQ(result.status, 0) << "djpeg " << jpeg << ": " << result.out;
    return ParseEightBitBmp(ReadFile(out));
}

// A picture with smooth ramps, hard edges and fine texture, so that the
// quantiser has real choices to make; as PPM, or PGM when grey.
Bytes TestPicture(int width, int height, bool grey) {
    // The header of a binary PNM file: P5 has one byte a pixel, P6 three, with 255 as the largest
    // value.
    const std::string head = std::string(grey ? "P5\n" : "P6\n") + std::to_string(width) + " " +
                             std::to_string(height) + "\n255\n";
    Bytes out(head.begin(), head.end());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red rises from 0 at the left edge to 255 at the right. The max keeps a picture one
            // pixel wide from dividing by zero.
            const int r = x * 255 / std::max(width - 1, 1);
            // Blocks of 7 x 5 pixels alternate between a flat 230 and a ramp from 0 at the top to
            // 200 at the bottom, which gives the hard edges.
            const int g = ((x / 7 + y / 5) % 2) != 0 ? 230 : y * 200 / std::max(height - 1, 1);
            // The fine texture, from 0 to 250. All three values fit in a byte, so the casts below
            // lose nothing.
            const int b = (x * x + 3 * y * y + x * y) % 251;
            if (grey) {
                out.push_back(static_cast<std::uint8_t>((r + g + b) / 3));
            } else {
                out.push_back(static_cast<std::uint8_t>(r));
                out.push_back(static_cast<std::uint8_t>(g));
                out.push_back(static_cast<std::uint8_t>(b));
            }
        }
    }
    return out;
}

// Writes the picture, has cjpeg compress it and returns the path of the JPEG file. Both file names
// derive from name, so calls that share a directory need different names or the later one
// overwrites the earlier. The checks cannot be ASSERTs, since the function returns a value; a
// failure is recorded and the path is returned all the same.
std::string MakeJpeg(const ScratchDir& dir, const std::string& name, int width, int height,
                     bool grey, const std::string& options) {
    const std::string source = dir / (name + (grey ? ".pgm" : ".ppm"));
    WriteFile(source, TestPicture(width, height, grey));
    const std::string jpeg = dir / (name + ".jpg");
    const auto result = RunCommand("cjpeg " + options + " -outfile " + Quoted(jpeg) + " " +
                                   Quoted(source) + " 2>&1");
    EXPECT_EQ(result.status, 0) << "cjpeg " << options << ": " << result.out;
    return jpeg;
}

formats::DecodedJpeg Decode(const Bytes& file) {
    return formats::DecodeJpeg(file.data(), file.size());
}

// The smallest JPEG header with n components of 8 x 8 pixels, tables that
// code every coefficient as zero, and the entropy data for that picture.
Bytes TinyJpeg(int components) {
    // Start of image, then a quantisation segment of length 0x43 = 67: two length bytes, one for
    // the table number and 64 entries.
    Bytes b = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    b.insert(b.end(), 64, 1);  // quantisation table 0: all ones
    // Frame header. Its length grows by three bytes a component, 11 for one and 17 for three; then
    // come 8 bits a sample, the height and the width.
    b.insert(b.end(), {0xFF, 0xC0, 0x00, static_cast<std::uint8_t>(8 + 3 * components), 8, 0, 8, 0,
                       8, static_cast<std::uint8_t>(components)});
    for (int i = 1; i <= components; ++i) {
        // 0x11 is one block across and one down, so each component adds exactly one block to the
        // scan.
        b.insert(b.end(), {static_cast<std::uint8_t>(i), 0x11, 0});
    }
    // DC and AC table 0: one code, "0", for symbol 0 (a zero DC difference;
    // end of block).
    for (std::uint8_t table : {0x00, 0x10}) {
        // The length of 20 is two length bytes, the table number, 16 counts and one symbol. The
        // first count says there is one code of one bit, and the 15 zeros after it say there are
        // no longer ones.
        b.insert(b.end(), {0xFF, 0xC4, 0x00, 20, table, 1});
        b.insert(b.end(), 15, 0);
        b.push_back(0);
    }
    b.insert(b.end(), {0xFF, 0xDA, 0x00, static_cast<std::uint8_t>(6 + 2 * components),
                       static_cast<std::uint8_t>(components)});
    for (int i = 1; i <= components; ++i) {
        b.insert(b.end(), {static_cast<std::uint8_t>(i), 0x00});
    }
    b.insert(b.end(), {0, 63, 0});
    // Two zero bits a block, padded with ones.
    const int bits = 2 * components;
    // One component uses two bits and gives 0x3F, three use six and give 0x03, four use all eight
    // and give 0x00. More than four would not fit in this one byte.
    b.push_back(static_cast<std::uint8_t>(0xFF >> bits));
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

std::string WriteTiny(const ScratchDir& dir, int components) {
    const std::string path = dir / ("tiny" + std::to_string(components) + ".jpg");
    WriteFile(path, TinyJpeg(components));
    return path;
}

// Our decode must be djpeg's with the same settings, index for index, and
// its colour map djpeg's table, in djpeg's order, zero after the map.
TEST(DecodeJpeg, EqualsDjpegIndexForIndexAndPaletteForPalette) {
    ASSERT_TRUE(HaveProgram("djpeg") && HaveProgram("cjpeg"))
        << "djpeg and cjpeg come with libjpeg-turbo-progs (scripts/setup)";
    ScratchDir dir;
    struct Case {
        std::string what, path;
        bool grey;
    };
    // The size 97 x 61 is no multiple of 8 or 16, so blocks at the right and bottom edges are only
    // partly visible and the decoders must crop them alike. The initialisers run cjpeg, so all
    // files exist before the loop starts.
    const Case cases[] = {
        {"reference picture", TestData("jpeg/reference/testorig.jpg"), false},
        {"reference picture, second file", TestData("jpeg/reference/testimgint.jpg"), false},
        {"baseline 4:2:0, odd size", MakeJpeg(dir, "base", 97, 61, false, "-quality 85"), false},
        {"progressive", MakeJpeg(dir, "prog", 97, 61, false, "-progressive"), false},
        {"greyscale", MakeJpeg(dir, "grey", 97, 61, true, "-grayscale"), true},
        {"progressive greyscale", MakeJpeg(dir, "pgrey", 45, 30, true, "-grayscale -progressive"),
         true},
        {"restart markers every row", MakeJpeg(dir, "rst", 64, 40, false, "-restart 1"), false},
        {"background size, 4:4:4", MakeJpeg(dir, "back", 800, 600, false, "-sample 1x1"), false},
        {"smallest grey file", WriteTiny(dir, 1), true},
        {"smallest colour file", WriteTiny(dir, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const formats::DecodedJpeg ours = Decode(ReadFile(c.path));
        const Reference ref = Djpeg(dir, c.path);
        ASSERT_EQ(ours.Width, ref.width);
        ASSERT_EQ(ours.Height, ref.height);
        // This has to stop the test on a difference: std::mismatch below gets no end for the
        // second range and would run past it if the reference were shorter.
        ASSERT_EQ(ours.Indices.size(), ref.indices.size());
        const auto mismatch =
            std::mismatch(ours.Indices.begin(), ours.Indices.end(), ref.indices.begin());
        EXPECT_TRUE(mismatch.first == ours.Indices.end())
            << "first different index at pixel " << (mismatch.first - ours.Indices.begin());

        ASSERT_FALSE(ours.ColorMap.empty());
        ASSERT_LE(ours.ColorMap.size(), 256u);
        ASSERT_EQ(ref.palette.size(), 256u);
        std::vector<std::uint32_t> table = ours.ColorMap;
        // Our map holds only the colours in use, whereas djpeg's file always has 256 entries.
        // Filling up with zeros makes the two comparable and also checks that djpeg's remaining
        // entries are zero.
        table.resize(256, 0);
        EXPECT_EQ(table, ref.palette);

        if (c.grey) {
            for (std::uint32_t p : ours.ColorMap) {
                EXPECT_TRUE((p >> 16) == (p & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF))
                    << std::hex << "a grey file's map holds " << p;
            }
        }
    }
}

Bytes ReferenceFile(const char* name) {
    return ReadFile(TestData(std::string("jpeg/reference/") + name));
}

// The offset of the first marker of the given kind.
std::size_t MarkerAt(const Bytes& b, std::uint8_t kind) {
    // Looks at byte pairs without following segment lengths, so the pair must not occur earlier
    // inside another segment. The bound i + 1 < size also covers an empty file.
    for (std::size_t i = 0; i + 1 < b.size(); ++i) {
        if (b[i] == 0xFF && b[i + 1] == kind) {
            return i;
        }
    }
    ADD_FAILURE() << "no marker " << int{kind};
    return 0;
}

// A header that claims width x height; a decoder that believed it would
// need gigabytes.
Bytes Claiming(Bytes b, std::uint8_t sof, int width, int height) {
    // Five bytes are skipped: two of the marker, two of the length and one of the sample
    // precision. Height comes before width, each with its high byte first, so 8000 is written as
    // 1F 40. The file is taken by value, which leaves the caller's copy as it was.
    const std::size_t at = MarkerAt(b, sof) + 5;
    b[at] = static_cast<std::uint8_t>(height >> 8), b[at + 1] = static_cast<std::uint8_t>(height);
    b[at + 2] = static_cast<std::uint8_t>(width >> 8), b[at + 3] = static_cast<std::uint8_t>(width);
    return b;
}

TEST(DecodeJpeg, FailuresCarryTheLibrarysMessage) {
    ASSERT_TRUE(HaveProgram("cjpeg")) << "cjpeg comes with libjpeg-turbo-progs (scripts/setup)";
    ScratchDir dir;
    const Bytes orig = ReferenceFile("testorig.jpg");
    const Bytes progressive = ReadFile(MakeJpeg(dir, "prog", 64, 48, false, "-progressive"));
    const Bytes grey = ReadFile(MakeJpeg(dir, "grey", 64, 48, true, "-grayscale"));
    ASSERT_GT(orig.size(), 200u);
    ASSERT_FALSE(progressive.empty());
    ASSERT_FALSE(grey.empty());
    // The damage below relies on the file ending exactly with its end marker, so this position
    // lies between the scan data and that marker.
    const std::size_t eoi = orig.size() - 2;
    ASSERT_EQ(orig[eoi + 1], 0xD9);

    struct Case {
        std::string what;
        Bytes file;
        std::string message;  // exact, or a prefix when it ends with "..."
    };
    // TinyJpeg(2) and TinyJpeg(4) are well formed, so it is their number of components that is
    // refused, not damaged data. 65500 is the largest side libjpeg accepts by itself; 65535 lies
    // beyond it, and both must give the same kind of message.
    std::vector<Case> cases = {
        {"empty", {}, "Empty input file"},
        {"not a JPEG file", {'B', 'M', 0x36, 0, 0, 0}, "Not a JPEG file: starts with 0x42 0x4d"},
        {"cut in half", Bytes(orig.begin(), orig.begin() + orig.size() / 2),
         "Premature end of JPEG file"},
        {"cut inside the header", Bytes(orig.begin(), orig.begin() + 100),
         "Premature end of JPEG file"},
        {"12-bit samples", ReferenceFile("monkey12.jpg"), "Unsupported JPEG data precision 12"},
        {"four components (CMYK)", TinyJpeg(4), "BMP output must be grayscale or RGB"},
        {"two components (no known colour space)", TinyJpeg(2),
         "BMP output must be grayscale or RGB"},
        {"a real CMYK file",
         ReadFile(
             TestData("jpeg/crashers/8bit/testorig_rot180_cmyk_411_q50_opt_rst1B_test1icc.jpg")),
         "BMP output must be grayscale or RGB"},
        // Pictures too large for the decoder are told in the game's words.
        {"header claiming 65535 x 65535", Claiming(orig, 0xC0, 65535, 65535),
         Cp932("画像が大きすぎて読み込めません (65535 x 65535)")},
        {"colour header claiming 65500 x 65500", Claiming(orig, 0xC0, 65500, 65500),
         Cp932("画像が大きすぎて読み込めません (65500 x 65500)")},
        {"grey header claiming 65500 x 65500", Claiming(grey, 0xC0, 65500, 65500),
         Cp932("画像が大きすぎて読み込めません (65500 x 65500)")},
        {"progressive header claiming 8000 x 8000", Claiming(progressive, 0xC2, 8000, 8000),
         Cp932("画像が大きすぎて読み込めません (8000 x 8000)")},
    };
    // Warnings fail the load as errors do: a stray marker in the scan, bad
    // Huffman codes, and garbage before the final marker.
    const std::size_t middle = orig.size() / 2;
    Bytes stray = orig;
    // FF D3 is a restart marker. In the middle of the scan it ends the entropy data early, and the
    // decoder runs short of bits.
    stray.insert(stray.begin() + static_cast<long>(middle), {0xFF, 0xD3});
    cases.push_back(
        {"stray restart marker", stray, "Corrupt JPEG data: premature end of data segment"});
    Bytes bad_codes = orig;
    // FF 00 in scan data stands for a data byte FF, so these 30 pairs read as 240 one bits in a
    // row. JPEG reserves the code of all ones, so no symbol can match.
    for (std::size_t i = 0; i < 60; i += 2) {
        bad_codes[middle + i] = 0xFF, bad_codes[middle + i + 1] = 0x00;
    }
    cases.push_back({"bad Huffman codes", bad_codes, "Corrupt JPEG data: bad Huffman code"});
    Bytes extraneous = orig;
    extraneous.insert(extraneous.begin() + static_cast<long>(eoi), 100, 0x00);
    cases.push_back({"garbage before the end marker", extraneous, "Corrupt JPEG data: ..."});

    for (const Case& c : cases) {
        // ADD_FAILURE does not leave the loop, so one file that decodes by mistake does not hide
        // the cases after it. An exception of another type is not caught here and fails the test.
        try {
            Decode(c.file);
            ADD_FAILURE() << c.what << ": decoded";
        } catch (const EJPEGException& e) {
            // "Corrupt JPEG data: ..." is cut to "Corrupt JPEG data: ", and only that much of the
            // real message is compared.
            if (c.message.size() > 3 && c.message.compare(c.message.size() - 3, 3, "...") == 0) {
                const std::string prefix = c.message.substr(0, c.message.size() - 3);
                EXPECT_EQ(e.Message().substr(0, prefix.size()), prefix) << c.what;
            } else {
                EXPECT_EQ(e.Message(), c.message) << c.what;
            }
        }
    }
    // Bytes after the end marker are never read.
    Bytes trailing = orig;
    trailing.insert(trailing.end(), {'t', 'a', 'i', 'l'});
    EXPECT_EQ(Decode(trailing).Indices, Decode(orig).Indices);
}

// A legal progressive file may send its picture in thousands of scans, each a
// pass over the whole picture: the decode ends at the scan that takes the work
// past its bound (here the 537th of 570), and says so in the game's words.
TEST(DecodeJpeg, TooManyScansForTheSizeOfThePictureAreRefused) {
    try {
        Decode(test::ManyScanJpeg(2000, 1000, 2));
        ADD_FAILURE() << "decoded";
    } catch (const EJPEGException& e) {
        EXPECT_EQ(formats::Utf8FromCp932(e.Message()),
                  "画像のｽｷｬﾝが多すぎて読み込めません (2000 x 1000 では 536 ｽｷｬﾝまで)");
    }
    // Scans enough to show every bit one at a time over a smaller picture.
    const formats::DecodedJpeg d = Decode(test::ManyScanJpeg(320, 240));
    EXPECT_EQ(d.Width, 320);
}

// Files that once crashed or hung decoders: each decodes or fails with the
// decoder's exception, and nothing else.
TEST(DecodeJpeg, KnownCrashersFailCleanly) {
    // Counted so that an empty folder cannot pass as a success: the loop would then check nothing.
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(TestData("jpeg/crashers"))) {
        if (!entry.is_regular_file()) {
            continue;
        }
        ++files;
        const Bytes file = ReadFile(entry.path());
        try {
            const formats::DecodedJpeg d = Decode(file);
            // A decode that succeeds must still be consistent, with one index for each pixel. The
            // cast comes before the product so that large sizes are not multiplied as int.
            EXPECT_EQ(d.Indices.size(), static_cast<std::size_t>(d.Width) * d.Height)
                << entry.path();
            EXPECT_LE(d.ColorMap.size(), 256u) << entry.path();
        } catch (const EJPEGException& e) {
            EXPECT_FALSE(e.Message().empty()) << entry.path();
        } catch (const std::exception& e) {
            // Other exceptions are recorded with the file's name, and the loop goes on to the next
            // file.
            ADD_FAILURE() << entry.path() << ": " << e.what();
        }
    }
    EXPECT_GT(files, 0) << "no test data under " << TestData("jpeg/crashers");
}

TEST(ToBitmap, LooksIndicesUpInAFullTable) {
    formats::DecodedJpeg d;
    d.Width = 3;
    d.Height = 2;
    // Index 255 lies far past the three colours of the map and must come out as black, 0x000000,
    // rather than read beyond the map.
    d.Indices = {1, 0, 2, 2, 1, 255};
    d.ColorMap = {0x112233, 0x445566, 0x778899};
    const TBitmap b = formats::ToBitmap(d);
    ASSERT_EQ(b.Width(), 3);
    ASSERT_EQ(b.Height(), 2);
    EXPECT_EQ(test::Pixels(b), (std::vector<std::uint32_t>{0x445566, 0x112233, 0x778899, 0x778899,
                                                           0x445566, 0x000000}));
    // Five indices are left for 3 x 2 = 6 pixels, and the size mismatch must be refused with an
    // exception.
    d.Indices.pop_back();
    EXPECT_THROW(formats::ToBitmap(d), std::invalid_argument);
}

// The expected text is spelled in bytes so that it does not depend on the CP932 conversion tested
// elsewhere. The half-width kana at the front take one byte each, the characters after the name
// two.
TEST(PictureOpenErrorText, NamesTheFileAsBuilt) {
    // "ﾌｧｲﾙ RVBg007.jpg は開けません" in CP932.
    EXPECT_EQ(formats::PictureOpenErrorText("RVBg007.jpg"),
              "\xCC\xA7\xB2\xD9 RVBg007.jpg \x82\xCD\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1");
}

}  // namespace
