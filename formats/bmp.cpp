// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "formats/bmp.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "formats/bmp_writer.h"
#include "formats/exceptions.h"
#include "formats/little_endian.h"
#include "formats/text.h"

namespace formats {

namespace {

// 67,108,864 pixels, so 8192 by 8192 is just accepted. The type is 64 bits wide to match the
// product it is compared with.
constexpr std::uint64_t kMaxPixels = std::uint64_t{64} << 20;
// Pixels per metre beyond this (25,400 dpi) are no real device's density.
constexpr std::int32_t kMaxDensity = 1000000;

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

[[noreturn]] void Invalid() {
    throw EInvalidGraphic(Cp932("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です"));
}

// Sign matters for the height: 0xFFFFFFFE reads as -2, a top-down picture of two rows.
std::int32_t I32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(Le32(p));
}

// One colour channel of a bit-field pixel, widened to 8 bits by repeating its
// bits, so that full scale stays full scale and only zero becomes zero.
struct Channel {
    int shift = 0;
    int bits = 0;

    // An empty mask leaves bits at 0, and Expand then gives 0 for that channel.
    explicit Channel(std::uint32_t mask) {
        if (mask != 0) {
            shift = std::countr_zero(mask);
            bits = std::popcount(mask);
        }
    }
    std::uint32_t Expand(std::uint32_t pixel) const {
        if (bits == 0) {
            return 0;
        }
        const std::uint32_t v = (pixel >> shift) & ((std::uint32_t{1} << bits) - 1);
        // Wide channels keep their top 8 bits: a 10-bit 1023 becomes 1023 >> 2 = 255.
        if (bits >= 8) {
            return v >> (bits - 8);
        }
        // Copies of v are appended until at least 8 bits are there, then the surplus low bits are
        // dropped. A 5-bit 22 becomes (22 << 5) | 22 = 726 with 10 bits, and 726 >> 2 = 181; 31
        // becomes 255.
        std::uint32_t out = v;
        int have = bits;
        while (have < 8) {
            out = (out << bits) | v;
            have += bits;
        }
        return out >> (have - 8);
    }
};

bool Contiguous(std::uint32_t mask) {
    if (mask == 0) {
        return true;
    }
    // With the trailing zeros gone, an unbroken run of ones is one less than a power of two, so it
    // shares no bit with its successor. 0x7C00 gives 0x1F & 0x20 = 0 and passes; 0x0500 gives 5 &
    // 6 = 4 and fails.
    const std::uint32_t low = mask >> std::countr_zero(mask);
    return (low & (low + 1)) == 0;
}

class Decoder {
public:
    Decoder(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Checks the headers and works out where the pixels are; decoding them
    // is then one of the two below.
    void Prepare();
    TBitmap Run();
    void Rows(BmpRowSink& sink);

private:
    void ReadHeader();
    void ReadPalette(std::size_t bits_offset);
    // The palette may hold fewer entries than the pixel size can address, so each index is checked
    // here: with 16 colours at 8 bits, index 16 is refused.
    std::uint32_t Colour(std::uint32_t index) const {
        if (index >= palette_.size()) {
            Invalid();
        }
        return palette_[index];
    }
    // Maps a row's place in the file to its y in the picture, where 0 is the top. In a bottom-up
    // file of 3 rows, file row 0 is y = 2.
    int RowY(std::int64_t file_row) const {
        return static_cast<int>(bottom_up_ ? height_ - 1 - file_row : file_row);
    }
    bool Rle() const { return compression_ == kRle8 || compression_ == kRle4; }
    // Writes each row into row_at(y), then calls done(y, row).
    template <typename RowAt, typename Done>
    void DecodeRows(const std::uint8_t* bits, RowAt row_at, Done done) const;
    TBitmap DecodeRle(const std::uint8_t* bits, std::size_t length) const;
    std::uint32_t bits_offset_ = 0;

    // Borrowed, not copied: the caller's bytes must stay in place while the decoder works.
    const std::uint8_t* data_;
    std::size_t size_;

    bool core_ = false;
    int width_ = 0;
    int height_ = 0;
    bool bottom_up_ = true;
    int bpp_ = 0;
    std::uint32_t compression_ = kRgb;
    std::uint32_t size_image_ = 0;
    std::uint32_t colours_used_ = 0;
    // Red, green, blue. They stay zero for 1, 4, 8 and 24 bits, where DecodeRows does not use
    // them.
    std::uint32_t masks_[3] = {0, 0, 0};
    // Offset of the first byte after the headers and any bit-field masks, where the palette
    // starts.
    std::size_t headers_end_ = 0;
    std::vector<std::uint32_t> palette_;
};

void Decoder::ReadHeader() {
    const std::uint8_t* info = data_ + 14;
    // Prepare has already made sure of 18 bytes, just enough to read this field at offset 14.
    const std::uint32_t header_size = Le32(info);
    if (header_size != 40 && header_size != 12) {
        Invalid();
    }
    if (size_ < 14 + header_size) {
        Invalid();
    }
    core_ = header_size == 12;
    // Held in 64 bits so that negating the lowest 32-bit value cannot overflow; the range check
    // after the cast to int then refuses it.
    std::int64_t height = 0;
    int planes = 0;
    // Core headers have unsigned 16-bit sizes and no compression field, so such a file is
    // bottom-up and compression_ keeps its initial kRgb.
    if (core_) {
        width_ = Le16(info + 4);
        height = Le16(info + 6);
        planes = Le16(info + 8);
        bpp_ = Le16(info + 10);
        if (bpp_ != 1 && bpp_ != 4 && bpp_ != 8 && bpp_ != 24) {
            Invalid();
        }
    } else {
        const std::int32_t width = I32(info + 4);
        height = I32(info + 8);
        planes = Le16(info + 12);
        bpp_ = Le16(info + 14);
        compression_ = Le32(info + 16);
        size_image_ = Le32(info + 20);
        const std::int32_t x_density = I32(info + 24), y_density = I32(info + 28);
        colours_used_ = Le32(info + 32);
        if (width <= 0 || x_density < 0 || x_density > kMaxDensity || y_density < 0 ||
            y_density > kMaxDensity) {
            Invalid();
        }
        width_ = width;
        if (bpp_ != 1 && bpp_ != 4 && bpp_ != 8 && bpp_ != 16 && bpp_ != 24 && bpp_ != 32) {
            Invalid();
        }
    }
    if (planes != 1 || width_ <= 0 || height == 0) {
        Invalid();
    }
    bottom_up_ = height > 0;
    height_ = static_cast<int>(height > 0 ? height : -height);
    // The height is tested first, so the product is taken only of positive numbers.
    if (height_ <= 0 || static_cast<std::uint64_t>(width_) * height_ > kMaxPixels) {
        Invalid();
    }
    headers_end_ = 14 + header_size;

    switch (compression_) {
        case kRgb:
            break;
        case kRle8:
        case kRle4:
            // Run-length files are bottom-up only.
            if (bpp_ != (compression_ == kRle8 ? 8 : 4) || !bottom_up_) {
                Invalid();
            }
            break;
        case kBitFields:
            if (bpp_ != 16 && bpp_ != 32) {
                Invalid();
            }
            break;
        default:
            Invalid();
    }

    // The three masks lie straight after the 40-byte header, at offsets 54 to 65, which moves the
    // start of the palette or pixels to 66.
    if (compression_ == kBitFields) {
        if (size_ < headers_end_ + 12) {
            Invalid();
        }
        for (int i = 0; i < 3; ++i) {
            masks_[i] = Le32(data_ + headers_end_ + 4 * i);
        }
        headers_end_ += 12;
        // A 16-bit pixel has no bits above the low 16, so a mask that reaches there is refused.
        const std::uint32_t limit = bpp_ == 16 ? 0xFFFF : 0xFFFFFFFF;
        for (std::uint32_t m : masks_) {
            if (!Contiguous(m) || (m & ~limit) != 0) {
                Invalid();
            }
        }
        // Channels may not share bits. Empty masks pass, as they overlap nothing.
        if ((masks_[0] & masks_[1]) != 0 || (masks_[0] & masks_[2]) != 0 ||
            (masks_[1] & masks_[2]) != 0) {
            Invalid();
        }
    } else if (bpp_ == 16) {
        // Without masks, 16-bit pixels hold five bits for each channel and the top bit is ignored.
        masks_[0] = 0x7C00, masks_[1] = 0x03E0, masks_[2] = 0x001F;
    } else if (bpp_ == 32) {
        masks_[0] = 0xFF0000, masks_[1] = 0x00FF00, masks_[2] = 0x0000FF;
    }
}

void Decoder::ReadPalette(std::size_t bits_offset) {
    if (bpp_ > 8) {
        // A palette beside true-colour pixels only advises the display; unused.
        return;
    }
    // The number of colours the pixel size can address: 2, 16 or 256.
    const std::uint32_t full = std::uint32_t{1} << bpp_;
    const std::size_t entry = core_ ? 3 : 4;
    std::size_t count = 0;
    if (core_) {
        // Core headers have no count: the table runs up to the pixels.
        count = std::min<std::size_t>(full, (bits_offset - headers_end_) / entry);
    } else {
        count = colours_used_ == 0 ? full : colours_used_;
        if (count > full) {
            Invalid();
        }
    }
    // The table must end before the pixels begin. As the pixel offset lies within the file, this
    // also keeps the reads below inside the data.
    if (headers_end_ + count * entry > bits_offset) {
        Invalid();
    }
    palette_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = data_ + headers_end_ + i * entry;
        // Entries are stored blue, green, red; the fourth byte of the longer form is ignored.
        palette_[i] = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
    }
}

void Decoder::Prepare() {
    if (size_ < 18 || data_[0] != 'B' || data_[1] != 'M') {
        Invalid();
    }
    const std::uint32_t file_size = Le32(data_ + 2);
    const std::uint32_t bits_offset = Le32(data_ + 10);
    bits_offset_ = bits_offset;
    // A file shorter than its own header says has lost its end.
    if (file_size > size_) {
        Invalid();
    }
    ReadHeader();
    // Can be tested only after ReadHeader has set headers_end_, and must be tested before
    // ReadPalette, which subtracts the two offsets.
    if (bits_offset < headers_end_ || bits_offset > size_) {
        Invalid();
    }
    ReadPalette(bits_offset);

    const std::size_t available = size_ - bits_offset;
    // The stated size later becomes the length DecodeRle may read, so it must fit in what the file
    // holds.
    if (size_image_ > available) {
        Invalid();
    }
    // Compressed rows have no fixed length to check in advance; DecodeRle checks each read
    // instead.
    if (Rle()) {
        return;
    }
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 =
    // 16 bytes. The 64-bit arithmetic keeps wide rows from overflowing.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width_) * bpp_ + 31) / 32 * 4;
    if (stride * static_cast<std::uint64_t>(height_) > available) {
        Invalid();
    }
}

TBitmap Decoder::Run() {
    Prepare();
    if (Rle()) {
        const std::size_t available = size_ - bits_offset_;
        // An image size of zero means unstated, so the data may then run to the end of the file.
        return DecodeRle(data_ + bits_offset_, size_image_ != 0 ? size_image_ : available);
    }
    // Every row and every pixel of it is written.
    TBitmap out(width_, height_, TBitmap::Unset{});
    // Rows are decoded straight into the bitmap's own memory, which leaves nothing to do when one
    // is finished.
    DecodeRows(
        data_ + bits_offset_, [&](int y) { return out.ScanLine(y); },
        [](int, const std::uint32_t*) {});
    return out;
}

void Decoder::Rows(BmpRowSink& sink) {
    Prepare();
    sink.Size(width_, height_);
    // Moves and early ends can leave any pixel unwritten, so the whole picture is built before its
    // rows are handed over from y = 0. Malformed run-length data therefore raises before the first
    // Row, though after Size.
    if (Rle()) {
        const TBitmap out =
            DecodeRle(data_ + bits_offset_, size_image_ != 0 ? size_image_ : size_ - bits_offset_);
        for (int y = 0; y < height_; ++y) {
            sink.Row(y, out.ScanLine(y));
        }
        return;
    }
    // One buffer serves all rows, so each row overwrites the one before; the sink must use or copy
    // the pixels during its call.
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width_));
    DecodeRows(
        data_ + bits_offset_, [&](int) { return row.data(); },
        [&](int y, const std::uint32_t* pixels) { sink.Row(y, pixels); });
}

template <typename RowAt, typename Done>
void Decoder::DecodeRows(const std::uint8_t* bits, RowAt row_at, Done done) const {
    // Must agree with the stride Prepare checked against the file size, since no read below is
    // checked again.
    const std::size_t stride = (static_cast<std::size_t>(width_) * bpp_ + 31) / 32 * 4;
    const Channel r(masks_[0]), g(masks_[1]), b(masks_[2]);
    for (int row = 0; row < height_; ++row) {
        const std::uint8_t* s = bits + static_cast<std::size_t>(row) * stride;
        std::uint32_t* d = row_at(RowY(row));
        switch (bpp_) {
            case 1:
                for (int x = 0; x < width_; ++x) {
                    // The leftmost pixel is the highest bit: x = 10 is byte 1, shifted right by 5.
                    d[x] = Colour((s[x >> 3] >> (7 - (x & 7))) & 1);
                }
                break;
            case 4:
                for (int x = 0; x < width_; ++x) {
                    d[x] = Colour((s[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
                }
                break;
            case 8:
                for (int x = 0; x < width_; ++x) {
                    d[x] = Colour(s[x]);
                }
                break;
            case 24: {
                // Blue, green, red in a pixel's three bytes is 0x00RRGGBB read
                // as a little-endian word with its top byte dropped; the last
                // pixel of a row is read byte by byte, as its word could run
                // past the end of the file.
                int x = 0;
                if constexpr (std::endian::native == std::endian::little) {
                    for (; x + 1 < width_; ++x) {
                        std::uint32_t v;
                        std::memcpy(&v, s + 3 * x, sizeof v);
                        d[x] = v & 0xFFFFFF;
                    }
                }
                for (; x < width_; ++x) {
                    const std::uint8_t* p = s + 3 * x;
                    d[x] = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
                }
                break;
            }
            // Only 16 and 32 bits get here, as ReadHeader has refused other sizes.
            default:
                for (int x = 0; x < width_; ++x) {
                    const std::uint32_t v = bpp_ == 16 ? Le16(s + 2 * x) : Le32(s + 4 * x);
                    d[x] = (r.Expand(v) << 16) | (g.Expand(v) << 8) | b.Expand(v);
                }
                break;
        }
        done(RowY(row), d);
    }
}

// RLE8 and RLE4: pairs of (count, value) runs, and escapes after a zero count
// for end of line, end of picture, a move, and a stretch of literal pixels.
// Any run that leaves the picture, and data that stops before the end marker,
// is malformed.
TBitmap Decoder::DecodeRle(const std::uint8_t* bits, std::size_t length) const {
    const bool four = compression_ == kRle4;
    // Starts black, so pixels that the data skips need no writing.
    TBitmap out(width_, height_, 0);
    std::size_t at = 0;
    std::int64_t x = 0, row = 0;
    // Writes one pixel and steps right. The check is made here for each pixel, because a run or
    // literal stretch may start inside the picture and leave it.
    auto put = [&](std::uint32_t index) {
        if (x >= width_ || row >= height_) {
            Invalid();
        }
        out.SetPixel(static_cast<int>(x), RowY(row), Colour(index));
        ++x;
    };
    for (;;) {
        // `at` never passes length, so the unsigned subtraction cannot wrap.
        if (length - at < 2) {
            Invalid();
        }
        const std::uint8_t count = bits[at], value = bits[at + 1];
        at += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i) {
                // RLE4 runs alternate the two halves of the value, high half first: 05 A3 gives A,
                // 3, A, 3, A.
                put(four ? (i & 1 ? value & 0x0F : value >> 4) : value);
            }
            continue;
        }
        switch (value) {
            case 0:
                x = 0;
                ++row;
                break;
            case 1:
                return out;
            case 2: {
                if (length - at < 2) {
                    Invalid();
                }
                x += bits[at];
                row += bits[at + 1];
                at += 2;
                // Standing exactly on the right or lower edge is allowed, as it is after a full
                // row; put refuses a pixel written there.
                if (x > width_ || row > height_) {
                    Invalid();
                }
                break;
            }
            default: {
                // Literal data is padded to an even length: 5 pixels of RLE4 take 3 bytes and
                // occupy 4.
                const std::size_t bytes = four ? (value + 1) / 2 : value;
                const std::size_t padded = (bytes + 1) & ~std::size_t{1};
                if (length - at < padded) {
                    Invalid();
                }
                for (int i = 0; i < value; ++i) {
                    const std::uint8_t byte = bits[at + (four ? i / 2 : i)];
                    put(four ? (i & 1 ? byte & 0x0F : byte >> 4) : byte);
                }
                at += padded;
                break;
            }
        }
    }
}

}  // namespace

TBitmap ReadBmp(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) {
        Invalid();
    }
    return Decoder(data, size).Run();
}

void ReadBmpRows(const std::uint8_t* data, std::size_t size, BmpRowSink& sink) {
    if (data == nullptr) {
        Invalid();
    }
    Decoder(data, size).Rows(sink);
}

// The class library's writers leave the density and the image size unsaid.
std::vector<std::uint8_t> WriteBmp24(const TBitmap& bitmap) {
    // Passing the width as the stride relies on the bitmap's rows lying one after another, top row
    // first. An empty bitmap has no row to point at, hence the null.
    return formats::WriteBmp24(bitmap.Width(), bitmap.Height(),
                               bitmap.Empty() ? nullptr : bitmap.ScanLine(0),
                               static_cast<std::size_t>(bitmap.Width()));
}

std::vector<std::uint8_t> WriteBmp8(int width, int height, const std::vector<std::uint8_t>& indices,
                                    const std::vector<std::uint32_t>& palette) {
    // With a full table, an index past the given palette but below 256 is accepted and shows as
    // black.
    return formats::WriteBmpIndexed(width, height, 8, indices, palette, 256);
}

}  // namespace formats
