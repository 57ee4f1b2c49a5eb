// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The main window as the player first meets it, through the driver.

#include <gtest/gtest.h>

#include <sstream>

#include "formats/exceptions.h"
#include "formats/text.h"
#include "game/GameWindows.h"
#include "platform/framework.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"
#include "tools/driver/Driver.h"

namespace {

TEST(MainWindow, StartsInTitleModeAndReportsAMissingTitlePictureOnce) {
    test::TempDir dir;
    test::WriteTracks(dir.Path());
    std::ostringstream out;
    driver::Driver d(dir.Path(), out);
    bool checked = false;
    // The driver calls this for each next command, and nullopt ends the run. The first call makes
    // the checks and asks for "state"; the second finds checked set and stops.
    d.Run([&]() -> std::optional<std::string> {
        if (checked)
            return std::nullopt;
        checked = true;
        TVelmora& m = d.Windows().Main();
        EXPECT_EQ(m.Mode, gmTitle);
        EXPECT_EQ(m.MusicOn, 1);
        EXPECT_EQ(m.Chapter, 0);
        EXPECT_EQ(m.SceneIndex, 0);
        EXPECT_EQ(m.CurBack, 0);
        EXPECT_TRUE(m.JPEGImage1->Visible());
        EXPECT_EQ(m.JPEGImage1->FileName(), "RVTitle.jpg");
        EXPECT_FALSE(m.Label6->Visible());
        EXPECT_TRUE(m.Visible());
        EXPECT_EQ(m.ClientWidth(), 792);
        EXPECT_EQ(m.ClientHeight(), 573);
        return "state";
    });
    const std::string text = out.str();
    const size_t box = text.find("error-box velmora | ﾌｧｲﾙ RVTitle.jpg は開けません.\n");
    EXPECT_NE(box, std::string::npos) << text;
    // Searching from one past the first match finds only a second box.
    EXPECT_EQ(text.find("error-box", box + 1), std::string::npos) << "one box only";
    // If no music was started, find gives npos, the largest size_t, so the comparison fails in
    // that case too.
    EXPECT_LT(text.find("mci play"), box) << "the title music starts before the picture loads";
}

// A one-chapter game folder whose scenes show no pictures.
void WriteTextOnlyChapter(const test::TempDir& dir) {
    // Each scene is a line of five numbers followed by its three text lines, and empty lines have
    // to be written out as well: "first" is followed by two blank ones.
    dir.Write("RVScn01.txt",
              "1\r\n0 1 0 0 0\r\nfirst\r\n\r\n\r\n1 30000 0 0 0\r\nlast\r\n\r\n\r\n");
}

TEST(MainWindow, RightClickOpensExitMenuExceptOverTheLinesCardAndButton) {
    test::TempDir dir;
    WriteTextOnlyChapter(dir);
    struct Case {
        int x, y;
        bool menu;
    };
    // Lines 1 and 3, the title card, the button; then the open picture.
    for (const Case& c : {Case{300, 505, false}, Case{300, 550, false}, Case{400, 200, false},
                          Case{740, 500, false}, Case{100, 100, true}, Case{20, 560, true}}) {
        std::ostringstream out;
        driver::Driver d(dir.Path(), out);
        // Counts the calls made for a command. With a menu these are the click, the right-click
        // and "menu Exit", so step ends at 3; a further call after Exit would make it 4.
        int step = 0;
        bool menu_open = false;
        d.Run([&]() -> std::optional<std::string> {
            switch (step++) {
                case 0:
                    return "click Select1";  // New Game: the chapter card shows
                case 1:
                    d.Windows().Main().Label1->SetCaption("line one");
                    d.Windows().Main().Label3->SetCaption("line three");
                    return "rclick TVelmora " + std::to_string(c.x) + " " + std::to_string(c.y);
                case 2:
                    // The right-click is carried out only after the previous call has returned it,
                    // so the menu can first be looked for here.
                    menu_open = TPopupMenu::Current() != nullptr;
                    return menu_open ? std::optional<std::string>("menu Exit") : std::nullopt;
                default:
                    return std::nullopt;
            }
        });
        EXPECT_EQ(menu_open, c.menu) << c.x << "," << c.y;
        if (c.menu) {
            EXPECT_TRUE(d.App().Terminated()) << "Exit ends the program";
            EXPECT_EQ(step, 3) << "nothing runs after Exit";
        }
    }
}

TEST(MainWindow, ShowsTheBackgroundColourAndTheBrightButtonFrame) {
    test::TempDir dir;
    WriteTextOnlyChapter(dir);
    std::ostringstream out;
    driver::Driver d(dir.Path(), out);
    TBitmap enabled, disabled;
    d.RunScript({"click Select1"});
    TVelmora& m = d.Windows().Main();
    // The window is repainted before each picture is taken, so that the surface shows the button's
    // present state.
    m.Repaint();
    enabled = m.Surface();
    m.BitBtn1->SetEnabled(false);
    m.Repaint();
    disabled = m.Surface();
    EXPECT_EQ(enabled.Pixel(5, 5), 0xFEB1A9u);
    EXPECT_EQ(enabled.Pixel(400, 450), 0xFEB1A9u);
    // Inside the button face the strip's first frame is drawn from its left
    // edge: a bright illustration while enabled, a darker copy while disabled.
    auto luminance = [](const TBitmap& b) {
        // An unweighted sum of red, green and blue over 70 x 90 = 6300 pixels. It is at most 6300
        // * 765 = 4819500, which fits a long even after the multiplication by 5 below.
        long sum = 0;
        for (int y = 470; y < 560; ++y)
            for (int x = 710; x < 780; ++x) {
                const std::uint32_t p = b.Pixel(x, y);
                sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            }
        return sum;
    };
    int colours = 0;
    std::uint32_t last = 0;
    for (int y = 470; y < 560; ++y)
        for (int x = 710; x < 780; ++x) {
            // This counts changes from one pixel to the next, row after row, not distinct colours.
            // A flat face would give at most 1, from the first pixel against the starting 0.
            colours += enabled.Pixel(x, y) != last;
            last = enabled.Pixel(x, y);
        }
    EXPECT_GT(colours, 200) << "an illustration, not a flat face";
    // The enabled button must be more than a quarter brighter: a disabled sum of 400000 asks for
    // over 500000. Multiplying before dividing keeps the integer division from cutting 5 / 4 down
    // to 1.
    EXPECT_GT(luminance(enabled), luminance(disabled) * 5 / 4);
}

TEST(MainWindow, DispMessageWritesTheScenesThreeLines) {
    test::TempDir dir;
    std::ostringstream out;
    driver::Driver d(dir.Path(), out);
    TVelmora& m = d.Windows().Main();
    // The scene is filled in directly, so the test needs no scenario file. The text goes in as
    // code page 932 and is expected back as UTF-8 in the state line.
    m.Scenes[7].Line1 = Cp932("一行目");
    m.Scenes[7].Line2 = "";
    // The doubled ampersand must come back doubled, since the state is expected to report the
    // caption as it was set.
    m.Scenes[7].Line3 = Cp932("三&&行目");
    m.DispMessage(7);
    d.RunScript({"state"});
    EXPECT_NE(out.str().find("\"Label1\":\"一行目\",\"Label2\":\"\",\"Label3\":\"三&&行目\""),
              std::string::npos)
        << out.str();
}

}  // namespace
