// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The FluidSynth form of the music device. This is the one file that sees
// FluidSynth and ALSA.
//
// Every call into the synthesiser, from the main thread or from the audio
// thread, is made with the engine's state lock held, so the players can be
// created and deleted, and soundfonts loaded and unloaded, while sound is
// running. Only the first load (the synthesiser and the soundfont's preset
// table, on a thread of its own while the program starts) comes before any
// other call and takes no lock. Completions found by the audio thread are
// delivered after that lock is released but under the dispatch lock, which
// Close also takes: once Close returns, nothing more arrives for the track it
// closed.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bitset>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "formats/files.h"
#include "formats/framework.h"
#include "formats/midi.h"
#include "formats/soundfont.h"
#include "formats/text.h"
#include "platform/fluidsynth_api.h"
#include "platform/mediaplayer.h"
#include "platform/memory.h"

namespace platform {

namespace {

// ---- The engine: settings, synthesiser, soundfont and sound output

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceLibraries() {
    if (!fluid_api::Load()) {
        return;
    }
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
        snd_lib_error_set_handler(&SilentAlsaError);
    });
}

}  // namespace

const std::vector<SoundOutput>& LiveSoundOutputs() {
    // 300 ms at the sound server; 4 x 2048 frames are 186 ms at 44.1 kHz in
    // ALSA's buffer, which a device's own thread drains.
    static const std::vector<SoundOutput> outputs{{"pulseaudio", 8192, 1, 300},
                                                  {"alsa", 2048, 4, 0}};
    return outputs;
}

void SetUpSoundOutput() {
    for (const SoundOutput& output : LiveSoundOutputs()) {
        if (output.server_queue_ms > 0) {
            setenv("PULSE_LATENCY_MSEC", std::to_string(output.server_queue_ms).c_str(), 0);
        }
    }
}

namespace {

// False when the synthesiser refuses a value, which it would then ignore.
bool ApplySoundOutput(fluid_settings_t* settings, const SoundOutput& output) {
    // ALSA's least is two periods; the sound server reads only the size.
    return fluid_settings_setstr(settings, "audio.driver", output.system) == FLUID_OK &&
           fluid_settings_setint(settings, "audio.period-size", output.period_frames) == FLUID_OK &&
           fluid_settings_setint(settings, "audio.periods", std::max(output.periods, 2)) ==
               FLUID_OK &&
           fluid_settings_setint(settings, "audio.pulseaudio.adjust-latency", 1) == FLUID_OK &&
           fluid_settings_setstr(settings, "audio.pulseaudio.media-role", "game") == FLUID_OK;
}

}  // namespace

bool SynthesiserTakesLiveSoundOutputs() {
    SilenceLibraries();
    fluid_settings_t* settings = new_fluid_settings();
    if (settings == nullptr) {
        return false;
    }
    bool all = true;
    for (const SoundOutput& output : LiveSoundOutputs()) {
        all = all && ApplySoundOutput(settings, output);
    }
    delete_fluid_settings(settings);
    return all;
}

namespace {

// Sound outputs alive in the process, each with its audio thread.
std::atomic<int> live_outputs{0};

}  // namespace

int RunningSoundOutputs() {
    return live_outputs.load();
}

namespace {

// ---- Soundfonts served to the synthesiser: a subset's tables from memory, its
// sample data read from the original file at the offsets of the ranges it keeps

bool ReadFully(int fd, std::uint64_t offset, void* out, std::size_t size) {
    auto* to = static_cast<char*>(out);
    while (size > 0) {
        const ssize_t got = pread(fd, to, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        to += got;
        offset += static_cast<std::uint64_t>(got);
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// The original file as the index was read from it: a file changed since is
// not read for its samples.
struct SoundfontFile {
    std::string path;
    std::uint64_t size = 0;
    timespec modified{};

    bool Same(const struct stat& st) const {
        return static_cast<std::uint64_t>(st.st_size) == size &&
               st.st_mtim.tv_sec == modified.tv_sec && st.st_mtim.tv_nsec == modified.tv_nsec;
    }
};

struct ServedSoundfont {
    formats::SoundfontSubset subset;
    SoundfontFile original;
};

// The soundfonts being loaded, by the name the synthesiser is given. The
// loader's file functions get only that name.
std::mutex served_mutex;
std::map<std::string, std::shared_ptr<const ServedSoundfont>>& Served() {
    static std::map<std::string, std::shared_ptr<const ServedSoundfont>> served;
    return served;
}

struct Stream {
    std::shared_ptr<const ServedSoundfont> served;  // none: an ordinary file
    FILE* file = nullptr;
    int fd = -1;
    std::uint64_t position = 0;
};

void* OpenStream(const char* name) {
    try {
        std::shared_ptr<const ServedSoundfont> served;
        {
            std::lock_guard<std::mutex> lock(served_mutex);
            if (auto it = Served().find(name); it != Served().end()) {
                served = it->second;
            }
        }
        if (!served) {
            FILE* file = std::fopen(name, "rb");
            return file == nullptr ? nullptr : new Stream{nullptr, file};
        }
        const int fd = open(served->original.path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0 || !served->original.Same(st)) {
            if (fd >= 0) {
                close(fd);
            }
            return nullptr;
        }
        return new Stream{std::move(served), nullptr, fd};
    } catch (...) {
        return nullptr;
    }
}

int ReadStream(void* buf, fluid_long_long_t count, void* handle) {
    auto* s = static_cast<Stream*>(handle);
    if (count < 0) {
        return FLUID_FAILED;
    }
    const auto n = static_cast<std::size_t>(count);
    if (s->file != nullptr) {
        return std::fread(buf, n, 1, s->file) == 1 ? FLUID_OK : FLUID_FAILED;
    }
    const int fd = s->fd;
    if (!s->served->subset.Read(s->position, buf, n,
                                [fd](std::uint64_t offset, void* out, std::size_t size) {
                                    return ReadFully(fd, offset, out, size);
                                })) {
        return FLUID_FAILED;
    }
    s->position += n;
    return FLUID_OK;
}

int SeekStream(void* handle, fluid_long_long_t offset, int origin) {
    auto* s = static_cast<Stream*>(handle);
    if (s->file != nullptr) {
        return std::fseek(s->file, static_cast<long>(offset), origin) == 0 ? FLUID_OK
                                                                           : FLUID_FAILED;
    }
    const auto size = static_cast<fluid_long_long_t>(s->served->subset.Size());
    const fluid_long_long_t base = origin == SEEK_SET ? 0
                                   : origin == SEEK_CUR
                                       ? static_cast<fluid_long_long_t>(s->position)
                                       : size;
    if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) {
        return FLUID_FAILED;
    }
    const fluid_long_long_t to = base + offset;
    if (to < 0 || to > size) {
        return FLUID_FAILED;
    }
    s->position = static_cast<std::uint64_t>(to);
    return FLUID_OK;
}

fluid_long_long_t TellStream(void* handle) {
    auto* s = static_cast<Stream*>(handle);
    return s->file != nullptr ? std::ftell(s->file) : static_cast<fluid_long_long_t>(s->position);
}

int CloseStream(void* handle) {
    auto* s = static_cast<Stream*>(handle);
    const bool ok = s->file != nullptr ? std::fclose(s->file) == 0 : close(s->fd) == 0;
    delete s;
    return ok ? FLUID_OK : FLUID_FAILED;
}

// The soundfont's preset table, when a subset can be made of it.
std::optional<formats::SoundfontIndex> ReadIndex(SoundfontFile& file) {
    const int fd = open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<formats::SoundfontIndex> index;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        file.size = static_cast<std::uint64_t>(st.st_size);
        file.modified = st.st_mtim;
        index = formats::ReadSoundfontIndex(
            [fd](std::uint64_t offset, void* out, std::size_t size) {
                return ReadFully(fd, offset, out, size);
            },
            file.size);
    }
    close(fd);
    return index;
}

class FluidSynthDevice;

class Engine {
public:
    Engine(std::string soundfont, bool live, const RendererOptions& options)
        : soundfont_(std::move(soundfont)), live_(live), options_(options) {
        // The synthesiser and the preset table take milliseconds to make, the
        // whole soundfont tens of them: start at once, so that they load
        // while the program starts, and let Prepare wait. The loader takes
        // its heap before this returns, so that the threads started after it
        // find it taken (see PrestartWorkerThread).
        auto has_heap = std::make_shared<std::promise<void>>();
        std::future<void> taken = has_heap->get_future();
        loading_ = std::async(std::launch::async, [this, has_heap] {
            TakeHeapNow();
            has_heap->set_value();
            return LoadSynth();
        });
        taken.wait();
    }
    ~Engine() {
        StopBy(std::chrono::steady_clock::time_point::max());
        // Their audio threads still take the engine's locks.
        retiring_.clear();
        if (synth_ != nullptr) {
            delete_fluid_synth(synth_);
        }
        if (settings_ != nullptr) {
            delete_fluid_settings(settings_);
        }
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Lets the sound output go and waits until deadline for the threads that
    // make or delete outputs to end. False when one is still waiting then: a
    // sound server that stopped without going away leaves it waiting for
    // ever, still using the engine. Main thread only.
    bool StopBy(std::chrono::steady_clock::time_point deadline);

    // Loads what is still missing: the synthesiser with the soundfont's preset
    // table, then the sound output. Main thread only. Returns 0 or an error code.
    int Prepare();
    // Makes sure the loaded subsets have the presets of these program numbers
    // in every bank, and of program 0, which a channel starts with and falls
    // back to: the synthesiser then finds for each program change the preset
    // it would find in the whole file. When no track is open, the subsets
    // loaded are first let go unless they hold exactly these programs, so that
    // the synthesiser holds one track's instruments, not every track's played
    // so far. With both locks held, after Prepare. Returns 0 or an error code.
    int LoadPrograms(std::bitset<128> programs);
    // Renders one block of silence and drops it: voices just silenced end in
    // it and let go of their samples, which a soundfont then unloaded no longer
    // keeps (the synthesiser would free it only after its next render, on a
    // thread of its own). With the state lock held, no track playing.
    void EndSilencedVoices();
    // Unloads the subsets the whole file has replaced, once no track is open
    // (until then a playing track keeps the presets it has). With the state
    // lock held.
    void UnloadReplaced();
    // Lets the sound output go when no device has a track open: its thread
    // would otherwise wake for every period to render silence. The next
    // Prepare makes it again. Main thread only, with no engine lock held.
    void ReleaseOutputIfIdle();
    // Lets go of a sound output whose audio thread has stopped asking for
    // sound (FluidSynth's drivers end their thread when the sound server goes
    // away) and makes a new one, as Prepare does, once one can be had. Main
    // thread only, with no engine lock held. True when a new output was made
    // in place of a lost one.
    bool RemakeLostOutput();
    // Whether the process had a sound output and has none now that one is
    // needed: the sound went away, and a track opened meanwhile waits for it
    // to come back instead of failing.
    bool AwaitingOutput() const { return had_output_ && output_ == nullptr; }

    const std::string& Soundfont() const { return soundfont_; }
    // With the state lock held, after Prepare.
    std::vector<std::vector<int>> Presets() const;
    bool Live() const { return live_; }
    fluid_synth_t* Synth() const { return synth_; }

    // Renders with the state lock held, then delivers the completions that the
    // rendering produced.
    template <class RenderFn>
    void RenderAndDeliver(RenderFn&& render);

    std::mutex dispatch_mutex;  // taken before state_mutex
    std::mutex state_mutex;
    // Under state_mutex.
    std::vector<FluidSynthDevice*> devices;
    std::vector<std::pair<FluidSynthDevice*, TMPNotifyValues>> finished;

private:
    // One sound output. Once retired (under state_mutex) its thread renders
    // silence until the output is deleted.
    struct Output {
        Engine* engine = nullptr;
        fluid_audio_driver_t* driver = nullptr;
        bool retired = false;
    };
    static int AudioCallback(void* data, int len, int nfx, float* fx[], int nout, float* out[]);
    // A sound output of the first system that gives one, or none. On any
    // thread: a retired one renders silence until it is taken into use.
    Output* MakeOutput(bool retired);
    // Takes the output a remaking made into use, once it is there. True when
    // one was taken.
    bool AdoptRemadeOutput();
    // The synthesiser with the soundfont's preset table, or with the whole
    // soundfont when no subset can be made of it; 0 or an error code.
    int LoadSynth();
    bool AnyTrackOpen() const;
    // Loads a subset of the soundfont; its id or FLUID_FAILED.
    int LoadSubset(formats::SoundfontSubset subset, bool reset_presets);
    // Deleting an output waits for its thread, which on the sound server takes
    // a second or two: it is deleted on a thread of its own, so that switching
    // the music off does not stall the window. No engine lock may be held.
    void ReleaseOutput();
    static void DeleteOutput(Output* output) {
        delete_fluid_audio_driver(output->driver);
        delete output;
        --live_outputs;
    }

    std::string soundfont_;
    bool live_;
    RendererOptions options_;
    std::future<int> loading_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    // Set by LoadSynth, then under state_mutex.
    SoundfontFile file_;
    std::optional<formats::SoundfontIndex> index_;  // none once the whole file is loaded
    bool whole_ = false;
    std::bitset<128> programs_;      // whose presets the loaded subsets hold
    std::vector<int> subset_ids_;    // the subsets loaded, each of its own programs
    std::vector<int> replaced_ids_;  // subsets the whole file has replaced
    Output* output_ = nullptr;       // main thread only
    bool had_output_ = false;        // main thread only
    // A new output being made in place of a lost one, off the main thread: a
    // sound server that has stopped without going away leaves its clients'
    // connection waiting for ever.
    std::future<Output*> remaking_;
    // When the live output last asked for sound, on the steady clock, in ms,
    // and whether it has asked at all since it was made.
    std::atomic<std::int64_t> last_render_ms_{0};
    std::atomic<bool> rendered_{false};
    std::vector<std::future<void>> retiring_;
};

std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// An output that has not asked for sound for this long is gone: its thread
// asks every 186 ms at most (8192 frames at the sound server), and with 300 ms
// queued the sound would have broken off long before. A new output is given
// longer for its first request: a sound server just started took up to two
// seconds to ask for its first sound.
constexpr std::int64_t kOutputSilentMs = 1500;
constexpr std::int64_t kFirstRequestMs = 5000;

// How long the program's end waits for the sound threads before it leaves
// them behind: a healthy sound server lets an output go in a second or two.
constexpr auto kStopWithin = std::chrono::seconds(2);

// One engine per soundfont and kind, for the life of the process, so the
// soundfont is loaded once however often tracks are opened.
struct Engines {
    std::map<std::tuple<std::string, bool, SoundfontLoading, bool>, std::shared_ptr<Engine>> map;
    ~Engines() {
        const auto deadline = std::chrono::steady_clock::now() + kStopWithin;
        for (auto& [key, engine] : map) {
            if (engine.use_count() == 1 && !engine->StopBy(deadline)) {
                // A thread still waits for a hung sound server and uses the
                // engine: it stays for the end of the process to take away,
                // so that quitting does not wait as long as the server hangs.
                // Kept reachable, so a leak check does not count it lost.
                static auto* const left = new std::vector<std::shared_ptr<Engine>>;
                left->push_back(std::move(engine));
            }
        }
    }
};

std::shared_ptr<Engine> SharedEngine(const std::string& soundfont, bool live,
                                     const RendererOptions& options = {}) {
    static std::mutex mutex;
    static Engines engines;
    std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<Engine>& engine =
        engines.map[{soundfont, live, options.loading, options.effects}];
    if (!engine) {
        engine = std::make_shared<Engine>(soundfont, live, options);
    }
    return engine;
}

int Engine::Prepare() {
    if (loading_.valid()) {
        if (int e = loading_.get()) {
            return e;
        }
    }
    SilenceLibraries();
    if (int e = LoadSynth()) {
        return e;
    }
    AdoptRemadeOutput();
    if (live_ && output_ == nullptr) {
        if (remaking_.valid()) {
            return mci::kNoOutputDevice;  // one is being made
        }
        last_render_ms_ = SteadyMs();
        rendered_ = false;
        output_ = MakeOutput(false);
        if (output_ == nullptr) {
            return mci::kNoOutputDevice;
        }
        had_output_ = true;
    }
    return 0;
}

Engine::Output* Engine::MakeOutput(bool retired) {
    auto* made = new Output{this, nullptr, retired};
    for (const SoundOutput& output : LiveSoundOutputs()) {
        if (ApplySoundOutput(settings_, output)) {
            made->driver = new_fluid_audio_driver2(settings_, &Engine::AudioCallback, made);
        }
        if (made->driver != nullptr) {
            ++live_outputs;
            return made;
        }
    }
    delete made;
    return nullptr;
}

bool Engine::AdoptRemadeOutput() {
    if (!remaking_.valid() ||
        remaking_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return false;
    }
    Output* made = remaking_.get();
    if (made == nullptr) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(state_mutex);
        made->retired = false;
    }
    last_render_ms_ = SteadyMs();
    rendered_ = false;
    output_ = made;
    had_output_ = true;
    return true;
}

int Engine::LoadSynth() {
    if (synth_ != nullptr) {
        return 0;
    }
    if (!fluid_api::Load()) {
        return mci::kSynthesiser;
    }
    SilenceLibraries();
    struct stat st {};
    if (stat(soundfont_.c_str(), &st) != 0) {
        return mci::kSoundfontMissing;
    }
    if (settings_ == nullptr) {
        settings_ = new_fluid_settings();
        if (settings_ == nullptr) {
            return mci::kSynthesiser;
        }
        // The player must advance with the samples rendered, whoever renders them.
        fluid_settings_setstr(settings_, "player.timing-source", "sample");
        fluid_settings_setnum(settings_, "synth.sample-rate", RenderingDevice::kSampleRate);
        // The synthesiser's own gain (0.2) leaves General MIDI tracks some 25 dB
        // below full scale, too quiet to hear under a room's noise; the game's
        // tracks are balanced to peak near -6 dBFS at this gain.
        fluid_settings_setnum(settings_, "synth.gain", RenderingDevice::kMusicGain);
        // 128 voices: twice what the densest demo track sounds at once (the
        // music tests hold every track to them), and more than the
        // synthesisers the game's tracks were written for had; the default
        // 256 keeps 0.9 MB of voices that never sound.
        fluid_settings_setint(settings_, "synth.polyphony", RenderingDevice::kVoices);
        if (!live_ && !options_.effects) {
            // Effects keep ringing across tracks; offline output must
            // depend on the track alone.
            fluid_settings_setint(settings_, "synth.reverb.active", 0);
            fluid_settings_setint(settings_, "synth.chorus.active", 0);
        }
    }
    fluid_synth_t* synth = new_fluid_synth(settings_);
    if (synth == nullptr) {
        return mci::kSynthesiser;
    }
    // The synthesiser's own soundfont reader, reading through our file
    // functions, so that a subset is read from memory and the original file.
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings_);
    if (loader == nullptr ||
        fluid_sfloader_set_callbacks(loader, &OpenStream, &ReadStream, &SeekStream, &TellStream,
                                     &CloseStream) != FLUID_OK) {
        if (loader != nullptr) {
            delete_fluid_sfloader(loader);
        }
        delete_fluid_synth(synth);
        return mci::kSynthesiser;
    }
    fluid_synth_add_sfloader(synth, loader);
    file_.path = soundfont_;
    if (options_.loading == SoundfontLoading::ProgramsPlayed) {
        index_ = ReadIndex(file_);
    }
    if (!index_) {
        // A file the subset cannot be made of: the synthesiser reads it whole,
        // or refuses it, as it would without us.
        if (fluid_synth_sfload(synth, soundfont_.c_str(), 1) == FLUID_FAILED) {
            delete_fluid_synth(synth);
            return mci::kSoundfontBroken;
        }
        whole_ = true;
    }
    synth_ = synth;
    ReturnFreeMemory();
    return 0;
}

// ---- The device

class FluidSynthDevice final : public RenderingDevice {
public:
    explicit FluidSynthDevice(std::shared_ptr<Engine> engine) : engine_(std::move(engine)) {
        std::lock_guard<std::mutex> lock(engine_->state_mutex);
        engine_->devices.push_back(this);
    }
    ~FluidSynthDevice() override {
        Close();
        std::lock_guard<std::mutex> dispatch(engine_->dispatch_mutex);
        std::lock_guard<std::mutex> lock(engine_->state_mutex);
        std::erase(engine_->devices, this);
    }

    int Open(const std::string& path) override;
    bool IsOpen() const override { return open_; }
    std::int64_t Position() override;
    std::int64_t Length() override { return open_ ? midi_.length_ms : 0; }
    int SeekToStart() override;
    int Play(bool notify) override;
    void Close() override;
    std::string ErrorText(int code) override;
    void CheckOutput() override;
    std::vector<std::int16_t> Render(int milliseconds) override;
    int MostVoices() const override { return most_voices_; }

    // With the state lock held, on the thread that renders.
    void CheckStopped() {
        // The player's own end comes seconds late; it only matters when the
        // end-of-track tick was somehow never seen.
        if (playing_ && player_ != nullptr &&
            fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
            Finish();
        }
    }
    void Deliver(TMPNotifyValues v) { Complete(v); }

private:
    static int TickCallback(void* data, int tick) {
        auto* self = static_cast<FluidSynthDevice*>(data);
        if (self->playing_ && tick >= self->midi_.end_tick) {
            self->Finish();
        }
        return FLUID_OK;
    }
    void Finish() {
        playing_ = false;
        ended_ = true;
        if (notify_pending_) {
            notify_pending_ = false;
            try {
                engine_->finished.emplace_back(this, TMPNotifyValues::nvSuccessful);
            } catch (...) {
                // Out of memory on the audio thread: the notification is lost,
                // which is better than an exception inside the synthesiser.
            }
        }
    }
    // With the state lock held.
    void DeletePlayer() {
        if (player_ != nullptr) {
            fluid_player_stop(player_);
            delete_fluid_player(player_);
            player_ = nullptr;
        }
    }
    bool NewPlayer() {
        DeletePlayer();
        fluid_player_t* player = new_fluid_player(engine_->Synth());
        if (player == nullptr) {
            return false;
        }
        fluid_player_set_tick_callback(player, &FluidSynthDevice::TickCallback, this);
        if (fluid_player_add_mem(player, midi_.playable.data(), midi_.playable.size()) !=
            FLUID_OK) {
            delete_fluid_player(player);
            return false;
        }
        player_ = player;
        return true;
    }
    void ReleaseNotes() {
        fluid_synth_t* synth = engine_->Synth();
        const int channels = fluid_synth_count_midi_channels(synth);
        for (int ch = 0; ch < channels; ++ch) {
            fluid_synth_cc(synth, ch, 64, 0);  // sustain pedal
            fluid_synth_cc(synth, ch, 66, 0);  // sostenuto
        }
        fluid_synth_all_notes_off(synth, -1);
    }

    std::shared_ptr<Engine> engine_;
    bool open_ = false;  // main thread only
    // Under the engine's state lock.
    formats::MidiFile midi_;
    fluid_player_t* player_ = nullptr;
    bool playing_ = false;
    bool ended_ = false;
    bool notify_pending_ = false;
    // Offline rendering: frames owed from earlier calls' fractions of a millisecond.
    std::int64_t render_fraction_ = 0;
    int most_voices_ = 0;
};

template <class RenderFn>
void Engine::RenderAndDeliver(RenderFn&& render) {
    std::lock_guard<std::mutex> dispatch(dispatch_mutex);
    std::vector<std::pair<FluidSynthDevice*, TMPNotifyValues>> done;
    {
        std::lock_guard<std::mutex> lock(state_mutex);
        render();
        for (FluidSynthDevice* d : devices) {
            d->CheckStopped();
        }
        done.swap(finished);
    }
    for (auto& [device, value] : done) {
        device->Deliver(value);
    }
}

bool Engine::AnyTrackOpen() const {
    return std::any_of(devices.begin(), devices.end(),
                       [](const FluidSynthDevice* d) { return d->IsOpen(); });
}

int Engine::LoadSubset(formats::SoundfontSubset subset, bool reset_presets) {
    static std::atomic<int> serial{0};
    // A name of its own for every subset: the synthesiser shares the sample
    // data of soundfonts loaded under one name.
    const std::string name = "velmora-subset-" + std::to_string(++serial) + ":" + soundfont_;
    auto served =
        std::make_shared<const ServedSoundfont>(ServedSoundfont{std::move(subset), file_});
    {
        std::lock_guard<std::mutex> lock(served_mutex);
        Served()[name] = std::move(served);
    }
    const int id = fluid_synth_sfload(synth_, name.c_str(), reset_presets ? 1 : 0);
    std::lock_guard<std::mutex> lock(served_mutex);
    Served().erase(name);
    return id;
}

int Engine::LoadPrograms(std::bitset<128> programs) {
    if (whole_) {
        return 0;
    }
    programs.set(0);
    const bool idle = !AnyTrackOpen();
    if (idle && programs != programs_) {
        // The last track's instruments go before this one's load; its voices
        // ended when it closed, so their memory is free before the new
        // subset takes its own.
        for (int id : subset_ids_) {
            fluid_synth_sfunload(synth_, id, 1);
        }
        subset_ids_.clear();
        programs_.reset();
    }
    const std::bitset<128> missing = programs & ~programs_;
    if (missing.none()) {
        return 0;
    }
    // A subset of the programs missing, over those loaded: each program's
    // presets, in every bank, are in exactly one of the subsets, so the
    // synthesiser finds what it would find in the whole file. While a track
    // plays, nothing is unloaded: it keeps the presets it has.
    int id = FLUID_FAILED;
    if (std::optional<formats::SoundfontSubset> subset =
            formats::MakeSoundfontSubset(*index_, missing)) {
        id = LoadSubset(std::move(*subset), idle);
    }
    if (id == FLUID_FAILED) {
        // Something the subset did not foresee: the whole file, as the
        // synthesiser reads it, over the subsets, which go once no track is
        // open.
        id = fluid_synth_sfload(synth_, soundfont_.c_str(), idle ? 1 : 0);
        if (id == FLUID_FAILED) {
            return mci::kSoundfontBroken;
        }
        whole_ = true;
        index_.reset();
        replaced_ids_.insert(replaced_ids_.end(), subset_ids_.begin(), subset_ids_.end());
        subset_ids_.clear();
        UnloadReplaced();
    } else {
        subset_ids_.push_back(id);
    }
    programs_ |= missing;
    ReturnFreeMemory();
    return 0;
}

std::vector<std::vector<int>> Engine::Presets() const {
    std::vector<std::vector<int>> soundfonts;
    for (int i = 0; synth_ != nullptr && i < fluid_synth_sfcount(synth_); ++i) {
        fluid_sfont_t* sfont = fluid_synth_get_sfont(synth_, static_cast<unsigned>(i));
        std::vector<int>& presets = soundfonts.emplace_back();
        fluid_sfont_iteration_start(sfont);
        while (fluid_preset_t* preset = fluid_sfont_iteration_next(sfont)) {
            presets.push_back(fluid_preset_get_banknum(preset) * 128 +
                              fluid_preset_get_num(preset));
        }
        std::sort(presets.begin(), presets.end());
    }
    return soundfonts;
}

void Engine::EndSilencedVoices() {
    constexpr int kFrames = 64;
    std::array<std::int16_t, 2 * kFrames> dropped;
    fluid_synth_write_s16(synth_, kFrames, dropped.data(), 0, 2, dropped.data(), 1, 2);
}

void Engine::UnloadReplaced() {
    if (replaced_ids_.empty() || AnyTrackOpen()) {
        return;
    }
    for (int id : replaced_ids_) {
        // Every channel finds its preset again, in the soundfont left.
        fluid_synth_sfunload(synth_, id, 1);
    }
    replaced_ids_.clear();
}

bool Engine::StopBy(std::chrono::steady_clock::time_point deadline) {
    if (loading_.valid()) {
        // It reads a file of ours, never the sound server.
        loading_.wait();
    }
    ReleaseOutput();
    const auto ended = [deadline](const auto& f) {
        if (deadline == std::chrono::steady_clock::time_point::max()) {
            f.wait();
            return true;
        }
        return f.wait_until(deadline) == std::future_status::ready;
    };
    if (remaking_.valid()) {
        if (!ended(remaking_)) {
            return false;
        }
        // Deleted as any output is, off this thread.
        output_ = remaking_.get();
        ReleaseOutput();
    }
    return std::all_of(retiring_.begin(), retiring_.end(), ended);
}

void Engine::ReleaseOutputIfIdle() {
    if (output_ == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(state_mutex);
        if (AnyTrackOpen()) {
            return;
        }
    }
    ReleaseOutput();
}

bool Engine::RemakeLostOutput() {
    if (!live_) {
        return false;
    }
    if (AdoptRemadeOutput()) {
        return true;
    }
    if (remaking_.valid()) {
        return false;  // still waiting for the sound server
    }
    if (output_ != nullptr) {
        const std::int64_t silent = SteadyMs() - last_render_ms_.load();
        if (silent < (rendered_ ? kOutputSilentMs : kFirstRequestMs)) {
            return false;
        }
        ReleaseOutput();
    }
    if (!AwaitingOutput()) {
        return false;
    }
    try {
        remaking_ = std::async(std::launch::async, [this] { return MakeOutput(true); });
    } catch (...) {
        return false;  // no thread to be had: the next check tries again
    }
    // A server that is there answers in milliseconds: the output is taken
    // into use at once, not at the next check.
    remaking_.wait_for(std::chrono::milliseconds(100));
    return AdoptRemadeOutput();
}

void Engine::ReleaseOutput() {
    if (output_ == nullptr) {
        return;
    }
    Output* output = std::exchange(output_, nullptr);
    {
        std::lock_guard<std::mutex> lock(state_mutex);
        output->retired = true;
    }
    std::erase_if(retiring_, [](const std::future<void>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    std::future<void> deleting;
    try {
        deleting = std::async(std::launch::async, [output] { DeleteOutput(output); });
    } catch (...) {
        // No thread to be had: wait here instead.
        DeleteOutput(output);
        return;
    }
    try {
        retiring_.push_back(std::move(deleting));
    } catch (...) {
        // Out of memory: the future waits for the deletion as it goes.
    }
}

int Engine::AudioCallback(void* data, int len, int nfx, float* fx[], int nout, float* out[]) {
    auto* output = static_cast<Output*>(data);
    Engine* engine = output->engine;
    int result = FLUID_FAILED;
    try {
        engine->RenderAndDeliver([&] {
            if (output->retired) {
                for (float** buffers : {out, fx}) {
                    for (int i = 0; i < (buffers == out ? nout : nfx); ++i) {
                        std::fill_n(buffers[i], len, 0.0f);
                    }
                }
                result = FLUID_OK;
            } else {
                engine->last_render_ms_ = SteadyMs();
                engine->rendered_ = true;
                if (nfx == 0) {
                    // Only some outputs have effect buffers: mix the effects
                    // into the dry signal.
                    float* mixed[4] = {out[0], out[1], out[0], out[1]};
                    result = fluid_synth_process(engine->synth_, len, 4, mixed, nout, out);
                } else {
                    result = fluid_synth_process(engine->synth_, len, nfx, fx, nout, out);
                }
            }
        });
    } catch (...) {
        // Nothing may unwind through the audio driver.
    }
    return result;
}

int FluidSynthDevice::Open(const std::string& path) {
    Close();
    most_voices_ = 0;
    std::vector<std::uint8_t> bytes;
    if (formats::FileRead r = formats::TryReadFileBytes(path, bytes); !r) {
        return MciCodeForRead(r);
    }
    formats::MidiFile midi;
    if (formats::MidiError e = formats::ReadMidiFile(bytes.data(), bytes.size(), midi);
        e != formats::MidiError::None) {
        return MciCodeForMidi(e);
    }
    if (int e = engine_->Prepare()) {
        // With the sound gone away, the track is opened for it to come back
        // to (CheckOutput); only an output never had is a failure.
        if (e != mci::kNoOutputDevice || !engine_->AwaitingOutput()) {
            return e;
        }
    }
    int failed = mci::kSynthesiser;
    {
        std::lock_guard<std::mutex> dispatch(engine_->dispatch_mutex);
        std::lock_guard<std::mutex> lock(engine_->state_mutex);
        failed = engine_->LoadPrograms(midi.programs);
        if (failed == 0) {
            midi_ = std::move(midi);
            if (NewPlayer()) {
                playing_ = ended_ = notify_pending_ = false;
                open_ = true;
                return 0;
            }
            midi_ = formats::MidiFile{};
            failed = mci::kSynthesiser;
        }
    }
    engine_->ReleaseOutputIfIdle();
    return failed;
}

std::int64_t FluidSynthDevice::Position() {
    if (!open_) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(engine_->state_mutex);
    if (ended_) {
        return midi_.length_ms;
    }
    if (player_ == nullptr) {
        return 0;
    }
    const std::int64_t tick =
        std::clamp<std::int64_t>(fluid_player_get_current_tick(player_), 0, midi_.end_tick);
    return formats::MidiTickToMs(midi_, tick);
}

int FluidSynthDevice::SeekToStart() {
    if (!open_) {
        return mci::kNotOpen;
    }
    std::lock_guard<std::mutex> dispatch(engine_->dispatch_mutex);
    bool superseded = false;
    bool ok = false;
    {
        std::lock_guard<std::mutex> lock(engine_->state_mutex);
        superseded = notify_pending_;
        notify_pending_ = playing_ = ended_ = false;
        // A fresh player starts at tick 0 whatever state the old one was in.
        ok = NewPlayer();
        ReleaseNotes();
    }
    if (superseded) {
        Deliver(TMPNotifyValues::nvSuperseded);
    }
    return ok ? 0 : mci::kSynthesiser;
}

int FluidSynthDevice::Play(bool notify) {
    if (!open_) {
        return mci::kNotOpen;
    }
    std::lock_guard<std::mutex> dispatch(engine_->dispatch_mutex);
    bool superseded = false;
    bool finished_at_once = false;
    int result = 0;
    {
        std::lock_guard<std::mutex> lock(engine_->state_mutex);
        superseded = notify_pending_;
        notify_pending_ = false;
        if (ended_) {
            // Playing from the end to the end finishes at once.
            finished_at_once = notify;
        } else if (!playing_ && (player_ == nullptr || fluid_player_play(player_) != FLUID_OK)) {
            result = mci::kSynthesiser;
        } else {
            playing_ = true;
            notify_pending_ = notify;
        }
    }
    if (superseded) {
        Deliver(TMPNotifyValues::nvSuperseded);
    }
    if (finished_at_once) {
        Deliver(TMPNotifyValues::nvSuccessful);
    }
    return result;
}

void FluidSynthDevice::Close() {
    if (!open_) {
        return;
    }
    {
        std::lock_guard<std::mutex> dispatch(engine_->dispatch_mutex);
        bool aborted = false;
        {
            std::lock_guard<std::mutex> lock(engine_->state_mutex);
            aborted = notify_pending_;
            notify_pending_ = playing_ = ended_ = false;
            DeletePlayer();
            // Leave no program or controller to the next track, and silence at
            // once: the reset alone lets the notes ring out through their
            // release, and undoes a silencing made before it.
            fluid_synth_system_reset(engine_->Synth());
            fluid_synth_all_sounds_off(engine_->Synth(), -1);
            engine_->EndSilencedVoices();
            midi_ = formats::MidiFile{};
            open_ = false;
            engine_->UnloadReplaced();
        }
        if (aborted) {
            Deliver(TMPNotifyValues::nvAborted);
        }
    }
    engine_->ReleaseOutputIfIdle();
}

void FluidSynthDevice::CheckOutput() {
    if (!open_ || !engine_->RemakeLostOutput()) {
        return;
    }
    // The sound is back: the track starts again from its start, as it does
    // when it loops, and its notification stays asked for.
    std::lock_guard<std::mutex> dispatch(engine_->dispatch_mutex);
    std::lock_guard<std::mutex> lock(engine_->state_mutex);
    if (ended_ || !NewPlayer()) {
        return;
    }
    ReleaseNotes();
    if (playing_ && fluid_player_play(player_) != FLUID_OK) {
        playing_ = false;
    }
}

std::string FluidSynthDevice::ErrorText(int code) {
    if (code == mci::kSoundfontMissing) {
        return Cp932("音色ﾌｧｲﾙ ") + engine_->Soundfont() + Cp932(" が見つかりません");
    }
    if (code == mci::kSoundfontBroken) {
        return Cp932("音色ﾌｧｲﾙ ") + engine_->Soundfont() + Cp932(" を読み込めません");
    }
    return MciErrorText(code);
}

std::vector<std::int16_t> FluidSynthDevice::Render(int milliseconds) {
    if (engine_->Live() || milliseconds <= 0) {
        return {};
    }
    const std::int64_t scaled = std::int64_t{milliseconds} * kSampleRate + render_fraction_;
    const std::int64_t frames = scaled / 1000;
    render_fraction_ = scaled % 1000;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 2);
    if (engine_->Synth() == nullptr) {
        return samples;
    }
    // In blocks, so that an end inside a long render is seen when it happens.
    constexpr std::int64_t kBlock = 1024;
    for (std::int64_t done = 0; done < frames; done += kBlock) {
        const int len = static_cast<int>(std::min(kBlock, frames - done));
        std::int16_t* at = samples.data() + done * 2;
        engine_->RenderAndDeliver([&] {
            fluid_synth_write_s16(engine_->Synth(), len, at, 0, 2, at, 1, 2);
            most_voices_ =
                std::max(most_voices_, fluid_synth_get_active_voice_count(engine_->Synth()));
        });
    }
    return samples;
}

}  // namespace

std::vector<std::vector<int>> FluidSynthRendererPresets(const std::string& soundfont_path,
                                                        const RendererOptions& options) {
    const std::shared_ptr<Engine> engine = SharedEngine(soundfont_path, false, options);
    if (engine->Prepare() != 0) {
        return {};
    }
    std::lock_guard<std::mutex> lock(engine->state_mutex);
    return engine->Presets();
}

std::unique_ptr<MciDevice> CreateFluidSynthDevice(const std::string& soundfont_path) {
    return std::make_unique<FluidSynthDevice>(SharedEngine(soundfont_path, true));
}

std::unique_ptr<RenderingDevice> CreateFluidSynthRenderer(const std::string& soundfont_path,
                                                          const RendererOptions& options) {
    return std::make_unique<FluidSynthDevice>(SharedEngine(soundfont_path, false, options));
}

}  // namespace platform
