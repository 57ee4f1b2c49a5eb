// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Where an author asks the game to start, to look at the scene being written:
// --chapter N starts chapter N at its title card, --chapter N --scene K at
// scene K, skipping the title menu. Without them the game starts as always.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct StartPoint {
    std::int32_t chapter = 1;
    // The scene to show first; none for the chapter's title card.
    std::optional<std::int32_t> scene;
};

// Reads --chapter N and --scene K (also --chapter=N) from args. When neither
// is there, start stays empty and the rest is not looked at: the game reads no
// command line otherwise. With them, every argument must be one of the two.
// Returns the message for a wrong command line, or empty.
std::string ParseStartOptions(const std::vector<std::string>& args,
                              std::optional<StartPoint>& start);

// Whether an argument is one of the start options, for a program that reads
// options of its own beside them.
bool IsStartOption(const std::string& arg);

// Why the game folder (formats::SetAssetDirectory) cannot start there: the
// chapter's scenario cannot be read as the game reads it, or holds no scene
// K. Empty when it can.
std::string StartProblem(const StartPoint& start);

// The help lines of the two options.
extern const char kStartOptionsHelp[];
