// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "game/PlayerFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/text.h"

namespace {

// An XDG folder: the variable when it holds an absolute path, else the home's.
std::string XdgFolder(const char* variable, const char* under_home) {
    if (const char* v = std::getenv(variable); v != nullptr && v[0] == '/') {
        return v;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::string(home) + "/" + under_home;
    }
    return {};
}

std::string HexHash(const std::string& text) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(Fnv1a(text)));
    return buf;
}

void MakeFolders(const std::string& file_path) {
    for (size_t slash = file_path.find('/', 1); slash != std::string::npos;
         slash = file_path.find('/', slash + 1)) {
        mkdir(file_path.substr(0, slash).c_str(), 0700);
    }
}

}  // namespace

std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t h) {
    for (unsigned char c : bytes) {
        h = (h ^ c) * 0x100000001b3ull;
    }
    return h;
}

PlayerFiles PlayerFiles::ForGameFolder(const std::string& game_folder) {
    PlayerFiles files;
    if (const std::string data = XdgFolder("XDG_DATA_HOME", ".local/share"); !data.empty()) {
        files.seen = data + "/velmora/seen/" + HexHash(game_folder);
    }
    if (const std::string config = XdgFolder("XDG_CONFIG_HOME", ".config"); !config.empty()) {
        files.settings = config + "/velmora/settings";
    }
    return files;
}

bool ReadPlayerFile(const std::string& path, std::uint64_t limit, std::string& text) {
    std::vector<std::uint8_t> bytes;
    const formats::FileRead read = formats::TryReadFileBytes(path, bytes, limit);
    if (!read) {
        if (read.status != formats::FileRead::OpenFailed || read.errnum != ENOENT) {
            const char* why = read.status == formats::FileRead::NotRegular ? "not a regular file"
                              : read.status == formats::FileRead::TooLarge
                                  ? "too large"
                                  : std::strerror(read.errnum);
            std::fprintf(stderr, "velmora: cannot read %s: %s\n", path.c_str(), why);
        }
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

bool WritePlayerFile(const std::string& path, const std::string& text, const char* what,
                     bool& told) {
    try {
        MakeFolders(path);
        formats::WriteFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
        return true;
    } catch (const formats::Exception& e) {
        if (!told) {
            told = true;
            // The message names the file.
            std::fprintf(stderr, "velmora: cannot keep %s: %s\n", what,
                         formats::Utf8FromCp932(e.Message()).c_str());
        }
        return false;
    }
}
