// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The built-in pictures, read back from their BMP bytes with a reader of the
// test's own, so that a fault in the asset program or in the table shows here.

#include "assets/assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
    auto operator<=>(const Rgb&) const = default;
};

double Luma(const Rgb& c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// An uncompressed palette BMP with a 40-byte info header, as the program carries.
struct Bmp {
    std::uint32_t fileSize = 0, pixelOffset = 0, infoSize = 0;
    int width = 0, height = 0, planes = 0, bits = 0;
    std::uint32_t compression = 0, colorsUsed = 0;
    std::vector<Rgb> palette;
    std::vector<int> reservedBytes;  // the fourth byte of every palette entry
    std::vector<int> indexes;        // top row first

    int Index(int x, int y) const { return indexes[static_cast<size_t>(y) * width + x]; }
    Rgb At(int x, int y) const { return palette[Index(x, y)]; }
};

std::uint32_t Le(const std::uint8_t* p, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

std::optional<Bmp> Parse(assets::Blob blob, std::string& why) {
    const std::uint8_t* d = blob.data;
    if (d == nullptr || blob.size < 54) {
        why = "no file or shorter than its headers";
        return std::nullopt;
    }
    if (d[0] != 'B' || d[1] != 'M') {
        why = "no BM signature";
        return std::nullopt;
    }
    Bmp bmp;
    bmp.fileSize = Le(d + 2, 4);
    bmp.pixelOffset = Le(d + 10, 4);
    bmp.infoSize = Le(d + 14, 4);
    bmp.width = static_cast<std::int32_t>(Le(d + 18, 4));
    bmp.height = static_cast<std::int32_t>(Le(d + 22, 4));
    bmp.planes = static_cast<int>(Le(d + 26, 2));
    bmp.bits = static_cast<int>(Le(d + 28, 2));
    bmp.compression = Le(d + 30, 4);
    bmp.colorsUsed = Le(d + 46, 4);
    if (bmp.infoSize != 40 || bmp.width <= 0 || bmp.height <= 0 ||
        (bmp.bits != 4 && bmp.bits != 8) || bmp.colorsUsed == 0 ||
        bmp.colorsUsed > (1u << bmp.bits)) {
        why = "header outside what this reader takes";
        return std::nullopt;
    }
    const size_t paletteEnd = 54 + 4 * static_cast<size_t>(bmp.colorsUsed);
    const size_t stride = ((static_cast<size_t>(bmp.width) * bmp.bits + 31) / 32) * 4;
    if (paletteEnd > blob.size || bmp.pixelOffset + stride * bmp.height > blob.size) {
        why = "palette or rows run past the end of the file";
        return std::nullopt;
    }
    for (size_t i = 54; i < paletteEnd; i += 4) {
        bmp.palette.push_back({d[i + 2], d[i + 1], d[i]});
        bmp.reservedBytes.push_back(d[i + 3]);
    }
    for (int y = 0; y < bmp.height; ++y) {
        const std::uint8_t* row = d + bmp.pixelOffset + stride * (bmp.height - 1 - y);
        for (int x = 0; x < bmp.width; ++x) {
            bmp.indexes.push_back(bmp.bits == 8 ? row[x]
                                                : (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15));
        }
    }
    return bmp;
}

Bmp Load(const char* name) {
    std::string why;
    std::optional<Bmp> bmp = Parse(assets::Find(name), why);
    EXPECT_TRUE(bmp.has_value()) << name << ": " << why;
    return bmp.value_or(Bmp{});
}

struct Layout {
    const char* name;
    int width, height, bits;
    std::uint32_t colours;
};

const Layout kLayouts[] = {
    {"BitBtn1.Glyph", 336, 105, 8, 236},   {"MAINICON", 32, 32, 4, 16},
    {"Selction.Image1", 313, 131, 8, 256}, {"Frame.Horizontal", 300, 40, 8, 256},
    {"Frame.Vertical", 200, 40, 8, 256},
};

TEST(BuiltInPictures, EachIsAPaletteBmpOfItsLayoutSize) {
    for (const Layout& want : kLayouts) {
        SCOPED_TRACE(want.name);
        const assets::Blob blob = assets::Find(want.name);
        const Bmp bmp = Load(want.name);
        EXPECT_EQ(bmp.fileSize, blob.size);
        EXPECT_EQ(bmp.pixelOffset, 54 + 4 * want.colours);  // rows right after the palette
        EXPECT_EQ(std::tie(bmp.width, bmp.height, bmp.bits, bmp.colorsUsed),
                  std::tie(want.width, want.height, want.bits, want.colours));
        EXPECT_EQ(bmp.planes, 1);
        EXPECT_EQ(bmp.compression, 0u);
        EXPECT_EQ(std::count(bmp.reservedBytes.begin(), bmp.reservedBytes.end(), 0),
                  static_cast<std::ptrdiff_t>(want.colours));
        // Every entry is a colour of its own: none is padding.
        EXPECT_EQ(std::set<Rgb>(bmp.palette.begin(), bmp.palette.end()).size(), want.colours);
        const int worst =
            bmp.indexes.empty() ? -1 : *std::max_element(bmp.indexes.begin(), bmp.indexes.end());
        EXPECT_LT(worst, static_cast<int>(want.colours)) << "a pixel beyond the palette";
    }
}

TEST(BuiltInPictures, OnlyExactNamesAreFound) {
    for (const char* name : {"", "BitBtn1", "BitBtn1.Glyph.bmp", "Frame", "Selction.Image"}) {
        SCOPED_TRACE(name);
        const assets::Blob blob = assets::Find(name);
        EXPECT_EQ(blob.data, nullptr);
        EXPECT_EQ(blob.size, 0u);
    }
}

// The advance button's strip: four frames of 84 x 105. The button shows about
// the left 77 x 96 of a frame (rows 4 to 99), one pixel further right and down
// while held.
class AdvanceStrip : public testing::Test {
protected:
    static constexpr int kFrameW = 84, kFrameH = 105;
    static constexpr Rgb kTransparent{30, 61, 130};

    void SetUp() override { strip_ = Load("BitBtn1.Glyph"); }

    bool Clear(int frame, int x, int y) const {
        return strip_.At(frame * kFrameW + x, y) == kTransparent;
    }
    Rgb At(int frame, int x, int y) const { return strip_.At(frame * kFrameW + x, y); }

    // Mean luminance of the picture's pixels in a frame, within a box.
    double MeanLuma(int frame, int x0, int y0, int x1, int y1) const {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (!Clear(frame, x, y)) {
                    sum += Luma(At(frame, x, y));
                    ++n;
                }
            }
        }
        return n == 0 ? 0 : sum / n;
    }

    Bmp strip_;
};

TEST_F(AdvanceStrip, BottomLeftPixelIsTheOneTransparentColour) {
    ASSERT_EQ(strip_.width, 4 * kFrameW);
    EXPECT_EQ(strip_.At(0, kFrameH - 1), kTransparent);
    EXPECT_EQ(std::count(strip_.palette.begin(), strip_.palette.end(), kTransparent), 1);
}

TEST_F(AdvanceStrip, EveryFrameIsFramedByTransparencyAndSolidInside) {
    ASSERT_EQ(strip_.width, 4 * kFrameW);
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        int openEdge = 0, holes = 0;
        for (int x = 0; x < kFrameW; ++x) {
            openEdge += !Clear(f, x, 0) + !Clear(f, x, kFrameH - 1);
        }
        for (int y = 0; y < kFrameH; ++y) {
            openEdge += !Clear(f, 0, y) + !Clear(f, kFrameW - 1, y);
        }
        // The picture's core, well inside its rounded corners.
        for (int y = 12; y < 92; ++y) {
            for (int x = 8; x < 68; ++x) {
                holes += Clear(f, x, y);
            }
        }
        EXPECT_EQ(openEdge, 0) << "picture pixels on the frame's edge";
        EXPECT_EQ(holes, 0) << "transparent pixels inside the picture";
    }
}

TEST_F(AdvanceStrip, PictureFitsThePartTheButtonShows) {
    ASSERT_EQ(strip_.width, 4 * kFrameW);
    int left = kFrameW, right = -1, top = kFrameH, bottom = -1;
    for (int y = 0; y < kFrameH; ++y) {
        for (int x = 0; x < kFrameW; ++x) {
            if (!Clear(0, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_GE(left, 0);
    EXPECT_LE(right, 75);
    EXPECT_GE(top, 5);
    EXPECT_LE(bottom, 98);
    // It fills that part rather than sitting small in it.
    EXPECT_GE(right - left, 65);
    EXPECT_GE(bottom - top, 82);
}

TEST_F(AdvanceStrip, LaterFramesAreDarkerCopiesOfTheFirst) {
    ASSERT_EQ(strip_.width, 4 * kFrameW);
    std::vector<double> mean;
    for (int f = 0; f < 4; ++f) {
        mean.push_back(MeanLuma(f, 0, 0, kFrameW, kFrameH));
    }
    for (int f = 1; f < 4; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_LT(mean[f], mean[f - 1] * 0.9) << "not clearly darker than the frame before";

        int shapeDiffers = 0;
        for (int y = 0; y < kFrameH; ++y) {
            for (int x = 0; x < kFrameW; ++x) {
                shapeDiffers += Clear(f, x, y) != Clear(0, x, y);
            }
        }
        EXPECT_EQ(shapeDiffers, 0) << "outline differs from the first frame's";

        // Region by region (6 x 6 blocks, so dithering evens out) a copy is no
        // brighter than the first frame, and its light and dark parts are where
        // the first frame has them.
        double sxy = 0, sx = 0, sy = 0, sxx = 0, syy = 0;
        int n = 0, brighter = 0;
        for (int y = 12; y + 6 <= 92; y += 6) {
            for (int x = 8; x + 6 <= 68; x += 6) {
                const double a = MeanLuma(0, x, y, x + 6, y + 6);
                const double b = MeanLuma(f, x, y, x + 6, y + 6);
                brighter += b > a + 2;
                sx += a;
                sy += b;
                sxy += a * b;
                sxx += a * a;
                syy += b * b;
                ++n;
            }
        }
        const double correlation =
            (n * sxy - sx * sy) / std::sqrt((n * sxx - sx * sx) * (n * syy - sy * sy));
        EXPECT_EQ(brighter, 0);
        EXPECT_GT(correlation, 0.95);
    }
    // The disabled look (frame 3) must read as clearly dimmed.
    EXPECT_LT(mean[2], mean[0] * 0.65);
}

TEST_F(AdvanceStrip, WordSitsBrightOnDarkAtTheLowerRight) {
    ASSERT_EQ(strip_.width, 4 * kFrameW);
    // Bright strokes and dark ground in the lower right of the first frame, and
    // far fewer bright pixels in the same band on the left.
    const auto count = [&](int x0, int x1, auto test) {
        int n = 0;
        for (int y = 74; y < 96; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += !Clear(0, x, y) && test(Luma(At(0, x, y)));
            }
        }
        return n;
    };
    const auto bright = [](double l) { return l >= 170; };
    const auto dark = [](double l) { return l <= 40; };
    const int brightRight = count(36, 74, bright);
    EXPECT_GE(brightRight, 80);
    EXPECT_GE(count(36, 74, dark), 80);
    EXPECT_GT(brightRight, 4 * count(2, 36, bright));
}

TEST(ProgramIcon, IsAFramedEmblemInMostOfItsColours) {
    const Bmp icon = Load("MAINICON");
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    // A dark outer edge and a gold ring inside it; also shows whether the two
    // pixels of each byte are in the right order.
    int wrong = 0;
    for (int i = 0; i < 32; ++i) {
        for (const auto& [x, y] : {std::pair{i, 0}, {0, i}, {i, 31}, {31, i}}) {
            wrong += Luma(icon.At(x, y)) > 40;
        }
    }
    for (int i = 1; i < 31; ++i) {
        for (const auto& [x, y] : {std::pair{i, 1}, {1, i}, {i, 30}, {30, i}}) {
            const Rgb c = icon.At(x, y);
            wrong += !(c.r > c.b + 60 && Luma(c) > 120);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(std::set<int>(icon.indexes.begin(), icon.indexes.end()).size(), 14u);
}

class ChoiceBackground : public testing::Test {
protected:
    void SetUp() override { image_ = Load("Selction.Image1"); }

    bool Gold(const Rgb& c) const { return c.r > c.b + 50 && c.g > c.b + 20; }
    int GoldIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += Gold(image_.At(x, y));
            }
        }
        return n;
    }

    Bmp image_;
};

TEST_F(ChoiceBackground, TextAreaStaysWhite) {
    ASSERT_EQ(image_.width, 313);
    ASSERT_EQ(image_.height, 131);
    // Black option text is drawn over rows 8..104 from column 8 to 305, and its
    // red outline on the edges of that box.
    int dim = 0;
    for (int y = 8; y <= 104; ++y) {
        for (int x = 8; x <= 305; ++x) {
            dim += Luma(image_.At(x, y)) < 235;
        }
    }
    EXPECT_EQ(dim, 0);
}

TEST_F(ChoiceBackground, GoldFrameAllRoundWithAnOrnamentMidBottom) {
    ASSERT_EQ(image_.width, 313);
    ASSERT_EQ(image_.height, 131);
    const int w = image_.width, h = image_.height;
    // Most of each 7-pixel edge band is gold.
    const struct {
        const char* edge;
        int x0, y0, x1, y1;
    } bands[] = {{"top", 0, 0, w, 7},
                 {"bottom", 0, h - 7, w, h},
                 {"left", 0, 0, 7, h},
                 {"right", w - 7, 0, w, h}};
    for (const auto& band : bands) {
        const int area = (band.x1 - band.x0) * (band.y1 - band.y0);
        EXPECT_GT(GoldIn(band.x0, band.y0, band.x1, band.y1), area / 2) << band.edge;
    }
    // Between the text area and the lower band, gold only in the middle.
    const int middle = GoldIn(w / 2 - 30, 105, w / 2 + 30, h - 7);
    EXPECT_GE(middle, 150);
    EXPECT_LE(GoldIn(15, 105, 75, h - 7), middle / 20);
    EXPECT_LE(GoldIn(w - 75, 105, w - 15, h - 7), middle / 20);
}

TEST(OutlinePictures, AreSolidRed) {
    for (const char* name : {"Frame.Horizontal", "Frame.Vertical"}) {
        SCOPED_TRACE(name);
        const Bmp frame = Load(name);
        ASSERT_FALSE(frame.indexes.empty());
        int other = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                other += !(frame.At(x, y) == Rgb{255, 0, 0});
            }
        }
        EXPECT_EQ(other, 0);
    }
}

}  // namespace
