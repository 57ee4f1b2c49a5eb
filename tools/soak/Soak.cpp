// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "tools/soak/Soak.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <system_error>

#include "game/GameWindows.h"
#include "tools/driver/Driver.h"

namespace soak {

// Picks two sizes out of text in the form of /proc/self/status. A line "VmRSS:  5120 kB" gives
// 5120; a missing line, another unit or a negative number gives -1, which the report treats as
// unknown.
Memory ParseStatus(std::string_view text) {
    Memory m;
    auto field = [&](std::string_view name) -> long {
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            // The last line may lack its newline. The next start then lies past the end of the
            // text and the loop stops.
            if (end == std::string_view::npos) {
                end = text.size();
            }
            std::string_view line = text.substr(at, end - at);
            at = end + 1;
            if (line.substr(0, name.size()) != name) {
                continue;
            }
            line.remove_prefix(name.size());
            long value = -1;
            // Copied because sscanf needs a closing null, which a string_view does not promise.
            std::string digits(line);
            char unit[8] = {};
            if (std::sscanf(digits.c_str(), " %ld %7s", &value, unit) == 2 &&
                std::string_view(unit) == "kB" && value >= 0) {
                return value;
            }
            return -1;
        }
        return -1;
    };
    m.rss_kb = field("VmRSS:");
    m.hwm_kb = field("VmHWM:");
    return m;
}

// When the file cannot be opened the text is empty and both sizes come back as -1.
Memory ReadMemory() {
    std::ifstream in("/proc/self/status");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    return ParseStatus(text);
}

namespace {

std::string Megabytes(long kb) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(kb) / 1024.0);
    return text;
}

// A figure read from the kernel, which may be missing.
std::string MemoryField(long kb) {
    return kb < 0 ? "none" : Megabytes(kb);
}

class Player {
public:
    // The generator is seeded from o_, not from the parameter, which has been moved from by then.
    // This relies on o_ being declared before rng_.
    explicit Player(Options options) : o_(std::move(options)), rng_(o_.seed) {
        report_.allowance_kb = o_.allowance_kb;
        // Without a given interval, about fifty samples are spread over the run: 1000 requests
        // give one every 20. For fewer than 50 the division gives 0, and the lower bound of 1
        // keeps the later modulo valid.
        interval_ = o_.sample_every > 0 ? o_.sample_every : std::max(1L, o_.requests / 50);
        warmup_requests_ =
            std::max(1L, static_cast<long>(static_cast<double>(o_.requests) * o_.warmup_share));
    }

    Report Run() {
        own_save_dir_ = o_.save_dir.empty();
        save_dir_ = o_.save_dir;
        if (own_save_dir_) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "velmora-soak-XXXXXX").string();
            // mkdtemp writes the folder's real name over the X characters, so it needs the
            // string's own buffer.
            if (mkdtemp(pattern.data()) == nullptr) {
                Problem("cannot make a folder for the saves in " + pattern);
                return report_;
            }
            save_dir_ = pattern;
        }
        // The sink and the stream are declared outside the block below, so they outlive the
        // driver, which holds a reference to the stream.
        LineSink sink([this](const std::string& line) { OnLine(line); });
        std::ostream out(&sink);
        {
            driver::Driver d(o_.game_dir, out);
            // Replaces the driver's own setting, which is no idle painting.
            d.App().SetPaintWhenIdle(o_.paint);
            driver_ = &d;
            if (!d.Run([this] { return Next(); })) {
                Problem("the driver stopped: " + last_driver_error_);
            }
            driver_ = nullptr;
        }
        // Stop normally takes this reading while the game is still up. When the driver ended
        // without reaching Stop, it is taken here, after the game is gone.
        if (report_.final.rss_kb < 0) {
            report_.final = ReadMemory();
        }
        if (report_.warmup.rss_kb < 0) {
            Problem("the run ended before its warm-up did");
        }
        // Only a folder made by this run is deleted. The error code form keeps a failed removal
        // from throwing and losing the report.
        if (own_save_dir_) {
            std::error_code ignored;
            std::filesystem::remove_all(save_dir_, ignored);
        }
        return report_;
    }

private:
    void Problem(std::string what) {
        // Keeps the text of the first ten problems but counts them all, so a fault that repeats on
        // every request cannot fill the memory being measured.
        if (report_.problems.size() < 10) {
            report_.problems.push_back(std::move(what));
        }
        ++report_.problem_count;
    }

    // Runs while the driver is in the middle of printing, so it only takes notes. Next acts on
    // them when it is asked for a line.
    void OnLine(const std::string& line) {
        auto starts = [&](std::string_view p) { return line.compare(0, p.size(), p) == 0; };
        if (starts("mci play")) {
            playing_ = true;
        } else if (starts("mci close") || starts("mci seek") || starts("mci open")) {
            playing_ = false;
        } else if (starts("question ")) {
            question_ = true;
        } else if (starts("save-dialog ")) {
            save_dialog_ = true;
        } else if (starts("open-dialog ")) {
            open_dialog_ = true;
        } else if (starts("error-box ")) {
            Problem(line);
        } else if (starts("driver-error ")) {
            // Kept rather than reported here; Run adds it to its own problem once the driver has
            // stopped.
            last_driver_error_ = line;
        }
    }

    // Gives 0 to n - 1, and n must not be 0. All random choices go through here, so their sequence
    // depends only on the seed.
    std::uint32_t Roll(std::uint32_t n) { return static_cast<std::uint32_t>(rng_() % n); }

    // Accepts a save only if it is 160 bytes long, with the chapter in the first four, low byte
    // first, and zeros after them. Bytes 2, 0, 0, 0 give chapter 2.
    static std::optional<std::int32_t> ReadSave(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.size() != 160) {
            return std::nullopt;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            // Goes through unsigned char because a byte of 0x80 or more could otherwise be
            // extended with one bits and spoil the higher bytes.
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
        }
        for (size_t i = 4; i < bytes.size(); ++i) {
            if (bytes[i] != 0) {
                return std::nullopt;
            }
        }
        return static_cast<std::int32_t>(v);
    }

    // Checks what the last dialog should have led to, once the game has moved on.
    void CheckPending(TVelmora& m) {
        if (save_check_) {
            const std::optional<std::int32_t> saved = ReadSave(save_check_->path);
            // An unreadable save compares as an empty value, which differs from every chapter, so
            // it is reported here too.
            if (saved != save_check_->chapter) {
                Problem("save " + save_check_->path + " does not hold chapter " +
                        std::to_string(save_check_->chapter));
                // The file may have held a good save from an earlier turn. It is forgotten so that
                // no later load expects that chapter from it.
                saves_.erase(save_check_->path);
            } else {
                saves_[save_check_->path] = save_check_->chapter;
                ++report_.saves;
            }
            save_check_.reset();
        }
        if (load_check_) {
            // A load has to land on the chapter card of the saved chapter; the same chapter in
            // another mode counts as a failure.
            if (m.Chapter != *load_check_ || m.Mode != gmChapterCard) {
                Problem("loading a save of chapter " + std::to_string(*load_check_) +
                        " led to chapter " + std::to_string(m.Chapter) + " in mode " +
                        std::to_string(m.Mode));
            } else {
                ++report_.loads;
                ++report_.games;
                game_running_ = true;
            }
            load_check_.reset();
        }
    }

    void Sampled() {
        const Memory now = ReadMemory();
        report_.samples.push_back({report_.requests, now});
        // Next makes sure that this exact count is sampled even when it is no multiple of the
        // interval.
        if (report_.requests == warmup_requests_) {
            report_.warmup = now;
        }
    }

    // Returning nothing ends the script, so the driver closes the game after this reading.
    std::optional<std::string> Stop() {
        report_.final = ReadMemory();
        report_.samples.push_back({report_.requests, report_.final});
        return std::nullopt;
    }

    // The driver runs the queued steps of a click before it asks again, so each call sees the
    // result of the whole previous action. The order of the checks matters: an open dialog or the
    // option window must be dealt with before the mode beneath it.
    std::optional<std::string> Next() {
        TVelmora& m = driver_->Windows().Main();
        TSelction& choice = driver_->Windows().Choice();
        TConfig& config = driver_->Windows().Options();

        // A play never takes more than a handful of actions between two requests.
        if (++calls_since_request_ > kMaxActionsPerRequest) {
            // The counter returns to 0 with each advance request, so a game that stops making
            // progress ends the run here instead of looping forever.
            Problem("no advance request in " + std::to_string(kMaxActionsPerRequest) +
                    " actions (mode " + std::to_string(m.Mode) + ", chapter " +
                    std::to_string(m.Chapter) + ", scene " + std::to_string(m.SceneIndex) + ")");
            return Stop();
        }

        // The dialogs come first: their modal loops ask for the next action too.
        if (question_) {
            question_ = false;
            // Mostly yes, so that there is something to load later.
            if (Roll(8) == 0) {
                return "answer no";
            }
            // Noted now, while the question is open, as the chapter that the file must hold.
            save_chapter_ = m.Chapter;
            return "answer yes";
        }
        if (save_dialog_) {
            save_dialog_ = false;
            // Four names are used in turn, so the fifth save goes to soak0 again and overwriting
            // gets exercised too.
            const std::string path =
                save_dir_ + "/soak" + std::to_string(save_counter_++ % 4) + ".vls";
            // The file is written only after the dialog returns, so the check waits for a later
            // call.
            save_check_ = PendingSave{path, save_chapter_};
            return "savefile " + path;
        }
        if (open_dialog_) {
            open_dialog_ = false;
            // With nothing saved, cancelling is the only choice; otherwise it happens about one
            // time in six.
            if (saves_.empty() || Roll(6) == 0) {
                ++report_.load_cancels;
                return "openfile cancel";
            }
            auto it = saves_.begin();
            std::advance(it, Roll(static_cast<std::uint32_t>(saves_.size())));
            load_check_ = it->second;
            return "openfile " + it->first;
        }
        CheckPending(m);

        if (config.Visible()) {
            // A negative value means that the visit has just begun. With 2 rolled, the calls go 2,
            // 1, 0 with two clicks on the check box, then the window is closed and the value
            // returns to -1.
            if (option_toggles_left_ < 0) {
                ++report_.option_visits;
                option_toggles_left_ = 1 + static_cast<int>(Roll(2));
            }
            if (option_toggles_left_ > 0) {
                --option_toggles_left_;
                ++report_.music_toggles;
                return "click CheckBox1";
            }
            option_toggles_left_ = -1;
            return "click Button1";
        }

        if (m.Mode == gmTitle && choice.Visible()) {
            if (report_.requests >= o_.requests) {
                return Stop();
            }
            new_game_ = false;  // a new game that could not start
            if (game_running_) {
                game_running_ = false;
                // A running game that comes back to the title from chapter 5 counts as played to
                // the end.
                if (m.Chapter == 5) {
                    ++report_.full_plays;
                }
            }
            // In turn: a new game, the option window, a saved game (a new one
            // while nothing is saved), so that even a short run meets them all.
            switch (title_visits_++ % 3) {
                case 1:
                    return "click Select3";
                case 2:
                    if (!saves_.empty()) {
                        return "click Select2";
                    }
                    break;
                default:
                    break;
            }
            new_game_ = true;
            return "click Select1";
        }

        if (m.Mode == gmChoice && choice.Visible()) {
            // Reads from the window how many options this choice offers: with the third hidden,
            // the click lands on 1 or 2.
            const std::uint32_t options = choice.Select3->Visible() ? 3 : 2;
            ++report_.choices;
            return "click Select" + std::to_string(1 + Roll(options));
        }

        if ((m.Mode == gmText || m.Mode == gmChapterCard) && m.BitBtn1->Visible()) {
            // The limit is tested here and at the title only, so an open choice or option window
            // is finished before the run stops.
            if (report_.requests >= o_.requests) {
                return Stop();
            }
            if (new_game_) {
                // A new game counts only once its text or chapter card is showing. Loaded games
                // are counted in CheckPending.
                new_game_ = false;
                game_running_ = true;
                ++report_.games;
            }
            if (!m.BitBtn1->Enabled()) {
                // The button is disabled for now, so time has to pass before the next request.
                return "tick";
            }
            // Now and then the track reaches its end and starts again.
            if (playing_ && Roll(64) == 0) {
                // Cleared until the device prints another play line, so that a second track-end is
                // not sent while nothing plays, which the driver would treat as a failure.
                playing_ = false;
                ++report_.track_ends;
                return "track-end";
            }
            ++report_.requests;
            calls_since_request_ = 0;
            if (o_.after_request) {
                o_.after_request(report_.requests);
            }
            if (report_.requests % interval_ == 0 || report_.requests == warmup_requests_) {
                Sampled();
            }
            return "click BitBtn1";
        }

        Problem("the game is in no state the soak knows (mode " + std::to_string(m.Mode) +
                ", chapter " + std::to_string(m.Chapter) + ")");
        return Stop();
    }

    static constexpr long kMaxActionsPerRequest = 200;

    struct PendingSave {
        std::string path;
        std::int32_t chapter = 0;
    };

    Options o_;
    std::minstd_rand rng_;
    Report report_;
    driver::Driver* driver_ = nullptr;
    long interval_ = 1;
    long warmup_requests_ = 1;
    long calls_since_request_ = 0;

    std::string save_dir_;
    bool own_save_dir_ = false;
    std::map<std::string, std::int32_t> saves_;  // path -> chapter it resumes at
    int save_counter_ = 0;
    std::int32_t save_chapter_ = 0;
    std::optional<PendingSave> save_check_;
    std::optional<std::int32_t> load_check_;

    bool playing_ = false;
    bool question_ = false;
    bool save_dialog_ = false;
    bool open_dialog_ = false;
    bool game_running_ = false;
    bool new_game_ = false;
    // -1 outside a visit to the option window, otherwise the clicks still to make on the check
    // box.
    int option_toggles_left_ = -1;
    long title_visits_ = 0;
    std::string last_driver_error_;
};

}  // namespace

void PrintReport(const Report& r, std::ostream& out) {
    out << "soak: " << r.requests << " advance requests, " << r.games << " games (" << r.full_plays
        << " to the end), " << r.choices << " choices, " << r.saves << " saves, " << r.loads
        << " loads (" << r.load_cancels << " cancelled), " << r.option_visits << " option visits ("
        << r.music_toggles << " music toggles), " << r.track_ends << " track ends\n";
    out << "soak: resident MB: end of warm-up " << MemoryField(r.warmup.rss_kb) << ", final "
        << MemoryField(r.final.rss_kb) << ", peak " << MemoryField(r.final.hwm_kb) << ", growth "
        << (r.warmup.rss_kb < 0 || r.final.rss_kb < 0 ? "unknown" : Megabytes(r.GrowthKb()))
        << " (allowed " << Megabytes(r.allowance_kb)
        << (kJudgesMemory ? ")\n" : "; not judged under AddressSanitizer)\n");
    for (const std::string& p : r.problems) {
        out << "soak: problem: " << p << "\n";
    }
    // True only when problems beyond the ten kept texts were counted.
    if (r.problem_count > static_cast<long>(r.problems.size())) {
        out << "soak: ... " << r.problem_count << " problems in all\n";
    }
    out << (r.Ok() ? "soak: ok\n" : "soak: FAILED\n");
}

Report Run(Options options) {
    return Player(std::move(options)).Run();
}

}  // namespace soak
