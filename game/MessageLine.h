// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The main window's three message labels: their font and width, and how wide
// a line draws in them. The game lays its labels out with these, and the
// author's tools measure with the same, so a line they pass is a line the
// game shows whole.

#include <string_view>

#include "platform/backend.h"
#include "platform/font.h"
#include "platform/framework.h"

constexpr int kMessageLabelWidth = 417;

TFont MessageFont();

// The drawn width of a caption of CP932 bytes in font, after the "&" rule:
// "&&" shows one "&", a lone "&" shows nothing and underlines what follows.
int CaptionWidth(platform::TextRenderer& text, const TFont& font, std::string_view cp932);

// A message line the game would cut at the label's right edge.
inline int MessageLineWidth(platform::TextRenderer& text, std::string_view cp932) {
    return CaptionWidth(text, MessageFont(), cp932);
}
