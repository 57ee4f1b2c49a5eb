// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// What the picture tests share: a scratch folder, files and programs, small BMP
// files built field by field, and pictures written as rows of letters.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "formats/bitmap.h"
#include "platform/framework.h"

namespace test {

using Bytes = std::vector<std::uint8_t>;

// A folder of its own for each test, removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        char pattern[] = "/tmp/velmora-pictures-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
            return;
        }
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// A fixture that cannot be opened fails the test with its name; callers that
// index into the bytes check for emptiness before they do.
inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot open test file " << path;
        return {};
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string TestData(const std::string& relative) {
    return std::string(VELMORA_TESTDATA_DIR) + "/" + relative;
}

struct CommandResult {
    int status = -1;  // exit status, or -1 when the command did not exit normally
    std::string out;  // what it wrote to standard output
};

// Runs a shell command line and collects its standard output.
inline CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) {
        result.out.append(buf, n);
    }
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

inline std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// The reference programs are installed by scripts/setup; a machine without them
// cannot run the comparisons, and says so instead of passing quietly.
inline bool HaveProgram(const std::string& name) {
    return RunCommand("command -v " + name + " >/dev/null 2>&1").status == 0;
}

// A BMP file spelled out field by field, so that each test can get one field
// wrong. Offsets and the file size are worked out unless a test patches them.
struct BmpFields {
    std::uint32_t header_size = 40;  // 40 (information) or 12 (core)
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bpp = 24;
    std::uint32_t compression = 0;
    std::uint32_t size_image = 0;
    std::int32_t x_density = 2835;
    std::int32_t y_density = 2835;
    std::uint32_t colours_used = 0;
    std::vector<std::uint32_t> masks;    // written after the header when present
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB; 3 bytes each after a core header
    std::size_t gap = 0;                 // bytes between the palette and the pixels
    Bytes pixels;                        // the pixel data exactly as stored
};

inline void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
inline void Patch32(Bytes& file, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

inline Bytes BuildBmp(const BmpFields& s) {
    Bytes body;
    Put32(body, s.header_size);
    if (s.header_size == 12) {
        Put16(body, static_cast<std::uint32_t>(s.width));
        Put16(body, static_cast<std::uint32_t>(s.height));
        Put16(body, s.planes);
        Put16(body, s.bpp);
    } else {
        Put32(body, static_cast<std::uint32_t>(s.width));
        Put32(body, static_cast<std::uint32_t>(s.height));
        Put16(body, s.planes);
        Put16(body, s.bpp);
        Put32(body, s.compression);
        Put32(body, s.size_image);
        Put32(body, static_cast<std::uint32_t>(s.x_density));
        Put32(body, static_cast<std::uint32_t>(s.y_density));
        Put32(body, s.colours_used);
        Put32(body, 0);
        // Longer headers: the fields after the first 40 bytes stay zero.
        body.resize(s.header_size < 40 ? body.size() : s.header_size, 0);
    }
    for (std::uint32_t m : s.masks) {
        Put32(body, m);
    }
    for (std::uint32_t c : s.palette) {
        body.push_back(static_cast<std::uint8_t>(c));
        body.push_back(static_cast<std::uint8_t>(c >> 8));
        body.push_back(static_cast<std::uint8_t>(c >> 16));
        if (s.header_size != 12) {
            body.push_back(0);
        }
    }
    body.resize(body.size() + s.gap, 0);
    Bytes file{'B', 'M'};
    Put32(file, static_cast<std::uint32_t>(14 + body.size() + s.pixels.size()));
    Put32(file, 0);
    Put32(file, static_cast<std::uint32_t>(14 + body.size()));
    file.insert(file.end(), body.begin(), body.end());
    file.insert(file.end(), s.pixels.begin(), s.pixels.end());
    return file;
}

// Pictures as rows of letters, each letter standing for a pixel value, so that
// an expected picture reads like the picture and a failure shows where it went
// wrong. Pixels no letter stands for show as '?'.
using Legend = std::map<char, std::uint32_t>;

inline TBitmap Picture(const std::vector<std::string>& rows, const Legend& legend) {
    TBitmap out(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) {
            out.SetPixel(x, y, legend.at(rows[y][x]));
        }
    }
    return out;
}

inline std::vector<std::string> Letters(const TBitmap& b, const Legend& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int x = 0; x < b.Width(); ++x) {
            char letter = '?';
            for (const auto& [c, p] : legend) {
                if (p == b.Pixel(x, y)) {
                    letter = c;
                }
            }
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

inline std::vector<std::uint32_t> Pixels(const TBitmap& b) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < b.Height(); ++y) {
        out.insert(out.end(), b.ScanLine(y), b.ScanLine(y) + b.Width());
    }
    return out;
}

// A paletted picture whose indices run past its colour map (those pixels are
// black), as a quantiser's map of fewer than 256 colours leaves them.
inline TIndexedPicture Paletted(int w, int h) {
    TIndexedPicture p;
    p.Width = w;
    p.Height = h;
    for (int i = 0; i < w * h; ++i) {
        p.Indices.push_back(static_cast<std::uint8_t>((i * 37 + i / w * 11) % 12));
    }
    p.ColorMap = {0x102030, 0xFFFFFF, 0x000001, 0xA0B0C0, 0x123456, 0xFEDCBA, 0x00FF00, 0x808080};
    return p;
}

}  // namespace test
