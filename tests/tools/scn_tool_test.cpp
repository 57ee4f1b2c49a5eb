// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char kTool[] = VELMORA_BINARY_DIR "/tools/velmora-tool";

// U+3042 in CP932, as bytes so that the fixture does not hang on the source encoding.
const std::string kHiraganaA = {static_cast<char>(0x82), static_cast<char>(0xA0)};

struct ToolCase {
    std::vector<std::string> args;  // names of files in the test folder are given bare
    std::string out;                // exact stdout
    int status;
};

class ScnToolTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(access(kTool, X_OK), 0) << kTool << " must be built before these tests";
        char pattern[] = "/tmp/velmora-scn-tool-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Scene 1 is all zeros and is not printed; scene 2 has a line of one blank.
        Write("main.txt",
              "2\r\n"
              "5 1 0 2 0\r\nAB\r\n\r\n" +
                  kHiraganaA +
                  "\r\n"
                  "0 0 0 0 0\r\n\r\n\r\n\r\n"
                  "7 30000 3 0 -4\r\n \r\nx\r\ny\r\n");
        Write("short.txt", "0\r\n9 0 14 1 1\r\nS\r\n\r\n\r\n");
        // Scene 1 fails at its second integer, after its number is stored.
        Write("bad.txt", "1\r\n5 1 0 2 0\r\nA\r\nB\r\nC\r\n9 x\r\n");
        Write("big.txt", "900\r\n");
        Write("negative.txt", "-1\r\n1 2 3 4 5\r\n");
        // Quotes, a backslash and a tab; a lead byte with no second byte; a
        // control byte, a half-width kana and a byte CP932 has no character for.
        Write("odd.txt", "0\r\n0 30000 0 0 0\r\n\"q\" \\ \t\r\n\x82\r\n\x01\xB1\x80\r\n");
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
    }

    // Runs the tool; returns its exit status and fills out with its stdout.
    int Run(const std::vector<std::string>& args, std::string& out) {
        std::string command = std::string("'") + kTool + "' scn";
        for (const std::string& a : args) {
            const bool is_file = a.find(".txt") != std::string::npos;
            command += " '" + (is_file ? dir_ + "/" + a : a) + "'";
        }
        command += " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            ADD_FAILURE() << "cannot run " << command;
            return -1;
        }
        out.clear();
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) {
            out.append(buf, n);
        }
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string dir_;
};

TEST_F(ScnToolTest, PrintsTableThenOutcome) {
    const std::string kColumns = "index number next choice back chara line1 line2 line3\n";
    const std::string kMain = kColumns +
                              "0 5 1 0 2 0 \"AB\" \"\" \"あ\"\n"
                              "2 7 30000 3 0 -4 \" \" \"x\" \"y\"\n";
    const std::string kBad = kColumns +
                             "0 5 1 0 2 0 \"A\" \"B\" \"C\"\n"
                             "1 9 0 0 0 0 \"\" \"\" \"\"\n";
    const ToolCase cases[] = {
        {{"main.txt"}, kMain + "ok 2\n", 0},
        {{"--hex", "main.txt"},
         kColumns + "0 5 1 0 2 0 4142 - 82a0\n"
                    "2 7 30000 3 0 -4 20 78 79\n"
                    "ok 2\n",
         0},
        // Bytes that are no text come out escaped, each on the line it is in.
        {{"odd.txt"},
         kColumns + "0 0 30000 0 0 0 \"\\\"q\\\" \\\\ \\t\" \"\\x82\" \"\\x01ｱ\\x80\"\nok 0\n",
         0},
        {{"--hex", "odd.txt"}, kColumns + "0 0 30000 0 0 0 227122205c2009 82 01b180\nok 0\n", 0},
        // The second file overwrites only record 0; record 2 stays from the first.
        {{"--over", "main.txt", "short.txt"},
         kColumns + "0 9 0 14 1 1 \"S\" \"\" \"\"\n"
                    "2 7 30000 3 0 -4 \" \" \"x\" \"y\"\n"
                    "ok 0\n",
         0},
        {{"--hex", "--over", "main.txt", "short.txt"},
         kColumns + "0 9 0 14 1 1 53 - -\n"
                    "2 7 30000 3 0 -4 20 78 79\n"
                    "ok 0\n",
         0},
        {{"negative.txt"}, kColumns + "ok -1\n", 0},
        {{"bad.txt"},
         kBad + "error 106 入力値が数値ではありません: " + dir_ + "/bad.txt: 6 行目\n",
         1},
        // A failure in the first file ends the command before the second is read.
        {{"--over", "bad.txt", "main.txt"},
         kBad + "error 106 入力値が数値ではありません: " + dir_ + "/bad.txt: 6 行目\n",
         1},
        {{"--over", "main.txt", "missing.txt"},
         kMain + "error 2 ﾌｧｲﾙ " + dir_ + "/missing.txt が見つかりません\n",
         1},
        {{"big.txt"},
         kColumns + "error 106 場面が多すぎます (最後の場面番号 900 が 800 を超えています): " +
             dir_ + "/big.txt\n",
         1},
        {{}, "", 2},
        {{"--hex"}, "", 2},
        {{"--over"}, "", 2},
        {{"--over", "main.txt"}, "", 2},
        {{"main.txt", "short.txt"}, "", 2},
        {{"main.txt", "--hex"}, "", 2},
    };
    for (const ToolCase& c : cases) {
        std::string args;
        for (const std::string& a : c.args) {
            args += " " + a;
        }
        SCOPED_TRACE("scn" + args);
        std::string out;
        EXPECT_EQ(Run(c.args, out), c.status);
        EXPECT_EQ(out, c.out);
    }
}

// A folder the system spells in Japanese, or in bytes that are no UTF-8, is
// named as it is spelt; the rest of the line stays whole.
TEST_F(ScnToolTest, NamesAFileUnderAnyFolderAsTheSystemSpellsIt) {
    const std::string kColumns = "index number next choice back chara line1 line2 line3\n";
    for (const std::string folder : {"第一夜", "夜\xff"}) {
        SCOPED_TRACE(folder);
        const std::string shown = folder == "第一夜" ? folder : "夜\\xff";
        ASSERT_TRUE(std::filesystem::create_directory(dir_ + "/" + folder));
        Write(folder + "/bad.txt", "0\r\n9 x\r\n");
        std::string out;
        EXPECT_EQ(Run({folder + "/bad.txt"}, out), 1);
        EXPECT_EQ(out, kColumns +
                           "0 9 0 0 0 0 \"\" \"\" \"\"\nerror 106 入力値が数値ではありません: " +
                           dir_ + "/" + shown + "/bad.txt: 2 行目\n");
        EXPECT_EQ(Run({folder + "/missing.txt"}, out), 1);
        EXPECT_EQ(out, kColumns + "error 2 ﾌｧｲﾙ " + dir_ + "/" + shown +
                           "/missing.txt が見つかりません\n");
    }
}

}  // namespace
