// The author's tools, run as an author runs them: velmora-tool check and
// velmora-tool play on small game folders written here with one fault each, and
// on the demo game.

#include <graphviz/cgraph.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formats/text.h"
#include "platform/backend.h"
#include "platform/textlayout.h"
#include "scenario/ChoiceTable.h"
#include "scenario/SceneTable.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"

namespace {

const char kTool[] = VELMORA_BINARY_DIR "/tools/velmora-tool";
const char kDemo[] = VELMORA_BINARY_DIR "/game";

struct ToolResult {
    int status = -1;
    std::string out;
};

// Runs velmora-tool with a shell's argument text; what it says on stderr is
// left out unless the arguments send it to stdout.
ToolResult RunToolWith(const std::string& arguments) {
    // Under the sanitizers the leak checker would add its list of suppressions
    // used to what the tool says on stderr.
    const std::string cmd = "LSAN_OPTIONS=print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS} " +
                            std::string(kTool) + " " + arguments;
    ToolResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) {
        return r;
    }
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) {
        r.out.append(buf, n);
    }
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

ToolResult RunTool(const std::string& command, const std::string& dir) {
    return RunToolWith(command + " '" + dir + "' 2>/dev/null");
}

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
    std::array<int, 4> last{2, 35, 2, 2};
    std::array<std::vector<test::SceneSpec>, 4> scenes;

    StoryFiles() {
        scenes[0] = {{0, 1, 0, 1, 0, "一の一", "", ""},
                     {1, 2, 0, 1, 1, "一の二", "", ""},
                     {2, 30000, 0, 2, 0, "一の終", "", ""}};
        scenes[1] = {{0, 1, 0, 1, 0, "二の一", "", ""}};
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

    test::SceneSpec& At(int chapter, int index) {
        for (test::SceneSpec& s : scenes[static_cast<size_t>(chapter - 1)]) {
            if (s.index == index) {
                return s;
            }
        }
        scenes[static_cast<size_t>(chapter - 1)].push_back({index, 0, 0, 0, 0, "", "", ""});
        return scenes[static_cast<size_t>(chapter - 1)].back();
    }

    void Write(const test::TempDir& dir) const {
        for (int c = 1; c <= 4; ++c) {
            dir.Write(ScenarioFileName(c), test::ScenarioText(last[static_cast<size_t>(c - 1)],
                                                              scenes[static_cast<size_t>(c - 1)]));
        }
        // Small pictures: nothing here depends on their size.
        const std::uint32_t colours[] = {0x2040A0, 0x40A020, 0xA04020, 0x808080};
        for (int b = 1; b <= 4; ++b) {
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
    const char* what = "";
    std::function<void(StoryFiles&)> edit = nullptr;
    std::vector<std::string> remove = {};
    std::vector<std::pair<std::string, std::string>> replace = {};  // file name, contents
    std::vector<std::string> fifos = {};                            // files replaced by a FIFO
};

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
    for (const std::string& name : f.fifos) {
        const std::string path = dir.Path() + "/" + name;
        ASSERT_EQ(std::remove(path.c_str()), 0) << name;
        ASSERT_EQ(mkfifo(path.c_str(), 0666), 0) << name;
    }
}

class AuthorTools : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(access(kTool, X_OK), 0) << kTool << " must be built before these tests";
    }
};

TEST_F(AuthorTools, CheckReportsEachFaultOnItsOwnLine) {
    struct Case {
        Fault fault;
        std::vector<std::string> report;  // empty: the folder passes
    };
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
              s.At(1, 2).next = 0;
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
        {{"FIFOs for a picture and a scenario", nullptr, {}, {}, {"RVTitle.jpg", "RVScn04.txt"}},
         {"RVScn04.txt: cannot be read (I/O error 5: ﾌｧｲﾙ RVScn04.txt は通常のﾌｧｲﾙではありません)",
          "RVTitle.jpg: the title picture is not a regular file"}},
        {{"a missing scenario file", nullptr, {"RVScn04.txt"}},
         {"RVScn04.txt: cannot be read (I/O error 2: ﾌｧｲﾙ RVScn04.txt が見つかりません)"}},
        {{"an invalid number", nullptr, {}, {{"RVScn03.txt", "2\r\n0 1 0 1x 0\r\n"}}},
         {"RVScn03.txt: cannot be read (I/O error 106: 入力値が数値ではありません)"}},
        {{"a file without scenes", nullptr, {}, {{"RVScn04.txt", "-1\r\n"}}},
         {"RVScn04.txt: holds no scenes (its last scene number is -1)"}},
        {{"a negative scene count", nullptr, {}, {{"RVScn04.txt", "-5\r\n"}}},
         {"RVScn04.txt: holds no scenes (its last scene number is -5)"}},
        {{"the lowest scene count", nullptr, {}, {{"RVScn04.txt", "-2147483648\r\n"}}},
         {"RVScn04.txt: holds no scenes (its last scene number is -2147483648)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault.what);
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
        int n = 1;
        while (width(repeat(s, n + 1)) <= 417) {
            ++n;
        }
        return n;
    };
    const int kana = most("あ");
    const int amps = most("&");
    ASSERT_GT(width(repeat("&", amps * 2)), 417) << "the doubled form must not fit as drawn";

    struct Case {
        const char* what;
        int line;  // 1 to 3
        std::string utf8;
        int reported;  // the width reported, 0 when the line fits
    };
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

TEST_F(AuthorTools, TheDemoGamePassesBothTools) {
    const ToolResult check = RunTool("check", kDemo);
    EXPECT_EQ(check.out, "ok\n");
    EXPECT_EQ(check.status, 0);

    const ToolResult play = RunTool("play", kDemo);
    EXPECT_EQ(play.status, 0) << play.out;
    for (int c = 1; c <= 4; ++c) {
        auto table = std::make_unique<SceneTable>();
        const int scenes =
            LoadScenarioFile(*table, std::string(kDemo) + "/" + ScenarioFileName(c)) + 1;
        const std::string line = ScenarioFileName(c) + ": " + std::to_string(scenes) + " of " +
                                 std::to_string(scenes) + " scenes reached\n";
        EXPECT_NE(play.out.find(line), std::string::npos) << line << play.out;
    }
    EXPECT_EQ(play.out.substr(play.out.size() - 3), "ok\n");
    EXPECT_EQ(play.out.find("error-box"), std::string::npos) << play.out;
    EXPECT_NE(play.out.find("\n2 endings reached: "), std::string::npos) << play.out;
}

TEST_F(AuthorTools, UsageErrorsExitWithTwo) {
    const std::string demo = std::string("'") + kDemo + "'";
    const std::vector<std::string> commands = {"check",
                                               "check " + demo + " " + demo,
                                               "play",
                                               "play /nonexistent/folder",
                                               "graph " + demo,
                                               "graph " + demo + " /tmp/story.txt",
                                               "graph /nonexistent/folder /tmp/story.svg"};
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const std::string cmd = std::string(kTool) + " " + command + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
    }
}

// The graph as velmora-tool writes it in DOT, read back with Graphviz's own
// reader: nodes by name with the attributes the picture is drawn from, and
// edges as "from -> to".
struct StoryGraph {
    struct Node {
        std::string css, color, scenes, label;
    };
    struct Edge {
        std::string label, color, style;
    };
    std::map<std::string, Node> nodes;
    std::multimap<std::string, Edge> edges;  // invisible ones left out

    static std::string Get(void* object, const char* name) {
        const char* v = agget(object, const_cast<char*>(name));
        return v == nullptr ? "" : v;
    }

    explicit StoryGraph(const std::string& dot) {
        Agraph_t* g = agmemread(dot.c_str());
        if (g == nullptr) {
            ADD_FAILURE() << "not a graph:\n" << dot;
            return;
        }
        for (Agnode_t* n = agfstnode(g); n != nullptr; n = agnxtnode(g, n)) {
            nodes[agnameof(n)] = {Get(n, "class"), Get(n, "color"), Get(n, "scenes"),
                                  Get(n, "label")};
            for (Agedge_t* e = agfstout(g, n); e != nullptr; e = agnxtout(g, e)) {
                if (Get(e, "style") != "invis") {
                    edges.insert({std::string(agnameof(agtail(e))) + " -> " + agnameof(aghead(e)),
                                  {Get(e, "label"), Get(e, "color"), Get(e, "style")}});
                }
            }
        }
        agclose(g);
    }

    // The labels of the edges between two nodes, sorted.
    std::vector<std::string> Between(const std::string& from, const std::string& to) const {
        std::vector<std::string> out;
        auto [b, e] = edges.equal_range(from + " -> " + to);
        for (auto it = b; it != e; ++it) {
            out.push_back(it->second.label);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> Red() const {
        std::vector<std::string> out;
        for (const auto& [name, n] : nodes) {
            if (!n.color.empty()) {
                out.push_back(name);
            }
        }
        return out;
    }
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

StoryGraph GraphOf(const test::TempDir& dir, const std::string& options = "") {
    const std::string out = dir.Path() + "/story.dot";
    const ToolResult r = RunTool("graph " + options, dir.Path() + "' '" + out);
    EXPECT_EQ(r.status, 0);
    return StoryGraph(ReadText(out));
}

// The wording of option k of a choice, without its padding, in UTF-8.
std::string Wording(int choice, int k) {
    std::string text = Utf8FromCp932(ChoiceRecord(choice).OptionText[static_cast<size_t>(k - 1)]);
    while (text.size() >= 3 && text.compare(text.size() - 3, 3, "\u3000") == 0) {
        text.resize(text.size() - 3);
    }
    return text;
}

// The edge label of option k of a choice: its number and wording.
std::string OptionEdge(int choice, int k) {
    return std::to_string(k) + ". " + Wording(choice, k);
}

TEST_F(AuthorTools, GraphDrawsEveryStepChoiceAndEnd) {
    test::TempDir dir;
    WriteFolder(dir, {"the base story"});
    const StoryGraph g = GraphOf(dir, "--every-scene");

    int scenes = 0;
    for (const auto& [name, n] : g.nodes) {
        scenes += n.css.rfind("scene", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(scenes, 3 + 36 + 3 + 3);
    // The card opens the chapter; steps are plain edges.
    EXPECT_EQ(g.Between("card1", "s1_0"), std::vector<std::string>{""});
    EXPECT_EQ(g.Between("s1_0", "s1_1"), std::vector<std::string>{""});
    EXPECT_EQ(g.Between("s2_29", "s2_26"), std::vector<std::string>{""});
    // Each option of a choice is an edge with its wording, the one back to the
    // choosing scene too.
    EXPECT_EQ(g.Between("s2_24", "s2_30"), std::vector<std::string>{OptionEdge(8, 1)});
    EXPECT_EQ(g.Between("s2_24", "s2_25"), std::vector<std::string>{OptionEdge(8, 2)});
    EXPECT_EQ(g.Between("s2_26", "s2_35"), std::vector<std::string>{OptionEdge(1, 1)});
    EXPECT_EQ(g.Between("s2_26", "s2_26"), std::vector<std::string>{OptionEdge(1, 2)});
    EXPECT_NE(g.nodes.at("s2_24").css.find("choice"), std::string::npos);
    // Ends lead to the next chapter's card, the last chapter's to the title.
    for (const char* end : {"s2_34", "s2_35"}) {
        EXPECT_NE(g.nodes.at(end).css.find("end"), std::string::npos) << end;
        EXPECT_EQ(g.Between(end, "card3").size(), 1u) << end;
    }
    EXPECT_EQ(g.Between("s4_2", "title").size(), 1u);
    EXPECT_EQ(g.nodes.at("card3").css, "card");
    EXPECT_EQ(g.nodes.at("card3").label, "第三夜");
    EXPECT_EQ(g.nodes.at("s2_24").label, "24\\n分かれ道");
    EXPECT_EQ(g.edges.size(), 3 + 1 + 36 + 2 + 3 + 1 + 3 + 1 + 1u)
        << "cards, steps, two extra options and one end edge per chapter";
    EXPECT_EQ(g.Red(), std::vector<std::string>{});
}

TEST_F(AuthorTools, GraphFoldsStraightRunsIntoOneNode) {
    test::TempDir dir;
    WriteFolder(dir, {"the base story"});
    const StoryGraph g = GraphOf(dir);
    std::string run0;
    for (int i = 0; i <= 24; ++i) {
        run0 += (i == 0 ? "" : " ") + std::to_string(i);
    }
    EXPECT_EQ(g.nodes.at("s2_0").scenes, run0);
    EXPECT_EQ(g.nodes.at("s2_0").label, "0 → 24  (25 scenes)\\n二の一");
    // 26 is entered from 29 and from its own option, so it stands alone.
    EXPECT_EQ(g.nodes.at("s2_25").scenes, "25 27 28 29");
    EXPECT_EQ(g.nodes.at("s2_26").scenes, "26");
    EXPECT_EQ(g.nodes.at("s2_30").scenes, "30 31 32 33 34");
    EXPECT_EQ(g.nodes.count("s2_1"), 0u);
    EXPECT_EQ(g.Between("s2_0", "s2_30"), std::vector<std::string>{OptionEdge(8, 1)});
    EXPECT_EQ(g.Between("s2_0", "s2_25"), std::vector<std::string>{OptionEdge(8, 2)});
    EXPECT_EQ(g.Between("s2_25", "s2_26"), std::vector<std::string>{""});
    EXPECT_EQ(g.Between("s2_30", "card3").size(), 1u);
    EXPECT_EQ(g.nodes.at("s1_0").scenes, "0 1 2");
    EXPECT_EQ(g.Between("s1_0", "card2").size(), 1u);
}

TEST_F(AuthorTools, GraphMarksWhatNoPlayMeetsInRed) {
    struct Case {
        Fault fault;
        std::vector<std::string> red;        // node names
        std::vector<std::string> red_edges;  // "from -> to"
    };
    const std::vector<Case> cases = {
        {{"a scene no play reaches",
          [](StoryFiles& s) {
              s.last[3] = 3;
              s.At(4, 3) = {3, 30000, 0, 1, 0, "迷子", "", ""};
          }},
         {"s4_3"},
         {}},
        {{"a next number beyond the file", [](StoryFiles& s) { s.At(2, 34).next = 36; }},
         {"x2_36"},
         {"s2_34 -> x2_36"}},
        {{"a next number past the table", [](StoryFiles& s) { s.At(1, 1).next = 801; }},
         {"s1_2", "x1_801"},
         {"s1_1 -> x1_801"}},
        {{"a choice target beyond the file", [](StoryFiles& s) { s.last[1] = 34; }},
         {"x2_35"},
         {"s2_26 -> x2_35"}},
        {{"a choice number outside the table",
          [](StoryFiles& s) {
              s.At(1, 2).next = 0;
              s.At(1, 2).choice = 15;
          }},
         {"nochoice1_2"},
         {"s1_2 -> nochoice1_2"}},
        {{"a missing scenario file", nullptr, {"RVScn03.txt"}}, {"file3"}, {"card3 -> file3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault.what);
        test::TempDir dir;
        WriteFolder(dir, c.fault);
        const StoryGraph g = GraphOf(dir, "--every-scene");
        EXPECT_EQ(g.Red(), c.red);
        for (const std::string& name : c.red) {
            EXPECT_EQ(g.nodes.at(name).color, "#d01010") << name;
        }
        std::vector<std::string> red_edges;
        for (const auto& [name, e] : g.edges) {
            if (e.color == "#d01010") {
                red_edges.push_back(name);
            }
        }
        EXPECT_EQ(red_edges, c.red_edges);
    }
    // An unreached scene is never folded into a reached one.
    test::TempDir dir;
    WriteFolder(dir, {"", [](StoryFiles& s) {
                          s.last[3] = 4;
                          s.At(4, 3) = {3, 4, 0, 1, 0, "迷子", "", ""};
                          s.At(4, 4) = {4, 30000, 0, 1, 0, "", "", ""};
                      }});
    const StoryGraph folded = GraphOf(dir);
    EXPECT_EQ(folded.nodes.at("s4_3").scenes, "3 4");
    EXPECT_EQ(folded.nodes.at("s4_3").css, "scene unreachable end");
    EXPECT_EQ(folded.nodes.at("s4_0").scenes, "0 1 2");
}

TEST_F(AuthorTools, GraphOfTheDemoIsDrawnWithItsWordsAndNothingRed) {
    test::TempDir dir;
    const std::string svg = dir.Path() + "/story.svg";
    ASSERT_EQ(RunTool("graph", std::string(kDemo) + "' '" + svg).status, 0);
    const std::string text = ReadText(svg);
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    EXPECT_NE(text.find("第四夜"), std::string::npos);
    EXPECT_NE(text.find(OptionEdge(3, 3)), std::string::npos);
    EXPECT_EQ(text.find("#d01010"), std::string::npos);

    ASSERT_EQ(RunTool("graph", std::string(kDemo) + "' '" + dir.Path() + "/story.dot").status, 0);
    const StoryGraph g(ReadText(dir.Path() + "/story.dot"));
    int option_edges = 0;
    for (const auto& [name, e] : g.edges) {
        option_edges += e.label.empty() ? 0 : 1;
    }
    // One labelled edge for each option of each scene that offers a choice.
    int options = 0;
    for (int c = 1; c <= 4; ++c) {
        auto table = std::make_unique<SceneTable>();
        const int last = LoadScenarioFile(*table, std::string(kDemo) + "/" + ScenarioFileName(c));
        for (int i = 0; i <= last; ++i) {
            const TScene& s = (*table)[static_cast<size_t>(i)];
            if (s.Next == 0) {
                options +=
                    ChoiceTable()[static_cast<size_t>(s.ChoiceNo - 1)].OptionCount == 3 ? 3 : 2;
            }
        }
    }
    EXPECT_EQ(option_edges, options);
    EXPECT_EQ(g.Red(), std::vector<std::string>{});
}

// The titles (node and edge names) and the words of an SVG the graph drew, in
// order: what the picture shows, without the positions that follow the fonts.
std::vector<std::string> DrawnParts(const std::string& svg) {
    std::vector<std::string> parts;
    for (const char* open : {"<title>", "<text "}) {
        for (size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
            const size_t begin = svg.find('>', at) + 1;
            parts.push_back(open + svg.substr(begin, svg.find('<', begin) - begin));
        }
    }
    return parts;
}

TEST_F(AuthorTools, TheGraphInDocsIsTheDemoAsItNowIs) {
    test::TempDir dir;
    const std::string svg = dir.Path() + "/story.svg";
    ASSERT_EQ(RunTool("graph", std::string(kDemo) + "' '" + svg).status, 0);
    const std::vector<std::string> now = DrawnParts(ReadText(svg));
    const std::vector<std::string> docs =
        DrawnParts(ReadText(std::string(VELMORA_SOURCE_DIR) + "/docs/story.svg"));
    ASSERT_FALSE(now.empty());
    EXPECT_TRUE(now == docs)
        << "docs/story.svg shows another story; draw it again with velmora-tool graph "
           "build/game docs/story.svg (and docs/story.png)";
}

TEST_F(AuthorTools, BothToolsNameAFolderThatIsNotThere) {
    test::TempDir dir;
    const std::string file = dir.Write("RVScn01.txt", "0\r\n");
    struct Case {
        std::string path;
        std::string why;
    };
    for (const Case& c :
         {Case{dir.Path() + "/none", "No such file or directory"}, Case{file, "not a folder"}}) {
        for (const char* command : {"check", "play"}) {
            const std::string cmd =
                std::string(kTool) + " " + command + " '" + c.path + "' 2>&1 >/dev/null";
            std::string err;
            FILE* p = popen(cmd.c_str(), "r");
            ASSERT_NE(p, nullptr);
            char buf[4096];
            for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) {
                err.append(buf, n);
            }
            const int status = pclose(p);
            EXPECT_EQ(WEXITSTATUS(status), 2) << command;
            EXPECT_EQ(err,
                      std::string("velmora-tool ") + command + ": " + c.path + ": " + c.why + "\n");
        }
    }
}

// --- The translator's round trip ---------------------------------------------

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// The PO text with one entry's empty msgstr replaced; msgstr is in PO form,
// quotes and escapes included.
std::string WithMsgstr(std::string po, const std::string& context, const std::string& msgstr) {
    const std::size_t at = po.find("msgctxt \"" + context + "\"\n");
    EXPECT_NE(at, std::string::npos) << context;
    const std::size_t str = po.find("msgstr \"\"\n", at);
    return po.replace(str, 10, "msgstr " + msgstr + "\n");
}

// A story whose lines hold what PO must escape: quotes, a backslash, a tab,
// an LF inside a line (an ordinary byte to the game), "&&"; and a file whose
// numbers carry a note after them, which a rewrite must keep.
struct TranslationFolder {
    test::TempDir dir;
    std::vector<test::SceneSpec> chapter1 = {
        {0, 1, 0, 1, 0, "彼は「\"ここ\"」と言った。", "C:\\夜\\道", ""},
        {1, 2, 0, 0, 0, "a\tb", "前\n後", "&&印"},
        {2, 30000, 0, 0, 0, "", "", ""}};
    std::string chapter2 =
        "0\r\n0 30000 0 $1 0 ; " + Cp932("夜の場面") + "\r\n" + Cp932("二") + "\r\n\r\n\r\n";

    TranslationFolder() {
        dir.Write("RVScn01.txt", test::ScenarioText(2, chapter1));
        dir.Write("RVScn02.txt", chapter2);
        dir.Write("RVScn03.txt", test::ScenarioText(0, {{0, 30000, 0, 2, 0, "三", "", ""}}));
        dir.Write("RVScn04.txt", test::ScenarioText(0, {{0, 30000, 0, 3, 0, "", "", ""}}));
    }
    std::string Export() const {
        const std::string po = dir.Path() + "/story.po";
        EXPECT_EQ(RunToolWith("export " + Quote(dir.Path()) + " " + Quote(po)).status, 0);
        return ReadText(po);
    }
    ToolResult Import(const std::string& po_text, const std::string& out) const {
        dir.Write("in.po", po_text);
        return RunToolWith("import " + Quote(dir.Path()) + " " + Quote(dir.Path() + "/in.po") +
                           " " + Quote(out) + " 2>&1");
    }
};

bool PoToolsAccept(const std::string& path) {
    // Its warnings about the header's placeholders are for the translator.
    return std::system(("msgfmt --check -o /dev/null " + Quote(path) + " 2>/dev/null").c_str()) ==
           0;
}

TEST_F(AuthorTools, ExportWritesEveryLineAsPoWithItsPlace) {
    TranslationFolder f;
    const std::string po = f.Export();
    EXPECT_NE(po.find("\"Content-Type: text/plain; charset=UTF-8\\n\"\n"), std::string::npos);
    const std::vector<std::string> entries = {
        "#: RVScn01.txt:3\nmsgctxt \"RVScn01.txt:0:1\"\n"
        "msgid \"彼は「\\\"ここ\\\"」と言った。\"\nmsgstr \"\"\n",
        "msgctxt \"RVScn01.txt:0:2\"\nmsgid \"C:\\\\夜\\\\道\"\nmsgstr \"\"\n",
        // An empty line of a scene with words: room for a longer translation.
        "#: RVScn01.txt:5\n#. empty in the game: room for a longer translation\n"
        "msgctxt \"RVScn01.txt:0:3\"\nmsgid \"\"\nmsgstr \"\"\n",
        "msgctxt \"RVScn01.txt:1:1\"\nmsgid \"a\\tb\"\nmsgstr \"\"\n",
        // A line break makes a string of several lines, as gettext writes it.
        "msgctxt \"RVScn01.txt:1:2\"\nmsgid \"\"\n\"前\\n\"\n\"後\"\nmsgstr \"\"\n",
        "msgctxt \"RVScn01.txt:1:3\"\nmsgid \"&&印\"\nmsgstr \"\"\n",
        "#: RVScn02.txt:3\nmsgctxt \"RVScn02.txt:0:1\"\nmsgid \"二\"\nmsgstr \"\"\n",
        "msgctxt \"ChoiceTable:3:3\"\nmsgid \"" + Wording(3, 3) + "\"\nmsgstr \"\"\n",
    };
    size_t at = 0;
    for (const std::string& e : entries) {
        const size_t found = po.find(e, at);
        ASSERT_NE(found, std::string::npos) << "missing, in order:\n" << e << "\n" << po;
        at = found + e.size();
    }
    // A scene without words has no entries.
    EXPECT_EQ(po.find("RVScn01.txt:2:"), std::string::npos);
    EXPECT_EQ(po.find("RVScn04.txt:"), std::string::npos);
    EXPECT_TRUE(PoToolsAccept(f.dir.Path() + "/story.po")) << po;
}

TEST_F(AuthorTools, ImportPutsTranslationsInPlaceAndKeepsEveryOtherByte) {
    TranslationFolder f;
    std::string po = f.Export();
    po = WithMsgstr(po, "RVScn01.txt:0:1", "\"He said \\\"here\\\".\"");
    po = WithMsgstr(po, "RVScn01.txt:0:2", "\"C:\\\\night\\\\road\"");
    // A string continued over lines, as translation tools wrap them, fills
    // a line that was empty.
    po = WithMsgstr(po, "RVScn01.txt:0:3", "\"\"\n\"split \"\n\"over lines\"");
    po = WithMsgstr(po, "RVScn01.txt:1:3", "\"R&&D\"");
    po = WithMsgstr(po, "RVScn02.txt:0:1", "\"Two\"");
    // Left as they were: an empty msgstr, one equal to msgid, a fuzzy one.
    po = WithMsgstr(po, "RVScn01.txt:1:1", "\"a\\tb\"");
    po = WithMsgstr(po, "RVScn03.txt:0:1", "\"Three\"");
    po.replace(po.find("msgctxt \"RVScn03.txt:0:1\""), 0, "#, fuzzy\n");
    // An option's translation is checked and reported, and changes no file.
    po = WithMsgstr(po, "ChoiceTable:3:3", "\"Climb the shrine steps\"");

    const std::string out = f.dir.Path() + "/out";
    const ToolResult r = f.Import(po, out);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(
        r.out,
        Lines({out + "/RVScn01.txt: 4 lines translated", out + "/RVScn02.txt: 1 lines translated",
               out + "/RVScn03.txt: 0 lines translated", out + "/RVScn04.txt: 0 lines translated",
               f.dir.Path() + "/in.po:" +
                   std::to_string(std::count(po.begin(),
                                             po.begin() + static_cast<std::ptrdiff_t>(po.find(
                                                              "msgctxt \"ChoiceTable:3:3\"")),
                                             '\n') +
                                  1) +
                   ": ChoiceTable:3: option 3: checked; option wordings are built "
                   "into the program (scenario/ChoiceTable.cpp), so import writes "
                   "none"}));

    std::vector<test::SceneSpec> chapter1 = f.chapter1;
    chapter1[0].line1 = "He said \"here\".";
    chapter1[0].line2 = "C:\\night\\road";
    chapter1[0].line3 = "split over lines";
    chapter1[1].line3 = "R&&D";
    EXPECT_EQ(ReadText(out + "/RVScn01.txt"), test::ScenarioText(2, chapter1));
    EXPECT_EQ(ReadText(out + "/RVScn02.txt"),
              "0\r\n0 30000 0 $1 0 ; " + Cp932("夜の場面") + "\r\nTwo\r\n\r\n\r\n");
    for (const char* same : {"RVScn03.txt", "RVScn04.txt"}) {
        EXPECT_EQ(ReadText(out + "/" + same), ReadText(f.dir.Path() + "/" + same)) << same;
    }
}

TEST_F(AuthorTools, ExportThenImportOfTheDemoGivesTheSameFiles) {
    test::TempDir dir;
    const std::string po = dir.Path() + "/demo.po";
    ASSERT_EQ(RunToolWith("export " + Quote(kDemo) + " " + Quote(po)).status, 0);
    EXPECT_TRUE(PoToolsAccept(po));
    auto same_as_demo = [&](const std::string& folder) {
        for (int c = 1; c <= 4; ++c) {
            const std::string name = ScenarioFileName(c);
            // Compared whole; the bytes are too many to print.
            EXPECT_TRUE(ReadText(folder + "/" + name) == ReadText(std::string(kDemo) + "/" + name))
                << folder << "/" << name << " differs from the demo's";
        }
    };
    ToolResult r = RunToolWith("import " + Quote(kDemo) + " " + Quote(po) + " " +
                               Quote(dir.Path() + "/as-exported") + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    same_as_demo(dir.Path() + "/as-exported");

    // gettext's own tools: every msgstr set to its msgid, strings wrapped at 24
    // columns; the reader must join them again.
    const std::string copied = dir.Path() + "/copied.po";
    ASSERT_EQ(std::system(("msgen --width=24 -o " + Quote(copied) + " " + Quote(po)).c_str()), 0);
    r = RunToolWith("import " + Quote(kDemo) + " " + Quote(copied) + " " +
                    Quote(dir.Path() + "/copied") + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    same_as_demo(dir.Path() + "/copied");

    // There and back: every line with words changed, then changed back by a
    // second PO exported from the changed folder. (An empty msgstr means "not
    // translated", so a line cannot be translated to nothing.)
    std::map<std::string, std::string> demo_text;  // context: msgid in PO form
    const std::string demo_po = ReadText(po);
    for (size_t at = demo_po.find("msgctxt \"RVScn"); at != std::string::npos;
         at = demo_po.find("msgctxt \"RVScn", at + 1)) {
        const size_t ctx_end = demo_po.find('"', at + 9);
        const size_t id = demo_po.find("msgid ", ctx_end);
        const size_t str = demo_po.find("\nmsgstr ", id);
        demo_text[demo_po.substr(at + 9, ctx_end - at - 9)] = demo_po.substr(id + 6, str - id - 6);
    }
    std::string there = demo_po;
    for (const auto& [context, msgid] : demo_text) {
        if (msgid != "\"\"") {
            there = WithMsgstr(there, context, "\"〇\"");
        }
    }
    const std::string changed = dir.Path() + "/changed";
    dir.Write("there.po", there);
    r = RunToolWith("import " + Quote(kDemo) + " " + Quote(dir.Path() + "/there.po") + " " +
                    Quote(changed) + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(ReadText(changed + "/RVScn01.txt"), ReadText(std::string(kDemo) + "/RVScn01.txt"));

    const std::string back_po = dir.Path() + "/back.po";
    ASSERT_EQ(RunToolWith("export " + Quote(changed) + " " + Quote(back_po)).status, 0);
    std::string back = ReadText(back_po);
    for (const auto& [context, msgid] : demo_text) {
        if (msgid != "\"\"") {
            back = WithMsgstr(back, context, msgid);
        }
    }
    dir.Write("back.po", back);
    r = RunToolWith("import " + Quote(changed) + " " + Quote(back_po) + " " +
                    Quote(dir.Path() + "/back") + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    same_as_demo(dir.Path() + "/back");
}

TEST_F(AuthorTools, ImportRefusesWhatTheGameCannotShowAndNamesEachCharacter) {
    TranslationFolder f;
    TextRenderer& text = test::SharedBackend().Text();
    const TFont bold{Cp932("ＭＳ Ｐゴシック"), 21, clWhite, TFontStyle::Bold};
    std::string wide;
    while (text.TextWidth(bold, wide) <= 417) {
        wide += "あ";
    }
    const TFont option{Cp932("ＭＳ Ｐゴシック"), 21, clBlack, TFontStyle::Regular};
    std::string wide_option;
    while (text.TextWidth(option, wide_option) <= 297) {
        wide_option += "い";
    }

    struct Case {
        std::string context;
        std::string msgstr;                 // PO form
        std::vector<std::string> refusals;  // after "IN.po:LINE: "
    };
    const std::vector<Case> cases = {
        {"RVScn01.txt:0:1",
         "\"Café ♥ 😀\"",
         {"RVScn01.txt:0: line 1: 「é」 (U+00E9) has no CP932 code",
          "RVScn01.txt:0: line 1: 「♥」 (U+2665) has no CP932 code",
          "RVScn01.txt:0: line 1: 「😀」 (U+1F600) has no CP932 code"}},
        {"RVScn01.txt:0:2",
         "\"" + wide + "\"",
         {"RVScn01.txt:0: line 2 is " + std::to_string(text.TextWidth(bold, wide)) +
          " pixels wide; the message line holds 417"}},
        {"RVScn01.txt:0:3",
         "\"Tom & Jerry\"",
         {"RVScn01.txt:0: line 3: a lone 「&」 would underline the next character; write && for "
          "one &"}},
        {"RVScn01.txt:1:1",
         "\"\"\n\"one\\n\"\n\"two\"",
         {"RVScn01.txt:1: line 1: a line break (U+000A): each entry is one line of the scene"}},
        {"RVScn01.txt:1:2",
         "\"tab\\there\"",
         {"RVScn01.txt:1: line 2: the control character U+0009 cannot be shown"}},
        {"RVScn03.txt:0:1", "\"\\xff\"", {"RVScn03.txt:0: line 1: the byte 0xFF is not UTF-8"}},
        {"ChoiceTable:1:2",
         "\"Naïve\"",
         {"ChoiceTable:1: option 2: 「ï」 (U+00EF) has no CP932 code"}},
        {"ChoiceTable:2:1",
         "\"" + wide_option + "\"",
         {"ChoiceTable:2: option 1 is " + std::to_string(text.TextWidth(option, wide_option)) +
          " pixels wide; the option label holds 297"}},
    };
    std::string po = f.Export();
    for (const Case& c : cases) {
        po = WithMsgstr(po, c.context, c.msgstr);
    }
    // A line that changed in the game folder since the export.
    const std::string old_id = "msgid \"&&印\"";
    po.replace(po.find(old_id), old_id.size(), "msgid \"&&変\"");
    po = WithMsgstr(po, "RVScn01.txt:1:3", "\"x\"");
    // Entries that do not belong to this folder.
    po += "\nmsgctxt \"RVScn02.txt:0:1\"\nmsgid \"二\"\nmsgstr \"again\"\n";
    po += "\nmsgctxt \"RVScn02.txt:5:1\"\nmsgid \"\"\nmsgstr \"past the file\"\n";
    po += "\nmsgid \"no context\"\nmsgstr \"x\"\n";

    const std::string out = f.dir.Path() + "/out";
    const ToolResult r = f.Import(po, out);
    EXPECT_EQ(r.status, 1);
    auto line_of = [&](const std::string& context) {
        const size_t at = po.rfind("msgctxt \"" + context + "\"");
        return f.dir.Path() + "/in.po:" +
               std::to_string(
                   std::count(po.begin(), po.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1) +
               ": ";
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        for (const std::string& refusal : c.refusals) {
            expected.push_back(line_of(c.context) + refusal);
        }
        if (c.context == "RVScn01.txt:1:2") {
            expected.push_back(line_of("RVScn01.txt:1:3") +
                               "RVScn01.txt:1: line 3: msgid is not the game folder's line; the "
                               "PO comes from another version of the story");
        }
    }
    expected.push_back(line_of("RVScn02.txt:0:1") +
                       "RVScn02.txt:0:1: a second entry for the same place");
    expected.push_back(line_of("RVScn02.txt:5:1") +
                       "RVScn02.txt:5:1: names no line of the game folder and no option of the "
                       "choice table");
    expected.push_back(f.dir.Path() +
                       "/in.po:" + std::to_string(std::count(po.begin(), po.end(), '\n') - 1) +
                       ": an entry without a context: import needs the contexts export writes");
    expected.push_back("nothing written");
    EXPECT_EQ(r.out, Lines(expected));
    struct stat st {};
    EXPECT_NE(stat(out.c_str(), &st), 0) << "nothing may be written";
}

TEST_F(AuthorTools, ImportRefusesAPoItCannotRead) {
    struct Case {
        const char* what;
        std::string po;
        std::string error;  // after "IN.po:"
    };
    const std::vector<Case> cases = {
        {"a missing closing quote", "msgid \"a\nmsgstr \"\"\n",
         "1: the string has no closing double quote"},
        {"an unknown escape", "msgid \"a\\q\"\nmsgstr \"\"\n", "1: unknown escape \\q"},
        {"text after a string", "msgid \"a\" b\nmsgstr \"\"\n",
         "1: text after the closing double quote"},
        {"no msgstr", "msgctxt \"x\"\nmsgid \"a\"\n\nmsgid \"b\"\nmsgstr \"\"\n",
         "3: the entry that starts on line 1 has no msgstr"},
        {"plural forms", "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"\"\n",
         "2: plural forms have no place in a story: each line is one message"},
        {"another charset", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=EUC-JP\\n\"\n",
         "3: the header names charset euc-jp; the story is read as UTF-8"},
        {"a stray string", "\"a\"\n", "1: a string that continues no msgctxt, msgid or msgstr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TranslationFolder f;
        const ToolResult r = f.Import(c.po, f.dir.Path() + "/out");
        EXPECT_EQ(r.out, f.dir.Path() + "/in.po:" + c.error + "\nnothing written\n");
        EXPECT_EQ(r.status, 1);
    }
}

}  // namespace
