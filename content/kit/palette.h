// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#pragma once

// Palette pictures: colour reduction by median cut, refined by a few rounds of
// k-means, then a nearest-colour mapping with optional light error diffusion.

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {

// One palette entry, 8 bits a channel.
struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8&) const = default;
};

using Palette = std::vector<Rgb8>;

// A palette picture, top row first, one index a pixel.
struct Indexed {
    int width = 0;
    int height = 0;
    int bits = 8;
    Palette palette;
    std::vector<std::uint8_t> pixels;

    Rgb8 At(int x, int y) const { return palette[pixels[static_cast<size_t>(y) * width + x]]; }
};

// Colours are worked on in floats so that error diffusion can overshoot.
struct Colour {
    float r = 0, g = 0, b = 0;
};

// A palette of `count` colours for the given pixels, none of them equal to one of
// `avoid`, and all of them different from each other.
Palette AdaptivePalette(const std::vector<Colour>& pixels, size_t count, const Palette& avoid);

// Maps every pixel inside `inside` to the nearest palette entry from `first` on,
// spreading `dither` of the error to the neighbours that are also inside
// (Floyd-Steinberg weights). Pixels outside get `outsideIndex`.
std::vector<std::uint8_t> MapToPalette(const std::vector<Colour>& pixels, int width, int height,
                                       const std::vector<bool>& inside, const Palette& palette,
                                       size_t first, std::uint8_t outsideIndex, float dither);

// The un-premultiplied colour of every pixel, and which pixels are covered at
// least half: a palette picture has no partial coverage.
void Unpack(const QImage& image, std::vector<Colour>& colours, std::vector<bool>& covered);

// The palette picture as a true-colour image.
QImage ToQImage(const Indexed& picture);

}  // namespace kit
