// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// What the game's windows ask of a desktop's window manager, so that it treats
// them as the game expects: the title menu, the story choice and the option
// window stay in front of the main window and take no taskbar entry, the main
// window's entry carries the program's title, and the shortcut menu takes no
// activation.

#include <gtest/gtest.h>

#include "game/GameWindows.h"
#include "platform/automation.h"
#include "platform/framework.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"
#include "tools/driver/Driver.h"

namespace {

struct Expected {
    const char* title;
    bool owned;  // transient for the main window
    bool drawn_caption;
    bool stays_on_top;
    bool skip_taskbar;
    bool modal;
};

void ExpectWindow(TForm& form, TForm& main, const Expected& e, const char* where) {
    const platform::automation::WindowFacts f = platform::automation::DescribeWindow(&form);
    SCOPED_TRACE(where);
    EXPECT_EQ(f.title, e.title);
    EXPECT_EQ(f.owner, e.owned ? &main : nullptr);
    EXPECT_FALSE(f.manager_frame) << "every frame is the game's own";
    EXPECT_FALSE(f.minimize_button || f.maximize_button || f.close_button);
    EXPECT_EQ(f.drawn_caption, e.drawn_caption);
    EXPECT_EQ(f.stays_on_top, e.stays_on_top);
    EXPECT_EQ(f.skip_taskbar, e.skip_taskbar);
    EXPECT_EQ(f.modal, e.modal);
    EXPECT_FALSE(f.menu);
}

TEST(DesktopWindows, EachWindowAsksTheWindowManagerForWhatItsLayoutGives) {
    test::TempDir dir;
    test::WriteTracks(dir.Path());
    // Chapter 1 opens with choice 1.
    dir.Write("RVScn01.txt", test::ScenarioText(0, {{0, 0, 1, 0, 0, "a choice", "", ""}}));
    test::Session s;
    s.Check([](driver::Driver& d) {
        TVelmora& main = d.Windows().Main();
        // The main window's taskbar entry shows the program's title, not its caption.
        ExpectWindow(main, main, {"velmora", false, false, false, false, false}, "main");
        const platform::automation::WindowFacts f = platform::automation::DescribeWindow(&main);
        EXPECT_EQ(f.device_width, 792);
        EXPECT_EQ(f.device_height, 573);
        ExpectWindow(d.Windows().Choice(), main, {"Selction", true, false, false, true, true},
                     "title menu");
    });
    s.Do("click Select3").Check([](driver::Driver& d) {
        TVelmora& main = d.Windows().Main();
        // A caption bar with no border icons, as the layout gives it.
        ExpectWindow(d.Windows().Options(), main, {"Config", true, true, false, true, true},
                     "option window");
        const platform::automation::WindowFacts f =
            platform::automation::DescribeWindow(&d.Windows().Options());
        EXPECT_GT(f.device_width, 127);
        EXPECT_GT(f.device_height, 71);
    });
    s.Do("click Button1").Do("click Select1").Do("tick").Do("click BitBtn1");
    s.Check([](driver::Driver& d) {
        TVelmora& main = d.Windows().Main();
        ASSERT_EQ(main.Mode, gmChoice);
        ExpectWindow(d.Windows().Choice(), main, {"Selction", true, false, true, true, false},
                     "story choice");
    });
    s.Do("rclick TVelmora 100 100").Check([](driver::Driver&) {
        ASSERT_NE(TPopupMenu::Current(), nullptr);
        const platform::automation::WindowFacts f =
            platform::automation::DescribeWindow(TPopupMenu::Current()->OpenMenuForm());
        EXPECT_TRUE(f.menu);
        EXPECT_TRUE(f.stays_on_top);
        EXPECT_FALSE(f.manager_frame);
    });
    s.Do("menu Exit");
    s.Play(dir.Path());
}

}  // namespace
