// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The music device of the tests and the scripted player: it plays nothing and
// writes what it is asked to do, so that a test reads the game's music as text.

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/mediaplayer.h"

namespace platform {

// A device that plays nothing and writes one line per command to log:
// "mci open NAME" (the file name without its folder, as found on disk), "mci
// play", "mci seek", "mci close". It opens only files that exist and that the
// MIDI reader takes, failing with the FluidSynth device's codes otherwise; a
// failed open writes nothing. An open track is kNominalLength
// long and stays where it is until EndTrack() finishes it as if it had reached
// its end. Notifications follow the same rules as the FluidSynth device's.
class RecordingDevice : public MciDevice {
public:
    static constexpr std::int64_t kNominalLength = 60000;

    explicit RecordingDevice(std::ostream& log) : log_(log) {}
    int Open(const std::string& path) override;
    bool IsOpen() const override { return open_; }
    std::int64_t Position() override { return position_; }
    std::int64_t Length() override { return length_; }
    int SeekToStart() override;
    int Play(bool notify) override;
    void Close() override;
    std::string ErrorText(int code) override;

    void EndTrack();
    bool Playing() const { return playing_; }

    // As on a machine with no sound output: every open fails for that reason.
    bool NoOutput = false;

private:
    std::ostream& log_;
    bool open_ = false;
    bool playing_ = false;
    bool notify_pending_ = false;
    std::int64_t position_ = 0;
    std::int64_t length_ = 0;
};

}  // namespace platform
