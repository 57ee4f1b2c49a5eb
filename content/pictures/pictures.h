// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#pragma once

// The pictures built into the program, painted at build time and reduced to
// palette pictures: the advance button's glyph strip, the program icon, the
// choice window's background and its red outline pictures.

#include <QImage>

#include "content/kit/palette.h"

namespace pictures {

// The button strip's transparent colour: the button face shows wherever it is.
constexpr kit::Rgb8 kGlyphTransparent{30, 61, 130};

// Four frames of the advance button, the right half its disabled look; `preview`
// gets the card as painted, before its colours are reduced.
kit::Indexed MakeAdvanceStrip(QImage& preview);

kit::Indexed MakeIcon();

kit::Indexed MakeChoiceBackground();

kit::Indexed MakeRedFrame(int width, int height);

// Previews of how the pictures will look in the game's windows.
QImage MockButton(const kit::Indexed& strip, bool enabled);
QImage MockChoice(const kit::Indexed& background);

}  // namespace pictures
