// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-tool play, run as an author runs it: every option taken, the endings
// counted, and the runs that fail named.

#include "tests/tools/author_tools.h"

namespace {

using namespace test;

TEST_F(AuthorTools, PlayTakesEveryOptionAndReachesEveryScene) {
    test::TempDir dir;
    WriteFolder(dir, {"the base story"});
    const ToolResult r = RunTool("play", dir.Path());
    // The second run takes the other branch; the third comes back to the choice
    // that offers itself again, takes its other option, and so ends the chapter.
    EXPECT_EQ(
        r.out,
        Lines({"run 1: RVScn02.txt 24:1", "run 2: RVScn02.txt 24:2 26:1",
               "run 3: RVScn02.txt 24:2 26:2 26:1", "RVScn01.txt: 3 of 3 scenes reached",
               "RVScn02.txt: 36 of 36 scenes reached", "RVScn03.txt: 3 of 3 scenes reached",
               "RVScn04.txt: 3 of 3 scenes reached", "1 ending reached: RVScn04.txt:2", "ok"}));
    EXPECT_EQ(r.status, 0);
}

TEST_F(AuthorTools, PlayCountsTheEndingsTheRunsReach) {
    // The last chapter takes the branches of the second: two ways to its end.
    test::TempDir dir;
    WriteFolder(dir, {"two endings", [](StoryFiles& s) {
                          s.scenes[3] = s.scenes[1];
                          s.last[3] = s.last[1];
                      }});
    const ToolResult r = RunTool("play", dir.Path());
    EXPECT_NE(r.out.find("\n2 endings reached: RVScn04.txt:34, RVScn04.txt:35\nok\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST_F(AuthorTools, PlayReportsErrorBoxesStuckRunsAndScenesNeverReached) {
    struct Case {
        Fault fault;
        std::vector<std::string> lines;  // each found in the output, in this order
    };
    const std::vector<Case> cases = {
        {{"a background that will not load", nullptr, {"RVBg004.jpg"}},
         {"run 1: RVScn02.txt 24:1",
          "run 1: RVScn02.txt:30: error-box velmora | ﾌｧｲﾙ RVBg004.jpg は開けません.",
          "run 1: RVScn02.txt:30: stuck: the step did not move on",
          // The next runs go round the broken branch and finish the story.
          "run 2: RVScn02.txt 24:2 26:1", "run 3: RVScn02.txt 24:2 26:2 26:1",
          "RVScn02.txt: 31 of 36 scenes reached", "RVScn02.txt:30: never reached",
          "RVScn02.txt:34: never reached", "RVScn03.txt: 3 of 3 scenes reached",
          "RVScn04.txt: 3 of 3 scenes reached"}},
        {{"a chapter that loops without end", [](StoryFiles& s) { s.At(4, 2).next = 1; }},
         {"run 1: RVScn02.txt 24:1", "run 1: RVScn04.txt:", "stuck: the chapter went on for",
          "run 3: RVScn02.txt 24:2 26:2 26:1", "run 3: RVScn04.txt:",
          "stuck: the chapter went on for", "RVScn04.txt: 3 of 3 scenes reached"}},
        {{"a missing scenario file", nullptr, {"RVScn03.txt"}},
         {"run 1: RVScn02.txt 24:1",
          "run 1: RVScn03.txt: error-box velmora | ﾌｧｲﾙ RVScn03.txt が見つかりません.",
          "run 1: RVScn03.txt: stuck: the title menu came back before the story's end",
          "RVScn03.txt: cannot be read (I/O error 2: ﾌｧｲﾙ RVScn03.txt が見つかりません)",
          "RVScn04.txt: 0 of 3 scenes reached", "RVScn04.txt:0: never reached"}},
        {{"missing music", nullptr, {"RVMUS03.mid"}},
         {"run 1: RVScn02.txt 24:1", "run 1: RVScn03.txt", "error-box velmora | ",
          "RVScn03.txt: 3 of 3 scenes reached", "RVScn04.txt: 3 of 3 scenes reached"}},
        // Files the reader takes whose scene count is negative hold no scenes.
        {{"a negative scene count", nullptr, {}, {{"RVScn04.txt", "-5\r\n"}}},
         {"run 1: RVScn04.txt", "RVScn03.txt: 3 of 3 scenes reached",
          "RVScn04.txt: 0 of 0 scenes reached"}},
        {{"the lowest scene count", nullptr, {}, {{"RVScn04.txt", "-2147483648\r\n"}}},
         {"run 1: RVScn04.txt", "RVScn03.txt: 3 of 3 scenes reached",
          "RVScn04.txt: 0 of 0 scenes reached"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault.what);
        test::TempDir dir;
        WriteFolder(dir, c.fault);
        const ToolResult r = RunTool("play", dir.Path());
        size_t at = 0;
        for (const std::string& line : c.lines) {
            const size_t found = r.out.find(line, at);
            ASSERT_NE(found, std::string::npos) << "missing, in order: " << line << "\n" << r.out;
            at = found + line.size();
        }
        EXPECT_EQ(r.out.find("\nok\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.status, 1) << r.out;
    }
}

// play keeps each picture it has read and decoded for the whole replay; what
// it prints must be byte for byte what reading every picture at every step,
// as the game does, prints: on the demo, and on a story whose pictures fail
// in each way a step can meet.
TEST_F(AuthorTools, PlayPrintsTheSameWhetherItKeepsPicturesOrNot) {
    test::TempDir broken;
    WriteFolder(broken, {"pictures that fail",
                         nullptr,
                         {},
                         {{"RVBg004.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10)},
                          {"RVSTD02.bmp", "BM too short"}}});
    for (const std::string& dir : {std::string(kDemo), broken.Path()}) {
        SCOPED_TRACE(dir);
        const ToolResult kept = RunTool("play", dir);
        const ToolResult every_step = RunToolWith("play --read-every-step '" + dir + "'");
        EXPECT_EQ(kept.out, every_step.out);
        EXPECT_EQ(kept.status, every_step.status);
        if (dir == broken.Path()) {
            // A failure kept from one run is met again in the next.
            for (const char* seen :
                 {"run 1: RVScn02.txt:30: error-box velmora | Premature end of JPEG file",
                  "run 2: RVScn02.txt:35: error-box velmora | ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です",
                  "run 3: RVScn02.txt:35: error-box velmora | ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です"}) {
                EXPECT_NE(kept.out.find(seen), std::string::npos) << seen << "\n" << kept.out;
            }
        }
    }
}

}  // namespace
