// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The game on a screen scaled by two:
// every game pixel is a crisp 2 x 2 square of device pixels, while layout,
// hit-testing and hover stay the unscaled ones.

#include <gtest/gtest.h>

#include "game/GameWindows.h"
#include "platform/automation.h"
#include "platform/framework.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"
#include "tools/driver/Driver.h"

#include <cstdio>
#include <cstdlib>
#include <string>

void SetTestProgramEnvironment() {
    setenv("QT_SCALE_FACTOR", "2", 1);
    // A screen the scaled game fits on: 2560 x 1600 device pixels.
    static const std::string config = [] {
        const std::string path = std::string(VELMORA_BINARY_DIR) + "/scaled-screen.json";
        if (FILE* f = std::fopen(path.c_str(), "w")) {
            std::fputs(R"({"screens": [{"name": "scaled", "x": 0, "y": 0, "width": 2560,)"
                       R"( "height": 1600, "logicalDpi": 96, "logicalBaseDpi": 96}]})",
                       f);
            std::fclose(f);
        }
        return "offscreen:configfile=" + path;
    }();
    setenv("QT_QPA_PLATFORM", config.c_str(), 1);
}

namespace {

// Device pixels that are not the game pixel they show, each counted once.
int PixelsOffTheirSquare(const TBitmap& device, const TBitmap& game, int k) {
    int off = 0;
    for (int y = 0; y < device.Height(); ++y) {
        for (int x = 0; x < device.Width(); ++x) {
            off += device.Pixel(x, y) != game.Pixel(x / k, y / k);
        }
    }
    return off;
}

TEST(ScaledScreen, TheGameIsDrawnInWholeSquaresAndClicksLandOnTheUnscaledLayout) {
    test::TempDir dir;
    test::WriteTracks(dir.Path());
    test::WriteJpeg(dir.Path() + "/RVTitle.jpg", 0x2040A0);
    test::Session s;
    s.Check([](driver::Driver& d) {
        TVelmora& main = d.Windows().Main();
        EXPECT_EQ(main.ClientWidth(), 792) << "the layout is the unscaled one";
        const platform::automation::WindowFacts f = platform::automation::DescribeWindow(&main);
        EXPECT_EQ(f.device_width, 1584);
        EXPECT_EQ(f.device_height, 1146);
        main.Repaint();
        const TBitmap shot = platform::automation::GrabWindow(&main);
        ASSERT_EQ(shot.Width(), 1584);
        ASSERT_EQ(shot.Height(), 1146);
        EXPECT_EQ(PixelsOffTheirSquare(shot, main.Surface(), 2), 0);

        TSelction& menu = d.Windows().Choice();
        menu.Repaint();
        const TBitmap menu_shot = platform::automation::GrabWindow(&menu);
        ASSERT_EQ(menu_shot.Width(), 626);
        EXPECT_EQ(PixelsOffTheirSquare(menu_shot, menu.Surface(), 2), 0);
    });
    // Hover: the pointer over option 2, through the scaled window, outlines it.
    s.Do("move TSelction 150 40").Check([](driver::Driver& d) {
        EXPECT_TRUE(d.Windows().Choice().Frames[1][0]->Visible());
        EXPECT_FALSE(d.Windows().Choice().Frames[0][0]->Visible());
    });
    // On the row shared by options 3 and 4 the pointer is over option 4; one
    // row above it, over option 3, which opens the option window.
    s.Do("click TSelction 150 79").Check([](driver::Driver& d) {
        EXPECT_TRUE(d.Windows().Options().Visible());
        const platform::automation::WindowFacts f =
            platform::automation::DescribeWindow(&d.Windows().Options());
        EXPECT_EQ(f.device_width % 2, 0);
    });
    s.Do("click CheckBox1").Check([](driver::Driver& d) {
        EXPECT_EQ(d.Windows().Main().MusicOn, 0) << "the click reached the box";
    });
    s.Play(dir.Path());
}

}  // namespace
