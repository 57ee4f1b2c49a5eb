// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "formats/framework.h"
#include "platform/controls_internal.h"

namespace platform {

// Raised (or, when sunken, pressed) two-pixel bevel around r.
void DrawBevel(TBitmap& s, const TRect& r, bool sunken) {
    const std::uint32_t outer_tl = sunken ? kBtnDarkShadow : kBtnHighlight;
    const std::uint32_t outer_br = sunken ? kBtnHighlight : kBtnDarkShadow;
    const std::uint32_t inner_tl = sunken ? kBtnShadow : kBtnLight;
    const std::uint32_t inner_br = sunken ? kBtnLight : kBtnShadow;
    HLine(s, r.Left, r.Right - 1, r.Top, outer_tl);
    VLine(s, r.Left, r.Top, r.Bottom - 1, outer_tl);
    // Drawn after the top and left lines, which are given shorter ends, so the top-right and
    // bottom-left corners take outer_br.
    HLine(s, r.Left, r.Right, r.Bottom - 1, outer_br);
    VLine(s, r.Right - 1, r.Top, r.Bottom, outer_br);
    HLine(s, r.Left + 1, r.Right - 2, r.Top + 1, inner_tl);
    VLine(s, r.Left + 1, r.Top + 1, r.Bottom - 2, inner_tl);
    HLine(s, r.Left + 1, r.Right - 1, r.Bottom - 2, inner_br);
    VLine(s, r.Right - 2, r.Top + 1, r.Bottom - 1, inner_br);
}

void DrawFocusRect(TBitmap& s, const TRect& r) {
    for (int x = r.Left; x < r.Right; x += 2) {
        if (r.Contains(x, r.Top)) {
            s.FillRect({x, r.Top, x + 1, r.Top + 1}, kFocusBlack);
            s.FillRect({x, r.Bottom - 1, x + 1, r.Bottom}, kFocusBlack);
        }
    }
    // The columns count from Top on their own: for Left 10 and Right 16 the top row has dots at
    // 10, 12 and 14, and column 15 also starts with one.
    for (int y = r.Top; y < r.Bottom; y += 2) {
        s.FillRect({r.Left, y, r.Left + 1, y + 1}, kFocusBlack);
        s.FillRect({r.Right - 1, y, r.Right, y + 1}, kFocusBlack);
    }
}

}  // namespace platform
