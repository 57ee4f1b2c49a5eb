// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "formats/bitmap.h"
#include "platform/framework.h"
#include "tests/support/Pictures.h"

namespace {

using test::Legend;
using test::Letters;
using test::Picture;

// A bitmap over a window's buffer paints that buffer; copies of it own their
// pixels, so nothing painted in a copy reaches the buffer, and a moved one
// still paints it.
TEST(BitmapOver, PaintsTheOwnersPixelsAndItsCopiesOwnTheirs) {
    std::vector<std::uint32_t> owner(6 * 4, 0x123456);
    TBitmap view = TBitmap::Over(6, 4, owner.data());
    view.SetClip({1, 1, 3, 2});
    view.FillRect({0, 0, 6, 4}, 0xABCDEF);
    EXPECT_EQ(owner[1 * 6 + 1], 0xABCDEFu);
    EXPECT_EQ(owner[1 * 6 + 2], 0xABCDEFu);
    EXPECT_EQ(owner[0], 0x123456u) << "outside the clip";

    TBitmap copy = view;
    copy.ClearClip();
    copy.Fill(0);
    EXPECT_EQ(owner[0], 0x123456u) << "a copy painted the buffer";
    EXPECT_EQ(view.Pixel(1, 1), 0xABCDEFu);

    TBitmap moved = std::move(view);
    EXPECT_TRUE(view.Empty());
    moved.ClearClip();
    moved.SetPixel(5, 3, 0x00FF00);
    EXPECT_EQ(owner[3 * 6 + 5], 0x00FF00u);
    TBitmap assigned;
    assigned = moved;
    assigned.SetPixel(0, 0, 1);
    EXPECT_EQ(owner[0], 0x123456u);
    EXPECT_TRUE(TBitmap::Over(0, 4, owner.data()).Empty());
}

TEST(RasterOperation, CombinesEveryBitAsGdiDoes) {
    struct Case {
        TCopyMode mode;
        std::uint32_t dest, source, expected;
    };
    const Case cases[] = {
        {cmSrcCopy, 0x123456, 0xA5C3F0, 0xA5C3F0},  {cmSrcAnd, 0x123456, 0xA5C3F0, 0x000050},
        {cmSrcAnd, 0x123456, 0xFFFFFF, 0x123456},   {cmSrcAnd, 0x123456, 0x000000, 0x000000},
        {cmSrcPaint, 0x123456, 0xA5C3F0, 0xB7F7F6}, {cmSrcPaint, 0x000000, 0x000001, 0x000001},
    };
    for (const Case& c : cases) {
        TBitmap dest(1, 1, c.dest);
        const TBitmap source(1, 1, c.source);
        TCanvas canvas = dest.Canvas();
        canvas.CopyMode = c.mode;
        canvas.Draw(0, 0, source);
        EXPECT_EQ(dest.Pixel(0, 0), c.expected)
            << std::hex << "mode " << c.mode << " dest " << c.dest << " source " << c.source;
    }
}

TEST(RasterOperation, CopyModeBelongsToTheBitmap) {
    TBitmap dest(1, 1, 0x0F0F0F);
    EXPECT_EQ(dest.Canvas().CopyMode, cmSrcCopy);
    dest.Canvas().CopyMode = cmSrcPaint;
    // A later canvas of the same bitmap combines with the mode set earlier.
    dest.Canvas().Draw(0, 0, TBitmap(1, 1, 0xF00000));
    EXPECT_EQ(dest.Pixel(0, 0), 0xFF0F0Fu);
    EXPECT_EQ(dest.Canvas().CopyMode, cmSrcPaint);
}

// Source letters a-f over a target of dots; '.' is the target's own pixel.
const Legend kLegend = {{'.', 0x777777}, {'a', 0xA00000}, {'b', 0x00B000}, {'c', 0x0000C0},
                        {'d', 0xD0D000}, {'e', 0x00E0E0}, {'f', 0xF000F0}};

TEST(CopyRect, ClipsToBothBitmapsAndStretchesByWholePixels) {
    const TBitmap source = Picture({"abc", "def"}, kLegend);
    struct Case {
        const char* what;
        TRect dest, src;
        std::vector<std::string> expected;  // the 4 x 3 target afterwards
    };
    const Case cases[] = {
        {"same size at an offset", {1, 1, 4, 3}, {0, 0, 3, 2}, {"....", ".abc", ".def"}},
        {"part of the source", {0, 0, 2, 1}, {1, 1, 3, 2}, {"ef..", "....", "...."}},
        {"source rectangle beyond the source leaves the target",
         {0, 0, 4, 3},
         {0, 0, 4, 3},
         {"abc.", "def.", "...."}},
        {"source rectangle starting left of and above the source",
         {0, 0, 3, 3},
         {-1, -1, 2, 2},
         {"....", ".ab.", ".de."}},
        {"target rectangle beyond the target",
         {2, 2, 5, 4},
         {0, 0, 3, 2},
         {"....", "....", "..ab"}},
        {"target rectangle left of and above the target",
         {-2, -1, 1, 1},
         {0, 0, 3, 2},
         {"f...", "....", "...."}},
        {"stretched twice as wide", {0, 0, 4, 1}, {0, 0, 2, 1}, {"aabb", "....", "...."}},
        {"stretched to three rows", {0, 0, 1, 3}, {0, 0, 1, 2}, {"a...", "a...", "d..."}},
        {"shrunk, dropping a column", {0, 0, 2, 1}, {0, 0, 3, 1}, {"ab..", "....", "...."}},
        {"empty target rectangle", {2, 2, 2, 3}, {0, 0, 3, 2}, {"....", "....", "...."}},
        {"empty source rectangle", {0, 0, 3, 2}, {1, 0, 1, 2}, {"....", "....", "...."}},
    };
    for (const Case& c : cases) {
        TBitmap target(4, 3, kLegend.at('.'));
        target.Canvas().CopyRect(c.dest, source, c.src);
        EXPECT_EQ(Letters(target, kLegend), c.expected) << c.what;
    }
}

TEST(CopyRect, OntoItselfReadsThePixelsAsTheyWere) {
    // Overlapping in both directions: a naive copy would smear the first pixels.
    TBitmap right = Picture({"abcd"}, kLegend);
    right.Canvas().CopyRect({1, 0, 4, 1}, right, {0, 0, 3, 1});
    EXPECT_EQ(Letters(right, kLegend), std::vector<std::string>{"aabc"});

    TBitmap left = Picture({"abcd"}, kLegend);
    left.Canvas().CopyRect({0, 0, 3, 1}, left, {1, 0, 4, 1});
    EXPECT_EQ(Letters(left, kLegend), std::vector<std::string>{"bcdd"});
}

TEST(Draw, PlacesTheWholeSourceWithTheCurrentMode) {
    TBitmap target(3, 2, 0x0F0F0F);
    TCanvas canvas = target.Canvas();
    canvas.CopyMode = cmSrcAnd;
    canvas.Draw(1, 1, TBitmap(5, 5, 0x00FF00));
    EXPECT_EQ(test::Pixels(target), (std::vector<std::uint32_t>{0x0F0F0F, 0x0F0F0F, 0x0F0F0F,
                                                                0x0F0F0F, 0x000F00, 0x000F00}));
}

// A colour (0x00BBGGRR) is not a pixel (0x00RRGGBB): neither passes for the
// other, and PixelFromColor is the only way from one to the other.
template <class C>
concept FillsWith = requires(TBitmap& b, C c) {
    b.FillRect(TRect{}, c);
};
static_assert(FillsWith<std::uint32_t> && !FillsWith<TColor>);
static_assert(!std::is_convertible_v<std::uint32_t, TColor> &&
              !std::is_convertible_v<TColor, std::uint32_t>);

TEST(Monochrome, OnlyTheBackgroundColourBecomesWhite) {
    struct Case {
        TColor background;
        std::uint32_t pixel, expected;
    };
    const Case cases[] = {
        {clBlack, 0x000000, 0xFFFFFF},
        {clBlack, 0x000001, 0x000000},
        {clBlack, 0x010000, 0x000000},
        {clBlack, 0x000100, 0x000000},
        {clBlack, 0xFFFFFF, 0x000000},
        // TColor is 0x00BBGGRR: clRed is the pixel 0xFF0000.
        {clRed, 0xFF0000, 0xFFFFFF},
        {clRed, 0x0000FF, 0x000000},
    };
    for (const Case& c : cases) {
        TBitmap b(2, 1, c.pixel);
        b.SetPixel(1, 0, c.pixel ^ 0x800000);
        EXPECT_FALSE(b.Monochrome());
        b.MakeMonochrome(c.background);
        EXPECT_TRUE(b.Monochrome());
        EXPECT_EQ(b.Pixel(0, 0), c.expected) << std::hex << "pixel " << c.pixel << " background "
                                             << static_cast<std::uint32_t>(c.background);
        EXPECT_EQ(b.Pixel(1, 0), 0x000000u) << std::hex << "pixel " << (c.pixel ^ 0x800000);
    }
}

TEST(Monochrome, MaskAndPaintLayOnlyTheOpaquePixels) {
    // The overlay's two steps on one row: black in the character lets the
    // target through, any other value (even 0x000001) replaces it.
    const Legend legend = {
        {'.', 0x336699}, {'k', 0x000000}, {'1', 0x000001}, {'w', 0xFFFFFF}, {'r', 0xFF0000}};
    const TBitmap chara = Picture({"k1wrk"}, legend);
    TBitmap mask = chara;
    mask.MakeMonochrome(clBlack);
    EXPECT_EQ(Letters(mask, legend), std::vector<std::string>{"wkkkw"});

    TBitmap target(5, 1, legend.at('.'));
    TCanvas canvas = target.Canvas();
    canvas.CopyMode = cmSrcAnd;
    canvas.Draw(0, 0, mask);
    EXPECT_EQ(Letters(target, legend), std::vector<std::string>{".kkk."});
    canvas.CopyMode = cmSrcPaint;
    canvas.Draw(0, 0, chara);
    EXPECT_EQ(Letters(target, legend), std::vector<std::string>{".1wr."});
}

TEST(Monochrome, ColourDrawnOntoAMaskKeepsItTwoValued) {
    TBitmap mask(4, 1, 0x000000);
    mask.MakeMonochrome(clBlack);  // every pixel was the background: all white
    const TBitmap colour =
        Picture({"wr1k"}, {{'w', 0xFFFFFF}, {'r', 0xFF0000}, {'1', 0x000001}, {'k', 0x000000}});
    mask.Canvas().Draw(0, 0, colour);
    // White is the source's background colour and becomes 1; the rest 0.
    EXPECT_EQ(test::Pixels(mask),
              (std::vector<std::uint32_t>{0xFFFFFF, 0x000000, 0x000000, 0x000000}));
    EXPECT_TRUE(mask.Monochrome());
}

}  // namespace

namespace {

using test::Paletted;

std::vector<std::uint32_t> Pixels(const TBitmap& b) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < b.Height(); ++y) {
        out.insert(out.end(), b.ScanLine(y), b.ScanLine(y) + b.Width());
    }
    return out;
}

TEST(IndexedPicture, DrawsAsItsThirtyTwoBitPixelsDo) {
    struct Case {
        int w, h;
        TRect dest;  // scaled into this rectangle of a 40 x 30 target
        int x, y;    // and drawn unscaled at this corner
    };
    const Case cases[] = {
        {40, 30, {0, 0, 40, 30}, 0, 0},   {17, 9, {0, 0, 40, 30}, 5, 3},
        {80, 61, {0, 0, 39, 29}, -7, -4}, {23, 31, {-5, 3, 30, 50}, 30, 20},
        {1, 1, {10, 10, 11, 11}, 39, 29},
    };
    for (const Case& c : cases) {
        const TIndexedPicture indexed = Paletted(c.w, c.h);
        const TBitmap expanded = formats::ToBitmap(indexed);
        EXPECT_EQ(expanded.Pixel(0, 0), indexed.ColorMap[indexed.Indices[0]]);
        TBitmap a(40, 30, 0xABCDEF), b(40, 30, 0xABCDEF);
        formats::StretchDrawNearest(a, c.dest, indexed);
        formats::StretchDrawNearest(b, c.dest, expanded);
        EXPECT_EQ(Pixels(a), Pixels(b)) << c.w << "x" << c.h << " scaled";
        TBitmap e(40, 30, 0xABCDEF), f(40, 30, 0xABCDEF);
        formats::DrawUnscaled(e, c.x, c.y, indexed);
        formats::DrawUnscaled(f, c.x, c.y, expanded);
        EXPECT_EQ(Pixels(e), Pixels(f)) << c.w << "x" << c.h << " unscaled";
    }
    // Indices past the colour map are black.
    TIndexedPicture p = Paletted(2, 1);
    p.Indices = {7, 9};
    const TBitmap b = formats::ToBitmap(p);
    EXPECT_EQ(b.Pixel(0, 0), 0x808080u);
    EXPECT_EQ(b.Pixel(1, 0), 0x000000u);
}

// Drawn into a rectangle of its own size a picture is copied pixel for pixel,
// within the rectangle, the target and the target's clip, and nothing else.
TEST(StretchDrawNearest, AtTheSourcesOwnSizeCopiesWithinTheClip) {
    const struct {
        TRect dest;
        TRect clip;
    } cases[] = {
        {{0, 0, 17, 9}, {0, 0, 40, 30}},
        {{-5, -3, 12, 6}, {0, 0, 40, 30}},
        {{30, 25, 47, 34}, {2, 3, 35, 28}},
        {{4, 4, 21, 13}, {10, 6, 12, 30}},
    };
    const TIndexedPicture indexed = Paletted(17, 9);
    const TBitmap expanded = formats::ToBitmap(indexed);
    for (const auto& c : cases) {
        TBitmap expected(40, 30, 0xABCDEF);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                if (c.dest.Contains(x, y) && c.clip.Contains(x, y)) {
                    expected.SetPixel(x, y, expanded.Pixel(x - c.dest.Left, y - c.dest.Top));
                }
            }
        }
        TBitmap a(40, 30, 0xABCDEF), b(40, 30, 0xABCDEF);
        a.SetClip(c.clip);
        b.SetClip(c.clip);
        formats::StretchDrawNearest(a, c.dest, indexed);
        formats::StretchDrawNearest(b, c.dest, expanded);
        EXPECT_EQ(Pixels(a), Pixels(expected))
            << "paletted at " << c.dest.Left << ", " << c.dest.Top;
        EXPECT_EQ(Pixels(b), Pixels(expected)) << "32-bit at " << c.dest.Left << ", " << c.dest.Top;
    }
}

// Scaled drawing takes, for each target pixel inside the rectangle, the
// target and its clip, the source pixel its position maps to, with rounding
// down; nothing else changes. The sizes are the game's (800 x 600 into the
// 792 x 573 view, with a label's clip), and shrinking and growing by odd
// factors, where columns are dropped or repeated in every pattern.
TEST(StretchDrawNearest, TakesTheSourcePixelEachTargetPixelMapsTo) {
    const struct {
        int sw, sh;
        int tw, th;
        TRect dest;
        TRect clip;
    } cases[] = {
        {800, 600, 792, 573, {0, 0, 792, 573}, {0, 0, 792, 573}},
        {800, 600, 792, 573, {0, 0, 792, 573}, {168, 400, 700, 424}},
        {800, 600, 800, 600, {-3, 2, 789, 575}, {0, 0, 800, 600}},
        {7, 5, 64, 48, {0, 0, 64, 48}, {0, 0, 64, 48}},
        {7, 5, 64, 48, {-9, -4, 50, 45}, {3, 2, 61, 40}},
        {97, 61, 40, 30, {2, 1, 39, 29}, {0, 0, 40, 30}},
        {40, 30, 41, 31, {0, 0, 41, 31}, {1, 1, 40, 30}},
        {1, 1, 20, 10, {5, 5, 15, 8}, {0, 0, 20, 10}},
        {33, 1, 16, 3, {0, 0, 16, 3}, {0, 0, 16, 3}},
    };
    for (const auto& c : cases) {
        // Every pixel of its own colour, from a full colour map.
        TIndexedPicture indexed;
        indexed.Width = c.sw;
        indexed.Height = c.sh;
        for (int i = 0; i < c.sw * c.sh; ++i) {
            indexed.Indices.push_back(static_cast<std::uint8_t>((i * 131 + i / c.sw * 7) & 0xFF));
        }
        for (std::uint32_t i = 0; i < 256; ++i) {
            indexed.ColorMap.push_back(0x010203 * i ^ 0x5A0000);
        }
        const TBitmap expanded = formats::ToBitmap(indexed);
        TBitmap expected(c.tw, c.th, 0xABCDEF);
        const long long dw = c.dest.Width(), dh = c.dest.Height();
        for (int y = 0; y < c.th; ++y) {
            for (int x = 0; x < c.tw; ++x) {
                if (c.dest.Contains(x, y) && c.clip.Contains(x, y)) {
                    const long long sx = (x - c.dest.Left) * static_cast<long long>(c.sw) / dw;
                    const long long sy = (y - c.dest.Top) * static_cast<long long>(c.sh) / dh;
                    expected.SetPixel(x, y,
                                      expanded.Pixel(static_cast<int>(sx), static_cast<int>(sy)));
                }
            }
        }
        TBitmap a(c.tw, c.th, 0xABCDEF), b(c.tw, c.th, 0xABCDEF);
        a.SetClip(c.clip);
        b.SetClip(c.clip);
        formats::StretchDrawNearest(a, c.dest, indexed);
        formats::StretchDrawNearest(b, c.dest, expanded);
        EXPECT_TRUE(Pixels(a) == Pixels(expected))
            << "paletted " << c.sw << "x" << c.sh << " into " << c.dest.Width() << "x"
            << c.dest.Height() << " at " << c.dest.Left << ", " << c.dest.Top;
        EXPECT_TRUE(Pixels(b) == Pixels(expected))
            << "32-bit " << c.sw << "x" << c.sh << " into " << c.dest.Width() << "x"
            << c.dest.Height() << " at " << c.dest.Left << ", " << c.dest.Top;
    }
}

}  // namespace
