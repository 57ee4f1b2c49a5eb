// The Debian package as Debian expects one: lintian finds nothing to warn of,
// the copyright file is machine-readable, the changelog names this version,
// the game and the author's tools come with their manual pages, and the
// AppStream metadata validates. Each manual page names every command and
// option its program takes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "tests/support/Pictures.h"
#include "tests/support/TestApp.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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
    EXPECT_FALSE(std::regex_search(r.out, std::regex(R"((^|\n)[EW]: )"))) << r.out;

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
    EXPECT_TRUE(std::regex_search(listing.out,
                                  std::regex(R"( \./usr/share/metainfo/[^/\n]+\.metainfo\.xml\n)")))
        << listing.out;

    const std::string copyright = Member("/usr/share/doc/velmora/copyright");
    EXPECT_EQ(
        copyright.rfind(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
        0u)
        << copyright.substr(0, 200);
    // Every licence a Files paragraph names has its text in a paragraph of its own.
    std::set<std::string> named, given;
    const std::regex files_licence(R"(\nFiles: [^\n]*(\n[ \w].*)*?\nLicense: ([^\n]+))");
    for (std::sregex_iterator i(copyright.begin(), copyright.end(), files_licence), end; i != end;
         ++i) {
        const std::string expression = (*i)[2];
        const std::regex word(R"([\w.-]+)");
        for (std::sregex_iterator w(expression.begin(), expression.end(), word); w != end; ++w) {
            if (w->str() != "AND" && w->str() != "OR") {
                named.insert(w->str());
            }
        }
    }
    const std::regex licence_text(R"(\n\nLicense: ([^\n]+)\n )");
    for (std::sregex_iterator i(copyright.begin(), copyright.end(), licence_text), end; i != end;
         ++i) {
        given.insert((*i)[1]);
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
    const std::regex line(R"(\n  velmora-tool (\S+)([^\n]*))");
    int commands = 0;
    for (std::sregex_iterator i(usage.out.begin(), usage.out.end(), line), end; i != end; ++i) {
        ++commands;
        const std::string synopsis = "velmora-tool " + (*i)[1].str() + (*i)[2].str();
        EXPECT_NE(tool_page.find(synopsis), std::string::npos) << synopsis;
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
    const std::regex command(R"(\n  ([a-z-]+))");
    std::set<std::string> script_commands;
    for (std::sregex_iterator i(listed.begin(), listed.end(), command), end; i != end; ++i) {
        script_commands.insert((*i)[1]);
    }
    EXPECT_GE(script_commands.size(), 15u) << help;
    for (const std::string& c : script_commands) {
        EXPECT_TRUE(std::regex_search(driver_page, std::regex("\\n {7}(.*[ ,])?" + c + "\\b")))
            << c;
    }
    EXPECT_NE(driver_page.find("--help"), std::string::npos);
    EXPECT_NE(tool_page.find("--help"), std::string::npos);

    // The game tells its usage for an option given without its value.
    const std::string game_page = ManualPage("velmora.6");
    const std::string game_usage =
        test::RunCommand("timeout 10 " VELMORA_BINARY_DIR "/app/velmora --chapter 2>&1").out;
    const std::smatch found = [&] {
        std::smatch m;
        std::regex_search(game_usage, m, std::regex(R"(usage: (velmora [^\n]*))"));
        return m;
    }();
    ASSERT_FALSE(found.empty()) << game_usage;
    EXPECT_NE(game_page.find(found[1].str()), std::string::npos) << found[1];
    EXPECT_NE(game_page.find("velmora-tool(1)"), std::string::npos);
}

}  // namespace
