// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "tests/support/GameFolder.h"

#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "formats/bitmap.h"
#include "formats/bmp.h"
#include "formats/text.h"
#include "platform/framework.h"
#include "scenario/ScenarioWriter.h"
#include "tools/driver/Driver.h"

namespace test {

std::string ScenarioText(int last_index, const std::vector<SceneSpec>& scenes) {
    // A last_index of -1 wraps round to a size of 0 and gives an empty table; it must not be
    // lower.
    std::vector<TScene> table(static_cast<std::size_t>(last_index) + 1);
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i].Number = static_cast<std::int32_t>(i);
    }
    for (const SceneSpec& s : scenes) {
        if (s.index < 0 || s.index > last_index) {
            continue;  // not in the file
        }
        // TScene takes its texts right after the number, while SceneSpec holds them last. A
        // repeated index replaces the earlier entry.
        table[static_cast<std::size_t>(s.index)] = {s.index,        Cp932(s.line1), Cp932(s.line2),
                                                    Cp932(s.line3), s.next,         s.choice,
                                                    s.back,         s.chara};
    }
    // Argument-dependent lookup through TScene finds the writer's function, which this function's
    // own name would otherwise hide.
    return ScenarioText(table);
}

std::vector<std::uint8_t> ManyScanJpeg(int w, int h, int top_bit) {
    std::vector<jpeg_scan_info> scans;
    for (int bit = top_bit; bit >= 0; --bit) {
        const int ah = bit == top_bit ? 0 : bit + 1;
        scans.push_back({3, {0, 1, 2, 0}, 0, 0, ah, bit});
        for (int component = 0; component < 3; ++component) {
            for (int k = 1; k < 64; ++k) {
                scans.push_back({1, {component, 0, 0, 0}, k, k, ah, bit});
            }
        }
    }
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &data, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    c.scan_info = scans.data();
    c.num_scans = static_cast<int>(scans.size());
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < row.size(); ++x) {
            row[x] = static_cast<JSAMPLE>(x / 3 + static_cast<std::size_t>(y) * 2);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<std::uint8_t> bytes(data, data + size);
    jpeg_destroy_compress(&c);
    std::free(data);
    return bytes;
}

void WriteJpeg(const std::string& path, std::uint32_t rgb, int w, int h) {
    const std::string ppm = path + ".ppm";
    {
        // The inner block closes the stream, so the whole PPM is written out before cjpeg reads
        // it.
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << w << " " << h << "\n255\n";
        const char px[3] = {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8),
                            static_cast<char>(rgb)};
        for (long i = 0; i < static_cast<long>(w) * h; ++i) {
            out.write(px, 3);
        }
    }
    const std::string cmd = "cjpeg -quality 95 -outfile '" + path + "' '" + ppm + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::remove(ppm.c_str());
}

void WriteCharacter(const std::string& path, std::uint32_t rgb, int left, int top, int right,
                    int bottom) {
    TBitmap b(800, 600, 0x000000);
    b.FillRect({left, top, right, bottom}, rgb);
    const std::vector<std::uint8_t> bytes = formats::WriteBmp24(b);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void WriteTracks(const std::string& dir) {
    // One beat of silence: the smallest file the music devices open.
    static const char kTrack[] = "MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\x60\xFF\x2F\0";
    for (int t = 0; t <= kChapterCount; ++t) {
        // The length leaves out the NUL the literal adds; it cannot come from strlen, which would
        // stop at the first zero byte of the data.
        std::ofstream(dir + "/" + TrackFileName(t), std::ios::binary)
            .write(kTrack, sizeof kTrack - 1);
    }
}

Session& Session::Do(std::string command) {
    steps_.push_back({std::move(command), nullptr});
    return *this;
}

Session& Session::Check(std::function<void(driver::Driver&)> check) {
    steps_.push_back({"", std::move(check)});
    return *this;
}

Session& Session::BeforeShow(std::function<void(driver::Driver&)> setup) {
    before_show_ = std::move(setup);
    return *this;
}

std::string Session::Play(const std::string& dir, const PlayerFiles& files) {
    std::ostringstream out;
    driver::Driver d(dir, out, "fake", nullptr, files);
    if (before_show_) {
        before_show_(d);
    }
    size_t i = 0;
    const bool ok = d.Run([&]() -> std::optional<std::string> {
        while (i < steps_.size()) {
            Step& s = steps_[i++];
            if (s.check) {
                s.check(d);
                continue;
            }
            return s.command;
        }
        return std::nullopt;
    });
    EXPECT_TRUE(ok) << out.str();
    return out.str();
}

}  // namespace test
