// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Keys with their modifiers, the form's look at keys before its focused
// control, the wheel, and dragging a window by its picture.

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

class FlatControl : public TControl {
public:
    using TControl::TControl;
    void Paint(TBitmap&) override {}
};

TShiftState Ctrl() {
    TShiftState s;
    s.Ctrl = true;
    return s;
}

struct Fixture {
    test::TestApp t;
    TForm main{t.app};
    FlatControl picture{&main, "Picture"};
    TBitBtn button{&main, "Button"};
    std::vector<std::string> log;

    Fixture() {
        main.Name = "main";
        main.SetClientSize(200, 100);
        picture.SetBounds(0, 0, 200, 100);
        button.SetBounds(150, 60, 40, 30);
        button.OnClick = [this](TObject*) { log.push_back("click"); };
        main.Create();
        main.Show();
        t.Settle();
    }
};

TEST(Keys, NamesAndChordsReadBackAsWritten) {
    for (const char* name : {"Tab",    "Shift+Tab", "Space",       "Enter",
                             "Escape", "F1",        "F11",         "F12",
                             "A",      "H",         "Z",           "0",
                             "9",      "PageUp",    "PageDown",    "Home",
                             "End",    "Up",        "Ctrl+Plus",   "Ctrl+Minus",
                             "Ctrl+0", "Alt+Enter", "BracketLeft", "Ctrl+Alt+Shift+Delete",
                             "Control"}) {
        const auto chord = platform::ParseChord(name);
        ASSERT_TRUE(chord.has_value()) << name;
        EXPECT_EQ(platform::ChordName(*chord), name);
    }
    EXPECT_EQ(platform::ParseChord("h")->key, platform::LetterKey('H'));
    for (const char* bad : {"", "F0", "F13", "Hyper+A", "Ctrl+", "None", "Tabs", "+"}) {
        EXPECT_FALSE(platform::ParseChord(bad).has_value()) << bad;
    }
}

TEST(Keys, EveryNamedKeyCrossesTheWindowSystemWithItsModifiers) {
    Fixture f;
    f.main.KeyPreview = true;
    std::vector<std::string> seen;
    f.main.OnKeyDown = [&](TObject*, KeyCode& key, TShiftState shift) {
        seen.push_back(platform::ChordName({key, shift}));
        key = KeyCode::None;
    };
    std::vector<std::string> sent;
    for (int k = static_cast<int>(KeyCode::Tab); k < static_cast<int>(KeyCode::Other); ++k) {
        const platform::KeyChord chord{static_cast<KeyCode>(k), Ctrl()};
        // The Control key itself is told without its own modifier.
        sent.push_back(chord.key == KeyCode::Control ? "Control" : platform::ChordName(chord));
        platform::automation::SendKey(&f.main, chord.key, chord.shift);
    }
    platform::automation::SendKey(&f.main, KeyCode::Tab, true);
    sent.push_back("Shift+Tab");
    f.t.Settle();
    EXPECT_EQ(seen, sent);
}

TEST(Keys, TheFormSeesKeysFirstAndATakenKeyGoesNoFurther) {
    struct Case {
        bool preview;
        bool take;
        KeyCode key;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Without a preview, or with one that leaves the key, the focused
        // button clicks on Space as it always did, and Tab moves the focus.
        {false, false, KeyCode::Space, {"click"}},
        {true, false, KeyCode::Space, {"form Space", "click"}},
        {true, true, KeyCode::Space, {"form Space"}},
        {true, false, KeyCode::Tab, {"form Tab", "enter"}},
        {true, true, KeyCode::Tab, {"form Tab"}},
        {true, false, platform::FunctionKey(11), {"form F11"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        if (c.key == KeyCode::Tab) {
            f.button.SetEnabled(false);
            f.button.SetEnabled(true);  // no focus now; Tab gives it
        }
        f.button.OnEnter = [&](TObject*) { f.log.push_back("enter"); };
        f.main.KeyPreview = c.preview;
        f.main.OnKeyDown = [&](TObject*, KeyCode& key, TShiftState) {
            f.log.push_back("form " + platform::KeyName(key));
            if (c.take) {
                key = KeyCode::None;
            }
        };
        platform::automation::SendKey(&f.main, c.key, false);
        f.t.Settle();
        EXPECT_EQ(f.log, c.expected) << platform::KeyName(c.key) << " preview " << c.preview;
    }
}

TEST(Keys, AHeldKeyIsPressedAndReleasedApart) {
    Fixture f;
    f.main.KeyPreview = true;
    std::vector<std::string> seen;
    f.main.OnKeyDown = [&](TObject*, KeyCode& key, TShiftState) {
        seen.push_back("down " + platform::KeyName(key));
    };
    f.main.OnKeyUp = [&](TObject*, KeyCode& key, TShiftState) {
        seen.push_back("up " + platform::KeyName(key));
    };
    platform::automation::SendKeyPress(&f.main, KeyCode::Control, Ctrl(), true);
    f.t.Settle();
    EXPECT_EQ(seen, std::vector<std::string>{"down Control"});
    platform::automation::SendKeyPress(&f.main, KeyCode::Control, {}, false);
    f.t.Settle();
    EXPECT_EQ(seen, (std::vector<std::string>{"down Control", "up Control"}));
}

TEST(Wheel, TheControlUnderThePointerComesFirstThenItsForm) {
    for (bool control_takes : {false, true}) {
        Fixture f;
        std::vector<std::string> seen;
        f.picture.OnMouseWheel = [&](TObject*, TShiftState shift, int delta, int x, int y,
                                     bool& handled) {
            seen.push_back("picture " + std::to_string(delta) + " " + std::to_string(x) + "," +
                           std::to_string(y) + (shift.Ctrl ? " ctrl" : ""));
            handled = control_takes;
        };
        f.main.OnMouseWheel = [&](TObject*, TShiftState, int delta, int, int, bool&) {
            seen.push_back("form " + std::to_string(delta));
        };
        platform::automation::SendWheel(&f.main, 30, 40, 120, Ctrl());
        platform::automation::SendWheel(&f.main, 170, 70, -240);  // over the button
        f.t.Settle();
        std::vector<std::string> expected{"picture 120 30,40 ctrl"};
        if (!control_takes) {
            expected.push_back("form 120");
        }
        expected.push_back("form -240");
        EXPECT_EQ(seen, expected) << "control takes: " << control_takes;
    }
}

TEST(Wheel, AModalWindowKeepsTheWheelFromTheOthers) {
    Fixture f;
    int turns = 0;
    f.main.OnMouseWheel = [&](TObject*, TShiftState, int, int, int, bool&) { ++turns; };
    TForm dialog(f.t.app);
    dialog.SetClientSize(50, 50);
    dialog.Create();
    dialog.OnShow = [&](TObject*) { platform::automation::SendWheel(&f.main, 30, 40, 120); };
    f.t.app.SetIdleHook([&] {
        if (dialog.Visible()) {
            dialog.Close();
            return true;
        }
        return false;
    });
    dialog.ShowModal();
    f.t.app.SetIdleHook(nullptr);
    f.t.Settle();
    EXPECT_EQ(turns, 0);
    platform::automation::SendWheel(&f.main, 30, 40, 120);
    f.t.Settle();
    EXPECT_EQ(turns, 1);
}

TEST(Drag, APressThatDragsMovesTheWindowAndAPressThatStaysIsAClick) {
    Fixture f;
    f.picture.DragMovesWindow = true;
    f.button.DragMovesWindow = false;
    int clicks = 0;
    f.picture.OnClick = [&](TObject*) { ++clicks; };
    const int left = f.main.Left(), top = f.main.Top();

    // Press and release without moving: the picture's click, no move.
    platform::automation::SendMouse(&f.main, K::MouseDown, platform::MouseButton::Left, 50, 50);
    platform::automation::SendMouse(&f.main, K::MouseUp, platform::MouseButton::Left, 50, 50);
    f.t.Settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.main.Left(), left);

    // Dragged by 3 pixels: still a press and release, not a drag.
    TShiftState held;
    held.Left = true;
    platform::automation::SendMouse(&f.main, K::MouseDown, platform::MouseButton::Left, 50, 50);
    platform::automation::SendMouse(&f.main, K::MouseMove, platform::MouseButton::Left, 53, 52,
                                    held);
    platform::automation::SendMouse(&f.main, K::MouseUp, platform::MouseButton::Left, 53, 52);
    f.t.Settle();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(f.main.Left(), left);

    // Dragged by 30, -20: the window follows (this platform has no window
    // system move), and the release is no click.
    platform::automation::SendMouse(&f.main, K::MouseDown, platform::MouseButton::Left, 50, 50);
    platform::automation::SendMouse(&f.main, K::MouseMove, platform::MouseButton::Left, 80, 30,
                                    held);
    f.t.Settle();
    EXPECT_EQ(f.main.Left(), left + 30);
    EXPECT_EQ(f.main.Top(), top - 20);
    platform::automation::SendMouse(&f.main, K::MouseUp, platform::MouseButton::Left, 50, 50);
    f.t.Settle();
    EXPECT_EQ(clicks, 2);

    // The button does not drag its window: a press that moves off it and
    // back clicks it as before.
    platform::automation::SendMouse(&f.main, K::MouseDown, platform::MouseButton::Left, 160, 70);
    platform::automation::SendMouse(&f.main, K::MouseMove, platform::MouseButton::Left, 100, 20,
                                    held);
    platform::automation::SendMouse(&f.main, K::MouseMove, platform::MouseButton::Left, 160, 70,
                                    held);
    platform::automation::SendMouse(&f.main, K::MouseUp, platform::MouseButton::Left, 160, 70);
    f.t.Settle();
    EXPECT_EQ(f.main.Left(), left + 30);
    EXPECT_EQ(f.log, std::vector<std::string>{"click"});
}

TEST(Drag, TheShortcutMenuOpensAtThePointerAfterTheWindowSystemMovedTheWindow) {
    Fixture f;
    TPopupMenu menu(f.t.app);
    menu.Add("Exit", "Exit");
    f.picture.PopupMenu = &menu;
    // As a window manager's move (Alt+drag, or its own placing) does it.
    const int left = f.main.Left() - 200, top = f.main.Top() - 20;
    platform::automation::MoveNativeWindow(&f.main, left, top);
    f.t.Settle();
    EXPECT_EQ(f.main.Left(), left);
    EXPECT_EQ(f.main.Top(), top);

    TForm* opened = nullptr;
    int at_x = 0, at_y = 0;
    platform::automation::SendMouse(&f.main, K::MouseDown, platform::MouseButton::Right, 100, 60);
    platform::automation::SendMouse(&f.main, K::MouseUp, platform::MouseButton::Right, 100, 60);
    f.t.app.SetIdleHook([&] {
        if (TPopupMenu::Current() != nullptr && opened == nullptr) {
            opened = TPopupMenu::Current()->OpenMenuForm();
            at_x = opened->Left();
            at_y = opened->Top();
            platform::automation::SendKey(opened, KeyCode::Escape, false);
            return true;
        }
        return false;
    });
    f.t.Settle();
    f.t.app.SetIdleHook(nullptr);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(at_x, left + 100);
    EXPECT_EQ(at_y, top + 60);
}

}  // namespace
