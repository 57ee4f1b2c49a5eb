// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/pictures/pictures.h"

#include <algorithm>
#include <vector>

namespace pictures {

using namespace kit;

// The outline pictures: solid red in a general 256-colour palette (a 6 x 6 x 6
// cube and forty greys), so that they are ordinary palette bitmaps.
Indexed MakeRedFrame(int width, int height) {
    Palette palette;
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                palette.push_back({static_cast<std::uint8_t>(r * 51),
                                   static_cast<std::uint8_t>(g * 51),
                                   static_cast<std::uint8_t>(b * 51)});
            }
        }
    }
    for (int i = 1; palette.size() < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i * 255 / 41);
        palette.push_back({v, v, v});
    }
    const auto red = static_cast<std::uint8_t>(
        std::find(palette.begin(), palette.end(), Rgb8{255, 0, 0}) - palette.begin());
    return {width, height, 8, palette,
            std::vector<std::uint8_t>(static_cast<size_t>(width) * height, red)};
}

}  // namespace pictures
