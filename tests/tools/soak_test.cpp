// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The soak player: a short run over the demo game, and the faults it must report.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"
#include "tools/soak/Soak.h"

namespace {

std::string Printed(const soak::Report& r) {
    std::ostringstream out;
    soak::PrintReport(r, out);
    return out.str();
}

TEST(SoakMemory, ReadsResidentAndPeakFromTheStatusText) {
    struct Case {
        const char* text;
        long rss_kb, hwm_kb;
    };
    const Case cases[] = {
        {"Name:\tx\nVmPeak:\t  9000 kB\nVmHWM:\t    5120 kB\nVmRSS:\t    4096 kB\n", 4096, 5120},
        {"VmRSS:\t12 kB", 12, -1},                // no peak line, no final newline
        {"VmHWM:\t7 kB\nVmRSS:\t\n", -1, 7},      // an empty value
        {"VmHWM:\t7 MB\nVmRSS:\t3 kB\n", 3, -1},  // a unit other than kB is not guessed at
        {"VmRSSx:\t3 kB\nRssAnon:\t3 kB\n", -1, -1},
    };
    for (const Case& c : cases) {
        const soak::Memory m = soak::ParseStatus(c.text);
        EXPECT_EQ(m.rss_kb, c.rss_kb) << c.text;
        EXPECT_EQ(m.hwm_kb, c.hwm_kb) << c.text;
    }
    const soak::Memory self = soak::ReadMemory();
    EXPECT_GT(self.rss_kb, 0);
    EXPECT_GE(self.hwm_kb, self.rss_kb);
}

TEST(Soak, PlaysTheDemoGameThroughEveryPathWithoutGrowing) {
    soak::Options o;
    o.game_dir = VELMORA_BINARY_DIR "/game";
    o.requests = 1000;
    const soak::Report r = soak::Run(o);
    EXPECT_TRUE(r.Ok()) << Printed(r);
    EXPECT_EQ(r.problem_count, 0) << Printed(r);
    EXPECT_EQ(r.requests, 1000);
    EXPECT_GE(r.full_plays, 1) << Printed(r);
    EXPECT_GT(r.choices, 0) << Printed(r);
    EXPECT_GT(r.saves, 0) << Printed(r);
    EXPECT_GT(r.loads + r.load_cancels, 0) << Printed(r);
    EXPECT_GT(r.option_visits, 0) << Printed(r);
    EXPECT_GT(r.track_ends, 0) << Printed(r);
    ASSERT_GE(r.samples.size(), 2u);
    EXPECT_EQ(r.samples.back().requests, 1000);
}

// Four chapters of three scenes, each with a choice of the built-in table
// (choice 7 leads to 5 or 80), backgrounds 1 and 2 and one character.
struct SmallGame {
    test::TempDir dir;
    explicit SmallGame(bool second_background = true, bool first_chapter = true) {
        for (int c = first_chapter ? 1 : 2; c <= 4; ++c) {
            dir.Write("RVScn0" + std::to_string(c) + ".txt",
                      test::ScenarioText(80, {{0, 1, 0, 1, 0, "始まり", "", ""},
                                              {1, 0, 7, 0, 1, "選ぶ", "", ""},
                                              {5, 30000, 0, 2, 0, "甲", "", ""},
                                              {80, 30000, 0, 1, 0, "乙", "", ""}}));
        }
        test::WriteJpeg(dir.Path() + "/RVTitle.jpg", 0x203040, 80, 60);
        test::WriteJpeg(dir.Path() + "/RVBg001.jpg", 0x2040A0, 80, 60);
        if (second_background) {
            test::WriteJpeg(dir.Path() + "/RVBg002.jpg", 0x40A020, 80, 60);
        }
        test::WriteCharacter(dir.Path() + "/RVSTD01.bmp", 0xF0E0D0, 300, 100, 500, 600);
        test::WriteTracks(dir.Path());
    }
};

TEST(Soak, ReportsTheFaultsOfTheGameItPlays) {
    struct Case {
        const char* name;
        bool second_background, first_chapter;
        size_t leak_per_request;
        bool memory_ok;
        const char* problem;  // a part of the first problem, or nothing
    };
    const Case cases[] = {
        {"healthy", true, true, 0, true, nullptr},
        {"leaking", true, true, 128 * 1024, false, nullptr},
        {"missing picture", false, true, 0, true, "error-box velmora | "},
        // New Game fails every time: no request is ever made, so there is no
        // warm-up to measure against and the run stops as stuck.
        {"no first chapter", true, false, 0, false, "error-box velmora | "},
    };
    for (const Case& c : cases) {
        if (c.leak_per_request > 0 && !soak::kJudgesMemory) {
            continue;  // a leak shows only where resident memory is judged
        }
        SmallGame game(c.second_background, c.first_chapter);
        std::vector<std::vector<char>> leaked;
        soak::Options o;
        o.game_dir = game.dir.Path();
        o.requests = 200;
        if (c.leak_per_request > 0) {
            o.after_request = [&](long) {
                leaked.emplace_back(c.leak_per_request);
                std::memset(leaked.back().data(), 1, leaked.back().size());
            };
        }
        const soak::Report r = soak::Run(o);
        if (soak::kJudgesMemory) {
            EXPECT_EQ(r.MemoryOk(), c.memory_ok) << c.name << "\n" << Printed(r);
        }
        if (c.problem == nullptr) {
            EXPECT_EQ(r.problem_count, 0) << c.name << "\n" << Printed(r);
            EXPECT_GT(r.saves, 0) << c.name << "\n" << Printed(r);
        } else {
            ASSERT_FALSE(r.problems.empty()) << c.name;
            EXPECT_NE(r.problems[0].find(c.problem), std::string::npos) << c.name << "\n"
                                                                        << Printed(r);
        }
        EXPECT_EQ(r.Ok(), (c.memory_ok || !soak::kJudgesMemory) && c.problem == nullptr) << c.name;
        EXPECT_NE(Printed(r).find(r.Ok() ? "soak: ok\n" : "soak: FAILED\n"), std::string::npos);
    }
}

}  // namespace
