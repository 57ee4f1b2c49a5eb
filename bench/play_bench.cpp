// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-tool play, the author's replay of every branch, timed as an author
// runs it (the tool in a process of its own) beside the same replay reading
// and decoding every picture at every step, as the game does and as play
// did before it kept them (--read-every-step), in the same run. Both outputs
// must be byte for byte the same, or the benchmark fails. On the demo game,
// and on the demo with a first chapter of 801 scenes, each with a background
// of its own and every other one a character.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "platform/framework.h"
#include "scenario/ScenarioFormat.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Played {
    std::string out;
    double ms = 0;
    bool exited = false;
};

Played Play(const std::string& options, const std::string& dir) {
    const std::string command = std::string("QT_QPA_PLATFORM=offscreen '") + VELMORA_TOOL +
                                "' play " + options + " '" + dir + "' 2>&1";
    Played p;
    const Clock::time_point start = Clock::now();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return p;
    }
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) {
        p.out.append(buf, n);
    }
    p.exited = pclose(pipe) != -1;
    p.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return p;
}

void SideBySide(benchmark::State& state, const std::string& dir) {
    for (auto _ : state) {
        const Played old_way = Play("--read-every-step", dir);
        const Played ours = Play("", dir);
        if (!old_way.exited || !ours.exited || old_way.out.empty()) {
            state.SkipWithError("velmora-tool play did not run");
            return;
        }
        if (ours.out != old_way.out) {
            state.SkipWithError("the two replays printed different output");
            return;
        }
        state.SetIterationTime(ours.ms / 1000.0);
        state.counters["old_ms"] = old_way.ms;
        state.counters["ours_ms"] = ours.ms;
        state.counters["ratio"] = ours.ms / old_way.ms;
    }
}

void BM_Play_Demo(benchmark::State& state) {
    SideBySide(state, VELMORA_GAME_DIR);
}
BENCHMARK(BM_Play_Demo)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The demo's files, with a first chapter of 801 scenes in a row.
class LongFolder {
public:
    LongFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
        for (const auto& entry : std::filesystem::directory_iterator(VELMORA_GAME_DIR)) {
            std::filesystem::copy_file(entry.path(), path_ / entry.path().filename());
        }
        std::vector<bench::Scene> scenes;
        for (int i = 0; i < kSceneTableSize; ++i) {
            const int last = kSceneTableSize - 1;
            scenes.push_back({i, i < last ? i + 1 : kChapterEnd, 1 + i % 15,
                              i % 2 == 1 ? 1 + (i / 2) % 14 : 0, "場面 " + std::to_string(i), "",
                              ""});
        }
        std::ofstream(path_ / ScenarioFileName(1), std::ios::binary | std::ios::trunc)
            << bench::ScenarioText(kSceneTableSize - 1, scenes);
    }
    ~LongFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

void BM_Play_801Scenes(benchmark::State& state) {
    const LongFolder folder;
    SideBySide(state, folder.Path());
}
BENCHMARK(BM_Play_801Scenes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
