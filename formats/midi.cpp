// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "formats/midi.h"

#include <algorithm>
#include <cstring>

namespace formats {

namespace {

constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note
// The player counts ticks and milliseconds in int; stay well inside both.
constexpr std::int64_t kMaxTicks = std::int64_t{1} << 30;
constexpr std::int64_t kMaxLengthMs = std::int64_t{24} * 60 * 60 * 1000;

std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t Be16(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 8 | p[1];
}

// A variable-length quantity: at most four bytes of seven bits each.
MidiError ReadVarLen(const std::uint8_t* d, std::size_t n, std::size_t& pos, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos >= n) {
            return MidiError::Truncated;
        }
        const std::uint8_t b = d[pos++];
        value = value << 7 | (b & 0x7F);
        if ((b & 0x80) == 0) {
            return MidiError::None;
        }
    }
    return MidiError::BadEvent;
}

// Walks one track's events. Running status is cancelled by system exclusive and
// meta events, as the file format says and as the player reads it.
MidiError ReadTrack(const std::uint8_t* d, std::size_t n, MidiFile& midi, std::int64_t& end_tick) {
    std::size_t pos = 0;
    std::int64_t tick = 0;
    std::uint8_t running = 0;
    for (;;) {
        if (pos >= n) {
            return MidiError::NoEndOfTrack;
        }
        std::uint32_t delta = 0;
        if (MidiError e = ReadVarLen(d, n, pos, delta); e != MidiError::None) {
            return e;
        }
        tick += delta;
        if (tick > kMaxTicks) {
            return MidiError::TooLong;
        }
        if (pos >= n) {
            return MidiError::Truncated;
        }
        std::uint8_t status = d[pos];
        if (status & 0x80) {
            ++pos;
        } else if (running != 0) {
            status = running;
        } else {
            return MidiError::BadEvent;
        }
        if (status < 0xF0) {
            running = status;
            const int data_bytes = (status & 0xE0) == 0xC0 ? 1 : 2;
            for (int i = 0; i < data_bytes; ++i) {
                if (pos >= n) {
                    return MidiError::Truncated;
                }
                if (d[pos++] & 0x80) {
                    return MidiError::BadEvent;
                }
            }
            if ((status & 0xF0) == 0xC0) {
                midi.programs.set(d[pos - 1]);
            }
            continue;
        }
        running = 0;
        if (status == 0xF7) {
            // Escaped data is good MIDI, but the player cannot read it.
            return MidiError::UnsupportedEvent;
        }
        if (status == 0xF0) {
            std::uint32_t len = 0;
            if (MidiError e = ReadVarLen(d, n, pos, len); e != MidiError::None) {
                return e;
            }
            if (len > n - pos) {
                return MidiError::Truncated;
            }
            pos += len;
            continue;
        }
        if (status != 0xFF) {
            // System common and real-time messages have no place in a file.
            return MidiError::BadEvent;
        }
        if (pos >= n) {
            return MidiError::Truncated;
        }
        const std::uint8_t type = d[pos++];
        std::uint32_t len = 0;
        if (MidiError e = ReadVarLen(d, n, pos, len); e != MidiError::None) {
            return e;
        }
        if (len > n - pos) {
            return MidiError::Truncated;
        }
        // Meta events whose size the format fixes; the player refuses the file
        // when one has another.
        const int fixed_len = type == 0x2F   ? 0
                              : type == 0x51 ? 3
                              : type == 0x54 ? 5
                              : type == 0x58 ? 4
                              : type == 0x59 ? 2
                                             : -1;
        if (fixed_len >= 0 && len != static_cast<std::uint32_t>(fixed_len)) {
            return MidiError::BadEvent;
        }
        if (type == 0x51) {
            const std::uint32_t tempo =
                std::uint32_t{d[pos]} << 16 | std::uint32_t{d[pos + 1]} << 8 | d[pos + 2];
            if (tempo == 0) {
                return MidiError::BadEvent;
            }
            midi.tempos.push_back({tick, tempo});
        }
        pos += len;
        if (type == 0x2F) {
            // Whatever follows the end of the track is never played.
            end_tick = tick;
            return MidiError::None;
        }
    }
}

}  // namespace

std::int64_t MidiTickToMs(const MidiFile& midi, std::int64_t tick) {
    // Sum microseconds times the division and divide once, so that the end of
    // the track comes out exactly as long as the whole.
    std::int64_t scaled_us = 0;
    std::int64_t at = 0;
    std::uint32_t tempo = kDefaultTempo;
    for (const MidiTempoChange& t : midi.tempos) {
        if (t.tick >= tick) {
            break;
        }
        scaled_us += (t.tick - at) * tempo;
        at = t.tick;
        tempo = t.us_per_quarter;
    }
    scaled_us += (tick - at) * tempo;
    return scaled_us / midi.division / 1000;
}

MidiError ReadMidiFile(const std::uint8_t* d, std::size_t n, MidiFile& midi) {
    if (n < 4 || std::memcmp(d, "MThd", 4) != 0) {
        return MidiError::NotMidiFile;
    }
    if (n < 14) {
        return MidiError::Truncated;
    }
    const std::uint32_t header_len = Be32(d + 4);
    if (header_len < 6) {
        return MidiError::BrokenHeader;
    }
    if (header_len > n - 8) {
        return MidiError::Truncated;
    }
    const std::uint32_t format = Be16(d + 8);
    const std::uint32_t tracks = Be16(d + 10);
    const std::uint32_t division = Be16(d + 12);
    if (format > 2 || tracks == 0 || division == 0) {
        return MidiError::BrokenHeader;
    }
    if (division & 0x8000) {
        return MidiError::TimeFormat;
    }
    midi = MidiFile{};
    midi.division = static_cast<int>(division);
    // The header as the player expects it: exactly six bytes long.
    midi.playable = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    midi.playable.insert(midi.playable.end(), d + 8, d + 14);

    std::size_t pos = 8 + static_cast<std::size_t>(header_len);
    for (std::uint32_t found = 0; found < tracks;) {
        if (n - pos < 8) {
            return MidiError::Truncated;
        }
        const std::uint8_t* chunk = d + pos;
        const std::uint32_t len = Be32(chunk + 4);
        pos += 8;
        if (len > n - pos) {
            return MidiError::Truncated;
        }
        if (std::memcmp(chunk, "MTrk", 4) == 0) {
            std::int64_t end = 0;
            if (MidiError e = ReadTrack(d + pos, len, midi, end); e != MidiError::None) {
                return e;
            }
            midi.end_tick = std::max(midi.end_tick, end);
            midi.playable.insert(midi.playable.end(), chunk, chunk + 8 + len);
            ++found;
        }
        pos += len;
    }
    // Tempo changes of every track apply to the whole file; at one tick the
    // later track wins, as when the player reads the tracks in order.
    std::stable_sort(
        midi.tempos.begin(), midi.tempos.end(),
        [](const MidiTempoChange& a, const MidiTempoChange& b) { return a.tick < b.tick; });
    midi.length_ms = MidiTickToMs(midi, midi.end_tick);
    if (midi.length_ms > kMaxLengthMs) {
        return MidiError::TooLong;
    }
    if (midi.end_tick == 0 || midi.length_ms == 0) {
        // A track without length would end as soon as it starts, and the
        // game's restart would never give the message loop a rest.
        return MidiError::ZeroLength;
    }
    return MidiError::None;
}

}  // namespace formats
