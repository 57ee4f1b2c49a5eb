// Start-up and memory of the whole program, each in a process of its own.
//
// BM_StartToTitleMenu times, alternately in one run, the game from process
// start to its title menu (bench/probe/game_probe.cpp) and a minimal Qt program
// that only shows a frameless window (bench/probe/bare_window.cpp), and in this
// process one decode of the title picture and one load of the soundfont. The
// ratio is game / (window + title decode + soundfont load).
//
// BM_PeakMemoryFullPlay plays the demo story once from New Game to its end, with
// the synthesiser loaded, and reports the process's peak resident memory.

#include <benchmark/benchmark.h>
#include <fluidsynth.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/jpeg.h"
#include "platform/mediaplayer.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The environment of this process, with the offscreen platform forced, the
// OpenMP wait policy the game's launchers set, and, as the game's backend does
// it, a runtime folder for Qt when there is none.
std::vector<char*> Environment() {
    static std::string offscreen = "QT_QPA_PLATFORM=offscreen";
    static std::string passive = "OMP_WAIT_POLICY=PASSIVE";
    static std::string runtime = [] {
        const std::string dir = "/tmp/velmora-runtime-" + std::to_string(getuid());
        mkdir(dir.c_str(), 0700);
        return "XDG_RUNTIME_DIR=" + dir;
    }();
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) {
            env.push_back(*e);
        }
    }
    env.push_back(offscreen.data());
    if (getenv("OMP_WAIT_POLICY") == nullptr) {
        env.push_back(passive.data());
    }
    if (getenv("XDG_RUNTIME_DIR") == nullptr) {
        env.push_back(runtime.data());
    }
    env.push_back(nullptr);
    return env;
}

// Runs a program to its end; its wall time, or a negative number on failure.
double RunMs(std::vector<std::string> args, int* out_fd = nullptr) {
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> env = Environment();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipe_fds[2] = {-1, -1};
    if (out_fd != nullptr && pipe(pipe_fds) == 0) {
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    }
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (pipe_fds[1] >= 0) {
        close(pipe_fds[1]);
        *out_fd = pipe_fds[0];
    }
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    // The child's output is small enough for the pipe, so waiting first is safe.
    waitpid(pid, &status, 0);
    const auto t1 = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double TitleDecodeMs() {
    const auto t0 = Clock::now();
    const std::vector<std::uint8_t> bytes =
        platform::ReadFileBytes(std::string(VELMORA_GAME_DIR) + "/RVTitle.jpg");
    TBitmap picture = ToBitmap(DecodeJpeg(bytes.data(), bytes.size()));
    benchmark::DoNotOptimize(picture.ScanLine(0));
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// A synthesiser with the program's soundfont, as the music device loads it once
// per process.
double SoundfontLoadMs() {
    fluid_settings_t* settings = new_fluid_settings();
    const auto t0 = Clock::now();
    fluid_synth_t* synth = new_fluid_synth(settings);
    const int id = fluid_synth_sfload(synth, DefaultSoundfontPath().c_str(), 1);
    const auto t1 = Clock::now();
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return id == FLUID_FAILED ? -1 : std::chrono::duration<double, std::milli>(t1 - t0).count();
}

void BM_StartToTitleMenu(benchmark::State& state) {
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    double game = 0, window = 0, decode = 0, soundfont = 0;
    for (auto _ : state) {
        const double g = RunMs({VELMORA_PROBE, "title", VELMORA_GAME_DIR});
        const double w = RunMs({VELMORA_BARE_WINDOW});
        const double d = TitleDecodeMs();
        const double s = SoundfontLoadMs();
        if (g < 0 || w < 0 || s < 0) {
            state.SkipWithError("a program failed or the soundfont did not load");
            return;
        }
        game += g;
        window += w;
        decode += d;
        soundfont += s;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_ms"] = game / n;
    state.counters["window_ms"] = window / n;
    state.counters["decode_ms"] = decode / n;
    state.counters["soundfont_ms"] = soundfont / n;
    state.counters["ratio"] = game / (window + decode + soundfont);
}
BENCHMARK(BM_StartToTitleMenu)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_PeakMemoryFullPlay(benchmark::State& state) {
    long peak_kb = -1, final_kb = -1;
    for (auto _ : state) {
        int fd = -1;
        if (RunMs({VELMORA_PROBE, "play", VELMORA_GAME_DIR}, &fd) < 0) {
            state.SkipWithError("the play did not reach the game's end");
            return;
        }
        char text[256] = {};
        const ssize_t got = read(fd, text, sizeof text - 1);
        close(fd);
        if (got <= 0 || std::sscanf(text, "peak_kb %ld final_kb %ld", &peak_kb, &final_kb) != 2) {
            state.SkipWithError("the play printed no memory figures");
            return;
        }
    }
    state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024.0;
    state.counters["final_MB"] = static_cast<double>(final_kb) / 1024.0;
}
BENCHMARK(BM_PeakMemoryFullPlay)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
