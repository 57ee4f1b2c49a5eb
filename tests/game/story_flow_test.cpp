// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The story runs: title menu, chapters with pictures and choices, the end of the
// game and the way back to the title, played through the driver.

#include <gtest/gtest.h>

#include "formats/text.h"
#include "game/GameWindows.h"
#include "platform/framework.h"
#include "scenario/ChoiceTable.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"
#include "tools/driver/Driver.h"

namespace {

using test::SceneSpec;

TVelmora& Main(driver::Driver& d) {
    return d.Windows().Main();
}
TSelction& Choice(driver::Driver& d) {
    return d.Windows().Choice();
}
std::string Line1(driver::Driver& d) {
    return formats::Utf8FromCp932(Main(d).Label1->Caption());
}

// Four chapters of a few scenes. Choice targets are the built-in table's:
// 7 -> 5 / 80, 10 -> 40 / 45 / 50, 1 -> 35 / 26, 8 -> 30 / 25.
struct FourChapters {
    test::TempDir dir;
    FourChapters() {
        dir.Write("RVScn01.txt", test::ScenarioText(80, {{0, 1, 0, 1, 0, "一の一", "", ""},
                                                         {1, 0, 7, 0, 1, "一の二", "選ぶ", ""},
                                                         {5, 6, 0, 2, 0, "一の甲", "", ""},
                                                         {80, 6, 0, 0, 2, "一の乙", "", ""},
                                                         {6, 30000, 0, 0, 0, "一の終", "", ""}}));
        dir.Write("RVScn02.txt", test::ScenarioText(50, {{0, 1, 0, 3, 0, "二の一", "", ""},
                                                         {1, 0, 10, 0, 0, "二の二", "", ""},
                                                         {40, 2, 0, 0, 1, "二の甲", "", ""},
                                                         {45, 2, 0, 0, 1, "二の乙", "", ""},
                                                         {50, 2, 0, 0, 2, "二の丙", "", ""},
                                                         {2, 31234, 0, 0, 0, "二の終", "", ""}}));
        dir.Write("RVScn03.txt", test::ScenarioText(35, {{0, 1, 0, 1, 0, "三の一", "", ""},
                                                         {1, 0, 1, 0, 0, "三の二", "", ""},
                                                         {26, 30000, 0, 2, 0, "三の乙", "", ""},
                                                         {35, 30000, 0, 3, 0, "三の甲", "", ""}}));
        dir.Write("RVScn04.txt", test::ScenarioText(30, {{0, 1, 0, 2, 1, "四の一", "", ""},
                                                         {1, 0, 8, 0, 1, "四の二", "", ""},
                                                         {25, 30000, 0, 1, 0, "四の乙", "", ""},
                                                         {30, 30000, 0, 3, 2, "四の甲", "", ""}}));
        test::WriteJpeg(dir.Path() + "/RVTitle.jpg", 0x203040);
        test::WriteTracks(dir.Path());
        test::WriteJpeg(dir.Path() + "/RVBg001.jpg", 0x2040A0);
        test::WriteJpeg(dir.Path() + "/RVBg002.jpg", 0x40A020);
        test::WriteJpeg(dir.Path() + "/rvbg003.JPG", 0xA04020);  // found without regard to case
        test::WriteCharacter(dir.Path() + "/RVSTD01.bmp", 0xF0E0D0, 300, 100, 500, 600);
        test::WriteCharacter(dir.Path() + "/RVSTD02.bmp", 0x102030, 100, 100, 300, 600);
    }
};

// One advance: wait for the button, then click it.
test::Session& Advance(test::Session& s) {
    return s.Do("tick").Do("click BitBtn1");
}

TEST(StoryFlow, FourChaptersFromTheTitleMenuBackToTheTitle) {
    FourChapters game;
    test::Session s;
    s.Check([](driver::Driver& d) {
        EXPECT_EQ(Main(d).Mode, gmTitle);
        EXPECT_TRUE(Choice(d).Visible());
        EXPECT_TRUE(Choice(d).Modal());
        EXPECT_EQ(formats::Utf8FromCp932(Choice(d).Select2->Caption()), "Load Game");
        EXPECT_FALSE(Main(d).BitBtn1->Visible());
        EXPECT_EQ(Main(d).JPEGImage1->Shows(), "RVTitle.jpg");
    });
    s.Do("click Select1").Check([](driver::Driver& d) {
        EXPECT_EQ(Main(d).Mode, gmChapterCard);
        EXPECT_EQ(Main(d).Chapter, 1);
        EXPECT_EQ(Main(d).CurMusic, 1);
        EXPECT_TRUE(Main(d).Label6->Visible());
        EXPECT_EQ(formats::Utf8FromCp932(Main(d).Label6->Caption()), "第一夜");
        EXPECT_FALSE(Main(d).JPEGImage1->Visible());
        EXPECT_EQ(Main(d).MainView->Shows(), "empty");
        EXPECT_EQ(Line1(d), "");
    });
    s.Do("click BitBtn1").Check([](driver::Driver& d) {
        EXPECT_FALSE(Main(d).Label6->Visible());
        EXPECT_EQ(Main(d).MainView->Shows(), "RVBg001.jpg");
        EXPECT_EQ(Line1(d), "一の一");
        EXPECT_EQ(Main(d).SceneIndex, 1);
        EXPECT_EQ(Main(d).Busy, 0);
        EXPECT_FALSE(Main(d).BitBtn1->Enabled());
    });
    // The button rests until the next tick: this click does nothing.
    s.Do("click BitBtn1").Check([](driver::Driver& d) { EXPECT_EQ(Line1(d), "一の一"); });
    Advance(s).Check([](driver::Driver& d) {
        EXPECT_EQ(Main(d).MainView->Shows(), "composite");
        EXPECT_EQ(Main(d).CurChara, 1);
        EXPECT_EQ(Main(d).Mode, gmChoice);
        EXPECT_TRUE(Choice(d).Visible());
        EXPECT_FALSE(Choice(d).Modal());
        EXPECT_EQ(Choice(d).FormStyle(), TFormStyle::StayOnTop);
        EXPECT_EQ(Choice(d).Select1->Caption(), ChoiceRecord(7).OptionText[0]);
        EXPECT_FALSE(Choice(d).Select3->Visible());
        EXPECT_FALSE(Choice(d).Select4->Visible());
    });
    // Advance requests do nothing while the choice is open.
    Advance(s).Check([](driver::Driver& d) { EXPECT_EQ(Line1(d), "一の二"); });
    s.Do("click Select2").Check([](driver::Driver& d) {
        EXPECT_FALSE(Choice(d).Visible());
        EXPECT_EQ(Choice(d).Selected, 2);
        EXPECT_EQ(Line1(d), "一の乙") << "the target is drawn at once";
        EXPECT_EQ(Main(d).CurChara, 2);
        EXPECT_EQ(Main(d).SceneIndex, 6);
        EXPECT_EQ(Main(d).Mode, gmText);
    });
    s.Do("answer no");
    Advance(s).Check([](driver::Driver& d) {
        EXPECT_EQ(Main(d).Chapter, 2);
        EXPECT_EQ(Main(d).Mode, gmChapterCard);
        EXPECT_EQ(formats::Utf8FromCp932(Main(d).Label6->Caption()), "第二夜");
        EXPECT_EQ(Main(d).CurMusic, 2);
        EXPECT_EQ(Main(d).SceneIndex, 0);
    });
    Advance(s).Check(
        [](driver::Driver& d) { EXPECT_EQ(Main(d).MainView->Shows(), "RVBg003.jpg"); });
    Advance(s).Check([](driver::Driver& d) {
        EXPECT_TRUE(Choice(d).Select3->Visible()) << "choice 10 has three options";
        EXPECT_EQ(Choice(d).Select3->Caption(), ChoiceRecord(10).OptionText[2]);
    });
    s.Do("click Select3").Check([](driver::Driver& d) { EXPECT_EQ(Line1(d), "二の丙"); });
    s.Do("answer no");
    Advance(s).Check([](driver::Driver& d) { EXPECT_EQ(Main(d).Chapter, 3); });
    Advance(s);
    // A target whose next number ends the chapter ends it as soon as it is drawn.
    s.Do("answer no");
    Advance(s).Do("click Select1").Check([](driver::Driver& d) {
        EXPECT_EQ(Main(d).Chapter, 4);
        EXPECT_EQ(formats::Utf8FromCp932(Main(d).Label6->Caption()), "第四夜");
    });
    Advance(s).Check([](driver::Driver& d) {
        EXPECT_EQ(Main(d).MainView->Shows(), "composite") << "background and character at once";
    });
    // Option 2 leads to the chapter's last scene, and after the fourth chapter
    // the game ends: no question, the title again with all four commands.
    Advance(s).Do("click Select2").Check([](driver::Driver& d) {
        EXPECT_EQ(Main(d).Mode, gmTitle);
        EXPECT_EQ(Main(d).Chapter, 5);
        EXPECT_EQ(Main(d).CurBack, 0);
        EXPECT_EQ(Main(d).CurChara, 0);
        EXPECT_EQ(Main(d).CurMusic, 0);
        EXPECT_EQ(Main(d).MainView->Shows(), "empty");
        EXPECT_EQ(Main(d).JPEGImage1->Shows(), "RVTitle.jpg");
        EXPECT_TRUE(Main(d).JPEGImage1->Visible());
        EXPECT_TRUE(Choice(d).Modal());
        EXPECT_TRUE(Choice(d).Select4->Visible());
        EXPECT_EQ(formats::Utf8FromCp932(Choice(d).Select1->Caption()), "New Game");
    });
    // A new game draws its first background although it was the last one shown.
    s.Do("click Select1");
    Advance(s).Check(
        [](driver::Driver& d) { EXPECT_EQ(Main(d).MainView->Shows(), "RVBg001.jpg"); });
    const std::string out = s.Play(game.dir.Path());
    EXPECT_EQ(out.find("error-box"), std::string::npos) << out;
    // Three chapter ends asked; the fourth did not.
    size_t questions = 0;
    for (size_t at = out.find("question Orvenne | セーブしますか？"); at != std::string::npos;
         at = out.find("question Orvenne", at + 1)) {
        ++questions;
    }
    EXPECT_EQ(questions, 3u) << out;
}

}  // namespace
