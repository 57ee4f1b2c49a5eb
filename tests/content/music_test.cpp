// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The game's five music tracks, read back with a reader of our own: they must be
// well-formed standard MIDI files that loop cleanly (whole bars, End of Track
// exactly at the loop length, nothing left sounding), last two to five minutes,
// carry a melody, harmony and a bass on their own instruments, stay gentle
// enough to read under and loud enough to be heard.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/mediaplayer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kMeta = 0xFF;
constexpr std::uint8_t kTempo = 0x51;
constexpr std::uint8_t kTimeSignature = 0x58;
constexpr std::uint8_t kEndOfTrack = 0x2F;
// Channels are counted from 0 in the file, so this is the one musicians call channel 10.
constexpr int kDrumChannel = 9;
constexpr int kMiddleC = 60;

// One event of a track, with the file's delta times already added up to an absolute tick and
// running status already filled in. Code after the reader can therefore look at any event by
// itself.
struct Event {
    std::uint32_t tick = 0;
    std::uint8_t status = 0;     // channel status with its channel, or 0xF0 / 0xF7 / 0xFF
    std::uint8_t meta_type = 0;  // for meta events
    // For a channel event, its one or two data bytes; for meta and system exclusive events, the
    // content without its length.
    Bytes data;

    // Gives the kind of a channel event without its channel, such as 0x90 for status 0x93. Every
    // other event gives 0xF0, which matches no channel kind.
    int Kind() const { return status & 0xF0; }
    // Means something only when IsChannel() is true; for a meta event it would give 15.
    int Channel() const { return status & 0x0F; }
    bool IsChannel() const { return status < 0xF0; }
    bool IsMeta(std::uint8_t type) const { return status == kMeta && meta_type == type; }
};

// The tracks stand in file order, and chunks of other types are left out, so tracks[0] is the
// first track chunk.
struct Song {
    int format = 0;
    int division = 0;
    std::vector<std::vector<Event>> tracks;
};

// ---- Reading ----

class Reader {
public:
    // Reads the bytes from begin up to but not including end. Positions count from the start of
    // the whole file, and only a reference is kept, so the bytes must outlive the reader.
    Reader(const Bytes& bytes, std::size_t begin, std::size_t end)
        : bytes_(bytes), pos_(begin), end_(end) {}

    bool AtEnd() const { return pos_ >= end_; }
    // Byte and Take never move past the end, so this subtraction cannot wrap round.
    std::size_t Left() const { return end_ - pos_; }

    bool Byte(std::uint8_t& out) {
        if (AtEnd()) {
            return false;
        }
        out = bytes_[pos_++];
        return true;
    }

    // Used for two and four bytes; more than four would push the first ones out of the 32 bits.
    // The bytes 00 60 give 96. On failure the bytes read so far are used up.
    bool BigEndian(int count, std::uint32_t& out) {
        out = 0;
        for (int i = 0; i < count; ++i) {
            std::uint8_t b;
            if (!Byte(b)) {
                return false;
            }
            out = out << 8 | b;
        }
        return true;
    }

    // A variable-length quantity of at most four bytes.
    bool Vlq(std::uint32_t& out, std::string& error) {
        // Each byte carries seven bits, highest first, and a set high bit says that another byte
        // follows. For 81 00 that is 1 * 128 + 0 = 128. Four bytes give at most 28 bits, so the
        // result cannot overflow.
        out = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b;
            if (!Byte(b)) {
                error = "variable-length quantity cut off";
                return false;
            }
            out = out << 7 | (b & 0x7F);
            if ((b & 0x80) == 0) {
                return true;
            }
        }
        error = "variable-length quantity longer than four bytes";
        return false;
    }

    bool Take(std::size_t count, Bytes& out) {
        // Compared with what is left, not by adding to the position, so a huge length from the
        // file cannot overflow the test. On failure nothing is read.
        if (count > Left()) {
            return false;
        }
        out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                   bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + count));
        pos_ += count;
        return true;
    }

private:
    const Bytes& bytes_;
    std::size_t pos_;
    std::size_t end_;
};

// Reads the events of one track chunk and returns what is wrong, or "". The caller must have
// checked that the range lies inside the bytes. After an error, events holds what was read before
// it.
std::string ReadTrack(const Bytes& bytes, std::size_t begin, std::size_t end,
                      std::vector<Event>& events) {
    Reader in(bytes, begin, end);
    std::uint32_t tick = 0;
    // The last channel status, which an event may leave out. Zero means there is none to repeat.
    std::uint8_t running = 0;
    std::string error;
    while (!in.AtEnd()) {
        // Looked at before each further event, so End of Track is accepted only as the last thing
        // in the chunk.
        if (!events.empty() && events.back().IsMeta(kEndOfTrack)) {
            return "bytes after End of Track";
        }
        std::uint32_t delta;
        if (!in.Vlq(delta, error)) {
            return error;
        }
        // The file stores the distance from the event before; the sum is the absolute tick. Meta
        // and system exclusive events count too, since they carry deltas as well.
        tick += delta;
        Event event;
        event.tick = tick;
        std::uint8_t first;
        if (!in.Byte(first)) {
            return "event cut off";
        }
        if (first == 0xFF) {
            event.status = first;
            std::uint32_t length;
            if (!in.Byte(event.meta_type) || !in.Vlq(length, error)) {
                return "meta event cut off";
            }
            if (!in.Take(length, event.data)) {
                return "meta event longer than its track";
            }
            if (event.meta_type == kEndOfTrack && length != 0) {
                return "End of Track with data";
            }
            // Running status goes on across meta events, as players expect.
        } else if (first == 0xF0 || first == 0xF7) {
            event.status = first;
            std::uint32_t length;
            if (!in.Vlq(length, error) || !in.Take(length, event.data)) {
                return "system exclusive event cut off";
            }
            // A system exclusive event ends running status, so the next channel event must bring
            // its own status byte.
            running = 0;
        } else if (first >= 0xF0) {
            // F0, F7 and FF were taken above, so this catches F1 to F6 and F8 to FE, which belong
            // to a live connection and not to a file.
            return "status byte not allowed in a file";
        } else {
            std::uint8_t data[2];
            int have = 0;
            // A set high bit marks a new status byte. Otherwise the byte just read is already the
            // first data byte of an event that repeats the last status, and it must not be lost.
            if (first & 0x80) {
                running = first;
            } else if (running == 0) {
                return "running status with no status to run";
            } else {
                data[have++] = first;
            }
            event.status = running;
            // Program change and channel pressure have one data byte, the other channel events
            // two. With running status one of them is already in hand.
            const int needed = (event.Kind() == 0xC0 || event.Kind() == 0xD0) ? 1 : 2;
            for (; have < needed; ++have) {
                if (!in.Byte(data[have])) {
                    return "channel event cut off";
                }
            }
            for (int i = 0; i < needed; ++i) {
                // A high bit here means that a status byte came too early, so the event is missing
                // data.
                if (data[i] & 0x80) {
                    return "data byte with its high bit set";
                }
                event.data.push_back(data[i]);
            }
        }
        events.push_back(std::move(event));
    }
    // Also catches an empty chunk, where back() must not be called. After success a track has at
    // least one event, which EndTick relies on.
    if (events.empty() || !events.back().IsMeta(kEndOfTrack)) {
        return "track without End of Track";
    }
    return "";
}

// Reads a whole file; returns what is wrong with it, or "" when nothing is.
std::string ReadSong(const Bytes& bytes, Song& song) {
    Reader in(bytes, 0, bytes.size());
    Bytes type;
    std::uint32_t length = 0;
    if (!in.Take(4, type) || type != Bytes{'M', 'T', 'h', 'd'} || !in.BigEndian(4, length)) {
        return "no header chunk";
    }
    std::uint32_t format, count, division;
    // The length is checked before the fields are read: at least the six bytes used here, and no
    // more than the file still has.
    if (length < 6 || length > in.Left() || !in.BigEndian(2, format) || !in.BigEndian(2, count) ||
        !in.BigEndian(2, division)) {
        return "header chunk too short";
    }
    Bytes skipped;
    // A header may be longer than six bytes; the rest is passed over so that the next read starts
    // at a chunk.
    in.Take(length - 6, skipped);
    if (format > 2) {
        return "unknown format";
    }
    // A set high bit means time code instead of ticks per quarter note. Zero would make SecondsAt
    // divide by zero.
    if (division == 0 || (division & 0x8000) != 0) {
        return "division is not in ticks per quarter note";
    }
    song.format = static_cast<int>(format);
    song.division = static_cast<int>(division);

    // Keeps the absolute position of the next chunk, in step with the reader, because ReadTrack
    // needs it. The 8 is the chunk's type and length.
    std::size_t offset = 8 + length;
    while (!in.AtEnd()) {
        if (!in.Take(4, type) || !in.BigEndian(4, length)) {
            return "bytes after the last chunk";
        }
        offset += 8;
        // Must come before ReadTrack, which trusts the range it is given.
        if (length > in.Left()) {
            return "chunk runs past the end of the file";
        }
        if (type == Bytes{'M', 'T', 'r', 'k'}) {
            song.tracks.emplace_back();
            // The track gets a reader limited to its own chunk, so an event that is too long fails
            // there and does not eat into the next chunk.
            const std::string error = ReadTrack(bytes, offset, offset + length, song.tracks.back());
            if (!error.empty()) {
                return error;
            }
        }
        // ReadTrack used its own reader, so this one still stands before the body and must be
        // moved past it for track chunks as well.
        Bytes body;
        in.Take(length, body);  // unknown chunk types are skipped, as the format asks
        offset += length;
    }
    // Only track chunks count; a skipped chunk of another type does not.
    if (song.tracks.size() != count) {
        return "track count differs from the header";
    }
    return "";
}

// ---- What the events mean ----

std::uint32_t EndTick(const std::vector<Event>& track) {
    return track.back().tick;
}

// Seconds from the start to `tick`, through every tempo change in any track
// (120 beats a minute until the first one).
double SecondsAt(const Song& song, std::uint32_t tick) {
    // The map puts the changes of all tracks in order of tick. If two fall on the same tick, the
    // one read last wins.
    std::map<std::uint32_t, std::uint32_t> tempo;
    for (const auto& track : song.tracks) {
        for (const Event& e : track) {
            if (e.IsMeta(kTempo) && e.data.size() == 3) {
                // Three bytes, highest first, give the microseconds per quarter note: 07 A1 20 is
                // 500000, or 120 beats a minute.
                tempo[e.tick] = (e.data[0] << 16) | (e.data[1] << 8) | e.data[2];
            }
        }
    }
    double seconds = 0;
    std::uint32_t at = 0;
    std::uint32_t micros_per_quarter = 500000;
    for (const auto& [change, micros] : tempo) {
        // A change at the tick asked for, or after it, cannot affect the time up to it.
        if (change >= tick) {
            break;
        }
        // Adds the stretch that ran at the old tempo before taking the new one. With 96 ticks a
        // quarter, 192 ticks at 500000 are 192 * 500000 / 96 / 1e6 = 1 second. Starting from a
        // double keeps the product from overflowing 32 bits.
        seconds += double(change - at) * micros_per_quarter / song.division / 1e6;
        at = change;
        micros_per_quarter = micros;
    }
    return seconds + double(tick - at) * micros_per_quarter / song.division / 1e6;
}

struct Note {
    int channel;
    int key;
    int velocity;
    std::uint32_t on;
    std::uint32_t off;
};

// Pairs every note on with its note off (a note on with velocity 0 counts as a
// note off); returns what does not pair up, or "".
std::string PairNotes(const Song& song, std::vector<Note>& notes) {
    // Notes are added to what the vector already holds, so callers pass an empty one. Each track
    // is paired by itself: a note cannot be ended from another track.
    for (const auto& track : song.tracks) {
        // The open notes by channel and key, so the same key may sound on two channels at once.
        std::map<std::pair<int, int>, Note> sounding;
        for (const Event& e : track) {
            if (!e.IsChannel() || (e.Kind() != 0x90 && e.Kind() != 0x80)) {
                continue;
            }
            const std::pair<int, int> id{e.Channel(), e.data[0]};
            const bool on = e.Kind() == 0x90 && e.data[1] > 0;
            const auto found = sounding.find(id);
            // One channel cannot tell two notes on the same key apart, so it would be unclear
            // which of them a note off ends. The first must end before the key is struck again.
            if (on && found != sounding.end()) {
                return "key " + std::to_string(id.second) + " struck again while sounding";
            }
            if (on) {
                sounding[id] = {id.first, id.second, e.data[1], e.tick, 0};
            } else if (found == sounding.end()) {
                return "note off for key " + std::to_string(id.second) + " that is not sounding";
            } else {
                // A note is complete only now, so notes are collected in the order they end, not
                // the order they start.
                found->second.off = e.tick;
                notes.push_back(found->second);
                sounding.erase(found);
            }
        }
        if (!sounding.empty()) {
            return "key " + std::to_string(sounding.begin()->first.second) +
                   " still sounding at End of Track";
        }
    }
    // Sorted by start, then key, over all tracks. Later checks need this: the front is the
    // earliest note, and neighbours on a channel follow each other as in a melody.
    std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) {
        return a.on != b.on ? a.on < b.on : a.key < b.key;
    });
    return "";
}

// ---- Fixtures: a few bytes each ----

Bytes Chunk(const char* type, const Bytes& body) {
    // Copies the four letters of the type without the terminating zero.
    Bytes out(type, type + 4);
    const auto n = static_cast<std::uint32_t>(body.size());
    // The length goes out highest byte first: a body of 6 bytes gives 00 00 00 06.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(n >> shift));
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The track count is given apart from the bodies, so that a test can announce a number that is not
// true. The format is always 1.
Bytes File(std::uint16_t tracks, std::uint16_t division, const std::vector<Bytes>& bodies) {
    Bytes out = Chunk("MThd", {0, 1, std::uint8_t(tracks >> 8), std::uint8_t(tracks),
                               std::uint8_t(division >> 8), std::uint8_t(division)});
    for (const Bytes& body : bodies) {
        const Bytes chunk = Chunk("MTrk", body);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Reported here because an empty result alone could mislead: a test that expects a bad
        // file would take a missing one for a file rightly refused.
        ADD_FAILURE() << "cannot open " << path.string();
        return {};
    }
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// End of Track with a delta of 0, so it falls on the tick of the event before it.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

// Takes the first part by value, so constants such as kEnd and note can be joined without being
// changed.
Bytes Then(Bytes body, const Bytes& more) {
    body.insert(body.end(), more.begin(), more.end());
    return body;
}

// ---- The reader itself ----

TEST(MidiReader, ReadsRunningStatusAndPairsNotes) {
    // Note on, then with running status a second key, a note on of velocity 0 and
    // a note off, a meta event between that does not break the running status.
    const Bytes body = Then({0x00, 0x90, 0x3C, 0x40,       // C4 on
                             0x00, 0x40, 0x38,             // E4 on, running status
                             0x60, 0x3C, 0x00,             // C4 off as velocity 0
                             0x00, 0xFF, 0x01, 0x01, 'x',  // text
                             0x81, 0x00, 0x40, 0x00,       // E4 off 128 ticks later
                             0x10, 0x80, 0x3C, 0x00},      // a true note off for nothing
                            kEnd);
    Song song;
    ASSERT_EQ(ReadSong(File(1, 96, {body}), song), "");
    ASSERT_EQ(song.tracks.size(), 1u);
    const std::vector<Event>& events = song.tracks[0];
    // Two notes on, C4 off, the text, E4 off, the extra note off and End of Track.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[1].status, 0x90);
    EXPECT_EQ(events[1].data, (Bytes{0x40, 0x38}));
    // 0x60 is 96 ticks and 81 00 is 128, so E4 ends at 224. Its status was left out and must still
    // be 0x90 after the text event.
    EXPECT_EQ(events[4].tick, 96u + 128u);
    EXPECT_EQ(events[4].status, 0x90);
    EXPECT_EQ(EndTick(events), 96u + 128u + 16u);

    std::vector<Note> notes;
    // C4 already ended at tick 96, so the note off at 240 has nothing to end.
    EXPECT_EQ(PairNotes(song, notes), "note off for key 60 that is not sounding");
    // Both real notes were collected before the error was found and would be counted twice.
    notes.clear();
    // Takes out the extra note off, the sixth event, so the rest must pair up.
    song.tracks[0].erase(song.tracks[0].begin() + 5);
    ASSERT_EQ(PairNotes(song, notes), "");
    ASSERT_EQ(notes.size(), 2u);
    // Both notes start at tick 0, so the lower key comes first.
    EXPECT_EQ(notes[0].key, 60);
    EXPECT_EQ(notes[0].off, 96u);
    EXPECT_EQ(notes[1].key, 64);
    EXPECT_EQ(notes[1].velocity, 0x38);
    EXPECT_EQ(notes[1].off, 96u + 128u);
}

TEST(MidiReader, RejectsMalformedFiles) {
    // Correct apart from having no End of Track, so it can serve both as a track that lacks one
    // and as events that come after one.
    const Bytes note = {0x00, 0x90, 0x3C, 0x40, 0x10, 0x80, 0x3C, 0x00};
    struct Case {
        const char* what;
        Bytes file;
        const char* error;
    };
    // Each file breaks one rule. The track past the end, for example, announces 9 bytes where only
    // 4 follow, and the overlong meta event announces 16 where one follows.
    const Case cases[] = {
        {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E'}, "no header"},
        {"short header", Chunk("MThd", {0, 1, 0, 1, 0}), "header chunk too short"},
        {"time code division", File(1, 0xE728, {kEnd}), "division"},
        {"track past the end of the file",
         Then(Chunk("MThd", {0, 1, 0, 1, 0, 96}),
              {'M', 'T', 'r', 'k', 0, 0, 0, 9, 0, 0xFF, 0x2F, 0}),
         "past the end"},
        {"five-byte delta", File(1, 96, {{0x81, 0x81, 0x81, 0x81, 0x01, 0xFF, 0x2F, 0}}),
         "longer than four bytes"},
        {"running status at the start", File(1, 96, {Then({0x00, 0x3C, 0x40}, kEnd)}),
         "no status to run"},
        {"no End of Track", File(1, 96, {note}), "without End of Track"},
        {"events after End of Track", File(1, 96, {Then(kEnd, note)}), "after End of Track"},
        {"fewer tracks than announced", File(2, 96, {kEnd}), "track count"},
        {"meta longer than its track", File(1, 96, {{0x00, 0xFF, 0x01, 0x10, 'a'}}),
         "longer than its track"},
        {"data byte with high bit", File(1, 96, {Then({0x00, 0x90, 0x3C, 0x80}, kEnd)}),
         "high bit"},
        {"stray byte after the last chunk", Then(File(1, 96, {kEnd}), {0x00}),
         "after the last chunk"},
    };
    for (const Case& c : cases) {
        Song song;
        const std::string error = ReadSong(c.file, song);
        // Only a part of the message is compared, enough to show that the file was refused for the
        // intended reason.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": got \"" << error << "\"";
    }
}

TEST(MidiReader, FindsNotesThatDoNotPairUp) {
    struct Case {
        const char* what;
        Bytes body;
        const char* error;
    };
    // In the first case the second strike uses running status: 10 3C 40 is a delta of 16, then key
    // 60 again while it still sounds.
    const Case cases[] = {
        {"struck twice",
         {0x00, 0x90, 0x3C, 0x40, 0x10, 0x3C, 0x40, 0x10, 0x80, 0x3C, 0x00},
         "struck again"},
        {"released on another key",
         {0x00, 0x90, 0x3C, 0x40, 0x10, 0x80, 0x3E, 0x00},
         "not sounding"},
        {"released on another channel",
         {0x00, 0x90, 0x3C, 0x40, 0x10, 0x91, 0x3C, 0x00},
         "not sounding"},
        {"never released", {0x00, 0x90, 0x3C, 0x40}, "still sounding"},
    };
    for (const Case& c : cases) {
        Song song;
        // The bytes must first read as a correct file, so the error can come only from the
        // pairing.
        ASSERT_EQ(ReadSong(File(1, 96, {Then(c.body, kEnd)}), song), "") << c.what;
        std::vector<Note> notes;
        const std::string error = PairNotes(song, notes);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": got \"" << error << "\"";
    }
}

TEST(MidiReader, TimesFollowTheTempoMap) {
    // 96 ticks a quarter. Two quarters at 120 bpm, then two at 60 bpm: 1 s + 2 s.
    const Bytes two_tempos = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,        // 500000 us
                              0x81, 0x40, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // 1000000 us at 192
                              0x81, 0x40, 0xFF, 0x2F, 0x00};                   // end at 384
    // No tempo at all: 120 bpm, so 384 ticks are 2 s.
    const Bytes no_tempo = {0x83, 0x00, 0xFF, 0x2F, 0x00};
    struct Case {
        Bytes body;
        std::uint32_t tick;
        double seconds;
    };
    // Tick 288 lies inside the second tempo: 192 ticks take 1 s and the next 96, one quarter at 60
    // beats a minute, take another. Tick 192 is where the tempo changes, and the change must not
    // yet count.
    const Case cases[] = {{two_tempos, 384, 3.0},
                          {two_tempos, 192, 1.0},
                          {two_tempos, 288, 2.0},
                          {no_tempo, 384, 2.0}};
    for (const Case& c : cases) {
        Song song;
        ASSERT_EQ(ReadSong(File(1, 96, {c.body}), song), "");
        EXPECT_DOUBLE_EQ(SecondsAt(song, c.tick), c.seconds) << "at tick " << c.tick;
    }
}

TEST(MidiReader, AgreesWithPublicTestFiles) {
    struct Case {
        const char* file;
        bool good;
        std::size_t notes;
    };
    const Case cases[] = {
        {"test-c-major-scale.mid", true, 8},
        {"test-running-status-metaevent.mid", true, 8},
        {"test-vlq-4-byte.mid", true, 8},
        {"test-non-midi-track.mid", true, 8},
        {"test-corrupt-file-missing-byte.mid", false, 0},
        {"test-corrupt-file-extra-byte.mid", false, 0},
        {"test-not-a-midi-file.mid", false, 0},
        {"test-empty-file.mid", false, 0},
    };
    for (const Case& c : cases) {
        const Bytes bytes =
            ReadBytes(std::filesystem::path(VELMORA_TESTDATA_DIR) / "midi" / c.file);
        Song song;
        const std::string error = ReadSong(bytes, song);
        // Good files must give no error and bad ones must give some error; which one does not
        // matter here.
        EXPECT_EQ(error.empty(), c.good) << c.file << ": " << error;
        // The note count is compared only for files that were read, since a refused one may have
        // left a song half filled.
        if (c.good && error.empty()) {
            std::vector<Note> notes;
            EXPECT_EQ(PairNotes(song, notes), "") << c.file;
            EXPECT_EQ(notes.size(), c.notes) << c.file;
        }
    }
}

// ---- The game's tracks ----

const std::filesystem::path kGameFolder = std::filesystem::path(VELMORA_BINARY_DIR) / "game";
const char* const kTracks[] = {"RVMUS00.mid", "RVMUS01.mid", "RVMUS02.mid", "RVMUS03.mid",
                               "RVMUS04.mid"};

// What the tests need of one track, filled by SetUp. The end, bar and beat are in ticks; bar and
// beat stay 0 until a time signature is found.
struct Loaded {
    Song song;
    std::vector<Note> notes;
    std::uint32_t end = 0;
    std::uint32_t bar = 0;
    std::uint32_t beat = 0;
};

class GameTrack : public testing::TestWithParam<const char*> {
protected:
    // The order matters: notes can be paired only in a song that was read without error, and
    // EndTick needs a first track with events. A failed ASSERT skips the test body, so the tests
    // can rely on all of this.
    void SetUp() override {
        const std::filesystem::path path = kGameFolder / GetParam();
        ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: build game_music";
        ASSERT_EQ(ReadSong(ReadBytes(path), t_.song), "");
        ASSERT_EQ(PairNotes(t_.song, t_.notes), "");
        ASSERT_FALSE(t_.notes.empty());
        ASSERT_GE(t_.song.tracks.size(), 4u) << "a conductor track and three parts at least";
        t_.end = EndTick(t_.song.tracks[0]);
        for (const Event& e : t_.song.tracks[0]) {
            if (e.tick == 0 && e.IsMeta(kTimeSignature) && e.data.size() == 4) {
                const std::uint32_t quarter = static_cast<std::uint32_t>(t_.song.division);
                // The time signature stores its lower number as a power of two. With 96 ticks a
                // quarter, 4/4 stores 2: a beat is 384 >> 2 = 96 and a bar 384. 6/8 stores 3: a
                // beat is 384 >> 3 = 48 and a bar 288.
                t_.beat = quarter * 4 >> e.data[1];
                t_.bar = t_.beat * e.data[0];
            }
        }
        // The loop test also divides by the bar length, so it must not be zero.
        ASSERT_GT(t_.bar, 0u) << "no time signature at the start of the conductor track";
    }

    std::set<int> ChannelsWithNotes() const {
        std::set<int> channels;
        for (const Note& n : t_.notes) {
            // On the drum channel the key chooses an instrument and not a pitch, so it would spoil
            // the checks on melody and bass.
            if (n.channel != kDrumChannel) {
                channels.insert(n.channel);
            }
        }
        return channels;
    }

    // Keeps the order by start time, so the front is the channel's first note and neighbours form
    // its intervals.
    std::vector<Note> NotesOf(int channel) const {
        std::vector<Note> out;
        std::copy_if(t_.notes.begin(), t_.notes.end(), std::back_inserter(out),
                     [&](const Note& n) { return n.channel == channel; });
        return out;
    }

    // The most notes that sound together on one channel.
    static int MostAtOnce(const std::vector<Note>& notes) {
        // The number of sounding notes rises only when one starts, so looking at each start is
        // enough. A note that ends on the tick where another starts does not overlap it.
        int most = 0;
        for (const Note& n : notes) {
            const int together =
                static_cast<int>(std::count_if(notes.begin(), notes.end(), [&](const Note& m) {
                    return m.on <= n.on && n.on < m.off;
                }));
            most = std::max(most, together);
        }
        return most;
    }

    Loaded t_;
};

TEST_P(GameTrack, HasAConductorTrackThenOneTrackPerPart) {
    EXPECT_EQ(t_.song.format, 1);
    const std::vector<Event>& conductor = t_.song.tracks[0];
    EXPECT_TRUE(std::any_of(conductor.begin(), conductor.end(),
                            [](const Event& e) { return e.tick == 0 && e.IsMeta(kTempo); }));
    EXPECT_TRUE(std::none_of(conductor.begin(), conductor.end(),
                             [](const Event& e) { return e.IsChannel(); }));
    for (std::size_t i = 1; i < t_.song.tracks.size(); ++i) {
        std::set<int> channels;
        for (const Event& e : t_.song.tracks[i]) {
            if (e.IsChannel()) {
                channels.insert(e.Channel());
            }
        }
        // A track without any channel event fails too, since its set is empty.
        EXPECT_EQ(channels.size(), 1u) << "track " << i << " should play one part";
    }
}

TEST_P(GameTrack, LoopsOnAWholeBarWithinLength) {
    for (std::size_t i = 0; i < t_.song.tracks.size(); ++i) {
        // Tracks that end at different ticks would leave it unclear where the loop turns, so all
        // must match the first.
        EXPECT_EQ(EndTick(t_.song.tracks[i]), t_.end) << "track " << i << " ends elsewhere";
    }
    EXPECT_GT(t_.end, 0u);
    EXPECT_EQ(t_.end % t_.bar, 0u) << "the loop must end on a bar line";
    const double seconds = SecondsAt(t_.song, t_.end);
    // Long enough that a night of reading does not hear it go round every
    // minute, short enough to stay one piece.
    EXPECT_GE(seconds, 120.0);
    EXPECT_LE(seconds, 300.0);
}

TEST_P(GameTrack, LeavesNoGapAtTheSeam) {
    // Music from the first beat, and still sounding in the last one: a loop with
    // silence at either side would stutter each time it starts again.
    EXPECT_LT(t_.notes.front().on, t_.beat);
    const auto last_off =
        std::max_element(t_.notes.begin(), t_.notes.end(),
                         [](const Note& a, const Note& b) { return a.off < b.off; });
    // The last note to end must reach into the final beat; ending just as that beat begins is not
    // enough.
    EXPECT_GT(last_off->off, t_.end - t_.beat);
    for (const Note& n : t_.notes) {
        EXPECT_LT(n.on, t_.end) << "a note struck at the very end never sounds";
    }
}

TEST_P(GameTrack, SetsEveryInstrumentBeforeItPlays) {
    for (int channel : ChannelsWithNotes()) {
        // Stays at the highest value when the channel has no program change, so the comparison
        // below then fails.
        std::uint32_t program_at = UINT32_MAX;
        for (const auto& track : t_.song.tracks) {
            for (const Event& e : track) {
                if (e.IsChannel() && e.Kind() == 0xC0 && e.Channel() == channel) {
                    program_at = std::min(program_at, e.tick);
                }
            }
        }
        // The earliest program change may be in any track, and one on the same tick as the first
        // note is accepted.
        EXPECT_LE(program_at, NotesOf(channel).front().on) << "channel " << channel;
    }
}

TEST_P(GameTrack, HasMelodyHarmonyAndBass) {
    const std::set<int> channels = ChannelsWithNotes();
    ASSERT_GE(channels.size(), 3u);

    bool bass = false;
    bool harmony = false;
    int lines = 0;
    for (int channel : channels) {
        const std::vector<Note> notes = NotesOf(channel);
        // One part that never reaches middle C is enough; a part with a single higher note does
        // not count as the bass.
        bass = bass || std::all_of(notes.begin(), notes.end(),
                                   [](const Note& n) { return n.key < kMiddleC; });
        const int at_once = MostAtOnce(notes);
        harmony = harmony || at_once >= 3;
        double mean = 0;
        for (const Note& n : notes) {
            mean += n.key;
        }
        mean /= static_cast<double>(notes.size());
        // Parts with chords and parts that lie low are not judged as tunes, so they are free to
        // leap.
        if (at_once > 1 || mean <= kMiddleC) {
            continue;
        }
        // A single voice above middle C is a tune or a counter-line. It moves mostly
        // by steps and small leaps and never jumps more than an octave; notes at
        // random, or an octave slip in the writing, do not.
        ++lines;
        int small = 0;
        for (std::size_t i = 1; i < notes.size(); ++i) {
            const int leap = std::abs(notes[i].key - notes[i - 1].key);
            EXPECT_LE(leap, 12) << "channel " << channel << ", leap at tick " << notes[i].on;
            // Five semitones are a fourth; a repeated note counts as a small move too.
            small += leap <= 5 ? 1 : 0;
        }
        // At least two thirds must be small, written without division to stay in whole numbers.
        // Ten notes have nine intervals, so six must be small: 6 * 3 = 18 and 9 * 2 = 18.
        EXPECT_GE(small * 3, static_cast<int>(notes.size() - 1) * 2)
            << "channel " << channel << ": " << small << " of " << notes.size() - 1
            << " intervals within a fourth";
    }
    EXPECT_TRUE(bass) << "no part keeps below middle C";
    EXPECT_TRUE(harmony) << "no part sounds a chord of three notes";
    EXPECT_GE(lines, 1) << "no single voice above middle C to carry a melody";
}

TEST_P(GameTrack, StaysQuietEnoughToReadUnder) {
    for (const Note& n : t_.notes) {
        // Velocity goes up to 127, so this keeps the strongest strokes out.
        EXPECT_LE(n.velocity, 100) << "channel " << n.channel << " at tick " << n.on;
    }
    for (const auto& track : t_.song.tracks) {
        for (const Event& e : track) {
            // Controller 7 sets the volume of a channel.
            if (e.IsChannel() && e.Kind() == 0xB0 && e.data[0] == 7) {
                EXPECT_LE(e.data[1], 110) << "channel volume of channel " << e.Channel();
            }
        }
    }
}

// The game's own synthesiser, at the game's gain, renders the whole loop: it
// must be heard over a room's noise without ever reaching full scale, and
// never sound so many notes at once that one takes another's voice.
TEST_P(GameTrack, IsLoudEnoughToHearNeverClipsAndHasVoicesToSpare) {
    // Needs this sound font installed at this path. The levels below depend on it, so another font
    // would need other limits.
    std::unique_ptr<platform::RenderingDevice> synth =
        platform::CreateFluidSynthRenderer("/usr/share/sounds/sf2/TimGM6mb.sf2");
    ASSERT_EQ(synth->Open((kGameFolder / GetParam()).string()), 0);
    const std::int64_t length = synth->Length();
    ASSERT_EQ(synth->Play(false), 0);
    int peak = 0;
    double energy = 0;
    std::size_t count = 0;
    // Goes through the piece a second at a time. If the length is not a whole number of seconds,
    // the last step asks for more than is left, so the samples are counted as they come instead of
    // worked out from the length.
    for (std::int64_t ms = 0; ms < length; ms += 1000) {
        for (std::int16_t v : synth->Render(1000)) {
            // Widened to int first, because 32768, the size of the lowest sample, does not fit in
            // 16 bits.
            peak = std::max(peak, std::abs(int{v}));
            energy += static_cast<double>(v) * v;
            ++count;
        }
    }
    const int voices = synth->MostVoices();
    synth->Close();
    // Decibels against full scale: a peak of 16384, half of it, is about -6. The limits of -9 and
    // -3 below allow peaks from about 11627 to 23197. Complete silence gives minus infinity and
    // fails.
    const double peak_db = 20 * std::log10(peak / 32768.0);
    // The energy is a mean of squares, so it is divided by full scale squared and takes a factor
    // of 10 where the peak takes 20.
    const double rms_db =
        10 * std::log10(energy / static_cast<double>(count) / (32768.0 * 32768.0));
    // Goes into the test report, so the levels can be compared between runs even when the test
    // passes.
    RecordProperty("peak_dbfs", std::to_string(peak_db));
    RecordProperty("rms_dbfs", std::to_string(rms_db));
    RecordProperty("most_voices", voices);
    std::printf("%s: peak %.1f dBFS, rms %.1f dBFS, at most %d voices\n", GetParam(), peak_db,
                rms_db, voices);
    EXPECT_LT(peak, 32767) << "the output clips";
    EXPECT_GE(peak_db, -9.0);
    EXPECT_LE(peak_db, -3.0);
    EXPECT_GE(rms_db, -28.0) << "too quiet on average to hear under reading";
    EXPECT_GT(voices, 0);
    EXPECT_LT(voices, platform::RenderingDevice::kVoices) << "notes steal each other's voices";
}

INSTANTIATE_TEST_SUITE_P(All, GameTrack, testing::ValuesIn(kTracks),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Names each case by the first seven characters, such as RVMUS00; the
                             // dot of the file name is not allowed in a test name.
                             return std::string(info.param).substr(0, 7);
                         });

TEST(GameMusic, EachTrackIsItsOwnPiece) {
    // Each tune is kept as start tick and key only. A copy with other instruments, channels or
    // loudness would still count as a repeat.
    std::vector<std::vector<std::pair<std::uint32_t, int>>> tunes;
    for (const char* name : kTracks) {
        Song song;
        ASSERT_EQ(ReadSong(ReadBytes(kGameFolder / name), song), "") << name;
        std::vector<Note> notes;
        ASSERT_EQ(PairNotes(song, notes), "") << name;
        std::vector<std::pair<std::uint32_t, int>> tune;
        for (const Note& n : notes) {
            tune.emplace_back(n.on, n.key);
        }
        for (std::size_t i = 0; i < tunes.size(); ++i) {
            // Tunes are added in the order of kTracks, so the index also names the earlier track.
            EXPECT_NE(tunes[i], tune) << name << " repeats " << kTracks[i];
        }
        tunes.push_back(std::move(tune));
    }
}

TEST(GameMusic, ComposingAgainWritesTheSameFiles) {
    // The program must not depend on time, chance or memory layout, and the game
    // folder must hold what it writes now.
    const std::filesystem::path program =
        std::filesystem::path(VELMORA_BINARY_DIR) / "content" / "music" / "make_music";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    std::string folder_template =
        (std::filesystem::temp_directory_path() / "velmora-music-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder_template.data()), nullptr);
    const std::filesystem::path folder = folder_template;
    const std::string command = "'" + program.string() + "' '" + folder.string() + "' > /dev/null";
    // The folder is empty until the program fills it, so the files compared below can only come
    // from this run.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : kTracks) {
        const Bytes again = ReadBytes(folder / name);
        // Two empty files would compare as equal, so this is checked apart.
        EXPECT_FALSE(again.empty()) << name;
        // Compared inside EXPECT_TRUE so that a difference prints the file name and not two long
        // lists of bytes.
        EXPECT_TRUE(again == ReadBytes(kGameFolder / name)) << name << " differs";
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
