// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The soak run: one game session, driven through the scripted player, that plays
// the story again and again (new games, choices, saves at chapter ends, loads
// from the title menu, music switches and the option window) until a given
// number of advance requests has been made, watching resident memory as it
// goes. A leak shows as growth between the end of warm-up and the end.
//
// A library, so that the test program runs the very same player.

#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace soak {

// AddressSanitizer holds freed memory back in its quarantine, so under it the
// resident size grows without any leak; its own leak check covers leaks there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kJudgesMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kJudgesMemory = false;
#else
inline constexpr bool kJudgesMemory = true;
#endif
#else
inline constexpr bool kJudgesMemory = true;
#endif

// Resident memory as the kernel reports it, in kB; -1 when a field is missing.
struct Memory {
    long rss_kb = -1;  // VmRSS: resident now
    long hwm_kb = -1;  // VmHWM: the peak so far
};

// Reads VmRSS and VmHWM from the text of /proc/PID/status.
Memory ParseStatus(std::string_view text);

// This process's own figures.
Memory ReadMemory();

struct Options {
    std::string game_dir;
    long requests = 100000;
    // Where the saves go; a fresh folder under the system's temp folder when empty.
    std::string save_dir;
    unsigned seed = 1;
    // Memory is sampled every this many requests; 0 picks about fifty samples.
    long sample_every = 0;
    // The share of the requests that counts as warm-up (caches filling, every
    // picture and track met once).
    double warmup_share = 0.1;
    long allowance_kb = 8 * 1024;
    // Repaint the windows whenever the game runs out of work, as the program
    // does; the scripted player alone paints only on request.
    bool paint = true;
    // Called after every advance request; tests use it to stage a fault.
    std::function<void(long request)> after_request;
};

struct Sample {
    long requests = 0;
    Memory memory;
};

struct Report {
    long requests = 0;
    long games = 0;       // new games and loaded ones
    long full_plays = 0;  // games played to the end of the story
    long choices = 0;
    long saves = 0;
    long loads = 0;
    long load_cancels = 0;
    long option_visits = 0;
    long music_toggles = 0;
    long track_ends = 0;
    // What went wrong: error boxes, wrong saves or loads, a game that stopped
    // moving. The first few are kept in full; problem_count counts them all.
    std::vector<std::string> problems;
    long problem_count = 0;
    std::vector<Sample> samples;
    Memory warmup;  // at the end of warm-up
    Memory final;   // at the end
    long allowance_kb = 0;

    long GrowthKb() const { return final.rss_kb - warmup.rss_kb; }
    bool MemoryOk() const {
        return warmup.rss_kb >= 0 && final.rss_kb >= 0 && GrowthKb() <= allowance_kb;
    }
    bool Ok() const { return problem_count == 0 && (!kJudgesMemory || MemoryOk()); }
};

// Hands each complete line the driver prints to a callback and keeps nothing
// else, so a long session's output costs no memory (the
// benchmarks' probe reads the driver through it too).
class LineSink : public std::streambuf {
public:
    explicit LineSink(std::function<void(const std::string&)> on_line)
        : on_line_(std::move(on_line)) {}

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            Put(static_cast<char>(c));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) {
            Put(s[i]);
        }
        return n;
    }

private:
    void Put(char c) {
        if (c == '\n') {
            on_line_(line_);
            line_.clear();
        } else {
            line_ += c;
        }
    }
    std::function<void(const std::string&)> on_line_;
    std::string line_;
};

void PrintReport(const Report& r, std::ostream& out);

// Plays until the requests are made, then reports.
Report Run(Options options);

}  // namespace soak
