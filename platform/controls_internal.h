// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// What the files of the controls share and nothing else includes: the classic
// three-dimensional look of buttons, frames and menus, and the open shortcut
// menu a form must let go of when it ends.

#include <cstdint>

#include "formats/framework.h"
#include "platform/controls.h"

namespace platform {

// The classic three-dimensional look of buttons and frames.
inline constexpr std::uint32_t kBtnFace = 0xF0F0F0;
inline constexpr std::uint32_t kBtnHighlight = 0xFFFFFF;
inline constexpr std::uint32_t kBtnLight = 0xE3E3E3;
inline constexpr std::uint32_t kBtnShadow = 0xA0A0A0;
inline constexpr std::uint32_t kBtnDarkShadow = 0x696969;
inline constexpr std::uint32_t kFocusBlack = 0x000000;

inline void HLine(TBitmap& s, int x0, int x1, int y, std::uint32_t c) {
    s.FillRect({x0, y, x1, y + 1}, c);
}
inline void VLine(TBitmap& s, int x, int y0, int y1, std::uint32_t c) {
    s.FillRect({x, y0, x + 1, y1}, c);
}

// Raised (or, when sunken, pressed) two-pixel bevel around r.
void DrawBevel(TBitmap& s, const TRect& r, bool sunken);
// The dotted frame of the control with the focus.
void DrawFocusRect(TBitmap& s, const TRect& r);

// A form that ends while it shows the open shortcut menu closes that menu.
void ForgetOpenMenu(const TForm* form);

}  // namespace platform
