// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The Debian package as Debian expects one: lintian finds nothing to warn of,
// the copyright file is machine-readable, the changelog names this version,
// the game and the author's tools come with their manual pages, and the
// AppStream metadata validates. Each manual page names every command and
// option its program takes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Pictures.h"
#include "tests/support/TestApp.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text's lines. (Plain string work: GCC 12 warns inside std::regex under
// the sanitizers, and the sanitizer build treats warnings as errors.)
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The words of a line, split at spaces and commas.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : line + " ") {
        if (c == ' ' || c == ',') {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

class Package : public testing::Test {
protected:
    // One package of this build, made as `make package` makes it.
    static void SetUpTestSuite() {
        out_ = new test::TempDir();
        made_ = test::RunCommand("cpack -G DEB --config '" VELMORA_BINARY_DIR
                                 "/CPackConfig.cmake' -B " +
                                 test::Quoted(out_->Path()) + " 2>&1");
        deb_ = out_->Path() + "/velmora_" VELMORA_VERSION "_amd64.deb";
    }
    static void TearDownTestSuite() {
        delete out_;
        out_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(std::filesystem::exists(deb_)) << made_.out; }

    // A file of the package, as its bytes.
    static std::string Member(const std::string& path) {
        return test::RunCommand("dpkg-deb --fsys-tarfile " + test::Quoted(deb_) +
                                " | tar -xOf - ." + path)
            .out;
    }

    static test::TempDir* out_;
    static test::CommandResult made_;
    static std::string deb_;
};

test::TempDir* Package::out_ = nullptr;
test::CommandResult Package::made_;
std::string Package::deb_;

// One package, made once, looked at as lintian, dpkg, a software centre and a
// reader of its copyright do.
TEST_F(Package, IsOneAsDebianExpects) {
    SCOPED_TRACE(deb_);
    const test::CommandResult r =
        test::RunCommand("lintian --fail-on error,warning " + test::Quoted(deb_) + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    for (const std::string& line : Lines(r.out)) {
        EXPECT_FALSE(StartsWith(line, "E: ") || StartsWith(line, "W: ")) << line;
    }

    // The game, the tools and their manual pages.
    const test::CommandResult listing = test::RunCommand("dpkg-deb -c " + test::Quoted(deb_));
    ASSERT_EQ(listing.status, 0);
    for (const char* path :
         {"./usr/games/velmora", "./usr/lib/games/velmora/velmora", "./usr/bin/velmora-tool",
          "./usr/bin/velmora-driver", "./usr/share/man/man6/velmora.6.gz",
          "./usr/share/man/man1/velmora-tool.1.gz", "./usr/share/man/man1/velmora-driver.1.gz",
          "./usr/share/doc/velmora/copyright", "./usr/share/doc/velmora/changelog.gz",
          "./usr/share/applications/velmora.desktop", "./usr/share/games/velmora/RVScn01.txt"}) {
        EXPECT_NE(listing.out.find(" " + std::string(path) + "\n"), std::string::npos) << path;
    }
    bool metainfo = false;
    for (const std::string& line : Lines(listing.out)) {
        metainfo = metainfo || (line.find(" ./usr/share/metainfo/") != std::string::npos &&
                                EndsWith(line, ".metainfo.xml"));
    }
    EXPECT_TRUE(metainfo) << listing.out;

    const std::string copyright = Member("/usr/share/doc/velmora/copyright");
    EXPECT_EQ(
        copyright.rfind(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
        0u)
        << copyright.substr(0, 200);
    // Every licence a Files paragraph names has its text in a paragraph of its own.
    std::set<std::string> named, given;
    bool in_files = false;
    std::string previous = "";
    for (const std::string& line : Lines(copyright)) {
        if (previous.empty() && StartsWith(line, "Files: ")) {
            in_files = true;
        } else if (previous.empty() && StartsWith(line, "License: ")) {
            given.insert(line.substr(9));
        } else if (line.empty()) {
            in_files = false;
        } else if (in_files && StartsWith(line, "License: ")) {
            for (const std::string& w : Words(line.substr(9))) {
                if (w != "AND" && w != "OR") {
                    named.insert(w);
                }
            }
        }
        previous = line;
    }
    EXPECT_FALSE(named.empty());
    EXPECT_EQ(named, given);

    const test::CommandResult changelog =
        test::RunCommand("dpkg-deb --fsys-tarfile " + test::Quoted(deb_) +
                         " | tar -xOf - ./usr/share/doc/velmora/changelog.gz | zcat | head -n 1");
    EXPECT_EQ(changelog.out, "velmora (" VELMORA_VERSION ") unstable; urgency=medium\n");

    const test::TempDir dir;
    const test::CommandResult appstream = test::RunCommand(
        "cd " + test::Quoted(dir.Path()) + " && dpkg-deb -x " + test::Quoted(deb_) +
        " . && appstreamcli validate --no-net usr/share/metainfo/*.metainfo.xml 2>&1");
    EXPECT_EQ(appstream.status, 0) << appstream.out;
    const std::string desktop = ReadAll(dir.Path() + "/usr/share/applications/velmora.desktop");
    EXPECT_NE(desktop.find("\nExec=/usr/games/velmora\n"), std::string::npos) << desktop;
}

// A manual page as text, rendered as man renders it; groff's warnings fail it.
std::string ManualPage(const std::string& page) {
    const test::CommandResult warnings = test::RunCommand(
        "LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -E UTF-8 -l " VELMORA_BINARY_DIR
        "/packaging/man/" +
        page + " 2>&1 >/dev/null");
    EXPECT_EQ(warnings.out, "") << page;
    return test::RunCommand("LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l " VELMORA_BINARY_DIR
                            "/packaging/man/" +
                            page + " 2>/dev/null | col -b")
        .out;
}

TEST(ManualPages, NameEveryCommandAndOptionOfTheirProgram) {
    // velmora-tool lists its commands and their arguments when given none.
    const std::string tool_page = ManualPage("velmora-tool.1");
    const test::CommandResult usage =
        test::RunCommand(VELMORA_BINARY_DIR "/tools/velmora-tool 2>&1");
    int commands = 0;
    for (const std::string& line : Lines(usage.out)) {
        if (StartsWith(line, "  velmora-tool ")) {
            ++commands;
            EXPECT_NE(tool_page.find(line.substr(2)), std::string::npos) << line;
        }
    }
    EXPECT_GE(commands, 8) << usage.out;

    // velmora-driver: its options, and every command its scripts take.
    const std::string driver_page = ManualPage("velmora-driver.1");
    const test::CommandResult driver_usage =
        test::RunCommand(VELMORA_BINARY_DIR "/tools/velmora-driver 2>&1");
    const std::string usage_line = driver_usage.out.substr(0, driver_usage.out.find('\n'));
    EXPECT_NE(driver_page.find(usage_line.substr(std::string("usage: ").size())), std::string::npos)
        << usage_line;
    // Its --help lists the script's commands, one a line after "Commands:".
    const std::string help =
        test::RunCommand(VELMORA_BINARY_DIR "/tools/velmora-driver --help").out;
    const std::string listed = help.substr(std::min(help.find("\nCommands:\n"), help.size()));
    std::set<std::string> script_commands;
    for (const std::string& line : Lines(listed)) {
        if (StartsWith(line, "  ") && line.size() > 2 && line[2] >= 'a' && line[2] <= 'z') {
            script_commands.insert(Words(line).front());
        }
    }
    EXPECT_GE(script_commands.size(), 15u) << help;
    // Each is a term of the page: a line indented as man sets a term, naming it.
    std::set<std::string> terms;
    for (const std::string& line : Lines(driver_page)) {
        if (StartsWith(line, "       ") && line.size() > 7 && line[7] != ' ') {
            for (const std::string& w : Words(line)) {
                terms.insert(w);
            }
        }
    }
    for (const std::string& c : script_commands) {
        EXPECT_EQ(terms.count(c), 1u) << c;
    }
    EXPECT_NE(driver_page.find("--help"), std::string::npos);
    EXPECT_NE(tool_page.find("--help"), std::string::npos);

    // The game tells its usage for an option given without its value.
    const std::string game_page = ManualPage("velmora.6");
    const std::string game_usage =
        test::RunCommand("timeout 10 " VELMORA_BINARY_DIR "/app/velmora --chapter 2>&1").out;
    std::string synopsis;
    for (const std::string& line : Lines(game_usage)) {
        if (StartsWith(line, "usage: velmora ")) {
            synopsis = line.substr(7);
        }
    }
    ASSERT_FALSE(synopsis.empty()) << game_usage;
    EXPECT_NE(game_page.find(synopsis), std::string::npos) << synopsis;
    EXPECT_NE(game_page.find("velmora-tool(1)"), std::string::npos);
}

}  // namespace
