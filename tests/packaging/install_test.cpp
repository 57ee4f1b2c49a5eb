// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The installation: `cmake --install` of this build into a scratch prefix puts
// every file where the menu entry and the launcher look for it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "tests/support/TestApp.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte as it is, which the picture comparisons need. A file that cannot be
// opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a shell command; what it printed, or nothing when it failed.
std::optional<std::string> Output(const std::string& command) {
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) {
        return std::nullopt;
    }
    std::string out;
    std::array<char, 512> buf{};
    // Reads until the pipe is at its end before pclose waits for the command, so a command with
    // much output cannot block on a full pipe. The append takes n bytes, not the whole buffer,
    // because the last read is usually short.
    for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;) {
        out.append(buf.data(), n);
    }
    // A nonzero exit status discards what was printed, so a caller never mistakes partial output
    // for success.
    if (pclose(p) != 0) {
        return std::nullopt;
    }
    return out;
}

// The names the install takes from the built game folder: RVScn*.txt and so on.
bool IsGameFile(const std::string& name) {
    struct Kind {
        const char* prefix;
        const char* suffix;
    };
    for (const Kind& k : {Kind{"RVScn", ".txt"}, Kind{"RVBg", ".jpg"}, Kind{"RVSTD", ".bmp"},
                          Kind{"RVTitle", ".jpg"}, Kind{"RVMUS", ".mid"}}) {
        const std::string prefix = k.prefix, suffix = k.suffix;
        // The length test keeps prefix and suffix from overlapping and the subtraction below from
        // wrapping around. For RVScn and .txt the shortest match has 5 + 4 = 9 characters;
        // "RVScn01.txt" has 11.
        if (name.size() >= prefix.size() + suffix.size() && name.rfind(prefix, 0) == 0 &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return true;
        }
    }
    return false;
}

// The execute bit alone is not enough, because folders usually carry it too.
bool Executable(const std::string& path) {
    return access(path.c_str(), X_OK) == 0 && fs::is_regular_file(path);
}

// Installing is slow, so it is done once for the suite and the tests share the resulting tree.
// What one test changes there, the later ones see.
class Install : public testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new test::TempDir();
        const std::string command = "cmake --install '" VELMORA_BINARY_DIR "' --prefix '" +
                                    prefix_->Path() + "' >/dev/null 2>&1";
        // Only the result is kept here; SetUp turns a failed install into a failure of each test,
        // before it looks for files.
        installed_ = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(installed_) << "cmake --install failed; the whole project must be built first";
    }
    static std::string At(const std::string& relative) { return prefix_->Path() + "/" + relative; }

    // A pointer, so that the folder lives from the suite's set-up to its tear-down and not until
    // the program's static objects are destroyed.
    static test::TempDir* prefix_;
    static bool installed_;
};

test::TempDir* Install::prefix_ = nullptr;
bool Install::installed_ = false;

TEST_F(Install, PutsTheProgramAndEveryGameFileWhereTheLauncherLooks) {
    EXPECT_TRUE(Executable(At("games/velmora")));
    // The window title comes from the program file's name.
    EXPECT_TRUE(Executable(At("lib/games/velmora/velmora")));

    // The game folder holds exactly the game's own files of the built folder.
    std::set<std::string> built, installed;
    for (const auto& e : fs::directory_iterator(VELMORA_BINARY_DIR "/game")) {
        const std::string name = e.path().filename().string();
        if (IsGameFile(name)) {
            built.insert(name);
        }
    }
    // Installed names are not filtered with IsGameFile, unlike the built ones, so a stray file in
    // the installed folder makes the two sets differ.
    for (const auto& e : fs::directory_iterator(At("share/games/velmora"))) {
        installed.insert(e.path().filename().string());
        EXPECT_EQ(ReadAll(e.path().string()),
                  ReadAll(VELMORA_BINARY_DIR "/game/" + e.path().filename().string()))
            << e.path();
    }
    EXPECT_EQ(installed, built);
    // Two empty sets would also be equal, so a few files that must exist are asked for by name.
    for (const char* needed : {"RVScn01.txt", "RVTitle.jpg", "RVMUS00.mid"}) {
        EXPECT_EQ(installed.count(needed), 1u) << needed;
    }
}

TEST_F(Install, TheMenuEntryStartsTheLauncherAndNamesAnInstalledIcon) {
    const std::string entry = ReadAll(At("share/applications/velmora.desktop"));
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos) << entry;
    // The newlines on both sides make this a match of the whole line, and the path shows that the
    // entry names the launcher under the prefix given at install time.
    EXPECT_NE(entry.find("\nExec=" + At("games/velmora") + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=velmora\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nCategories=Game;"), std::string::npos) << entry;

    // A PNG whose header says 32 x 32, as the icon theme's folder promises.
    const std::string png = ReadAll(At("share/icons/hicolor/32x32/apps/velmora.png"));
    // The checks below read 24 bytes: 8 of signature, 4 of chunk length, 4 of chunk type and 4
    // each for width and height.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // Width and height are big-endian, and 0x20 is 32. The explicit length of 8 is needed because
    // a plain C string would end at the first zero byte.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\x20\0\0\0\x20", 8));
}

TEST_F(Install, TheLauncherStartsTheProgramInTheGameFolderFromAnyWayIn) {
    // A stand-in program that reports where it was started and with what.
    const std::string program = At("lib/games/velmora/velmora");
    // This changes the tree the suite shares. The first test would still pass afterwards, as it
    // asks only for an executable file at this path.
    fs::remove(program);
    std::ofstream(program) << "#!/bin/sh\necho \"$(pwd) $*\"\n";
    fs::permissions(program, fs::perms::owner_all);
    const test::TempDir elsewhere;
    fs::create_symlink(At("games/velmora"), elsewhere.Path() + "/velmora");

    // canonical() resolves links in the temporary folder's path, so that the comparison is with
    // the real location.
    const std::string expected = fs::canonical(At("share/games/velmora")).string() + " one two\n";
    // Three ways in: the full path, a symbolic link in another folder, and a relative path from
    // the launcher's own folder. The launcher can therefore rely neither on the current folder nor
    // on the path it was called by.
    for (const std::string& how : {At("games/velmora"), elsewhere.Path() + "/velmora",
                                   "cd '" + At("games") + "' && ./velmora"}) {
        const std::optional<std::string> out =
            Output("cd '" + elsewhere.Path() + "' && " + how + " one two");
        ASSERT_TRUE(out.has_value()) << how;
        EXPECT_EQ(*out, expected) << how;
    }
}

// The programs carry the hardening Debian builds with, read from their ELF as
// hardening-check reads it: position-independent, full RELRO (read-only after
// relocation, every symbol bound at start), the stack protector, and the
// fortified calls _FORTIFY_SOURCE puts in place of the plain ones.
TEST_F(Install, TheInstalledProgramsAreHardened) {
#ifndef VELMORA_HARDENED
    GTEST_SKIP() << "sanitizer and fuzz builds keep their own flags";
#endif
    for (const char* program :
         {"lib/games/velmora/velmora", "bin/velmora-tool", "bin/velmora-driver"}) {
        const std::string file = At(program);
        const std::optional<std::string> headers = Output("readelf -hlW '" + file + "'");
        const std::optional<std::string> dynamic = Output("readelf -dW '" + file + "'");
        const std::optional<std::string> symbols = Output("readelf --dyn-syms -W '" + file + "'");
        ASSERT_TRUE(headers && dynamic && symbols) << file;
        EXPECT_TRUE(std::regex_search(*headers, std::regex(R"(Type:\s+DYN)"))) << file << ": PIE";
        EXPECT_TRUE(std::regex_search(*dynamic, std::regex(R"(\(FLAGS_1\).*\bPIE\b)")))
            << file << ": PIE";
        EXPECT_TRUE(std::regex_search(*headers, std::regex(R"(\bGNU_RELRO\b)")))
            << file << ": RELRO";
        EXPECT_TRUE(std::regex_search(
            *dynamic, std::regex(R"(\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b)")))
            << file << ": BIND_NOW";
        EXPECT_TRUE(std::regex_search(*symbols, std::regex(R"(\b__stack_chk_fail\b)")))
            << file << ": stack protector";
        EXPECT_TRUE(std::regex_search(*symbols, std::regex(R"(\b__(?!stack_chk_fail)\w+_chk\b)")))
            << file << ": _FORTIFY_SOURCE";
    }
}

// Every file and folder under a root, as paths relative to it.
std::set<std::string> Tree(const std::string& root) {
    std::set<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        paths.insert(fs::relative(e.path(), root).string());
    }
    return paths;
}

// make install, then make uninstall, into a scratch prefix (or under DESTDIR):
// exactly what the install wrote goes, also after a second install and after
// other installs of the same build (as the test above and `make package` do).
// A file of someone else's in a folder the game shares stays, with its folder.
TEST(MakeUninstall, RemovesExactlyWhatMakeInstallWrote) {
    const test::TempDir scratch;
    const std::string make =
        "make -s -C '" VELMORA_SOURCE_DIR
        "' -o build-play -o configure-play -o setup-play BUILD='" VELMORA_BINARY_DIR "' ";
    for (const bool destdir : {false, true}) {
        SCOPED_TRACE(destdir ? "DESTDIR" : "PREFIX");
        const std::string root = scratch.Path() + (destdir ? "/stage" : "/prefix");
        const std::string prefix = destdir ? "/usr/local" : root;
        const std::string vars =
            " PREFIX='" + prefix + "'" + (destdir ? " DESTDIR='" + root + "'" : "") + " >/dev/null";
        const std::string installed = root + (destdir ? prefix : "");
        const std::string theirs = installed + "/share/applications/other.desktop";
        fs::create_directories(fs::path(theirs).parent_path());
        std::ofstream(theirs) << "[Desktop Entry]\n";
        const std::set<std::string> before = Tree(root);

        ASSERT_EQ(std::system((make + "install" + vars).c_str()), 0);
        for (const char* file :
             {"games/velmora", "lib/games/velmora/velmora", "share/games/velmora/RVScn01.txt"}) {
            EXPECT_TRUE(fs::exists(installed + "/" + file)) << file;
        }
        const std::string elsewhere = scratch.Path() + "/elsewhere";
        ASSERT_EQ(std::system(("cmake --install '" VELMORA_BINARY_DIR "' --prefix '" + elsewhere +
                               "' >/dev/null")
                                  .c_str()),
                  0);
        ASSERT_EQ(std::system((make + "install" + vars).c_str()), 0);

        ASSERT_EQ(std::system((make + "uninstall" + vars).c_str()), 0);
        EXPECT_EQ(Tree(root), before);
        EXPECT_NE(std::system((make + "uninstall" + vars + " 2>&1").c_str()), 0)
            << "nothing is left to uninstall";
        EXPECT_TRUE(fs::exists(elsewhere + "/lib/games/velmora/velmora"))
            << "another install is not touched";
        fs::remove_all(elsewhere);
    }
}

}  // namespace
