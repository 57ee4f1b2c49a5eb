// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include <algorithm>

#include "platform/controls.h"

namespace platform {

// ---- TTimer

TTimer::TTimer(TApplication& app) : app_(app) {
    Restart();
    app_.AddTimer(this);
}

TTimer::~TTimer() {
    app_.RemoveTimer(this);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (enabled_) {
        Restart();
    }
}

void TTimer::SetInterval(int ms) {
    interval_ = std::max(ms, 1);
    Restart();
}

void TTimer::Restart() {
    next_due_ = app_.GetClock().NowMs() + interval_;
}

void TTimer::SkipTo(std::int64_t now) {
    if (next_due_ <= now) {
        // Due at 100 with interval 50 and now 230, this adds 100 + 50: 250, still in step with the
        // old due times.
        next_due_ += (now - next_due_) / interval_ * interval_ + interval_;
    }
}

void TTimer::Tick() {
    // Ticks do not pile up: a late tick is one tick.
    Restart();
    if (OnTimer) {
        app_.Dispatch([&] { OnTimer(this); });
    }
}

}  // namespace platform
