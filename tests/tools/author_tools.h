// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// What the tests of the author's tools share: velmora-tool run as an author
// runs it, and small game folders written with one fault each.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "formats/text.h"
#include "scenario/ChoiceTable.h"
#include "scenario/ScenarioFormat.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"

// Not in an unnamed namespace: every file of these tests names the same
// fixture.
namespace test {

inline const char kTool[] = VELMORA_BINARY_DIR "/tools/velmora-tool";
inline const char kDemo[] = VELMORA_BINARY_DIR "/game";

struct ToolResult {
    int status = -1;
    std::string out;
};

// Runs velmora-tool with a shell's argument text; what it says on stderr is
// left out unless the arguments send it to stdout.
inline ToolResult RunToolWith(const std::string& arguments) {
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

inline ToolResult RunTool(const std::string& command, const std::string& dir) {
    return RunToolWith(command + " '" + dir + "' 2>/dev/null");
}

inline std::string Lines(const std::vector<std::string>& lines) {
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
            test::WriteJpeg(dir.Path() + "/" + BackgroundFileName(b), colours[b - 1], 80, 60);
        }
        test::WriteJpeg(dir.Path() + "/" + kTitlePictureName, 0x203040, 80, 60);
        test::WriteCharacter(dir.Path() + "/" + CharacterFileName(1), 0xF0E0D0, 300, 100, 500, 600);
        test::WriteCharacter(dir.Path() + "/" + CharacterFileName(2), 0x102030, 100, 100, 300, 600);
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
    // Last, a change to the files as written.
    std::function<void(const test::TempDir&)> then = nullptr;
};

inline void WriteFolder(const test::TempDir& dir, const Fault& f) {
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
    if (f.then) {
        f.then(dir);
    }
}

class AuthorTools : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(access(kTool, X_OK), 0) << kTool << " must be built before these tests";
    }
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The wording of option k of a choice, without its padding, in UTF-8.
inline std::string Wording(int choice, int k) {
    std::string text =
        formats::Utf8FromCp932(ChoiceRecord(choice).OptionText[static_cast<size_t>(k - 1)]);
    while (text.size() >= 3 && text.compare(text.size() - 3, 3, "\u3000") == 0) {
        text.resize(text.size() - 3);
    }
    return text;
}

}  // namespace test
