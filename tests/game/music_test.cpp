// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Music through the game: the title track from start-up, one track per chapter,
// looping, the option window's switch, and missing tracks.

#include <gtest/gtest.h>

#include <sstream>

#include "game/GameWindows.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"
#include "tools/driver/Driver.h"

namespace {

TVelmora& Main(driver::Driver& d) {
    return d.Windows().Main();
}

// A game folder with four one-scene chapters and a title picture. Passing false leaves out only
// the tracks, so a test can see how the game behaves when the music is missing but everything else
// loads.
struct MusicFolder {
    test::TempDir dir;
    explicit MusicFolder(bool with_tracks = true) {
        for (int c = 1; c <= 4; ++c) {
            dir.Write("RVScn0" + std::to_string(c) + ".txt",
                      test::ScenarioText(0, {{0, 30000, 0, 0, 0, "chapter", "", ""}}));
        }
        test::WriteJpeg(dir.Path() + "/RVTitle.jpg", 0x101010);
        if (with_tracks) {
            test::WriteTracks(dir.Path());
        }
    }
};

TEST(Music, TitleTrackLoopsAndEachChapterSwitchesOnce) {
    MusicFolder f;
    test::Session s;
    // This check is queued before any command, so it sees the state that start-up alone produced.
    s.Check([](driver::Driver& d) { EXPECT_EQ(Main(d).CurMusic, 0); });
    s.Do("track-end");                                 // the title track ends: it starts again
    s.Do("click Select1");                             // chapter 1's track
    // Declining the save question moves straight on to the next chapter. The question still
    // appears in the expected output, between the two tracks.
    s.Do("tick").Do("answer no").Do("click BitBtn1");  // chapter 2's
    const std::string out = s.Play(f.dir.Path());
    // The whole output is compared, so an extra open or a second play would fail. A loop rewinds
    // the track that is already open, while a change of chapter closes the old track before
    // opening the next.
    EXPECT_EQ(out,
              "mci open RVMUS00.mid\nmci play\n"  // start-up
              "mci seek\nmci play\n"              // the loop
              "mci close\nmci open RVMUS01.mid\nmci play\n"
              "question Orvenne | セーブしますか？\n"
              "mci close\nmci open RVMUS02.mid\nmci play\n")
        << out;
}

TEST(Music, OptionWindowSwitchesMusicOffAndRestartsItOn) {
    MusicFolder f;
    test::Session s;
    s.Do("click Select3").Check([](driver::Driver& d) {
        EXPECT_TRUE(d.Windows().Options().Visible());
        EXPECT_TRUE(d.Windows().Options().CheckBox1->Checked);
    });
    s.Do("click CheckBox1").Check([](driver::Driver& d) { EXPECT_EQ(Main(d).MusicOn, 0); });
    s.Do("click CheckBox1").Check([](driver::Driver& d) { EXPECT_EQ(Main(d).MusicOn, 1); });
    // The third click leaves the music off, which the chapter check and the last expected line
    // depend on.
    s.Do("click CheckBox1");
    s.Do("click Button1").Check([](driver::Driver& d) {
        EXPECT_FALSE(d.Windows().Options().Visible());
        EXPECT_TRUE(d.Windows().Choice().Modal()) << "the title menu is back";
    });
    // With music off a chapter plays nothing but records its track.
    s.Do("click Select1").Check([](driver::Driver& d) { EXPECT_EQ(Main(d).CurMusic, 1); });
    const std::string out = s.Play(f.dir.Path());
    // Drops everything up to and including the first play, which belongs to start-up. The 9 is the
    // length of "mci play" with its newline.
    const std::string tail = out.substr(out.find("mci play\n") + 9);
    EXPECT_EQ(tail,
              "mci close\n"                       // off
              "mci open RVMUS00.mid\nmci play\n"  // on: the title track from the start
              "mci close\n")                      // off again; the chapter plays nothing
        << out;
}

TEST(Music, TheGameEndBringsTheTitleTrackBackEvenWithMusicOff) {
    MusicFolder f;
    test::Session s;
    s.Do("click Select3").Do("click CheckBox1").Do("click Button1").Do("click Select1");
    // Chapters 1 to 3 each end with the save question, so each round answers it. The last chapter
    // goes back to the title without asking, which is why its steps stand outside the loop.
    for (int c = 1; c <= 3; ++c) {
        s.Do("tick").Do("answer no").Do("click BitBtn1");
    }
    s.Do("tick").Do("click BitBtn1").Check([](driver::Driver& d) {
        EXPECT_EQ(Main(d).Mode, gmTitle);
        EXPECT_EQ(Main(d).MusicOn, 1);
        EXPECT_FALSE(d.Windows().Options().CheckBox1->Checked) << "the box is not touched";
    });
    const std::string out = s.Play(f.dir.Path());
    // Only the end of the output matters here, because the save questions come before it. The
    // expected text's own length decides how much of the tail is cut off.
    EXPECT_EQ(out.substr(out.size() - std::string("mci open RVMUS00.mid\nmci play\n").size()),
              "mci open RVMUS00.mid\nmci play\n")
        << out;
}

TEST(Music, AMissingTrackIsReportedOnceAndTheGameGoesOnInSilence) {
    MusicFolder f(false);
    test::Session s;
    s.Check([](driver::Driver& d) {
        EXPECT_EQ(d.Windows().Main().JPEGImage1->Shows(), "RVTitle.jpg")
            << "the title picture does not depend on the music";
    });
    s.Do("click Select3").Do("click Button1");  // the title menu asks for track 0 again: no message
    s.Do("click Select1");                      // track 1 is missing too: one message
    const std::string out = s.Play(f.dir.Path());
    // The exact comparison also proves that no mci command was issued. The two messages spell the
    // file name differently, RVMus00 and RVMUS01, and both spellings are part of what is expected.
    EXPECT_EQ(out,
              "error-box velmora | 指定されたﾌｧｲﾙが見つかりません (RVMus00.mid).\n"
              "error-box velmora | 指定されたﾌｧｲﾙが見つかりません (RVMUS01.mid).\n")
        << out;
}

TEST(Music, TrackNumbersNameTheirFilesWithAtLeastTwoDigits) {
    MusicFolder f;
    // The numbers 7, 12 and 100 become 07, 12 and 100: padding adds a zero but does not cut a
    // longer number. The lower-case name shows that a file is found whatever its letter case and
    // reported as it is spelled in the folder.
    for (const char* name : {"RVMUS07.mid", "rvmus12.MID", "RVMUS100.mid"}) {
        // The length must be given because the data contains zero bytes. Without it the string
        // would end after "MThd".
        f.dir.Write(name, std::string("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\x60\xFF\x2F\0", 26));
    }
    std::ostringstream out;
    driver::Driver d(f.dir.Path(), out);
    // The step counter lives in the lambda, so it keeps its value between calls. The first call
    // plays the three tracks while the game is running, and the second returns nothing, which ends
    // the run.
    d.Run([&, step = 0]() mutable -> std::optional<std::string> {
        if (step++ > 0)
            return std::nullopt;
        for (int track : {7, 12, 100})
            Main(d).music(track);
        return "state";
    });
    const std::string text = out.str();
    for (const char* opened :
         {"mci open RVMUS07.mid", "mci open rvmus12.MID", "mci open RVMUS100.mid"}) {
        EXPECT_NE(text.find(opened), std::string::npos) << opened << "\n" << text;
    }
}

TEST(Music, WithoutSoundOutputTheFailureIsToldOnceAndTheGamePlaysInSilence) {
    MusicFolder f;
    std::ostringstream out;
    driver::Driver d(f.dir.Path(), out, "none");
    // The box is clicked off and on again, so music is asked for a second time after the first
    // failure. Two chapters follow, each with a track of its own.
    const std::vector<std::string> script = {"click Select3", "click CheckBox1", "click CheckBox1",
                                             "click Button1", "click Select1",   "tick",
                                             "answer no",     "click BitBtn1"};
    size_t i = 0;
    d.Run([&]() -> std::optional<std::string> {
        // Before the first command is handed over, the title must already be complete despite the
        // sound failure.
        if (i == 0) {
            EXPECT_TRUE(Main(d).JPEGImage1->Visible());
            EXPECT_EQ(Main(d).JPEGImage1->Shows(), "RVTitle.jpg") << "the title is not left empty";
            EXPECT_TRUE(d.Windows().Choice().Modal()) << "the title menu stands on the picture";
        }
        return i < script.size() ? std::optional<std::string>(script[i++]) : std::nullopt;
    });
    EXPECT_EQ(Main(d).Chapter, 2) << "the game went on";
    const std::string text = out.str();
    const size_t first =
        text.find("error-box velmora | MIDI を再生するｻｳﾝﾄﾞ出力ﾃﾞﾊﾞｲｽがありません.");
    EXPECT_NE(first, std::string::npos) << text;
    // Searching from one past the first message finds a second one of any wording. If the first
    // was not found, npos + 1 wraps to 0 and the whole text is searched.
    EXPECT_EQ(text.find("error-box", first + 1), std::string::npos) << text;
}

}  // namespace
