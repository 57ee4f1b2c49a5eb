// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#pragma once

// Pixel operations on a finished canvas (32 bits a pixel).

#include <QImage>

#include <cstdint>

namespace kit {

template <typename Fn>
void ForEachPixel(QImage& img, Fn fn) {
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            fn(x, y, row[x]);
    }
}

// Film grain: breaks up the banding that the 256-colour reduction would make
// of long, slow gradients.
void Grain(QImage& img, std::uint64_t seed, double amount);

// Three box blurs approximate a Gaussian; used for glows around text and
// for out-of-focus lights.
void BoxBlur(QImage& img, int radius);

}  // namespace kit
