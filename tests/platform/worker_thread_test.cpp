// The decode-ahead worker's thread, started early in the program: the first
// work handed over runs on that thread, later work on threads of its own, and
// a program that ends without handing it any still ends.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <thread>

#include "platform/memory.h"

namespace {

// Threads of this process now.
long Threads() {
    return static_cast<long>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                           std::filesystem::directory_iterator()));
}

// The count once it has come to expected: a thread just joined may still be
// listed for a moment. Gives up after ten seconds.
long ThreadsSettledAt(long expected) {
    for (int i = 0; i < 1000 && Threads() != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Threads();
}

TEST(WorkerThread, TheFirstWorkRunsOnThePrestartedThreadAndLaterWorkOnNewOnes) {
    const long before = Threads();
    platform::PrestartWorkerThread();
    platform::PrestartWorkerThread();  // one is enough
    ASSERT_EQ(Threads(), before + 1);

    long seen = 0;
    std::thread::id ran_on;
    std::thread first = platform::StartWorkerThread([&] {
        seen = Threads();
        ran_on = std::this_thread::get_id();
    });
    const std::thread::id first_id = first.get_id();
    first.join();
    EXPECT_EQ(seen, before + 1) << "the work made a thread of its own";
    EXPECT_EQ(ran_on, first_id);
    EXPECT_NE(ran_on, std::this_thread::get_id());
    ASSERT_EQ(ThreadsSettledAt(before), before);

    std::thread second = platform::StartWorkerThread([&] { seen = Threads(); });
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
