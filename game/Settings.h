// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The player's settings, kept between runs in one small file of named
// values, one "key = value" a line. Every change writes the whole file in
// one step; a file that cannot be read as such is ignored (said once on
// standard error) and the defaults hold until the next change rewrites it.

#include <map>
#include <string>
#include <string_view>

// The names of the settings, as the file spells them.
namespace setting {
// The auto-advance pause, in percent of its default length.
inline constexpr std::string_view kAutoPausePercent = "auto-pause-percent";
// The game's zoom (device pixels per game pixel) the player chose last, and
// whether the game was on the whole screen.
inline constexpr std::string_view kZoom = "zoom";
inline constexpr std::string_view kFullscreen = "fullscreen";
}  // namespace setting

class Settings {
public:
    // path empty: defaults only, nothing read or written.
    explicit Settings(std::string path = {});

    // The value of key when it is a whole number from min to max, else fallback.
    int Int(std::string_view key, int fallback, int min, int max) const;
    bool Bool(std::string_view key, bool fallback) const;
    // Sets key and writes the file; a file that cannot be written is said once
    // on standard error, and the value holds for the run.
    void SetInt(std::string_view key, int value);
    void SetBool(std::string_view key, bool value);

    const std::string& Path() const { return path_; }

private:
    void Set(std::string_view key, std::string value);
    void Write();

    std::string path_;
    std::map<std::string, std::string, std::less<>> values_;
    bool write_failure_told_ = false;
};
