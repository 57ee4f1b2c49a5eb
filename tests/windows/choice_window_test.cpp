// The choice window: the outline follows the hovered option and stays when the
// pointer leaves; clicks record the option and post a step only in a story.

#include <gtest/gtest.h>

#include <sstream>

#include "game/GameWindows.h"
#include "platform/automation.h"
#include "platform/text.h"
#include "tests/support/TestApp.h"

namespace {

using K = InputEvent::Kind;

struct ChoiceFixture {
    test::TestApp t;
    std::ostringstream log;
    RecordingDevice music{log};
    GameWindows windows{t.app, &music};
    TSelction& sel = windows.Choice();

    void Move(int x, int y) {
        automation::SendMouse(&sel, K::MouseMove, MouseButton::Left, x, y);
        t.Settle();
        t.app.Idle();
    }
    void Leave() {
        automation::SendMouse(&sel, K::MouseLeave, MouseButton::Left, 0, 0);
        t.Settle();
        t.app.Idle();
    }
    void Click(int x, int y) {
        automation::SendMouse(&sel, K::MouseDown, MouseButton::Left, x, y);
        automation::SendMouse(&sel, K::MouseUp, MouseButton::Left, x, y);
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
    for (KeyCode k : {KeyCode::Enter, KeyCode::Space, KeyCode::Tab, KeyCode::Escape}) {
        automation::SendKey(&f.sel, k, false);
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

}  // namespace
