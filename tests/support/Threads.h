// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Threads of the test's own process, and waiting for what a thread leaves
// behind to settle.

#include <functional>

namespace test {

// Threads of this process now.
long ThreadsOfThisProcess();

// Polls until holds says true, for ten seconds at most; its last answer.
bool Eventually(const std::function<bool()>& holds);

}  // namespace test
