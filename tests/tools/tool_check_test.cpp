// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-tool check, run as an author runs it: small game folders written here
// with one fault each, and the message lines measured as the game draws them.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "platform/backend.h"
#include "platform/framework.h"
#include "platform/textlayout.h"
#include "tests/tools/author_tools.h"

namespace {

using namespace test;

void PatchFile(const std::string& path, const std::function<void(std::string&)>& patch) {
    std::string bytes = ReadText(path);
    ASSERT_FALSE(bytes.empty()) << path;
    patch(bytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A format 0 file of one track at 96 ticks a quarter note.
std::string Midi(const std::string& track) {
    return std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14) + track;
}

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
          {},
          {},
          {},
          [](const test::TempDir& dir) {
              ASSERT_EQ(std::rename((dir.Path() + "/RVBg001.jpg").c_str(),
                                    (dir.Path() + "/rvbg001.JPG").c_str()),
                        0);
          }},
         {}},
        // Files the game's readers refuse past their size and kind.
        {{"a background declaring 65500 x 65500 pixels",
          nullptr,
          {},
          {},
          {},
          [](const test::TempDir& dir) {
              PatchFile(dir.Path() + "/RVBg004.jpg", [](std::string& jpeg) {
                  const std::size_t sof = jpeg.find("\xFF\xC0");
                  ASSERT_NE(sof, std::string::npos);
                  jpeg.replace(sof + 5, 4, "\xFF\xDC\xFF\xDC");
              });
          }},
         {"RVScn02.txt:30: background RVBg004.jpg is refused: "
          "画像が大きすぎて読み込めません (65500 x 65500): RVBg004.jpg"}},
        {{"a character declaring 65535 x 65535 pixels",
          nullptr,
          {},
          {},
          {},
          [](const test::TempDir& dir) {
              PatchFile(dir.Path() + "/RVSTD02.bmp", [](std::string& bmp) {
                  bmp.replace(18, 8, "\xFF\xFF\0\0\xFF\xFF\0\0", 8);
              });
          }},
         {"RVScn02.txt:35: character RVSTD02.bmp is refused: ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です: RVSTD02.bmp",
          "RVScn04.txt:1: character RVSTD02.bmp is refused: ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です: RVSTD02.bmp"}},
        {{"a track with a tempo of 0",
          nullptr,
          {},
          {{"RVMUS02.mid", Midi("MTrk" + std::string("\0\0\0\x0B", 4) +
                                std::string("\0\xFF\x51\x03\0\0\0\x60\xFF\x2F\0", 11))}}},
         {"RVMUS02.mid: the music of chapter 2 is refused: "
          "MIDI ﾌｧｲﾙのﾄﾗｯｸに不正なﾃﾞｰﾀがあります (RVMUS02.mid)"}},
        {{"a track whose length says 4 GB",
          nullptr,
          {},
          {{"RVMUS00.mid", Midi("MTrk\xFF\xFF\xFF\xFF" + std::string("\x60\xFF\x2F\0", 4))}}},
         {"RVMUS00.mid: the title music is refused: MIDI ﾌｧｲﾙが途中で切れています (RVMUS00.mid)"}},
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
         {"RVScn03.txt: cannot be read (I/O error 106: 入力値が数値ではありません: 2 行目)"}},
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
    platform::TextRenderer& text = test::SharedBackend().Text();
    // The face, the size of 21 and the bold style all affect the widths, so a change to the font
    // of the message label has to be made here as well, or the limits worked out below no longer
    // fit the tool's.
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
    // Without this the "&&" case would prove nothing: if the raw text also fitted, a tool that
    // measured both characters of each pair would pass as well.
    ASSERT_GT(width(repeat("&", amps * 2)), 417) << "the doubled form must not fit as drawn";

    struct Case {
        const char* what;
        int line;  // 1 to 3
        std::string utf8;
        int reported;  // the width reported, 0 when the line fits
    };
    // The expected widths are those of the text as drawn, not as written. A pair "&&" counts as
    // one &, so amps + 1 pairs are reported with the width of amps + 1 single characters, and a
    // lone & adds nothing to the kana beside it.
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
                 // The conditional picks one of three strings of the scene and yields the string
                 // itself, not a copy, so the assignment changes the story that is then written
                 // out.
                 test::SceneSpec& scene = s.At(1, 1);
                 (c.line == 1 ? scene.line1 : c.line == 2 ? scene.line2 : scene.line3) = c.utf8;
             }});
        const ToolResult r = RunTool("check", dir.Path());
        if (c.reported == 0) {
            EXPECT_EQ(r.out, "ok\n");
            EXPECT_EQ(r.status, 0);
        } else {
            // The full output is compared, so the long line must be the only complaint, named by
            // file, scene and line number, with the same width as the renderer gives here.
            EXPECT_EQ(r.out, "RVScn01.txt:1: line " + std::to_string(c.line) + " is " +
                                 std::to_string(c.reported) +
                                 " pixels wide; the message line holds 417\n");
            EXPECT_EQ(r.status, 1);
        }
    }
}

}  // namespace
