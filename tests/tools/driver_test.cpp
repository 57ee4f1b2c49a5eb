// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-driver as a script's author meets it: its help, drawn from the one
// table the driver dispatches by, and the example script kept in the tree.

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/tools/author_tools.h"
#include "tools/driver/Driver.h"

namespace {

using namespace test;

const char kDriver[] = VELMORA_BINARY_DIR "/tools/velmora-driver";

ToolResult Shell(const std::string& command) {
    ToolResult r;
    FILE* p = popen(
        ("LSAN_OPTIONS=print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS} " + command).c_str(),
        "r");
    if (p == nullptr) {
        return r;
    }
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) {
        r.out.append(buf, n);
    }
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs the driver from folder (where its pictures go) on the demo game, with
// script as its input.
ToolResult RunDriver(const std::string& folder, const std::string& script,
                     const std::string& options = "") {
    const std::string path = folder + "/script.vdrv";
    std::ofstream(path, std::ios::binary) << script;
    return Shell("cd '" + folder + "' && '" + kDriver + "' " + options + " '" + kDemo + "' '" +
                 path + "' 2>&1");
}

TEST(Driver, HelpListsEveryCommandTheDriverTakesAndNoOther) {
    test::TempDir here;
    const ToolResult help = Shell(std::string("'") + kDriver + "' --help");
    EXPECT_EQ(help.status, 0);
    const std::string& text = help.out;
    ASSERT_NE(text.find("Commands:\n"), std::string::npos) << text;
    for (const driver::CommandForm& c : driver::Commands()) {
        SCOPED_TRACE(c.example);
        const std::string form = std::string(c.name) + (*c.arguments ? " " : "") + c.arguments;
        EXPECT_NE(text.find("\n  " + form + " "), std::string::npos) << text;
        // Each form's own example is taken: it may fail for the game's state
        // (no menu open, a window hidden), never as a command unknown or
        // written wrong.
        const ToolResult r = RunDriver(here.Path(), std::string(c.example) + "\n");
        EXPECT_EQ(r.out.find("unknown command"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(": takes "), std::string::npos) << r.out;
    }
    EXPECT_NE(
        RunDriver(here.Path(), "jump BitBtn1\n")
            .out.find(
                "driver-error jump BitBtn1: unknown command (velmora-driver --help lists them)"),
        std::string::npos);
    EXPECT_NE(RunDriver(here.Path(), "click A B\n")
                  .out.find("driver-error click A B: takes click CONTROL; click WINDOW X Y"),
              std::string::npos);
}

TEST(Driver, TheExampleScriptPlaysTheDemo) {
    test::TempDir here;
    const ToolResult r = RunDriver(
        here.Path(), ReadText(VELMORA_SOURCE_DIR "/tools/driver/examples/first-scenes.vdrv"));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("driver-error"), std::string::npos) << r.out;
    const std::size_t title = r.out.find("{\"Chapter\":0,\"SceneIndex\":0,");
    const std::size_t first = r.out.find("{\"Chapter\":1,\"SceneIndex\":1,");
    const std::size_t third = r.out.find("{\"Chapter\":1,\"SceneIndex\":3,");
    EXPECT_NE(title, std::string::npos) << r.out;
    EXPECT_LT(title, first) << r.out;
    EXPECT_NE(third, std::string::npos) << r.out;
    EXPECT_LT(first, third) << r.out;
}

// The driver starts where the game would with the same options.
TEST(Driver, StartsAtTheChapterAndSceneTheGameWould) {
    test::TempDir here;
    const ToolResult r = RunDriver(here.Path(), "state\n", "--chapter 2 --scene 3");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("{\"Chapter\":2,\"SceneIndex\":"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"Mode\":0,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("mci open RVMUS02.mid"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"windows\":[\"TVelmora\"]"), std::string::npos) << r.out;

    const ToolResult wrong = RunDriver(here.Path(), "state\n", "--chapter 2 --scene 800");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.out.find("velmora-driver: --scene 800: RVScn02.txt holds scenes 0 to "),
              std::string::npos)
        << wrong.out;
}

}  // namespace
