// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The class layer's guarantees that the game relies on: message order, the
// focus and activation rules, modal loops, failures and hints.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/exceptions.h"
#include "platform/automation.h"
#include "platform/controls.h"
#include "platform/framework.h"
#include "tests/support/TestApp.h"

namespace {

using K = platform::InputEvent::Kind;
// WM_USER and above is the range for a program's own messages. The handlers here tell messages
// apart by LParam, so one number is enough.
constexpr std::uint32_t kMsg = WM_USER + 7;

// A form whose posted messages run a handler of the test's choosing.
class TestForm : public TForm {
public:
    TestForm(TApplication& app, std::string name) : TForm(app) {
        Name = std::move(name);
        SetClientSize(200, 100);
    }
    // Messages may arrive before a test has set a handler, and calling an empty std::function
    // would throw.
    void HandleMessage(const TMessage& msg) override {
        if (on_message)
            on_message(msg);
    }
    std::function<void(const TMessage&)> on_message;
};

// The smallest control that can be placed on a form: it draws nothing and serves the tests where
// only position, hint or menu counts.
class FlatControl : public TControl {
public:
    using TControl::TControl;
    void Paint(TBitmap&) override {}
};

// The form is created but not shown, so that a test can add controls or handlers before activation
// gives the first focusable control the focus. As each member uses the ones above it, their order
// has to stay.
struct Fixture {
    test::TestApp t;
    TestForm main{t.app, "main"};
    TBitBtn button{&main, "Button"};
    std::vector<std::string> log;

    Fixture() {
        // Covers x 10 to 60 and y 10 to 40, which is why the tests click at (20, 20).
        button.SetBounds(10, 10, 50, 30);
        button.OnClick = [this](TObject*) { log.push_back("click"); };
        button.OnEnter = [this](TObject*) { log.push_back("enter"); };
        main.on_message = [this](const TMessage& m) {
            log.push_back("msg " + std::to_string(m.LParam));
        };
        main.Create();
    }
    // A click needs both the press and the release. They are only queued here; the handlers run
    // when the application next processes its input.
    void Click(TForm& f, int x, int y) {
        platform::automation::SendMouse(&f, K::MouseDown, platform::MouseButton::Left, x, y);
        platform::automation::SendMouse(&f, K::MouseUp, platform::MouseButton::Left, x, y);
    }
};

TEST(MessageOrder, PostedMessagesComeBeforeWaitingInputAndTimers) {
    Fixture f;
    f.main.Show();
    f.t.Settle();
    // Showing the form focuses the button and logs an enter, which would upset the exact
    // comparison at the end.
    f.log.clear();
    TTimer timer(f.t.app);
    timer.SetInterval(1000);
    timer.OnTimer = [&](TObject*) { f.log.push_back("tick"); };

    // The handler of message 1 finds a click and a due tick already waiting,
    // then posts message 2: message 2 still comes first.
    f.main.on_message = [&](const TMessage& m) {
        // Input, tick and message 2 all come into being inside this handler, so all three are
        // waiting when it returns. The log then shows the order of priority, not the order of
        // arrival: the post made last is handled first.
        f.log.push_back("msg " + std::to_string(m.LParam));
        if (m.LParam == 1) {
            f.Click(f.main, 20, 20);
            f.t.clock.Advance(1000);
            f.t.app.PostMessage(&f.main, kMsg, 0, 2);
        }
    };
    f.t.app.PostMessage(&f.main, kMsg, 0, 1);
    f.t.Settle();
    EXPECT_EQ(f.log, (std::vector<std::string>{"msg 1", "msg 2", "click", "tick"}));
}

TEST(MessageOrder, ModalLoopKeepsDeliveringPostsAndTicks) {
    Fixture f;
    f.main.Show();
    TestForm dialog(f.t.app, "dialog");
    dialog.Create();
    TTimer timer(f.t.app);
    timer.SetInterval(1000);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    f.t.Settle();

    std::vector<std::string> seen;
    int idle_calls = 0;
    // The hook runs from inside ShowModal's loop. Its first call hands the loop a post, a due tick
    // and a click, and a later call, when the loop is idle again, closes the dialog. Closing in
    // the first call could end the loop before those were handled.
    f.t.app.SetIdleHook([&] {
        ++idle_calls;
        if (idle_calls == 1) {
            f.t.app.PostMessage(&f.main, kMsg, 0, 5);
            f.t.clock.Advance(1000);
            // Input to the disabled main form is dropped.
            f.Click(f.main, 20, 20);
        } else {
            dialog.Close();
        }
        return true;
    });
    // Posts go to a list of their own, so that the log stays empty unless the button is entered or
    // clicked.
    f.main.on_message = [&](const TMessage& m) {
        seen.push_back("msg " + std::to_string(m.LParam));
    };
    f.log.clear();
    dialog.ShowModal();
    f.t.app.SetIdleHook(nullptr);
    EXPECT_EQ(seen, std::vector<std::string>{"msg 5"});
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(f.log.empty()) << "the disabled main form took a click";
    EXPECT_FALSE(dialog.Visible());
}

TEST(MessageOrder, ClosingAModalFormEndsOnlyItsOwnLoop) {
    Fixture f;
    f.main.Show();
    TestForm outer(f.t.app, "outer"), inner(f.t.app, "inner");
    outer.Create();
    inner.Create();
    std::vector<std::string> order;
    int step = 0;
    f.t.app.SetIdleHook([&] {
        ++step;
        if (step == 1) {
            // This opens a second loop inside the hook, which then calls the same hook again. As
            // step was raised before the branch, the inner call sees 2 and closes the inner form;
            // only then does this ShowModal return.
            inner.ShowModal();
            order.push_back("inner returned");
        } else if (step == 2) {
            inner.Close();
        } else {
            // The third step runs in the outer form's loop. If closing the inner form had ended
            // both loops, this entry would be missing from the list.
            order.push_back(outer.Visible() ? "outer still open" : "outer closed");
            outer.Close();
        }
        return true;
    });
    outer.ShowModal();
    f.t.app.SetIdleHook(nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"inner returned", "outer still open"}));
}

TEST(Focus, DisablingTheFocusedButtonLeavesNoFocusAndTabGivesItBackOnce) {
    Fixture f;
    f.main.Show();
    f.t.Settle();
    ASSERT_TRUE(f.button.Focused()) << "activation focuses the first focusable control";
    f.log.clear();

    f.button.SetEnabled(false);
    EXPECT_EQ(f.main.FocusedControl(), nullptr);
    f.button.SetEnabled(true);
    f.button.SetVisible(false);
    f.button.SetVisible(true);
    EXPECT_EQ(f.main.FocusedControl(), nullptr) << "enabling or showing never focuses";
    EXPECT_TRUE(f.log.empty());

    // The first Tab moves the focus from nowhere to the button and raises enter. The two after it
    // find no other control to go to, so the log keeps its single entry.
    platform::automation::SendKey(&f.main, platform::KeyCode::Tab, false);
    f.t.Settle();
    EXPECT_TRUE(f.button.Focused());
    platform::automation::SendKey(&f.main, platform::KeyCode::Tab, false);
    platform::automation::SendKey(&f.main, platform::KeyCode::Tab, true);
    f.t.Settle();
    EXPECT_EQ(f.log, std::vector<std::string>{"enter"}) << "Tab on the only control does nothing";
}

TEST(Focus, PressFocusesBeforeItClicksAndAnEnterThatDisablesStopsTheClick) {
    struct Case {
        bool enter_disables;
        std::vector<std::string> expected;
    };
    // The first row is the plain case, where the press focuses the button and the release
    // completes the click. In the second the enter handler disables the button between the two, so
    // the click is never raised.
    for (const Case& c : {Case{false, {"enter", "click"}}, Case{true, {"enter"}}}) {
        Fixture f;
        f.main.Show();
        f.t.Settle();
        f.button.SetEnabled(false);  // takes the focus away
        f.button.SetEnabled(true);
        f.log.clear();
        // Replaces the fixture's handler, which only logs, so that the button can disable itself
        // in the middle of the press.
        f.button.OnEnter = [&](TObject*) {
            f.log.push_back("enter");
            if (c.enter_disables)
                f.button.SetEnabled(false);
        };
        f.Click(f.main, 20, 20);
        f.t.Settle();
        EXPECT_EQ(f.log, c.expected);
        // A click on the focused button is a plain click.
        if (!c.enter_disables) {
            f.log.clear();
            f.Click(f.main, 20, 20);
            f.t.Settle();
            EXPECT_EQ(f.log, std::vector<std::string>{"click"});
        }
    }
}

TEST(Activation, HidingTheActiveWindowActivatesTheMainOneAtOnce) {
    Fixture f;
    f.main.Show();
    f.t.Settle();
    f.button.SetEnabled(false);
    f.button.SetEnabled(true);  // main has no focused control now
    TestForm choice(f.t.app, "choice");
    TBitBtn option(&choice, "Option");
    option.SetBounds(0, 0, 50, 20);
    // Without a tab stop the option does not take the focus, so any enter in the log comes from
    // the main form's button.
    option.TabStop = false;
    choice.Create();
    bool main_active_before_return = false;
    bool enter_ran_before_return = false;
    option.OnClick = [&](TObject*) {
        choice.Hide();
        // Both flags are read before the click handler returns. Activation that came through a
        // queued message would be too late: Hide itself has to make the main form active, focus
        // its button and raise exactly one enter.
        main_active_before_return = f.t.app.ActiveForm() == &f.main;
        enter_ran_before_return = f.button.Focused() && f.log == std::vector<std::string>{"enter"};
    };
    choice.Show();
    f.t.Settle();
    ASSERT_EQ(f.t.app.ActiveForm(), &choice);
    f.log.clear();
    f.Click(choice, 10, 10);
    f.t.Settle();
    EXPECT_TRUE(main_active_before_return);
    EXPECT_TRUE(enter_ran_before_return);

    // The window system's own later notice changes nothing more.
    platform::automation::SendActivation(&f.main);
    f.t.Settle();
    EXPECT_EQ(f.log, std::vector<std::string>{"enter"});

    // Leaving for another program and coming back with the focus unchanged.
    platform::automation::SendDeactivation(&f.main);
    f.t.Settle();
    EXPECT_EQ(f.t.app.ActiveForm(), nullptr);
    platform::automation::SendActivation(&f.main);
    f.t.Settle();
    EXPECT_EQ(f.t.app.ActiveForm(), &f.main);
    EXPECT_EQ(f.log, std::vector<std::string>{"enter"});
}

TEST(Activation, ComingBackWithNoFocusedControlFocusesTheFirstAndRaisesEnter) {
    Fixture f;
    f.main.Show();
    f.t.Settle();
    f.button.SetEnabled(false);
    f.button.SetEnabled(true);
    f.log.clear();
    // Unlike the return at the end of the test above, the form has no focused control when it is
    // left, so coming back picks the first one and raises enter.
    platform::automation::SendDeactivation(&f.main);
    platform::automation::SendActivation(&f.main);
    f.t.Settle();
    EXPECT_TRUE(f.button.Focused());
    EXPECT_EQ(f.log, std::vector<std::string>{"enter"});
}

// Four failures are set off: message 1, the click and two ticks. Each must end in a box of its own
// without stopping the messages, input or ticks that follow.
TEST(Failures, EachFailingHandlerShowsOneBoxAndTheLoopGoesOn) {
    Fixture f;
    f.main.Show();
    f.t.Settle();
    TTimer timer(f.t.app);
    timer.SetInterval(1000);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        throw EInOutError(2);
    };
    std::vector<std::string> after;
    f.main.on_message = [&](const TMessage& m) {
        if (m.LParam == 1) {
            throw EInOutError(106);
        }
        after.push_back("msg " + std::to_string(m.LParam));
    };
    f.button.OnClick = [&](TObject*) {
        throw EFOpenError("boom");
        after.push_back("not reached");
    };
    f.t.app.PostMessage(&f.main, kMsg, 0, 1);
    f.t.app.PostMessage(&f.main, kMsg, 0, 2);
    f.t.Settle();
    f.Click(f.main, 20, 20);
    // Advancing in two steps gives the timer two separate ticks. The second one shows that a
    // throwing handler does not stop the timer.
    f.t.Advance(1000);
    f.t.Advance(1000);
    ASSERT_EQ(f.t.dialogs.boxes.size(), 4u);
    // The box shows the exception's message with a full stop added, so "boom" becomes "boom.".
    EXPECT_EQ(f.t.dialogs.boxes[0].text, EInOutError::MessageFor(106) + ".");
    EXPECT_EQ(f.t.dialogs.boxes[1].text, "boom.");
    EXPECT_EQ(f.t.dialogs.boxes[2].text, EInOutError::MessageFor(2) + ".");
    for (const auto& box : f.t.dialogs.boxes) {
        EXPECT_EQ(box.caption, "velmora");
        EXPECT_EQ(box.icon, TMsgDlgIcon::Stop);
        EXPECT_EQ(box.buttons, TMsgDlgButtons::OK);
    }
    // Message 2 was already waiting when the handler of message 1 threw, and it must still be
    // delivered.
    EXPECT_EQ(after, std::vector<std::string>{"msg 2"});
    EXPECT_EQ(ticks, 2);
}

TEST(Timers, TicksThatAreNotNeededAreSleptThroughInTheirRhythm) {
    Fixture f;
    f.main.Show();
    f.t.Settle();
    TTimer timer(f.t.app);
    timer.SetInterval(1000);  // due at 1000, 2000, 3000 ...
    std::vector<std::int64_t> ticks;
    timer.OnTimer = [&](TObject*) { ticks.push_back(f.t.clock.NowMs()); };
    bool needed = false;
    timer.Needed = [&] { return needed; };
    // The clock now stands at 2500, past the times 1000 and 2000, and neither produced a tick
    // because Needed returned false.
    f.t.Advance(2500);
    EXPECT_TRUE(ticks.empty()) << "no tick while none is needed";
    needed = true;
    f.t.Settle();
    EXPECT_TRUE(ticks.empty()) << "the tick due at 2000 was slept through, not made up for";
    // 2500 + 499 is 2999, one millisecond short of the next due time. The following step reaches
    // 3000 and the last one 4000, so the timer keeps its old rhythm; counting anew from 2500 would
    // have given 3500.
    f.t.Advance(499);
    EXPECT_TRUE(ticks.empty());
    f.t.Advance(1);
    f.t.Advance(1000);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{3000, 4000}));
}

TEST(Hints, RaisedAtIdleOnlyWhenTheTextChanges) {
    Fixture f;
    FlatControl a(&f.main, "A"), b(&f.main, "B"), plain(&f.main, "Plain");
    a.SetBounds(100, 0, 50, 50);
    // Hint() gives the part after the bar, here "1". A hint without a bar, like the "2" below, is
    // given whole.
    a.Hint = "short|1";
    b.SetBounds(100, 49, 50, 50);  // overlaps a by one row, lies above it
    b.Hint = "2";
    plain.SetBounds(0, 60, 50, 30);
    f.main.Show();
    std::vector<std::string> hints;
    f.t.app.OnHint = [&](TObject*) { hints.push_back(f.t.app.Hint()); };
    // Hints are brought up to date at idle, so after the move has been processed Idle is called by
    // hand.
    auto move = [&](int x, int y) {
        platform::automation::SendMouse(&f.main, K::MouseMove, platform::MouseButton::Left, x, y);
        f.t.Settle();
        f.t.app.Idle();
    };
    move(110, 10);
    move(120, 20);  // same control: no event
    // Control a covers rows 0 to 49 and b starts at row 49, so this point lies in both and b,
    // created later, wins.
    move(110, 49);  // shared row belongs to the upper control
    move(20, 70);   // no hint
    // This point lies on the bare form, outside every control. The hint was empty already over the
    // plain control, so the list ends with one empty entry, not two.
    move(5, 5);     // still none: no event
    EXPECT_EQ(hints, (std::vector<std::string>{"1", "2", ""}));
}

// The folder goes first, so the dot in "/a.b/" does not count. The name is then cut at its first
// dot, and everything after the first letter becomes lower case while that letter stays as it is:
// "VELMORA.EXE" gives "Velmora", "xY" gives "xy".
TEST(Title, ProgramFileNameRule) {
    struct Case {
        const char* path;
        const char* title;
    };
    for (const Case& c : {Case{"/usr/games/velmora", "velmora"}, Case{"./VELMORA.EXE", "Velmora"},
                          Case{"Game.Setup.exe", "Game"}, Case{"/a.b/xY", "xy"}}) {
        EXPECT_EQ(TApplication::TitleFromProgramPath(c.path), c.title) << c.path;
    }
}

// A window manager activates the window the player clicked, also one that a
// modal form disables: activation goes back to the modal form at once, in our
// model and on the screen.
TEST(Activation, AWindowDisabledByAModalOneHandsActivationBack) {
    Fixture f;
    f.main.Show();
    TestForm dialog(f.t.app, "dialog");
    dialog.Create();
    f.t.Settle();
    std::vector<std::string> seen;
    int step = 0;
    f.t.app.SetIdleHook([&] {
        // Each idle call does one step and returns, so that the modal loop can process the result
        // before the next step looks at it.
        switch (step++) {
            case 0:
                f.log.clear();
                f.main.BringToFront();  // as the window manager does on a click
                break;
            case 1:
                // The application's own record and the window system are asked separately, since
                // correcting only the first would leave the wrong window in front on the screen.
                seen.push_back(f.t.app.ActiveForm() == &dialog ? "model: dialog" : "model: other");
                seen.push_back(platform::automation::SystemActiveForm() == &dialog
                                   ? "screen: dialog"
                                   : "screen: other");
                // The press itself does nothing in the disabled window either.
                f.Click(f.main, 20, 20);
                break;
            case 2:
                seen.push_back(platform::automation::SystemActiveForm() == &dialog
                                   ? "screen: dialog"
                                   : "screen: other");
                dialog.Close();
                break;
        }
        return true;
    });
    dialog.ShowModal();
    f.t.app.SetIdleHook(nullptr);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"model: dialog", "screen: dialog", "screen: dialog"}));
    EXPECT_TRUE(f.log.empty()) << "the disabled window raised no enter and no click";
}

// The shortcut menu is a window of its own, but it never takes activation:
// opening and closing it leaves the form it belongs to active, with nothing
// focused anew (an enter there would be an advance request in the game).
TEST(PopupMenu, OpeningAndClosingChangesNoActivation) {
    Fixture f;
    FlatControl picture(&f.main, "Picture");
    picture.SetBounds(0, 50, 200, 50);
    TPopupMenu menu(f.t.app);
    int exits = 0;
    menu.Add("Exit", "Exit")->OnClick = [&](TObject*) { ++exits; };
    // With the menu attached to the picture, a right click inside it, such as the one at (50, 70)
    // below, opens the menu.
    picture.PopupMenu = &menu;
    f.main.Show();
    f.t.Settle();
    f.button.SetEnabled(false);
    f.button.SetEnabled(true);  // as after a step: no control focused
    f.log.clear();

    struct Case {
        const char* how;
        // Closes the menu in the way the case describes; it is given the menu's own form, to which
        // some of the cases send their input.
        std::function<void(TForm&)> close;
        int exits;
    };
    const std::vector<Case> cases = {
        // While the menu shows, the desktop hands it every press, also those
        // outside it.
        {"a press outside the menu, on its window",
         [&](TForm& m) {
             // The x position lies 40 pixels beyond the menu's right edge: the menu's window
             // receives the press, although the point is outside it.
             platform::automation::SendMouse(&m, K::MouseDown, platform::MouseButton::Left,
                                             m.ClientWidth() + 40, 5);
         },
         0},
        {"a press on the form", [&](TForm&) { f.Click(f.main, 150, 80); }, 0},
        {"Escape",
         [&](TForm& m) { platform::automation::SendKey(&m, platform::KeyCode::Escape, false); }, 0},
        {"a pick", [&](TForm& m) { f.Click(m, 20, 10); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        exits = 0;
        int step = 0;
        std::vector<std::string> seen;
        // The hook runs while the menu is open. It notes which window is active, then closes the
        // menu; as only one entry is expected, a second call, which means that the menu stayed
        // open, fails the comparison.
        f.t.app.SetIdleHook([&] {
            TPopupMenu* open = TPopupMenu::Current();
            if (step++ > 0 || open == nullptr) {
                seen.push_back("menu left open");
                return false;
            }
            seen.push_back(platform::automation::SystemActiveForm() == &f.main ? "main active"
                                                                               : "main not active");
            c.close(*open->OpenMenuForm());
            return true;
        });
        platform::automation::SendMouse(&f.main, K::MouseDown, platform::MouseButton::Right, 50,
                                        70);
        platform::automation::SendMouse(&f.main, K::MouseUp, platform::MouseButton::Right, 50, 70);
        f.t.Settle();
        f.t.app.SetIdleHook(nullptr);
        // Settles again without the hook, so that activation notices still under way arrive before
        // the final state is checked.
        f.t.Settle();
        EXPECT_EQ(seen, std::vector<std::string>{"main active"});
        EXPECT_EQ(TPopupMenu::Current(), nullptr);
        EXPECT_EQ(f.t.app.ActiveForm(), &f.main);
        EXPECT_EQ(platform::automation::SystemActiveForm(), &f.main);
        EXPECT_TRUE(f.log.empty()) << "no enter, no click: " << (f.log.empty() ? "" : f.log[0]);
        EXPECT_EQ(exits, c.exits);
    }
}

}  // namespace
