// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "formats/bitmap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace formats {

// Negative sizes become 0, so the pixel count cannot wrap when widened to size_t. The initialisers
// depend on the member order in the class: the sizes come before pixels_, and pixels_ before
// data_, which takes its address.
TBitmap::TBitmap(int width, int height, std::uint32_t fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, fill),
      data_(pixels_.data()) {}

// Giving the vector no fill value makes it call the allocator's argument-less construct, which
// leaves the integers unset. Reading a pixel before writing it is therefore undefined.
TBitmap::TBitmap(int width, int height, Unset)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_),
      data_(pixels_.data()) {}

// Leaves pixels_ empty and points data_ at the caller's buffer, so drawing writes straight into
// it. A null pointer or a size of zero or less gives an empty bitmap.
TBitmap TBitmap::Over(int width, int height, std::uint32_t* pixels) {
    TBitmap b;
    if (pixels != nullptr && width > 0 && height > 0) {
        b.width_ = width;
        b.height_ = height;
        b.data_ = pixels;
    }
    return b;
}

TBitmap::TBitmap(const TBitmap& other)
    : width_(other.width_),
      height_(other.height_),
      pixels_(other.Count()),
      data_(pixels_.data()),
      monochrome_(other.monochrome_),
      copy_mode_(other.copy_mode_),
      clipped_(other.clipped_),
      clip_(other.clip_) {
    // Storage left unset, then copied in one block: the allocator's own
    // construct would copy pixel by pixel.
    if (other.Count() != 0) {
        std::memcpy(data_, other.data_, other.Count() * sizeof(std::uint32_t));
    }
}

// Builds the full copy first and then moves it in, so a failed allocation leaves this bitmap
// unchanged. A bitmap made by Over is detached from its buffer here; the buffer's pixels are not
// overwritten.
TBitmap& TBitmap::operator=(const TBitmap& other) {
    if (this != &other) {
        *this = TBitmap(other);
    }
    return *this;
}

// Moving the vector hands over its buffer without relocating it, so the old data_ stays valid in
// the new object, as it does for a foreign buffer. The source is left with zero size and a null
// data_, but keeps its clip, copy mode and monochrome flag.
TBitmap::TBitmap(TBitmap&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)),
      data_(std::exchange(other.data_, nullptr)),
      monochrome_(other.monochrome_),
      copy_mode_(other.copy_mode_),
      clipped_(other.clipped_),
      clip_(other.clip_) {
    other.pixels_.clear();
}

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept {
    if (this != &other) {
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        pixels_ = std::move(other.pixels_);
        other.pixels_.clear();
        data_ = std::exchange(other.data_, nullptr);
        monochrome_ = other.monochrome_;
        copy_mode_ = other.copy_mode_;
        clipped_ = other.clipped_;
        clip_ = other.clip_;
    }
    return *this;
}

// Ignores the clip, unlike FillRect.
void TBitmap::Fill(std::uint32_t p) {
    std::fill(data_, data_ + Count(), p);
}

TRect IntersectRects(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    // Rectangles that do not meet give inverted edges, which are pulled back to zero size. For
    // example, columns 0 to 10 and 20 to 30 give Left 20 and Right 10, and Right becomes 20.
    if (r.Right < r.Left) {
        r.Right = r.Left;
    }
    if (r.Bottom < r.Top) {
        r.Bottom = r.Top;
    }
    return r;
}

TRect UnionRects(const TRect& a, const TRect& b) {
    // Without the empty tests, a default rectangle would drag the result to the origin: {0,0,0,0}
    // with {5,5,8,8} would give {0,0,8,8}.
    if (a.IsEmpty()) {
        return b;
    }
    if (b.IsEmpty()) {
        return a;
    }
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

void TBitmap::FillRect(const TRect& r, std::uint32_t p) {
    const TRect c = Clip();
    const int x0 = std::max(r.Left, c.Left), x1 = std::min(r.Right, c.Right);
    const int y0 = std::max(r.Top, c.Top), y1 = std::min(r.Bottom, c.Bottom);
    for (int y = y0; y < y1; ++y) {
        // The max turns an inverted span into an empty one. With r covering columns 12 to 15 of a
        // bitmap 10 wide, x0 is 12 and x1 is 10, and std::fill would otherwise start past its end.
        std::fill(ScanLine(y) + x0, ScanLine(y) + std::max(x0, x1), p);
    }
}

// The canvas holds references to this bitmap and its copy mode, so it must not outlive the bitmap.
TCanvas TBitmap::Canvas() {
    return TCanvas(*this);
}

void TBitmap::MakeMonochrome(TColor background) {
    const std::uint32_t bg = PixelFromColor(background) & 0xFFFFFF;
    for (std::uint32_t* p = data_; p != data_ + Count(); ++p) {
        *p = (*p & 0xFFFFFF) == bg ? 0xFFFFFF : 0x000000;
    }
    // From now on CopyRect converts colour sources drawn into this bitmap, and takes this bitmap's
    // pixels unconverted when it is the source.
    monochrome_ = true;
}

namespace {

// GDI's rule for a colour source going into a monochrome destination: the
// source's background colour (white unless set) becomes 1, the rest 0.
std::uint32_t ToMono(std::uint32_t s) {
    return (s & 0xFFFFFF) == 0xFFFFFF ? 0xFFFFFF : 0x000000;
}

// Walks the target pixels inside dst and maps each back to a source pixel, combining the two with
// op. Both rectangles must have positive width and height, since dw and dh are divisors; CopyRect
// checks this.
template <class Op>
void Blit(TBitmap& dst, const TRect& d, const TBitmap& src, const TRect& s, bool to_mono, Op op) {
    const long long dw = d.Width(), dh = d.Height(), sw = s.Width(), sh = s.Height();
    const int x0 = std::max(d.Left, 0), x1 = std::min(d.Right, dst.Width());
    const int y0 = std::max(d.Top, 0), y1 = std::min(d.Bottom, dst.Height());
    for (int y = y0; y < y1; ++y) {
        // Stretching 2 source rows over 4 target rows takes rows 0, 0, 1, 1. The offset is taken
        // from d.Top, not from the first visible row, so cutting off the top does not shift the
        // picture.
        const long long sy = s.Top + (y - d.Top) * sh / dh;
        if (sy < 0 || sy >= src.Height()) {
            continue;
        }
        const std::uint32_t* sr = src.ScanLine(static_cast<int>(sy));
        std::uint32_t* dr = dst.ScanLine(y);
        if (sw == dw) {
            // Unscaled: the source column is a fixed offset from the target's,
            // and the plain loops below vectorise.
            const long long shift = static_cast<long long>(s.Left) - d.Left;
            // These limits keep x + shift within the source row, so the loops need no test per
            // pixel. With s.Left 5 and d.Left 2, shift is 3 and x stops before src.Width() - 3.
            const long long xa = std::max<long long>(x0, -shift);
            const long long xb = std::min<long long>(x1, src.Width() - shift);
            if (to_mono) {
                for (long long x = xa; x < xb; ++x) {
                    dr[x] = op(dr[x], ToMono(sr[x + shift]));
                }
            } else {
                for (long long x = xa; x < xb; ++x) {
                    dr[x] = op(dr[x], sr[x + shift]);
                }
            }
        } else {
            for (int x = x0; x < x1; ++x) {
                const long long sx = s.Left + (x - d.Left) * sw / dw;
                if (sx >= 0 && sx < src.Width()) {
                    dr[x] = op(dr[x], to_mono ? ToMono(sr[sx]) : sr[sx]);
                }
            }
        }
    }
}

}  // namespace

void TCanvas::CopyRect(const TRect& dest_rect, const TBitmap& source, const TRect& src_rect) {
    if (dest_rect.Width() <= 0 || dest_rect.Height() <= 0 || src_rect.Width() <= 0 ||
        src_rect.Height() <= 0 || source.Empty() || target_.Empty()) {
        return;
    }
    // Drawing a bitmap onto itself reads the pixels as they were before the
    // call, whichever way the rectangles overlap.
    TBitmap copy;
    const TBitmap* src = &source;
    if (src == &target_) {
        // The copy carries the monochrome flag too, so the conversion decision below comes out the
        // same as for the original.
        copy = source;
        src = &copy;
    }
    const bool to_mono = target_.Monochrome() && !src->Monochrome();
    switch (CopyMode) {
        case cmSrcAnd:
            Blit(target_, dest_rect, *src, src_rect, to_mono,
                 [](std::uint32_t d, std::uint32_t s) { return d & s; });
            break;
        case cmSrcPaint:
            Blit(target_, dest_rect, *src, src_rect, to_mono,
                 [](std::uint32_t d, std::uint32_t s) { return d | s; });
            break;
        // A mode value other than the three named ones also copies.
        case cmSrcCopy:
        default:
            Blit(target_, dest_rect, *src, src_rect, to_mono,
                 [](std::uint32_t, std::uint32_t s) { return s; });
            break;
    }
}

void TCanvas::Draw(int x, int y, const TBitmap& source) {
    CopyRect(TRect{x, y, x + source.Width(), y + source.Height()}, source,
             TRect{0, 0, source.Width(), source.Height()});
}

namespace {

// Fills the part of dst_rect inside dst from a source of sw x sh pixels,
// taking whole source pixels; row(sy, columns, d, n) writes n destination
// pixels from source row sy, column i from source column columns[i].
template <typename Row>
void Stretch(TBitmap& dst, const TRect& dst_rect, int sw, int sh, Row row) {
    const int dw = dst_rect.Width(), dh = dst_rect.Height();
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) {
        return;
    }
    const TRect c = dst.Clip();
    const int x0 = std::max(dst_rect.Left, c.Left), x1 = std::min(dst_rect.Right, c.Right);
    const int y0 = std::max(dst_rect.Top, c.Top), y1 = std::min(dst_rect.Bottom, c.Bottom);
    // Besides saving work, this keeps x1 - x0 positive before it is converted to an unsigned size.
    if (x1 <= x0) {
        return;
    }
    // The source column of every destination column, worked out once.
    std::vector<int> columns(static_cast<size_t>(x1 - x0));
    // Enlarging 3 columns to 6 gives 0, 0, 1, 1, 2, 2; shrinking 6 to 3 gives 0, 2, 4. The offset
    // is below dw, so the result stays below sw and the row callbacks need no bounds check.
    for (int x = x0; x < x1; ++x) {
        columns[static_cast<size_t>(x - x0)] =
            static_cast<int>(static_cast<long long>(x - dst_rect.Left) * sw / dw);
    }
    // No real source row is -1, so the first row goes through the callback and previous_row is set
    // before it is read.
    int previous_sy = -1;
    std::uint32_t* previous_row = nullptr;
    for (int y = y0; y < y1; ++y) {
        const int sy = static_cast<int>(static_cast<long long>(y - dst_rect.Top) * sh / dh);
        std::uint32_t* d = dst.ScanLine(y) + x0;
        // Source rows do not decrease as y grows, so repeats are adjacent and remembering one row
        // is enough.
        if (sy == previous_sy) {
            // A repeated source row gives the same destination row.
            std::copy(previous_row, previous_row + (x1 - x0), d);
            continue;
        }
        row(sy, columns.data(), d, columns.size());
        previous_sy = sy;
        previous_row = d;
    }
}

// The colour table of a paletted picture: 256 entries, zero past the map.
std::array<std::uint32_t, 256> Table(const TIndexedPicture& p) {
    // With 256 entries a byte index cannot fall outside the table, which is why LookUp does no
    // checking.
    std::array<std::uint32_t, 256> table{};
    for (std::size_t i = 0; i < p.ColorMap.size() && i < table.size(); ++i) {
        table[i] = p.ColorMap[i];
    }
    return table;
}

// Runs of destination columns taking consecutive source columns: within a
// run a row is a plain copy (or plain lookups) with no column map to read.
struct Run {
    size_t at;      // first destination column, from the clip's left
    int from;       // its source column
    size_t length;  // columns
};

// Columns 0, 1, 3, 4, 5 give two runs: two columns from source 0, then three from source 3. When
// enlarging, 0, 0, 1, 1 gives runs of length 1, 2 and 1, so a run may begin on a repeated column.
std::vector<Run> RunsOf(const int* columns, size_t n) {
    std::vector<Run> runs;
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && columns[j] == columns[j - 1] + 1) {
            ++j;
        }
        runs.push_back({i, columns[i], j - i});
        i = j;
    }
    return runs;
}

// n pixels of d looked up from n consecutive indices of s, four at a time so
// that the loads of one do not wait for the stores of another.
void LookUp(std::uint32_t* d, const std::uint8_t* s, size_t n, const std::uint32_t* table) {
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const std::uint32_t a = table[s[i]], b = table[s[i + 1]];
        const std::uint32_t c = table[s[i + 2]], e = table[s[i + 3]];
        d[i] = a;
        d[i + 1] = b;
        d[i + 2] = c;
        d[i + 3] = e;
    }
    // Takes the remainder: with n = 6, one group of four is done above and two pixels here.
    for (; i < n; ++i) {
        d[i] = table[s[i]];
    }
}

}  // namespace

void StretchDrawNearest(TBitmap& dst, const TRect& dst_rect, const TBitmap& src) {
    if (dst_rect.Width() == src.Width() && dst_rect.Height() == src.Height()) {
        // Source pixel for destination pixel: rows copied whole.
        DrawUnscaled(dst, dst_rect.Left, dst_rect.Top, src);
        return;
    }
    std::vector<Run> runs;
    Stretch(dst, dst_rect, src.Width(), src.Height(),
            [&](int sy, const int* columns, std::uint32_t* d, size_t n) {
                // Stretch passes the same column map for each row, so the runs are worked out at
                // the first row and reused.
                if (runs.empty()) {
                    runs = RunsOf(columns, n);
                }
                const std::uint32_t* s = src.ScanLine(sy);
                for (const Run& r : runs) {
                    std::copy_n(s + r.from, r.length, d + r.at);
                }
            });
}

void StretchDrawNearest(TBitmap& dst, const TRect& dst_rect, const TIndexedPicture& src) {
    if (dst_rect.Width() == src.Width && dst_rect.Height() == src.Height) {
        DrawUnscaled(dst, dst_rect.Left, dst_rect.Top, src);
        return;
    }
    const std::array<std::uint32_t, 256> table = Table(src);
    // Stretch returns before calling the row function when the width is not positive, so the clamp
    // just keeps the conversion to unsigned from wrapping.
    const std::size_t w = static_cast<std::size_t>(std::max(src.Width, 0));
    std::vector<Run> runs;
    Stretch(dst, dst_rect, src.Width, src.Height,
            [&](int sy, const int* columns, std::uint32_t* d, size_t n) {
                if (runs.empty()) {
                    runs = RunsOf(columns, n);
                }
                // Relies on Indices holding Width * Height bytes, with no padding between rows.
                const std::uint8_t* s = src.Indices.data() + static_cast<std::size_t>(sy) * w;
                for (const Run& r : runs) {
                    LookUp(d + r.at, s + r.from, r.length, table.data());
                }
            });
}

void DrawUnscaled(TBitmap& dst, int x, int y, const TBitmap& src) {
    const TRect c = dst.Clip();
    const int x0 = std::max(x, c.Left), x1 = std::min(x + src.Width(), c.Right);
    const int y0 = std::max(y, c.Top), y1 = std::min(y + src.Height(), c.Bottom);
    for (int yy = y0; yy < y1; ++yy) {
        // Subtracting y and x turns target positions into source ones: with x = -3, target column
        // 0 takes source column 3.
        const std::uint32_t* s = src.ScanLine(yy - y);
        std::copy(s + (x0 - x), s + (x1 - x), dst.ScanLine(yy) + x0);
    }
}

void DrawUnscaled(TBitmap& dst, int x, int y, const TIndexedPicture& src) {
    const std::array<std::uint32_t, 256> table = Table(src);
    const TRect c = dst.Clip();
    const int x0 = std::max(x, c.Left), x1 = std::min(x + src.Width, c.Right);
    const int y0 = std::max(y, c.Top), y1 = std::min(y + src.Height, c.Bottom);
    for (int yy = y0; yy < y1; ++yy) {
        const std::uint8_t* s = src.Indices.data() + static_cast<std::size_t>(yy - y) *
                                                         static_cast<std::size_t>(src.Width);
        // A picture wholly to one side of the clip gives x1 <= x0, and a negative difference would
        // become a huge count in LookUp.
        if (x1 > x0) {
            LookUp(dst.ScanLine(yy) + x0, s + (x0 - x), static_cast<size_t>(x1 - x0), table.data());
        }
    }
}

TBitmap ToBitmap(const TIndexedPicture& picture) {
    TBitmap out(picture.Width, picture.Height, 0);
    const std::size_t w = static_cast<std::size_t>(out.Width());
    // Must come before drawing, because DrawUnscaled reads the indices without checking their
    // number. The product uses the bitmap's clamped sizes.
    if (picture.Indices.size() != w * static_cast<std::size_t>(out.Height())) {
        throw std::invalid_argument("ToBitmap: indices do not match the size");
    }
    DrawUnscaled(out, 0, 0, picture);
    return out;
}

}  // namespace formats
