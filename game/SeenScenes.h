// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The scenes the player has read, in any play of one game folder. A scene
// counts by its scenario file, its place and its three lines, so a line an
// author rewrites is new again. Kept in one file written in one step; a file
// that cannot be read as one of these is said once on standard error, and
// nothing counts as seen.

#include <cstdint>
#include <string>
#include <unordered_set>

#include "scenario/SceneTable.h"

class SeenScenes {
public:
    // path empty: remembered for the run only.
    SeenScenes(std::string path, std::string game_folder);

    static std::uint64_t Key(const std::string& scenario_name, std::int32_t index,
                             const TScene& scene);
    bool Seen(std::uint64_t key) const { return keys_.contains(key); }
    // A scene new to the set is kept in the file at the next Flush.
    void Mark(std::uint64_t key);
    // Writes the file if a scene came since it was last written.
    void Flush();
    ~SeenScenes();

    std::size_t Count() const { return keys_.size(); }

private:
    std::string path_;
    std::string folder_;
    std::unordered_set<std::uint64_t> keys_;
    bool write_failure_told_ = false;
    bool dirty_ = false;
};
