// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include <algorithm>

#include "formats/framework.h"
#include "formats/text.h"
#include "platform/controls.h"
#include "platform/textlayout.h"

namespace platform {

// ---- TLabel

void TLabel::SetCaption(std::string caption) {
    if (caption_ == caption) {
        return;
    }
    caption_ = std::move(caption);
    // Settings does not include the caption, so the comparison in Paint would miss this change
    // without the flag.
    laid_out_ = false;
    Invalidate();
    AccessibleChanged(AccessibleChange::Text);
}

// What a layout depends on besides the caption. A further property that affects line positions or
// shaping has to be added here, or Paint goes on showing old lines; Color and Transparent are read
// at paint time instead.
TLabel::LaidOutFor TLabel::Settings() const {
    return {Font, BoundsRect(), Alignment, WordWrap, ShowAccelChar, OverflowIndent};
}

namespace {

std::unique_ptr<ShapedText> ShapeChars(TextRenderer& tr, const TFont& font,
                                       const std::vector<text_layout::Char>& chars, size_t begin,
                                       size_t end) {
    std::vector<std::string_view> pieces;
    // One piece per character, so that PrefixWidth can later be asked by character index, whatever
    // number of UTF-8 bytes each takes.
    pieces.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) {
        pieces.push_back(chars[i].bytes);
    }
    std::vector<size_t> ends;
    const std::string utf8 = formats::Utf8FromCp932Pieces(pieces, ends);
    return tr.Shape(font, utf8, ends);
}

}  // namespace

void TLabel::LayOut() {
    laid_out_ = true;
    laid_out_for_ = Settings();
    if (ahead_.laid_out && ahead_.caption == caption_ && ahead_.settings == laid_out_for_) {
        shown_ = std::move(ahead_.shown);
        // The lines were moved out, so the prepared entry is emptied to keep it from matching
        // again.
        ahead_ = {};
    } else {
        shown_ = LayOutCaption(caption_);
    }
}

void TLabel::LayOutAhead(const std::string& caption) {
    if (caption == caption_ ||
        (ahead_.laid_out && ahead_.caption == caption && ahead_.settings == Settings())) {
        return;
    }
    // There is room for one prepared caption; a different one, or the same one under other
    // settings, replaces it.
    ahead_.caption = caption;
    ahead_.settings = Settings();
    ahead_.shown = LayOutCaption(caption);
    ahead_.laid_out = true;
}

std::vector<TLabel::ShownLine> TLabel::LayOutCaption(const std::string& caption) const {
    std::vector<ShownLine> laid;
    if (caption.empty()) {
        return laid;
    }
    TextRenderer& tr = Owner()->App().GetBackend().Text();
    using namespace text_layout;
    const TRect box = BoundsRect();
    std::vector<Char> chars;
    std::vector<Line> lines;
    std::unique_ptr<ShapedText> first;
    // Each branch leaves lines as half-open index ranges into chars. The centred branch shapes the
    // full caption because its position depends on the total width.
    if (WordWrap) {
        chars = ShowAccelChar ? ApplyPrefix(caption) : SplitCp932(caption);
        auto width_of = [&](size_t b, size_t e) {
            return tr.TextWidth(Font, formats::Utf8FromCp932(Join(chars, b, e)));
        };
        lines = Wrap(chars, Width(), width_of);
    } else if (Alignment == TAlignment::Center) {
        chars = ShowAccelChar ? ApplyPrefix(caption) : SplitCp932(caption);
        lines.push_back({0, chars.size()});
    } else {
        // Only the start of a long line can show: shape more of it until it
        // passes the right edge by a margin wider than any glyph reaches back,
        // so nothing after the cut could have drawn inside the box.
        const int room = Width() + 2 * std::max(Font.Height, 1);
        // Tries 64 characters, then 128, 256 and so on, starting over from the beginning each
        // time. With a width of 200 and a font height of 16, it stops once the text is wider than
        // 232 or nothing more remains.
        for (size_t take = 64;; take *= 2) {
            bool more = false;
            chars = ShownStart(caption, ShowAccelChar, take, more);
            first = ShapeChars(tr, Font, chars, 0, chars.size());
            if (!more || first->Width() > room) {
                break;
            }
        }
        lines.push_back({0, chars.size()});
    }
    const TFontMetrics m = tr.Metrics(Font);
    // Integer division: heights below 28 give one pixel, 28 gives two.
    const int thickness = std::max(1, Font.Height / 14);
    int y = Top();
    for (const Line& line : lines) {
        // Lines starting at or below the bottom edge are dropped; one that starts above it is kept
        // even if it is partly cut.
        if (y >= box.Bottom) {
            break;
        }
        ShownLine shown;
        // first is set when there is a single unwrapped line, so moving it out reuses the shaping
        // already done and leaves nothing for a later line to miss.
        shown.text = first ? std::move(first) : ShapeChars(tr, Font, chars, line.begin, line.end);
        const int w = shown.text->Width();
        // Centring a line wider than the label would cut its first character;
        // padded captions (the choice window's options) are meant to start
        // together in a column anyway.
        shown.x = Left();
        if (Alignment == TAlignment::Center) {
            // In a label 100 wide at Left 10, text 60 wide starts at 30, while text 120 wide
            // starts at 10 plus OverflowIndent.
            shown.x = w <= Width() ? Left() + (Width() - w) / 2 : Left() + OverflowIndent;
        }
        shown.y = y;
        const int uy = y + m.Ascent + 1;
        for (size_t i = line.begin; i < line.end; ++i) {
            if (chars[i].underlined) {
                const int x0 = shown.x + shown.text->PrefixWidth(i - line.begin);
                const int x1 = shown.x + shown.text->PrefixWidth(i - line.begin + 1);
                // Clipped to the box here because Paint fills these rectangles without passing the
                // box along.
                shown.underlines.push_back(
                    formats::IntersectRects({x0, uy, x1, uy + thickness}, box));
            }
        }
        laid.push_back(std::move(shown));
        y += m.Height();
    }
    return laid;
}

void TLabel::Paint(TBitmap& surface) {
    const TRect box = BoundsRect();
    if (!Transparent) {
        surface.FillRect(box, PixelFromColor(Color));
    }
    // Settings are compared at each paint, so changing the font or size needs no separate call to
    // discard the layout.
    if (!laid_out_ || !(laid_out_for_ == Settings())) {
        LayOut();
    }
    TextRenderer& tr = Owner()->App().GetBackend().Text();
    for (const ShownLine& line : shown_) {
        tr.DrawShaped(surface, box, line.x, line.y, *line.text);
        for (const TRect& r : line.underlines) {
            surface.FillRect(r, PixelFromColor(Font.Color));
        }
    }
}

}  // namespace platform
