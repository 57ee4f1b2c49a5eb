#pragma once

// Pictures in memory. Every bitmap is 32 bits a pixel, 0x00RRGGBB, top row
// first; raster operations work on these pixels directly so that they are
// bit-exact whatever the display is.

#include <cstddef>
#include <cstdint>
#include <vector>

// Colours in the class library's encoding: 0x00BBGGRR.
using TColor = std::uint32_t;

constexpr TColor RGBColor(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr std::uint32_t PixelFromColor(TColor c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr TColor ColorFromPixel(std::uint32_t p) {
    return PixelFromColor(p);
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
};

class TBitmap {
  public:
    TBitmap() = default;
    // A bitmap of the given size, every pixel set to fill (0x00RRGGBB).
    TBitmap(int width, int height, std::uint32_t fill = 0xFFFFFF);

    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    std::uint32_t* ScanLine(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const std::uint32_t* ScanLine(int y) const {
        return pixels_.data() + static_cast<size_t>(y) * width_;
    }
    std::uint32_t Pixel(int x, int y) const { return ScanLine(y)[x]; }
    void SetPixel(int x, int y, std::uint32_t p) { ScanLine(y)[x] = p; }

    void Fill(std::uint32_t p);
    // Fills the part of r that lies inside the bitmap.
    void FillRect(const TRect& r, std::uint32_t p);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// Draws src scaled to dst_rect of dst, taking whole source pixels without
// blending (rows and columns dropped or repeated), clipped to dst.
void StretchDrawNearest(TBitmap& dst, const TRect& dst_rect, const TBitmap& src);

// Draws src unscaled with its top-left corner at (x, y), clipped to dst.
void DrawUnscaled(TBitmap& dst, int x, int y, const TBitmap& src);
