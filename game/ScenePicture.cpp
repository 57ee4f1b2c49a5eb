// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "game/ScenePicture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "formats/bmp.h"
#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/jpeg.h"
#include "platform/framework.h"

namespace {

constexpr int kSurfaceWidth = 800;
constexpr int kSurfaceHeight = 600;

TBitmap LoadCharacter(const std::string& name) {
    const std::vector<std::uint8_t> bytes = formats::ReadPictureFile(name);
    try {
        return formats::ReadBmp(bytes.data(), bytes.size());
    } catch (const EInvalidGraphic& e) {
        throw formats::NamingFile(e, name);
    }
}

}  // namespace

TBitmap LayCharacter(const TBitmap& picture, const std::string& name) {
    return LayCharacter(picture, LoadCharacter(name));
}

namespace {

// The mask of the character (white where it is exactly black, black
// elsewhere) ANDed into the surface, then the character ORed over it, without
// a mask picture: where the character is black the surface keeps its pixel,
// elsewhere it takes the character's. One row of width pixels.
std::uint32_t Mask(std::uint32_t c) {
    return (c & 0xFFFFFF) == 0 ? 0xFFFFFF : 0x000000;
}

void OverlayRow(std::uint32_t* d, const std::uint32_t* c, int width) {
    for (int x = 0; x < width; ++x) {
        d[x] = (d[x] & Mask(c[x])) | c[x];
    }
}

TBitmap Overlay(TBitmap surface, const TBitmap& chara) {
    const int w = std::min(chara.Width(), kSurfaceWidth);
    const int h = std::min(chara.Height(), kSurfaceHeight);
    for (int y = 0; y < h; ++y) {
        OverlayRow(surface.ScanLine(y), chara.ScanLine(y), w);
    }
    return surface;
}

// The rows of a paletted picture's top-left 800 x 600, unscaled, on white: as
// CopyRect of its 32-bit pixels would give. The composite is written a row at
// a time, background and character together, while the row is in cache.
class PalettedSurface {
public:
    explicit PalettedSurface(const TIndexedPicture& picture)
        : picture_(picture),
          width_(std::clamp(picture.Width, 0, kSurfaceWidth)),
          height_(std::clamp(picture.Height, 0, kSurfaceHeight)),
          surface_(kSurfaceWidth, kSurfaceHeight, TBitmap::Unset{}) {
        std::copy_n(picture.ColorMap.begin(), std::min(picture.ColorMap.size(), table_.size()),
                    table_.begin());
    }

    // Writes row y: the background with the first width pixels of chara laid
    // over it, in one pass.
    void Row(int y, const std::uint32_t* chara = nullptr, int width = 0) {
        std::uint32_t* const d = surface_.ScanLine(y);
        const std::uint32_t* const table = table_.data();
        const int shown = y < height_ ? width_ : 0;
        const std::uint8_t* const s =
            shown > 0 ? picture_.Indices.data() + static_cast<std::size_t>(y) * picture_.Width
                      : nullptr;
        const int both = std::min(shown, width);
        int x = 0;
        for (; x < both; ++x) {
            const std::uint32_t c = chara[x];
            d[x] = (table[s[x]] & Mask(c)) | c;
        }
        for (; x < shown; ++x) {
            d[x] = table[s[x]];
        }
        for (; x < width; ++x) {
            const std::uint32_t c = chara[x];
            d[x] = (0xFFFFFF & Mask(c)) | c;
        }
        std::fill(d + x, d + kSurfaceWidth, 0xFFFFFF);
    }
    TBitmap Take() { return std::move(surface_); }

private:
    const TIndexedPicture& picture_;
    const int width_, height_;
    std::array<std::uint32_t, 256> table_{};
    TBitmap surface_;
};

// Lays each character row over its background row as the file is read.
class CharacterOverPaletted final : public formats::BmpRowSink {
public:
    explicit CharacterOverPaletted(const TIndexedPicture& picture) : surface_(picture) {}

    void Size(int width, int height) override {
        width_ = std::min(width, kSurfaceWidth);
        height_ = std::min(height, kSurfaceHeight);
    }
    void Row(int y, const std::uint32_t* pixels) override {
        if (y < kSurfaceHeight) {
            surface_.Row(y, pixels, width_);
        }
    }
    // Every row is handed over once, so the rows below the character are what
    // is left to write.
    TBitmap Finish() {
        for (int y = height_; y < kSurfaceHeight; ++y) {
            surface_.Row(y);
        }
        return surface_.Take();
    }

private:
    PalettedSurface surface_;
    int width_ = 0, height_ = 0;
};

}  // namespace

TBitmap LayCharacter(const TBitmap& picture, const TBitmap& chara) {
    const TRect whole{0, 0, kSurfaceWidth, kSurfaceHeight};
    TBitmap surface(kSurfaceWidth, kSurfaceHeight, 0xFFFFFF);
    TCanvas canvas = surface.Canvas();
    canvas.CopyMode = cmSrcCopy;
    canvas.CopyRect(whole, picture, whole);
    return Overlay(std::move(surface), chara);
}

TBitmap LayCharacter(const TIndexedPicture& picture, const TBitmap& chara) {
    PalettedSurface surface(picture);
    const int w = std::min(chara.Width(), kSurfaceWidth);
    const int h = std::min(chara.Height(), kSurfaceHeight);
    for (int y = 0; y < kSurfaceHeight; ++y) {
        surface.Row(y, y < h ? chara.ScanLine(y) : nullptr, y < h ? w : 0);
    }
    return surface.Take();
}

TBitmap LayCharacter(const TIndexedPicture& picture, const std::uint8_t* bmp, std::size_t size) {
    CharacterOverPaletted composer(picture);
    formats::ReadBmpRows(bmp, size, composer);
    return composer.Finish();
}
