// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// What the game and its tests leave on the machine: nothing outside what the
// README says. The program started without a runtime folder makes a private
// one and removes it when it ends; a test program run leaves its home as it was.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Pictures.h"
#include "tests/support/TestApp.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        names.push_back(e.path().string());
    }
    return names;
}

// Whether the process catches the signal, from its SigCgt mask in /proc.
bool Catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
        }
    }
    return false;
}

// Waits up to ten seconds for the child to end; its wait status, or -1.
int WaitForEnd(pid_t pid) {
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// Started with no XDG_RUNTIME_DIR, the game makes its runtime folder in TMPDIR
// under a name nobody can guess, mode 0700, and asked to end by a signal, ends
// as by its Exit menu and removes it.
TEST(Footprint, TheGameWithoutARuntimeFolderLeavesNothingInTmp) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        const test::TempDir tmp, home;
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("XDG_RUNTIME_DIR=", 0) != 0 && entry.rfind("TMPDIR=", 0) != 0 &&
                entry.rfind("HOME=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0) {
                env.push_back(entry);
            }
        }
        env.push_back("TMPDIR=" + tmp.Path());
        env.push_back("HOME=" + home.Path());
        env.push_back("QT_QPA_PLATFORM=offscreen");
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        char program[] = VELMORA_BINARY_DIR "/app/velmora";
        char* argv[] = {program, nullptr};

        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(VELMORA_BINARY_DIR "/game") != 0) {
                _exit(126);
            }
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execve(program, argv, envp.data());
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        bool ready = false;
        for (int i = 0; i < 1000 && !ready; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ready = Catches(pid, signal);
        }
        EXPECT_TRUE(ready) << "the game never caught the signal";

        // One runtime folder in TMPDIR (the toolkit may have put something in it).
        std::vector<std::string> made;
        for (const auto& e : fs::directory_iterator(tmp.Path())) {
            made.push_back(e.path().string());
        }
        ASSERT_EQ(made.size(), 1u) << "one runtime folder in TMPDIR";
        const std::string name = fs::path(made[0]).filename().string();
        EXPECT_EQ(name.rfind("velmora-runtime-", 0), 0u) << name;
        EXPECT_EQ(name.size(), std::strlen("velmora-runtime-XXXXXX")) << name;
        EXPECT_NE(name, "velmora-runtime-" + std::to_string(getuid())) << "a name one can guess";
        struct stat st {};
        ASSERT_EQ(stat(made[0].c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(st.st_uid, getuid());

        kill(pid, signal);
        const int status = WaitForEnd(pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
        EXPECT_EQ(Entries(tmp.Path()), std::vector<std::string>{});
        EXPECT_EQ(Entries(home.Path()), std::vector<std::string>{});
    }
}

// Nor when the toolkit cannot start it (no display: Qt aborts).
TEST(Footprint, AGameThatCannotStartLeavesNothingInTmp) {
    const test::TempDir tmp, home;
    const test::CommandResult r =
        test::RunCommand("cd " VELMORA_BINARY_DIR
                         "/game && env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY "
                         "QT_QPA_PLATFORM=xcb TMPDIR=" +
                         test::Quoted(tmp.Path()) + " HOME=" + test::Quoted(home.Path()) +
                         " timeout 20 " VELMORA_BINARY_DIR "/app/velmora 2>&1");
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("could not connect to display"), std::string::npos) << r.out;
    EXPECT_EQ(Entries(tmp.Path()), std::vector<std::string>{});
}

// A test program that shows the real message boxes and file dialogs, run with
// the developer's home and no XDG folders, leaves that home as it was.
TEST(Footprint, ATestProgramLeavesTheHomeItIsGivenUntouched) {
    const test::TempDir home;
    const test::CommandResult r = test::RunCommand(
        "env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME HOME=" +
        test::Quoted(home.Path()) + " " VELMORA_BINARY_DIR "/tests/japanese_desktop_tests 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Entries(home.Path()), std::vector<std::string>{});
}

}  // namespace
