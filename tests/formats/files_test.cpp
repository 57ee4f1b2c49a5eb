// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Asset names found without regard to case; I/O codes and their messages.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/jpeg.h"
#include "formats/text.h"
#include "platform/framework.h"
#include "tests/support/TestApp.h"
#include "tests/support/Unprivileged.h"

namespace {

// Starts program (sleeping a minute) and returns once it runs, or -1.
pid_t StartWaiting(const std::string& program) {
    int started[2];
    if (pipe2(started, O_CLOEXEC) != 0) {
        return -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), "60", nullptr);
        _exit(127);
    }
    close(started[1]);
    char c;
    // The pipe closes when exec has replaced the child, or when it failed.
    while (read(started[0], &c, 1) < 0 && errno == EINTR) {
    }
    close(started[0]);
    return pid;
}

TEST(AssetPath, ExactThenCaseInsensitiveThenAsBuilt) {
    test::TempDir dir;
    dir.Write("RVMUS00.mid", "x");
    dir.Write("rvbg007.JPG", "y");
    formats::SetAssetDirectory(dir.Path());
    EXPECT_EQ(formats::ResolveAssetPath("RVMUS00.mid"), dir.Path() + "/RVMUS00.mid");
    // Only the case of the letters differs, so the result carries the name as it is on disk, not
    // as it was asked for.
    EXPECT_EQ(formats::ResolveAssetPath("RVMus00.mid"), dir.Path() + "/RVMUS00.mid");
    EXPECT_EQ(formats::ResolveAssetPath("RVBg007.jpg"), dir.Path() + "/rvbg007.JPG");
    // With no match in either way, the directory is still put before the name, spelled as the
    // caller gave it.
    EXPECT_EQ(formats::ResolveAssetPath("RVBg008.jpg"), dir.Path() + "/RVBg008.jpg");
    // An absolute path comes back untouched, even though its last part would match rvbg007.JPG in
    // the asset directory.
    EXPECT_EQ(formats::ResolveAssetPath("/abs/RVBg007.jpg"), "/abs/RVBg007.jpg");
    // The asset directory outlives this test, so it is pointed away from the temporary folder
    // before other tests in the process resolve names.
    formats::SetAssetDirectory(".");
}

// Large enough that the comparison takes several reads.
TEST(FileHolds, OnlyARegularFileWithExactlyTheBytes) {
    std::vector<std::uint8_t> bytes(200000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // i * 7 alone would repeat every 256 bytes. Adding i / 256 shifts each block by one, so
        // byte 0 is 0 and byte 256 is 1, and a comparison against the neighbouring block would
        // fail.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    }
    const std::string same(bytes.begin(), bytes.end());
    std::string last_differs = same, first_differs = same;
    // Flipping one bit keeps the length, so only comparing the content can tell these copies from
    // the original.
    last_differs.back() ^= 1;
    first_differs.front() ^= 1;
    struct Case {
        const char* what;
        std::string content;
        bool holds;
    };
    const Case cases[] = {
        {"the same bytes", same, true},
        {"the last byte differs", last_differs, false},
        {"the first byte differs", first_differs, false},
        {"one byte shorter", same.substr(0, same.size() - 1), false},
        {"one byte longer", same + "x", false},
        {"empty", "", false},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        dir.Write("f.bmp", c.content);
        EXPECT_EQ(formats::FileHolds(dir.Path() + "/f.bmp", bytes), c.holds) << c.what;
    }
    dir.Write("empty.bmp", "");
    // An empty file holds an empty vector. The false results below, asked with the same empty
    // vector, therefore come from what the path is and not from its content.
    EXPECT_TRUE(formats::FileHolds(dir.Path() + "/empty.bmp", {}));
    EXPECT_FALSE(formats::FileHolds(dir.Path() + "/missing.bmp", {}));
    EXPECT_FALSE(formats::FileHolds(dir.Path(), {})) << "a folder";
    // A plain open of a FIFO for reading waits until a writer comes, which would hang the test
    // here. The call must succeed, or the check below would pass merely because nothing is there.
    ASSERT_EQ(mkfifo((dir.Path() + "/fifo.bmp").c_str(), 0666), 0);
    EXPECT_FALSE(formats::FileHolds(dir.Path() + "/fifo.bmp", {})) << "a FIFO, without waiting";
}

TEST(InOutError, CodesAndMessages) {
    struct Case {
        int code;
        const char* message;
    };
    // Message() is CP932 while these literals are UTF-8, hence the conversion before comparing.
    // Code 32 stands for codes without a text of their own: the message then shows the number.
    for (const Case& c :
         {Case{2, "ﾌｧｲﾙが見つかりません"}, Case{3, "不正なﾌｧｲﾙ名です"},
          Case{4, "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます"}, Case{5, "ﾌｧｲﾙへのｱｸｾｽが拒否されました"},
          Case{100, "ﾌｧｲﾙの末尾以降を読み込みました"}, Case{101, "ﾃﾞｨｽｸがいっぱいです"},
          Case{106, "入力値が数値ではありません"}, Case{32, "I/O ｴﾗｰ (32)"}}) {
        EInOutError e(c.code);
        EXPECT_EQ(e.ErrorCode(), c.code);
        EXPECT_EQ(formats::Utf8FromCp932(e.Message()), c.message);
    }
}

TEST(InOutError, ErrnoMapping) {
    struct Case {
        int err;
        int code;
    };
    // Several errno values share one code, and EBUSY shows a value that passes through unchanged.
    for (const Case& c : {Case{ENOENT, 2}, Case{ENOTDIR, 3}, Case{ENAMETOOLONG, 3}, Case{EMFILE, 4},
                          Case{EACCES, 5}, Case{EPERM, 5}, Case{EROFS, 5}, Case{EISDIR, 5},
                          Case{ENOSPC, 101}, Case{EIO, 1117}, Case{EBUSY, EBUSY}}) {
        EXPECT_EQ(formats::InOutCodeFromErrno(c.err), c.code) << c.err;
    }
}

TEST(InOutError, ReadingAMissingFileRaisesCode2) {
    test::TempDir dir;
    try {
        formats::ReadFileBytes(dir.Path() + "/none.txt");
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 2);
    }
}

// The table's texts name no file: every message goes on to name it, and to
// say what happened where the table's text does not, for reading and for
// writing, under a folder of ASCII and one of Japanese, which every message
// spells as it is. Run as nobody under root, whom no permission stops.
TEST(InOutError, AFailureNamesTheFileAndWhatHappened) {
    if (test::RanAsNobody()) {
        return;
    }
    test::TempDir dir;
    for (const std::string folder : {"plain", "第一夜のセーブ"}) {
        SCOPED_TRACE(folder);
        const std::string d = dir.Path() + "/" + folder;
        ASSERT_EQ(mkdir(d.c_str(), 0777), 0);
        const auto write = [&](const std::string& name, const std::string& bytes) {
            return dir.Write(folder + "/" + name, bytes);
        };
        write("plain.txt", "x");
        ASSERT_EQ(symlink("loop-b", (d + "/loop-a").c_str()), 0);
        ASSERT_EQ(symlink("loop-a", (d + "/loop-b").c_str()), 0);
        for (const char* sub : {"/ro", "/closed"}) {
            ASSERT_EQ(mkdir((d + sub).c_str(), 0777), 0);
        }
        write("ro/old.vls", "old");
        write("closed/old.vls", "old");
        ASSERT_EQ(chmod(write("write-only.vls", std::string(160, '\0')).c_str(), 0200), 0);
        write("short.vls", std::string(100, '\0'));
        ASSERT_EQ(mkfifo((d + "/fifo.vls").c_str(), 0666), 0);
        ASSERT_EQ(chmod((d + "/ro").c_str(), 0555), 0);
        ASSERT_EQ(chmod((d + "/closed").c_str(), 0), 0);
        // A program that is running may not be written.
        const std::string busy = d + "/busy";
        std::filesystem::copy_file("/bin/sleep", busy);
        const pid_t sleeper = StartWaiting(busy);
        ASSERT_GT(sleeper, 0);
        const std::uint8_t byte = 1;
        struct Case {
            const char* what;
            std::function<void()> run;
            int code;
            std::string message;  // UTF-8
        };
        const std::vector<Case> cases = {
            {"a save into folders that are not there",
             [&] { formats::ReplaceFileContents(d + "/gone/deeper/a.vls", &byte, 1); }, 3,
             "不正なﾌｧｲﾙ名です: " + d + "/gone/deeper/a.vls: ﾌｫﾙﾀﾞ " + d +
                 "/gone が見つかりません"},
            {"a load from a folder that is not there",
             [&] { formats::ReadBlockForUpdate(d + "/gone/a.vls", 160); }, 3,
             "不正なﾌｧｲﾙ名です: " + d + "/gone/a.vls: ﾌｫﾙﾀﾞ " + d + "/gone が見つかりません"},
            {"a save under a file",
             [&] { formats::ReplaceFileContents(d + "/plain.txt/a.vls", &byte, 1); }, 3,
             "不正なﾌｧｲﾙ名です: " + d + "/plain.txt/a.vls: " + d +
                 "/plain.txt はﾌｫﾙﾀﾞではありません"},
            {"a save through a link loop",
             [&] { formats::ReplaceFileContents(d + "/loop-a", &byte, 1); }, 3,
             "不正なﾌｧｲﾙ名です: " + d + "/loop-a: ｼﾝﾎﾞﾘｯｸﾘﾝｸがﾙｰﾌﾟしています"},
            {"a read through a link loop, named as the game names it",
             [&] { formats::ReadFileBytes(d + "/loop-a", "RVScn01.txt"); }, 3,
             "不正なﾌｧｲﾙ名です: RVScn01.txt: ｼﾝﾎﾞﾘｯｸﾘﾝｸがﾙｰﾌﾟしています"},
            {"a name too long",
             [&] { formats::ReadFileBytes(d + "/" + std::string(300, 'n'), "RVScn01.txt"); }, 3,
             "不正なﾌｧｲﾙ名です: RVScn01.txt: 名前が長すぎます"},
            {"a new save in a folder that may not be written",
             [&] { formats::ReplaceFileContents(d + "/ro/new.vls", &byte, 1); }, 5,
             "ﾌｧｲﾙへのｱｸｾｽが拒否されました: " + d + "/ro/new.vls: ﾌｫﾙﾀﾞ " + d +
                 "/ro に書き込めません"},
            {"a save over a writable file in a folder that may not be written",
             [&] { formats::ReplaceFileContents(d + "/ro/old.vls", &byte, 1); }, 5,
             "ﾌｧｲﾙへのｱｸｾｽが拒否されました: " + d + "/ro/old.vls: ﾌｫﾙﾀﾞ " + d +
                 "/ro に書き込めません"},
            {"a save into a folder that may not be entered",
             [&] { formats::ReplaceFileContents(d + "/closed/old.vls", &byte, 1); }, 5,
             "ﾌｧｲﾙへのｱｸｾｽが拒否されました: " + d + "/closed/old.vls: ﾌｫﾙﾀﾞ " + d +
                 "/closed を開けません"},
            {"a load of a file that may not be read",
             [&] { formats::ReadBlockForUpdate(d + "/write-only.vls", 160); }, 5,
             "ﾌｧｲﾙへのｱｸｾｽが拒否されました: " + d + "/write-only.vls: 読む権限がありません"},
            {"a load of a save too short",
             [&] { formats::ReadBlockForUpdate(d + "/short.vls", 160); }, 100,
             "ﾌｧｲﾙの末尾以降を読み込みました: " + d +
                 "/short.vls: 100 ﾊﾞｲﾄしかありません (160 ﾊﾞｲﾄ必要です)"},
            {"a read of a missing file", [&] { formats::ReadFileBytes(d + "/none.txt"); }, 2,
             "ﾌｧｲﾙ " + d + "/none.txt が見つかりません"},
            {"a save over a FIFO", [&] { formats::ReplaceFileContents(d + "/fifo.vls", &byte, 1); },
             5, "ﾌｧｲﾙ " + d + "/fifo.vls は通常のﾌｧｲﾙではありません"},
            {"a code the table has no text for",
             [&] { formats::ReplaceFileContents(busy, &byte, 1); }, ETXTBSY,
             "I/O ｴﾗｰ (" + std::to_string(ETXTBSY) + "): " + busy},
        };
        for (const Case& c : cases) {
            try {
                c.run();
                ADD_FAILURE() << c.what << ": no error";
            } catch (const EInOutError& e) {
                EXPECT_EQ(e.ErrorCode(), c.code) << c.what;
                EXPECT_EQ(formats::Utf8FromCp932(e.Message()), c.message) << c.what;
            }
        }
        kill(sleeper, SIGKILL);
        waitpid(sleeper, nullptr, 0);
        chmod((d + "/ro").c_str(), 0777);
        chmod((d + "/closed").c_str(), 0777);
        // A picture that cannot be opened keeps its own text, and says why.
        formats::SetAssetDirectory(d);
        for (const std::string& name : {std::string("loop-a"), d + "/loop-a"}) {
            try {
                formats::ReadPictureFile(name);
                ADD_FAILURE() << "no error";
            } catch (const EFOpenError& e) {
                EXPECT_EQ(formats::Utf8FromCp932(e.Message()),
                          "ﾌｧｲﾙ " + name + " は開けません: ｼﾝﾎﾞﾘｯｸﾘﾝｸがﾙｰﾌﾟしています");
            }
        }
        formats::SetAssetDirectory(".");
    }
}

TEST(Cp932, RoundTripsTheCharactersShiftJisGetsWrong) {
    // 0x5C stays a backslash, 0x7E a tilde; NEC row 13 and IBM extensions convert.
    const std::string bytes = "\x5C\x7E\x87\x40\x87\x82\xFA\x40";
    EXPECT_EQ(formats::Utf8FromCp932(bytes), "\\~①№ⅰ");
    // The way back has to choose: CP932 has two codes for № (0x8782 and 0xFA59) and two for ⅰ
    // (0xEEEF and 0xFA40).
    EXPECT_EQ(Cp932("\\~①№ⅰ"), bytes);
}

// A path as a message shows it: CP932 where CP932 holds the character exactly,
// an escape bash's $'...' reads wherever it does not, and nothing else touched.
TEST(ShownPath, KeepsWhatCp932HoldsAndEscapesTheRest) {
    const struct {
        const char* what;
        std::string path;
        std::string shown;  // as the message box draws it
    } cases[] = {
        {"a name the game builds", "RVScn01.txt", "RVScn01.txt"},
        {"ASCII with CP932's two odd bytes", "/home/me/~/a\\b c.vls", "/home/me/~/a\\b c.vls"},
        {"Japanese", "/home/me/セーブ/第一夜.vls", "/home/me/セーブ/第一夜.vls"},
        {"half-width kana and the NEC rows", "/tmp/ｾｰﾌﾞ①髙", "/tmp/ｾｰﾌﾞ①髙"},
        {"outside CP932", "/home/rené/😀.vls", "/home/ren\\u00e9/\\U0001f600.vls"},
        {"a look-alike CP932 would put in its place", "/tmp/夜〜/¥", "/tmp/夜\\u301c/\\u00a5"},
        {"a control character", "a\nb\x7f", "a\\x0ab\\x7f"},
        {"bytes that are not UTF-8", "/tmp/\xff\xe3\x82/セ\x80", "/tmp/\\xff\\xe3\\x82/セ\\x80"},
        {"an overlong slash and a surrogate", "\xc0\xaf\xed\xa0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"},
    };
    for (const auto& c : cases) {
        const std::string shown = formats::ShownPath(c.path);
        EXPECT_EQ(formats::Utf8FromCp932(shown), c.shown) << c.what;
        // Appended to CP932 text, it leaves the text after it whole.
        EXPECT_EQ(formats::Utf8FromCp932(Cp932("ﾌｧｲﾙ ") + shown + Cp932(" が見つかりません")),
                  "ﾌｧｲﾙ " + c.shown + " が見つかりません")
            << c.what;
    }
    EXPECT_EQ(formats::ShownPath("RVBg001.jpg"), "RVBg001.jpg") << "byte for byte";
}

}  // namespace
