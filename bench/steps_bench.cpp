// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The scene step as the game runs it, inside the real windows and class layer
// (Qt offscreen, manual clock, the recording music device): a text-only step, a
// step with a new background and one with a new background and a new character,
// each of the last two beside the bare library decoding the same background in
// the same run; and reading a full scenario file.
//
// "handler" figures time TVelmora::WMStep alone; "shown" figures post the
// message and let the loop run until the window has been repainted. "cold"
// steps decode their pictures in the step (a start, or a file changed since
// it was decoded ahead); "ahead" steps come after the loop went idle and the
// worker made the step's pictures, as they do while a player reads. Text
// steps also run with a 100 000-character line and with 300 "&".

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bare_jpeg.h"
#include "bench/bench_folder.h"
#include "formats/files.h"
#include "game/GameWindows.h"
#include "platform/framework.h"
#include "tools/driver/Driver.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kLine1 = "夜の森を抜けると、古い洋館が月明かりに浮かんでいた。";
const char* const kLine2 = "扉は半ば開いていて、奥から微かに音楽が聞こえてくる。";
const char* const kLine3 = "「誰か……いるの？」と、私は小さな声で呼びかけた。";

// Starts a new game in dir, makes its first step (scene 0), then runs body in
// the game's own loop, where a player's click would be handled.
void AtSceneOne(const std::string& dir, const std::function<void(driver::Driver&)>& body) {
    std::ostringstream log;
    driver::Driver d(dir, log);
    const std::vector<std::string> script = {"click Select1", "tick", "click BitBtn1"};
    size_t next = 0;
    d.Run([&]() -> std::optional<std::string> {
        if (next < script.size()) {
            return script[next++];
        }
        if (next++ == script.size()) {
            body(d);
        }
        return std::nullopt;
    });
}

// Scene 0 shows background 1; scenes 1 and 2 then step to each other for ever.
std::string TwoScenes(int back1, int chara1, int back2, int chara2) {
    return bench::ScenarioText(2, {{0, 1, 1, 0, kLine1, kLine2, kLine3},
                                   {1, 2, back1, chara1, kLine2, kLine3, kLine1},
                                   {2, 1, back2, chara2, kLine3, kLine1, kLine2}});
}

void Step(driver::Driver& d, bool shown) {
    TVelmora& m = d.Windows().Main();
    if (shown) {
        m.Busy = 1;
        d.App().PostMessage(&m, WM_STEP);
        d.App().ProcessMessages();
    } else {
        m.WMStep();
    }
}

// The scripted player paints only on request; the program, and a shown step,
// paint whenever the loop runs out of work.
void PaintAsTheProgram(driver::Driver& d, bool shown) {
    d.App().SetPaintWhenIdle(shown);
}

// What a step must have done, so that a benchmark never times a step that
// quietly did something else.
bool Expect(benchmark::State& state, bool ok, const char* what) {
    if (!ok) {
        state.SkipWithError(what);
    }
    return ok;
}

// No picture is decoded ahead of a cold step.
void NothingAhead(driver::Driver& d) {
    d.Windows().Main().PicturesAhead().Want({});
}

// As the loop does when it goes idle after a step, then waits for the worker
// as a player's reading time does.
void GoIdle(driver::Driver& d) {
    d.App().Idle();
    d.Windows().Main().PicturesAhead().Wait();
}

std::string Repeated(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) {
        s += piece;
    }
    return s;
}

void TextStep(benchmark::State& state, bool shown, const std::string& line1_cp932 = "") {
    bench::Folder folder(TwoScenes(0, 0, 0, 0));
    AtSceneOne(folder.Path(), [&](driver::Driver& d) {
        TVelmora& m = d.Windows().Main();
        if (!line1_cp932.empty()) {
            // Both scenes, so that every step changes the line.
            m.Scenes[1].Line1 = line1_cp932;
            m.Scenes[2].Line1 = line1_cp932 + "&";
        }
        PaintAsTheProgram(d, shown);
        for (auto _ : state) {
            Step(d, shown);
        }
        Expect(state, m.MainView->Shows() == BackgroundFileName(1) && m.Mode == gmText,
               "the text step changed the picture");
    });
}

void BM_TextStep_Handler(benchmark::State& state) {
    TextStep(state, false);
}
BENCHMARK(BM_TextStep_Handler)->Unit(benchmark::kMicrosecond);

void BM_TextStep_Shown(benchmark::State& state) {
    TextStep(state, true);
}
BENCHMARK(BM_TextStep_Shown)->Unit(benchmark::kMicrosecond);

void BM_TextStep_LongLine_Shown(benchmark::State& state) {
    TextStep(state, true,
             Cp932(Repeated("夜の森を抜けると、古い洋館が月明かりに浮かんでいた。", 4000)));
}
BENCHMARK(BM_TextStep_LongLine_Shown)->Unit(benchmark::kMicrosecond);

void BM_TextStep_Ampersands_Shown(benchmark::State& state) {
    TextStep(state, true, Repeated("&a", 300));
}
BENCHMARK(BM_TextStep_Ampersands_Shown)->Unit(benchmark::kMicrosecond);

// A step that shows a new background (and, with_character, lays a character
// over it) against one bare decode of that background, timed alternately.
// A cold step runs for some seventy steps, not the default twenty: the ratio
// of two ~15 ms figures moves by a few hundredths from run to run on a shared
// machine. (A step made ahead waits for the worker between steps, outside
// the timing, and keeps the default.)
constexpr double kColdStepSeconds = 2.0;

void PictureStep(benchmark::State& state, bool with_character, bool shown, bool ahead = false) {
    bench::Folder folder(with_character ? TwoScenes(2, 2, 1, 1) : TwoScenes(2, 0, 1, 0));
    const std::vector<std::uint8_t> backgrounds[] = {
        formats::ReadFileBytes(folder.Path() + "/RVBg001.jpg"),
        formats::ReadFileBytes(folder.Path() + "/RVBg002.jpg")};
    AtSceneOne(folder.Path(), [&](driver::Driver& d) {
        TVelmora& m = d.Windows().Main();
        PaintAsTheProgram(d, shown);
        NothingAhead(d);
        std::vector<std::uint8_t> indices;
        Clock::duration ours{}, bare{};
        for (auto _ : state) {
            const std::int32_t before = m.CurBack;
            if (ahead) {
                state.PauseTiming();
                GoIdle(d);
                state.ResumeTiming();
            }
            const auto t0 = Clock::now();
            Step(d, shown);
            const auto t1 = Clock::now();
            BareDecode(backgrounds[m.CurBack - 1], indices);
            const auto t2 = Clock::now();
            ours += t1 - t0;
            bare += t2 - t1;
            if (!Expect(state, m.CurBack != before, "the step kept its background")) {
                break;
            }
        }
        Expect(state,
               m.MainView->Shows() ==
                   (with_character ? std::string("composite") : BackgroundFileName(m.CurBack)),
               "the step showed something else");
        const double n = static_cast<double>(state.iterations());
        state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / n;
        state.counters["bare_ms"] = std::chrono::duration<double, std::milli>(bare).count() / n;
        state.counters["ratio"] =
            static_cast<double>(ours.count()) / static_cast<double>(bare.count());
    });
}

void BM_BackgroundStep_Handler(benchmark::State& state) {
    PictureStep(state, false, false);
}
BENCHMARK(BM_BackgroundStep_Handler)->Unit(benchmark::kMillisecond)->MinTime(kColdStepSeconds);

void BM_BackgroundStep_Shown(benchmark::State& state) {
    PictureStep(state, false, true);
}
BENCHMARK(BM_BackgroundStep_Shown)->Unit(benchmark::kMillisecond)->MinTime(kColdStepSeconds);

void BM_BackgroundCharacterStep_Handler(benchmark::State& state) {
    PictureStep(state, true, false);
}
BENCHMARK(BM_BackgroundCharacterStep_Handler)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kColdStepSeconds);

void BM_BackgroundCharacterStep_Shown(benchmark::State& state) {
    PictureStep(state, true, true);
}
BENCHMARK(BM_BackgroundCharacterStep_Shown)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kColdStepSeconds);

void BM_BackgroundStep_Ahead(benchmark::State& state) {
    PictureStep(state, false, true, true);
}
BENCHMARK(BM_BackgroundStep_Ahead)->Unit(benchmark::kMillisecond);

void BM_BackgroundCharacterStep_Ahead(benchmark::State& state) {
    PictureStep(state, true, true, true);
}
BENCHMARK(BM_BackgroundCharacterStep_Ahead)->Unit(benchmark::kMillisecond);

// LoadScn of a file that fills the whole table, every scene with three lines.
void BM_LoadScn801Scenes(benchmark::State& state) {
    std::vector<bench::Scene> scenes;
    for (int i = 0; i <= 800; ++i) {
        scenes.push_back({i, i == 800 ? kChapterEnd : i + 1, 0, 0, kLine1, kLine2, kLine3});
    }
    const std::string text = bench::ScenarioText(800, scenes);
    bench::Folder folder(text);
    AtSceneOne(folder.Path(), [&](driver::Driver& d) {
        TVelmora& m = d.Windows().Main();
        for (auto _ : state) {
            m.LoadScn(1);
        }
        Expect(state, m.Scenes[800].Next == kChapterEnd && m.Scenes[799].Next == 800,
               "the table was not filled");
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
        state.counters["file_kB"] = static_cast<double>(text.size()) / 1024.0;
    });
}
BENCHMARK(BM_LoadScn801Scenes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
