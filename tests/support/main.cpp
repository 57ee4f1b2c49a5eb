// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// The tests run at a screen scale of 1, whatever the desktop's; a test program
// about another screen or locale sets its own here, before Qt starts.
__attribute__((weak)) void SetTestProgramEnvironment() {}

namespace {

// The tests never touch the developer's home: each test program gets a home,
// XDG folders and a runtime folder of its own, removed when it ends.
class ScratchHome {
public:
    ScratchHome() {
        std::string name =
            (std::filesystem::temp_directory_path() / "velmora-test-home-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            std::perror("velmora tests: no scratch home");
            std::exit(1);
        }
        path_ = name;
        const std::string home = path_ + "/home";
        const std::string runtime = path_ + "/runtime";
        mkdir(home.c_str(), 0700);
        mkdir(runtime.c_str(), 0700);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    ~ScratchHome() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

private:
    std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
    const ScratchHome home;
    // Tests never need a screen: Qt draws into memory.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 0);
    setenv("QT_SCALE_FACTOR", "1", 1);
    SetTestProgramEnvironment();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
