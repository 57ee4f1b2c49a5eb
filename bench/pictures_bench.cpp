// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Scene pictures: our JPEG decode against the bare library doing the same work
// in the same run, and the character overlay.
//
// The ratio benchmark times both decoders alternately on the same bytes and
// reports ours / bare, so that machine load affects both sides alike.

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bare_jpeg.h"
#include "formats/bmp.h"
#include "formats/jpeg.h"
#include "game/ScenePicture.h"
#include "platform/framework.h"

namespace {

// Times four things over one synthetic 800 by 600 JPEG held in memory: our decoder, plain libjpeg,
// the two in turn, and the laying of a character over the decoded picture. Background() encodes
// that JPEG once, and each benchmark fetches it before its timed loop, so the encoding is never
// measured. The character case also writes a temporary bitmap file, which has to exist until its
// loop ends.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A background-sized colour picture with ramps, edges and texture, compressed
// at the default quality and sampling.
const std::vector<std::uint8_t>& Background() {
    // Built by the first call and kept for the life of the process, so the reference handed out
    // stays valid.
    static const std::vector<std::uint8_t> jpeg = [] {
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
                p[0] = static_cast<std::uint8_t>(x * 255 / (kWidth - 1));
                // Cells of 40 by 30 pixels alternate: at (40, 0) the sum is 1 and green is 220, at
                // (0, 0) it is 0 and the vertical ramp, 0 to 199, shows.
                p[1] = ((x / 40 + y / 30) % 2) != 0 ? 220
                                                    : static_cast<std::uint8_t>(y * 200 / kHeight);
                // The sum peaks at 2193405 in the far corner, well inside an int, and the
                // remainder of at most 250 fits a byte.
                p[2] = static_cast<std::uint8_t>((x * x + 3 * y * y + x * y) % 251);
            }
        }
        jpeg_compress_struct c{};
        jpeg_error_mgr err{};
        c.err = jpeg_std_error(&err);
        jpeg_create_compress(&c);
        // Starting from null and zero makes libjpeg allocate the output buffer itself; it belongs
        // to the caller afterwards.
        unsigned char* out = nullptr;
        unsigned long out_size = 0;
        jpeg_mem_dest(&c, &out, &out_size);
        c.image_width = kWidth;
        c.image_height = kHeight;
        c.input_components = 3;
        c.in_color_space = JCS_RGB;
        // Reads in_color_space to choose its defaults, so the input fields must be set before it.
        jpeg_set_defaults(&c);
        jpeg_start_compress(&c, TRUE);
        while (c.next_scanline < c.image_height) {
            JSAMPROW row = &rgb[static_cast<std::size_t>(c.next_scanline) * kWidth * 3];
            jpeg_write_scanlines(&c, &row, 1);
        }
        jpeg_finish_compress(&c);
        jpeg_destroy_compress(&c);
        // Destroying the compressor leaves the output buffer alone, so it is copied here and then
        // freed by hand.
        std::vector<std::uint8_t> bytes(out, out + out_size);
        std::free(out);
        return bytes;
    }();
    return jpeg;
}

void BM_DecodeJpeg(benchmark::State& state) {
    const auto& file = Background();
    for (auto _ : state) {
        formats::DecodedJpeg d = formats::DecodeJpeg(file.data(), file.size());
        benchmark::DoNotOptimize(d.Indices.data());
    }
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);

void BM_BareLibjpeg(benchmark::State& state) {
    const auto& file = Background();
    // Kept across iterations: the first decode sizes it and later ones reuse the storage.
    std::vector<std::uint8_t> indices;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BareDecode(file, indices));
    }
}
BENCHMARK(BM_BareLibjpeg)->Unit(benchmark::kMillisecond);

void BM_DecodeJpegOverBare(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto& file = Background();
    std::vector<std::uint8_t> indices;
    Clock::duration ours{}, bare{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        formats::DecodedJpeg d = formats::DecodeJpeg(file.data(), file.size());
        benchmark::DoNotOptimize(d.Indices.data());
        // Ends our interval and begins the bare one. The decoded picture lives until the
        // iteration's end, so its release falls in neither.
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(BareDecode(file, indices));
        const auto t2 = Clock::now();
        ours += t1 - t0;
        bare += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / n;
    state.counters["bare_ms"] = std::chrono::duration<double, std::milli>(bare).count() / n;
    // Both totals cover the same iterations, so the count cancels: 30 ms against 20 ms gives 1.5.
    state.counters["ratio"] = static_cast<double>(ours.count()) / static_cast<double>(bare.count());
}
BENCHMARK(BM_DecodeJpegOverBare)->Unit(benchmark::kMillisecond);

// A full-size character: a figure in the middle, black around it. Written
// afresh for each run of the benchmark and removed after it.
std::string WriteCharacterFile() {
    TBitmap chara(kWidth, kHeight, 0x000000);
    chara.FillRect({250, 50, 550, 600}, 0xC08060);
    // Lies inside the first rectangle, so it must be filled second to leave a black hole in the
    // figure.
    chara.FillRect({350, 150, 450, 250}, 0x000000);
    const std::vector<std::uint8_t> bytes = formats::WriteBmp24(chara);
    // The process id keeps benchmarks running at the same time from sharing a file.
    const std::string path = "/tmp/velmora-pictures-bench-" + std::to_string(getpid()) + ".bmp";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

void BM_LayCharacter(benchmark::State& state) {
    const auto& file = Background();
    const TBitmap picture = formats::ToBitmap(formats::DecodeJpeg(file.data(), file.size()));
    const std::string chara = WriteCharacterFile();
    for (auto _ : state) {
        TBitmap composite = LayCharacter(picture, chara);
        benchmark::DoNotOptimize(composite.ScanLine(0));
    }
    unlink(chara.c_str());
}
BENCHMARK(BM_LayCharacter)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
