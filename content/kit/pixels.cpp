// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/kit/pixels.h"

#include <algorithm>
#include <array>
#include <vector>

#include "content/kit/colour.h"
#include "content/kit/noise.h"

namespace kit {

void Grain(QImage& img, std::uint64_t seed, double amount) {
    Rng rng(seed);
    ForEachPixel(img, [&](int, int, QRgb& px) {
        // The sum of two uniform draws makes small offsets likelier than large ones, within plus
        // or minus `amount`. One offset serves all three channels, so grain changes brightness and
        // adds no coloured specks.
        double n = (rng.Uniform() + rng.Uniform() - 1.0) * amount;
        px = qRgba(Clamp8(qRed(px) + n), Clamp8(qGreen(px) + n), Clamp8(qBlue(px) + n), qAlpha(px));
    });
}

void BoxBlur(QImage& img, int radius) {
    if (radius < 1)
        return;
    const int w = img.width(), h = img.height();
    std::vector<std::array<int, 4>> line(static_cast<size_t>(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        int n = horizontal ? w : h, lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> QRgb& {
                return horizontal ? reinterpret_cast<QRgb*>(img.scanLine(l))[i]
                                  : reinterpret_cast<QRgb*>(img.scanLine(i))[l];
            };
            // The line is copied first because the results overwrite the pixels that later windows
            // still have to read.
            for (int i = 0; i < n; ++i) {
                QRgb px = at(i);
                line[static_cast<size_t>(i)] = {qRed(px), qGreen(px), qBlue(px), qAlpha(px)};
            }
            std::array<int, 4> sum{0, 0, 0, 0};
            auto sample = [&](int i) -> const std::array<int, 4>& {
                // Beyond the ends the edge pixel repeats, so borders do not fade towards black.
                return line[static_cast<size_t>(std::clamp(i, 0, n - 1))];
            };
            for (int i = -radius; i <= radius; ++i)
                for (int c = 0; c < 4; ++c)
                    sum[static_cast<size_t>(c)] += sample(i)[static_cast<size_t>(c)];
            const int div = 2 * radius + 1;
            for (int i = 0; i < n; ++i) {
                at(i) = qRgba(sum[0] / div, sum[1] / div, sum[2] / div, sum[3] / div);
                // Sliding the window adds the entering pixel and drops the leaving one, so the
                // cost per pixel does not grow with the radius. At radius 1, moving from i = 4 to
                // 5 adds pixel 6 and removes pixel 3.
                const auto& add = sample(i + radius + 1);
                const auto& sub = sample(i - radius);
                for (size_t c = 0; c < 4; ++c)
                    sum[c] += add[c] - sub[c];
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

}  // namespace kit
