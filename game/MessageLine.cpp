// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "game/MessageLine.h"

#include "formats/text.h"
#include "platform/framework.h"
#include "platform/textlayout.h"

TFont MessageFont() {
    return TFont{Cp932("ＭＳ Ｐゴシック"), 21, clWhite, TFontStyle::Bold};
}

int CaptionWidth(platform::TextRenderer& text, const TFont& font, std::string_view cp932) {
    return text.TextWidth(font, platform::text_layout::ShownUtf8(cp932));
}
