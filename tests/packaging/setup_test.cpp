// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// scripts/setup: each target's packages and no others; without root or sudo it
// names what is missing and the one command an administrator can run, exit 1.
// apt and dpkg are stand-ins on a PATH of their own, so nothing is installed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/Pictures.h"
#include "tests/support/TestApp.h"

namespace {

namespace fs = std::filesystem;

class Setup : public testing::Test {
protected:
    void SetUp() override {
        // Everyone may enter, so that the script may run as nobody.
        fs::permissions(dir_.Path(), fs::perms::all);
        fs::create_directory(bin_);
        fs::create_directory(log_dir_);
        fs::permissions(log_dir_, fs::perms::all);
        for (const char* program : {"bash", "env"}) {
            fs::create_symlink("/usr/bin/" + std::string(program), bin_ + "/" + program);
        }
        // dpkg-query -W -f=${Status} PACKAGE: installed unless it is in $MISSING.
        Script("dpkg-query", R"(for p in $MISSING; do
  for a; do [ "$a" = "$p" ] && exit 1; done
done
printf 'install ok installed')");
        Script("apt-get", "echo \"apt-get $*\" >>" + log_dir_ + "/apt");
    }

    void Script(const std::string& name, const std::string& body) const {
        const std::string path = bin_ + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_exec | fs::perms::group_read |
                                  fs::perms::others_exec | fs::perms::others_read);
    }

    // scripts/setup TARGET with these packages missing: as nobody, or as_self.
    test::CommandResult Run(const std::string& target, const std::string& missing,
                            bool as_self = false) const {
        std::string user;
        if (!as_self && geteuid() == 0) {
            user = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
        }
        return test::RunCommand(user + "env -i PATH=" + bin_ + " MISSING=" + test::Quoted(missing) +
                                " " VELMORA_SOURCE_DIR "/scripts/setup " + target + " 2>&1");
    }

    std::string AptCalls() const {
        std::ifstream in(log_dir_ + "/apt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    test::TempDir dir_;
    std::string bin_ = dir_.Path() + "/bin";
    std::string log_dir_ = dir_.Path() + "/log";
};

TEST_F(Setup, WithoutRootOrSudoNamesTheMissingPackagesAndTheCommand) {
    struct Case {
        const char* target;
        const char* missing;
        int status;
        const char* named;  // the packages the message lists, or nullptr for no message
    };
    for (const Case& c : {
             Case{"test", "", 0, nullptr},
             Case{"test", "xvfb", 1, "xvfb"},
             Case{"test", "timgm6mb-soundfont libgtest-dev", 1, "timgm6mb-soundfont libgtest-dev"},
             // What only the tests need is not asked for by play.
             Case{"play", "xvfb libgtest-dev", 0, nullptr},
             Case{"play", "xvfb timgm6mb-soundfont", 1, "timgm6mb-soundfont"},
         }) {
        SCOPED_TRACE(std::string(c.target) + " missing " + c.missing);
        const test::CommandResult r = Run(c.target, c.missing);
        EXPECT_EQ(r.status, c.status) << r.out;
        if (c.named == nullptr) {
            EXPECT_EQ(r.out, "");
        } else {
            EXPECT_NE(r.out.find("missing: " + std::string(c.named) + "\n"), std::string::npos)
                << r.out;
            EXPECT_NE(r.out.find("\n    apt-get install --no-install-recommends " +
                                 std::string(c.named) + "\n"),
                      std::string::npos)
                << r.out;
        }
    }
    EXPECT_EQ(AptCalls(), "");
}

// A sudo that refuses (no password at hand, not in sudoers) ends the same way.
TEST_F(Setup, ARefusingSudoEndsWithTheCommandForAnAdministrator) {
    Script("sudo", "echo 'sudo: a password is required' >&2; exit 1");
    const test::CommandResult r = Run("test", "xvfb");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("\n    apt-get install --no-install-recommends xvfb\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(AptCalls(), "");
}

// As root, or through sudo (here one that lets everything through), apt is
// asked once for the missing packages of the target.
TEST_F(Setup, InstallsExactlyWhatIsMissing) {
    Script("sudo", "exec \"$@\"");
    const test::CommandResult r = Run("play", "fontconfig xvfb", /*as_self=*/true);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(AptCalls(),
              "apt-get update -qq\n"
              "apt-get install -y -qq --no-install-recommends fontconfig\n");
}

}  // namespace
