// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// What export and import share: the game folder's scenario files with the
// place of every message line, and the names (PO contexts) that tie an entry
// to its line or to an option of the built-in choice table.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scenario/SceneTable.h"

namespace tool::translation {

struct ScenarioFile {
    std::string name;  // the name the game builds, "RVScn01.txt"
    std::vector<std::uint8_t> bytes;
    std::int32_t last = -1;
    std::unique_ptr<SceneTable> table;
    std::vector<SceneLineSpans> spans;

    const TScene& Scene(int index) const { return (*table)[static_cast<std::size_t>(index)]; }
    // Line 1 to 3 of a scene.
    const std::string& Line(int index, int line) const;
    const LineSpan& Span(int index, int line) const;
    // Whether the file holds the line, so that a new text can take its place:
    // a line the text ended before has no place in the file.
    bool HoldsLine(int index, int line) const;
    // The line's number in the file, from 1.
    int FileLine(int index, int line) const;
};

// The four chapters' files from the asset folder (formats::SetAssetDirectory),
// read as the game reads them. On failure, false with error naming the file.
bool LoadScenarioFiles(std::vector<ScenarioFile>& files, std::string& error);

// "RVScn01.txt:12:1": file, scene and line.
std::string LineContext(const std::string& file, int scene, int line);
// "ChoiceTable:3:1": choice record and option.
std::string OptionContext(int choice, int option);

// The options a choice shows: 3 when its count is 3, else 2.
int OptionsShown(int choice);
// The wording of an option (CP932), without the full-width spaces that pad it.
std::string OptionWording(int choice, int option);

}  // namespace tool::translation
