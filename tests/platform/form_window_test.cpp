// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// A shown form paints its picture in its window's own buffer where the
// platform keeps one, and the window shows exactly what the form painted: as
// parts of it change, and when the form takes another size and the buffer is
// made anew.

#include <gtest/gtest.h>

#include <string>

#include "formats/text.h"
#include "platform/automation.h"
#include "platform/controls.h"
#include "platform/framework.h"
#include "tests/support/TestApp.h"

namespace {

// A form with a label over a coloured ground, the same for the one shown and
// the one that never is, whose picture is its own.
struct LabelledForm {
    TForm form;
    TLabel label{&form, "Label1"};

    explicit LabelledForm(TApplication& app) : form(app) {
        form.SetClientSize(240, 80);
        form.Color = RGBColor(30, 90, 160);
        label.SetBounds(12, 20, 200, 24);
        label.Font = TFont{Cp932("ＭＳ Ｐゴシック"), 16, clWhite, TFontStyle::Regular};
        form.Create();
    }
    void Set(const std::string& caption_utf8, int width, int height) {
        label.SetCaption(Cp932(caption_utf8));
        form.SetClientSize(width, height);
        form.Repaint();
    }
};

int Differing(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return -1;
    }
    int n = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            n += (a.Pixel(x, y) & 0xFFFFFF) != (b.Pixel(x, y) & 0xFFFFFF);
        }
    }
    return n;
}

TEST(FormWindow, ShowsExactlyWhatTheFormPaintedAsItChanges) {
    test::TestApp t;
    LabelledForm shown(t.app), reference(t.app);
    shown.form.Show();
    t.Settle();
    struct Step {
        const char* caption;
        int width;
        int height;
    };
    const Step steps[] = {
        {"はじめの行", 240, 80},
        // Only the label changes: the rest must stay as painted before.
        {"二つ目の行です", 240, 80},
        {"", 240, 80},
        // A new size: the window's buffer is made anew.
        {"大きな窓", 320, 120},
        {"小さな窓", 160, 60},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.caption);
        reference.Set(s.caption, s.width, s.height);
        // Twice, with the window system's events between: the first paint
        // after a change of size cannot go to a buffer not made yet.
        for (int round = 0; round < 2; ++round) {
            shown.Set(s.caption, s.width, s.height);
            t.Settle();
            EXPECT_EQ(Differing(shown.form.Surface(), reference.form.Surface()), 0);
            EXPECT_EQ(
                Differing(platform::automation::GrabWindow(&shown.form), reference.form.Surface()),
                0);
        }
    }
}

// The window of a shown form takes a caption bar and frame of its own: its
// buffer is made anew at the new size, and the form's picture is painted again
// to show in it, not lost.
TEST(FormWindow, AWindowThatTakesAFrameShowsTheFormsPictureInside) {
    test::TestApp t;
    LabelledForm shown(t.app), reference(t.app);
    shown.form.Show();
    reference.Set("枠の中", 240, 80);
    for (int round = 0; round < 2; ++round) {
        shown.Set("枠の中", 240, 80);
        t.Settle();
    }
    shown.form.BorderStyle = TBorderStyle::Single;
    shown.form.SetFormStyle(TFormStyle::Normal);
    t.Settle();
    t.Settle();
    const TBitmap shot = platform::automation::GrabWindow(&shown.form);
    ASSERT_EQ(shot.Width(), 240 + 2 * 3);
    ASSERT_EQ(shot.Height(), 80 + 2 * 3 + 18);
    TBitmap inside(240, 80);
    formats::DrawUnscaled(inside, -3, -21, shot);
    EXPECT_EQ(Differing(inside, reference.form.Surface()), 0);
}

}  // namespace
