// The FluidSynth form of the music device. This is the one file that sees
// FluidSynth and ALSA.
//
// Every call into the synthesiser, from the main thread or from the audio
// thread, is made with the engine's state lock held, so the players can be
// created and deleted while sound is running. Completions found by the audio
// thread are delivered after that lock is released but under the dispatch lock,
// which Close also takes: once Close returns, nothing more arrives for the track
// it closed.

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "formats/files.h"
#include "formats/framework.h"
#include "formats/midi.h"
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

class FluidSynthDevice;

class Engine {
public:
    Engine(std::string soundfont, bool live) : soundfont_(std::move(soundfont)), live_(live) {
        // The soundfont takes tens of milliseconds to load: start at once, so
        // that it loads while the program starts, and let Prepare wait.
        loading_ = std::async(std::launch::async, [this] { return LoadSynth(); });
    }
    ~Engine() {
        if (loading_.valid()) {
            loading_.wait();
        }
        ReleaseOutput();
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

    // Loads what is still missing: the synthesiser with its soundfont, then the
    // sound output. Main thread only. Returns 0 or an error code.
    int Prepare();
    // Lets the sound output go when no device has a track open: its thread
    // would otherwise wake for every period to render silence. The next
    // Prepare makes it again. Main thread only, with no engine lock held.
    void ReleaseOutputIfIdle();

    const std::string& Soundfont() const { return soundfont_; }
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
    // The synthesiser with its soundfont; 0 or an error code.
    int LoadSynth();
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
    std::future<int> loading_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    Output* output_ = nullptr;  // main thread only
    std::vector<std::future<void>> retiring_;
};

// One engine per soundfont and kind, for the life of the process, so the
// soundfont is loaded once however often tracks are opened.
std::shared_ptr<Engine> SharedEngine(const std::string& soundfont, bool live) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, bool>, std::shared_ptr<Engine>> engines;
    std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<Engine>& engine = engines[{soundfont, live}];
    if (!engine) {
        engine = std::make_shared<Engine>(soundfont, live);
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
    if (live_ && output_ == nullptr) {
        auto* made = new Output{this};
        for (const SoundOutput& output : LiveSoundOutputs()) {
            if (output.server_queue_ms > 0) {
                // The client library's own setting for the queue of every
                // stream of the process; a player's own value is kept.
                setenv("PULSE_LATENCY_MSEC", std::to_string(output.server_queue_ms).c_str(), 0);
            }
            if (ApplySoundOutput(settings_, output)) {
                made->driver = new_fluid_audio_driver2(settings_, &Engine::AudioCallback, made);
            }
            if (made->driver != nullptr) {
                ++live_outputs;
                output_ = made;
                break;
            }
        }
        if (output_ == nullptr) {
            delete made;
            return mci::kNoOutputDevice;
        }
    }
    return 0;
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
        if (!live_) {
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
    if (fluid_synth_sfload(synth, soundfont_.c_str(), 1) == FLUID_FAILED) {
        delete_fluid_synth(synth);
        return mci::kSoundfontBroken;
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
    std::vector<std::int16_t> Render(int milliseconds) override;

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

void Engine::ReleaseOutputIfIdle() {
    if (output_ == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(state_mutex);
        if (std::any_of(devices.begin(), devices.end(),
                        [](const FluidSynthDevice* d) { return d->IsOpen(); })) {
            return;
        }
    }
    ReleaseOutput();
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
            } else if (nfx == 0) {
                // Only some outputs have effect buffers: mix the effects into the dry signal.
                float* mixed[4] = {out[0], out[1], out[0], out[1]};
                result = fluid_synth_process(engine->synth_, len, 4, mixed, nout, out);
            } else {
                result = fluid_synth_process(engine->synth_, len, nfx, fx, nout, out);
            }
        });
    } catch (...) {
        // Nothing may unwind through the audio driver.
    }
    return result;
}

int FluidSynthDevice::Open(const std::string& path) {
    Close();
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
        return e;
    }
    {
        std::lock_guard<std::mutex> dispatch(engine_->dispatch_mutex);
        std::lock_guard<std::mutex> lock(engine_->state_mutex);
        midi_ = std::move(midi);
        if (NewPlayer()) {
            playing_ = ended_ = notify_pending_ = false;
            open_ = true;
            return 0;
        }
        midi_ = formats::MidiFile{};
    }
    engine_->ReleaseOutputIfIdle();
    return mci::kSynthesiser;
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
            midi_ = formats::MidiFile{};
            open_ = false;
        }
        if (aborted) {
            Deliver(TMPNotifyValues::nvAborted);
        }
    }
    engine_->ReleaseOutputIfIdle();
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
        engine_->RenderAndDeliver(
            [&] { fluid_synth_write_s16(engine_->Synth(), len, at, 0, 2, at, 1, 2); });
    }
    return samples;
}

}  // namespace

std::unique_ptr<MciDevice> CreateFluidSynthDevice(const std::string& soundfont_path) {
    return std::make_unique<FluidSynthDevice>(SharedEngine(soundfont_path, true));
}

std::unique_ptr<RenderingDevice> CreateFluidSynthRenderer(const std::string& soundfont_path) {
    return std::make_unique<FluidSynthDevice>(SharedEngine(soundfont_path, false));
}

}  // namespace platform
