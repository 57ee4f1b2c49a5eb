// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

#include "formats/bitmap.h"
#include "formats/framework.h"

namespace platform {

enum class TFontStyle { Regular, Bold };

// A font as the layouts name it: family name in CP932 ("ＭＳ Ｐゴシック"),
// character height in pixels (the em height, not the cell height), colour.
struct TFont {
    std::string Name;
    int Height = 12;
    TColor Color = clBlack;
    TFontStyle Style = TFontStyle::Regular;

    bool operator==(const TFont&) const = default;
};

struct TFontMetrics {
    int Ascent = 0;
    int Descent = 0;
    int Height() const { return Ascent + Descent; }
};

}  // namespace platform
