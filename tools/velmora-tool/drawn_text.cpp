#include "tools/velmora-tool/drawn_text.h"

#include "platform/text.h"
#include "platform/textlayout.h"

namespace drawn {

TFont MessageFont() {
    return TFont{Cp932("ＭＳ Ｐゴシック"), 21, clWhite, TFontStyle::Bold};
}

TFont OptionFont() {
    return TFont{Cp932("ＭＳ Ｐゴシック"), 21, clBlack, TFontStyle::Regular};
}

int Width(TextRenderer& text, const TFont& font, const std::string& cp932) {
    return text.TextWidth(font, text_layout::ShownUtf8(cp932));
}

}  // namespace drawn
