// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The media player control over the recording device: the commands it sends and
// in which order, the rewind at the end of a track, how completions come back
// as posted messages, and the errors it raises.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/text.h"
#include "platform/framework.h"
#include "platform/mediaplayer.h"
#include "platform/recording_device.h"
#include "tests/support/TestApp.h"

namespace {

// One beat of silence: the smallest file the music devices open.
const std::string kOneBeat("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\x60\xFF\x2F\0", 26);

using V = TMPNotifyValues;
// Message numbers from WM_USER up are free for a program's own use. The messages posted with it
// are told apart by LParam.
constexpr std::uint32_t kMsg = WM_USER + 9;

// Passes each message the form receives to a handler that a test can swap, so posted messages can
// be recorded in line with the player's notifications. With no handler set a message is dropped,
// and the base class is not called in either case.
class MessageForm : public TForm {
public:
    using TForm::TForm;
    void HandleMessage(const TMessage& msg) override {
        if (on_message)
            on_message(msg);
    }
    std::function<void(const TMessage&)> on_message;
};

// The main window's music as the game drives it: a player on a form, its device,
// a game folder holding the title track under its upper-case name, and an
// OnNotify handler that restarts a track that has played to its end.
struct Fixture {
    // The order of these members matters, since they are destroyed in reverse: the device writes
    // to log and must go before it, and the player uses both the form and the device and must go
    // before them.
    test::TestApp t;
    test::TempDir dir;
    MessageForm form{t.app};
    std::ostringstream log;
    platform::RecordingDevice device{log};
    // Held by pointer so that a test can destroy the player while the form, the device and pending
    // messages live on.
    std::unique_ptr<TMediaPlayer> player = std::make_unique<TMediaPlayer>(&form, "BGM");
    // Notifications and messages share this one list, so their order relative to each other can be
    // checked.
    std::vector<std::string> events;

    Fixture() {
        dir.Write("RVMUS00.mid", kOneBeat);
        dir.Write("RVMUS01.mid", kOneBeat);
        // The file exists but does not begin with a MIDI header, so opening it fails for its
        // content and not for a missing file.
        dir.Write("RVMUS02.mid", "RIFF....");
        formats::SetAssetDirectory(dir.Path());
        player->SetDevice(&device);
        player->OnNotify = [this](TObject*) {
            events.push_back("notify " + Name(player->NotifyValue()));
            // Only a track that played to its end starts again. Restarting after an abort or a
            // superseded play would undo the close or compete with the newer play.
            if (player->NotifyValue() == V::nvSuccessful) {
                // Each command uses the setting up, so it is set again before every Play. Without
                // this the next end would go unreported and the loop would stop after one round.
                player->Notify = true;
                player->Play();
            }
        };
        form.on_message = [this](const TMessage& m) {
            events.push_back("msg " + std::to_string(m.LParam));
        };
    }
    // The body runs before dir is destroyed, so the asset directory is put back while the folder
    // object still exists.
    ~Fixture() { formats::SetAssetDirectory("."); }

    static std::string Name(V v) {
        switch (v) {
            case V::nvSuccessful:
                return "successful";
            case V::nvSuperseded:
                return "superseded";
            case V::nvAborted:
                return "aborted";
            case V::nvFailure:
                return "failure";
        }
        // Reached only for a value that is none of the four above.
        return "?";
    }
    // The sequence of the game's track switch: open without, play with notification.
    void Start(const std::string& name) {
        player->FileName = name;
        player->Notify = false;
        // When a track is already open, this closes it first, so a switch needs no Close of its
        // own.
        player->Open();
        player->Notify = true;
        player->Play();
    }
    // Reads the log and empties it, so each expectation covers only the commands sent since the
    // last call.
    std::string TakeLog() {
        std::string s = log.str();
        log.str("");
        return s;
    }
    // Catches only the device's error class, and any other exception goes on to fail the test. The
    // text returned without an error differs from an empty message, so the two cannot be confused.
    std::string ErrorOf(const std::function<void()>& command) {
        try {
            command();
        } catch (const EMCIDeviceError& e) {
            return formats::Utf8FromCp932(e.Message());
        }
        return "(no error)";
    }
};

TEST(MediaPlayer, SwitchingTracksClosesOpensAndPlaysInOrder) {
    Fixture f;
    // The name is asked for in mixed case, while the log below shows it as the file is spelled on
    // disk.
    f.Start("RVMus00.mid");
    f.Start("RVMUS01.mid");
    EXPECT_EQ(f.TakeLog(),
              "mci open RVMUS00.mid\nmci play\n"
              "mci close\nmci open RVMUS01.mid\nmci play\n");
    f.player->Close();
    // Closing a player that is already closed sends nothing, so the log holds a single close.
    f.player->Close();
    EXPECT_EQ(f.TakeLog(), "mci close\n");
    EXPECT_FALSE(f.device.IsOpen());
    // Notifications wait as posted messages, so the list fills only once the message loop has run.
    f.t.Settle();
    // Both closed tracks had asked for notification.
    EXPECT_EQ(f.events, (std::vector<std::string>{"notify aborted", "notify aborted"}));
}

TEST(MediaPlayer, ATrackAtItsEndIsRewoundBeforeItPlaysAndLoopsThroughOnNotify) {
    Fixture f;
    f.Start("RVMus00.mid");
    f.TakeLog();
    for (int round = 0; round < 3; ++round) {
        f.device.EndTrack();
        // The device stays at the end of the track until it is told to seek, which is how the next
        // Play comes to need a rewind.
        EXPECT_EQ(f.device.Position(), f.device.Length());
        // Delivers the completion. OnNotify then calls Play, which sends the seek before the play
        // because the position is at the end.
        f.t.Settle();
        // Three rounds show that the restart asks for its own notification each time, not just
        // after the first Start.
        EXPECT_EQ(f.TakeLog(), "mci seek\nmci play\n") << round;
        EXPECT_EQ(f.device.Position(), 0);
        EXPECT_TRUE(f.device.Playing());
    }
    EXPECT_EQ(f.events.size(), 3u);
}

TEST(MediaPlayer, APlayThatIsNotAtTheEndDoesNotRewind) {
    Fixture f;
    f.Start("RVMus00.mid");
    f.TakeLog();
    f.player->Notify = true;
    f.player->Play();
    EXPECT_EQ(f.TakeLog(), "mci play\n");
    f.t.Settle();
    // The report belongs to the first play, which the second replaced. The second is still running
    // and has nothing to report yet.
    EXPECT_EQ(f.events, (std::vector<std::string>{"notify superseded"}));
}

TEST(MediaPlayer, CompletionsArriveAsPostedMessagesInOrderWithTheOthers) {
    Fixture f;
    f.Start("RVMus00.mid");
    f.t.app.PostMessage(&f.form, kMsg, 0, 1);
    f.device.EndTrack();
    f.t.app.PostMessage(&f.form, kMsg, 0, 2);
    // Nothing runs inside the device's call: the handler comes in its turn.
    EXPECT_TRUE(f.events.empty());
    f.t.Settle();
    // The completion stands between the two messages because the track ended between the two
    // posts.
    EXPECT_EQ(f.events, (std::vector<std::string>{"msg 1", "notify successful", "msg 2"}));
}

TEST(MediaPlayer, EachCommandUsesUpTheNotificationSetting) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> act;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"a play without notification reports nothing at its end",
         [](Fixture& f) {
             f.player->FileName = "RVMUS00.mid";
             f.player->Open();
             // Open and Play are both sent without Notify, so the end of the track reports
             // nothing.
             f.player->Play();
             f.device.EndTrack();
         },
         {}},
        {"an open that asked for it is reported once it is open",
         [](Fixture& f) {
             f.player->FileName = "RVMUS00.mid";
             // Set for Open only. The single report is for the open itself, and Play, coming after
             // the setting was used up, stays silent at its end.
             f.player->Notify = true;
             f.player->Open();
             f.player->Play();
             f.device.EndTrack();
         },
         {"notify successful"}},
        {"the setting does not outlive the command that failed",
         [](Fixture& f) {
             // Nothing is open yet, so this Play fails, but it still uses the setting up.
             // Otherwise the Open that follows would report.
             f.player->Notify = true;
             EXPECT_THROW(f.player->Play(), EMCIDeviceError);
             f.player->FileName = "RVMUS00.mid";
             f.player->Open();
             f.player->Play();
             f.device.EndTrack();
         },
         {}},
        {"a later play supersedes, and its own end is then reported",
         [](Fixture& f) {
             f.Start("RVMUS00.mid");
             f.player->Notify = true;
             f.player->Play();
             f.device.EndTrack();
         },
         {"notify superseded", "notify successful"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Replaces the fixture's handler with one that only records. The restart would add plays
        // and events that the cases do not list.
        f.player->OnNotify = [&f](TObject*) {
            f.events.push_back("notify " + Fixture::Name(f.player->NotifyValue()));
        };
        c.act(f);
        f.t.Settle();
        EXPECT_EQ(f.events, c.events) << c.name;
    }
}

TEST(MediaPlayer, AClosedTrackIsNeverRestarted) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> stop;
    };
    const std::vector<Case> cases = {
        {"closed while playing", [](Fixture& f) { f.player->Close(); }},
        {"ended, then closed before the end was handled",
         [](Fixture& f) {
             f.device.EndTrack();
             // The end was already posted as a success but not yet handled. The close turns it
             // into an abort, so the handler does not start the track again.
             f.player->Close();
         }},
        {"ended, then replaced before the end was handled",
         [](Fixture& f) {
             f.device.EndTrack();
             f.Start("RVMUS01.mid");
         }},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.Start("RVMUS00.mid");
        c.stop(f);
        // Taken before the loop runs, so anything in the log afterwards was sent by a handler.
        const std::string before = f.TakeLog();
        f.t.Settle();
        EXPECT_EQ(f.TakeLog(), "") << c.name << " after: " << before;
        ASSERT_FALSE(f.events.empty()) << c.name;
        // Only the first event is compared, since it is the one that belongs to the track that was
        // stopped.
        EXPECT_EQ(f.events.front(), "notify aborted") << c.name;
        // A restart on a closed player would raise an error, and the loop would show it in a box.
        EXPECT_TRUE(f.t.dialogs.boxes.empty()) << c.name;
    }
}

TEST(MediaPlayer, ANotificationForAPlayerThatIsGoneIsDropped) {
    Fixture f;
    f.Start("RVMUS00.mid");
    f.device.EndTrack();
    // The completion is already queued when its player is destroyed, so delivering it must not
    // reach the old object.
    f.player.reset();
    f.t.Settle();
    EXPECT_TRUE(f.events.empty());
    // The device no longer reaches anything either.
    f.device.SeekToStart();
    // Drives the device directly and asks it to notify, although no player is left to receive the
    // report.
    f.device.Play(true);
    f.device.EndTrack();
    f.t.Settle();
    EXPECT_TRUE(f.events.empty());
}

TEST(MediaPlayer, FailuresRaiseTheDeviceErrorText) {
    struct Case {
        const char* name;
        const char* file;
        const char* text;
    };
    for (const Case& c : {
             Case{"missing", "RVMUS09.mid", "指定されたﾌｧｲﾙが見つかりません (RVMUS09.mid)"},
             Case{"not a MIDI file", "RVMUS02.mid",
                  "指定されたﾌｧｲﾙは MIDI ﾌｧｲﾙではありません (RVMUS02.mid)"},
         }) {
        Fixture f;
        // Starts from a playing track, so that the failed Open can be seen closing it.
        f.Start("RVMUS00.mid");
        f.TakeLog();
        f.player->FileName = c.file;
        EXPECT_EQ(f.ErrorOf([&] { f.player->Open(); }), c.text) << c.name;
        // The open track was closed first, and none is open afterwards.
        EXPECT_EQ(f.TakeLog(), "mci close\n") << c.name;
        EXPECT_FALSE(f.device.IsOpen()) << c.name;
        // With nothing open, Play raises an error of its own. It carries no file name, unlike the
        // errors of Open, and sends the device no command that the log would show.
        EXPECT_EQ(f.ErrorOf([&] { f.player->Play(); }), "MCI ﾃﾞﾊﾞｲｽがありません") << c.name;
        EXPECT_EQ(f.TakeLog(), "") << c.name;
    }
}

TEST(MediaPlayer, ADeviceWithoutTextForItsErrorGivesTheUnknownErrorText) {
    class Mute : public platform::RecordingDevice {
    public:
        using platform::RecordingDevice::RecordingDevice;
        // An empty text for every code makes the player fall back to its own wording, to which it
        // still adds the file name.
        std::string ErrorText(int) override { return ""; }
    };
    Fixture f;
    Mute mute(f.log);
    f.player->SetDevice(&mute);
    f.player->FileName = "RVMUS09.mid";
    EXPECT_EQ(f.ErrorOf([&] { f.player->Open(); }), "原因不明のｴﾗｰ (RVMUS09.mid)");
}

TEST(MediaPlayer, AHandlerThatFailsShowsTheErrorAndTheLoopGoesOn) {
    Fixture f;
    f.Start("RVMUS00.mid");
    // A switch to a missing track from a posted message: one error box.
    f.player->FileName = "RVMUS09.mid";
    // Takes the place of the recording handler, so the posted message itself triggers the failing
    // switch.
    f.form.on_message = [&f](const TMessage&) {
        f.player->Notify = false;
        f.player->Open();
        // Stays out of the list because Open throws, which the comparison of events at the end
        // confirms.
        f.events.push_back("not reached");
    };
    f.t.app.PostMessage(&f.form, kMsg);
    f.t.Settle();
    // The exception leaves the form's handler and is caught by the message loop, which shows one
    // box. The text in the box has a full stop added after the message.
    ASSERT_EQ(f.t.dialogs.boxes.size(), 1u);
    EXPECT_EQ(formats::Utf8FromCp932(f.t.dialogs.boxes[0].text),
              "指定されたﾌｧｲﾙが見つかりません (RVMUS09.mid).");
    // Closing the title track for the failed switch reported its abort.
    EXPECT_EQ(f.events, (std::vector<std::string>{"notify aborted"}));
}

// A device whose sound output went away makes it again when asked: the player
// asks every half second while a track is open, with nothing else happening.
TEST(MediaPlayer, WhileATrackIsOpenItsDeviceIsAskedAfterItsOutputEveryHalfSecond) {
    struct CheckedDevice : platform::RecordingDevice {
        using RecordingDevice::RecordingDevice;
        void CheckOutput() override { ++checks; }
        int checks = 0;
    };
    Fixture f;
    CheckedDevice device{f.log};
    f.player->SetDevice(&device);
    f.t.Advance(1000);
    EXPECT_EQ(device.checks, 0) << "no track open";
    f.Start("RVMUS00.mid");
    for (int i = 0; i < 4; ++i) {
        f.t.Advance(500);
    }
    EXPECT_EQ(device.checks, 4);
    f.player->Close();
    f.t.Advance(500);
    f.t.Advance(500);
    EXPECT_EQ(device.checks, 4) << "closed";
    f.player->SetDevice(&f.device);
}

TEST(MediaPlayer, ChangingTheDeviceClosesTheTrackOfTheOldOne) {
    Fixture f;
    std::ostringstream other_log;
    platform::RecordingDevice other(other_log);
    f.Start("RVMUS00.mid");
    // Sends the close to the old device before the new one takes over.
    f.player->SetDevice(&other);
    EXPECT_FALSE(f.device.IsOpen());
    f.Start("RVMUS01.mid");
    // The new device's log begins with an open, since it had no track of its own to close.
    EXPECT_EQ(other_log.str(), "mci open RVMUS01.mid\nmci play\n");
    other.EndTrack();
    f.t.Settle();
    // The old device's abort went nowhere; the new one's end restarts its track.
    EXPECT_EQ(f.events, (std::vector<std::string>{"notify successful"}));
}

TEST(RecordingDevice, OpensOnlyExistingFilesTheMidiReaderTakes) {
    test::TempDir dir;
    dir.Write("good.mid", kOneBeat);
    // The first 14 bytes are the whole header chunk, so the header reads well but the track it
    // announces is missing.
    dir.Write("header.mid", kOneBeat.substr(0, 14));
    // 22 bytes take in the header chunk and the 8-byte start of the track, which declares four
    // bytes of data. The four added here fill it with a single note event and leave no room for
    // the end-of-track event.
    dir.Write("unended.mid", kOneBeat.substr(0, 22) + std::string("\x60\x90\x3C\x40", 4));
    // Shorter than the four-byte mark that opens a MIDI file, so it is reported as not MIDI and
    // not as cut short.
    dir.Write("short.mid", "MTh");
    dir.Write("empty.mid", "");
    std::ostringstream log;
    platform::RecordingDevice device(log);
    struct Case {
        std::string path;
        int code;
    };
    for (const Case& c : {Case{dir.Path() + "/good.mid", 0},
                          Case{dir.Path() + "/none.mid", platform::mci::kFileNotFound},
                          Case{dir.Path() + "/none/x.mid", platform::mci::kFileNotFound},
                          Case{dir.Path(), platform::mci::kNotRegularFile},
                          Case{dir.Path() + "/header.mid", platform::mci::kTruncated},
                          Case{dir.Path() + "/unended.mid", platform::mci::kNoEndOfTrack},
                          Case{dir.Path() + "/short.mid", platform::mci::kNotMidiFile},
                          Case{dir.Path() + "/empty.mid", platform::mci::kNotMidiFile}}) {
        EXPECT_EQ(device.Open(c.path), c.code) << c.path;
        // One device serves all the cases, so after the good file each failure must also leave
        // nothing open.
        EXPECT_EQ(device.IsOpen(), c.code == 0) << c.path;
        if (c.code != 0) {
            EXPECT_FALSE(device.ErrorText(c.code).empty()) << c.path;
        }
    }
    // The close comes from the second case, whose Open shuts the good file before failing. Failed
    // opens write no line.
    EXPECT_EQ(log.str(), "mci open good.mid\nmci close\n");
}

TEST(MciErrorText, EveryCodeHasItsOwnText) {
    // A new code should be added here too, since the test looks only at the codes in this list.
    const int codes[] = {platform::mci::kNotOpen,          platform::mci::kFileNotFound,
                         platform::mci::kNotMidiFile,      platform::mci::kTimeFormat,
                         platform::mci::kNoOutputDevice,   platform::mci::kFileRead,
                         platform::mci::kBrokenHeader,     platform::mci::kTruncated,
                         platform::mci::kBadEvent,         platform::mci::kNoEndOfTrack,
                         platform::mci::kZeroLength,       platform::mci::kTooLong,
                         platform::mci::kSoundfontMissing, platform::mci::kSoundfontBroken,
                         platform::mci::kSynthesiser,      platform::mci::kUnsupportedEvent};
    std::vector<std::string> seen;
    for (int code : codes) {
        const std::string text = formats::Utf8FromCp932(platform::MciErrorText(code));
        EXPECT_FALSE(text.empty()) << code;
        // A question mark stands for a character that CP932 could not hold, so no text may contain
        // one.
        EXPECT_EQ(text.find('?'), std::string::npos) << code << " does not fit CP932: " << text;
        // Compares with the texts already seen, so a repeat is reported under the later of the two
        // codes.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), text), 0) << code << " repeats " << text;
        seen.push_back(text);
    }
    EXPECT_EQ(platform::MciErrorText(0), "");
    // Zero and an unknown code both give an empty text, and an empty text is what makes the player
    // use its unknown-error wording.
    EXPECT_EQ(platform::MciErrorText(9999), "");
}

}  // namespace
