// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The scene table a chapter's scenario file fills, and its reader.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scenario/ScenarioFormat.h"

// One scene. The lines are CP932 bytes, kept exactly as the file has them.
struct TScene {
    std::int32_t Number = 0;
    std::string Line1, Line2, Line3;
    std::int32_t Next = 0, ChoiceNo = 0, Back = 0, Chara = 0;

    bool operator==(const TScene&) const = default;
};

constexpr int kSceneTableSize = 801;  // indexes 0 to 800
using SceneTable = std::array<TScene, kSceneTableSize>;

// Where one message line stands in the text: its bytes, and whether a CR ends
// it there (a line read at the end of the text has none, and is not in the
// file at all when the text ended before it).
struct LineSpan {
    std::size_t offset = 0;
    std::size_t size = 0;
    bool ended_by_cr = false;
};
using SceneLineSpans = std::array<LineSpan, 3>;

// Reads scenario text (CP932 bytes) into records 0 to N of the table and returns
// N as read. Records above N keep what they held. On an invalid number it raises
// EInOutError(106) with the scenes before the failing one complete; its message
// is the code table's text, ": " name, then ": N 行目", N the line the number
// starts on. A file whose N is above 800 is refused (106, naming the file the
// same way) before any record is touched. An empty name, for text of no file
// or a caller that shows the name itself, leaves the name out. When spans is
// given, it receives the place of each scene's three lines, so that a tool can
// rewrite lines and keep every other byte of the file.
std::int32_t ReadScenario(SceneTable& table, const std::uint8_t* data, std::size_t size,
                          std::vector<SceneLineSpans>* spans = nullptr,
                          const std::string& name = {});

// Opens path for reading (it must exist), reads it whole, then ReadScenario.
// Open and read failures raise EInOutError with the code mapped from errno,
// naming the file as name (the path when empty) as formats::ReadFileBytes
// does, and so do the reader's own failures; a file that is not a regular one,
// or is larger than any scenario can be, is refused unread.
std::int32_t LoadScenarioFile(SceneTable& table, const std::string& path,
                              const std::string& name = {});
