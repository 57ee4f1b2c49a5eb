// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Time reaches the game only through a Clock, so that tests and the driver can
// run a whole game on a clock they advance by hand.

#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t NowMs() const = 0;
    // True when time only moves when someone advances it.
    virtual bool IsManual() const { return false; }
};

class SystemClock : public Clock {
public:
    std::int64_t NowMs() const override;
};

class ManualClock : public Clock {
public:
    std::int64_t NowMs() const override { return now_; }
    bool IsManual() const override { return true; }
    void Advance(std::int64_t ms) { now_ += ms; }

private:
    std::int64_t now_ = 0;
};

}  // namespace platform
