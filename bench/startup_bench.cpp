// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Start-up, memory and idle processor time of the whole program, each in a
// process of its own.
//
// BM_StartToTitleMenu times, alternately in one run, the game from process
// start to its title menu (bench/probe/game_probe.cpp) and a minimal Qt program
// that only shows a frameless window (bench/probe/bare_window.cpp), with one
// decode of the title picture in this process and one load of the soundfont
// as the game loads it (the music device's own code, in a process of its own
// with the game's environment). The ratio is game / (window + title decode +
// soundfont load). The _Direct form starts every process as a player who runs
// the binary itself would, without the launchers' OpenMP setting.
//
// BM_PeakMemoryFullPlay plays the demo story once from New Game to its end, with
// the synthesiser loaded, and reports the process's peak resident memory.
// BM_PeakMemoryLargeBackground plays six steps of a chapter whose second
// background is 3200 x 2400, and the same chapter with an 800 x 600 one; the
// ratio is the difference of the two peaks over the big picture's 32-bit size.
//
// BM_IdleCpu_* start the program with its sound output (a null sink of a
// sound server of their own), bring it to the title menu, to a scene, or to
// the title menu with the music off, and report its processor time over a few
// seconds of waiting, per second of wall time.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bench/bench_folder.h"
#include "formats/files.h"
#include "formats/jpeg.h"
#include "platform/framework.h"
#include "platform/mediaplayer.h"
#include "scenario/ScenarioFormat.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The environment of this process, with the offscreen platform forced, the
// OpenMP wait policy the game's launchers set, and, as the game's backend does
// it, a runtime folder for Qt when there is none.
enum class Start { Launcher, Direct };

std::vector<char*> Environment(Start start = Start::Launcher,
                               const std::vector<std::string>* extra = nullptr) {
    static std::string offscreen = "QT_QPA_PLATFORM=offscreen";
    static std::string passive = "OMP_WAIT_POLICY=PASSIVE";
    // One private folder for every start, removed when the benchmark ends.
    static struct Runtime {
        std::string dir = (std::filesystem::temp_directory_path() / "velmora-bench-run-XXXXXX");
        std::string setting = mkdtemp(dir.data()) != nullptr ? "XDG_RUNTIME_DIR=" + dir : "";
        ~Runtime() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } runtime;
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const bool omp = std::strncmp(*e, "OMP_WAIT_POLICY=", 16) == 0;
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0 && !(omp && start == Start::Direct)) {
            env.push_back(*e);
        }
    }
    env.push_back(offscreen.data());
    if (getenv("OMP_WAIT_POLICY") == nullptr && start == Start::Launcher) {
        env.push_back(passive.data());
    }
    if (extra != nullptr) {
        for (const std::string& e : *extra) {
            env.push_back(const_cast<char*>(e.c_str()));
        }
    }
    if (getenv("XDG_RUNTIME_DIR") == nullptr && !runtime.setting.empty()) {
        env.push_back(runtime.setting.data());
    }
    env.push_back(nullptr);
    return env;
}

// Starts a program with its standard output on a pipe (returned in out_fd);
// its process id, or -1.
pid_t Spawn(std::vector<std::string> args, const std::vector<char*>& env, int* out_fd) {
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipe_fds[2] = {-1, -1};
    if (pipe(pipe_fds) == 0) {
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    *out_fd = pipe_fds[0];
    return pid;
}

// Runs a program to its end; its wall time, or a negative number on failure.
double RunMs(std::vector<std::string> args, int* out_fd = nullptr, Start start = Start::Launcher) {
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> env = Environment(start);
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
        formats::ReadFileBytes(std::string(VELMORA_GAME_DIR) + "/" + kTitlePictureName);
    TBitmap picture = formats::ToBitmap(formats::DecodeJpeg(bytes.data(), bytes.size()));
    benchmark::DoNotOptimize(picture.ScanLine(0));
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Reads what a program printed, up to 255 bytes.
std::string ReadAll(int fd) {
    char text[256] = {};
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    return got > 0 ? std::string(text, static_cast<size_t>(got)) : std::string();
}

// The soundfont loaded as the game loads it: the music device's own code, in a
// process started with the game's environment; the load's own time, as the
// process measured it.
double SoundfontLoadMs(Start start) {
    int fd = -1;
    if (RunMs({VELMORA_PROBE, "soundfont", VELMORA_GAME_DIR}, &fd, start) < 0) {
        return -1;
    }
    double ms = -1;
    return std::sscanf(ReadAll(fd).c_str(), "soundfont_ms %lf", &ms) == 1 ? ms : -1;
}

void StartToTitleMenu(benchmark::State& state, Start start) {
    double game = 0, window = 0, decode = 0, soundfont = 0;
    for (auto _ : state) {
        const double g = RunMs({VELMORA_PROBE, "title", VELMORA_GAME_DIR}, nullptr, start);
        const double w = RunMs({VELMORA_BARE_WINDOW}, nullptr, start);
        const double d = TitleDecodeMs();
        const double s = SoundfontLoadMs(start);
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

void BM_StartToTitleMenu(benchmark::State& state) {
    StartToTitleMenu(state, Start::Launcher);
}
BENCHMARK(BM_StartToTitleMenu)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_StartToTitleMenu_Direct(benchmark::State& state) {
    StartToTitleMenu(state, Start::Direct);
}
BENCHMARK(BM_StartToTitleMenu_Direct)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// Plays in dir (mode play or steps); the peak resident memory in kB, or -1.
long PeakKb(const char* mode, const std::string& dir) {
    int fd = -1;
    if (RunMs({VELMORA_PROBE, mode, dir}, &fd) < 0) {
        return -1;
    }
    long peak_kb = -1, final_kb = -1;
    return std::sscanf(ReadAll(fd).c_str(), "peak_kb %ld final_kb %ld", &peak_kb, &final_kb) == 2
               ? peak_kb
               : -1;
}

// Where a full play's 54-55 MB go, from /proc/PID/smaps at the peak and the
// heap's own peak (Debian's Qt 6.4, FluidSynth 2.3, TimGM6mb):
//   file pages  33.7 MB: the libraries a bare Qt window maps (its whole peak
//               is some 22.6 MB), the 40 libraries only FluidSynth brings
//               (5 MB), the two Japanese fonts (5.3 MB: setting a font up reads
//               glyphs all over the file, and the kernel maps the 64 KB around
//               each page read), our binary, libjpeg, CP932 (1 MB);
//   heap        18.5 MB live at its peak: the synthesiser 6.9 MB (its 128
//               voices, mixer and effects 2.4 MB; of the soundfont only the
//               presets of the programs the tracks use, for the demo's five
//               tracks 4.5 MB with their zones); pictures 8.6 MB: the
//               composite shown and the next one made ahead (3.8 MB), the
//               character file's bytes kept to check that one against (1.5 MB),
//               three background decodes (1.4 MB), and Qt's window buffer, which
//               the form paints in (1.8 MB); glyphs 1 MB and the rest 2 MB;
//   and some 3 MB more: the allocator's own, and library data written at
//               load.
void BM_PeakMemoryFullPlay(benchmark::State& state) {
    long peak_kb = -1;
    for (auto _ : state) {
        peak_kb = PeakKb("play", VELMORA_GAME_DIR);
        if (peak_kb < 0) {
            state.SkipWithError("the play did not reach the game's end");
            return;
        }
    }
    state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024.0;
}
BENCHMARK(BM_PeakMemoryFullPlay)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Background 2 of the folder scaled to w x h, whole pixels, as a baseline JPEG.
bool WriteBackground(const std::string& path, const std::string& from, int w, int h) {
    const std::vector<std::uint8_t> bytes = formats::ReadFileBytes(from);
    const TBitmap small = formats::ToBitmap(formats::DecodeJpeg(bytes.data(), bytes.size()));
    TBitmap big(w, h);
    formats::StretchDrawNearest(big, {0, 0, w, h}, small);
    const std::string ppm = path + ".ppm";
    {
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << w << " " << h << "\n255\n";
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = big.Pixel(x, y);
                const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8),
                                     static_cast<char>(p)};
                out.write(rgb, 3);
            }
        }
    }
    const std::string cmd = "cjpeg -quality 90 -outfile '" + path + "' '" + ppm + "'";
    const bool ok = std::system(cmd.c_str()) == 0;
    std::remove(ppm.c_str());
    return ok;
}

void BM_PeakMemoryLargeBackground(benchmark::State& state) {
    // Scenes 1 and 2 step to each other, on backgrounds 2 and 1.
    const std::string scenario = bench::ScenarioText(
        2, {{0, 1, 1, 0, "a", "b", "c"}, {1, 2, 2, 0, "d", "e", "f"}, {2, 1, 1, 0, "g", "h", "i"}});
    bench::Folder normal(scenario), large(scenario);
    const std::string bg2 = bench::GameFile(BackgroundFileName(2));
    if (!WriteBackground(large.Path() + "/" + BackgroundFileName(2), bg2, 3200, 2400)) {
        state.SkipWithError("cjpeg could not write the large background");
        return;
    }
    long normal_kb = -1, large_kb = -1;
    for (auto _ : state) {
        normal_kb = PeakKb("steps", normal.Path());
        large_kb = PeakKb("steps", large.Path());
        if (normal_kb < 0 || large_kb < 0) {
            state.SkipWithError("the steps did not run");
            return;
        }
    }
    const double pixels_mb = 3200.0 * 2400.0 * 4.0 / (1024.0 * 1024.0);
    state.counters["peak_MB"] = static_cast<double>(large_kb) / 1024.0;
    state.counters["normal_MB"] = static_cast<double>(normal_kb) / 1024.0;
    state.counters["ratio"] = static_cast<double>(large_kb - normal_kb) / 1024.0 / pixels_mb;
}
BENCHMARK(BM_PeakMemoryLargeBackground)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// A sound server of our own with a null sink, which takes the sound at the
// pace of a sound card; stopped with the benchmark.
class SoundServer {
public:
    SoundServer() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-sound-XXXXXX").string();
        dir_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
        env_ = {"XDG_RUNTIME_DIR=" + dir_, "PULSE_RUNTIME_PATH=" + dir_ + "/pulse"};
        std::vector<std::string> extra = env_;
        extra.push_back("HOME=" + dir_);
        int fd = -1;
        pid_ = Spawn({"/usr/bin/pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                      "--use-pid-file=no", "--load=module-null-sink sink_name=velmora_bench",
                      "--load=module-native-protocol-unix"},
                     Environment(Start::Launcher, &extra), &fd);
        if (fd >= 0) {
            close(fd);
        }
        // Ready once its socket is there.
        for (int i = 0; i < 100 && pid_ > 0; ++i) {
            if (std::filesystem::exists(dir_ + "/pulse/native")) {
                ready_ = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~SoundServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;
    bool Ready() const { return ready_; }
    const std::vector<std::string>& Env() const { return env_; }

private:
    std::string dir_;
    std::vector<std::string> env_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// Processor time of a whole process, all its threads, in seconds, to the
// nanosecond the scheduler counts (only of threads alive: a thread that ends
// takes its time with it, so the window waits until they are settled).
double ProcessCpuSeconds(pid_t pid) {
    double ns = 0;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "schedstat");
        double on_cpu = 0;
        if (in >> on_cpu) {
            ns += on_cpu;
        }
    }
    return ns / 1e9;
}

std::ptrdiff_t ProcessThreads(pid_t pid) {
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", error);
    return error ? -1 : std::distance(tasks, std::filesystem::directory_iterator{});
}

void IdleCpu(benchmark::State& state, const char* mode) {
    SoundServer sound;
    if (!sound.Ready()) {
        state.SkipWithError("no sound server for the null sink");
        return;
    }
    constexpr double kSettleS = 1.0, kWindowS = 4.0;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        int fd = -1;
        const pid_t pid = Spawn({VELMORA_PROBE, mode, VELMORA_GAME_DIR},
                                Environment(Start::Launcher, &sound.Env()), &fd);
        // The program says when it is there; a minute is more than enough.
        pollfd wait_for{fd, POLLIN, 0};
        const std::string said = pid > 0 && poll(&wait_for, 1, 60000) == 1 ? ReadAll(fd) : "";
        if (said.rfind("ready", 0) != 0) {
            state.SkipWithError("the program did not reach the state to wait in");
        }
        if (said.rfind("ready silent", 0) == 0) {
            state.SkipWithError("the program had no sound output");
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(kSettleS));
        // A sound output let go ends its threads a second or two later.
        // Settled: the same threads for three seconds, ten at most.
        for (auto [count, since, start] =
                 std::tuple{ProcessThreads(pid), Clock::now(), Clock::now()};
             Clock::now() - since < std::chrono::seconds(3) &&
             Clock::now() - start < std::chrono::seconds(10);) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (const std::ptrdiff_t now = ProcessThreads(pid); now != count) {
                count = now;
                since = Clock::now();
            }
        }
        const std::ptrdiff_t threads = ProcessThreads(pid);
        const double c0 = ProcessCpuSeconds(pid);
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kWindowS));
        const double c1 = ProcessCpuSeconds(pid);
        const auto t1 = Clock::now();
        if (ProcessThreads(pid) != threads) {
            state.SkipWithError("a thread began or ended while the time was counted");
        }
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        cpu += c1 - c0;
        wall += std::chrono::duration<double>(t1 - t0).count();
    }
    state.counters["cpu_per_wall"] = cpu / wall;
}

void BM_IdleCpu_Title(benchmark::State& state) {
    IdleCpu(state, "idle-title");
}
BENCHMARK(BM_IdleCpu_Title)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_IdleCpu_Scene(benchmark::State& state) {
    IdleCpu(state, "idle-scene");
}
BENCHMARK(BM_IdleCpu_Scene)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_IdleCpu_MusicOff(benchmark::State& state) {
    IdleCpu(state, "idle-musicoff");
}
BENCHMARK(BM_IdleCpu_MusicOff)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
