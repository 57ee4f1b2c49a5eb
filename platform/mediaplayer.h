// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The media player control and the MIDI device behind it. The device speaks a
// small subset of the multimedia command interface the game was written for:
// open, status (position, length), seek to start, play with notification, close,
// and the text of an error code. The program plays through FluidSynth; tests and
// the driver use a device that records what it is asked to do
// (platform/recording_device.h).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "formats/exceptions.h"
#include "formats/framework.h"
#include "platform/controls.h"

namespace formats {
struct FileRead;
enum class MidiError;
}  // namespace formats

namespace platform {

// What a completion notification reports.
enum class TMPNotifyValues { nvSuccessful, nvSuperseded, nvAborted, nvFailure };

// Error codes of the music devices. Where the multimedia interface has a code for
// the failure, that number is used; failures it has no code for are numbered from
// its range for device-specific errors.
namespace mci {
constexpr int kNotOpen = 257;           // a command needs an open track
constexpr int kFileNotFound = 275;      // the file does not exist
constexpr int kNotMidiFile = 296;       // empty, or does not begin like a standard MIDI file
constexpr int kTimeFormat = 336;        // SMPTE time division, which the sequencer cannot play
constexpr int kNoOutputDevice = 343;    // no sound output can be had
constexpr int kFileRead = 348;          // the file exists but cannot be read
constexpr int kBrokenHeader = 512;      // the MThd chunk is malformed
constexpr int kTruncated = 513;         // a chunk or an event runs past the end of the file
constexpr int kBadEvent = 514;          // a track holds bytes that are not a MIDI event
constexpr int kNoEndOfTrack = 515;      // a track does not end with its end-of-track event
constexpr int kZeroLength = 516;        // the track lasts no time at all, so it cannot loop
constexpr int kTooLong = 517;           // the track lasts longer than the sequencer can count
constexpr int kSoundfontMissing = 518;  // the General MIDI soundfont does not exist
constexpr int kSoundfontBroken = 519;   // the soundfont cannot be loaded
constexpr int kSynthesiser = 520;       // the synthesiser cannot be set up
constexpr int kUnsupportedEvent = 521;  // a well-formed event the sequencer cannot play
constexpr int kNotRegularFile = 522;    // a FIFO, device, socket or folder
constexpr int kFileTooLarge = 523;      // larger than any track can be
}  // namespace mci

// The code for a track file that could not be read.
int MciCodeForRead(const formats::FileRead& failure);
// The code for a track file the MIDI reader refused.
int MciCodeForMidi(formats::MidiError error);

// The text for one of the codes above (CP932), or empty for an unknown code. The
// soundfont texts name no file here; the FluidSynth device adds its path.
std::string MciErrorText(int code);

// What the media player raises when its device refuses a command: one of the
// texts above. A handler shows it as it shows every other Exception.
class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EMCIDeviceError"; }
};

class MciDevice {
public:
    virtual ~MciDevice() = default;

    // Called once for every Play that asked for notification: nvSuccessful when
    // the track played to its end, nvSuperseded when a later Play or a seek
    // replaced it, nvAborted when Close stopped it. May be called on any thread
    // (the player hands it to the main thread as a posted message), and must not
    // call back into the device. After Close returns, nothing more is reported
    // for the track it closed.
    using Completion = std::function<void(TMPNotifyValues)>;
    void SetCompletion(Completion completion) {
        std::lock_guard<std::mutex> lock(completion_mutex_);
        completion_ = std::move(completion);
    }

    // Opens the MIDI file at path (already resolved), closing any open track
    // first. Returns 0, or an error code whose text ErrorText gives: the file
    // is missing or unreadable, is not a standard MIDI file, or no sound output
    // can be had. No track is open after a failure.
    virtual int Open(const std::string& path) = 0;
    virtual bool IsOpen() const = 0;
    // Position and length of the open track, in milliseconds. At the end of the
    // track the two are equal.
    virtual std::int64_t Position() = 0;
    virtual std::int64_t Length() = 0;
    // Stops a playing track and goes back to its start.
    virtual int SeekToStart() = 0;
    // Plays from the position to the end and returns at once.
    virtual int Play(bool notify) = 0;
    // Stops and closes; waits until closed. Nothing when no track is open.
    virtual void Close() = 0;
    // The text for an error code; empty when the device has none.
    virtual std::string ErrorText(int code) = 0;  // CP932
    // Called on the main thread every half second while a track is open. A
    // device whose sound output has gone (the sound server stopped or was
    // restarted) makes it again as soon as one can be had, and plays the open
    // track from its start; meanwhile the track stays open, in silence.
    virtual void CheckOutput() {}

protected:
    void Complete(TMPNotifyValues v) {
        std::lock_guard<std::mutex> lock(completion_mutex_);
        if (completion_)
            completion_(v);
    }

private:
    std::mutex completion_mutex_;
    Completion completion_;
};

// The FluidSynth device, with the General MIDI soundfont at soundfont_path; the
// synthesiser and the soundfont's preset table are loaded once, as soon as the
// device is made, and shared by every device of the process; each Open loads
// the instruments its track uses that are not loaded yet. One device plays at
// a time.
std::unique_ptr<MciDevice> CreateFluidSynthDevice(const std::string& soundfont_path);

// The FluidSynth device without a sound output: time passes only while Render
// is called, so a test can play a track deterministically and as fast as the
// machine allows. Completions are reported from inside Render.
class RenderingDevice : public MciDevice {
public:
    static constexpr int kSampleRate = 44100;
    // The synthesiser's output gain, the same for rendering and for playing.
    static constexpr double kMusicGain = 1.6;
    // The voices the synthesiser sounds at most, live or rendering: a note
    // past them takes the voice of the quietest one sounding.
    static constexpr int kVoices = 128;
    // Renders the next milliseconds of the open track (silence when nothing
    // plays) as interleaved 16-bit stereo samples.
    virtual std::vector<std::int16_t> Render(int milliseconds) = 0;
    // The most voices sounding at once at the ends of the blocks of about
    // 23 ms rendered since the track was opened.
    virtual int MostVoices() const = 0;
};
// How the synthesiser takes its soundfont. The program loads the presets of
// the program numbers its tracks use and no others, and loads more when a
// track needs them; the whole file at once is the yardstick tests hold that to.
enum class SoundfontLoading { ProgramsPlayed, Whole };
struct RendererOptions {
    SoundfontLoading loading = SoundfontLoading::ProgramsPlayed;
    // Reverb and chorus, as the live device has them; offline output then
    // depends on what played before.
    bool effects = false;
};
std::unique_ptr<RenderingDevice> CreateFluidSynthRenderer(const std::string& soundfont_path,
                                                          const RendererOptions& options = {});
// What the synthesiser behind those renderers holds now: for each soundfont
// loaded, its presets as bank * 128 + program, in ascending order.
std::vector<std::vector<int>> FluidSynthRendererPresets(const std::string& soundfont_path,
                                                        const RendererOptions& options = {});

// What the live FluidSynth device asks of the sound output, one entry per
// system, tried in order: the desktop's sound server (PulseAudio, or PipeWire
// through its PulseAudio interface), then ALSA where there is none. Background
// music wants a steady stream more than a quick one: a busy machine keeps the
// sound server's client from writing for a tenth of a second and more at a
// time, so a few tenths of a second are kept queued.
struct SoundOutput {
    const char* system;
    int period_frames;  // what the synthesiser renders at a time
    int periods;        // how many of them ALSA keeps queued
    // What the sound server is asked to keep queued; FluidSynth itself would
    // ask it for one period only, and its periods end at 8192 frames.
    int server_queue_ms;
};
const std::vector<SoundOutput>& LiveSoundOutputs();
// Asks the sound server, through its client library's setting in the
// environment, to keep server_queue_ms queued for every stream of the
// process; a player's own setting is kept. Called first in main, before any
// thread is started: setenv is not safe while another thread may read the
// environment, and the toolkit's and the synthesiser's threads do.
void SetUpSoundOutput();
// Whether the synthesiser takes every value above: it keeps its default (a
// period of 64 frames, 1.5 ms) for a value outside the range it allows.
bool SynthesiserTakesLiveSoundOutputs();
// How many sound outputs the live FluidSynth devices hold open now. One is
// made at the first open and let go when no track is open any more, so that a
// program with its music off has no audio thread at all.
int RunningSoundOutputs();

// The soundfont the program uses: Debian's default General MIDI soundfont.
std::string DefaultSoundfontPath();

// The invisible player control on the main window. One open track at most.
// The device must outlive the player, or be replaced with SetDevice first.
class TMediaPlayer : public TWinControl {
public:
    TMediaPlayer(TForm* owner, std::string name);
    ~TMediaPlayer() override;
    const char* ClassName() const override { return "TMediaPlayer"; }
    void Paint(TBitmap&) override {}

    // The device this player drives; the program and the driver choose it. A
    // track open on the previous device is closed.
    void SetDevice(MciDevice* device);

    std::string FileName;  // the name the next Open uses, as built (CP932)
    bool Notify = false;   // whether the next command asks for notification
    TMPNotifyValues NotifyValue() const { return notify_value_; }
    TNotifyEvent OnNotify;

    // Closes an open track first, then opens FileName (found without regard
    // to letter case). Raises EMCIDeviceError with the device's text for the
    // error, or "原因不明のｴﾗｰ" when it has none.
    void Open();
    // Raises EMCIDeviceError "MCI ﾃﾞﾊﾞｲｽがありません" when no track is open.
    // At the end of the track it first rewinds to the start.
    void Play();
    // Never reports an error.
    void Close();

private:
    // What the device's completions need of the player, kept apart so that a
    // completion still under way on another thread, or already posted, finds out
    // that the player is gone instead of touching it.
    struct Link {
        TMediaPlayer* player = nullptr;
        TApplication* app = nullptr;
        std::atomic<bool> alive{true};
        // Counts the tracks closed: a completion produced for an earlier track
        // cannot be a success any more by the time it is handled.
        std::atomic<std::uint64_t> generation{0};
    };
    static void PostNotification(const std::shared_ptr<Link>& link, TMPNotifyValues v,
                                 std::uint64_t generation);
    void Notified(TMPNotifyValues v);
    bool TakeNotify();

    MciDevice* device_ = nullptr;
    // Runs while a track is open, so that music lost with the sound output
    // comes back by itself, with no step of the game's needed (CheckOutput).
    std::unique_ptr<TTimer> output_check_;
    TMPNotifyValues notify_value_ = TMPNotifyValues::nvSuccessful;
    std::shared_ptr<Link> link_;
    // Set once the sound output itself has failed (no output device, no
    // soundfont): that is told once, and the game then plays on in silence
    // instead of repeating it at every change of track.
    bool output_unavailable_ = false;
};

}  // namespace platform
