// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The choices the story offers and the chapter titles. Both are built into the
// program; a scene names a choice by its number and the choice names the scenes
// its options lead to.

#include <array>
#include <cstdint>
#include <string>

// One choice. The option texts are CP932 bytes, each exactly 15 full-width
// characters: the wording padded with full-width spaces. A two-option record
// has a third text of 15 full-width spaces and a third target of 0.
struct TChoice {
    std::int32_t Id = 0;
    std::int32_t OptionCount = 0;
    std::array<std::string, 3> OptionText;
    std::array<std::int32_t, 3> Target{};
};

constexpr int kChoiceCount = 14;

// Record 1 to 14 of the table. Any other number gives an empty record (no
// options, no targets), so a bad number in a scenario file cannot read beyond
// the table.
const TChoice& ChoiceRecord(int number);

// The 14 records in order; entry 0 is record 1.
const std::array<TChoice, kChoiceCount>& ChoiceTable();

// The title card text (CP932) of chapter 1 to 6; an empty string otherwise.
const std::string& ChapterTitle(int chapter);
