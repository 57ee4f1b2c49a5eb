// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "platform/recording_device.h"

#include <vector>

#include "formats/files.h"
#include "formats/midi.h"

namespace platform {

int RecordingDevice::Open(const std::string& path) {
    // Runs before any check, so a failed open also leaves the earlier track closed and its pending
    // notification aborted.
    Close();
    if (NoOutput) {
        return mci::kNoOutputDevice;
    }
    std::vector<std::uint8_t> bytes;
    if (formats::FileRead r = formats::TryReadFileBytes(path, bytes); !r) {
        return MciCodeForRead(r);
    }
    // The real devices' reader, so that a file they would refuse fails here too.
    formats::MidiFile midi;
    if (formats::MidiError e = formats::ReadMidiFile(bytes.data(), bytes.size(), midi);
        e != formats::MidiError::None) {
        return MciCodeForMidi(e);
    }
    open_ = true;
    position_ = 0;
    length_ = kNominalLength;
    log_ << "mci open " << path.substr(path.find_last_of('/') + 1) << "\n";
    return 0;
}

int RecordingDevice::SeekToStart() {
    if (!open_) {
        return mci::kNotOpen;
    }
    log_ << "mci seek\n";
    playing_ = false;
    position_ = 0;
    if (notify_pending_) {
        // Cleared before Complete, so a call back into the device during the notification would
        // not report this play again.
        notify_pending_ = false;
        Complete(TMPNotifyValues::nvSuperseded);
    }
    return 0;
}

int RecordingDevice::Play(bool notify) {
    if (!open_) {
        return mci::kNotOpen;
    }
    log_ << "mci play\n";
    if (notify_pending_) {
        notify_pending_ = false;
        Complete(TMPNotifyValues::nvSuperseded);
    }
    if (position_ == length_) {
        // Playing from the end to the end finishes at once.
        if (notify) {
            Complete(TMPNotifyValues::nvSuccessful);
        }
        return 0;
    }
    playing_ = true;
    notify_pending_ = notify;
    return 0;
}

void RecordingDevice::Close() {
    if (!open_) {
        return;
    }
    log_ << "mci close\n";
    open_ = false;
    playing_ = false;
    position_ = 0;
    length_ = 0;
    if (notify_pending_) {
        notify_pending_ = false;
        Complete(TMPNotifyValues::nvAborted);
    }
}

std::string RecordingDevice::ErrorText(int code) {
    return MciErrorText(code);
}

void RecordingDevice::EndTrack() {
    if (!playing_) {
        return;
    }
    playing_ = false;
    position_ = length_;
    if (notify_pending_) {
        notify_pending_ = false;
        Complete(TMPNotifyValues::nvSuccessful);
    }
}

}  // namespace platform
