// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "game/SeenScenes.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "game/PlayerFiles.h"

namespace {

constexpr const char* kHeader = "velmora seen scenes 1";

bool ParseKey(const std::string& hex, std::uint64_t& key) {
    if (hex.size() != 16) {
        return false;
    }
    key = 0;
    for (char c : hex) {
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) {
            return false;
        }
        key = key << 4 | static_cast<std::uint64_t>(d);
    }
    return true;
}

}  // namespace

SeenScenes::SeenScenes(std::string path, std::string game_folder)
    : path_(std::move(path)), folder_(std::move(game_folder)) {
    std::string text;
    if (path_.empty() || !ReadPlayerFile(path_, 64 << 20, text)) {
        return;
    }
    std::istringstream in(text);
    std::string header, folder_line, line;
    bool whole = std::getline(in, header) && header == kHeader && std::getline(in, folder_line) &&
                 folder_line.starts_with("folder ");
    std::unordered_set<std::uint64_t> keys;
    while (whole && std::getline(in, line)) {
        std::uint64_t key = 0;
        whole = ParseKey(line, key);
        keys.insert(key);
    }
    // A file cut short ends without its last line's end.
    whole = whole && !text.empty() && text.back() == '\n';
    if (!whole) {
        std::fprintf(stderr, "velmora: %s is damaged: no scene counts as seen\n", path_.c_str());
        return;
    }
    // Another folder whose name came to the same file: nothing of it is ours.
    if (folder_line.substr(7) == folder_) {
        keys_ = std::move(keys);
    }
}

std::uint64_t SeenScenes::Key(const std::string& scenario_name, std::int32_t index,
                              const TScene& scene) {
    std::uint64_t h = kFnvStart;
    auto add = [&h](const std::string& bytes) {
        // Each part ends with a byte no CP932 text holds alone.
        h = Fnv1a("\xFF", Fnv1a(bytes, h));
    };
    add(scenario_name);
    add(std::to_string(index));
    add(scene.Line1);
    add(scene.Line2);
    add(scene.Line3);
    return h;
}

SeenScenes::~SeenScenes() {
    Flush();
}

void SeenScenes::Mark(std::uint64_t key) {
    if (keys_.insert(key).second && !path_.empty()) {
        dirty_ = true;
    }
}

void SeenScenes::Flush() {
    if (!dirty_) {
        return;
    }
    dirty_ = false;
    std::string text = std::string(kHeader) + "\nfolder " + folder_ + "\n";
    text.reserve(text.size() + keys_.size() * 17);
    char buf[18];
    for (std::uint64_t k : keys_) {
        std::snprintf(buf, sizeof buf, "%016llx\n", static_cast<unsigned long long>(k));
        text += buf;
    }
    WritePlayerFile(path_, text, "the scenes seen", write_failure_told_);
}
