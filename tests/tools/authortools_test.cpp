// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The author's tools, run as an author runs them: what check and play share,
// on the demo game and on what is not a game folder. Each tool's own faults
// are in tool_check_test.cpp, tool_play_test.cpp, tool_graph_test.cpp and
// tool_translate_test.cpp.

#include <memory>

#include "scenario/SceneTable.h"
#include "tests/tools/author_tools.h"

namespace {

using namespace test;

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
    EXPECT_NE(play.out.find("\n3 endings reached: "), std::string::npos) << play.out;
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
        // WEXITSTATUS has a meaning only after a normal exit, which is why this check stops the
        // test.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
    }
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
            // The order of the redirections matters: 2>&1 first points stderr at the pipe, then
            // stdout alone goes to /dev/null. The other way round both would be discarded and err
            // would stay empty.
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

// The help comes from the commands' one registry: every command listed says
// what it takes, in the very line a wrong command line prints.
TEST_F(AuthorTools, HelpDescribesEveryCommandAsItsUsageErrorDoes) {
    const ToolResult help = RunToolWith("--help");
    EXPECT_EQ(help.status, 0);
    std::vector<std::string> names;
    for (std::size_t at = 0; (at = help.out.find("\n  velmora-tool ", at)) != std::string::npos;) {
        at += std::string("\n  velmora-tool ").size();
        names.push_back(help.out.substr(at, help.out.find_first_of(" \n", at) - at));
    }
    const std::vector<std::string> expected = {"check",  "compose", "export", "graph",
                                               "import", "jpeg",    "play",   "scn"};
    EXPECT_EQ(names, expected) << help.out;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const ToolResult own = RunToolWith(name + " --help");
        EXPECT_EQ(own.status, 0);
        const std::string usage = own.out.substr(0, own.out.find('\n') + 1);
        EXPECT_EQ(usage.rfind("usage: velmora-tool " + name + " ", 0), 0u) << own.out;
        // The line after it says what the command does, as the list does.
        const std::string what =
            own.out.substr(usage.size(), own.out.find('\n', usage.size()) - usage.size() + 1);
        EXPECT_NE(help.out.find("\n      " + what), std::string::npos) << what;
        const ToolResult wrong = RunToolWith(name + " 2>&1 >/dev/null");
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.out, usage);
    }
}

}  // namespace
