// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The reading comforts: the text history, skipping what was read, reading on
// its own, the picture alone, the mark, the page of keys, and what the game
// keeps of them between runs. Each is played through the driver with the
// keys, wheel and clicks a player uses.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/text.h"
#include "game/Comforts.h"
#include "game/GameWindows.h"
#include "platform/accessible.h"
#include "platform/dialogs.h"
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
ReadingComforts& Comforts(driver::Driver& d) {
    return Main(d).Comforts();
}
std::string Line1(driver::Driver& d) {
    return formats::Utf8FromCp932(Main(d).Label1->Caption());
}

// Four short chapters. The first opens choice 1 (to 35 or 26) after five
// scenes; the others run straight to their end.
struct Story {
    test::TempDir dir;
    test::TempDir keep;  // where the player's files go
    Story() {
        WriteChapterOne("");
        dir.Write("RVScn02.txt", test::ScenarioText(2, {{0, 1, 0, 2, 0, "two-a", "", ""},
                                                        {1, 2, 0, 0, 0, "two-b", "", ""},
                                                        {2, 30000, 0, 0, 0, "two-c", "", ""}}));
        dir.Write("RVScn03.txt", test::ScenarioText(0, {{0, 30000, 0, 1, 0, "three", "", ""}}));
        dir.Write("RVScn04.txt", test::ScenarioText(0, {{0, 30000, 0, 2, 0, "four", "", ""}}));
        test::WriteJpeg(dir.Path() + "/RVTitle.jpg", 0x203040);
        test::WriteTracks(dir.Path());
        test::WriteJpeg(dir.Path() + "/RVBg001.jpg", 0x2040A0);
        test::WriteJpeg(dir.Path() + "/RVBg002.jpg", 0x40A020);
    }
    // third: scene 2's first line, to edit the file as an author would.
    void WriteChapterOne(const std::string& third) {
        dir.Write("RVScn01.txt",
                  test::ScenarioText(40, {{0, 1, 0, 1, 0, "one", "first line", ""},
                                          {1, 2, 0, 0, 0, "two", "", ""},
                                          {2, 3, 0, 0, 0, third.empty() ? "three" : third, "", ""},
                                          {3, 4, 0, 0, 0, "four", "", ""},
                                          {4, 0, 1, 0, 0, "five", "choose", ""},
                                          {26, 27, 0, 2, 0, "home", "", ""},
                                          {27, 30000, 0, 0, 0, "home end", "", ""},
                                          {35, 30000, 0, 2, 0, "light", "", ""}}));
    }
    PlayerFiles Files() const { return {keep.Path() + "/seen", keep.Path() + "/settings"}; }
    std::string Play(test::Session& s) const { return s.Play(dir.Path(), Files()); }
};

// New game, the card clicked, then n more scenes by Tab, each after a tick.
test::Session Read(int scenes) {
    test::Session s;
    s.Do("click Select1").Do("tick").Do("click BitBtn1");
    for (int i = 1; i < scenes; ++i) {
        s.Do("tick").Do("key TVelmora Tab");
    }
    return s;
}

// The whole first chapter up to its choice, read once, so a second play has
// every scene of it seen.
void ReadChapterOne(const Story& story) {
    test::Session s = Read(5);
    s.Check([](driver::Driver& d) { ASSERT_EQ(Main(d).Mode, gmChoice); });
    story.Play(s);
}

// The main window's list items as a screen reader has them: every one, and
// those on the page.
std::vector<std::string> ScreenReaderList(driver::Driver& d, bool on_page_only = false) {
    std::vector<std::string> items;
    for (TControl* c : platform::accessible::ControlsOf(Main(d))) {
        if (platform::accessible::RoleOf(*c) == TAccessibleRole::ListItem &&
            (c->Visible() || !on_page_only)) {
            items.push_back(platform::accessible::NameOf(*c));
        }
    }
    return items;
}

// ---- The history

TEST(History, EveryWayInAndOutLeavesTheGameAsItWas) {
    const char* opens[] = {"wheel TVelmora 300 200 1", "key TVelmora PageUp", "key TVelmora Up"};
    // The button's own place too: a click there closes, it does not step.
    const char* closes[] = {"key TVelmora Escape", "click TVelmora 300 200", "click BitBtn1",
                            "rclick TVelmora 300 200", "wheel TVelmora 300 200 -1"};
    for (const char* open : opens) {
        for (const char* close : closes) {
            Story story;
            test::Session s = Read(3);
            std::string before;
            s.Do("tick").Check([&](driver::Driver& d) { before = d.State(); });
            s.Do(open).Check([&](driver::Driver& d) {
                EXPECT_TRUE(Comforts(d).HistoryOpen()) << open;
                EXPECT_EQ(d.State(), before) << open;
            });
            // Tab, Space and a return to the window while it is open.
            s.Do("key TVelmora Tab").Do("key TVelmora Space").Do("activate TVelmora");
            s.Do(close).Check([&](driver::Driver& d) {
                EXPECT_FALSE(Comforts(d).HistoryOpen()) << open << " / " << close;
                EXPECT_EQ(TPopupMenu::Current(), nullptr) << close << " opened the Exit menu";
                EXPECT_EQ(Main(d).SceneIndex, 3) << open << " / " << close;
                EXPECT_EQ(Main(d).Busy, 0);
                EXPECT_FALSE(d.App().HasPostedMessages()) << "no advance request";
                if (std::string(close) != "click BitBtn1") {
                    EXPECT_EQ(Line1(d), "three");
                }
            });
            // The next click on the button steps exactly once.
            s.Do("tick").Do("click BitBtn1").Do("click BitBtn1").Check([&](driver::Driver& d) {
                EXPECT_EQ(Line1(d), "four") << open << " / " << close;
            });
            story.Play(s);
        }
    }
}

TEST(History, KeepsEachStepAcrossChaptersAndLoadsAndAScreenReaderReadsIt) {
    Story story;
    story.dir.Write("night2.vls", std::string("\x02\0\0\0", 4) + std::string(156, '\0'));
    test::Session s = Read(5);
    // Choice, then the rest of chapter 1, chapters 2 to 4, the game's end, and
    // a load of chapter 2.
    s.Do("click Select2").Do("tick").Do("key TVelmora Tab");
    s.Do("answer no").Do("tick").Do("key TVelmora Tab");
    for (int i = 0; i < 2; ++i) {
        s.Do("tick").Do("key TVelmora Tab");
    }
    s.Do("tick").Do("key TVelmora Tab").Do("answer no");  // chapter 2 ends
    s.Do("tick").Do("key TVelmora Tab").Do("answer no");  // chapter 3's card, its scene, its end
    s.Do("tick").Do("key TVelmora Tab").Do("tick").Do("key TVelmora Tab");  // chapter 4: the end
    s.Do("click Select2").Do("openfile " + story.dir.Path() + "/night2.vls");
    s.Do("tick").Do("wheel TVelmora 300 200 1").Check([](driver::Driver& d) {
        ASSERT_TRUE(Comforts(d).HistoryOpen());
        const std::vector<std::string> all = {
            "第一夜", "one first line", "two",    "three", "four",  "five choose",
            "home",   "home end",       "第二夜", "two-a", "two-b", "two-c",
            "第三夜", "three",          "第四夜", "four",  "第二夜"};
        EXPECT_EQ(ScreenReaderList(d), all);
        // The page holds the newest of them.
        const std::vector<std::string> page = ScreenReaderList(d, true);
        ASSERT_GE(page.size(), 5u);
        EXPECT_TRUE(std::equal(page.rbegin(), page.rend(), all.rbegin()));
    });
    s.Do("key TVelmora Escape").Check([](driver::Driver& d) {
        EXPECT_EQ(Main(d).Mode, gmChapterCard);
        EXPECT_EQ(Main(d).Chapter, 2);
    });
    story.Play(s);
}

TEST(History, KeepsTheLastThousandStepsAndDropsStepsWithoutWords) {
    History h;
    h.AddLines("", "", "");
    EXPECT_TRUE(h.Groups().empty());
    h.AddHeading("card");
    for (int i = 0; i < 1005; ++i) {
        h.AddLines("line " + std::to_string(i), "", "");
    }
    ASSERT_EQ(h.Groups().size(), History::kMaxGroups);
    EXPECT_EQ(h.Groups().front().lines, std::vector<std::string>{"line 5"});
    EXPECT_EQ(h.Groups().back().lines, std::vector<std::string>{"line 1004"});
    h.AddLines("", "b", "");
    EXPECT_EQ(h.Groups().back().lines, (std::vector<std::string>{"", "b"}));
}

TEST(History, ScrollsByWheelArrowsAndPagesAndClosesPastTheNewest) {
    // Thirty scenes of three lines: far more than a page.
    Story story;
    std::vector<SceneSpec> scenes;
    for (int i = 0; i <= 30; ++i) {
        scenes.push_back(
            {i, i < 30 ? i + 1 : 30000, 0, i == 0 ? 1 : 0, 0, "s" + std::to_string(i), "b", "c"});
    }
    story.dir.Write("RVScn01.txt", test::ScenarioText(30, scenes));
    test::Session s = Read(30);
    auto shown = [](driver::Driver& d) {
        // The items on the page: one run of groups ending at the bottom one,
        // all of them inside the window.
        std::vector<int> on_page;
        for (TControl* c : Main(d).Controls()) {
            if (c->Visible() && c->ClassName() == std::string("HistoryItem")) {
                EXPECT_GE(c->Top(), 0);
                EXPECT_LE(c->Top() + c->Height(), 573);
                on_page.push_back(std::stoi(c->Name().substr(11)));
            }
        }
        return on_page;
    };
    s.Do("wheel TVelmora 300 200 1").Check([&](driver::Driver& d) {
        HistoryView& v = Comforts(d).GetHistoryView();
        EXPECT_EQ(v.Bottom(), 30u);  // the card, then 30 scenes
        const std::vector<int> page = shown(d);
        ASSERT_FALSE(page.empty());
        EXPECT_EQ(page.back(), 30);
        EXPECT_EQ(page.back() - page.front() + 1, static_cast<int>(page.size()));
        EXPECT_LT(page.size(), 10u);
    });
    s.Do("wheel TVelmora 300 200 2").Do("key TVelmora Up").Check([](driver::Driver& d) {
        EXPECT_EQ(Comforts(d).GetHistoryView().Bottom(), 27u);
    });
    s.Do("key TVelmora PageUp").Check([&](driver::Driver& d) {
        EXPECT_EQ(static_cast<int>(Comforts(d).GetHistoryView().Bottom()), shown(d).back());
        EXPECT_LT(Comforts(d).GetHistoryView().Bottom(), 27u);
    });
    s.Do("key TVelmora PageDown").Check([](driver::Driver& d) {
        EXPECT_EQ(Comforts(d).GetHistoryView().Bottom(), 27u);
    });
    s.Do("key TVelmora Home").Check([&](driver::Driver& d) { EXPECT_EQ(shown(d).front(), 0); });
    s.Do("key TVelmora End").Check([](driver::Driver& d) {
        EXPECT_EQ(Comforts(d).GetHistoryView().Bottom(), 30u);
    });
    s.Do("key TVelmora Down").Check([](driver::Driver& d) {
        EXPECT_FALSE(Comforts(d).HistoryOpen()) << "Down past the newest closes";
    });
    // A quick turn of three notches opens it and goes back two.
    s.Do("wheel TVelmora 300 200 3").Check([](driver::Driver& d) {
        EXPECT_TRUE(Comforts(d).HistoryOpen());
        EXPECT_EQ(Comforts(d).GetHistoryView().Bottom(), 28u);
    });
    s.Do("wheel TVelmora 300 200 -2").Check([](driver::Driver& d) {
        EXPECT_TRUE(Comforts(d).HistoryOpen()) << "down to the newest, not past it";
        EXPECT_EQ(Comforts(d).GetHistoryView().Bottom(), 30u);
    });
    s.Do("wheel TVelmora 300 200 -1").Check([](driver::Driver& d) {
        EXPECT_FALSE(Comforts(d).HistoryOpen());
        EXPECT_EQ(Main(d).SceneIndex, 30);
    });
    story.Play(s);
}

TEST(History, StaysShutOverAChoiceABoxAndTheTitle) {
    Story story;
    test::Session s;
    s.Do("wheel TVelmora 300 200 1");  // the title menu is up
    s.Do("click Select1").Do("tick").Do("click BitBtn1");
    for (int i = 0; i < 4; ++i) {
        s.Do("tick").Do("key TVelmora Tab");
    }
    s.Do("wheel TVelmora 300 200 1").Do("key TVelmora PageUp").Check([](driver::Driver& d) {
        EXPECT_EQ(Main(d).Mode, gmChoice);
        EXPECT_FALSE(Comforts(d).HistoryOpen());
    });
    // The save question waits for its answer while these come.
    s.Do("click Select1").Do("wheel TVelmora 300 200 1").Check([](driver::Driver& d) {
        EXPECT_EQ(d.App().LoopDepth(), 2) << "the question is open";
        EXPECT_FALSE(Comforts(d).HistoryOpen());
    });
    s.Do("answer no").Check([](driver::Driver& d) { EXPECT_EQ(Main(d).Mode, gmChapterCard); });
    const std::string out = story.Play(s);
    EXPECT_NE(out.find("question"), std::string::npos) << out;
}

// ---- Skipping what was read

TEST(Skip, ASecondPlayRunsThroughWhatWasReadAndStopsAtTheFirstSceneNotSeen) {
    Story story;
    {
        test::Session s = Read(3);  // scenes 0 to 2
        // Kept as the game goes, not only when it ends.
        s.Check([&](driver::Driver&) {
            EXPECT_EQ(SeenScenes(story.Files().seen, story.dir.Path()).Count(), 3u);
        });
        story.Play(s);
    }
    // Another run of the program: the seen scenes were kept.
    test::Session s;
    s.Do("click Select1").Do("tick").Do("keydown TVelmora Control").Do("wait 1000");
    s.Check([](driver::Driver& d) {
        EXPECT_EQ(Line1(d), "three");
        EXPECT_EQ(Main(d).SceneIndex, 3) << "scene 3 was never shown";
        EXPECT_FALSE(Comforts(d).Skipping());
        // Every step skipped went through the engine into the history.
        EXPECT_EQ(Comforts(d).GetHistory().Groups().size(), 4u);
    });
    s.Do("keyup TVelmora Control");
    story.Play(s);
}

TEST(Skip, CtrlHeldFromTheTitleMenuThroughNewGameSkipsFromTheCard) {
    struct Case {
        const char* what;
        std::vector<std::string> before_click;
        bool skips;
    };
    const Case cases[] = {
        {"held through the click", {"keydown TSelction Control"}, true},
        {"let go before the click",
         {"keydown TSelction Control", "keyup TSelction Control"},
         false},
        {"with Shift too", {"keydown TSelction Shift", "keydown TSelction Shift+Control"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Story story;
        story.Play(Read(3).Do("keyup TVelmora Control"));
        test::Session s;
        for (const std::string& command : c.before_click) {
            s.Do(command);
        }
        s.Do("click Select1").Do("wait 1000").Check([&](driver::Driver& d) {
            if (c.skips) {
                EXPECT_EQ(Main(d).SceneIndex, 3) << "skipped to the first scene not seen";
                EXPECT_EQ(Line1(d), "three");
            } else {
                EXPECT_EQ(Main(d).Mode, gmChapterCard) << "no skip without Ctrl alone";
            }
        });
        story.Play(s);
    }
}

TEST(Skip, StepsAtLeastTenTimesASecondWhileCtrlIsHeldAndStopsOnItsRelease) {
    Story story;
    std::vector<SceneSpec> scenes;
    for (int i = 0; i < 60; ++i) {
        scenes.push_back({i, i + 1, 0, i == 0 ? 1 : 0, 0, "s" + std::to_string(i), "", ""});
    }
    scenes.push_back({60, 30000, 0, 0, 0, "last", "", ""});
    story.dir.Write("RVScn01.txt", test::ScenarioText(60, scenes));
    story.Play(*std::make_unique<test::Session>(Read(60)));
    test::Session s;
    int at_release = 0;
    s.Do("click Select1").Do("tick").Do("click BitBtn1").Do("tick");
    s.Do("keydown TVelmora Control").Do("wait 1250").Check([&](driver::Driver& d) {
        // A quarter second to tell Ctrl alone from a chord, then a second.
        EXPECT_GE(Main(d).SceneIndex, 11);
        EXPECT_TRUE(Comforts(d).Skipping());
        EXPECT_TRUE(Comforts(d).MarkShown());
        at_release = Main(d).SceneIndex;
    });
    s.Do("keyup TVelmora Control").Do("wait 1000").Check([&](driver::Driver& d) {
        EXPECT_EQ(Main(d).SceneIndex, at_release);
        EXPECT_FALSE(Comforts(d).Skipping());
        EXPECT_FALSE(Comforts(d).MarkShown());
    });
    story.Play(s);
}

TEST(Skip, StopsByItselfAtAChoiceTheSaveQuestionTheCardAndAnErrorBox) {
    struct Case {
        const char* what;
        bool past_the_choice;  // on through chapter 1's end
        bool answer_ahead;     // the save question answered before it comes
        bool remove_picture;   // the first scene's background is gone
        int mode;
        int scene_index;
        const char* line1;
    };
    const Case cases[] = {
        {"choice", false, false, false, gmChoice, 4, "five"},
        {"save question", true, false, false, gmChapterCard, 0, ""},
        {"title card", true, true, false, gmChapterCard, 0, ""},
        {"error box", false, false, true, gmText, 0, ""},
    };
    for (const Case& c : cases) {
        Story story;
        // Everything read once: chapter 1 by its second option, chapter 2's first scene.
        {
            test::Session s = Read(5);
            s.Do("click Select2").Do("tick").Do("key TVelmora Tab").Do("tick");
            s.Do("key TVelmora Tab").Do("answer no").Do("tick").Do("key TVelmora Tab");
            story.Play(s);
        }
        if (c.remove_picture) {
            std::filesystem::remove(story.dir.Path() + "/RVBg001.jpg");
        }
        test::Session s;
        s.Do("click Select1").Do("tick").Do("keydown TVelmora Control").Do("wait 1000");
        if (c.past_the_choice) {
            // The choice ended that run; Ctrl pressed anew starts the next.
            s.Do("click Select2").Do("keyup TVelmora Control").Do("keydown TVelmora Control");
            if (c.answer_ahead) {
                s.Do("answer no");
            }
            s.Do("wait 1000");
            if (!c.answer_ahead) {
                s.Check([](driver::Driver& d) {
                    EXPECT_FALSE(Comforts(d).Skipping()) << "stopped as the question came";
                });
                s.Do("answer no");
            }
            s.Do("wait 1000");
        }
        s.Check([&](driver::Driver& d) {
            EXPECT_EQ(Main(d).Mode, c.mode) << c.what;
            EXPECT_EQ(Main(d).SceneIndex, c.scene_index) << c.what;
            EXPECT_EQ(Line1(d), c.line1) << c.what;
            EXPECT_FALSE(Comforts(d).Skipping()) << c.what;
        });
        s.Do("keyup TVelmora Control");
        const std::string out = story.Play(s);
        std::istringstream lines(out);
        int errors = 0;
        for (std::string l; std::getline(lines, l);) {
            errors += l.starts_with("error-box") ? 1 : 0;
        }
        EXPECT_EQ(errors, c.remove_picture ? 1 : 0) << c.what << "\n" << out;
    }
}

TEST(Skip, ACtrlChordOrCtrlWheelNeverSkips) {
    Story story;
    ReadChapterOne(story);
    struct Case {
        const char* chord;
        bool display_keys;  // as the program takes them, before the window sees them
    };
    const Case cases[] = {
        {"key TVelmora Ctrl+Plus", true},        {"key TVelmora Ctrl+Plus", false},
        {"wheel TVelmora 300 200 1 Ctrl", true}, {"wheel TVelmora 300 200 1 Ctrl", false},
        {"key TVelmora Ctrl+0", true},           {"key TVelmora Ctrl+H", false},
        {"keydown TVelmora Shift", false}};
    for (const Case& c : cases) {
        const char* chord = c.chord;
        test::Session s;
        s.Check([&](driver::Driver& d) { d.App().SetDisplayKeys(c.display_keys); });
        s.Do("click Select1").Do("tick").Do("click BitBtn1").Do("tick");
        s.Do("keydown TVelmora Control").Do("wait 100").Do(chord).Do("wait 1000");
        s.Check([&](driver::Driver& d) {
            EXPECT_EQ(Main(d).SceneIndex, 1) << chord << " display keys " << c.display_keys;
            EXPECT_FALSE(Comforts(d).Skipping()) << chord;
            EXPECT_FALSE(Comforts(d).HistoryOpen()) << chord;
            EXPECT_FALSE(Comforts(d).TextHidden()) << chord;
        });
        story.Play(s);
    }
}

TEST(Skip, TheSeenScenesOutliveTheRunAndAnEditedLineIsNew) {
    Story story;
    ReadChapterOne(story);
    story.WriteChapterOne("three, rewritten");
    test::Session s;
    s.Do("click Select1").Do("tick").Do("keydown TVelmora Control").Do("wait 1000");
    s.Check([](driver::Driver& d) {
        EXPECT_EQ(Line1(d), "two");
        EXPECT_EQ(Main(d).SceneIndex, 2) << "the rewritten scene was never read";
    });
    s.Do("keyup TVelmora Control");
    story.Play(s);
}

TEST(PlayerFiles, LiveInTheDesktopsFoldersAndAReplayKeepsNone) {
    test::TempDir home;
    const std::string data = home.Path() + "/data", config = home.Path() + "/config";
    struct Env {
        const char* name;
        std::string before;
        bool had;
    };
    std::vector<Env> saved;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v != nullptr ? v : "", v != nullptr});
    }
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const PlayerFiles a = PlayerFiles::ForGameFolder("/games/a");
    EXPECT_TRUE(a.seen.starts_with(data + "/velmora/seen/")) << a.seen;
    EXPECT_EQ(a.settings, config + "/velmora/settings");
    EXPECT_NE(PlayerFiles::ForGameFolder("/games/b").seen, a.seen);
    // Unset or relative: under the home, as the desktop's rules say.
    setenv("XDG_DATA_HOME", "relative", 1);
    unsetenv("XDG_CONFIG_HOME");
    const PlayerFiles h = PlayerFiles::ForGameFolder("/games/a");
    EXPECT_TRUE(h.seen.starts_with(home.Path() + "/.local/share/velmora/seen/")) << h.seen;
    EXPECT_EQ(h.settings, home.Path() + "/.config/velmora/settings");

    // The driver, unless told, keeps nothing: a replay is not a reading.
    Story story;
    test::Session s = Read(3);
    s.Do("key TVelmora BracketRight");
    s.Play(story.dir.Path());
    EXPECT_FALSE(std::filesystem::exists(home.Path() + "/.local"));
    EXPECT_FALSE(std::filesystem::exists(home.Path() + "/.config"));
    for (const Env& e : saved) {
        e.had ? setenv(e.name, e.before.c_str(), 1) : unsetenv(e.name);
    }
}

TEST(Skip, ADamagedSeenFileIsSaidOnceAndCountsNothing) {
    for (const std::string& damage :
         {std::string("not ours\n"), std::string("velmora seen scenes 1\nfolder /x\n12"),
          std::string("velmora seen scenes 1\nfolder /x\nzz00000000000000\n")}) {
        Story story;
        ReadChapterOne(story);
        std::ofstream(story.Files().seen, std::ios::binary) << damage;
        testing::internal::CaptureStderr();
        test::Session s;
        s.Do("click Select1").Do("tick").Do("keydown TVelmora Control").Do("wait 1000");
        s.Check([](driver::Driver& d) {
            EXPECT_EQ(Main(d).Mode, gmChapterCard) << "nothing counts as seen";
        });
        s.Do("keyup TVelmora Control").Do("click BitBtn1");
        story.Play(s);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("damaged"), std::string::npos) << err;
        // The next scene read made it whole again.
        SeenScenes again(story.Files().seen, story.dir.Path());
        EXPECT_EQ(again.Count(), 1u);
    }
}

// ---- Reading on its own

TEST(Auto, StepsAfterTwoSecondsAndEightyMillisecondsACharacterUntilAAgain) {
    Story story;
    test::Session s;
    s.Do("click Select1").Do("tick").Do("click BitBtn1").Do("key TVelmora A");
    // "one" and "first line": 13 characters, 3040 ms.
    s.Do("wait 3000").Check([](driver::Driver& d) {
        EXPECT_EQ(Line1(d), "one");
        EXPECT_TRUE(Comforts(d).MarkShown());
    });
    s.Do("wait 100").Check([](driver::Driver& d) { EXPECT_EQ(Line1(d), "two"); });
    // "two": 2240 ms; a click in between steps at once and starts a new pause.
    s.Do("wait 1500").Do("click BitBtn1").Check([](driver::Driver& d) {
        EXPECT_EQ(Line1(d), "three");
    });
    // "three": 2400 ms.
    s.Do("wait 2300").Check([](driver::Driver& d) { EXPECT_EQ(Line1(d), "three"); });
    s.Do("wait 150").Check([](driver::Driver& d) { EXPECT_EQ(Line1(d), "four"); });
    s.Do("key TVelmora A").Do("wait 10000").Check([](driver::Driver& d) {
        EXPECT_EQ(Line1(d), "four");
        EXPECT_FALSE(Comforts(d).AutoOn());
        EXPECT_FALSE(Comforts(d).MarkShown());
    });
    story.Play(s);
}

TEST(Auto, PausesAtTheChoiceTheQuestionAndTheHistoryAndGoesOnAfter) {
    Story story;
    test::Session s;
    s.Do("click Select1").Do("tick").Do("key TVelmora A").Do("wait 20000");
    s.Check([](driver::Driver& d) {
        EXPECT_EQ(Main(d).Mode, gmChoice);
        EXPECT_EQ(Line1(d), "five");
    });
    s.Do("click Select2").Do("wait 3000").Check([](driver::Driver& d) {
        EXPECT_EQ(Line1(d), "home end");
    });
    s.Do("wait 20000").Check([](driver::Driver& d) {
        EXPECT_EQ(d.App().LoopDepth(), 2) << "the save question waits";
        EXPECT_EQ(Main(d).Chapter, 2);
    });
    // Yes, then the save dialog, which waits as long.
    s.Do("answer yes").Do("wait 20000").Check([](driver::Driver& d) {
        EXPECT_EQ(d.App().LoopDepth(), 2) << "the save dialog waits";
        EXPECT_EQ(Main(d).Mode, gmText);
    });
    s.Do("savefile cancel").Do("wait 2100").Check([](driver::Driver& d) {
        EXPECT_EQ(Main(d).Mode, gmChapterCard) << "a whole pause on the card";
    });
    s.Do("wait 400").Check([](driver::Driver& d) { EXPECT_EQ(Line1(d), "two-a"); });
    s.Do("wait 1000").Do("key TVelmora Up").Do("wait 20000").Check([](driver::Driver& d) {
        EXPECT_EQ(Line1(d), "two-a") << "the history holds it";
    });
    s.Do("key TVelmora Escape").Do("wait 2350").Check([](driver::Driver& d) {
        EXPECT_EQ(Line1(d), "two-a");
    });
    s.Do("wait 100").Check([](driver::Driver& d) { EXPECT_EQ(Line1(d), "two-b"); });
    story.Play(s);
}

TEST(Auto, AStepThatFailsStopsIt) {
    Story story;
    std::filesystem::remove(story.dir.Path() + "/RVBg001.jpg");
    test::Session s;
    s.Do("click Select1").Do("tick").Do("key TVelmora A").Do("wait 20000");
    s.Check([](driver::Driver& d) {
        EXPECT_FALSE(Comforts(d).AutoOn());
        EXPECT_EQ(Main(d).SceneIndex, 0);
        EXPECT_EQ(Main(d).Mode, gmText);
    });
    const std::string out = story.Play(s);
    EXPECT_EQ(out.find("error-box"), out.rfind("error-box")) << "one box, not one a pause\n" << out;
}

TEST(Auto, BracketsShortenAndLengthenThePauseAndTheSettingIsKept) {
    Story story;
    {
        test::Session s;
        s.Do("click Select1").Do("tick").Do("click BitBtn1");
        s.Do("key TVelmora BracketRight").Do("key TVelmora BracketRight");
        s.Do("key TVelmora BracketLeft").Check([](driver::Driver& d) {
            EXPECT_EQ(Comforts(d).AutoPausePercent(), 140);
        });
        story.Play(s);
    }
    std::ifstream in(story.Files().settings);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("auto-pause-percent = 140\n"), std::string::npos) << text.str();
    test::Session s;
    // 13 characters at 140 %: 4256 ms.
    s.Do("click Select1").Do("tick").Do("click BitBtn1").Do("key TVelmora A");
    s.Do("wait 4200").Check([](driver::Driver& d) { EXPECT_EQ(Line1(d), "one"); });
    s.Do("wait 150").Check([](driver::Driver& d) { EXPECT_EQ(Line1(d), "two"); });
    for (int i = 0; i < 12; ++i) {
        s.Do("key TVelmora BracketLeft");
    }
    s.Check([](driver::Driver& d) {
        EXPECT_EQ(Comforts(d).AutoPausePercent(), ReadingComforts::kPausePercents[0]);
    });
    story.Play(s);
}

TEST(Settings, ADamagedFileIsIgnoredWithOneLineAndUnknownKeysAreKept) {
    test::TempDir dir;
    const std::string path = dir.Path() + "/velmora/settings";
    {
        Settings none(path);
        EXPECT_EQ(none.Int(setting::kAutoPausePercent, 100, 25, 400), 100);
        none.SetInt(setting::kAutoPausePercent, 70);
        none.SetBool("window-fullscreen", true);
    }
    Settings kept(path);
    EXPECT_EQ(kept.Int(setting::kAutoPausePercent, 100, 25, 400), 70);
    EXPECT_TRUE(kept.Bool("window-fullscreen", false));
    EXPECT_EQ(kept.Int("window-fullscreen", 5, 0, 9), 5) << "not a number";
    EXPECT_EQ(kept.Int(setting::kAutoPausePercent, 100, 80, 400), 100) << "out of range";

    std::ofstream(path) << "auto-pause-percent = 50\nthis line is no setting\n";
    testing::internal::CaptureStderr();
    Settings damaged(path);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(damaged.Int(setting::kAutoPausePercent, 100, 25, 400), 100);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(":2:"), std::string::npos) << err;
}

// A file where the settings' folder should be: the failure is said once, and
// its line names the settings file once, as the system spells it (a
// configuration folder of Japanese reads as it is).
TEST(Settings, AFileThatCannotBeWrittenIsSaidOnceNamingItOnce) {
    test::TempDir dir;
    for (const std::string& config : {dir.Path(), dir.Path() + "/設定"}) {
        std::filesystem::create_directory(config);
        std::ofstream(config + "/velmora") << "not a folder\n";
        const std::string path = config + "/velmora/settings";
        Settings settings(path);
        testing::internal::CaptureStderr();
        settings.SetInt(setting::kAutoPausePercent, 70);
        settings.SetInt(setting::kAutoPausePercent, 80);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(err.starts_with("velmora: cannot keep the settings: ")) << err;
        const std::size_t at = err.find(path);
        EXPECT_NE(at, std::string::npos) << err;
        EXPECT_EQ(err.find(path, at + 1), std::string::npos) << err;
    }
}

// ---- The picture alone, and the mark

TEST(PictureAlone, HOrAMiddleClickHidesTheTextAndTheNextInputOnlyBringsItBack) {
    const char* hides[] = {"key TVelmora H", "mclick TVelmora 300 200", "mclick TVelmora 740 500"};
    const char* shows[] = {"click TVelmora 300 200", "click BitBtn1", "key TVelmora Tab",
                           "wheel TVelmora 300 200 1", "rclick TVelmora 300 200"};
    for (const char* hide : hides) {
        for (const char* show : shows) {
            Story story;
            test::Session s = Read(2);
            std::string before;
            std::uint32_t text_pixel = 0;
            s.Do("tick").Check([&](driver::Driver& d) {
                before = d.State();
                Main(d).Repaint();
                text_pixel = Main(d).Surface().Pixel(180, 508);
            });
            s.Do(hide).Check([&](driver::Driver& d) {
                EXPECT_TRUE(Comforts(d).TextHidden()) << hide;
                EXPECT_EQ(d.State(), before) << hide;
                Main(d).Repaint();
                // The picture where the line stood, and where the button stood.
                EXPECT_EQ(Main(d).Surface().Pixel(180, 508),
                          Main(d).MainView->Picture().Pixel(180 * 800 / 792, 508 * 600 / 573))
                    << hide;
                EXPECT_NE(Main(d).Surface().Pixel(180, 508), text_pixel);
                EXPECT_EQ(Main(d).Surface().Pixel(740, 500),
                          Main(d).MainView->Picture().Pixel(740 * 800 / 792, 500 * 600 / 573));
            });
            s.Do(show).Check([&](driver::Driver& d) {
                EXPECT_FALSE(Comforts(d).TextHidden()) << hide << " / " << show;
                EXPECT_FALSE(Comforts(d).HistoryOpen()) << show;
                EXPECT_EQ(TPopupMenu::Current(), nullptr) << show;
                EXPECT_EQ(d.State(), before) << hide << " / " << show;
            });
            story.Play(s);
        }
    }
}

TEST(Mark, ShowsOnlyWhileSkipOrAutoRunsAndTakesNoClick) {
    Story story;
    test::Session s = Read(2);
    s.Check([](driver::Driver& d) { EXPECT_FALSE(Comforts(d).MarkShown()); });
    s.Do("key TVelmora A").Check([](driver::Driver& d) {
        EXPECT_TRUE(Comforts(d).MarkShown());
        TControl* mark = Main(d).FindControl("ReadingMark");
        ASSERT_NE(mark, nullptr);
        // Inside the picture, clear of the lines, the card and the button.
        for (TControl* c : {static_cast<TControl*>(Main(d).Label1.get()),
                            static_cast<TControl*>(Main(d).Label6.get()),
                            static_cast<TControl*>(Main(d).BitBtn1.get())}) {
            EXPECT_TRUE(formats::IntersectRects(mark->BoundsRect(), c->BoundsRect()).IsEmpty());
        }
        EXPECT_TRUE(formats::IntersectRects(mark->BoundsRect(), {0, 0, 792, 573}) ==
                    mark->BoundsRect());
    });
    // A right-click on the mark still opens the Exit menu.
    bool menu = false;
    s.Do("rclick TVelmora 765 20").Check([&](driver::Driver&) {
        menu = TPopupMenu::Current() != nullptr;
    });
    s.Do("key TVelmora Escape");
    story.Play(s);
    EXPECT_TRUE(menu);
}

// ---- The page of keys

TEST(Keys, F1ShowsEveryKeyInABoxAndLeavesTheGameAlone) {
    Story story;
    test::Session s = Read(2);
    std::string before;
    s.Do("tick").Check([&](driver::Driver& d) { before = d.State(); });
    s.Do("key TVelmora F1").Check([&](driver::Driver& d) { EXPECT_EQ(d.State(), before); });
    const std::string out = story.Play(s);
    const size_t box = out.find("question velmora | <table");
    ASSERT_NE(box, std::string::npos) << out;
    const std::string page = out.substr(box, out.find('\n', box) - box);
    // In the desktop's language, as the box's own button.
    const std::vector<const char*> english = {
        "Tab",  "Right-click",     "text history", "Ctrl (held)",    "read on its own",
        "[  ]", "H, middle click", "F1",           "F11, Alt+Enter", "Ctrl+wheel"};
    const std::vector<const char*> japanese = {
        "Tab",  "右クリック",    "文章の履歴", "Ctrl (押し続ける)", "自動で読み進める",
        "[  ]", "H、中クリック", "F1"};
    for (const char* words : platform::DesktopSpeaksJapanese() ? japanese : english) {
        EXPECT_NE(page.find(words), std::string::npos) << words << "\n" << page;
    }
}

// ---- With none of these used

// The states after every step of a play with only the game's own inputs, as
// the game gave them before any of the comforts existed (recorded then).
TEST(NoComfortUsed, ARecordedPlayGivesTheSameStateAfterEveryStep) {
    Story story;
    story.dir.Write("night.vls", std::string("\x03\0\0\0", 4) + std::string(156, '\0'));
    std::ifstream recorded(std::string(VELMORA_TESTDATA_DIR) + "/recorded_play/script.txt");
    std::vector<std::string> script;
    for (std::string line; std::getline(recorded, line);) {
        const size_t at = line.find("@DIR@");
        script.push_back(at == std::string::npos ? line : line.replace(at, 5, story.dir.Path()));
    }
    ASSERT_GT(script.size(), 20u);
    std::ostringstream out;
    {
        driver::Driver d(story.dir.Path(), out);
        ASSERT_TRUE(d.RunScript(script)) << out.str();
    }
    std::ifstream expected_file(std::string(VELMORA_TESTDATA_DIR) + "/recorded_play/states.txt");
    std::stringstream expected;
    expected << expected_file.rdbuf();
    std::string got = out.str();
    for (size_t at; (at = got.find(story.dir.Path())) != std::string::npos;) {
        got.replace(at, story.dir.Path().size(), "@DIR@");
    }
    EXPECT_EQ(got, expected.str());
}

}  // namespace
