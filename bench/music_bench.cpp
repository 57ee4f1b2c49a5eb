// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Music: what a track switch costs (reading and checking the file, a fresh
// player), and how much faster than real time the synthesiser renders, which
// is the head room the sound output has on this machine.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/mediaplayer.h"

namespace {

const std::string kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

std::string TestFile(const char* name) {
    return std::string(VELMORA_TESTDATA_DIR "/midi/") + name;
}

// The largest file of the suite (86 KB, nearly an hour of notes) and a small one.
void BM_OpenAndClose(benchmark::State& state, const char* name) {
    const std::string path = TestFile(name);
    std::unique_ptr<platform::RenderingDevice> device =
        platform::CreateFluidSynthRenderer(kSoundfont);
    if (device->Open(path) != 0) {
        state.SkipWithError(("cannot open " + path).c_str());
        return;
    }
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    for (auto _ : state) {
        benchmark::DoNotOptimize(device->Open(path));
        device->Close();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK_CAPTURE(BM_OpenAndClose, large, "test-all-gs-sounds.mid")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenAndClose, small, "test-c-major-scale.mid")->Unit(benchmark::kMicrosecond);

// The game's switch from one demo track to another, which play different
// instruments: the new track's are loaded as the last one's are let go.
void BM_SwitchDemoTracks(benchmark::State& state) {
    const std::string dir = VELMORA_GAME_DIR;
    const std::string tracks[2] = {dir + "/RVMUS01.mid", dir + "/RVMUS02.mid"};
    std::unique_ptr<platform::RenderingDevice> device =
        platform::CreateFluidSynthRenderer(kSoundfont);
    int next = 0;
    for (auto _ : state) {
        if (device->Open(tracks[next]) != 0) {
            state.SkipWithError(("cannot open " + tracks[next]).c_str());
            return;
        }
        // A moment of the track, as the game plays it before the next switch.
        state.PauseTiming();
        device->Play(false);
        device->Render(20);
        state.ResumeTiming();
        device->Close();
        next = 1 - next;
    }
}
BENCHMARK(BM_SwitchDemoTracks)->Unit(benchmark::kMicrosecond);

// One second of a chord-heavy file; "realtime" is seconds of sound per second.
void BM_RenderOneSecond(benchmark::State& state) {
    const std::string path = TestFile("test-multichannel-chords-3.mid");
    std::unique_ptr<platform::RenderingDevice> device =
        platform::CreateFluidSynthRenderer(kSoundfont);
    if (device->Open(path) != 0) {
        state.SkipWithError(("cannot open " + path).c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        device->SeekToStart();
        device->Play(false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(device->Render(1000).data());
    }
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderOneSecond)->Unit(benchmark::kMillisecond);

// Asked once per play and per completion: it must be cheap while sound runs.
void BM_Position(benchmark::State& state) {
    std::unique_ptr<platform::RenderingDevice> device =
        platform::CreateFluidSynthRenderer(kSoundfont);
    if (device->Open(TestFile("test-c-major-scale.mid")) != 0) {
        state.SkipWithError("cannot open the scale");
        return;
    }
    device->Play(false);
    device->Render(1000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(device->Position());
    }
}
BENCHMARK(BM_Position);

}  // namespace

BENCHMARK_MAIN();
