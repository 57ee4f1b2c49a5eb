// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "tests/support/Threads.h"

#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>

namespace test {

long ThreadsOfThisProcess() {
    return static_cast<long>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                           std::filesystem::directory_iterator{}));
}

bool Eventually(const std::function<bool()>& holds) {
    for (int i = 0; i < 1000; ++i) {
        if (holds()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One more look after the last sleep, so a condition met during that sleep still counts.
    return holds();
}

}  // namespace test
