// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The title menu's four commands, and a menu closed with nothing picked.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sys/wait.h>

#include <cstdio>
#include <functional>
#include <string>

#include "formats/text.h"
#include "game/GameWindows.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"
#include "tools/driver/Driver.h"

namespace {

// velmora-driver on the demo game in a process of its own, since fontconfig
// is read once, when the toolkit starts; what it prints.
std::string DriveDemo(const std::string& env, const std::string& script) {
    const std::string cmd = "env " + env +
                            " QT_QPA_PLATFORM=offscreen '" VELMORA_BINARY_DIR
                            "/tools/velmora-driver' '" VELMORA_BINARY_DIR "/game' '" +
                            script + "' 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) {
        ADD_FAILURE() << cmd;
        return out;
    }
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) {
        out.append(buf, n);
    }
    EXPECT_EQ(pclose(p), 0) << cmd << "\n" << out;
    return out;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(TitleMenu, WithoutAJapaneseFontOneBoxNamesThePackagesAndTheGamePlaysOn) {
    test::TempDir dir;
    const std::string empty =
        dir.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + dir.Path() +
                                    "/cache</cachedir></fontconfig>\n");
    const std::string script =
        dir.Write("play.txt", "click Select1\ntick\nclick BitBtn1\ntick\nclick BitBtn1\nstate\n");
    const std::string scratch = "HOME='" + dir.Path() + "' XDG_CONFIG_HOME='" + dir.Path() +
                                "/config' XDG_CACHE_HOME='" + dir.Path() + "/cache'";
    const std::string box =
        "error-box velmora | No Japanese font is installed, so the game's text shows as empty "
        "boxes: install the Debian packages fonts-ipafont-gothic and fonts-ipafont-mincho (sudo "
        "apt install fonts-ipafont-gothic fonts-ipafont-mincho).\n";

    const std::string without = DriveDemo(scratch + " FONTCONFIG_FILE='" + empty + "'", script);
    EXPECT_EQ(Count(without, box), 1u) << without;
    EXPECT_EQ(without.find("error-box"), without.find(box)) << "no other box:\n" << without;
    EXPECT_LT(without.find(box), without.find("mci open RVMUS00.mid")) << "told at start-up";
    // The story went on as it does with the fonts: two steps into chapter 1.
    const std::string with = DriveDemo(scratch, script);
    EXPECT_EQ(with.find("error-box"), std::string::npos) << with;
    auto state = [](const std::string& out) { return out.substr(out.rfind("\n{\"Chapter\":1,")); };
    ASSERT_NE(with.rfind("\n{\"Chapter\":1,"), std::string::npos) << with;
    ASSERT_NE(without.rfind("\n{\"Chapter\":1,"), std::string::npos) << without;
    EXPECT_EQ(state(without), state(with));
}

// Do and Check line up the steps on the session, and Play runs them against the given folder.
// Closing TSelction picks no command, so the game has to stay in gmTitle and bring the menu back
// modally, or the player would have nothing left to choose from.
TEST(TitleMenu, ClosedWithNothingPickedItShowsItselfAgain) {
    test::TempDir dir;
    test::Session s;
    s.Do("close TSelction").Check([](driver::Driver& d) {
        EXPECT_TRUE(d.Windows().Choice().Visible());
        EXPECT_TRUE(d.Windows().Choice().Modal());
        EXPECT_EQ(d.Windows().Main().Mode, gmTitle);
    });
    s.Play(dir.Path());
}

TEST(TitleMenu, ExitEndsTheProgram) {
    test::TempDir dir;
    test::Session s;
    // This check passes by not being reached: a program that went on to the step after the click
    // would run the lambda and record a failure.
    s.Do("click Select4").Check([](driver::Driver&) { ADD_FAILURE() << "the program went on"; });
    s.Play(dir.Path());
}

// The folder is left empty, so New Game finds no RVScn01.txt. Chapter still reads 1 after the
// failure while Mode is back at gmTitle, so Mode is what tells whether a game is running.
TEST(TitleMenu, AMissingFirstChapterLeavesTheTitleWithTheMenuAgain) {
    test::TempDir dir;
    test::Session s;
    s.Do("click Select1").Check([](driver::Driver& d) {
        EXPECT_EQ(d.Windows().Main().Mode, gmTitle);
        EXPECT_EQ(d.Windows().Main().Chapter, 1);
        EXPECT_TRUE(d.Windows().Main().JPEGImage1->Visible());
        EXPECT_TRUE(d.Windows().Choice().Modal());
    });
    const std::string out = s.Play(dir.Path());
    EXPECT_NE(out.find("error-box velmora | ﾌｧｲﾙ RVScn01.txt が見つかりません."), std::string::npos)
        << out;
}

// At a chapter's end the next chapter cannot start: as for New Game, the
// error, then the title menu, in the state it always has, from which a new
// game starts as usual.
TEST(TitleMenu, AChapterThatCannotStartAtAChapterEndLeadsBackToTheTitleMenu) {
    struct Case {
        const char* what;
        std::function<void(const test::TempDir&)> make_chapter_two;
        const char* error;
    };
    const Case cases[] = {
        {"missing", [](const test::TempDir&) {}, "ﾌｧｲﾙ RVScn02.txt が見つかりません."},
        {"refused", [](const test::TempDir& d) { d.Write("RVScn02.txt", "900\r\n"); },
         "場面が多すぎます (最後の場面番号 900 が 800 を超えています): RVScn02.txt."},
        {"a FIFO",
         [](const test::TempDir& d) { mkfifo((d.Path() + "/RVScn02.txt").c_str(), 0666); },
         "ﾌｧｲﾙ RVScn02.txt は通常のﾌｧｲﾙではありません."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        dir.Write("RVScn01.txt", test::ScenarioText(0, {{0, 30000, 0, 1, 1, "end", "", ""}}));
        c.make_chapter_two(dir);
        test::WriteJpeg(dir.Path() + "/RVTitle.jpg", 0x101010);
        test::WriteJpeg(dir.Path() + "/RVBg001.jpg", 0x2040A0);
        test::WriteCharacter(dir.Path() + "/RVSTD01.bmp", 0xF0E0D0, 300, 100, 500, 600);
        test::WriteTracks(dir.Path());
        test::Session s;
        s.Do("click Select1").Do("tick").Do("click BitBtn1").Do("answer no");
        s.Check([](driver::Driver& d) {
            const TVelmora& m = d.Windows().Main();
            EXPECT_EQ(m.Mode, gmTitle);
            EXPECT_EQ(m.CurBack, 0);
            EXPECT_EQ(m.CurChara, 0);
            EXPECT_EQ(m.CurMusic, 0);
            EXPECT_EQ(m.MainView->Shows(), "empty");
            EXPECT_TRUE(m.JPEGImage1->Visible());
            EXPECT_EQ(m.JPEGImage1->Shows(), "RVTitle.jpg");
            EXPECT_FALSE(m.BitBtn1->Visible());
            EXPECT_FALSE(m.Label6->Visible());
            EXPECT_EQ(m.Label1->Caption(), "");
            EXPECT_TRUE(d.Windows().Choice().Modal()) << "the title menu is back";
            EXPECT_TRUE(d.Windows().Choice().Select4->Visible());
        });
        s.Do("click Select1").Check([](driver::Driver& d) {
            EXPECT_EQ(d.Windows().Main().Mode, gmChapterCard);
            EXPECT_EQ(d.Windows().Main().Chapter, 1);
        });
        const std::string out = s.Play(dir.Path());
        EXPECT_NE(out.find(std::string("error-box velmora | ") + c.error), std::string::npos)
            << out;
    }
}

}  // namespace
