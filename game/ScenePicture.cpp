#include "game/ScenePicture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "formats/bmp.h"
#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/jpeg.h"

namespace {

constexpr int kSurfaceWidth = 800;
constexpr int kSurfaceHeight = 600;

TBitmap LoadCharacter(const std::string& name) {
    const std::vector<std::uint8_t> bytes = ReadPictureFile(name);
    return ReadBmp(bytes.data(), bytes.size());
}

}  // namespace

TBitmap LayCharacter(const TBitmap& picture, const std::string& name) {
    return LayCharacter(picture, LoadCharacter(name));
}

namespace {

// The mask of the character (white where it is exactly black, black
// elsewhere) ANDed into the surface, then the character ORed over it, in one
// pass over its rectangle and without a mask picture: where the character is
// black the surface keeps its pixel, elsewhere it takes the character's.
TBitmap Overlay(TBitmap surface, const TBitmap& chara) {
    const int w = std::min(chara.Width(), kSurfaceWidth);
    const int h = std::min(chara.Height(), kSurfaceHeight);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* c = chara.ScanLine(y);
        std::uint32_t* d = surface.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t mask = (c[x] & 0xFFFFFF) == 0 ? 0xFFFFFF : 0x000000;
            d[x] = (d[x] & mask) | c[x];
        }
    }
    return surface;
}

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
    // The picture's top-left 800 x 600, unscaled, on white (as CopyRect of its
    // 32-bit pixels would give), with the character over it as Overlay lays
    // it: each row of the surface written once, while it is still in cache.
    std::array<std::uint32_t, 256> table{};
    std::copy_n(picture.ColorMap.begin(), std::min(picture.ColorMap.size(), table.size()),
                table.begin());
    const int pw = std::clamp(picture.Width, 0, kSurfaceWidth);
    const int ph = std::clamp(picture.Height, 0, kSurfaceHeight);
    const int cw = std::min(chara.Width(), kSurfaceWidth);
    const int ch = std::min(chara.Height(), kSurfaceHeight);
    TBitmap surface(kSurfaceWidth, kSurfaceHeight, TBitmap::Unset{});
    for (int y = 0; y < kSurfaceHeight; ++y) {
        std::uint32_t* d = surface.ScanLine(y);
        int x = 0;
        if (y < ph) {
            const std::uint8_t* s =
                picture.Indices.data() + static_cast<std::size_t>(y) * picture.Width;
            for (; x < pw; ++x) {
                d[x] = table[s[x]];
            }
        }
        std::fill(d + x, d + kSurfaceWidth, 0xFFFFFF);
        if (y < ch) {
            const std::uint32_t* c = chara.ScanLine(y);
            for (x = 0; x < cw; ++x) {
                const std::uint32_t mask = (c[x] & 0xFFFFFF) == 0 ? 0xFFFFFF : 0x000000;
                d[x] = (d[x] & mask) | c[x];
            }
        }
    }
    return surface;
}
