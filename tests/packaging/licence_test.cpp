// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Every file of the tree says under what licence it may be passed on (the
// REUSE rules, checked by `reuse lint`): the sources in a header of their own,
// pictures and data in .reuse/dep5, the licences' texts in LICENSES/. A file
// added without one fails here. What is checked is the tree git knows, tracked
// files and new ones it does not ignore, less any build folder (one that holds
// a CMakeCache.txt) and other worktrees or repositories inside it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Pictures.h"
#include "tests/support/TestApp.h"

namespace {

std::vector<std::string> SplitAtNul(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    return parts;
}

TEST(Licences, EveryFileOfTheTreeSaysItsLicence) {
    const std::string source = test::Quoted(VELMORA_SOURCE_DIR);
    // A git checkout gives its files; a tree without git, every file.
    test::CommandResult listed =
        test::RunCommand("git -C " + source + " ls-files -z -co --exclude-standard 2>/dev/null");
    if (listed.status != 0) {
        listed = test::RunCommand("cd " + source +
                                  " && find . -name .git -prune -o -type f -printf '%P\\0'");
    }
    ASSERT_EQ(listed.status, 0);
    const std::vector<std::string> all = SplitAtNul(listed.out);
    std::vector<std::string> builds;
    for (const std::string& path : all) {
        if (path == "CMakeCache.txt" || (path.size() > 15 && path.ends_with("/CMakeCache.txt"))) {
            builds.push_back(path.substr(0, path.size() - 14));
        }
    }
    const test::TempDir tree;
    const std::string list = tree.Path() + "/.files";
    {
        std::ofstream out(list, std::ios::binary);
        for (const std::string& path : all) {
            bool in_build = path.ends_with("/");  // another repository or worktree
            for (const std::string& build : builds) {
                in_build = in_build || path.rfind(build, 0) == 0;
            }
            if (!in_build) {
                out << path << '\0';
            }
        }
    }
    ASSERT_EQ(test::RunCommand("cd " + source + " && tar --null --no-recursion -T " +
                               test::Quoted(list) + " -cf - 2>/dev/null | tar -xf - -C " +
                               test::Quoted(tree.Path()) + " && rm " + test::Quoted(list))
                  .status,
              0);

    const test::CommandResult lint =
        test::RunCommand("reuse --root " + test::Quoted(tree.Path()) + " lint 2>&1");
    EXPECT_EQ(lint.status, 0) << lint.out;
    EXPECT_NE(lint.out.find("Congratulations!"), std::string::npos) << lint.out;
}

}  // namespace
