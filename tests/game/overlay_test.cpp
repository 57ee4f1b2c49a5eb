// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "formats/bmp.h"
#include "formats/exceptions.h"
#include "formats/files.h"
#include "game/ScenePicture.h"
#include "platform/framework.h"
#include "tests/support/Pictures.h"

namespace {

using test::Bytes;
using test::ScratchDir;
using test::WriteFile;

using PixelAt = std::function<std::uint32_t(int x, int y)>;

// Builds a picture by asking the function for the colour of each position, written as 0xRRGGBB.
TBitmap Make(int width, int height, const PixelAt& pixel) {
    TBitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            b.SetPixel(x, y, pixel(x, y));
        }
    }
    return b;
}

// Empty when every pixel is as expected, else where the first one is not.
std::string Difference(const TBitmap& got, const PixelAt& expected) {
    // The result must be 800 x 600 whatever the sizes of the inputs. Returning here also keeps the
    // loops below from reading outside a smaller picture.
    if (got.Width() != 800 || got.Height() != 600) {
        return "size " + std::to_string(got.Width()) + " x " + std::to_string(got.Height());
    }
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (got.Pixel(x, y) != expected(x, y)) {
                // The longest position gives a text of 37 characters, "(799, 599) is ffffff,
                // expected ffffff", so 96 leaves ample room.
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d) is %06x, expected %06x", x, y,
                              got.Pixel(x, y), expected(x, y));
                return text;
            }
        }
    }
    return "";
}

constexpr std::uint32_t kWhite = 0xFFFFFF, kGrey = 0x808080, kRed = 0xFF0000, kBlue = 0x0000FF;

// Different everywhere and never black, so a pixel taken from the wrong
// place or lost in the mask shows.
std::uint32_t Texture(int x, int y) {
    // Red and green carry the low eight bits of x and y, and blue carries the higher bits. For
    // example, (300, 10) gives 0x2C0A11: 300 & 0xFF is 0x2C, and 300 >> 8 is 1, which lands in the
    // upper half of blue. The final 0x01 keeps blue above zero, so no pixel can be black.
    return (static_cast<std::uint32_t>(x & 0xFF) << 16) |
           (static_cast<std::uint32_t>(y & 0xFF) << 8) |
           static_cast<std::uint32_t>(((x >> 8) << 4) | (y >> 8) | 0x01);
}

// Character files are written into a game folder of the test's own.
class Overlay : public testing::Test {
protected:
    // The earlier folder is remembered before it is replaced. Without the restore in TearDown,
    // later tests in the same program would look for their files in this test's scratch folder.
    void SetUp() override {
        previous_ = formats::AssetDirectory();
        formats::SetAssetDirectory(dir_.Path());
    }
    void TearDown() override { formats::SetAssetDirectory(previous_); }

    // Stores the picture as a 24-bit BMP under the name that the test then passes to LayCharacter.
    void WriteCharacter(const std::string& name, const TBitmap& picture) {
        WriteFile(dir_ / name, formats::WriteBmp24(picture));
    }

    ScratchDir dir_;
    std::string previous_;
};

TEST_F(Overlay, OnlyExactBlackLetsThePictureThrough) {
    const TBitmap back(800, 600, kGrey);
    // Black, then colours one step away from it, then white.
    const std::uint32_t row[] = {0x000000, 0x000001, 0x000100, 0x010000, 0xFFFFFF, 0x000000};
    WriteCharacter("RVSTD01.bmp", Make(6, 1, [&](int x, int) { return row[x]; }));
    const TBitmap got = LayCharacter(back, "RVSTD01.bmp");
    // Columns 0 and 5 of the first row are black and show grey, while columns 1 to 4 keep the
    // character's colours. The three near-black values would fail if black were matched with a
    // tolerance or judged by fewer than all three channels.
    EXPECT_EQ(
        Difference(got,
                   [&](int x, int y) { return y == 0 && x < 6 && row[x] != 0 ? row[x] : kGrey; }),
        "");
}

TEST_F(Overlay, CoversTheCharactersRectangleOnTheTopLeft800x600) {
    // One background and one character, each given by size and pixel function, with the expected
    // result in the coordinates of the 800 x 600 surface.
    struct Case {
        const char* what;
        int back_width, back_height;
        PixelAt back;
        int chara_width, chara_height;
        PixelAt chara;
        PixelAt expected;
    };
    const PixelAt grey = [](int, int) { return kGrey; };
    const PixelAt black = [](int, int) { return 0u; };
    // Where the character is a single black pixel it adds nothing, so those rows show how the
    // background alone is cut or filled out with white. In the last row only (1, 0) and (0, 1)
    // turn blue, because the other two character pixels are black.
    const Case cases[] = {
        {"a smaller character covers only its own rectangle", 800, 600, grey, 3, 2,
         [](int, int) { return kRed; }, [](int x, int y) { return x < 3 && y < 2 ? kRed : kGrey; }},
        {"a larger character is cut at 800 x 600", 800, 600, grey, 801, 601, Texture, Texture},
        {"a smaller picture leaves white to the right and below", 792, 573, grey, 1, 1, black,
         [](int x, int y) { return x < 792 && y < 573 ? kGrey : kWhite; }},
        {"a larger picture gives only its top-left 800 x 600", 810, 620, Texture, 1, 1, black,
         Texture},
        {"the empty view's white picture, a character partly black", 792, 573,
         [](int, int) { return kWhite; }, 2, 2, [](int x, int y) { return x == y ? 0u : kBlue; },
         [](int x, int y) { return x < 2 && y < 2 && x != y ? kBlue : kWhite; }},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same file, so a picture remembered by name from an earlier
        // case would show up as a difference.
        WriteCharacter("RVSTD02.bmp", Make(c.chara_width, c.chara_height, c.chara));
        const TBitmap back = Make(c.back_width, c.back_height, c.back);
        EXPECT_EQ(Difference(LayCharacter(back, "RVSTD02.bmp"), c.expected), "") << c.what;
    }
}

TEST_F(Overlay, TwoInARowShowBothCharacters) {
    WriteCharacter("RVSTD10.bmp", Make(800, 600, [](int x, int) { return x < 10 ? kRed : 0u; }));
    WriteCharacter("RVSTD11.bmp", Make(800, 600, [](int x, int) { return x >= 790 ? kBlue : 0u; }));
    const TBitmap once = LayCharacter(TBitmap(800, 600, kGrey), "RVSTD10.bmp");
    // The second character goes over the result of the first. It is black outside its own stripe,
    // so the red columns 0 to 9 must survive, blue fills 790 to 799, and grey remains in between.
    const TBitmap twice = LayCharacter(once, "RVSTD11.bmp");
    EXPECT_EQ(
        Difference(twice, [](int x, int) { return x < 10     ? kRed
                                                  : x >= 790 ? kBlue
                                                             : kGrey; }), "");
}

// The paletted background is composed in one pass of its own; it must give
// what the 32-bit one gives, whichever of the two is larger in each direction.
TEST(OverlayOnPaletted, GivesWhatTheThirtyTwoBitPictureGives) {
    // The sizes lie below, at and above 800 x 600, independently in each direction. For example,
    // 799 x 601 is too narrow but too tall, so filling and cutting happen in one picture.
    const struct {
        int back_width, back_height, chara_width, chara_height;
    } cases[] = {
        {800, 600, 800, 600}, {792, 573, 801, 601}, {810, 620, 3, 2},
        {799, 601, 600, 799}, {801, 599, 1, 1},     {1, 1, 800, 600},
    };
    for (const auto& c : cases) {
        const TIndexedPicture back = test::Paletted(c.back_width, c.back_height);
        // Black stripes let the picture through; the rest is the character's.
        const TBitmap chara = Make(c.chara_width, c.chara_height, [](int x, int y) {
            // In row 0 the pixels 0 to 2 are black, 3 to 11 are coloured and 12 to 14 are black
            // again; each further row shifts this three pixels to the left. The exclusive-or
            // changes only red, and blue is never zero, so a coloured pixel cannot turn black by
            // accident.
            return (x / 3 + y) % 4 == 0 ? 0u : Texture(x, y) ^ 0x800000;
        });
        // The reference converts the background to a 32-bit bitmap first and then lays the same
        // character over it. It is computed once, when the lambda is created, and not again for
        // each pixel.
        EXPECT_EQ(Difference(LayCharacter(back, chara),
                             [&, want = LayCharacter(formats::ToBitmap(back), chara)](
                                 int x, int y) { return want.Pixel(x, y); }),
                  "")
            << c.back_width << " x " << c.back_height << " under " << c.chara_width << " x "
            << c.chara_height;
    }
}

// The step lays a character file over a paletted background as it reads the
// file, without a picture of the character: the same pixels, and the same
// refusal, as reading the file first.
TEST(OverlayOnPaletted, StraightFromTheFileAsFromItsPicture) {
    using test::BmpFields;
    using test::BuildBmp;
    const PixelAt striped = [](int x, int y) {
        return (x / 3 + y) % 4 == 0 ? 0u : Texture(x, y) ^ 0x800000;
    };
    std::vector<std::uint8_t> tall_indices;
    for (int i = 0; i < 5 * 700; ++i) {
        // The indices run 0, 1, 2, 0, 1, 2, 0 and repeat every seven pixels. Rows are five wide,
        // so the pattern shifts from row to row and a misplaced row shows.
        tall_indices.push_back(static_cast<std::uint8_t>(i % 7 % 3));
    }
    BmpFields top_down;
    top_down.width = 2;
    // In a BMP a negative height means that the rows are stored from the top down instead of from
    // the bottom up.
    top_down.height = -2;
    top_down.bpp = 32;
    top_down.pixels = {0xCC, 0, 0, 0, 0, 0, 0, 0, 0, 0xBB, 0, 0, 0, 0, 0xAA, 0};
    BmpFields rle;
    rle.width = 4;
    rle.height = 3;
    rle.bpp = 8;
    rle.compression = 1;
    rle.palette = {0x000000, 0xAA0000, 0x00BB00, 0x0000CC};
    rle.colours_used = 4;
    rle.pixels = {3, 1, 0, 0, 0, 3, 2, 3, 1, 0, 1, 0, 0, 0, 0, 2, 2, 0, 2, 3, 0, 1};
    // An index past the palette in the file's last row, after rows went well.
    BmpFields bad_index = rle;
    // The copy keeps the palette of four colours, so 0 to 3 are valid and the 9 is not. By the
    // time it is met, an earlier row may already have been laid, and the call must still fail as a
    // whole.
    bad_index.compression = 0;
    bad_index.height = 2;
    bad_index.pixels = {1, 2, 3, 0, 1, 9, 3, 0};
    Bytes cut = formats::WriteBmp24(TBitmap(40, 30, kRed));
    // One byte less than the header promises is enough to make the file incomplete.
    cut.pop_back();
    const struct {
        const char* what;
        Bytes file;
        bool refused = false;
    } cases[] = {
        {"24 bits, larger than the surface", formats::WriteBmp24(Make(801, 601, striped))},
        {"24 bits, small", formats::WriteBmp24(Make(3, 2, striped))},
        {"8 bits, taller than the surface, black in its palette",
         formats::WriteBmp8(5, 700, tall_indices, {0x000000, 0x102030, 0xFFFFFF})},
        {"32 bits, top-down", BuildBmp(top_down)},
        {"RLE8, skipped pixels black", BuildBmp(rle)},
        {"an index past the palette", BuildBmp(bad_index), true},
        {"cut short", cut, true},
        {"not a BMP", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         true},
    };
    // One background is smaller than the surface and one larger, so each file meets both white
    // borders and a cut background.
    for (const TIndexedPicture& back : {test::Paletted(792, 573), test::Paletted(810, 620)}) {
        for (const auto& c : cases) {
            // Both routes run separately and their failures are kept as text made of class name
            // and message. This way a refusal can be compared just as a picture can.
            std::string want_failure, got_failure;
            TBitmap want, got;
            try {
                want = LayCharacter(back, formats::ReadBmp(c.file.data(), c.file.size()));
            } catch (const Exception& e) {
                want_failure = std::string(e.ClassName()) + ": " + e.Message();
            }
            try {
                got = LayCharacter(back, c.file.data(), c.file.size());
            } catch (const Exception& e) {
                got_failure = std::string(e.ClassName()) + ": " + e.Message();
            }
            // Pins down the reference itself. Without this, two routes that both wrongly refused a
            // good file would agree and pass.
            EXPECT_EQ(want_failure.empty(), !c.refused) << c.what;
            EXPECT_EQ(got_failure, want_failure) << c.what;
            // There is a picture to compare only when the reference succeeded. If the direct route
            // alone failed, its bitmap is still the default one and differs here as well.
            if (want_failure.empty()) {
                EXPECT_EQ(Difference(got, [&](int x, int y) { return want.Pixel(x, y); }), "")
                    << c.what;
            }
        }
    }
    // No data at all must be refused with the same kind of exception as a damaged file.
    EXPECT_THROW(LayCharacter(test::Paletted(1, 1), nullptr, 0), EInvalidGraphic);
}

TEST_F(Overlay, FindsTheFileWhateverTheLetterCase) {
    WriteCharacter("rvstd05.BMP", TBitmap(1, 1, kRed));
    const TBitmap got = LayCharacter(TBitmap(800, 600, kGrey), "RVSTD05.bmp");
    EXPECT_EQ(Difference(got, [](int x, int y) { return x == 0 && y == 0 ? kRed : kGrey; }), "");
}

TEST_F(Overlay, FailuresCarryTheGamesTexts) {
    // "ﾌｧｲﾙ RVSTD03.bmp は開けません" and "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です: RVSTD03.bmp" in CP932.
    const std::string cannot_open =
        "\xCC\xA7\xB2\xD9 RVSTD03.bmp \x82\xCD\x8A\x4A\x82\xAF\x82\xDC"
        "\x82\xB9\x82\xF1";
    const std::string invalid =
        "\xCB\xDE\xAF\xC4\xCF\xAF\xCC\xDF\xB2\xD2\xB0\xBC\xDE\x82\xAA"
        "\x95\x73\x90\xB3\x82\xC5\x82\xB7: RVSTD03.bmp";
    Bytes v4 = formats::WriteBmp24(TBitmap(1, 1, kRed));
    v4[14] = 108;  // a header length the game's loader refuses
    struct Case {
        const char* what;
        Bytes content;  // what RVSTD03.bmp holds
        bool present;
        bool folder;  // RVSTD03.bmp is a folder
        const char* class_name;
        std::string message;
    };
    const Case cases[] = {
        {"missing", {}, false, false, "EFOpenError", cannot_open},
        {"a folder, which is not a file to open",
         {},
         false,
         true,
         "EFOpenError",
         formats::NotRegularText("RVSTD03.bmp")},
        {"0 bytes", {}, true, false, "EInvalidGraphic", invalid},
        {"a JPEG file",
         {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0},
         true,
         false,
         "EInvalidGraphic",
         invalid},
        {"a BMP with a 108-byte header", v4, true, false, "EInvalidGraphic", invalid},
    };
    for (const Case& c : cases) {
        ScratchDir game;
        formats::SetAssetDirectory(game.Path());
        if (c.present) {
            WriteFile(game / "RVSTD03.bmp", c.content);
        }
        if (c.folder) {
            ASSERT_EQ(mkdir((game / "RVSTD03.bmp").c_str(), 0700), 0);
        }
        try {
            LayCharacter(TBitmap(800, 600, kGrey), "RVSTD03.bmp");
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.ClassName(), c.class_name) << c.what;
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
    }
}

}  // namespace
