// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Pictures in memory. Every bitmap is 32 bits a pixel, 0x00RRGGBB, top row
// first; raster operations work on these pixels directly so that they are
// bit-exact whatever the display is.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace formats {

// Colours as forms and fonts name them, 0x00BBGGRR: a type of their own, so
// that a colour is never taken for a pixel (0x00RRGGBB) nor a pixel for a
// colour. PixelFromColor is the one way from the first to the second.
enum class TColor : std::uint32_t { clBlack = 0x000000, clWhite = 0xFFFFFF, clRed = 0x0000FF };
using enum TColor;

constexpr TColor RGBColor(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr std::uint32_t PixelFromColor(TColor color) {
    const auto c = static_cast<std::uint32_t>(color);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const TRect&) const = default;
};

// The part two rectangles share (empty when they do not meet), and the
// smallest rectangle holding both (an empty one adds nothing).
TRect IntersectRects(const TRect& a, const TRect& b);
TRect UnionRects(const TRect& a, const TRect& b);

// The raster operations a canvas combines pixels with; the values are GDI's
// ternary raster-operation codes, as the class library's constants are.
enum TCopyMode : std::uint32_t {
    cmSrcCopy = 0x00CC0020,   // destination = source
    cmSrcAnd = 0x008800C6,    // destination = destination AND source
    cmSrcPaint = 0x00EE0086,  // destination = destination OR source
};

class TCanvas;

// Storage whose elements are left as they are when it grows without a value,
// so that a picture about to be written whole is not first cleared.
template <typename T>
struct NoClearAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = NoClearAllocator<U>;
    };
    NoClearAllocator() = default;
    template <typename U>
    NoClearAllocator(const NoClearAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

class TBitmap {
public:
    TBitmap() = default;
    // A bitmap of the given size, every pixel set to fill (0x00RRGGBB).
    TBitmap(int width, int height, std::uint32_t fill = 0xFFFFFF);
    // A bitmap of the given size whose pixels are not set, for a caller that
    // writes every one of them before anything reads it.
    struct Unset {};
    TBitmap(int width, int height, Unset);
    // A bitmap over width * height pixels, row after row, that its owner
    // keeps while the bitmap is used: a window's own buffer, painted in place.
    // A copy of it holds pixels of its own.
    static TBitmap Over(int width, int height, std::uint32_t* pixels);

    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    TBitmap(TBitmap&& other) noexcept;
    TBitmap& operator=(TBitmap&& other) noexcept;
    ~TBitmap() = default;

    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    std::uint32_t* ScanLine(int y) { return data_ + static_cast<size_t>(y) * width_; }
    const std::uint32_t* ScanLine(int y) const { return data_ + static_cast<size_t>(y) * width_; }
    std::uint32_t Pixel(int x, int y) const { return ScanLine(y)[x]; }
    void SetPixel(int x, int y, std::uint32_t p) {
        if (!clipped_ || clip_.Contains(x, y)) {
            ScanLine(y)[x] = p;
        }
    }

    void Fill(std::uint32_t p);
    // Fills the part of r that lies inside the bitmap and its clip.
    void FillRect(const TRect& r, std::uint32_t p);

    // While a clip is set, SetPixel, FillRect, DrawUnscaled, StretchDrawNearest
    // and drawn text change only the pixels inside it: a form repaints just
    // what changed. Raster operations and direct scan-line writes ignore it.
    void SetClip(const TRect& r) {
        clip_ = r;
        clipped_ = true;
    }
    void ClearClip() { clipped_ = false; }
    // The clip within the bitmap, or the whole bitmap.
    TRect Clip() const {
        const TRect whole{0, 0, width_, height_};
        return clipped_ ? IntersectRects(clip_, whole) : whole;
    }

    // The drawing surface of this bitmap. Its CopyMode belongs to the bitmap, so
    // it holds from one Canvas() to the next, as the class library's does.
    TCanvas Canvas();

    // Converts the picture to one bit a pixel as GDI converts colour to
    // monochrome: a pixel exactly equal to background becomes white (bit 1),
    // every other pixel black (bit 0). Pixels stay 32-bit, 0x000000 or 0xFFFFFF,
    // which is what GDI expands a monochrome source to when it is combined with
    // a colour destination (text colour black, background colour white).
    void MakeMonochrome(TColor background);
    bool Monochrome() const { return monochrome_; }

private:
    friend class TCanvas;

    size_t Count() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }

    int width_ = 0;
    int height_ = 0;
    // Empty for a bitmap over pixels it does not own.
    std::vector<std::uint32_t, NoClearAllocator<std::uint32_t>> pixels_;
    // The pixels: pixels_'s, or the owner's.
    std::uint32_t* data_ = nullptr;
    bool monochrome_ = false;
    TCopyMode copy_mode_ = cmSrcCopy;
    bool clipped_ = false;
    TRect clip_;
};

// A view of one bitmap for drawing into it. Rectangles with no width or height
// draw nothing; everything is clipped to both bitmaps, so pixels of dest_rect
// whose source lies outside the source bitmap keep their value.
class TCanvas {
public:
    explicit TCanvas(TBitmap& target) : CopyMode(target.copy_mode_), target_(target) {}

    // How CopyRect and Draw combine source pixels with the target's.
    TCopyMode& CopyMode;

    // Combines src_rect of source into dest_rect: pixel for pixel when the two
    // are the same size, otherwise stretched taking whole source pixels (the
    // colour-on-colour stretch mode). A monochrome target takes the source
    // through GDI's colour-to-monochrome rule with white as the background, so
    // it stays two-valued. The source may be the target itself.
    void CopyRect(const TRect& dest_rect, const TBitmap& source, const TRect& src_rect);

    // CopyRect of the whole source with its top-left corner at (x, y).
    void Draw(int x, int y, const TBitmap& source);

private:
    TBitmap& target_;
};

// A paletted picture kept as it was decoded: one byte a pixel, a quarter of
// the same picture in 32 bits.
struct TIndexedPicture {
    int Width = 0;
    int Height = 0;
    // Width * Height indices into ColorMap, top row first; a decoder writes
    // them all, so they are not cleared first.
    std::vector<std::uint8_t, NoClearAllocator<std::uint8_t>> Indices;
    // 0x00RRGGBB, at most 256 entries; indices past its end are black.
    std::vector<std::uint32_t> ColorMap;

    bool Empty() const { return Width <= 0 || Height <= 0; }
};

// The picture as 32-bit pixels, each index looked up in a table of 256
// entries that starts with the colour map and is zero after it. Indices that
// do not match the size raise std::invalid_argument.
TBitmap ToBitmap(const TIndexedPicture& picture);

// Draws src scaled to dst_rect of dst, taking whole source pixels without
// blending (rows and columns dropped or repeated), clipped to dst.
void StretchDrawNearest(TBitmap& dst, const TRect& dst_rect, const TBitmap& src);

// Draws src unscaled with its top-left corner at (x, y), clipped to dst.
void DrawUnscaled(TBitmap& dst, int x, int y, const TBitmap& src);

// The same for paletted pictures, looking each pixel up as ToBitmap does.
void StretchDrawNearest(TBitmap& dst, const TRect& dst_rect, const TIndexedPicture& src);
void DrawUnscaled(TBitmap& dst, int x, int y, const TIndexedPicture& src);

}  // namespace formats
