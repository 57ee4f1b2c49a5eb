// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The game as big as the screen allows: the zoom every window follows, the
// player's keys for it, and fullscreen with the game centred on black.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation.h"
#include "platform/controls.h"
#include "platform/framework.h"
#include "platform/keys.h"
#include "tests/support/TestApp.h"

namespace {

using K = platform::InputEvent::Kind;
using platform::KeyCode;
using platform::TShiftState;

// A picture of four colours in quarters, so that a grab tells where every
// game pixel went.
class Quarters : public TControl {
public:
    using TControl::TControl;
    void Paint(TBitmap& s) override {
        for (int y = 0; y < Height(); ++y) {
            for (int x = 0; x < Width(); ++x) {
                s.SetPixel(Left() + x, Top() + y, Colour(x, y));
            }
        }
    }
    bool PaintsOpaque(const TRect&) const override { return true; }
    std::uint32_t Colour(int x, int y) const {
        return (x < Width() / 2 ? 0x00FF0000u : 0x0000FF00u) | (y < Height() / 2 ? 0x10u : 0x80u);
    }
};

TShiftState With(bool ctrl, bool alt = false) {
    TShiftState s;
    s.Ctrl = ctrl;
    s.Alt = alt;
    return s;
}

struct Fixture {
    test::TestApp t;
    TForm main{t.app};
    Quarters picture{&main, "Picture"};
    TForm other{t.app};
    std::vector<std::string> log;

    Fixture() {
        main.Name = "main";
        main.SetClientSize(200, 100);
        picture.SetBounds(0, 0, 200, 100);
        picture.OnMouseDown = [this](TObject*, platform::MouseButton, TShiftState, int x, int y) {
            log.push_back("press " + std::to_string(x) + "," + std::to_string(y));
        };
        main.KeyPreview = true;
        main.OnKeyDown = [this](TObject*, KeyCode& key, TShiftState shift) {
            log.push_back("key " + platform::ChordName({key, shift}));
        };
        other.SetClientSize(40, 20);
        main.Create();
        other.Create();
        t.app.SetDisplayKeys(true);
        t.app.OnDisplayChanged = [this](TObject*) { log.push_back("changed"); };
        main.Show();
        t.Settle();
    }
    ~Fixture() {
        t.app.SetFullscreen(false);
        t.app.SetZoom(1);
    }
    void Key(KeyCode key, TShiftState shift = {}) {
        platform::automation::SendKey(&main, key, shift);
        t.Settle();
    }
};

TEST(Display, TheZoomKeysStepBetweenOneAndTheLargestThatFitsAndTheFormNeverSeesThem) {
    Fixture f;
    // The offscreen screen is 800 x 800: a 200 x 100 form fits four times.
    ASSERT_EQ(f.t.app.LargestZoom(), 4);
    ASSERT_EQ(f.t.app.StartingZoom(), 1);
    struct Step {
        KeyCode key;
        TShiftState shift;
        int zoom;
    };
    const Step steps[] = {
        {KeyCode::Plus, With(true), 2},  {KeyCode::Equal, With(true), 3},
        {KeyCode::Plus, With(true), 4},  {KeyCode::Plus, With(true), 4},
        {KeyCode::Minus, With(true), 3}, {platform::DigitKey(0), With(true), 1},
        {KeyCode::Minus, With(true), 1},
    };
    for (const Step& s : steps) {
        f.Key(s.key, s.shift);
        EXPECT_EQ(f.t.app.Zoom(), s.zoom) << platform::ChordName({s.key, s.shift});
    }
    platform::automation::SendWheel(&f.main, 10, 10, 120, With(true));
    f.t.Settle();
    EXPECT_EQ(f.t.app.Zoom(), 2);
    platform::automation::SendWheel(&f.main, 10, 10, -120, With(true));
    f.t.Settle();
    EXPECT_EQ(f.t.app.Zoom(), 1);
    EXPECT_EQ(f.log, (std::vector<std::string>{"changed", "changed", "changed", "changed",
                                               "changed", "changed", "changed"}))
        << "a key that changes nothing is still taken, and says nothing";
    // Without modifiers those keys are the form's.
    f.Key(KeyCode::Plus);
    f.Key(platform::DigitKey(0));
    EXPECT_EQ(f.log.back(), "key 0");
    EXPECT_EQ(f.t.app.Zoom(), 1);
}

TEST(Display, AtEveryZoomTheWindowIsWholeSquaresOfDevicePixelsAndClicksLandRight) {
    for (int zoom : {1, 2, 3}) {
        Fixture f;
        f.t.app.SetZoom(zoom);
        f.t.Settle();
        f.main.Repaint();
        const platform::automation::WindowFacts facts =
            platform::automation::DescribeWindow(&f.main);
        EXPECT_EQ(facts.device_width, 200 * zoom);
        EXPECT_EQ(facts.device_height, 100 * zoom);
        const TBitmap shot = platform::automation::GrabWindow(&f.main);
        ASSERT_EQ(shot.Width(), 200 * zoom);
        for (int y : {0, 49, 50, 99}) {
            for (int x : {0, 99, 100, 199}) {
                for (int d : {0, zoom - 1}) {
                    EXPECT_EQ(shot.Pixel(x * zoom + d, y * zoom + d), f.picture.Colour(x, y))
                        << "zoom " << zoom << " at " << x << "," << y;
                }
            }
        }
        // Every window follows: the other form is drawn at the same zoom.
        f.other.Show();
        f.t.Settle();
        EXPECT_EQ(platform::automation::DescribeWindow(&f.other).device_width, 40 * zoom);
        platform::automation::SendMouse(&f.main, K::MouseDown, platform::MouseButton::Left, 150,
                                        70);
        platform::automation::SendMouse(&f.main, K::MouseUp, platform::MouseButton::Left, 150, 70);
        f.t.Settle();
        EXPECT_EQ(f.log.back(), "press 150,70") << "zoom " << zoom;
    }
}

TEST(Display, FullscreenCentresTheGameAtTheLargestZoomOnBlackAndLeavingGivesTheWindowBack) {
    for (bool alt_enter : {false, true}) {
        Fixture f;
        f.t.app.SetZoom(2);
        f.main.SetPosition(30, 40);
        f.t.Settle();
        const auto toggle = [&] {
            if (alt_enter) {
                f.Key(KeyCode::Enter, With(false, true));
            } else {
                f.Key(platform::FunctionKey(11));
            }
        };
        toggle();
        ASSERT_TRUE(f.t.app.Fullscreen());
        // The offscreen screen, 800 x 800, holds the 200 x 100 form four
        // times: 800 x 400, centred.
        EXPECT_EQ(f.t.app.Zoom(), 4);
        EXPECT_EQ(f.main.Left(), 0);
        EXPECT_EQ(f.main.Top(), 50);
        f.main.Repaint();
        const TBitmap shot = platform::automation::GrabWindow(&f.main);
        ASSERT_EQ(shot.Width(), 800);
        ASSERT_EQ(shot.Height(), 800);
        EXPECT_EQ(shot.Pixel(400, 199), 0u) << "black above the game";
        EXPECT_EQ(shot.Pixel(400, 600), 0u) << "black below the game";
        EXPECT_EQ(shot.Pixel(0, 200), f.picture.Colour(0, 0));
        EXPECT_EQ(shot.Pixel(799, 599), f.picture.Colour(199, 99));
        // The pointer maps through the black border onto the game.
        platform::automation::SendMouse(&f.main, K::MouseDown, platform::MouseButton::Left, 150,
                                        70);
        f.t.Settle();
        EXPECT_EQ(f.log.back(), "press 150,70");
        // Other windows come over the game at the same zoom.
        f.other.Show();
        f.t.Settle();
        EXPECT_EQ(platform::automation::DescribeWindow(&f.other).device_width, 160);
        f.other.Hide();
        f.t.Settle();
        toggle();
        EXPECT_FALSE(f.t.app.Fullscreen());
        EXPECT_EQ(f.t.app.Zoom(), 2);
        EXPECT_EQ(f.main.Left(), 30);
        EXPECT_EQ(f.main.Top(), 40);
        EXPECT_EQ(platform::automation::DescribeWindow(&f.main).device_width, 400);
    }
}

TEST(Display, WithoutTheDisplayKeysTheFormHasThemAll) {
    Fixture f;
    f.t.app.SetDisplayKeys(false);
    f.Key(platform::FunctionKey(11));
    f.Key(KeyCode::Plus, With(true));
    platform::automation::SendWheel(&f.main, 10, 10, 120, With(true));
    f.t.Settle();
    EXPECT_EQ(f.log, (std::vector<std::string>{"key F11", "key Ctrl+Plus"}));
    EXPECT_FALSE(f.t.app.Fullscreen());
    EXPECT_EQ(f.t.app.Zoom(), 1);
}

}  // namespace
