// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The step engine's rules: one step per request, pictures reloaded only when
// the numbers change, choices, bad numbers and failed steps.

#include <gtest/gtest.h>

#include <cstdio>

#include "formats/text.h"
#include "game/GameWindows.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"
#include "tools/driver/Driver.h"

namespace {

TVelmora& Main(driver::Driver& d) {
    return d.Windows().Main();
}
std::string Line1(driver::Driver& d) {
    return formats::Utf8FromCp932(Main(d).Label1->Caption());
}

struct Folder {
    test::TempDir dir;
    explicit Folder(const std::vector<test::SceneSpec>& scenes, int last = 20) {
        dir.Write("RVScn01.txt", test::ScenarioText(last, scenes));
        test::WriteJpeg(dir.Path() + "/RVTitle.jpg", 0x101010);
        test::WriteTracks(dir.Path());
        test::WriteJpeg(dir.Path() + "/RVBg001.jpg", 0x2040A0);
        test::WriteJpeg(dir.Path() + "/RVBg002.jpg", 0x40A020);
        test::WriteCharacter(dir.Path() + "/RVSTD03.bmp", 0xF0E0D0, 300, 100, 500, 600);
        test::WriteCharacter(dir.Path() + "/RVSTD04.bmp", 0x802010, 100, 100, 200, 600);
    }
    std::string Path(const char* name) const { return dir.Path() + "/" + name; }
};

// New game, then the first scene drawn.
test::Session StartedGame() {
    test::Session s;
    s.Do("click Select1").Do("tick").Do("click BitBtn1");
    return s;
}

std::vector<test::SceneSpec> Chain(int count) {
    std::vector<test::SceneSpec> scenes;
    for (int i = 0; i < count; ++i) {
        scenes.push_back({i, i + 1 < count ? i + 1 : 30000, 0, i == 0 ? 1 : 0, 0,
                          "scene " + std::to_string(i), "", ""});
    }
    return scenes;
}

TEST(StepEngine, EachRequestCostsOneClickTabOrReturnAndOneTick) {
    Folder f(Chain(8));
    test::Session s = StartedGame();
    s.Check([](driver::Driver& d) { EXPECT_EQ(Line1(d), "scene 0"); });
    // Clicks, keys and returns to the window before the next tick do nothing.
    s.Do("click BitBtn1").Do("key TVelmora Tab").Do("key TVelmora Space").Do("activate TVelmora");
    s.Check([](driver::Driver& d) {
        EXPECT_EQ(Line1(d), "scene 0");
        EXPECT_EQ(Main(d).Busy, 0);
    });
    // Tab focuses the re-enabled button: one request.
    s.Do("tick").Do("key TVelmora Tab").Check([](driver::Driver& d) {
        EXPECT_EQ(Line1(d), "scene 1");
        EXPECT_FALSE(Main(d).BitBtn1->Focused()) << "the request took the focus away";
    });
    // Space and Enter act only on the focused button: here they do nothing.
    s.Do("tick").Do("key TVelmora Space").Do("key TVelmora Enter").Check([](driver::Driver& d) {
        EXPECT_EQ(Line1(d), "scene 1");
    });
    // Coming back from another program with the button enabled and unfocused.
    s.Do("activate TVelmora").Check([](driver::Driver& d) { EXPECT_EQ(Line1(d), "scene 2"); });
    // Many ticks still allow one request per click.
    s.Do("tick 5").Do("click BitBtn1").Do("click BitBtn1").Check([](driver::Driver& d) {
        EXPECT_EQ(Line1(d), "scene 3");
    });
    s.Play(f.dir.Path());
}

TEST(StepEngine, PicturesReloadOnlyWhenTheNumbersChange) {
    // 0: bg1; 1: bg1 + chara 3; 2: chara 0; 3: chara 3 again; 4: same numbers;
    // 5: other chara 4 on the same bg; 6: new bg 2, no chara; 7: bg 0 keeps bg 2.
    Folder f({{0, 1, 0, 1, 0, "a", "", ""},
              {1, 2, 0, 1, 3, "b", "", ""},
              {2, 3, 0, 0, 0, "c", "", ""},
              {3, 4, 0, 0, 3, "d", "", ""},
              {4, 5, 0, 1, 3, "e", "", ""},
              {5, 6, 0, 0, 4, "f", "", ""},
              {6, 7, 0, 2, 0, "g", "", ""},
              {7, 8, 0, 0, 0, "h", "", ""},
              {8, 30000, 0, 0, 0, "i", "", ""}});
    auto shows = [](const char* expected, int chara) {
        return [=](driver::Driver& d) {
            EXPECT_EQ(Main(d).MainView->Shows(), expected) << Line1(d);
            EXPECT_EQ(Main(d).CurChara, chara) << Line1(d);
        };
    };
    test::Session s = StartedGame();
    s.Check(shows("RVBg001.jpg", 0));
    s.Do("tick").Do("click BitBtn1").Check(shows("composite", 3));
    s.Do("tick").Do("click BitBtn1").Check(shows("RVBg001.jpg", 0));
    s.Do("tick").Do("click BitBtn1").Check(shows("composite", 3));
    // Nothing is loaded for scene e: with the files gone, no error appears.
    s.Check([&](driver::Driver&) {
        std::remove(f.Path("RVBg001.jpg").c_str());
        std::remove(f.Path("RVSTD03.bmp").c_str());
    });
    s.Do("tick").Do("click BitBtn1").Check(shows("composite", 3));
    s.Check([&](driver::Driver&) { test::WriteJpeg(f.Path("RVBg001.jpg"), 0x2040A0); });
    s.Do("tick").Do("click BitBtn1").Check(shows("composite", 4));
    s.Do("tick").Do("click BitBtn1").Check(shows("RVBg002.jpg", 0));
    s.Do("tick").Do("click BitBtn1").Check([](driver::Driver& d) {
        EXPECT_EQ(Main(d).CurBack, 2);
        EXPECT_EQ(Line1(d), "h");
    });
    const std::string out = s.Play(f.dir.Path());
    EXPECT_EQ(out.find("error-box"), std::string::npos) << out;
}

TEST(StepEngine, AFailedStepIsReportedAndTheNextClickTriesAgain) {
    Folder f({{0, 1, 0, 1, 0, "a", "", ""}, {1, 30000, 0, 2, 0, "b", "", ""}});
    std::remove(f.Path("RVBg002.jpg").c_str());
    test::Session s = StartedGame();
    s.Do("tick").Do("click BitBtn1").Check([](driver::Driver& d) {
        EXPECT_EQ(Line1(d), "a") << "the lines are not written";
        EXPECT_EQ(Main(d).SceneIndex, 1);
        EXPECT_EQ(Main(d).CurBack, 1);
        EXPECT_EQ(Main(d).Busy, 0);
        EXPECT_EQ(Main(d).MainView->Shows(), "RVBg001.jpg") << "the view keeps its picture";
    });
    s.Check([&](driver::Driver&) { test::WriteJpeg(f.Path("RVBg002.jpg"), 0x40A020); });
    // The retried step draws the scene, then the chapter ends with the question.
    s.Do("tick").Do("click BitBtn1").Check([](driver::Driver& d) {
        EXPECT_EQ(Main(d).CurBack, 2);
    });
    s.Do("answer no");
    const std::string out = s.Play(f.dir.Path());
    EXPECT_NE(out.find("error-box velmora | ﾌｧｲﾙ RVBg002.jpg は開けません.\n"), std::string::npos)
        << out;
}

TEST(StepEngine, NumbersOutsideTheTablesAreReportedNamingTheScene) {
    struct Case {
        std::vector<test::SceneSpec> scenes;
        const char* message;
    };
    const Case cases[] = {
        {{{0, 801, 0, 1, 0, "a", "", ""}}, "RVScn01.txt の場面 0: 次の場面番号 801 は使えません."},
        {{{0, -3, 0, 1, 0, "a", "", ""}}, "RVScn01.txt の場面 0: 次の場面番号 -3 は使えません."},
        {{{0, 0, 15, 1, 0, "a", "", ""}}, "RVScn01.txt の場面 0: 選択肢番号 15 は使えません."},
        {{{0, 0, 0, 1, 0, "a", "", ""}}, "RVScn01.txt の場面 0: 選択肢番号 0 は使えません."},
    };
    for (const Case& c : cases) {
        Folder f(c.scenes, 0);
        test::Session s = StartedGame();
        s.Check([](driver::Driver& d) {
            EXPECT_EQ(Line1(d), "a");
            EXPECT_EQ(Main(d).SceneIndex, 0);
            EXPECT_FALSE(d.Windows().Choice().Visible());
        });
        const std::string out = s.Play(f.dir.Path());
        EXPECT_NE(out.find(std::string("error-box velmora | ") + c.message), std::string::npos)
            << out;
    }
}

TEST(StepEngine, NextOf800ReachesTheLastScene) {
    Folder f({{0, 800, 0, 1, 0, "a", "", ""}, {800, 30000, 0, 0, 0, "last", "", ""}}, 800);
    test::Session s = StartedGame();
    s.Do("answer no").Do("tick").Do("click BitBtn1").Check([](driver::Driver& d) {
        EXPECT_EQ(Main(d).Chapter, 2) << "scene 800 drawn, then its end";
    });
    s.Play(f.dir.Path());
}

TEST(StepEngine, AChoiceClosedByTheWindowSystemStaysWithItsOptionsAndOutline) {
    Folder f({{0, 0, 7, 1, 0, "a", "", ""}, {1, 30000, 0, 0, 0, "b", "", ""}});
    test::Session s = StartedGame();
    s.Do("move TSelction 100 40");  // over option 2: outlined
    s.Do("close TSelction").Do("tick").Do("key TVelmora Tab").Check([](driver::Driver& d) {
        EXPECT_TRUE(d.Windows().Choice().Visible());
        EXPECT_EQ(d.Windows().Main().Mode, gmChoice);
        EXPECT_EQ(d.Windows().Choice().OutlinedOption(), 2);
        EXPECT_TRUE(d.Windows().Choice().Select(2)->Visible());
        EXPECT_EQ(d.Windows().Choice().Selected, 0);
    });
    // The choice still leads on.
    s.Do("click Select1").Check([](driver::Driver& d) {
        EXPECT_FALSE(d.Windows().Choice().Visible());
        EXPECT_EQ(d.Windows().Main().Mode, gmText);
    });
    s.Play(f.dir.Path());
}

TEST(StepEngine, DraggingThePictureMovesTheWindowAndChangesNothingElse) {
    Folder f(Chain(3));
    test::Session s = StartedGame();
    std::string before;
    int left = 0, top = 0;
    s.Do("tick").Check([&](driver::Driver& d) {
        before = d.State();
        left = Main(d).Left();
        top = Main(d).Top();
    });
    // A press and release on the picture or a line, without moving, does
    // nothing; dragging a line or the picture moves the window.
    s.Do("click TVelmora 100 100").Do("click TVelmora 300 505");
    s.Do("drag TVelmora 100 100 60 70").Do("drag TVelmora 300 505 310 525");
    s.Check([&](driver::Driver& d) {
        EXPECT_EQ(d.State(), before);
        EXPECT_EQ(Main(d).Left(), left - 30);
        EXPECT_EQ(Main(d).Top(), top - 10);
    });
    // The shortcut menu opens at the pointer, where the window now is.
    s.Do("rclick TVelmora 100 100").Check([&](driver::Driver&) {
        ASSERT_NE(TPopupMenu::Current(), nullptr);
        EXPECT_EQ(TPopupMenu::Current()->OpenMenuForm()->Left(), left - 30 + 100);
        EXPECT_EQ(TPopupMenu::Current()->OpenMenuForm()->Top(), top - 10 + 100);
    });
    s.Do("key PopupMenu Escape");
    // The button is no handle: a press dragged off it and back still clicks.
    s.Do("drag TVelmora 740 500 740 500").Check([](driver::Driver& d) {
        EXPECT_EQ(Line1(d), "scene 1");
    });
    s.Play(f.dir.Path());
}

TEST(StepEngine, ExitFromTheMenuWhileAChoiceIsOpenEndsTheProgram) {
    Folder f({{0, 0, 7, 1, 0, "a", "", ""}});
    test::Session s = StartedGame();
    s.Check([](driver::Driver& d) { EXPECT_TRUE(d.Windows().Choice().Visible()); });
    s.Do("rclick TVelmora 100 100").Do("menu Exit");
    s.Check([](driver::Driver&) { ADD_FAILURE() << "the program went on after Exit"; });
    s.Play(f.dir.Path());
}

}  // namespace
