// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

// Composes the demo game's five background tracks and writes them as standard
// MIDI files: RVMUS00.mid for the title, RVMUS01.mid to RVMUS04.mid for the
// four nights. Usage: make_music OUTPUT_FOLDER
//
// Each track is a loop: the game restarts it the moment it ends, so every piece
// is a whole number of bars, ends exactly where its last bar does, and its last
// bar is a dominant or a turnaround that falls back into the first.
//
// Melodies and chord progressions are written out below as note lists. A small
// notation keeps them readable:
//   note    C4 is middle C (key 60); sharps '#', flats 'b': "F#5", "Bb4"
//   length  ":N" counts eighth notes
//   rest    "r:N";  tie "_:N" lengthens the note before it
//   chord   "Bbmaj7:8", "A/C#:4" in a progression
//   drums   a key number, "35:1"
//   bar     "|" must fall on a bar line, so a miscounted bar stops the program.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/music/midi_writer.h"
#include "scenario/ScenarioFormat.h"

namespace {

using Tick = std::uint32_t;

constexpr int kTicksPerQuarter = 480;
constexpr Tick kEighth = kTicksPerQuarter / 2;
constexpr int kDrumChannel = 9;

// ---- Notation ----

[[noreturn]] void Fail(std::string_view what, std::string_view where) {
    throw std::invalid_argument(std::string(what) + " in \"" + std::string(where) + "\"");
}

// Splits on white space; a bar line is a token of its own even when it touches
// its neighbours, so lines can be glued from several string literals.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        if (text[i] != '|') {
            while (j < text.size() && text[j] != '|' &&
                   !std::isspace(static_cast<unsigned char>(text[j]))) {
                ++j;
            }
        }
        tokens.push_back(text.substr(i, j - i));
        i = j;
    }
    return tokens;
}

int ParseInt(std::string_view text, std::string_view where) {
    if (text.empty()) {
        Fail("missing number", where);
    }
    bool negative = false;
    if (text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            Fail("bad number", where);
        }
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// A note letter and its accidentals, as semitones above that letter's C (so Cb
// is -1 and B# is 12, keeping their written octave); consumes them.
int ParseSpelling(std::string_view& text, std::string_view where) {
    static const std::map<char, int> kLetters{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
    if (text.empty() || !kLetters.contains(text.front())) {
        Fail("expected a note letter", where);
    }
    int semitones = kLetters.at(text.front());
    text.remove_prefix(1);
    while (!text.empty() && (text.front() == '#' || text.front() == 'b')) {
        semitones += text.front() == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    return semitones;
}

int ParsePitchClass(std::string_view& text, std::string_view where) {
    return (ParseSpelling(text, where) + 12) % 12;
}

int ParseKey(std::string_view text, std::string_view where) {
    int key = 0;
    if (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        key = ParseInt(text, where);
    } else {
        std::string_view rest = text;
        const int spelling = ParseSpelling(rest, where);
        key = 12 * (ParseInt(rest, where) + 1) + spelling;
    }
    if (key < 0 || key > 127) {
        Fail("note out of the MIDI range", where);
    }
    return key;
}

Tick ParseLength(std::string_view text, Tick unit, std::string_view where) {
    const int count = ParseInt(text, where);
    if (count <= 0) {
        Fail("bad length", where);
    }
    return unit * static_cast<Tick>(count);
}

// Walks "|"-separated tokens of the form HEAD:LENGTH, checking every bar line
// (unless bar is 0, for rhythm patterns shorter than a bar), and hands each head
// with its start and length to the caller.
void WalkTimed(std::string_view text, Tick unit, Tick bar,
               const std::function<void(std::string_view head, Tick start, Tick length)>& each) {
    Tick now = 0;
    Tick bar_start = 0;
    for (std::string_view token : Tokens(text)) {
        if (token == "|") {
            if (bar == 0) {
                Fail("bar line in a pattern", text);
            }
            if (now != bar_start + bar) {
                Fail("bar " + std::to_string(bar_start / bar + 1) + " has the wrong length", text);
            }
            bar_start = now;
            continue;
        }
        const std::size_t colon = token.rfind(':');
        if (colon == std::string_view::npos) {
            Fail("token without a length: " + std::string(token), text);
        }
        const Tick length = ParseLength(token.substr(colon + 1), unit, token);
        each(token.substr(0, colon), now, length);
        now += length;
    }
    if (bar != 0 && now != bar_start && now != bar_start + bar) {
        Fail("last bar of the wrong length", text);
    }
}

struct Written {
    Tick start;
    Tick length;
    int key;
};

std::vector<Written> ParseLine(std::string_view text, Tick unit, Tick bar) {
    std::vector<Written> notes;
    bool last_was_rest = true;
    WalkTimed(text, unit, bar, [&](std::string_view head, Tick start, Tick length) {
        if (head == "r") {
            last_was_rest = true;
        } else if (head == "_") {
            if (last_was_rest || notes.empty()) {
                Fail("tie with nothing to hold", text);
            }
            notes.back().length += length;
        } else {
            notes.push_back({start, length, ParseKey(head, head)});
            last_was_rest = false;
        }
    });
    return notes;
}

struct Chord {
    int root;  // pitch classes
    int bass;
    std::vector<int> intervals;  // from the root, ascending, the root first

    bool Has(int pitch_class) const {
        return std::any_of(intervals.begin(), intervals.end(),
                           [&](int i) { return (root + i) % 12 == pitch_class; });
    }
    int Tone(int interval_index) const { return (root + intervals[interval_index]) % 12; }
};

Chord ParseChord(std::string_view name) {
    static const std::map<std::string_view, std::vector<int>> kQualities{
        {"", {0, 4, 7}},           {"m", {0, 3, 7}},       {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},   {"m7", {0, 3, 7, 10}},  {"m6", {0, 3, 7, 9}},
        {"6", {0, 4, 7, 9}},       {"dim", {0, 3, 6}},     {"m7b5", {0, 3, 6, 10}},
        {"dim7", {0, 3, 6, 9}},    {"sus4", {0, 5, 7}},    {"7sus4", {0, 5, 7, 10}},
        {"sus2", {0, 2, 7}},       {"add9", {0, 2, 4, 7}}, {"mMaj7", {0, 3, 7, 11}},
        {"7b9", {0, 1, 4, 7, 10}}, {"aug", {0, 4, 8}},
    };
    std::string_view rest = name;
    Chord chord{};
    chord.root = ParsePitchClass(rest, name);
    const std::size_t slash = rest.find('/');
    const std::string_view quality = rest.substr(0, slash);
    const auto found = kQualities.find(quality);
    if (found == kQualities.end()) {
        Fail("unknown chord quality", name);
    }
    chord.intervals = found->second;
    chord.bass = chord.root;
    if (slash != std::string_view::npos) {
        std::string_view bass = rest.substr(slash + 1);
        chord.bass = ParsePitchClass(bass, name);
        if (!bass.empty()) {
            Fail("junk after the bass note", name);
        }
    }
    return chord;
}

struct ChordSpan {
    Tick start;
    Tick length;
    Chord chord;
};

using Progression = std::vector<ChordSpan>;

Progression ParseProgression(std::string_view text, Tick bar) {
    Progression spans;
    WalkTimed(text, kEighth, bar, [&](std::string_view head, Tick start, Tick length) {
        spans.push_back({start, length, ParseChord(head)});
    });
    return spans;
}

// ---- Voicing ----

// The chord tones a voicing of `voices` notes must hold: all of them when they
// fit, else without the fifth, then without the root (the bass has it).
std::vector<int> EssentialTones(const Chord& chord, int voices) {
    std::vector<int> tones;
    for (std::size_t i = 0; i < chord.intervals.size(); ++i) {
        tones.push_back(chord.Tone(static_cast<int>(i)));
    }
    auto drop = [&](int interval) {
        if (static_cast<int>(tones.size()) <= voices) {
            return;
        }
        const int pc = (chord.root + interval) % 12;
        tones.erase(std::remove(tones.begin(), tones.end(), pc), tones.end());
    };
    drop(7);
    drop(0);
    if (static_cast<int>(tones.size()) > voices) {
        throw std::invalid_argument("chord too rich for the voices given");
    }
    return tones;
}

// Picks the voicing within [low, high] that moves least from the previous one
// (or sits nearest the middle of the range for the first chord), so the inner
// voices glide instead of jumping from one root position to the next.
std::vector<int> Voice(const Chord& chord, int low, int high, int voices,
                       const std::vector<int>& previous) {
    std::vector<int> candidates;
    for (int key = low; key <= high; ++key) {
        if (chord.Has(key % 12)) {
            candidates.push_back(key);
        }
    }
    const std::vector<int> essential = EssentialTones(chord, voices);
    const double centre = (low + high) / 2.0;

    std::vector<int> best;
    double best_cost = std::numeric_limits<double>::max();
    std::vector<int> pick;
    std::function<void(std::size_t)> choose = [&](std::size_t from) {
        if (static_cast<int>(pick.size()) == voices) {
            for (int pc : essential) {
                if (std::none_of(pick.begin(), pick.end(), [&](int k) { return k % 12 == pc; })) {
                    return;
                }
            }
            double cost = 0;
            for (int i = 0; i < voices; ++i) {
                cost +=
                    previous.empty() ? std::abs(pick[i] - centre) : std::abs(pick[i] - previous[i]);
            }
            // Close voicings blend; a spread wider than an octave and a half thins out.
            cost += std::max(0, pick.back() - pick.front() - 18);
            if (cost < best_cost) {
                best_cost = cost;
                best = pick;
            }
            return;
        }
        for (std::size_t i = from; i < candidates.size(); ++i) {
            pick.push_back(candidates[i]);
            choose(i + 1);
            pick.pop_back();
        }
    };
    choose(0);
    if (best.empty()) {
        throw std::invalid_argument("no voicing of the chord fits the range");
    }
    return best;
}

// The key of pitch class pc nearest above or at `low` (within its octave).
int KeyAtOrAbove(int pc, int low) {
    return low + ((pc - low) % 12 + 12) % 12;
}

// ---- Pieces ----

struct Sound {
    Tick start;
    Tick length;
    int key;
    int velocity;
};

struct Part {
    std::string name;
    int channel;
    int program;
    int volume;  // channel volume, kept moderate: this plays under reading
    int pan;
    int reverb;
    std::vector<Sound> sounds;
};

struct Meter {
    int beats;
    int beat_unit;
};

class Piece {
public:
    Piece(std::string file, std::string title, double bpm, Meter meter, int sharps, bool minor,
          int bars)
        : file_(std::move(file)),
          title_(std::move(title)),
          bpm_(bpm),
          meter_(meter),
          sharps_(sharps),
          minor_(minor),
          bars_(bars) {}

    const std::string& file() const { return file_; }
    Tick bar() const {
        return static_cast<Tick>(meter_.beats * 4 * kTicksPerQuarter / meter_.beat_unit);
    }
    Tick beat() const { return static_cast<Tick>(4 * kTicksPerQuarter / meter_.beat_unit); }
    Tick end() const { return bar() * static_cast<Tick>(bars_); }
    // Bars are counted from 1, as a player reads them.
    Tick At(int bar_number) const { return bar() * static_cast<Tick>(bar_number - 1); }

    Part& AddPart(std::string name, int program, int volume, int pan, int reverb,
                  bool drums = false) {
        int channel = kDrumChannel;
        if (!drums) {
            channel = next_channel_++;
            if (channel == kDrumChannel) {
                channel = next_channel_++;
            }
        }
        parts_.push_back({std::move(name), channel, program, volume, pan, reverb, {}});
        return parts_.back();
    }

    void Mark(int bar_number, std::string text) {
        markers_.emplace_back(At(bar_number), std::move(text));
    }

    void SetProgression(std::string_view text) {
        progression_ = ParseProgression(text, bar());
        const ChordSpan& last = progression_.back();
        if (last.start + last.length != end()) {
            throw std::logic_error(file_ + ": the chords do not fill the piece");
        }
    }

    // A velocity shaped by the metre and by a four-bar phrase arch, so lines
    // breathe: downbeats lean a little, off-beats recede, the middle of a
    // phrase swells.
    int Shape(int base, Tick tick) const {
        const Tick in_bar = tick % bar();
        int accent = in_bar == 0 ? 5 : (in_bar % beat() == 0 ? 1 : -3);
        const double phase = static_cast<double>(tick % (4 * bar())) / (4 * bar());
        const int arch = static_cast<int>(std::lround(6 * std::sin(std::numbers::pi * phase))) - 2;
        return std::clamp(base + accent + arch, 1, 127);
    }

    void Put(Part& part, Tick start, Tick length, int key, int velocity) {
        if (start + length > end()) {
            throw std::logic_error(file_ + ": a note of " + part.name + " runs past the loop end");
        }
        part.sounds.push_back({start, length, key, Shape(velocity, start)});
    }

    // A written line from bar `bar_number` on; gate is the sounding share of each
    // written length (below 1 for detached playing).
    void Line(Part& part, int bar_number, std::string_view notes, int velocity, double gate = 1.0,
              int transpose = 0) {
        for (const Written& w : ParseLine(notes, kEighth, bar())) {
            const Tick sounding =
                std::max<Tick>(60, static_cast<Tick>(std::lround(w.length * gate)));
            Put(part, At(bar_number) + w.start, std::min(sounding, w.length), w.key + transpose,
                velocity);
        }
    }

    // Sustained chords from bar `from` to bar `to`; a tone the next chord keeps
    // is held across instead of struck again.
    void Pad(Part& part, int from, int to, int low, int high, int voices, int velocity) {
        std::vector<int> voicing;
        std::map<int, std::size_t> holding;  // key -> index in part.sounds
        Tick held_until = 0;
        for (const ChordSpan& span : Spans(from, to)) {
            voicing = Voice(span.chord, low, high, voices, voicing);
            std::map<int, std::size_t> now;
            for (int key : voicing) {
                const auto held = holding.find(key);
                if (held != holding.end() && held_until == span.start) {
                    part.sounds[held->second].length += span.length;
                    now[key] = held->second;
                } else {
                    Put(part, span.start, span.length, key, velocity);
                    now[key] = part.sounds.size() - 1;
                }
            }
            holding = std::move(now);
            held_until = span.start + span.length;
        }
    }

    // Broken chords: the pattern's numbers index the voiced chord tones upwards
    // through two more octaves, one per step; "r" is a silent step. Each tone
    // rings until the chord changes or the same key is struck again, as a harp
    // string or a pedalled piano would.
    void Arpeggio(Part& part, int from, int to, std::string_view pattern, Tick step, int low,
                  int voices, int velocity) {
        const std::vector<std::string_view> steps = Tokens(pattern);
        if (steps.empty()) {
            Fail("empty arpeggio pattern", pattern);
        }
        std::vector<int> voicing;
        for (const ChordSpan& span : Spans(from, to)) {
            voicing = Voice(span.chord, low, low + 14, voices, voicing);
            std::vector<int> tones;
            for (int octave = 0; octave < 3; ++octave) {
                for (int key : voicing) {
                    tones.push_back(key + 12 * octave);
                }
            }
            std::vector<std::pair<Tick, int>> strikes;
            for (Tick t = 0, i = 0; t < span.length; t += step, ++i) {
                const std::string_view s = steps[i % steps.size()];
                if (s == "r") {
                    continue;
                }
                const int index = ParseInt(s, pattern);
                if (index < 0 || index >= static_cast<int>(tones.size())) {
                    Fail("arpeggio index out of range", pattern);
                }
                strikes.emplace_back(span.start + t, tones[index]);
            }
            for (std::size_t i = 0; i < strikes.size(); ++i) {
                Tick stop = span.start + span.length;
                for (std::size_t j = i + 1; j < strikes.size(); ++j) {
                    if (strikes[j].second == strikes[i].second) {
                        stop = strikes[j].first;
                        break;
                    }
                }
                Put(part, strikes[i].first, stop - strikes[i].first, strikes[i].second, velocity);
            }
        }
    }

    // A bass line from a rhythm pattern of chord degrees, repeated through each
    // chord: 1 the bass note (the slash note when there is one), 3 and 5 the
    // chord's third and fifth above it, 8 the octave, "a" a half step beside the
    // next chord's bass, leading into it. Each bass note is the one nearest the
    // last within [low, high], leaving room above it for the pattern's upper
    // degrees, so the line walks instead of leaping to one fixed octave.
    void Bass(Part& part, int from, int to, std::string_view pattern, int low, int high,
              int velocity, double gate) {
        std::vector<std::pair<std::string_view, Tick>> cells;
        int room = 0;
        WalkTimed(pattern, kEighth, 0, [&](std::string_view head, Tick, Tick length) {
            cells.emplace_back(head, length);
            room = std::max(room, head == "8" ? 12 : head == "5" ? 7 : head == "3" ? 4 : 0);
        });
        if (cells.empty()) {
            Fail("empty bass pattern", pattern);
        }
        auto nearest = [&](int pc, double from_key) {
            int best = -1;
            for (int key = low; key <= high - room; ++key) {
                if (key % 12 == pc &&
                    (best < 0 || std::abs(key - from_key) < std::abs(best - from_key))) {
                    best = key;
                }
            }
            if (best < 0) {
                throw std::logic_error(file_ + ": bass range too narrow for " + part.name);
            }
            return best;
        };
        // An upper degree that would leave the range sounds an octave down.
        auto fit = [&](int key) { return key > high ? key - 12 : key; };

        double previous = (low + high - room) / 2.0;
        for (const ChordSpan& span : Spans(from, to)) {
            const int bass = nearest(span.chord.bass, previous);
            const int next = nearest(Following(span).bass, bass);
            previous = bass;
            Tick t = 0;
            for (std::size_t c = 0; t < span.length; c = (c + 1) % cells.size()) {
                const auto [degree, written] = cells[c];
                const Tick length = std::min(written, span.length - t);
                int key = -1;
                if (degree == "1") {
                    key = bass;
                } else if (degree == "8") {
                    key = fit(bass + 12);
                } else if (degree == "3") {
                    key = fit(KeyAtOrAbove(span.chord.Tone(1), bass));
                } else if (degree == "5") {
                    const int fifth = span.chord.intervals.size() > 2 ? 2 : 1;
                    key = fit(KeyAtOrAbove(span.chord.Tone(fifth), bass));
                } else if (degree == "a") {
                    key = next >= bass ? next - 1 : next + 1;
                } else if (degree != "r") {
                    Fail("unknown bass degree", pattern);
                }
                if (key >= 0) {
                    const Tick sounding =
                        std::max<Tick>(60, static_cast<Tick>(std::lround(length * gate)));
                    Put(part, span.start + t, std::min(sounding, length), key, velocity);
                }
                t += length;
            }
        }
    }

    std::vector<std::uint8_t> Encode() const {
        std::vector<music::MidiTrack> tracks;
        music::MidiTrack conductor(title_);
        conductor.TimeSignature(0, meter_.beats, meter_.beat_unit);
        conductor.KeySignature(0, sharps_, minor_);
        conductor.Tempo(0, bpm_);
        for (const auto& [tick, text] : markers_) {
            conductor.Marker(tick, text);
        }
        tracks.push_back(std::move(conductor));
        for (const Part& part : parts_) {
            music::MidiTrack track(part.name);
            track.Control(0, part.channel, 121, 0);  // reset controllers left by a previous track
            track.Program(0, part.channel, part.program);
            track.Control(0, part.channel, 7, part.volume);
            track.Control(0, part.channel, 10, part.pan);
            track.Control(0, part.channel, 91, part.reverb);
            track.Control(0, part.channel, 93, 0);
            for (const Sound& s : part.sounds) {
                track.Note(s.start, s.length, part.channel, s.key, s.velocity);
            }
            tracks.push_back(std::move(track));
        }
        return music::EncodeMidiFile(kTicksPerQuarter, tracks, end());
    }

    std::string Summary() const {
        char line[160];
        std::snprintf(line, sizeof line, "%s: %d bars of %d/%d at %g bpm, %.1f s, %zu parts",
                      file_.c_str(), bars_, meter_.beats, meter_.beat_unit, bpm_,
                      bars_ * meter_.beats * (4.0 / meter_.beat_unit) * 60.0 / bpm_, parts_.size());
        return line;
    }

private:
    // The chord after a span; after the last comes the first, as the track loops.
    const Chord& Following(const ChordSpan& span) const {
        for (const ChordSpan& other : progression_) {
            if (other.start == span.start + span.length) {
                return other.chord;
            }
        }
        return progression_.front().chord;
    }

    Progression Spans(int from, int to) const {
        Progression spans;
        for (const ChordSpan& span : progression_) {
            if (span.start >= At(from) && span.start < At(to + 1)) {
                spans.push_back(span);
            }
        }
        if (spans.empty()) {
            throw std::logic_error(file_ + ": no chords in the bars asked for");
        }
        return spans;
    }

    std::string file_;
    std::string title_;
    double bpm_;
    Meter meter_;
    int sharps_;
    bool minor_;
    int bars_;
    int next_channel_ = 0;
    std::deque<Part> parts_;  // a deque, so the Part& handed out stay valid
    std::vector<std::pair<Tick, std::string>> markers_;
    Progression progression_;
};

// General MIDI programs used below.
enum Program {
    kPiano = 0,
    kCelesta = 8,
    kMusicBox = 10,
    kVibraphone = 11,
    kAcousticBass = 32,
    kViolin = 40,
    kCello = 42,
    kContrabass = 43,
    kTremoloStrings = 44,
    kHarp = 46,
    kTimpani = 47,
    kStrings = 48,
    kSlowStrings = 49,
    kFrenchHorn = 60,
    kOboe = 68,
    kClarinet = 71,
    kFlute = 73,
};

// ---- The title: D major, a music-box waltz under the moon ----

Piece Title() {
    // Two verses of 32 bars: the music box sings the first, a violin the second,
    // and the music box comes back for the last eight bars.
    Piece p(TrackFileName(0), "Velmora - Title", 88, {3, 4}, 2, false, 64);
    const std::string verse =
        "D:6 | A/C#:6 | Bm:6 | F#m/A:6 | G:6 | D/F#:6 | Em7:6 | A7:6 |"
        "D:6 | A/C#:6 | Bm:6 | F#m/A:6 | G:6 | A:6 | D:6 | D:3 D7/C:3 |"
        "Gmaj7/B:6 | A:6 | F#m7:6 | Bm:6 | Em7:6 | F#7:6 | Bm:6 | A7sus4:4 A7:2 |"
        "D:6 | A/C#:6 | Bm:6 | F#m/A:6 | G:6 | A7:6 | D:6 | Em7/A:3 A7:3 |";
    p.SetProgression(verse + verse);
    p.Mark(1, "A");
    p.Mark(9, "A2");
    p.Mark(17, "B");
    p.Mark(25, "A3");
    p.Mark(33, "Second verse");
    p.Mark(57, "A3");

    Part& melody = p.AddPart("Music box", kMusicBox, 90, 56, 70);
    Part& harp = p.AddPart("Harp", kHarp, 68, 76, 64);
    Part& strings = p.AddPart("Strings", kSlowStrings, 76, 64, 72);
    Part& bass = p.AddPart("Cello", kCello, 68, 50, 56);
    Part& violin = p.AddPart("Violin", kViolin, 84, 70, 72);

    // The theme: a falling sixth from the moon down to the town, then a rising answer.
    const char* theme =
        "A5:4 F#5:2 | E5:3 D5:1 E5:2 | F#5:4 D5:2 | C#5:4 A4:2 |"
        "B4:2 D5:2 G5:2 | F#5:3 E5:1 D5:2 | E5:2 G5:2 B5:2 | A5:6 |";
    const char* answer =
        "A5:4 F#5:2 | E5:3 D5:1 E5:2 | F#5:2 A5:2 D6:2 | C#6:4 A5:2 |"
        "B5:2 A5:2 G5:2 | E5:4 C#5:2 | D5:6 | r:2 D5:1 E5:1 F#5:2 |";
    // The middle climbs by sequence, a step higher each two bars.
    const char* middle =
        "G5:3 A5:1 B5:2 | C#6:3 B5:1 A5:2 | A5:3 B5:1 C#6:2 | D6:3 C#6:1 B5:2 |"
        "G5:3 A5:1 B5:2 | A#5:3 B5:1 C#6:2 | D6:4 B5:2 | A5:2 D6:2 C#6:2 |";
    const char* home =
        "A5:4 F#5:2 | E5:3 D5:1 E5:2 | F#5:4 D5:2 | C#5:4 A4:2 |"
        "B4:2 D5:2 G5:2 | G5:2 E5:2 C#5:2 | D5:4 r:2 | r:2 E5:2 G5:2 |";
    p.Line(melody, 1, theme, 84, 0.9);
    p.Line(melody, 9, answer, 86, 0.9);
    p.Line(melody, 17, middle, 90, 0.9);
    p.Line(melody, 25, home, 82, 0.9);
    // The violin's verse sings the theme and the middle in variations of
    // their own, rising where the music box fell.
    const char* theme2 =
        "F#5:2 A5:2 D6:2 | E5:4 C#5:2 | D5:2 F#5:2 B5:2 | A5:4 F#5:2 |"
        "G5:4 B5:2 | D5:2 F#5:2 A5:2 | G5:2 E5:2 B4:2 | C#5:4 E5:2 |";
    const char* middle2 =
        "B5:2 D6:2 F#6:2 | E6:3 C#6:1 A5:2 | C#6:2 A5:2 F#5:2 | D6:4 B5:2 |"
        "G5:2 B5:2 E6:2 | C#6:2 A#5:2 F#5:2 | B5:4 F#5:2 | E5:2 D5:2 C#5:2 |";
    p.Line(violin, 33, theme2, 74, 0.95, -12);
    p.Line(violin, 41, answer, 78, 0.95, -12);
    p.Line(violin, 49, middle2, 82, 0.95, -12);
    p.Line(melody, 57, home, 82, 0.9);

    p.Arpeggio(harp, 1, 32, "0 1 2 3 2 1", kEighth, 50, 3, 58);
    p.Arpeggio(harp, 33, 64, "0 2 4 3 2 1", kEighth, 50, 3, 54);
    p.Pad(strings, 9, 64, 55, 71, 3, 50);
    p.Bass(bass, 1, 16, "1:6", 36, 55, 66, 0.95);
    p.Bass(bass, 17, 24, "1:4 5:2", 36, 55, 68, 0.95);
    p.Bass(bass, 25, 32, "1:6", 36, 55, 66, 0.95);
    p.Bass(bass, 33, 48, "1:4 5:2", 36, 55, 66, 0.95);
    p.Bass(bass, 49, 56, "1:2 5:2 3:2", 36, 55, 68, 0.9);
    p.Bass(bass, 57, 64, "1:6", 36, 55, 66, 0.95);
    return p;
}

// ---- Night 1: G major with a Lydian lift; calm, curious, walking the arcade ----

Piece Night1() {
    // Two verses: the flute leads the first, a clarinet an octave lower the
    // second, until the flute and celesta take the last return again.
    Piece p(TrackFileName(1), "Velmora - Night 1", 92, {4, 4}, 1, false, 64);
    const std::string verse =
        "Gmaj7:8 | A/G:8 | Gmaj7:8 | A/G:8 | Em7:8 | Cmaj7:8 | Am7:8 | D7sus4:4 D7:4 |"
        "Gmaj7:8 | A/G:8 | Bm7:8 | Em7:8 | Cmaj7:8 | Bm7:8 | Am7:4 D7:4 | Gmaj7:4 G7:4 |"
        "Cmaj7:8 | D:8 | Bm7:8 | Em7:8 | Am7:8 | Bm7:8 | Cmaj7:8 | D7sus4:4 D7:4 |"
        "Gmaj7:8 | A/G:8 | Bm7:8 | Em7:8 | Cmaj7:8 | Am7:8 | Cm6:8 | D7sus4:4 D7:4 |";
    p.SetProgression(verse + verse);
    p.Mark(1, "A");
    p.Mark(9, "A2");
    p.Mark(17, "B");
    p.Mark(25, "A3");
    p.Mark(33, "Second verse");
    p.Mark(57, "A3");

    Part& flute = p.AddPart("Flute", kFlute, 88, 58, 60);
    Part& piano = p.AddPart("Piano", kPiano, 100, 72, 50);
    Part& strings = p.AddPart("Strings", kSlowStrings, 72, 64, 70);
    Part& bass = p.AddPart("Bass", kAcousticBass, 86, 60, 40);
    Part& celesta = p.AddPart("Celesta", kCelesta, 96, 84, 70);
    Part& clarinet = p.AddPart("Clarinet", kClarinet, 92, 48, 62);

    // The C sharp over G is the question the night keeps asking.
    const char* a3 =
        "B4:2 D5:2 F#5:3 G5:1 | E5:3 F#5:1 E5:2 C#5:2 | D5:4 F#5:2 A5:2 | G5:3 F#5:1 E5:4 |"
        "E5:2 G5:2 B5:3 A5:1 | G5:2 E5:2 C5:4 | Eb5:4 D5:2 A4:2 | C5:4 r:2 A4:2 |";
    const char* a =
        "B4:2 D5:2 F#5:3 G5:1 | E5:3 F#5:1 E5:2 C#5:2 | D5:6 r:2 | r:2 C#5:1 D5:1 E5:2 A5:2 |"
        "G5:3 F#5:1 E5:2 D5:2 | E5:3 D5:1 B4:4 | C5:2 E5:2 A5:2 G5:2 | G5:4 F#5:4 |";
    const char* a2 =
        "B4:2 D5:2 F#5:3 G5:1 | A5:3 B5:1 C#6:2 A5:2 | D6:4 B5:2 A5:2 | G5:3 F#5:1 E5:2 B4:2 |"
        "C5:2 E5:2 G5:2 B5:2 | A5:3 F#5:1 D5:4 | E5:3 D5:1 C5:2 F#5:2 | G5:4 r:2 B4:1 D5:1 |";
    const char* b =
        "E5:3 G5:1 B5:4 | A5:3 F#5:1 D5:4 | F#5:2 A5:2 B5:2 D6:2 | B5:4 G5:2 E5:2 |"
        "C6:3 B5:1 A5:2 E5:2 | F#5:3 E5:1 D5:2 B4:2 | E5:2 G5:2 C6:2 B5:2 | A5:6 r:2 |";
    p.Line(flute, 1, a, 84, 0.92);
    p.Line(flute, 9, a2, 86, 0.92);
    p.Line(flute, 17, b, 90, 0.92);
    p.Line(flute, 25, a3, 84, 0.92);
    // The celesta shadows the last return an octave up, like light on shutters.
    p.Line(celesta, 25, a3, 62, 0.6, 12);
    // The clarinet's verse turns the question round, falling where the flute
    // rose, and finds another way through the middle.
    const char* a_second =
        "D5:2 B4:2 G4:2 B4:2 | C#5:3 E5:1 A5:4 | F#5:2 D5:2 B4:2 D5:2 | E5:4 C#5:2 A4:2 |"
        "G4:2 B4:2 E5:3 F#5:1 | G5:4 E5:2 C5:2 | A4:2 C5:2 E5:2 G5:2 | G5:4 F#5:2 C5:2 |";
    const char* b_second =
        "G5:3 E5:1 C5:4 | D5:2 F#5:2 A5:4 | B5:3 A5:1 F#5:2 D5:2 | E5:4 G5:2 B5:2 |"
        "C6:3 B5:1 A5:2 E5:2 | D5:3 F#5:1 B5:4 | B5:2 G5:2 E5:2 C5:2 | D5:4 C5:2 A4:2 |";
    p.Line(clarinet, 33, a_second, 80, 0.95, -12);
    p.Line(clarinet, 41, a2, 82, 0.95, -12);
    p.Line(clarinet, 49, b_second, 86, 0.95, -12);
    p.Line(flute, 57, a3, 84, 0.92);
    p.Line(celesta, 57, a3, 62, 0.6, 12);

    p.Arpeggio(piano, 1, 32, "0 2 3 2 1 2 3 2", kEighth, 55, 3, 62);
    p.Arpeggio(piano, 33, 64, "0 1 2 3 4 3 2 1", kEighth, 55, 3, 58);
    p.Pad(strings, 9, 64, 52, 67, 3, 48);
    p.Bass(bass, 1, 16, "1:4 5:4", 33, 57, 70, 0.85);
    p.Bass(bass, 17, 24, "1:2 5:2 8:2 5:2", 33, 57, 72, 0.8);
    p.Bass(bass, 25, 32, "1:4 5:2 a:2", 33, 57, 70, 0.85);
    p.Bass(bass, 33, 48, "1:2 5:2 8:2 5:2", 33, 57, 70, 0.8);
    p.Bass(bass, 49, 64, "1:4 5:2 a:2", 33, 57, 70, 0.85);
    return p;
}

// ---- Night 2: D minor; uneasy, a lament bass falling under tremolo strings ----

Piece Night2() {
    // Two verses: the clarinet's, then an oboe's, the clarinet taking the
    // middle section back.
    Piece p(TrackFileName(2), "Velmora - Night 2", 76, {4, 4}, -1, true, 48);
    const std::string verse =
        "Dm:8 | Dm/C:8 | Bbmaj7:8 | A7:8 | Dm:8 | Dm/C:8 | Gm/Bb:8 | A7:8 |"
        "Dm:8 | DmMaj7/C#:8 | Dm7/C:8 | Bm7b5:8 | Bbmaj7:8 | Gm7:8 | Em7b5:8 | A7:8 |"
        "Gm:8 | Dm/F:8 | Em7b5:8 | A7:8 | Bbmaj7:8 | Gm6:8 | Eb:8 | A7b9:8 |";
    p.SetProgression(verse + verse);
    p.Mark(1, "A");
    p.Mark(9, "A2");
    p.Mark(17, "B");
    p.Mark(25, "Second verse");
    p.Mark(41, "B");

    Part& clarinet = p.AddPart("Clarinet", kClarinet, 86, 58, 64);
    Part& strings = p.AddPart("Tremolo strings", kTremoloStrings, 70, 70, 72);
    Part& vibes = p.AddPart("Vibraphone", kVibraphone, 70, 84, 80);
    Part& bass = p.AddPart("Contrabass", kContrabass, 74, 56, 50);
    Part& drums = p.AddPart("Heartbeat", 0, 70, 64, 30, true);
    Part& oboe = p.AddPart("Oboe", kOboe, 84, 72, 66);

    const char* a =
        "r:2 A4:2 D5:2 E5:2 | F5:6 E5:2 | D5:3 C5:1 A4:4 | E5:3 D5:1 C#5:4 |"
        "r:2 A4:2 D5:2 E5:2 | F5:3 G5:1 A5:4 | Bb5:4 A5:2 G5:2 | G5:3 F5:1 E5:2 C#5:2 |";
    // The line cliché below pulls the melody's long notes out of tune with the bass.
    const char* a2 =
        "A5:6 G5:1 F5:1 | E5:4 r:2 A4:2 | F5:4 E5:2 D5:2 | D5:2 F5:2 A5:4 |"
        "A5:4 F5:2 D5:2 | Bb5:4 A5:2 G5:2 | E5:2 G5:2 Bb5:4 | A5:3 G5:1 E5:2 C#5:2 |";
    const char* b =
        "D5:2 Eb5:2 D5:4 | A4:2 F5:2 E5:2 D5:2 | Bb5:4 A5:2 G5:2 | G5:2 E5:2 C#5:4 |"
        "D5:2 F5:2 A5:4 | G5:2 E5:2 D5:2 Bb4:2 | G5:4 Eb5:2 Bb4:2 | Bb4:3 A4:1 C#5:2 E5:2 |";
    p.Line(clarinet, 1, a, 84, 0.95);
    p.Line(clarinet, 9, a2, 86, 0.95);
    p.Line(clarinet, 17, b, 88, 0.95);
    // The second verse answers each phrase with another over the same
    // harmony, so the loop does not come round to the same tune twice.
    const char* a_second =
        "F5:3 E5:1 D5:2 A4:2 | C5:4 A4:2 C5:2 | D5:2 F5:2 E5:2 D5:2 | C#5:6 r:2 |"
        "A5:3 G5:1 F5:2 D5:2 | E5:3 F5:1 A5:4 | D5:2 Bb4:2 G5:2 F5:2 | E5:4 C#5:2 A4:2 |";
    const char* a2_second =
        "D5:2 A4:2 D5:2 F5:2 | F5:6 C#5:2 | C5:4 D5:2 F5:2 | F5:4 D5:2 B4:2 |"
        "Bb4:2 D5:2 F5:2 A5:2 | G5:4 F5:2 D5:2 | E5:2 G5:2 Bb5:2 G5:2 | E5:3 D5:1 C#5:4 |";
    const char* b_second =
        "Bb4:2 D5:2 G5:4 | F5:2 A5:2 F5:2 D5:2 | G5:2 Bb5:2 E5:4 | C#5:2 E5:2 G5:4 |"
        "F5:2 D5:2 A5:4 | G5:2 E5:2 Bb4:2 D5:2 | Eb5:4 G5:2 Bb5:2 | Bb4:3 A4:1 C#5:2 E5:2 |";
    p.Line(oboe, 25, a_second, 76, 0.95);
    p.Line(oboe, 33, a2_second, 78, 0.95);
    p.Line(clarinet, 41, b_second, 88, 0.95);

    p.Pad(strings, 1, 48, 50, 67, 3, 50);
    // Off-beat vibraphone notes that never settle on the beat.
    p.Arpeggio(vibes, 5, 48, "r 0 r 2 r 1 3 r", kEighth, 62, 3, 48);
    p.Bass(bass, 1, 8, "1:8", 31, 50, 70, 0.98);
    p.Bass(bass, 9, 16, "1:4 5:4", 31, 50, 70, 0.95);
    p.Bass(bass, 17, 24, "1:6 a:2", 31, 50, 72, 0.95);
    p.Bass(bass, 25, 40, "1:4 5:4", 31, 50, 70, 0.95);
    p.Bass(bass, 41, 48, "1:6 a:2", 31, 50, 72, 0.95);
    // One soft heartbeat a bar, from the second eight bars on.
    for (int bar = 9; bar <= 48; ++bar) {
        p.Line(drums, bar, "35:1 35:1 r:6", bar >= 17 ? 56 : 48, 0.5);
    }
    return p;
}

// ---- Night 3: C minor; tense and sad, a violin over a restless piano ----

Piece Night3() {
    // Two verses: in the second a cello sings the first eight bars low before
    // the violin takes the line back.
    Piece p(TrackFileName(3), "Velmora - Night 3", 66, {4, 4}, -3, true, 48);
    const std::string verse =
        "Cm:8 | Gm/Bb:8 | Abmaj7:8 | Gsus4:4 G:4 | Fm:8 | Cm/Eb:8 | Dm7b5:8 | G7:8 |"
        "Cm:8 | Cm/Bb:8 | Abmaj7:8 | Fm7:8 | Db:8 | Cm/G:8 | G7:8 | Cm:8 |"
        "Abmaj7:8 | Bb7:8 | Ebmaj7:8 | Cm:8 | Fm7:8 | Dm7b5:8 | Ab:8 | Gsus4:4 G7:4 |";
    p.SetProgression(verse + verse);
    p.Mark(1, "A");
    p.Mark(9, "A2");
    p.Mark(17, "B");
    p.Mark(25, "Second verse");
    p.Mark(41, "B");

    Part& violin = p.AddPart("Violin", kViolin, 76, 60, 70);
    Part& piano = p.AddPart("Piano", kPiano, 104, 74, 50);
    Part& strings = p.AddPart("Strings", kStrings, 50, 64, 72);
    Part& cello = p.AddPart("Cello", kCello, 72, 52, 56);
    Part& timpani = p.AddPart("Timpani", kTimpani, 70, 64, 60);
    Part& solo = p.AddPart("Cello solo", kCello, 90, 76, 66);

    // Sighs: leaning notes that fall a step onto the chord.
    const char* a =
        "G5:6 F5:1 Eb5:1 | D5:4 G5:2 F5:2 | Eb5:4 C5:4 | C5:4 B4:4 |"
        "C5:2 F5:2 Ab5:3 G5:1 | G5:4 Eb5:2 C5:2 | Ab5:4 F5:2 D5:2 | Eb5:3 D5:1 B4:4 |";
    const char* a2 =
        "G5:6 Ab5:1 G5:1 | Eb5:4 F5:2 G5:2 | C6:4 Bb5:2 Ab5:2 | Ab5:3 G5:1 F5:4 |"
        "F5:4 Ab5:2 Db6:2 | C6:4 G5:2 Eb5:2 | F5:4 D5:2 B4:2 | C5:6 r:2 |";
    // The climax arrives early, tied over the bar line.
    const char* b =
        "Eb5:2 G5:2 C6:4 | D6:3 C6:1 Bb5:2 Ab5:2 | G5:4 Bb5:2 Eb6:2 | _:5 D6:1 C6:2 |"
        "C6:4 Ab5:2 F5:2 | Ab5:4 F5:2 D5:2 | C5:2 Eb5:2 Ab5:3 G5:1 | G5:2 C5:2 B4:2 D5:2 |";
    p.Line(violin, 1, a, 86, 0.97);
    p.Line(violin, 9, a2, 88, 0.97);
    p.Line(violin, 17, b, 90, 0.97);
    // After the cello, the violin comes back with phrases of its own.
    const char* a2_second =
        "Eb5:4 G5:2 C6:2 | Bb5:4 G5:2 Eb5:2 | C5:2 Eb5:2 Ab5:4 | Ab5:3 G5:1 F5:2 C5:2 |"
        "Db5:2 F5:2 Ab5:3 Bb5:1 | G5:4 Eb5:2 C5:2 | B4:2 D5:2 F5:2 D5:2 | C5:6 r:2 |";
    const char* b_second =
        "C6:3 Bb5:1 Ab5:2 Eb5:2 | F5:2 Ab5:2 D6:4 | Eb6:4 _:2 D6:1 Bb5:1 | G5:4 Eb5:2 C5:2 |"
        "F5:3 G5:1 Ab5:2 C6:2 | Ab5:3 F5:1 D5:4 | Eb5:2 Ab5:2 C6:2 Ab5:2 | G5:4 F5:2 D5:2 |";
    p.Line(solo, 25, a, 84, 0.97, -12);
    p.Line(violin, 33, a2_second, 88, 0.97);
    p.Line(violin, 41, b_second, 90, 0.97);

    p.Arpeggio(piano, 1, 24, "0 1 2 1 0 1 2 1", kEighth, 48, 3, 62);
    p.Arpeggio(piano, 25, 48, "0 2 1 2 0 2 1 2", kEighth, 48, 3, 60);
    p.Pad(strings, 5, 48, 55, 70, 4, 46);
    p.Bass(cello, 1, 16, "1:8", 36, 55, 70, 0.98);
    p.Bass(cello, 17, 24, "1:4 5:4", 36, 55, 74, 0.95);
    p.Bass(cello, 25, 40, "1:4 5:4", 36, 55, 70, 0.95);
    p.Bass(cello, 41, 48, "1:4 5:4", 36, 55, 74, 0.95);
    // Soft strokes on the dominant where each verse hangs before turning home.
    for (int verse_start : {0, 24}) {
        p.Line(timpani, verse_start + 8, "r:4 G2:2 G2:2", 56, 0.9);
        p.Line(timpani, verse_start + 16, "C2:4 r:4", 52, 0.9);
        p.Line(timpani, verse_start + 20, "C2:2 r:2 C2:2 r:2", 58, 0.9);
        p.Line(timpani, verse_start + 24, "r:4 G2:2 G2:1 G2:1", 60, 0.9);
    }
    return p;
}

// ---- Night 4: E flat major; from the pensive relative minor into warm dawn ----

Piece Night4() {
    // The last bar's dominant falls to C minor, not E flat: the loop sets off
    // again from the dark before the dawn. Two verses: the horn sings the
    // first eight bars of the second, an octave below the piano.
    Piece p(TrackFileName(4), "Velmora - Night 4", 72, {4, 4}, -3, false, 48);
    const std::string verse =
        "Cm7:8 | Abmaj7:8 | Bbsus4:4 Bb:4 | Eb:8 | Cm7:8 | Ab:8 | Fm7:8 | Bb7sus4:4 Bb7:4 |"
        "Eb:8 | Bb/D:8 | Cm7:8 | Gm/Bb:8 | Abmaj7:8 | Eb/G:8 | Fm7:8 | Bbsus4:4 Bb:4 |"
        "Ab:8 | Bb:8 | Gm7:8 | Cm7:8 | Abmaj7:8 | Bb:8 | Eb:8 | Ab/Bb:8 |";
    p.SetProgression(verse + verse);
    p.Mark(1, "A");
    p.Mark(9, "A2");
    p.Mark(17, "B");
    p.Mark(25, "Second verse");
    p.Mark(41, "B");

    Part& piano = p.AddPart("Piano", kPiano, 104, 60, 60);
    Part& harp = p.AddPart("Harp", kHarp, 80, 80, 66);
    Part& strings = p.AddPart("Strings", kStrings, 42, 64, 74);
    Part& cello = p.AddPart("Cello", kCello, 70, 50, 56);
    Part& horn = p.AddPart("Horn", kFrenchHorn, 72, 44, 70);

    const char* a =
        "G5:3 F5:1 Eb5:2 C5:2 | C5:3 Bb4:1 C5:2 Eb5:2 | F5:2 Eb5:2 D5:4 | Eb5:4 G5:2 Bb5:2 |"
        "C6:3 Bb5:1 G5:2 Eb5:2 | F5:3 Eb5:1 C5:4 | Ab4:2 C5:2 F5:2 Eb5:2 | Eb5:4 D5:4 |";
    const char* a2 =
        "Bb4:2 Eb5:2 G5:3 Ab5:1 | Bb5:4 F5:2 D5:2 | Eb5:3 F5:1 G5:2 Bb5:2 | D6:4 Bb5:2 G5:2 |"
        "C6:3 Bb5:1 Ab5:2 G5:2 | G5:4 Eb5:2 Bb4:2 | C5:2 F5:2 Ab5:2 G5:2 | F5:4 D5:4 |";
    const char* b =
        "Eb5:2 Ab5:2 C6:4 | D6:3 C6:1 Bb5:4 | D6:4 Bb5:2 G5:2 | Eb6:3 D6:1 C6:2 G5:2 |"
        "Ab5:3 Bb5:1 C6:4 | Bb5:3 C6:1 D6:4 | Eb6:6 D6:1 Bb5:1 | C6:3 Bb5:1 Ab5:2 F5:2 |";
    // The horn enters with the sunrise and holds the middle voices warm.
    const char* counter =
        "C5:4 Eb5:4 | D5:8 | Bb4:4 D5:4 | C5:8 |"
        "C5:4 Eb5:4 | F5:4 D5:4 | Eb5:8 | Eb5:4 C5:4 |";
    p.Line(piano, 1, a, 82);
    p.Line(piano, 9, a2, 90);
    p.Line(piano, 17, b, 90);
    p.Line(horn, 17, counter, 66, 0.97);
    // After the horn, the piano climbs to the dawn by other steps.
    const char* a2_second =
        "G5:2 Bb5:2 Eb6:3 D6:1 | D6:4 Bb5:2 F5:2 | G5:3 Bb5:1 C6:2 Eb6:2 | D6:4 Bb5:2 G5:2 |"
        "C6:2 Eb6:2 G5:3 Ab5:1 | Bb5:4 G5:2 Eb5:2 | Ab5:2 C6:2 F5:2 Ab5:2 | Eb5:4 D5:4 |";
    const char* b_second =
        "C6:2 Ab5:2 Eb5:4 | F5:2 Bb5:2 D6:4 | D6:3 Bb5:1 G5:4 | G5:2 Bb5:2 Eb6:4 |"
        "Eb6:3 C6:1 G5:4 | F5:2 Bb5:2 D6:2 F6:2 | Eb6:8 | C6:3 Bb5:1 Ab5:2 F5:2 |";
    p.Line(horn, 25, a, 70, 0.97, -12);
    p.Line(piano, 33, a2_second, 90);
    p.Line(piano, 41, b_second, 90);
    p.Line(horn, 41, counter, 66, 0.97);

    p.Arpeggio(harp, 1, 24, "0 1 2 3 4 3 2 1", kEighth, 51, 3, 54);
    p.Arpeggio(harp, 25, 48, "0 2 4 2 1 3 5 3", kEighth, 51, 3, 52);
    p.Pad(strings, 1, 48, 53, 70, 4, 44);
    p.Bass(cello, 1, 16, "1:4 5:4", 36, 55, 66, 0.95);
    p.Bass(cello, 17, 24, "1:8", 36, 55, 70, 0.98);
    p.Bass(cello, 25, 40, "1:2 5:2 3:2 5:2", 36, 55, 66, 0.9);
    p.Bass(cello, 41, 48, "1:8", 36, 55, 70, 0.98);
    return p;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Written beside the target and renamed, so a failed run never leaves half a track.
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_music OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        for (const Piece& piece : {Title(), Night1(), Night2(), Night3(), Night4()}) {
            const std::filesystem::path path = folder / piece.file();
            if (!WriteFile(path, piece.Encode())) {
                std::fprintf(stderr, "make_music: cannot write %s\n", path.c_str());
                return 1;
            }
            std::printf("%s\n", piece.Summary().c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_music: %s\n", e.what());
        return 1;
    }
    return 0;
}
