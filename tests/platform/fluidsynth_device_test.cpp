// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The FluidSynth device, rendered offline: which files it opens and which it
// refuses with what error, the length it works out from the tempo map, the end
// of a track reported when it is reached, sound while playing and silence after
// a stop, the notifications it gives, and the instruments of the tracks alone
// sounding as the whole soundfont does.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "formats/files.h"
#include "formats/midi.h"
#include "formats/soundfont.h"
#include "formats/text.h"
#include "platform/framework.h"
#include "platform/mediaplayer.h"
#include "tests/support/TestApp.h"
#include "tests/support/Threads.h"

namespace {

using V = TMPNotifyValues;

const std::string kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
const std::string kMidiDir = std::string(VELMORA_TESTDATA_DIR) + "/midi/";

// ---- Standard MIDI files made of a few bytes

std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}
std::string U32(std::uint32_t v) {
    return B({int(v >> 24 & 0xFF), int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)});
}
std::string U16(std::uint32_t v) {
    return B({int(v >> 8 & 0xFF), int(v & 0xFF)});
}
std::string Chunk(const std::string& id, const std::string& body) {
    return id + U32(static_cast<std::uint32_t>(body.size())) + body;
}
std::string Header(int format, int tracks, int division) {
    return Chunk("MThd", U16(format) + U16(tracks) + U16(division));
}
std::string Track(const std::string& events) {
    return Chunk("MTrk", events);
}
// At 96 ticks per quarter note and the default 120 beats per minute, a quarter
// note lasts 500 ms.
std::string Single(const std::string& events) {
    return Header(0, 1, 96) + Track(events);
}
const std::string kEnd = B({0x00, 0xFF, 0x2F, 0x00});
// C5 for one quarter note.
const std::string kNote = B({0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x40});
std::string Tempo(int delta, std::uint32_t us_per_quarter) {
    return B({delta, 0xFF, 0x51, 0x03}) + U32(us_per_quarter).substr(1);
}

// ---- The device under test, with its completions recorded

struct Rendered {
    std::unique_ptr<platform::RenderingDevice> device;
    std::vector<V> completions;
    std::int64_t rendered_ms = 0;

    explicit Rendered(const std::string& soundfont = kSoundfont,
                      const platform::RendererOptions& options = {})
        : device(platform::CreateFluidSynthRenderer(soundfont, options)) {
        device->SetCompletion([this](V v) { completions.push_back(v); });
    }
    std::vector<std::int16_t> Render(int ms) {
        rendered_ms += ms;
        return device->Render(ms);
    }
    // Renders in steps of step_ms until a completion arrives or limit_ms have
    // passed; returns the time rendered when it arrived, or -1.
    std::int64_t RenderUntilCompletion(std::int64_t limit_ms, int step_ms = 5) {
        const std::size_t before = completions.size();
        const std::int64_t start = rendered_ms;
        while (rendered_ms - start < limit_ms) {
            Render(step_ms);
            if (completions.size() > before) {
                return rendered_ms - start;
            }
        }
        return -1;
    }
};

int Peak(const std::vector<std::int16_t>& samples, std::size_t from = 0,
         std::size_t to = std::string::npos) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i) {
        peak = std::max(peak, std::abs(int{samples[i]}));
    }
    return peak;
}
// The s16 output is dithered: silence is a sample or two of noise.
constexpr int kSilence = 2;
constexpr int kAudible = 300;
// The synthesiser's player rounds time to the nearest tick, so the end may come
// half a tick early; it moves in blocks of 64 samples, and the end is seen in
// the render step in which it falls.
constexpr int kEndSlackMs = 10;
// Samples per channel in the first 20 ms.
constexpr std::size_t kFirstMs = platform::RenderingDevice::kSampleRate / 50;

TEST(FluidSynthDevice, RefusesMalformedFilesWithAClearError) {
    struct Case {
        const char* name;
        std::string bytes;
        int code;
    };
    const std::string note_end = kNote + kEnd;
    const std::string many_ticks = B({0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00});
    const std::vector<Case> cases = {
        {"empty file", "", platform::mci::kNotMidiFile},
        {"text", "not a midi file", platform::mci::kNotMidiFile},
        {"RIFF wrapper", std::string("RIFF\0\0\0\0RMID", 12), platform::mci::kNotMidiFile},
        {"header cut short", std::string("MThd\0\0\0\6\0\0", 10), platform::mci::kTruncated},
        {"header too short", Chunk("MThd", B({0, 0, 0, 1})) + Track(note_end),
         platform::mci::kBrokenHeader},
        {"header longer than the file", "MThd" + U32(100) + U16(0) + U16(1) + U16(96),
         platform::mci::kTruncated},
        {"format 3", Header(3, 1, 96) + Track(note_end), platform::mci::kBrokenHeader},
        {"no tracks", Header(0, 0, 96), platform::mci::kBrokenHeader},
        {"division 0", Header(0, 1, 0) + Track(note_end), platform::mci::kBrokenHeader},
        {"SMPTE division", Header(0, 1, 0xE728) + Track(note_end), platform::mci::kTimeFormat},
        {"track longer than the file", Header(0, 1, 96) + "MTrk" + U32(100) + note_end,
         platform::mci::kTruncated},
        {"fewer tracks than the header says", Header(1, 2, 96) + Track(note_end),
         platform::mci::kTruncated},
        {"no end of track", Single(kNote), platform::mci::kNoEndOfTrack},
        {"event cut off by the end of the track", Single(kNote + B({0x00, 0x90, 0x3C})),
         platform::mci::kTruncated},
        {"data byte with no status before it", Single(B({0x00, 0x3C, 0x64}) + kEnd),
         platform::mci::kBadEvent},
        {"status byte where data belongs", Single(B({0x00, 0x90, 0x3C, 0x90, 0x00}) + kEnd),
         platform::mci::kBadEvent},
        {"system common message", Single(kNote + B({0x00, 0xF4}) + kEnd), platform::mci::kBadEvent},
        {"real-time message", Single(kNote + B({0x00, 0xF8}) + kEnd), platform::mci::kBadEvent},
        {"running status across a meta event",
         Single(B({0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x01, 0x01, 'x', 0x60, 0x3C, 0x00}) + kEnd),
         platform::mci::kBadEvent},
        {"running status across system exclusive",
         Single(B({0x00, 0x90, 0x3C, 0x64, 0x00, 0xF0, 0x01, 0xF7, 0x60, 0x3C, 0x00}) + kEnd),
         platform::mci::kBadEvent},
        {"delta time of five bytes", Single(B({0x80, 0x80, 0x80, 0x80, 0x00}) + note_end),
         platform::mci::kBadEvent},
        {"escaped data, which the player cannot read",
         Single(kNote + B({0x00, 0xF7, 0x01, 0x7F}) + kEnd), platform::mci::kUnsupportedEvent},
        {"system exclusive longer than the track", Single(B({0x00, 0xF0, 0x10, 0x01})),
         platform::mci::kTruncated},
        {"tempo of two bytes", Single(B({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}) + note_end),
         platform::mci::kBadEvent},
        {"tempo zero", Single(Tempo(0, 0) + note_end), platform::mci::kBadEvent},
        {"end of track with data", Single(kNote + B({0x00, 0xFF, 0x2F, 0x01, 0x00})),
         platform::mci::kBadEvent},
        {"time signature of three bytes",
         Single(B({0x00, 0xFF, 0x58, 0x03, 0x04, 0x02, 0x18}) + note_end),
         platform::mci::kBadEvent},
        {"only an end of track", Single(kEnd), platform::mci::kZeroLength},
        {"longer than a day",
         Header(0, 1, 1) +
             Track(Tempo(0, 0xFFFFFF) + B({0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00})),
         platform::mci::kTooLong},
        {"more ticks than the player counts",
         Single(many_ticks + many_ticks + many_ticks + many_ticks + many_ticks + kEnd),
         platform::mci::kTooLong},
    };
    test::TempDir dir;
    Rendered r;
    for (const Case& c : cases) {
        const std::string path = dir.Write("case.mid", c.bytes);
        EXPECT_EQ(r.device->Open(path), c.code) << c.name;
        EXPECT_FALSE(r.device->IsOpen()) << c.name;
        EXPECT_EQ(r.device->ErrorText(c.code), platform::MciErrorText(c.code)) << c.name;
    }
    EXPECT_EQ(r.device->Open(dir.Path() + "/none.mid"), platform::mci::kFileNotFound);
    EXPECT_EQ(r.device->Open(dir.Path()), platform::mci::kNotRegularFile);
    EXPECT_TRUE(r.completions.empty());
}

TEST(FluidSynthDevice, LengthFollowsTheTempoMapAndTheEndComesThen) {
    struct Case {
        const char* name;
        std::string bytes;
        std::int64_t length_ms;
    };
    const std::string note_end = kNote + kEnd;
    const std::vector<Case> cases = {
        {"a quarter note at the default tempo", Single(note_end), 500},
        {"running status inside the track",
         Single(B({0x00, 0x90, 0x3C, 0x64, 0x60, 0x3C, 0x00}) + kEnd), 500},
        {"silence after the last note counts", Single(kNote + B({0x81, 0x40, 0xFF, 0x2F, 0x00})),
         1500},
        {"tempo changes inside the track",
         Single(Tempo(0, 250000) + kNote + Tempo(0, 1000000) + B({0x60, 0xFF, 0x2F, 0x00})),
         250 + 1000},
        {"a tempo track sets the pace of the others; the longest track wins",
         Header(1, 2, 96) + Track(Tempo(0, 1000000) + kEnd) +
             Track(kNote + B({0x60, 0xFF, 0x2F, 0x00})),
         2000},
        {"other chunks and bytes after the last track are skipped",
         Header(0, 1, 96) + Chunk("Junk", "abc") + Track(note_end) + "xyz", 500},
        {"a header longer than six bytes",
         "MThd" + U32(8) + U16(0) + U16(1) + U16(96) + U16(0) + Track(note_end), 500},
        {"system exclusive and text before the note",
         Single(
             B({0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0xFF, 0x01, 0x02, 'h', 'i'}) +
             note_end),
         500},
    };
    test::TempDir dir;
    Rendered r;
    for (const Case& c : cases) {
        const std::string path = dir.Write("case.mid", c.bytes);
        ASSERT_EQ(r.device->Open(path), 0) << c.name;
        EXPECT_EQ(r.device->Length(), c.length_ms) << c.name;
        EXPECT_EQ(r.device->Position(), 0) << c.name;
        r.device->Play(true);
        const std::int64_t end = r.RenderUntilCompletion(c.length_ms + 1000);
        EXPECT_NEAR(end, c.length_ms, kEndSlackMs) << c.name;
        EXPECT_EQ(r.completions, std::vector<V>{V::nvSuccessful}) << c.name;
        EXPECT_EQ(r.device->Position(), r.device->Length()) << c.name;
        r.device->Close();
        r.completions.clear();
    }
}

TEST(FluidSynthDevice, PositionAdvancesWithTheSoundRendered) {
    Rendered r;
    ASSERT_EQ(r.device->Open(kMidiDir + "test-track-length.mid"), 0);
    ASSERT_EQ(r.device->Length(), 1500);
    // Nothing moves before the play.
    r.Render(300);
    EXPECT_EQ(r.device->Position(), 0);
    r.device->Play(false);
    r.Render(750);
    EXPECT_NEAR(r.device->Position(), 750, kEndSlackMs);
    // Without notification the end is still reached, and reported to nobody.
    r.Render(1000);
    EXPECT_EQ(r.device->Position(), 1500);
    EXPECT_TRUE(r.completions.empty());
}

TEST(FluidSynthDevice, TheTestSuiteFilesOpenOrFailAsExpected) {
    struct Case {
        const char* file;
        int code;
        std::int64_t length_ms;
    };
    for (const Case& c : {
             Case{"test-c-major-scale.mid", 0, 4000},
             Case{"test-track-length.mid", 0, 1500},
             // One stray byte after the only track does no harm.
             Case{"test-corrupt-file-extra-byte.mid", 0, 4000},
             Case{"test-non-midi-track.mid", 0, 4000},
             Case{"test-corrupt-file-missing-byte.mid", platform::mci::kTruncated, 0},
             Case{"test-empty-file.mid", platform::mci::kNotMidiFile, 0},
             Case{"test-not-a-midi-file.mid", platform::mci::kNotMidiFile, 0},
             Case{"test-empty.mid", platform::mci::kZeroLength, 0},
             Case{"test-illegal-message-all.mid", platform::mci::kBadEvent, 0},
             Case{"test-illegal-message-f4.mid", platform::mci::kBadEvent, 0},
             Case{"test-running-status-metaevent.mid", platform::mci::kBadEvent, 0},
         }) {
        Rendered r;
        EXPECT_EQ(r.device->Open(kMidiDir + c.file), c.code) << c.file;
        EXPECT_EQ(r.device->Length(), c.length_ms) << c.file;
    }
}

// Every file the device accepts must be one the synthesiser plays to the end the
// device worked out; every file it refuses must say why.
TEST(FluidSynthDevice, EveryAcceptedTestSuiteFilePlaysToItsEnd) {
    Rendered r;
    int played = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kMidiDir)) {
        const std::string path = entry.path().string();
        if (entry.path().extension() != ".mid") {
            continue;
        }
        const int code = r.device->Open(path);
        if (code != 0) {
            EXPECT_FALSE(formats::Utf8FromCp932(r.device->ErrorText(code)).empty()) << path;
            continue;
        }
        const std::int64_t length = r.device->Length();
        if (length > 30000) {
            // The long sound-set files only show that they start.
            r.device->Play(true);
            EXPECT_GT(Peak(r.Render(3000)), kAudible) << path;
            r.device->Close();
            EXPECT_EQ(r.completions, std::vector<V>{V::nvAborted}) << path;
        } else {
            r.device->Play(true);
            const std::int64_t end = r.RenderUntilCompletion(length + 4000, 20);
            EXPECT_NEAR(end, length, 20 + kEndSlackMs) << path;
            r.device->Close();
            EXPECT_EQ(r.completions, std::vector<V>{V::nvSuccessful}) << path;
        }
        r.completions.clear();
        ++played;
    }
    // The folder holds several dozen playable files; finding none means it is missing.
    EXPECT_GT(played, 0) << kMidiDir;
}

TEST(FluidSynthDevice, SoundsWhilePlayingAndFallsSilentWhenStopped) {
    Rendered r;
    ASSERT_EQ(r.device->Open(kMidiDir + "test-c-major-scale.mid"), 0);
    // (The start may still hold the fade of whatever an earlier test stopped.)
    EXPECT_LE(Peak(r.Render(200), kFirstMs * 2), kSilence) << "sound before the play";
    r.device->Play(true);
    // Eight quarter notes: every half second of the scale has its note.
    const std::vector<std::int16_t> scale = r.Render(4000 + kEndSlackMs);
    const std::size_t half_second = platform::RenderingDevice::kSampleRate / 2 * 2;
    for (std::size_t part = 0; part < 8; ++part) {
        EXPECT_GT(Peak(scale, part * half_second, (part + 1) * half_second), kAudible) << part;
    }
    EXPECT_EQ(r.completions, std::vector<V>{V::nvSuccessful});

    // A seek in the middle of a note releases it: the note dies away.
    r.device->SeekToStart();
    r.device->Play(true);
    r.Render(100);
    r.device->SeekToStart();
    const std::vector<std::int16_t> after_seek = r.Render(2000);
    EXPECT_LE(Peak(after_seek, after_seek.size() / 2), kSilence);
    EXPECT_EQ(r.device->Position(), 0);

    // Closing in the middle of a note silences it at once: what the synthesiser
    // had already rendered ahead fades within the first few milliseconds.
    r.device->Play(true);
    EXPECT_GT(Peak(r.Render(100)), kAudible);
    r.device->Close();
    EXPECT_LE(Peak(r.Render(100), kFirstMs * 2), kSilence);
    EXPECT_EQ(r.completions, (std::vector<V>{V::nvSuccessful, V::nvSuperseded, V::nvAborted}));
}

TEST(FluidSynthDevice, NotificationsFollowTheCommands) {
    struct Case {
        const char* name;
        std::function<void(Rendered&)> act;
        std::vector<V> completions;
    };
    const std::vector<Case> cases = {
        {"a later play supersedes the pending one",
         [](Rendered& r) {
             r.device->Play(true);
             r.Render(100);
             r.device->Play(true);
             r.RenderUntilCompletion(3000);
         },
         {V::nvSuperseded, V::nvSuccessful}},
        {"a seek supersedes it",
         [](Rendered& r) {
             r.device->Play(true);
             r.device->SeekToStart();
         },
         {V::nvSuperseded}},
        {"a close aborts it",
         [](Rendered& r) {
             r.device->Play(true);
             r.Render(100);
             r.device->Close();
         },
         {V::nvAborted}},
        {"a play at the end ends at once",
         [](Rendered& r) {
             r.device->Play(false);
             r.Render(2000);
             r.device->Play(true);
         },
         {V::nvSuccessful}},
        {"a close after the end has nothing to report",
         [](Rendered& r) {
             r.device->Play(true);
             r.Render(2000);
             r.device->Close();
             r.device->Close();
         },
         {V::nvSuccessful}},
        {"a track that is reopened starts afresh",
         [](Rendered& r) {
             r.device->Play(true);
             r.Render(1000);
             ASSERT_EQ(r.device->Open(kMidiDir + "test-track-length.mid"), 0);
             EXPECT_EQ(r.device->Position(), 0);
             r.device->Play(true);
             const std::int64_t end = r.RenderUntilCompletion(3000);
             EXPECT_NEAR(end, 1500, kEndSlackMs);
         },
         {V::nvAborted, V::nvSuccessful}},
    };
    for (const Case& c : cases) {
        Rendered r;
        ASSERT_EQ(r.device->Open(kMidiDir + "test-track-length.mid"), 0);
        c.act(r);
        EXPECT_EQ(r.completions, c.completions) << c.name;
    }
    Rendered r;
    EXPECT_EQ(r.device->Play(true), platform::mci::kNotOpen);
    EXPECT_EQ(r.device->SeekToStart(), platform::mci::kNotOpen);
    r.device->Close();
    EXPECT_TRUE(r.completions.empty());
}

TEST(FluidSynthDevice, ThePlayerLoopsATrackWithoutAGap) {
    test::TestApp t;
    TForm form(t.app);
    TMediaPlayer player(&form, "BGM");
    Rendered r;
    player.SetDevice(r.device.get());
    int ends = 0;
    player.OnNotify = [&](TObject*) {
        if (player.NotifyValue() == V::nvSuccessful) {
            ++ends;
            player.Notify = true;
            player.Play();
        }
    };
    player.FileName = kMidiDir + "test-track-length.mid";
    player.Open();
    player.Notify = true;
    player.Play();
    // The track is one half note of C5 and a second of silence.
    std::vector<std::int16_t> rendered;
    for (int step = 0; step < 310; ++step) {
        const std::vector<std::int16_t> block = r.Render(10);
        rendered.insert(rendered.end(), block.begin(), block.end());
        t.Settle();
    }
    EXPECT_EQ(ends, 2);
    const auto at = [](int ms) { return static_cast<std::size_t>(ms) * 441 / 10 * 2; };
    // The note is heard at the start of each round, silence before each restart.
    for (int round_start : {0, 1500, 3000}) {
        EXPECT_GT(Peak(rendered, at(round_start), at(round_start + 100)), kAudible) << round_start;
    }
    EXPECT_LE(Peak(rendered, at(1400), at(1500)), kSilence);
    EXPECT_TRUE(t.dialogs.boxes.empty());
}

TEST(FluidSynthDevice, ASoundfontThatCannotBeHadIsAnOpenFailureNamingIt) {
    test::TempDir dir;
    const std::string junk = dir.Write("junk.sf2", "RIFF\x04\0\0\0sfbk");
    const std::string missing = dir.Path() + "/none.sf2";
    // The real soundfont cut short, and with its preset table's name spoilt:
    // no subset is made of either, and the synthesiser refuses both whole.
    const std::vector<std::uint8_t> real = formats::ReadFileBytes(kSoundfont);
    const std::string whole(real.begin(), real.end());
    const std::string cut = dir.Write("cut.sf2", whole.substr(0, whole.size() / 2));
    std::string spoilt_table = whole;
    spoilt_table.replace(spoilt_table.find("phdr"), 4, "phdx");
    const std::string spoilt = dir.Write("spoilt.sf2", spoilt_table);
    struct Case {
        std::string soundfont;
        int code;
        const char* words;
    };
    for (const Case& c : {Case{missing, platform::mci::kSoundfontMissing, "が見つかりません"},
                          Case{junk, platform::mci::kSoundfontBroken, "を読み込めません"},
                          Case{cut, platform::mci::kSoundfontBroken, "を読み込めません"},
                          Case{spoilt, platform::mci::kSoundfontBroken, "を読み込めません"}}) {
        Rendered r(c.soundfont);
        // A missing track is still told as such.
        EXPECT_EQ(r.device->Open(dir.Path() + "/none.mid"), platform::mci::kFileNotFound);
        EXPECT_EQ(r.device->Open(kMidiDir + "test-c-major-scale.mid"), c.code);
        EXPECT_FALSE(r.device->IsOpen());
        const std::string text = formats::Utf8FromCp932(r.device->ErrorText(c.code));
        EXPECT_NE(text.find(c.soundfont), std::string::npos) << text;
        EXPECT_NE(text.find(c.words), std::string::npos) << text;
    }
}

// ---- Only the instruments the tracks use, sounding as the whole soundfont

// The demo story's tracks, and files of the suite with drums, bank selects,
// drum-part and mode messages and many programs.
std::vector<std::string> TracksWithTheirInstruments() {
    std::vector<std::string> files;
    for (int t = 0; t < 5; ++t) {
        files.push_back(std::string(VELMORA_BINARY_DIR) + "/game/RVMUS0" + std::to_string(t) +
                        ".mid");
    }
    for (const char* name :
         {"test-all-gm-percussion.mid", "test-control-00-20-bank-select.mid",
          "test-sysex-gs-40-1x-15-drum-part-change.mid", "test-gs-doggy-01-00-7b.mid",
          "test-xg-doggy-7e-00-00-54.mid", "test-gm2-doggy-79-01-7b.mid",
          "test-multichannel-chords-3.mid", "test-all-gm-sounds.mid"}) {
        files.push_back(kMidiDir + name);
    }
    return files;
}

// Synthesisers of their own, which no other test has rendered with (the
// output's dither moves on with every sample rendered): the soundfont under a
// name of this test's.
std::string FreshSoundfontName(const test::TempDir& dir) {
    const std::string link = dir.Path() + "/TimGM6mb.sf2";
    std::filesystem::create_symlink(kSoundfont, link);
    return link;
}

std::vector<formats::SoundfontPreset> SoundfontPresets(const std::string& path) {
    const std::vector<std::uint8_t> bytes = formats::ReadFileBytes(path);
    const std::optional<formats::SoundfontIndex> index = formats::ReadSoundfontIndex(
        [&](std::uint64_t offset, void* out, std::size_t size) {
            if (offset > bytes.size() || size > bytes.size() - offset) {
                return false;
            }
            std::memcpy(out, bytes.data() + offset, size);
            return true;
        },
        bytes.size());
    return index ? formats::SoundfontPresets(*index) : std::vector<formats::SoundfontPreset>{};
}

// Where two renders first differ, or -1.
std::ptrdiff_t FirstDifference(const std::vector<std::int16_t>& a,
                               const std::vector<std::int16_t>& b) {
    const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return x == a.end() && y == b.end() ? -1 : x - a.begin();
}

// Each track opened in the middle of the last on one device, as the game
// switches them, so that each needs presets the one before did not load; the
// last file has every program.
TEST(FluidSynthDevice, TheTracksInstrumentsAloneSoundAsTheWholeSoundfontSampleForSample) {
    for (bool effects : {false, true}) {
        test::TempDir dir;
        const std::string soundfont = FreshSoundfontName(dir);
        const platform::RendererOptions whole_options{platform::SoundfontLoading::Whole, effects};
        const platform::RendererOptions subset_options{platform::SoundfontLoading::ProgramsPlayed,
                                                       effects};
        Rendered whole(soundfont, whole_options);
        Rendered subset(soundfont, subset_options);
        const std::vector<formats::SoundfontPreset> all = SoundfontPresets(soundfont);
        ASSERT_GT(all.size(), 128u);
        // Until a track is opened the synthesiser holds no instrument at all.
        EXPECT_TRUE(platform::FluidSynthRendererPresets(soundfont, subset_options).empty());
        for (const std::string& file : TracksWithTheirInstruments()) {
            SCOPED_TRACE(file + (effects ? " with reverb and chorus" : ""));
            ASSERT_EQ(whole.device->Open(file), 0);
            // The last track's instruments are freed at once, leaving the
            // synthesiser no thread to retry on while it waits to render.
            const long threads = test::ThreadsOfThisProcess();
            ASSERT_EQ(subset.device->Open(file), 0);
            EXPECT_LE(test::ThreadsOfThisProcess(), threads);
            whole.device->Play(false);
            subset.device->Play(false);
            const std::vector<std::int16_t> expected = whole.Render(6000);
            const std::vector<std::int16_t> got = subset.Render(6000);
            EXPECT_GT(Peak(expected), kAudible);
            EXPECT_EQ(FirstDifference(expected, got), -1);
            // What played were this track's presets alone: the last track's
            // went before they loaded.
            const std::vector<std::uint8_t> bytes = formats::ReadFileBytes(file);
            formats::MidiFile midi;
            ASSERT_EQ(formats::ReadMidiFile(bytes.data(), bytes.size(), midi),
                      formats::MidiError::None);
            const std::bitset<128>& programs = midi.programs;
            std::vector<int> wanted;
            for (const formats::SoundfontPreset& p : all) {
                if (p.program == 0 || programs[p.program]) {
                    wanted.push_back(p.bank * 128 + p.program);
                }
            }
            std::sort(wanted.begin(), wanted.end());
            // Each program's presets in one of the subsets loaded, none twice.
            std::vector<int> loaded;
            std::set<int> programs_seen;
            for (const std::vector<int>& soundfont :
                 platform::FluidSynthRendererPresets(soundfont, subset_options)) {
                std::set<int> own;
                for (int preset : soundfont) {
                    own.insert(preset % 128);
                }
                for (int program : own) {
                    EXPECT_TRUE(programs_seen.insert(program).second) << "program " << program;
                }
                loaded.insert(loaded.end(), soundfont.begin(), soundfont.end());
            }
            std::sort(loaded.begin(), loaded.end());
            EXPECT_EQ(loaded, wanted);
        }
        EXPECT_EQ(platform::FluidSynthRendererPresets(soundfont, whole_options).at(0).size(),
                  all.size());
    }
}

// The sound output may or may not exist where the tests run; either way the
// open says what happened, and the libraries print nothing.
TEST(FluidSynthDevice, TheLiveDeviceOpensOrSaysThereIsNoOutput) {
    std::unique_ptr<platform::MciDevice> device = platform::CreateFluidSynthDevice(kSoundfont);
    std::vector<V> completions;
    device->SetCompletion([&](V v) { completions.push_back(v); });
    testing::internal::CaptureStderr();
    const int code = device->Open(kMidiDir + "test-c-major-scale.mid");
    const int again = device->Open(kMidiDir + "test-c-major-scale.mid");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "");
    EXPECT_EQ(again, code);
    if (code == 0) {
        EXPECT_EQ(device->Length(), 4000);
        device->Play(true);
        device->Close();
        EXPECT_EQ(completions, std::vector<V>{V::nvAborted});
    } else {
        EXPECT_EQ(code, platform::mci::kNoOutputDevice);
        EXPECT_FALSE(device->IsOpen());
        EXPECT_EQ(device->ErrorText(code), platform::MciErrorText(platform::mci::kNoOutputDevice));
    }
    EXPECT_EQ(device->Open(kMidiDir + "none.mid"), platform::mci::kFileNotFound);
}

// An environment variable set for one test and put back after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// With the music off no track is open, and the live device must then hold no
// sound output: its thread would wake for every period to render silence. The
// next open makes one again, and the track plays through it to its end. ALSA's
// null device stands in for a sound card, with no sound server to find.
TEST(FluidSynthDevice, TheLiveOutputIsLetGoWhileNoTrackIsOpenAndMadeAgainForTheNext) {
    test::TempDir dir;
    const ScopedEnv alsa("ALSA_CONFIG_PATH",
                         dir.Write("alsa.conf", "pcm.!default { type null }\n"));
    const ScopedEnv pulse("PULSE_SERVER", "unix:" + dir.Path() + "/no-server");
    const std::string track = dir.Write("note.mid", Single(kNote + kEnd));

    std::unique_ptr<platform::MciDevice> device = platform::CreateFluidSynthDevice(kSoundfont);
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<V> completions;
    device->SetCompletion([&](V v) {
        std::lock_guard<std::mutex> lock(mutex);
        completions.push_back(v);
        arrived.notify_all();
    });
    // An earlier test's output may still be on its way out.
    EXPECT_TRUE(test::Eventually([] { return platform::RunningSoundOutputs() == 0; }));
    long threads_closed = -1;
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(device->Open(track), 0) << round;
        EXPECT_EQ(platform::RunningSoundOutputs(), 1) << round;  // made at once, not lazily
        if (threads_closed >= 0) {
            EXPECT_GT(test::ThreadsOfThisProcess(), threads_closed) << round;
        }
        ASSERT_EQ(device->Play(true), 0);
        {
            // The end of the track is found by the audio thread alone.
            std::unique_lock<std::mutex> lock(mutex);
            EXPECT_TRUE(arrived.wait_for(lock, std::chrono::seconds(20), [&] {
                return completions.size() == round + 1u;
            })) << round;
            EXPECT_EQ(completions.back(), V::nvSuccessful) << round;
        }
        if (round == 1) {
            // A track opened in place of this one keeps one output, not two.
            ASSERT_EQ(device->Open(track), 0);
            EXPECT_TRUE(test::Eventually([] { return platform::RunningSoundOutputs() == 1; }));
        }
        device->Close();
        EXPECT_TRUE(test::Eventually([] { return platform::RunningSoundOutputs() == 0; })) << round;
        if (threads_closed < 0) {
            threads_closed = test::ThreadsOfThisProcess();
        }
        EXPECT_EQ(test::ThreadsOfThisProcess(), threads_closed)
            << round << ": an audio thread is left";
    }
    // A failed open holds nothing either.
    EXPECT_EQ(device->Open(dir.Path() + "/none.mid"), platform::mci::kFileNotFound);
    EXPECT_EQ(platform::RunningSoundOutputs(), 0);
    device.reset();
    EXPECT_EQ(completions.size(), 3u);
}

// A sound server of the test's own, with a null sink that takes the sound at
// a sound card's pace, on a socket the test names; killed as a crash kills it.
class SoundServer {
public:
    explicit SoundServer(const std::string& dir) : dir_(dir) {
        mkdir((dir_ + "/run").c_str(), 0700);
        std::ofstream(dir_ + "/server.pa")
            << "load-module module-null-sink sink_name=velmora_test\n"
               "set-default-sink velmora_test\n"
               "load-module module-native-protocol-unix auth-anonymous=1 socket="
            << Socket() << "\n";
    }
    ~SoundServer() { Kill(); }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    std::string Socket() const { return dir_ + "/native"; }
    bool Start() {
        std::vector<std::string> env = {"HOME=" + dir_, "XDG_RUNTIME_DIR=" + dir_ + "/run",
                                        "XDG_CONFIG_HOME=" + dir_ + "/config",
                                        "PATH=/usr/bin:/bin"};
        std::vector<std::string> args = {"/usr/bin/pulseaudio",
                                         "-n",
                                         "-F",
                                         dir_ + "/server.pa",
                                         "--daemonize=no",
                                         "--exit-idle-time=-1",
                                         "--use-pid-file=no",
                                         "--log-target=stderr"};
        std::vector<char*> argv, envp;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        const std::string log = dir_ + "/server.log";
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            dup2(fd, 1);
            dup2(fd, 2);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        struct stat st {};
        return pid_ > 0 && test::Eventually([&] { return stat(Socket().c_str(), &st) == 0; });
    }
    // A server stopped without going away: its clients' connections wait.
    void Pause(bool paused) { kill(pid_, paused ? SIGSTOP : SIGCONT); }
    void Kill() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            unlink(Socket().c_str());
        }
    }

private:
    std::string dir_;
    pid_t pid_ = -1;
};

// The live device playing through a sound server of the test's own, with no
// ALSA device to fall back on: the sound goes to the server or nowhere.
class ThroughASoundServer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start()) << "pulseaudio comes with scripts/setup";
        alsa.emplace("ALSA_CONFIG_PATH", dir.Write("alsa.conf", ""));
        pulse.emplace("PULSE_SERVER", "unix:" + server.Socket());
        device = platform::CreateFluidSynthDevice(kSoundfont);
    }
    // C5 held for ten seconds.
    std::string LongTrack() const {
        return dir.Write("long.mid",
                         Single(B({0x00, 0x90, 0x3C, 0x64, 0x8F, 0x00, 0x80, 0x3C, 0x40}) + kEnd));
    }

    test::TempDir dir;
    SoundServer server{dir.Path()};
    std::optional<ScopedEnv> alsa, pulse;
    std::unique_ptr<platform::MciDevice> device;
};

// The sound server goes away while a track plays and comes back: the output
// FluidSynth had ends its thread, and the device, checked as the player checks
// it every half second, makes a new one once the server is there again and
// plays the track from its start, with nothing asked of the game.
TEST_F(ThroughASoundServer, TheMusicComesBackByItselfWhenTheSoundServerDoes) {
    const std::string track = LongTrack();
    std::mutex mutex;  // completions come from the audio thread
    std::vector<V> completions;
    device->SetCompletion([&](V v) {
        std::lock_guard<std::mutex> lock(mutex);
        completions.push_back(v);
    });
    int opened = -1;
    ASSERT_TRUE(test::Eventually([&] { return (opened = device->Open(track)) == 0; })) << opened;
    ASSERT_EQ(device->Play(true), 0);
    // Checked as the player's timer does, while the test waits for cond.
    auto checking = [&](const std::function<bool()>& cond, int ms) {
        for (int waited = 0; waited < ms; waited += 100) {
            device->CheckOutput();
            if (cond()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };
    ASSERT_TRUE(checking([&] { return device->Position() >= 600; }, 5000));

    server.Kill();
    // Nothing renders without the output; the track stays open in silence.
    ASSERT_TRUE(checking([] { return platform::RunningSoundOutputs() == 0; }, 5000))
        << "the lost output is let go";
    const std::int64_t stopped = device->Position();
    EXPECT_FALSE(checking([&] { return device->Position() != stopped; }, 500));
    EXPECT_TRUE(device->IsOpen());
    // A track opened now, as at a change of scene, waits for the sound too:
    // only a machine that never had a sound output fails to open one.
    ASSERT_EQ(device->Open(track), 0);
    ASSERT_EQ(device->Play(true), 0);
    EXPECT_FALSE(checking([&] { return device->Position() != 0; }, 500));

    ASSERT_TRUE(server.Start());
    const auto back = std::chrono::steady_clock::now();
    std::int64_t again = -1;
    EXPECT_TRUE(checking(
        [&] {
            again = device->Position();
            return again > 0 && again < stopped;
        },
        3000))
        << "from its start: " << again << " ms, " << stopped << " ms when the sound went";
    // Half a second at most of it ours; the rest is the new server's first
    // request for sound, which came up to two seconds after its start.
    EXPECT_LE(std::chrono::steady_clock::now() - back, std::chrono::seconds(3));
    EXPECT_EQ(platform::RunningSoundOutputs(), 1);
    EXPECT_TRUE(checking([&] { return device->Position() > again + 300; }, 3000)) << "and plays on";
    device->Close();
    std::lock_guard<std::mutex> lock(mutex);
    // The first track's, closed by the open, and the second's, whose
    // notification was kept through the new output.
    EXPECT_EQ(completions, (std::vector<V>{V::nvAborted, V::nvAborted}));
}

// A sound server that stops answering without going away (stopped, or hung)
// leaves a new connection to it waiting for ever: the device waits for it off
// the main thread, so the player's checks return at once, and the music comes
// back when the server answers again.
TEST_F(ThroughASoundServer, AStoppedSoundServerNeverHoldsTheCheckingThread) {
    const std::string track = LongTrack();
    ASSERT_TRUE(test::Eventually([&] { return device->Open(track) == 0; }));
    ASSERT_EQ(device->Play(false), 0);
    ASSERT_TRUE(test::Eventually([&] { return device->Position() >= 300; }));

    server.Pause(true);
    auto longest_check = std::chrono::steady_clock::duration::zero();
    for (int i = 0; i < 40; ++i) {  // four seconds: the output is found lost and remade
        const auto before = std::chrono::steady_clock::now();
        device->CheckOutput();
        longest_check = std::max(longest_check, std::chrono::steady_clock::now() - before);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_LT(longest_check, std::chrono::milliseconds(500));
    const std::int64_t stopped = device->Position();

    server.Pause(false);
    std::int64_t again = -1;
    EXPECT_TRUE(test::Eventually([&] {
        device->CheckOutput();
        again = device->Position();
        return again > 0 && again < stopped;
    })) << "from its start: "
        << again << " ms, " << stopped << " ms when the server stopped";
    device->Close();
}

// The sound server's queue is asked for in the environment, which is safe to
// change only before any thread runs: opening the device, when the toolkit's
// and the synthesiser's threads run, leaves it as it is.
TEST(FluidSynthDevice, TheSoundServersQueueIsSetUpBeforeAnyThreadNotByTheDevice) {
    test::TempDir dir;
    const ScopedEnv alsa("ALSA_CONFIG_PATH",
                         dir.Write("alsa.conf", "pcm.!default { type null }\n"));
    const ScopedEnv pulse("PULSE_SERVER", "unix:" + dir.Path() + "/no-server");
    const ScopedEnv latency("PULSE_LATENCY_MSEC", "");
    unsetenv("PULSE_LATENCY_MSEC");
    std::unique_ptr<platform::MciDevice> device = platform::CreateFluidSynthDevice(kSoundfont);
    ASSERT_EQ(device->Open(dir.Write("note.mid", Single(kNote + kEnd))), 0);
    device->Close();
    EXPECT_EQ(std::getenv("PULSE_LATENCY_MSEC"), nullptr);

    platform::SetUpSoundOutput();
    ASSERT_NE(std::getenv("PULSE_LATENCY_MSEC"), nullptr);
    EXPECT_EQ(std::getenv("PULSE_LATENCY_MSEC"),
              std::to_string(platform::LiveSoundOutputs().front().server_queue_ms));
    setenv("PULSE_LATENCY_MSEC", "120", 1);
    platform::SetUpSoundOutput();
    EXPECT_STREQ(std::getenv("PULSE_LATENCY_MSEC"), "120") << "the player's own value is kept";
}

// Background music on a busy desktop: the stream must keep enough queued to
// ride out a machine that keeps its writer waiting (with every core busy, 46 ms
// queued at PulseAudio fell silent for 20 to 80 ms several times a minute, and
// 186 ms still once in a while; the reference tone with PulseAudio's default
// two seconds never), through the desktop's sound server before ALSA.
TEST(FluidSynthDevice, TheLiveOutputKeepsTenthsOfASecondQueuedThroughTheSoundServerFirst) {
    const std::vector<platform::SoundOutput>& outputs = platform::LiveSoundOutputs();
    EXPECT_TRUE(platform::SynthesiserTakesLiveSoundOutputs()) << "a value it refuses leaves 1.5 ms";
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_STREQ(outputs.front().system, "pulseaudio");
    EXPECT_STREQ(outputs.back().system, "alsa");
    for (const platform::SoundOutput& o : outputs) {
        const double queued_ms = o.server_queue_ms > 0 ? o.server_queue_ms
                                                       : 1000.0 * o.period_frames * o.periods /
                                                             platform::RenderingDevice::kSampleRate;
        EXPECT_GE(o.period_frames, 1024) << o.system;
        EXPECT_GE(queued_ms, 150.0) << o.system;
        EXPECT_LE(queued_ms, 400.0) << o.system << ": switching the music off still stops it soon";
    }
}

}  // namespace
