// The author's tools, run as an author runs them: velmora-tool check and
// velmora-tool play on small game folders written here with one fault each, and
// on the demo game.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/text.h"
#include "platform/textlayout.h"
#include "scenario/SceneTable.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"

namespace {

// Both paths are joined at compile time from VELMORA_BINARY_DIR, which the build must define as a
// string literal.
const char kTool[] = VELMORA_BINARY_DIR "/tools/velmora-tool";
const char kDemo[] = VELMORA_BINARY_DIR "/game";

struct ToolResult {
    // Stays -1 when the tool could not be started or did not exit by itself; an exit status is
    // never negative, so the two cannot be confused.
    int status = -1;
    std::string out;
};

// Runs one tool command on one folder and returns its standard output and exit status. The command
// goes to the shell as it is, while the folder stands in single quotes, so a path with spaces
// stays one argument but a path must not hold a single quote. Error output is dropped and never
// reaches the comparisons.
ToolResult RunTool(const std::string& command, const std::string& dir) {
    const std::string cmd = std::string(kTool) + " " + command + " '" + dir + "' 2>/dev/null";
    ToolResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) {
        return r;
    }
    char buf[4096];
    // Reads until the tool closes its output. Calling pclose earlier would cut the text short and
    // could end the tool by SIGPIPE.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) {
        r.out.append(buf, n);
    }
    const int status = pclose(p);
    // WEXITSTATUS means something only after a normal exit; a tool ended by a signal gives -1 and
    // so matches no expected status.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Joins expected lines into the form the tool prints, with a newline after the last one too. An
// empty list gives an empty string, not "ok", so a passing folder is handled apart.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += l + "\n";
    }
    return out;
}

// Four short chapters that pass both tools. Chapter 2 holds the branches:
//   0 .. 24, choice 8 at 24: option 1 -> 30 .. 34 (end), option 2 -> 25;
//   25 -> 27 -> 28 -> 29 -> 26, choice 1 at 26: option 1 -> 35 (end),
//   option 2 -> 26 again.
// Chapter 1 ends on background 2, chapter 2 on 3 or on 2 with character 2,
// chapter 3 on 2 with character 1; each next chapter opens on another one.
struct StoryFiles {
    // The last scene index of each chapter, not the count: 35 stands for 36 scenes. It is kept
    // apart from the scene list, so a test that adds a scene at the end must raise it as well.
    std::array<int, 4> last{2, 35, 2, 2};
    // The order within a chapter is not the order of the indexes: in chapter 2, scene 26 stands
    // after 29. Look scenes up through At, not by position.
    std::array<std::vector<test::SceneSpec>, 4> scenes;

    StoryFiles() {
        // Each row gives index, next, choice, back and chara, then the three message lines.
        scenes[0] = {{0, 1, 0, 1, 0, "一の一", "", ""},
                     {1, 2, 0, 1, 1, "一の二", "", ""},
                     {2, 30000, 0, 2, 0, "一の終", "", ""}};
        scenes[1] = {{0, 1, 0, 1, 0, "二の一", "", ""}};
        // Scenes 1 to 23 form a straight run to the choice at 24. They name no background, so the
        // one from scene 0 stays.
        for (int i = 1; i <= 23; ++i) {
            scenes[1].push_back({i, i + 1, 0, 0, 0, "", "", ""});
        }
        for (const test::SceneSpec& s :
             std::vector<test::SceneSpec>{{24, 0, 8, 0, 1, "分かれ道", "", ""},
                                          {25, 27, 0, 2, 1, "", "", ""},
                                          {27, 28, 0, 0, 1, "", "", ""},
                                          {28, 29, 0, 0, 1, "", "", ""},
                                          {29, 26, 0, 0, 1, "", "", ""},
                                          {26, 0, 1, 0, 1, "もう一度", "", ""},
                                          {30, 31, 0, 4, 0, "", "", ""},
                                          {31, 32, 0, 0, 0, "", "", ""},
                                          {32, 33, 0, 0, 0, "", "", ""},
                                          {33, 34, 0, 0, 0, "", "", ""},
                                          {34, 30000, 0, 3, 0, "二の終", "", ""},
                                          {35, 30000, 0, 2, 2, "二の終", "", ""}}) {
            scenes[1].push_back(s);
        }
        scenes[2] = {{0, 1, 0, 1, 0, "三の一", "", ""},
                     {1, 2, 0, 0, 0, "三の二", "", ""},
                     {2, 30000, 0, 2, 1, "三の終", "", ""}};
        scenes[3] = {{0, 1, 0, 3, 0, "四の一", "", ""},
                     {1, 2, 0, 0, 2, "四の二", "", ""},
                     {2, 30000, 0, 1, 0, "", "", ""}};  // the game's last scene shows no lines
    }

    // Finds a scene by chapter, counted from 1, and by index, adding a blank one when there is
    // none. The reference holds only until another scene is added to the same chapter, since
    // push_back may move the list. Adding a scene leaves last as it is.
    test::SceneSpec& At(int chapter, int index) {
        for (test::SceneSpec& s : scenes[static_cast<size_t>(chapter - 1)]) {
            if (s.index == index) {
                return s;
            }
        }
        scenes[static_cast<size_t>(chapter - 1)].push_back({index, 0, 0, 0, 0, "", "", ""});
        return scenes[static_cast<size_t>(chapter - 1)].back();
    }

    // Writes every file the base story needs: four scenarios, backgrounds 1 to 4, the title
    // picture, characters 1 and 2, and the music. Background 4 is used by scene 30 of chapter 2
    // alone, and character 2 by two scenes, which is why removing them gives one report and two.
    void Write(const test::TempDir& dir) const {
        for (int c = 1; c <= 4; ++c) {
            dir.Write(ScenarioFileName(c), test::ScenarioText(last[static_cast<size_t>(c - 1)],
                                                              scenes[static_cast<size_t>(c - 1)]));
        }
        // Small pictures: nothing here depends on their size.
        const std::uint32_t colours[] = {0x2040A0, 0x40A020, 0xA04020, 0x808080};
        for (int b = 1; b <= 4; ++b) {
            // b stays a single digit, so the fixed zeros give the same names as
            // BackgroundFileName: RVBg001.jpg to RVBg004.jpg.
            test::WriteJpeg(dir.Path() + "/RVBg00" + std::to_string(b) + ".jpg", colours[b - 1], 80,
                            60);
        }
        test::WriteJpeg(dir.Path() + "/RVTitle.jpg", 0x203040, 80, 60);
        test::WriteCharacter(dir.Path() + "/RVSTD01.bmp", 0xF0E0D0, 300, 100, 500, 600);
        test::WriteCharacter(dir.Path() + "/RVSTD02.bmp", 0x102030, 100, 100, 300, 600);
        test::WriteTracks(dir.Path());
    }
};

// A game folder from the base story with one change.
struct Fault {
    // Shown by SCOPED_TRACE, to tell which case of a table failed.
    const char* what = "";
    // Changes the story before any file is written; null leaves the base story as it is.
    std::function<void(StoryFiles&)> edit = nullptr;
    // Names of files to delete from the finished folder; each must exist.
    std::vector<std::string> remove = {};
    std::vector<std::pair<std::string, std::string>> replace = {};  // file name, contents
};

// Applies a fault in a fixed order: edit the story, write it, delete files, then write
// replacements. A case can therefore delete a picture and put it back under another spelling. The
// function must keep returning void, because ASSERT_EQ leaves it with a plain return.
void WriteFolder(const test::TempDir& dir, const Fault& f) {
    StoryFiles story;
    if (f.edit) {
        f.edit(story);
    }
    story.Write(dir);
    for (const std::string& name : f.remove) {
        ASSERT_EQ(std::remove((dir.Path() + "/" + name).c_str()), 0) << name;
    }
    for (const auto& [name, contents] : f.replace) {
        dir.Write(name, contents);
    }
}

class AuthorTools : public testing::Test {
protected:
    void SetUp() override {
        // popen starts a shell, so a missing tool would not make it fail; the shell would only
        // exit with 127. Failing here keeps gtest from running the test body and names the real
        // cause.
        ASSERT_EQ(access(kTool, X_OK), 0) << kTool << " must be built before these tests";
    }
};

// Compares the whole output, so an extra line, a missing one or a different order fails the case.
// A folder that passes prints "ok" and exits with 0; one with faults exits with 1.
TEST_F(AuthorTools, CheckReportsEachFaultOnItsOwnLine) {
    struct Case {
        Fault fault;
        std::vector<std::string> report;  // empty: the folder passes
    };
    // In chapter 2, a next number that leads nowhere gives two reports: one at the scene, one at
    // the option of choice 8 leading into that branch. The other branch still ends the chapter.
    // Chapter 1 has no branches, so the same change at its scene 1 also leaves scene 2 unreached
    // and the chapter without an end. The values sit on the borders: 801 is the first index past
    // the table, 29999 the last number below a chapter end.
    const std::vector<Case> cases = {
        {{"the base story"}, {}},
        {{"a next number below 0", [](StoryFiles& s) { s.At(2, 34).next = -5; }},
         {"RVScn02.txt:24: option 1 of choice 8 leads to scene 30, from which the chapter "
          "never ends",
          "RVScn02.txt:34: next scene -5 is outside the scene table (0 to 800)"}},
        {{"a next number past the table", [](StoryFiles& s) { s.At(1, 1).next = 801; }},
         {"RVScn01.txt:0: no way from the first scene leads to the chapter's end",
          "RVScn01.txt:1: next scene 801 is outside the scene table (0 to 800)",
          "RVScn01.txt:2: never reached from scene 0"}},
        {{"the last number below a chapter end", [](StoryFiles& s) { s.At(2, 35).next = 29999; }},
         {"RVScn02.txt:24: option 2 of choice 8 leads to scene 25, from which the chapter "
          "never ends",
          "RVScn02.txt:35: next scene 29999 is outside the scene table (0 to 800)"}},
        {{"a next number beyond the file", [](StoryFiles& s) { s.At(2, 34).next = 36; }},
         {"RVScn02.txt:24: option 1 of choice 8 leads to scene 30, from which the chapter "
          "never ends",
          "RVScn02.txt:34: next scene 36 is beyond the file's last scene 35"}},
        {{"a choice number outside the table",
          [](StoryFiles& s) {
              // The scene ended the chapter through 30000; with next at 0 it can go on only
              // through its choice.
              s.At(1, 2).next = 0;
              // The first number past the 14 records of the choice table.
              s.At(1, 2).choice = 15;
          }},
         {"RVScn01.txt:0: no way from the first scene leads to the chapter's end",
          "RVScn01.txt:2: choice number 15 is not one of the 14 choices"}},
        {{"a choice target beyond the file", [](StoryFiles& s) { s.last[1] = 34; }},
         {"RVScn02.txt:24: option 2 of choice 8 leads to scene 25, from which the chapter "
          "never ends",
          "RVScn02.txt:26: option 1 of choice 1 leads to scene 35, beyond the file's last "
          "scene 34"}},
        {{"a scene no play reaches",
          [](StoryFiles& s) {
              // Raised along with the added scene, so that the file counts it. Scene 2 still ends
              // the chapter, so nothing leads to scene 3.
              s.last[3] = 3;
              s.At(4, 3) = {3, 30000, 0, 1, 0, "", "", ""};
          }},
         {"RVScn04.txt:3: never reached from scene 0"}},
        {{"words on the game's last scene", [](StoryFiles& s) { s.At(4, 2).line2 = "おわり"; }},
         {"RVScn04.txt:2: the game ends as soon as this scene is drawn: its lines are never "
          "seen"}},
        {{"a branch that loops without end", [](StoryFiles& s) { s.At(2, 34).next = 30; }},
         {"RVScn02.txt:24: option 1 of choice 8 leads to scene 30, from which the chapter "
          "never ends"}},
        {{"a first scene without a background", [](StoryFiles& s) { s.At(3, 0).back = 0; }},
         {"RVScn03.txt:0: the first scene names no background: after the chapter card it "
          "would show an empty or an earlier picture"}},
        {{"a first scene on the background one branch of the previous chapter ends on",
          [](StoryFiles& s) { s.At(3, 0).back = 3; }},
         {"RVScn03.txt:0: the first scene opens on background 3 with no character, as "
          "RVScn02.txt can end: after the chapter card it would draw nothing"}},
        {{"a previous chapter ending on a background kept from an earlier scene",
          [](StoryFiles& s) { s.At(1, 2).back = 0; }},
         {"RVScn02.txt:0: the first scene opens on background 1 with no character, as "
          "RVScn01.txt can end: after the chapter card it would draw nothing"}},
        {{"the previous chapter's background with another character",
          [](StoryFiles& s) {
              // Scene 2 then keeps background 1 from scene 1, the one chapter 2 opens on. That
              // alone is the fault of the case before; the character set next makes the two
              // pictures differ, so this folder passes.
              s.At(1, 2).back = 0;
              s.At(2, 0).chara = 2;
          }},
         {}},
        {{"a missing background", nullptr, {"RVBg004.jpg"}},
         {"RVScn02.txt:30: background RVBg004.jpg is missing"}},
        {{"a missing character", nullptr, {"RVSTD02.bmp"}},
         {"RVScn02.txt:35: character RVSTD02.bmp is missing",
          "RVScn04.txt:1: character RVSTD02.bmp is missing"}},
        {{"a picture named in other letter case",
          nullptr,
          {"RVBg001.jpg"},
          {{"rvbg001.JPG", std::string("\xFF\xD8\xFF\xD9", 4)}}},
         {}},
        {{"missing music", nullptr, {"RVMUS00.mid", "RVMUS03.mid"}},
         {"RVMUS00.mid: the title music is missing",
          "RVMUS03.mid: the music of chapter 3 is missing"}},
        {{"a missing title picture", nullptr, {"RVTitle.jpg"}},
         {"RVTitle.jpg: the title picture is missing"}},
        {{"a missing scenario file", nullptr, {"RVScn04.txt"}},
         {"RVScn04.txt: cannot be read (I/O error 2: ﾌｧｲﾙが見つかりません)"}},
        {{"an invalid number", nullptr, {}, {{"RVScn03.txt", "2\r\n0 1 0 1x 0\r\n"}}},
         {"RVScn03.txt: cannot be read (I/O error 106: 入力値が数値ではありません)"}},
        {{"a file without scenes", nullptr, {}, {{"RVScn04.txt", "-1\r\n"}}},
         {"RVScn04.txt: holds no scenes (its last scene number is -1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault.what);
        // Each case gets its own folder, so files deleted or replaced in one cannot affect the
        // next.
        test::TempDir dir;
        WriteFolder(dir, c.fault);
        const ToolResult r = RunTool("check", dir.Path());
        EXPECT_EQ(r.out, c.report.empty() ? "ok\n" : Lines(c.report));
        EXPECT_EQ(r.status, c.report.empty() ? 0 : 1);
    }
}

// Widths come from the renderer the game draws its labels with, so the lines
// are built here to sit just inside or just outside the 417-pixel label.
TEST_F(AuthorTools, CheckMeasuresMessageLinesAsTheLabelDrawsThem) {
    TextRenderer& text = test::SharedBackend().Text();
    // The expected widths hold only while this is the font the tool measures message lines with,
    // size and bold style included.
    const TFont font{Cp932("ＭＳ Ｐゴシック"), 21, clWhite, TFontStyle::Bold};
    auto width = [&](const std::string& utf8) { return text.TextWidth(font, utf8); };
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            out += s;
        }
        return out;
    };
    // The most of a character that fit on the line.
    auto most = [&](const std::string& s) {
        // Starts from one character without measuring it and grows while one more still fits, so
        // the result is the largest count within 417 pixels, and that count plus one is too wide.
        int n = 1;
        while (width(repeat(s, n + 1)) <= 417) {
            ++n;
        }
        return n;
    };
    const int kana = most("あ");
    const int amps = most("&");
    // Makes the "&&" case below meaningful: if the doubled text fitted as it stands, the case
    // would pass even for a tool that ignored the prefix rule.
    ASSERT_GT(width(repeat("&", amps * 2)), 417) << "the doubled form must not fit as drawn";

    struct Case {
        const char* what;
        int line;  // 1 to 3
        std::string utf8;
        // For "&&" past the edge this is the width of amps + 1 single signs, although the line in
        // the file holds twice as many.
        int reported;  // the width reported, 0 when the line fits
    };
    // The pairs lie one character apart on either side of the edge. In "&あ" the sign only
    // underlines, so kana repeats of it are as wide as kana plain characters and still fit.
    const std::vector<Case> cases = {
        {"as many as fit", 1, repeat("あ", kana), 0},
        {"one more", 1, repeat("あ", kana + 1), width(repeat("あ", kana + 1))},
        {"on the third line", 3, repeat("あ", kana + 1), width(repeat("あ", kana + 1))},
        {"a single & shows nothing", 2, repeat("&あ", kana), 0},
        {"&& shows one &", 1, repeat("&&", amps), 0},
        {"&& past the edge", 1, repeat("&&", amps + 1), width(repeat("&", amps + 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        WriteFolder(
            dir,
            {"", [&](StoryFiles& s) {
                 // Scene 1 of chapter 1 lies on the only way through its chapter, so the line
                 // under test is the one thing that can be reported.
                 test::SceneSpec& scene = s.At(1, 1);
                 (c.line == 1 ? scene.line1 : c.line == 2 ? scene.line2 : scene.line3) = c.utf8;
             }});
        const ToolResult r = RunTool("check", dir.Path());
        if (c.reported == 0) {
            EXPECT_EQ(r.out, "ok\n");
            EXPECT_EQ(r.status, 0);
        } else {
            EXPECT_EQ(r.out, "RVScn01.txt:1: line " + std::to_string(c.line) + " is " +
                                 std::to_string(c.reported) +
                                 " pixels wide; the message line holds 417\n");
            EXPECT_EQ(r.status, 1);
        }
    }
}

// Run 1 passes scenes 0 to 24 and 30 to 34 of chapter 2, 30 in all. Run 2 adds 25 to 29 and 35,
// which makes the 36 expected below. In "24:2" the first number is the scene with the choice and
// the second the option taken.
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
                          // The scenes and the last index have to be copied together; with the old
                          // last index of 2, the file would not count the branches or their
                          // endings.
                          s.scenes[3] = s.scenes[1];
                          s.last[3] = s.last[1];
                      }});
    const ToolResult r = RunTool("play", dir.Path());
    // The leading newline ties the match to the start of a line, and the "ok" behind it shows that
    // no complaint follows the endings.
    EXPECT_NE(r.out.find("\n2 endings reached: RVScn04.txt:34, RVScn04.txt:35\nok\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
}

// Checks that a broken story does not stop the tool: it reports the run that failed, goes on with
// the others and still counts the scenes. With background 4 missing, scenes 30 to 34 stay
// unreached, which leaves 31 of 36.
TEST_F(AuthorTools, PlayReportsErrorBoxesStuckRunsAndScenesNeverReached) {
    struct Case {
        Fault fault;
        // Parts of lines are enough, and output between them is ignored. The looping chapter uses
        // this to leave open at which scene and after how long the tool gives up.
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
          "run 1: RVScn03.txt: error-box velmora | ﾌｧｲﾙが見つかりません.",
          "run 1: RVScn03.txt: stuck: no way on (the advance button is hidden)",
          "RVScn03.txt: cannot be read (I/O error 2: ﾌｧｲﾙが見つかりません)",
          "RVScn04.txt: 0 of 3 scenes reached", "RVScn04.txt:0: never reached"}},
        {{"missing music", nullptr, {"RVMUS03.mid"}},
         {"run 1: RVScn02.txt 24:1", "run 1: RVScn03.txt", "error-box velmora | ",
          "RVScn03.txt: 3 of 3 scenes reached", "RVScn04.txt: 3 of 3 scenes reached"}},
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
            // The search goes on behind the match, so a text listed twice must also appear twice,
            // as with the two runs that get stuck in the looping chapter.
            at = found + line.size();
        }
        // Even when every scene is reached, as with the missing music, an error box must keep the
        // final "ok" away and make the status 1.
        EXPECT_EQ(r.out.find("\nok\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.status, 1) << r.out;
    }
}

// Takes the expected scene counts from the demo's own files, so the demo can gain or lose scenes
// without a change here. Its four chapters and two endings are fixed, however.
TEST_F(AuthorTools, TheDemoGamePassesBothTools) {
    const ToolResult check = RunTool("check", kDemo);
    EXPECT_EQ(check.out, "ok\n");
    EXPECT_EQ(check.status, 0);

    const ToolResult play = RunTool("play", kDemo);
    EXPECT_EQ(play.status, 0) << play.out;
    for (int c = 1; c <= 4; ++c) {
        // The table holds 801 scenes with three strings each, so it is put on the heap rather than
        // the stack.
        auto table = std::make_unique<SceneTable>();
        // The loader returns the last index, so one is added to get the number of scenes.
        const int scenes =
            LoadScenarioFile(*table, std::string(kDemo) + "/" + ScenarioFileName(c)) + 1;
        // The same number on both sides: a single unreached scene changes the first one, and the
        // line is not found.
        const std::string line = ScenarioFileName(c) + ": " + std::to_string(scenes) + " of " +
                                 std::to_string(scenes) + " scenes reached\n";
        EXPECT_NE(play.out.find(line), std::string::npos) << line << play.out;
    }
    EXPECT_EQ(play.out.substr(play.out.size() - 3), "ok\n");
    EXPECT_EQ(play.out.find("error-box"), std::string::npos) << play.out;
    EXPECT_NE(play.out.find("\n2 endings reached: "), std::string::npos) << play.out;
}

// Status 2 sets a wrong call apart from a folder with faults, which gives 1. The calls are one
// without a folder for each command, one with two folders, and one with a folder that does not
// exist. RunTool cannot make them, since it adds exactly one folder.
TEST_F(AuthorTools, UsageErrorsExitWithTwo) {
    // Quoted here because these commands go to the shell unchanged.
    const std::string demo = std::string("'") + kDemo + "'";
    const std::vector<std::string> commands = {"check", "check " + demo + " " + demo, "play",
                                               "play /nonexistent/folder"};
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        // Both output streams are dropped: only the exit status is checked, not the wording of the
        // message.
        const std::string cmd = std::string(kTool) + " " + command + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
    }
}

}  // namespace
