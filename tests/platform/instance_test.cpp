// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// One game per game folder: a second claim of a folder knocks at the first.

#include <gtest/gtest.h>

#include <poll.h>

#include <memory>
#include <string>

#include "platform/instance.h"

namespace {

bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 2000) == 1;
}

TEST(InstanceLock, ASecondClaimOfTheSameFolderKnocksAtTheFirstAndOtherFoldersAreFree) {
    const std::string folder = "/games/velmora-test-" + std::to_string(getpid());
    std::unique_ptr<platform::InstanceLock> first = platform::InstanceLock::Claim(folder);
    ASSERT_NE(first, nullptr);
    ASSERT_GE(first->Fd(), 0);
    EXPECT_FALSE(first->TakeRequests()) << "nobody knocked yet";

    EXPECT_EQ(platform::InstanceLock::Claim(folder), nullptr);
    ASSERT_TRUE(Readable(first->Fd()));
    EXPECT_TRUE(first->TakeRequests());
    EXPECT_FALSE(first->TakeRequests()) << "each knock is taken once";

    std::unique_ptr<platform::InstanceLock> other = platform::InstanceLock::Claim(folder + "/b");
    EXPECT_NE(other, nullptr);

    // Once the first ends, its name is free at once: nothing was left behind.
    first.reset();
    EXPECT_NE(platform::InstanceLock::Claim(folder), nullptr);
}

}  // namespace
