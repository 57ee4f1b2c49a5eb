// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Root may read and write any file, so a case about a file its user may not
// touch shows nothing when the tests run as root, as they do in CI.

namespace test {

// As root: runs the current test again in a child process as the user nobody
// (whose test program makes its own scratch home), reports that run's outcome as this
// test's, and returns true, so that the caller returns. Otherwise returns false
// and the caller runs its case here, as the user it is.
bool RanAsNobody();

}  // namespace test
