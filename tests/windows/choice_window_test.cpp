// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The choice window: the outline follows the hovered option and stays when the
// pointer leaves; clicks record the option and post a step only in a story.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "formats/text.h"
#include "game/GameWindows.h"
#include "platform/automation.h"
#include "platform/framework.h"
#include "platform/recording_device.h"
#include "platform/textlayout.h"
#include "scenario/ChoiceTable.h"
#include "tests/support/TestApp.h"

namespace {

using K = platform::InputEvent::Kind;

struct ChoiceFixture {
    test::TestApp t;
    std::ostringstream log;
    platform::RecordingDevice music{log};
    GameWindows windows{t.app, &music};
    TSelction& sel = windows.Choice();

    void Move(int x, int y) {
        platform::automation::SendMouse(&sel, K::MouseMove, platform::MouseButton::Left, x, y);
        t.Settle();
        t.app.Idle();
    }
    void Leave() {
        platform::automation::SendMouse(&sel, K::MouseLeave, platform::MouseButton::Left, 0, 0);
        t.Settle();
        t.app.Idle();
    }
    void Click(int x, int y) {
        platform::automation::SendMouse(&sel, K::MouseDown, platform::MouseButton::Left, x, y);
        platform::automation::SendMouse(&sel, K::MouseUp, platform::MouseButton::Left, x, y);
    }
    void ShowInStory() {
        windows.Main().Mode = gmChoice;
        sel.SetFormStyle(TFormStyle::StayOnTop);
        sel.Show();
        t.Settle();
    }
    // Middle of option n's label.
    static int Row(int n) { return 8 + 24 * (n - 1) + 12; }
};

TEST(ChoiceWindow, OutlineFollowsTheHoveredOptionAndStaysWhenThePointerLeaves) {
    ChoiceFixture f;
    f.ShowInStory();
    EXPECT_EQ(f.sel.OutlinedOption(), 1) << "option 1 is outlined before the mouse moves";
    f.Move(150, ChoiceFixture::Row(2));
    EXPECT_EQ(f.sel.OutlinedOption(), 2);
    f.Move(2, 120);  // the background picture
    EXPECT_EQ(f.sel.OutlinedOption(), 2);
    f.Leave();
    EXPECT_EQ(f.sel.OutlinedOption(), 2);
    f.Move(150, ChoiceFixture::Row(3));
    f.Move(150, 56);  // option 3's visible upper line, over label 3's first row
    EXPECT_EQ(f.sel.OutlinedOption(), 3) << "a visible red line changes nothing";
    f.Move(150, 32);  // the row labels 1 and 2 share, no line visible there
    EXPECT_EQ(f.sel.OutlinedOption(), 2) << "the shared row belongs to the lower label";
    f.Move(150, 80);  // option 3's lower line is hidden now: this is label 4
    EXPECT_EQ(f.sel.OutlinedOption(), 4);

    // The outline survives into the next showing, even with its label hidden.
    f.sel.Hide();
    f.sel.Select4->SetVisible(false);
    f.ShowInStory();
    EXPECT_EQ(f.sel.OutlinedOption(), 4);
    EXPECT_EQ(f.sel.Selected, 0);
}

TEST(ChoiceWindow, ClicksRecordTheOptionAndPostAStepOnlyInAStory) {
    struct Case {
        std::int32_t mode;
        int option;
        bool posts;
    };
    for (const Case& c :
         {Case{gmTitle, 3, false}, Case{gmTitle, 1, false}, Case{gmChoice, 3, true},
          Case{gmChoice, 1, true}, Case{gmChoice, 4, false}, Case{gmText, 4, false}}) {
        ChoiceFixture f;
        f.t.Settle();  // start-up's own posts
        f.sel.Show();
        f.windows.Main().Mode = c.mode;
        f.t.Settle();
        f.Click(150, ChoiceFixture::Row(c.option));
        // Deliver the press and release, but not what they post.
        while (!f.t.app.HasPostedMessages() && f.sel.Visible()) {
            f.t.app.HandleOne();
        }
        EXPECT_EQ(f.sel.Selected, c.option);
        EXPECT_FALSE(f.sel.Visible());
        EXPECT_EQ(f.t.app.HasPostedMessages(), c.posts) << c.mode << " " << c.option;
    }
}

TEST(ChoiceWindow, KeysPickNothing) {
    ChoiceFixture f;
    f.ShowInStory();
    for (platform::KeyCode k : {platform::KeyCode::Enter, platform::KeyCode::Space,
                                platform::KeyCode::Tab, platform::KeyCode::Escape}) {
        platform::automation::SendKey(&f.sel, k, false);
    }
    f.t.Settle();
    EXPECT_TRUE(f.sel.Visible());
    EXPECT_EQ(f.sel.Selected, 0);
}

TEST(ChoiceWindow, ShowsItsPictureOutlineAndCentredOptions) {
    ChoiceFixture f;
    f.sel.Select1->SetCaption("New Game");
    f.ShowInStory();
    f.sel.Repaint();
    const TBitmap& s = f.sel.Surface();
    EXPECT_EQ(s.Pixel(100, 8), 0xFF0000u) << "option 1's upper line";
    EXPECT_EQ(s.Pixel(305, 20), 0xFF0000u) << "its right line, one pixel past the label";
    EXPECT_NE(s.Pixel(100, 56), 0xFF0000u) << "other options carry no outline";
    // Text drawn in the middle of the label, not at its left edge.
    int dark_left = 0, dark_middle = 0;
    for (int y = 10; y < 32; ++y) {
        for (int x = 10; x < 60; ++x)
            dark_left += (s.Pixel(x, y) & 0xFF) < 100;
        for (int x = 110; x < 200; ++x)
            dark_middle += (s.Pixel(x, y) & 0xFF) < 100;
    }
    EXPECT_EQ(dark_left, 0);
    EXPECT_GT(dark_middle, 20);
}

// The pixels a caption adds to option n's label, against the window drawn
// with every caption empty, and the pixels the same text has when drawn with
// nothing to cut it, placed where the label starts it: centred when it fits,
// else one pixel in, clear of the outline's left line.
struct OptionInk {
    std::set<std::pair<int, int>> drawn;
    std::set<std::pair<int, int>> whole;
};

OptionInk InkOf(ChoiceFixture& f, int n, const std::string& caption_cp932) {
    for (int k = 1; k <= 4; ++k) {
        f.sel.Select(k)->SetCaption("");
    }
    f.sel.Repaint();
    const TBitmap bare = f.sel.Surface();
    f.sel.Select(n)->SetCaption(caption_cp932);
    f.sel.Repaint();
    const TBitmap& s = f.sel.Surface();
    const int top = 8 + 24 * (n - 1);
    OptionInk ink;
    for (int y = top; y < top + 25; ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            if (s.Pixel(x, y) != bare.Pixel(x, y)) {
                ink.drawn.insert({x, y});
            }
        }
    }
    platform::TextRenderer& text = f.t.app.GetBackend().Text();
    const std::string shown = platform::text_layout::ShownUtf8(caption_cp932);
    const int w = text.TextWidth(OptionFont(), shown);
    const int left = w <= kOptionLabelWidth ? 8 + (kOptionLabelWidth - w) / 2 : 9;
    TBitmap free(500, 25);
    text.DrawText(free, {0, 0, 500, 25}, 0, 0, OptionFont(), shown);
    for (int y = 0; y < free.Height(); ++y) {
        for (int x = 0; x < free.Width(); ++x) {
            if (free.Pixel(x, y) != 0xFFFFFFu) {
                ink.whole.insert({x + left, y + top});
            }
        }
    }
    return ink;
}

TEST(ChoiceWindow, EveryOptionOfTheStoryIsDrawnWholeInsideItsOutline) {
    ChoiceFixture f;
    f.ShowInStory();
    for (int c = 1; c <= kChoiceCount; ++c) {
        const TChoice& choice = ChoiceRecord(c);
        for (int k = 1; k <= choice.OptionCount; ++k) {
            const std::string& text = choice.OptionText[static_cast<size_t>(k - 1)];
            SCOPED_TRACE("choice " + std::to_string(c) + " option " + std::to_string(k) + ": " +
                         formats::Utf8FromCp932(text));
            // Another option carries the outline, so that every pixel the
            // label draws can be seen; the bounds below keep this one's
            // outline clear of the text when it is outlined.
            f.Move(150, ChoiceFixture::Row(k == 1 ? 2 : 1));
            const OptionInk ink = InkOf(f, k, text);
            ASSERT_FALSE(ink.whole.empty());
            EXPECT_EQ(ink.drawn, ink.whole) << "every pixel of the wording shows, and no other";
            EXPECT_GT(ink.whole.begin()->first, 8) << "clear of the left line";
            EXPECT_LT(ink.whole.rbegin()->first, 305) << "clear of the right line";
        }
    }
}

// The author's lint asks the same question of a wording as the label answers
// by drawing it: it fits exactly when every pixel shows.
TEST(ChoiceWindow, AWordingFitsExactlyWhenTheLabelDrawsItWhole) {
    ChoiceFixture f;
    f.ShowInStory();
    platform::TextRenderer& text = f.t.app.GetBackend().Text();
    auto padded = [](std::string utf8, int characters) {
        for (int i = characters; i < 15; ++i) {
            utf8 += "\u3000";
        }
        return Cp932(utf8);
    };
    struct Case {
        const char* what;
        std::string cp932;
        bool fits;
    };
    const Case cases[] = {
        {"the longest wording of the story", padded("家に帰って古い箱を開ける", 12), true},
        {"fourteen full-width characters", padded("一二三四五六七八九十百千万億", 14), true},
        {"fifteen, no padding", Cp932("一二三四五六七八九十百千万億兆"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OptionWordingWidth(text, c.cp932) <= kOptionLabelWidth, c.fits);
        const OptionInk ink = InkOf(f, 2, c.cp932);
        EXPECT_EQ(ink.drawn == ink.whole && ink.whole.rbegin()->first < 305, c.fits);
    }
}

}  // namespace
