// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The author's aids: starting at a chapter or a scene (--chapter N --scene K),
// and reading the chapter's scenario again to see an edit at once.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "formats/files.h"
#include "formats/text.h"
#include "game/Comforts.h"
#include "game/GameWindows.h"
#include "game/StartPoint.h"
#include "platform/framework.h"
#include "scenario/ChoiceTable.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"
#include "tools/driver/Driver.h"

namespace {

TVelmora& Main(driver::Driver& d) {
    return d.Windows().Main();
}
std::string Line(const TLabel& label) {
    return formats::Utf8FromCp932(label.Caption());
}

// Chapter 2: scenes 0 to 41; 40 shows background 3 and character 1, 41 opens
// choice 7 (options to 5 and 80 in the built-in table).
struct Folder {
    test::TempDir dir;
    std::vector<test::SceneSpec> second = {{0, 1, 0, 1, 0, "二の一", "", ""},
                                           {1, 40, 0, 0, 0, "二の二", "", ""},
                                           {40, 41, 0, 3, 1, "四十", "その二", ""},
                                           {41, 0, 7, 0, 0, "選ぶ", "", ""}};
    Folder() {
        dir.Write("RVScn01.txt", test::ScenarioText(1, {{0, 1, 0, 1, 0, "一の一", "", ""},
                                                        {1, 30000, 0, 2, 0, "一の終", "", ""}}));
        WriteSecond();
        test::WriteJpeg(dir.Path() + "/RVTitle.jpg", 0x203040);
        test::WriteTracks(dir.Path());
        test::WriteJpeg(dir.Path() + "/RVBg001.jpg", 0x2040A0);
        test::WriteJpeg(dir.Path() + "/RVBg002.jpg", 0x40A020);
        test::WriteJpeg(dir.Path() + "/RVBg003.jpg", 0xA04020);
        test::WriteCharacter(dir.Path() + "/RVSTD01.bmp", 0xF0E0D0, 300, 100, 500, 600);
    }
    void WriteSecond() const { dir.Write("RVScn02.txt", test::ScenarioText(90, second)); }
};

TEST(StartOptions, AreReadOnlyWhenGivenAndEachWrongValueIsNamed) {
    struct Case {
        std::vector<std::string> args;
        std::optional<StartPoint> start;
        std::string error;
    };
    const Case cases[] = {
        {{}, std::nullopt, ""},
        // Anything else on the command line is left alone, as it always was.
        {{"-geometry", "10x10", "x"}, std::nullopt, ""},
        {{"--chapter", "3", "--scene", "240"}, StartPoint{3, 240}, ""},
        {{"--scene=0", "--chapter=4"}, StartPoint{4, 0}, ""},
        {{"--chapter", "2"}, StartPoint{2, std::nullopt}, ""},
        {{"--scene", "3"}, std::nullopt, "--scene needs --chapter"},
        {{"--chapter"}, std::nullopt, "--chapter needs a number"},
        {{"--chapter", "0"}, std::nullopt, "--chapter 0: the story's chapters are 1 to 4"},
        {{"--chapter", "5"}, std::nullopt, "--chapter 5: the story's chapters are 1 to 4"},
        {{"--chapter", "two"}, std::nullopt, "--chapter needs a number, not \"two\""},
        {{"--chapter", "1", "--scene", "801"},
         std::nullopt,
         "--scene 801: scenes are numbered 0 to 800"},
        {{"--chapter", "1", "--scene", "-1"},
         std::nullopt,
         "--scene -1: scenes are numbered 0 to 800"},
        {{"--chapter", "1", "--chapter", "2"}, std::nullopt, "--chapter is given twice"},
        {{"--chapter", "1", "x"}, std::nullopt, "unknown argument x"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) {
            joined += a + " ";
        }
        SCOPED_TRACE(joined);
        std::optional<StartPoint> start;
        EXPECT_EQ(ParseStartOptions(c.args, start), c.error);
        ASSERT_EQ(start.has_value(), c.start.has_value());
        if (start) {
            EXPECT_EQ(start->chapter, c.start->chapter);
            EXPECT_EQ(start->scene, c.start->scene);
        }
    }
}

TEST(StartOptions, AScenarioThatCannotStartThereIsNamed) {
    Folder f;
    formats::SetAssetDirectory(f.dir.Path());
    EXPECT_EQ(StartProblem({2, 90}), "");
    EXPECT_EQ(StartProblem({2, 91}), "--scene 91: RVScn02.txt holds scenes 0 to 90");
    EXPECT_EQ(StartProblem({3, std::nullopt}), "--chapter 3: ﾌｧｲﾙ RVScn03.txt が見つかりません");
}

TEST(StartAt, ShowsTheSceneWithItsPictureLinesAndTrackWithoutTheTitleMenu) {
    Folder f;
    test::Session s;
    s.BeforeShow([](driver::Driver& d) {
         Main(d).RequestStart({2, 40});
     })
        .Check([](driver::Driver& d) {
            TVelmora& m = Main(d);
            EXPECT_EQ(m.Chapter, 2);
            EXPECT_EQ(m.Mode, gmText);
            EXPECT_EQ(m.SceneIndex, 41);
            EXPECT_EQ(Line(*m.Label1), "四十");
            EXPECT_EQ(Line(*m.Label2), "その二");
            EXPECT_EQ(m.CurBack, 3);
            EXPECT_EQ(m.CurChara, 1);
            EXPECT_EQ(m.MainView->Shows(), "composite");
            EXPECT_EQ(m.CurMusic, 2);
            EXPECT_FALSE(m.JPEGImage1->Visible());
            EXPECT_TRUE(m.BitBtn1->Visible());
            EXPECT_FALSE(d.Windows().Choice().Visible());
        })
        // The story goes on from there as it would.
        .Do("tick")
        .Do("click BitBtn1")
        .Check([](driver::Driver& d) {
            EXPECT_EQ(Main(d).Mode, gmChoice);
            EXPECT_TRUE(d.Windows().Choice().Visible());
        });
    const std::string out = s.Play(f.dir.Path());
    EXPECT_NE(out.find("mci open RVMUS02.mid"), std::string::npos) << out;
    EXPECT_EQ(out.find("error-box"), std::string::npos) << out;
}

// A scene that keeps the background (or the character) shown before it shows
// what a player coming to it by the shortest way sees.
TEST(StartAt, ASceneKeepingThePictureShowsTheOneTheWayThereLeaves) {
    struct Case {
        std::int32_t scene;
        std::string shows;
        std::int32_t back, chara;
    };
    const Case cases[] = {
        {1, "RVBg001.jpg", 1, 0},   // background 0 after scene 0's background 1
        {41, "RVBg003.jpg", 3, 0},  // character 0 after scene 40's character 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Folder f;
        test::Session s;
        s.BeforeShow([&](driver::Driver& d) {
             Main(d).RequestStart({2, c.scene});
         }).Check([&](driver::Driver& d) {
            TVelmora& m = Main(d);
            EXPECT_EQ(m.MainView->Shows(), c.shows);
            EXPECT_EQ(m.CurBack, c.back);
            EXPECT_EQ(m.CurChara, c.chara);
        });
        const std::string out = s.Play(f.dir.Path());
        EXPECT_EQ(out.find("error-box"), std::string::npos) << out;
    }
}

TEST(StartAt, AChapterAloneStartsAtItsTitleCard) {
    Folder f;
    test::Session s;
    s.BeforeShow([](driver::Driver& d) {
         Main(d).RequestStart({2, std::nullopt});
     })
        .Check([](driver::Driver& d) {
            TVelmora& m = Main(d);
            EXPECT_EQ(m.Mode, gmChapterCard);
            EXPECT_EQ(m.Label6->Caption(), ChapterTitle(2));
            EXPECT_TRUE(m.Label6->Visible());
            EXPECT_FALSE(d.Windows().Choice().Visible());
        })
        .Do("click BitBtn1")
        .Check([](driver::Driver& d) { EXPECT_EQ(Line(*Main(d).Label1), "二の一"); });
    s.Play(f.dir.Path());
}

TEST(StartAt, AScenarioGoneSinceTheCheckIsToldAndTheTitleMenuComes) {
    Folder f;
    test::Session s;
    s.BeforeShow([&](driver::Driver& d) {
         Main(d).RequestStart({2, 1});
         std::remove((f.dir.Path() + "/RVScn02.txt").c_str());
     }).Check([](driver::Driver& d) {
        EXPECT_EQ(Main(d).Mode, gmTitle);
        EXPECT_TRUE(d.Windows().Choice().Visible());
    });
    const std::string out = s.Play(f.dir.Path());
    EXPECT_NE(out.find("error-box velmora | ﾌｧｲﾙ RVScn02.txt が見つかりません"), std::string::npos)
        << out;
}

TEST(ReloadScenario, ShowsTheSceneAgainFromTheFileAsItNowIs) {
    Folder f;
    test::Session s;
    s.BeforeShow([](driver::Driver& d) {
         Main(d).RequestStart({2, 40});
     })
        .Check([&](driver::Driver& d) {
            TVelmora& m = Main(d);
            f.second[2] = {40, 41, 0, 2, 0, "書き直した", "", "三行目"};
            f.WriteSecond();
            m.ReloadScenario();
            EXPECT_EQ(Line(*m.Label1), "書き直した");
            EXPECT_EQ(Line(*m.Label3), "三行目");
            EXPECT_EQ(m.CurBack, 2);
            EXPECT_EQ(m.CurChara, 0);
            EXPECT_EQ(m.MainView->Shows(), "RVBg002.jpg");
            EXPECT_EQ(m.SceneIndex, 41);

            // A file the reader refuses is told; the table and screen stay.
            f.dir.Write("RVScn02.txt", "90\r\n0 1 0 1x 0\r\n");
            const SceneTable before = m.Scenes;
            m.ReloadScenario();
            EXPECT_TRUE(m.Scenes == before);
            EXPECT_EQ(Line(*m.Label1), "書き直した");
            EXPECT_EQ(m.SceneIndex, 41);
        })
        .Do("tick")
        .Do("click BitBtn1")
        .Check([&](driver::Driver& d) {
            // At a choice, the choice comes again as the new table has it.
            TVelmora& m = Main(d);
            ASSERT_EQ(m.Mode, gmChoice);
            f.second[3] = {41, 0, 10, 0, 0, "選び直す", "", ""};
            f.WriteSecond();
            m.ReloadScenario();
            EXPECT_EQ(m.Mode, gmChoice);
            EXPECT_EQ(Line(*m.Label1), "選び直す");
            EXPECT_TRUE(d.Windows().Choice().Visible());
            EXPECT_EQ(d.Windows().Choice().Select3->Caption(), ChoiceRecord(10).OptionText[2]);
        });
    const std::string out = s.Play(f.dir.Path());
    EXPECT_NE(out.find("error-box velmora | 入力値が数値ではありません: RVScn02.txt: 2 行目.\n"),
              std::string::npos)
        << out;
}

TEST(ReloadScenario, F5InTheMainWindowReadsTheFileAgainAndTheHistoryKeepsOneGroupForTheScene) {
    Folder f;
    test::Session s;
    std::size_t groups = 0;
    s.BeforeShow([](driver::Driver& d) {
         Main(d).RequestStart({2, 40});
     })
        .Check([&](driver::Driver& d) {
            groups = Main(d).Comforts().GetHistory().Groups().size();
            f.second[2] = {40, 41, 0, 2, 0, "F5で読み直した", "", ""};
            f.WriteSecond();
        })
        .Do("key TVelmora F5")
        .Check([&](driver::Driver& d) {
            EXPECT_EQ(Line(*Main(d).Label1), "F5で読み直した");
            EXPECT_EQ(Main(d).Busy, 0);
            EXPECT_FALSE(Main(d).BitBtn1->Focused()) << "no advance request";
            const auto& history = Main(d).Comforts().GetHistory().Groups();
            ASSERT_EQ(history.size(), groups) << "the scene's lines replaced, not added";
            EXPECT_EQ(formats::Utf8FromCp932(history.back().lines[0]), "F5で読み直した");
        });
    s.Play(f.dir.Path());
}

TEST(ReloadScenario, DoesNothingAtTheTitleMenu) {
    Folder f;
    test::Session s;
    s.Check([](driver::Driver& d) {
        TVelmora& m = Main(d);
        const SceneTable before = m.Scenes;
        m.ReloadScenario();
        EXPECT_EQ(m.Mode, gmTitle);
        EXPECT_TRUE(m.Scenes == before);
    });
    const std::string out = s.Play(f.dir.Path());
    EXPECT_EQ(out.find("error-box"), std::string::npos) << out;
}

}  // namespace
