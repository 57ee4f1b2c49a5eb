// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The decode-ahead worker's thread, started early in the program: the first
// work handed over runs on that thread, later work on threads of its own, and
// a program that ends without handing it any still ends.

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/memory.h"
#include "tests/support/Threads.h"

namespace {

// The count once it has come to expected: a thread just joined may still be
// listed for a moment. Gives up after ten seconds.
long ThreadsSettledAt(long expected) {
    test::Eventually([&] { return test::ThreadsOfThisProcess() == expected; });
    return test::ThreadsOfThisProcess();
}

TEST(WorkerThread, TheFirstWorkRunsOnThePrestartedThreadAndLaterWorkOnNewOnes) {
    const long before = test::ThreadsOfThisProcess();
    platform::PrestartWorkerThread();
    platform::PrestartWorkerThread();  // one is enough
    ASSERT_EQ(test::ThreadsOfThisProcess(), before + 1);

    long seen = 0;
    std::thread::id ran_on;
    std::thread first = platform::StartWorkerThread([&] {
        seen = test::ThreadsOfThisProcess();
        ran_on = std::this_thread::get_id();
    });
    const std::thread::id first_id = first.get_id();
    first.join();
    EXPECT_EQ(seen, before + 1) << "the work made a thread of its own";
    EXPECT_EQ(ran_on, first_id);
    EXPECT_NE(ran_on, std::this_thread::get_id());
    ASSERT_EQ(ThreadsSettledAt(before), before);

    std::thread second = platform::StartWorkerThread([&] { seen = test::ThreadsOfThisProcess(); });
    second.join();
    EXPECT_EQ(seen, before + 1) << "the second work ran without a thread of its own";
    EXPECT_EQ(ThreadsSettledAt(before), before);
}

TEST(WorkerThreadDeathTest, AProgramEndsWithItsPrestartedThreadNeverUsed) {
    EXPECT_EXIT(
        {
            platform::PrestartWorkerThread();
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");
}

}  // namespace
