// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The game's zoom and fullscreen are kept for the next start, in the
// player's settings file beside the reading comforts' settings.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/GameWindows.h"
#include "game/PlayerFiles.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"
#include "tools/driver/Driver.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DisplaySettings, FullscreenIsKeptForTheNextStartAndAZoomThatNoLongerFitsIsLowered) {
    test::TempDir dir, keep;
    test::WriteTracks(dir.Path());
    test::WriteJpeg(dir.Path() + "/RVTitle.jpg", 0x2040A0);
    const PlayerFiles files{keep.Path() + "/seen", keep.Path() + "/settings"};
    { std::ofstream(files.settings) << "auto-pause-percent = 70\nzoom = 3\n"; }
    {
        test::Session s;
        // 3x no longer fits this 800 x 800 screen: the largest that does.
        s.Check([](driver::Driver& d) {
            EXPECT_EQ(d.App().Zoom(), 1);
            EXPECT_FALSE(d.App().Fullscreen());
        });
        s.Do("key TSelction F11").Check([](driver::Driver& d) {
            EXPECT_TRUE(d.App().Fullscreen()) << "the title menu holds the keys; F11 works there";
        });
        s.Play(dir.Path(), files);
    }
    EXPECT_NE(Read(files.settings).find("fullscreen = true\n"), std::string::npos)
        << Read(files.settings);
    EXPECT_NE(Read(files.settings).find("auto-pause-percent = 70\n"), std::string::npos)
        << "the reading comforts' setting stays";
    {
        test::Session s;
        s.Check([](driver::Driver& d) { EXPECT_TRUE(d.App().Fullscreen()); });
        s.Do("key TSelction Alt+Enter").Check([](driver::Driver& d) {
            EXPECT_FALSE(d.App().Fullscreen());
        });
        s.Play(dir.Path(), files);
    }
    EXPECT_NE(Read(files.settings).find("fullscreen = false\n"), std::string::npos)
        << Read(files.settings);
    EXPECT_NE(Read(files.settings).find("zoom = 1\n"), std::string::npos) << Read(files.settings);
}

}  // namespace
