// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "game/Settings.h"

#include <cctype>
#include <cstdio>
#include <sstream>

#include "game/PlayerFiles.h"

namespace {

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) {
        return {};
    }
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

bool IsKey(const std::string& key) {
    if (key.empty()) {
        return false;
    }
    for (unsigned char c : key) {
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.')) {
            return false;
        }
    }
    return true;
}

}  // namespace

Settings::Settings(std::string path) : path_(std::move(path)) {
    std::string text;
    if (path_.empty() || !ReadPlayerFile(path_, 1 << 20, text)) {
        return;
    }
    std::map<std::string, std::string, std::less<>> read;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string item = Trim(line);
        if (item.empty() || item[0] == '#') {
            continue;
        }
        const size_t eq = item.find('=');
        const std::string key = eq == std::string::npos ? "" : Trim(item.substr(0, eq));
        if (!IsKey(key)) {
            std::fprintf(stderr,
                         "velmora: %s:%d: not a setting (key = value); the settings are ignored\n",
                         path_.c_str(), number);
            return;
        }
        read[key] = Trim(item.substr(eq + 1));
    }
    values_ = std::move(read);
}

int Settings::Int(std::string_view key, int fallback, int min, int max) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    try {
        size_t used = 0;
        const int v = std::stoi(it->second, &used);
        if (used == it->second.size() && v >= min && v <= max) {
            return v;
        }
    } catch (...) {
    }
    return fallback;
}

bool Settings::Bool(std::string_view key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    if (it->second == "true") {
        return true;
    }
    if (it->second == "false") {
        return false;
    }
    return fallback;
}

void Settings::SetInt(std::string_view key, int value) {
    Set(key, std::to_string(value));
}

void Settings::SetBool(std::string_view key, bool value) {
    Set(key, value ? "true" : "false");
}

void Settings::Set(std::string_view key, std::string value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) {
        return;
    }
    values_[std::string(key)] = std::move(value);
    Write();
}

void Settings::Write() {
    if (path_.empty()) {
        return;
    }
    std::ostringstream out;
    out << "# Velmora's settings, written by the game.\n";
    for (const auto& [key, value] : values_) {
        out << key << " = " << value << "\n";
    }
    WritePlayerFile(path_, out.str(), "the settings", write_failure_told_);
}
