// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Standard MIDI files, read as the music devices read them before they play a
// track: every event checked, the tempo map gathered, the length worked out.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace formats {

// Why a file was refused; the music devices give each its own error code.
enum class MidiError {
    None,
    NotMidiFile,       // empty, or does not begin like a standard MIDI file
    TimeFormat,        // SMPTE time division, which the sequencer cannot play
    BrokenHeader,      // the MThd chunk is malformed
    Truncated,         // a chunk or an event runs past the end of the file
    BadEvent,          // a track holds bytes that are not a MIDI event
    NoEndOfTrack,      // a track does not end with its end-of-track event
    ZeroLength,        // the track lasts no time at all, so it cannot loop
    TooLong,           // the track lasts longer than the sequencer can count
    UnsupportedEvent,  // a well-formed event the sequencer cannot play
};

struct MidiTempoChange {
    std::int64_t tick;
    std::uint32_t us_per_quarter;
};

struct MidiFile {
    int division = 0;  // ticks per quarter note
    std::vector<MidiTempoChange> tempos;
    std::int64_t end_tick = 0;  // the last end-of-track event of any track
    std::int64_t length_ms = 0;
    // The program numbers of its program changes, on any channel.
    std::bitset<128> programs;
    // What the player is given: the header and the MTrk chunks only, so that
    // chunks of other kinds and bytes after the last track never reach it.
    std::vector<std::uint8_t> playable;
};

// Reads a whole file held in memory into midi. After a refusal midi holds
// nothing to be used.
MidiError ReadMidiFile(const std::uint8_t* data, std::size_t size, MidiFile& midi);

// The time in milliseconds at a tick of the file, through its tempo map.
std::int64_t MidiTickToMs(const MidiFile& midi, std::int64_t tick);

}  // namespace formats
