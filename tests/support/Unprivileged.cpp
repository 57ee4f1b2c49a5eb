#include "tests/support/Unprivileged.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestApp.h"

extern char** environ;

namespace test {

namespace {

// The process's environment with these variables set anew.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& s : settings) {
            replaced = replaced || s.substr(0, s.find('=')) == name;
        }
        if (!replaced) {
            env.push_back(entry);
        }
    }
    env.insert(env.end(), settings.begin(), settings.end());
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

bool RanAsNobody() {
    if (geteuid() != 0) {
        return false;
    }
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + "." + info->name();
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) {
        ADD_FAILURE() << "there is no user nobody to run " << name << " as";
        return true;
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;

    // A home and runtime folder of its own, which only nobody may enter.
    const TempDir scratch;
    for (const char* dir : {"", "/home", "/runtime"}) {
        const std::string path = scratch.Path() + dir;
        mkdir(path.c_str(), 0700);
        if (chown(path.c_str(), uid, gid) != 0) {
            ADD_FAILURE() << "cannot give " << path << " to nobody";
            return true;
        }
    }
    const std::string home = scratch.Path() + "/home";
    std::vector<std::string> env = EnvironmentWith({
        "HOME=" + home,
        "XDG_CONFIG_HOME=" + home + "/.config",
        "XDG_CACHE_HOME=" + home + "/.cache",
        "XDG_DATA_HOME=" + home + "/.local/share",
        "XDG_STATE_HOME=" + home + "/.local/state",
        "XDG_RUNTIME_DIR=" + scratch.Path() + "/runtime",
    });
    std::vector<std::string> args = {"/proc/self/exe", "--gtest_filter=" + name};
    std::vector<char*> envp = Pointers(env);
    std::vector<char*> argv = Pointers(args);

    int out[2];
    if (pipe(out) != 0) {
        ADD_FAILURE() << "no pipe";
        return true;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
            _exit(126);
        }
        execve("/proc/self/exe", argv.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    std::string output;
    std::array<char, 4096> buf{};
    for (ssize_t n; (n = read(out[0], buf.data(), buf.size())) != 0;) {
        if (n > 0) {
            output.append(buf.data(), static_cast<size_t>(n));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << name << " as nobody: status " << status << "\n" << output;
    } else if (output.find("[       OK ] " + name) == std::string::npos) {
        ADD_FAILURE() << name << " did not run as nobody:\n" << output;
    }
    return true;
}

}  // namespace test
