// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// What the game keeps of the player between runs, beside the saves: the
// scenes seen in each game folder, and the settings. The program keeps them
// in the desktop's folders for them; the headless player and the tests keep
// nothing unless asked, so a replay never counts as having read the story.

#include <cstdint>
#include <string>
#include <string_view>

struct PlayerFiles {
    std::string seen;      // the game folder's seen scenes; empty: for the run only
    std::string settings;  // the settings; empty: the defaults, not kept

    // $XDG_DATA_HOME/velmora/seen/… for the game folder (its absolute path),
    // $XDG_CONFIG_HOME/velmora/settings; those unset or not absolute, the
    // defaults under $HOME (.local/share, .config). Nothing without a home.
    static PlayerFiles ForGameFolder(const std::string& game_folder);
};

// FNV-1a, 64 bits, going on from h: short stable names for folders and
// scenes, the same in every run.
constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ull;
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t h = kFnvStart);

// Reads a file of the player's: false without a word when there is none, false
// with one line on standard error when it cannot be read (not a regular file,
// over limit bytes, unreadable).
bool ReadPlayerFile(const std::string& path, std::uint64_t limit, std::string& text);

// Writes it in one step, making its folders; a failure is said on standard
// error once (told remembers it) and false returned.
bool WritePlayerFile(const std::string& path, const std::string& text, const char* what,
                     bool& told);
