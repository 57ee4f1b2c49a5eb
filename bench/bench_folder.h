#pragma once

// A scratch game folder for one benchmark: the demo game's pictures and music,
// and a scenario written for the case being measured.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text.h"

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
    std::vector<Scene> all(static_cast<size_t>(last) + 1);
    for (size_t i = 0; i < all.size(); ++i) {
        all[i].index = static_cast<int>(i);
    }
    for (const Scene& s : scenes) {
        all[static_cast<size_t>(s.index)] = s;
    }
    std::string text = std::to_string(last) + "\r\n";
    for (const Scene& s : all) {
        text += std::to_string(s.index) + " " + std::to_string(s.next) + " 0 " +
                std::to_string(s.back) + " " + std::to_string(s.chara) + "\r\n";
        text += Cp932(s.line1) + "\r\n" + Cp932(s.line2) + "\r\n" + Cp932(s.line3) + "\r\n";
    }
    return text;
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
        for (const char* name : {"RVTitle.jpg", "RVBg001.jpg", "RVBg002.jpg", "RVSTD01.bmp",
                                 "RVSTD02.bmp", "RVMUS00.mid", "RVMUS01.mid"}) {
            std::filesystem::copy_file(GameFile(name), path_ + "/" + name);
        }
        std::ofstream(path_ + "/RVScn01.txt", std::ios::binary) << scenario;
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
