// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// MIDI read: the bytes as a track file, through the reader alone. An accepted
// file must have a length the tempo map agrees with, and what the player would
// be given must read back as the same track: the bytes a device hands on are
// the ones it checked.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formats/midi.h"

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formats::MidiFile midi;
    if (formats::ReadMidiFile(data, size, midi) != formats::MidiError::None) {
        return 0;
    }
    Check(midi.division > 0);
    Check(midi.end_tick > 0 && midi.length_ms > 0);
    Check(formats::MidiTickToMs(midi, midi.end_tick) == midi.length_ms);
    for (std::size_t i = 1; i < midi.tempos.size(); ++i) {
        Check(midi.tempos[i - 1].tick <= midi.tempos[i].tick);
    }
    Check(midi.playable.size() >= 14 && midi.playable.size() <= size);
    Check(std::memcmp(midi.playable.data(), "MThd\0\0\0\6", 8) == 0);

    formats::MidiFile again;
    Check(formats::ReadMidiFile(midi.playable.data(), midi.playable.size(), again) ==
          formats::MidiError::None);
    Check(again.division == midi.division && again.end_tick == midi.end_tick &&
          again.length_ms == midi.length_ms && again.playable == midi.playable);
    return 0;
}
