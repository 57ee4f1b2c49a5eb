/*
 * Builds bitmaps as one block of rows and fills, scales and copies pixels within them. ScanLine
 * checks no bounds, so FillRect and StretchDrawNearest clamp their ranges before they touch a row.
 * Positions in the source are still counted from the unclamped target, so clipping does not shift
 * the picture.
 */
#include "platform/bitmap.h"

#include <algorithm>

TBitmap::TBitmap(int width, int height, std::uint32_t fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

void TBitmap::Fill(std::uint32_t p) {
    std::fill(pixels_.begin(), pixels_.end(), p);
}

void TBitmap::FillRect(const TRect& r, std::uint32_t p) {
    const int x0 = std::max(r.Left, 0), x1 = std::min(r.Right, width_);
    const int y0 = std::max(r.Top, 0), y1 = std::min(r.Bottom, height_);
    for (int y = y0; y < y1; ++y) {
        // A rectangle from -5 to -2 gives x0 = 0 and x1 = -2; std::max makes that an empty range
        // instead of a reversed one.
        std::fill(ScanLine(y) + x0, ScanLine(y) + std::max(x0, x1), p);
    }
}

void StretchDrawNearest(TBitmap& dst, const TRect& dst_rect, const TBitmap& src) {
    const int dw = dst_rect.Width(), dh = dst_rect.Height();
    if (src.Empty() || dw <= 0 || dh <= 0) {
        return;
    }
    const int x0 = std::max(dst_rect.Left, 0), x1 = std::min(dst_rect.Right, dst.Width());
    const int y0 = std::max(dst_rect.Top, 0), y1 = std::min(dst_rect.Bottom, dst.Height());
    for (int y = y0; y < y1; ++y) {
        // Four source rows over dh = 6 give rows 0, 0, 1, 2, 2, 3. The quotient stays below
        // src.Height(), and the product is formed in long long so that it cannot overflow int.
        const int sy =
            static_cast<int>(static_cast<long long>(y - dst_rect.Top) * src.Height() / dh);
        const std::uint32_t* s = src.ScanLine(sy);
        std::uint32_t* d = dst.ScanLine(y);
        for (int x = x0; x < x1; ++x) {
            d[x] = s[static_cast<long long>(x - dst_rect.Left) * src.Width() / dw];
        }
    }
}

void DrawUnscaled(TBitmap& dst, int x, int y, const TBitmap& src) {
    const int x0 = std::max(x, 0), x1 = std::min(x + src.Width(), dst.Width());
    const int y0 = std::max(y, 0), y1 = std::min(y + src.Height(), dst.Height());
    for (int yy = y0; yy < y1; ++yy) {
        const std::uint32_t* s = src.ScanLine(yy - y);
        std::copy(s + (x0 - x), s + (x1 - x), dst.ScanLine(yy) + x0);
    }
}
