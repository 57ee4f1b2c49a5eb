// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The rules the game's files follow, in one place: where a chapter ends, how
// many chapters ordinary play has, and the names the game builds for its
// files. The build reads the name rules from this file too (cmake/
// GameFileNames.cmake), so keep each one on a single line as written.

#include <cstdint>
#include <string>

// A next number from here on ends the chapter after the scene.
constexpr std::int32_t kChapterEnd = 30000;

// Ordinary play runs chapters 1 to 4; the save offer follows every chapter
// before the last, and the game ends after it.
constexpr int kChapterCount = 4;

// A file name built from a number: prefix, the number with at least `digits`
// digits (zero-padded, a longer number written in full) and the extension.
struct NumberedFileName {
    const char* prefix;
    int digits;
    const char* extension;
};

constexpr NumberedFileName kScenarioName{"RVScn", 2, ".txt"};
constexpr NumberedFileName kBackgroundName{"RVBg", 3, ".jpg"};
constexpr NumberedFileName kCharacterName{"RVSTD", 2, ".bmp"};
constexpr NumberedFileName kTrackName{"RVMUS", 2, ".mid"};

constexpr const char* kTitlePictureName = "RVTitle.jpg";
// The title track as the game opens it at start-up, in this spelling; the
// same file as TrackFileName(0), found because names ignore letter case.
constexpr const char* kStartupTrackName = "RVMus00.mid";

std::string FileName(const NumberedFileName& rule, std::int32_t number);

// RVScn01.txt for chapter 1.
inline std::string ScenarioFileName(std::int32_t chapter) {
    return FileName(kScenarioName, chapter);
}
// RVBg007.jpg for background 7.
inline std::string BackgroundFileName(std::int32_t number) {
    return FileName(kBackgroundName, number);
}
// RVSTD03.bmp for character 3.
inline std::string CharacterFileName(std::int32_t number) {
    return FileName(kCharacterName, number);
}
// RVMUS00.mid for the title, RVMUS01.mid for chapter 1.
inline std::string TrackFileName(std::int32_t track) {
    return FileName(kTrackName, track);
}
