// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#pragma once

// A small standard MIDI file writer: format 1, one conductor track for tempo,
// metre, key and section markers, then one track per instrument part. Events are
// collected in any order and sorted when the file is written, so the composer
// can lay down one voice at a time.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace music {

// Appends a variable-length quantity: seven bits a byte, most significant
// first, the high bit set on every byte but the last. At most 0x0FFFFFFF fits.
void AppendVlq(std::vector<std::uint8_t>& out, std::uint32_t value);

class MidiTrack {
public:
    explicit MidiTrack(std::string_view name);

    void Tempo(std::uint32_t tick, double beats_per_minute);
    // denominator as written (4 for 3/4, 8 for 6/8).
    void TimeSignature(std::uint32_t tick, int numerator, int denominator);
    // sharps > 0, flats < 0.
    void KeySignature(std::uint32_t tick, int sharps, bool minor);
    void Marker(std::uint32_t tick, std::string_view text);

    void Control(std::uint32_t tick, int channel, int controller, int value);
    void Program(std::uint32_t tick, int channel, int program);
    // A note from start for length ticks; length must be positive.
    void Note(std::uint32_t start, std::uint32_t length, int channel, int key, int velocity);

    // The chunk "MTrk" with every event and an End of Track at end_tick. Throws
    // std::logic_error when an event lies after end_tick.
    std::vector<std::uint8_t> Encode(std::uint32_t end_tick) const;

private:
    // At one tick, meta events come first, then note offs (so a key struck again
    // is released before it sounds anew), then controllers and programs, then
    // note ons.
    enum class Rank { kMeta = 0, kNoteOff = 1, kSetup = 2, kNoteOn = 3 };
    struct Event {
        std::uint32_t tick;
        Rank rank;
        std::uint32_t sequence;
        std::vector<std::uint8_t> bytes;
    };

    void Add(std::uint32_t tick, Rank rank, std::vector<std::uint8_t> bytes);
    void AddMeta(std::uint32_t tick, std::uint8_t type, std::string_view data);

    std::vector<Event> events_;
};

// The whole file: header chunk, then the tracks in order, all ending at end_tick.
std::vector<std::uint8_t> EncodeMidiFile(int ticks_per_quarter,
                                         const std::vector<MidiTrack>& tracks,
                                         std::uint32_t end_tick);

}  // namespace music
