// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// What the program asks of the session it runs in (qt_session.cpp).

namespace platform::qt::session {

// SIGINT, SIGTERM and SIGHUP end the game as its Exit menu does, so that it
// leaves nothing behind; a second one while it ends ends it at once. Needs the
// application object.
void EndOnSignals();

}  // namespace platform::qt::session
