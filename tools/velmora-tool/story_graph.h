// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The story of a game folder as the game would hold it: the four chapters'
// scenario files read the way the game reads them, and the scene graph that
// the author's check and the replay both walk.

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "scenario/SceneTable.h"
#include "scenario/StepPicture.h"

namespace tool::story {

struct Chapter {
    int number = 0;
    std::string file;  // the name the game builds, "RVScn01.txt"
    bool loaded = false;
    int error_code = 0;      // the I/O code when the file could not be read
    std::string error_utf8;  // and its message
    // The file holds scenes 0 to last; -1 when it holds none.
    int last = -1;
    std::unique_ptr<SceneTable> table;

    // A negative last scene number (the reader takes any) holds no scenes.
    int SceneCount() const { return last < 0 ? 0 : last + 1; }
    bool Holds(std::int32_t index) const { return index >= 0 && index <= last; }
    const TScene& Scene(int index) const { return (*table)[static_cast<std::size_t>(index)]; }

    // A scene ending in a choice the table has.
    bool IsChoice(int index) const;
    // 2 or 3 for a choice scene, else 0.
    int OptionCount(int index) const;
    // Where option (1 to 3) of a choice scene leads.
    std::int32_t Target(int index, int option) const;
    bool IsEnd(int index) const { return Scene(index).Next >= kChapterEnd; }
    // The scenes of this file that a scene can lead to.
    std::vector<int> Successors(int index) const;
};

struct Story {
    std::array<Chapter, kChapterCount> chapters;
    Chapter& Of(int chapter) { return chapters[static_cast<std::size_t>(chapter - 1)]; }
};

// Reads RVScn01.txt to RVScn04.txt from the asset folder
// (formats::SetAssetDirectory), names matched as the game matches them.
Story LoadStory();

// The background files the chapters' scenes name, each once.
std::vector<std::string> BackgroundFiles(const Story& story);

// The scenes a play of the chapter can reach from scene 0.
std::vector<bool> Reachable(const Chapter& chapter);

// For every scene, the fewest steps to a scene marked in goal (0 for those
// themselves), never passing through a blocked one; -1 where no goal can be
// reached.
std::vector<int> DistanceTo(const Chapter& chapter, const std::vector<bool>& goal,
                            const std::vector<bool>& blocked = {});

// The chapter's end scenes, for DistanceTo.
std::vector<bool> EndScenes(const Chapter& chapter);

// The pictures a play of the chapter can leave on screen at its end, when it
// starts with any of entry shown (the title's {0, 0}, or what the previous
// chapter's card kept).
std::set<ShownPicture> EndPictures(const Chapter& chapter, const std::set<ShownPicture>& entry);

}  // namespace tool::story
