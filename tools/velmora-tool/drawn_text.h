#pragma once

// How wide the game draws a line of text, measured with the game's own fonts
// and its "&" rule: "&&" shows one "&", a lone "&" shows nothing and underlines
// the next character.

#include <string>

#include "platform/backend.h"
#include "platform/font.h"

namespace drawn {

// The main window's message labels, and the choice window's option labels.
constexpr int kMessageWidth = 417;
constexpr int kOptionWidth = 297;
TFont MessageFont();
TFont OptionFont();

int Width(TextRenderer& text, const TFont& font, const std::string& cp932);

}  // namespace drawn
