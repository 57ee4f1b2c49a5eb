// Labels draw CP932 captions with the prefix rule, clipped to their box.

#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/text.h"
#include "tests/support/TestApp.h"

namespace {

struct LabelFixture {
    test::TestApp t;
    TForm form{t.app};
    TLabel label{&form, "Label1"};

    LabelFixture() {
        form.SetClientSize(500, 80);
        form.Color = RGBColor(254, 177, 169);
        label.SetBounds(20, 10, 417, 24);
        label.Font = TFont{Cp932("ＭＳ Ｐゴシック"), 21, clWhite, TFontStyle::Bold};
        form.Create();
    }
    TBitmap Draw(const std::string& caption_utf8, bool accel = true) {
        label.ShowAccelChar = accel;
        label.SetCaption(Cp932(caption_utf8));
        form.Repaint();
        return form.Surface();
    }
};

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
    const TBitmap literal = f.Draw("雨&風", false);
    EXPECT_EQ(CountDiffering(doubled, literal, {0, 0, 500, 80}), 0);

    const TBitmap underlined = f.Draw("&雨風");
    const TBitmap plain = f.Draw("雨風");
    const int diff = CountDiffering(underlined, plain, {0, 0, 500, 80});
    EXPECT_GT(diff, 5) << "the underline is drawn";
    // Only under the first character, below the text's baseline.
    EXPECT_EQ(CountDiffering(underlined, plain, {0, 0, 500, 10 + 15}), 0);
    EXPECT_EQ(CountDiffering(underlined, plain, {20 + 25, 0, 500, 80}), 0);
}

TEST(Label, TextIsWhiteBoldAndCutAtTheRightEdge) {
    LabelFixture f;
    const TBitmap empty = f.Draw("");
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
    EXPECT_GT(white, 500) << "bold white strokes";
}

TEST(Label, WordWrapBreaksJapaneseBetweenCharacters) {
    LabelFixture f;
    f.label.SetBounds(20, 0, 100, 80);
    f.label.WordWrap = true;
    const TBitmap one = f.Draw("あい");
    const TBitmap many = f.Draw("あいうえおかきくけこ");
    EXPECT_EQ(CountDiffering(one, many, {0, 30, 500, 80}) > 0, true) << "a second line was drawn";
    EXPECT_EQ(CountDiffering(f.Draw(""), many, {120, 0, 500, 80}), 0) << "no line passes the box";
}

}  // namespace
