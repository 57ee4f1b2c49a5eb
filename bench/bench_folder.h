// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// A scratch game folder for one benchmark: the demo game's pictures and music,
// and a scenario written for the case being measured.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/text.h"
#include "platform/framework.h"
#include "scenario/ScenarioWriter.h"

namespace bench {

struct Scene {
    int index = 0;
    int next = 0;
    int back = 0;
    int chara = 0;
    std::string line1, line2, line3;  // UTF-8
};

// The text of a scenario file whose last scene is last: the listed scenes, the
// others empty.
inline std::string ScenarioText(int last, const std::vector<Scene>& scenes) {
    std::vector<TScene> table(static_cast<size_t>(last) + 1);
    for (size_t i = 0; i < table.size(); ++i) {
        table[i].Number = static_cast<std::int32_t>(i);
    }
    for (const Scene& s : scenes) {
        TScene& t = table[static_cast<size_t>(s.index)];
        t = {s.index, Cp932(s.line1), Cp932(s.line2), Cp932(s.line3), s.next, 0, s.back, s.chara};
    }
    return ::ScenarioText(table);
}

inline std::string GameFile(const std::string& name) {
    return std::string(VELMORA_GAME_DIR) + "/" + name;
}

class Folder {
public:
    explicit Folder(const std::string& scenario) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
        for (const std::string& name :
             {std::string(kTitlePictureName), BackgroundFileName(1), BackgroundFileName(2),
              CharacterFileName(1), CharacterFileName(2), TrackFileName(0), TrackFileName(1)}) {
            std::filesystem::copy_file(GameFile(name), path_ + "/" + name);
        }
        std::ofstream(path_ + "/" + ScenarioFileName(1), std::ios::binary) << scenario;
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace bench
