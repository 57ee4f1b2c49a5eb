// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/music/midi_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace music {

namespace {

// Bits above the requested width are dropped. With 2 bytes, 480 (0x01E0) becomes 01 E0.
void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The array type admits a four-letter tag plus its terminator, which is not copied. The length
// counts the body alone, without the eight bytes of tag and length.
void AppendChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
                 const std::vector<std::uint8_t>& body) {
    out.insert(out.end(), type, type + 4);
    AppendBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
}

// Data bytes keep the high bit clear; that is how a reader tells them from a status byte, and
// running status depends on it.
std::uint8_t DataByte(int value) {
    if (value < 0 || value > 127) {
        throw std::invalid_argument("MIDI data byte out of range: " + std::to_string(value));
    }
    return static_cast<std::uint8_t>(value);
}

std::uint8_t StatusByte(int kind, int channel) {
    if (channel < 0 || channel > 15) {
        throw std::invalid_argument("MIDI channel out of range: " + std::to_string(channel));
    }
    return static_cast<std::uint8_t>(kind | channel);
}

}  // namespace

// Groups are collected lowest first and written in reverse. 200 gives groups 0x48 and 0x01,
// written as 81 48. Zero still passes once through the loop and yields a single 00. The limit of
// 28 bits is what keeps four groups enough.
void AppendVlq(std::vector<std::uint8_t>& out, std::uint32_t value) {
    if (value > 0x0FFFFFFF) {
        throw std::invalid_argument("delta time too large for a variable-length quantity");
    }
    std::uint8_t groups[4];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) {
        out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    }
    out.push_back(groups[0]);
}

// Tick 0, the lowest rank and sequence 0 make the name sort ahead of everything else in the track.
MidiTrack::MidiTrack(std::string_view name) {
    AddMeta(0, 0x03, name);
}

void MidiTrack::Add(std::uint32_t tick, Rank rank, std::vector<std::uint8_t> bytes) {
    // The sequence is the insertion index, unique within the track, so events equal in tick and
    // rank keep their call order.
    events_.push_back({tick, rank, static_cast<std::uint32_t>(events_.size()), std::move(bytes)});
}

void MidiTrack::AddMeta(std::uint32_t tick, std::uint8_t type, std::string_view data) {
    std::vector<std::uint8_t> bytes{0xFF, type};
    AppendVlq(bytes, static_cast<std::uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    Add(tick, Rank::kMeta, std::move(bytes));
}

void MidiTrack::Tempo(std::uint32_t tick, double beats_per_minute) {
    // Microseconds per quarter note, stored in three bytes: 120 beats give 500000, or 07 A1 20.
    const auto micros = static_cast<std::uint32_t>(std::lround(60'000'000.0 / beats_per_minute));
    std::string data;
    data += static_cast<char>(micros >> 16);
    data += static_cast<char>(micros >> 8);
    data += static_cast<char>(micros);
    AddMeta(tick, 0x51, data);
}

void MidiTrack::TimeSignature(std::uint32_t tick, int numerator, int denominator) {
    // The file holds the exponent, so 8 is stored as 3. Zero and negative denominators stop at
    // power 0 and fail the check below.
    int power = 0;
    while ((1 << power) < denominator) {
        ++power;
    }
    if ((1 << power) != denominator) {
        throw std::invalid_argument("time signature denominator must be a power of two");
    }
    // 24 MIDI clocks to a metronome click and 8 thirty-seconds to a quarter: the
    // usual values, which no player here relies on.
    const char data[4] = {static_cast<char>(numerator), static_cast<char>(power), 24, 8};
    // The explicit length matters: the array has no terminator, and the power is a zero byte when
    // the denominator is 1.
    AddMeta(tick, 0x58, std::string_view(data, 4));
}

void MidiTrack::KeySignature(std::uint32_t tick, int sharps, bool minor) {
    // Flats are stored in two's complement, so three flats (-3) become FD.
    const char data[2] = {static_cast<char>(static_cast<std::int8_t>(sharps)),
                          static_cast<char>(minor ? 1 : 0)};
    AddMeta(tick, 0x59, std::string_view(data, 2));
}

void MidiTrack::Marker(std::uint32_t tick, std::string_view text) {
    AddMeta(tick, 0x06, text);
}

void MidiTrack::Control(std::uint32_t tick, int channel, int controller, int value) {
    Add(tick, Rank::kSetup, {StatusByte(0xB0, channel), DataByte(controller), DataByte(value)});
}

// Shares a rank with Control, so at one tick a bank select must be added before the program it
// applies to.
void MidiTrack::Program(std::uint32_t tick, int channel, int program) {
    Add(tick, Rank::kSetup, {StatusByte(0xC0, channel), DataByte(program)});
}

void MidiTrack::Note(std::uint32_t start, std::uint32_t length, int channel, int key,
                     int velocity) {
    // With no length both events would share a tick, and the note off would sort ahead of its note
    // on, leaving the key sounding.
    if (length == 0) {
        throw std::invalid_argument("a note needs a length");
    }
    // A note on with velocity 0 is read as a note off. The upper limit is left to DataByte.
    if (velocity < 1) {
        throw std::invalid_argument("a sounding note needs a velocity of at least 1");
    }
    Add(start, Rank::kNoteOn, {StatusByte(0x90, channel), DataByte(key), DataByte(velocity)});
    // A true note off rather than a note on with velocity 0, so a reader sees
    // exactly which event ends the note.
    Add(start + length, Rank::kNoteOff, {StatusByte(0x80, channel), DataByte(key), 0x40});
}

std::vector<std::uint8_t> MidiTrack::Encode(std::uint32_t end_tick) const {
    std::vector<const Event*> order;
    order.reserve(events_.size());
    for (const Event& event : events_) {
        if (event.tick > end_tick) {
            throw std::logic_error("an event at tick " + std::to_string(event.tick) +
                                   " lies after the end of the track at " +
                                   std::to_string(end_tick));
        }
        order.push_back(&event);
    }
    // std::sort is not stable, so the final comparison by sequence is needed for a repeatable
    // order.
    std::sort(order.begin(), order.end(), [](const Event* a, const Event* b) {
        if (a->tick != b->tick) {
            return a->tick < b->tick;
        }
        if (a->rank != b->rank) {
            return a->rank < b->rank;
        }
        return a->sequence < b->sequence;
    });

    std::vector<std::uint8_t> body;
    std::uint32_t now = 0;
    std::uint8_t running = 0;
    for (const Event* event : order) {
        // Sorting keeps this unsigned difference from wrapping. Ticks 0, 480, 480 give deltas 0,
        // 480, 0.
        AppendVlq(body, event->tick - now);
        now = event->tick;
        const std::uint8_t status = event->bytes.front();
        if (status >= 0xF0) {
            running = 0;  // meta and system events cancel running status
            body.insert(body.end(), event->bytes.begin(), event->bytes.end());
        } else if (status == running) {
            body.insert(body.end(), event->bytes.begin() + 1, event->bytes.end());
        } else {
            running = status;
            body.insert(body.end(), event->bytes.begin(), event->bytes.end());
        }
    }
    // The remaining silence goes before End of Track; the check against end_tick above ensures it
    // is not negative.
    AppendVlq(body, end_tick - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    std::vector<std::uint8_t> chunk;
    AppendChunk(chunk, "MTrk", body);
    return chunk;
}

std::vector<std::uint8_t> EncodeMidiFile(int ticks_per_quarter,
                                         const std::vector<MidiTrack>& tracks,
                                         std::uint32_t end_tick) {
    // The field has 16 bits, but a set top bit would select SMPTE timing instead of ticks per
    // quarter note.
    if (ticks_per_quarter <= 0 || ticks_per_quarter > 0x7FFF) {
        throw std::invalid_argument("ticks per quarter note out of range");
    }
    std::vector<std::uint8_t> header;
    AppendBigEndian(header, 1, 2);  // format 1: simultaneous tracks
    AppendBigEndian(header, static_cast<std::uint32_t>(tracks.size()), 2);
    AppendBigEndian(header, static_cast<std::uint32_t>(ticks_per_quarter), 2);

    std::vector<std::uint8_t> file;
    AppendChunk(file, "MThd", header);
    for (const MidiTrack& track : tracks) {
        const std::vector<std::uint8_t> chunk = track.Encode(end_tick);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

}  // namespace music
