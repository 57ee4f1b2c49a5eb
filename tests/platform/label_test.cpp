// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Labels draw CP932 captions with the prefix rule, clipped to their box.

#include <gtest/gtest.h>

#include <functional>

#include "formats/text.h"
#include "platform/controls.h"
#include "platform/framework.h"
#include "platform/textlayout.h"
#include "tests/support/TestApp.h"

namespace {

// Draws captions through a label on a form and compares the surfaces pixel by pixel, mainly
// against a second drawing that must match or must differ in a known place. Draw sets the caption,
// repaints and returns a copy of the surface, and CountDiffering counts the unequal pixels in a
// rectangle. For long, underlined and wrapped captions, DrawPlainly builds the expected picture
// from the layout helpers and the shared text renderer, over a surface painted with the label
// hidden. The last test leaves the form aside and compares two of the renderer's own widths.
struct LabelFixture {
    test::TestApp t;
    TForm form{t.app};
    TLabel label{&form, "Label1"};

    LabelFixture() {
        form.SetClientSize(500, 80);
        form.Color = RGBColor(254, 177, 169);
        // The box spans x from 20 to 437 and y from 10 to 34. The tests below use these edges as
        // plain numbers, so a change here must be carried over to them.
        label.SetBounds(20, 10, 417, 24);
        label.Font = TFont{Cp932("ＭＳ Ｐゴシック"), 21, clWhite, TFontStyle::Bold};
        form.Create();
    }
    // Returns the surface by value, so earlier drawings survive later calls. Each call also sets
    // ShowAccelChar, to true unless told otherwise, and so overrides what a test set on the label
    // before.
    TBitmap Draw(const std::string& caption_utf8, bool accel = true) {
        label.ShowAccelChar = accel;
        label.SetCaption(Cp932(caption_utf8));
        form.Repaint();
        return form.Surface();
    }
};

// Right and Bottom are not included. The rectangle must lie inside both bitmaps, since nothing is
// clipped here.
int CountDiffering(const TBitmap& a, const TBitmap& b, const TRect& r) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
}

TEST(Label, DoubleAmpersandShowsOneAndSingleUnderlinesTheNext) {
    LabelFixture f;
    const TBitmap doubled = f.Draw("雨&&風");
    // With the prefix rule off, a single ampersand is drawn as it stands, which is just what the
    // doubled one must come to.
    const TBitmap literal = f.Draw("雨&風", false);
    EXPECT_EQ(CountDiffering(doubled, literal, {0, 0, 500, 80}), 0);

    const TBitmap underlined = f.Draw("&雨風");
    const TBitmap plain = f.Draw("雨風");
    const int diff = CountDiffering(underlined, plain, {0, 0, 500, 80});
    EXPECT_GT(diff, 5) << "the underline is drawn";
    // Only under the first character, below the text's baseline.
    EXPECT_EQ(CountDiffering(underlined, plain, {0, 0, 500, 10 + 15}), 0);
    // The text starts at x = 20 in a font 21 high, so the first character ends near x = 41. From
    // 45 on the two drawings must be equal.
    EXPECT_EQ(CountDiffering(underlined, plain, {20 + 25, 0, 500, 80}), 0);
}

TEST(Label, TextIsWhiteBoldAndCutAtTheRightEdge) {
    LabelFixture f;
    // The same form without text is the baseline, so any difference from it was made by the
    // caption.
    const TBitmap empty = f.Draw("");
    // The 25 characters overrun the 417-pixel box only if they average more than about 16.7 pixels
    // each. A narrower font would need a longer caption for the cut to be tested.
    const TBitmap text = f.Draw("あいうえおかきくけこさしすせそたちつてとなにぬねの");
    // Nothing outside the label's box changes, and the text reaches its right edge.
    EXPECT_EQ(CountDiffering(empty, text, {0, 0, 20, 80}), 0);
    EXPECT_EQ(CountDiffering(empty, text, {437, 0, 500, 80}), 0);
    EXPECT_EQ(CountDiffering(empty, text, {0, 34, 500, 80}), 0);
    EXPECT_GT(CountDiffering(empty, text, {400, 10, 437, 34}), 10);
    int white = 0;
    for (int y = 10; y < 34; ++y)
        for (int x = 20; x < 437; ++x)
            white += text.Pixel(x, y) == 0xFFFFFF;
    // Counts only fully white pixels. Edge pixels blended with the ground do not add to it.
    EXPECT_GT(white, 500) << "bold white strokes";
}

TEST(Label, WordWrapBreaksJapaneseBetweenCharacters) {
    LabelFixture f;
    // The box now spans x from 20 to 120 and the form's whole height, so the ten characters, which
    // hold no space to break at, have to go on to further lines.
    f.label.SetBounds(20, 0, 100, 80);
    f.label.WordWrap = true;
    const TBitmap one = f.Draw("あい");
    const TBitmap many = f.Draw("あいうえおかきくけこ");
    // The two-character caption serves as the one-line drawing: what differs from y = 30 down can
    // come only from a further line.
    EXPECT_EQ(CountDiffering(one, many, {0, 30, 500, 80}) > 0, true) << "a second line was drawn";
    EXPECT_EQ(CountDiffering(f.Draw(""), many, {120, 0, 500, 80}), 0) << "no line passes the box";
}

// The label drawn the plain way: every line converted and drawn whole, and
// each underline placed by measuring the text before it.
void DrawPlainly(TBitmap& surface, platform::TextRenderer& tr, const TLabel& label) {
    using namespace platform::text_layout;
    const TRect box = label.BoundsRect();
    // With the prefix rule off the caption is only split into characters, and its ampersands stay
    // in the text.
    const std::vector<Char> chars =
        label.ShowAccelChar ? ApplyPrefix(label.Caption()) : SplitCp932(label.Caption());
    // Measures the range as one joined text instead of adding up single characters, so kerning and
    // ligatures count in the width.
    auto width_of = [&](size_t b, size_t e) {
        return tr.TextWidth(label.Font, formats::Utf8FromCp932(Join(chars, b, e)));
    };
    std::vector<Line> lines;
    if (label.WordWrap) {
        lines = Wrap(chars, label.Width(), width_of);
    } else {
        lines.push_back({0, chars.size()});
    }
    const TFontMetrics m = tr.Metrics(label.Font);
    int y = label.Top();
    for (const Line& line : lines) {
        // Later lines lie lower still, so the loop can stop. A line that starts inside the box but
        // runs past its bottom is drawn and clipped to the box.
        if (y >= box.Bottom) {
            break;
        }
        const int w = width_of(line.begin, line.end);
        // A 500-pixel line in the 600-pixel label at x = 10 starts at 10 + 50 = 60. A line wider
        // than the label gets a negative offset and starts left of the box, where it is clipped.
        const int x = label.Alignment == TAlignment::Center ? label.Left() + (label.Width() - w) / 2
                                                            : label.Left();
        tr.DrawText(surface, box, x, y, label.Font,
                    formats::Utf8FromCp932(Join(chars, line.begin, line.end)));
        for (size_t i = line.begin; i < line.end; ++i) {
            if (chars[i].underlined) {
                // Both ends are measured from the start of the line, so the mark follows kerning
                // in the text before it.
                const int x0 = x + width_of(line.begin, i);
                const int x1 = x + width_of(line.begin, i + 1);
                const int uy = y + m.Ascent + 1;
                // The mark is a fourteenth of the font's height thick, rounded down but at least
                // one pixel: 1 for a height of 21, 4 for 64. It is then cut to the label's box.
                TRect r{std::max(x0, box.Left), std::max(uy, box.Top), std::min(x1, box.Right),
                        std::min(uy + std::max(1, label.Font.Height / 14), box.Bottom)};
                // A mark wholly outside the box comes out of the cutting with its edges crossed or
                // equal, and must not be filled.
                if (r.Right > r.Left && r.Bottom > r.Top) {
                    surface.FillRect(r, PixelFromColor(label.Font.Color));
                }
            }
        }
        y += m.Height();
    }
}

std::string Repeated(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) {
        s += piece;
    }
    return s;
}

TEST(Label, LongLinesAndAmpersandsDrawTheSamePixelsAsThePlainDrawing) {
    struct Case {
        const char* what;
        std::string font_utf8;
        int height;
        TFontStyle style;
        std::string caption_utf8;
        bool accel;
        bool wrap_centred;
    };
    const std::string japanese = "夜の森を抜けると、「古い」洋館が月明かりに浮かんでいた……";
    // Holds pairs that kern and letter groups that may join into ligatures, where adding up single
    // widths would miss the real positions.
    const std::string latin = "AVAWAT To. fi ffl Yo Wa LT P. F, ";
    const Case cases[] = {
        {"a 10 000-character Japanese line", "ＭＳ Ｐゴシック", 21, TFontStyle::Bold,
         Repeated(japanese, 10000 / 28), true, false},
        {"a long Latin line", "ＭＳ Ｐゴシック", 21, TFontStyle::Bold, Repeated(latin, 300), true,
         false},
        {"300 ampersands, one before each character", "ＭＳ Ｐゴシック", 21, TFontStyle::Bold,
         Repeated("&あ&b&", 100), true, false},
        {"doubled ampersands and underlines mixed", "ＭＳ Ｐゴシック", 21, TFontStyle::Bold,
         Repeated("雨&&風&x&&&y ", 40), true, false},
        {"ampersands shown as they are", "ＭＳ Ｐゴシック", 21, TFontStyle::Bold,
         Repeated("&a&&b", 80), false, false},
        {"a kerning font with ligatures, underlined", "DejaVu Sans", 21, TFontStyle::Regular,
         Repeated("&A&V&A&W &f&i &f&f&l &T&o. ", 20), true, false},
        {"a short line", "ＭＳ Ｐゴシック", 21, TFontStyle::Bold, "「誰か……いるの？」&と", true,
         false},
        {"a wrapped, centred card", "ＭＳ 明朝", 64, TFontStyle::Regular, "第一夜　&月の&&洋館",
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LabelFixture f;
        f.label.Font = TFont{Cp932(c.font_utf8), c.height, clWhite, c.style};
        if (c.wrap_centred) {
            f.form.SetClientSize(700, 200);
            f.label.SetBounds(10, 5, 600, 169);
            f.label.WordWrap = true;
            f.label.Alignment = TAlignment::Center;
        }
        const TBitmap drawn = f.Draw(c.caption_utf8, c.accel);
        // The same form under the label, drawn the plain way.
        f.label.SetVisible(false);
        f.form.Repaint();
        // A copy that can be drawn on, holding only the form's ground because the label was hidden
        // for this repaint.
        TBitmap plain = f.form.Surface();
        f.label.SetVisible(true);
        DrawPlainly(plain, test::SharedBackend().Text(), f.label);
        // Stops the case when the sizes differ, since the counting below reads both bitmaps over
        // the same rectangle.
        ASSERT_EQ(drawn.Width(), plain.Width());
        const TRect all{0, 0, drawn.Width(), drawn.Height()};
        EXPECT_EQ(CountDiffering(drawn, plain, all), 0);
        // Two blank drawings would also be equal, so this makes sure the caption left something to
        // compare.
        EXPECT_GT(CountDiffering(drawn, f.Draw(""), all), 50) << "text was drawn";
    }
}

// A caption laid out while the program waits is used only for that caption
// with the settings it was laid out for, and draws what the caption draws.
TEST(Label, ACaptionLaidOutAheadDrawsAsOneLaidOutWhenSet) {
    const std::string next = "扉は半ば開いていて、&奥から微かに音楽が";
    const struct {
        const char* what;
        std::string ahead_utf8;
        std::function<void(LabelFixture&)> between;
    } cases[] = {
        {"the caption laid out ahead", next, nullptr},
        {"another caption laid out ahead", "夜の森を抜けると", nullptr},
        {"the font changed since", next, [](LabelFixture& f) { f.label.Font.Height = 16; }},
        {"the label moved since", next,
         [](LabelFixture& f) { f.label.SetBounds(30, 20, 300, 24); }},
        {"its prefix rule changed since", next,
         [](LabelFixture& f) { f.label.ShowAccelChar = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LabelFixture f;
        f.Draw("「誰か……いるの？」");
        // Laid out before the settings change, so in the later cases the prepared line is out of
        // date when the caption is set.
        f.label.LayOutAhead(Cp932(c.ahead_utf8));
        if (c.between) {
            c.between(f);
        }
        // Draw sets ShowAccelChar from its argument. Passing the label's present value keeps the
        // change made by the prefix-rule case, which the default would undo.
        const bool accel = f.label.ShowAccelChar;
        const TBitmap drawn = f.Draw(next, accel);

        // A second label goes through the same settings and captions but lays nothing out ahead.
        // It gives the expected pixels.
        LabelFixture fresh;
        if (c.between) {
            c.between(fresh);
        }
        fresh.Draw("「誰か……いるの？」", accel);
        const TBitmap expected = fresh.Draw(next, accel);
        EXPECT_EQ(CountDiffering(drawn, expected, {0, 0, 500, 80}), 0);
        EXPECT_GT(CountDiffering(drawn, fresh.Draw("", accel), {0, 0, 500, 80}), 50);
    }
}

// A shaped line's width, which centres it, is the width the text measures on
// its own (what the author's tools check against).
TEST(TextRenderer, AShapedLineIsAsWideAsItsTextMeasured) {
    platform::TextRenderer& tr = test::SharedBackend().Text();
    // Font names are held in CP932. The plain ASCII one has the same bytes there and needs no
    // conversion.
    const TFont fonts[] = {
        TFont{Cp932("ＭＳ Ｐゴシック"), 21, clWhite, TFontStyle::Bold},
        TFont{Cp932("ＭＳ 明朝"), 64, clWhite, TFontStyle::Regular},
        TFont{"DejaVu Sans", 13, clWhite, TFontStyle::Regular},
    };
    // The texts with outer spaces, and the one of spaces alone, would show a width taken from the
    // drawn ink instead of the full advance.
    const std::string texts[] = {
        "夜の森を抜けると、「古い」洋館が月明かりに浮かんでいた……",
        "AVAWAT To. fi ffl Yo Wa LT P. F,",
        "trailing spaces  ",
        "  leading spaces",
        "   ",
        "i",
        "第一夜　月の洋館",
    };
    for (const TFont& font : fonts) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(formats::Utf8FromCp932(font.Name) + ": \"" + text + "\"");
            EXPECT_EQ(tr.Shape(font, text, {text.size()})->Width(), tr.TextWidth(font, text));
        }
    }
}

}  // namespace
