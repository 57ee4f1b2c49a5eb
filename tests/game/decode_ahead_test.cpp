// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Pictures decoded ahead while the player reads: made for what the next step
// can show, and used only for the bytes the step itself reads, so a file
// changed or broken after the decode behaves exactly as without it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <thread>

#include "formats/bmp.h"
#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/jpeg.h"
#include "formats/text.h"
#include "game/DecodeAhead.h"
#include "game/GameWindows.h"
#include "game/ScenePicture.h"
#include "platform/framework.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"
#include "tools/driver/Driver.h"

namespace {

TVelmora& Main(driver::Driver& d) {
    return d.Windows().Main();
}

// A game folder for chapter 1, built from the given scenes. Each of the four backgrounds gets a
// colour of its own, so a step that shows the wrong file fails the pixel comparison instead of
// passing by chance.
struct Folder {
    test::TempDir dir;
    explicit Folder(const std::vector<test::SceneSpec>& scenes) {
        dir.Write("RVScn01.txt", test::ScenarioText(40, scenes));
        test::WriteJpeg(Path("RVTitle.jpg"), 0x101010);
        test::WriteTracks(dir.Path());
        test::WriteJpeg(Path("RVBg001.jpg"), 0x2040A0);
        test::WriteJpeg(Path("RVBg002.jpg"), 0x40A020);
        test::WriteJpeg(Path("RVBg003.jpg"), 0xA0A020);
        test::WriteJpeg(Path("RVBg004.jpg"), 0x20A0A0);
        test::WriteCharacter(Path("RVSTD03.bmp"), 0xF0E0D0, 300, 100, 500, 600);
    }
    std::string Path(const char* name) const { return dir.Path() + "/" + name; }
};

// New game, the first scene drawn, and the worker done with what it was given.
test::Session AtFirstScene() {
    test::Session s;
    // The session gets its folder only in Play, so these steps are recorded here and run there.
    // The Wait lets a later check read Ready() as a settled number and not race with the worker.
    s.Do("click Select1").Do("tick").Do("click BitBtn1").Check([](driver::Driver& d) {
        Main(d).PicturesAhead().Wait();
    });
    return s;
}

// The expected picture, made by calling the decoder directly and so without the worker. The file
// is read at the time of the call, so a call after a rewrite yields the new picture.
TBitmap Decoded(const std::string& path) {
    const std::vector<std::uint8_t> bytes = formats::ReadFileBytes(path);
    return formats::ToBitmap(formats::DecodeJpeg(bytes.data(), bytes.size()));
}

// The expected picture of a character over a background, both read from disk at the time of the
// call and joined by LayCharacter.
TBitmap Composite(const std::string& background, const std::string& character) {
    const std::vector<std::uint8_t> bytes = formats::ReadFileBytes(character);
    return LayCharacter(Decoded(background), formats::ReadBmp(bytes.data(), bytes.size()));
}

// The sizes are compared first because the loops take their bounds from a alone and read both
// bitmaps with them.
bool SamePixels(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

TEST(DecodeAhead, TheNextStepsPicturesAreMadeAndShownAsTheStepDrawsThem) {
    struct Case {
        const char* what;
        std::vector<test::SceneSpec> scenes;
        std::size_t ready;  // pictures made while scene 0 is read
        const char* background;
        const char* character;  // shown after the next step, or null
    };
    // In a scene row the fourth number picks the background and the fifth the character: 2 and 3
    // give RVBg002.jpg and RVSTD03.bmp. A background of 0 keeps the one shown, as the third case
    // expects RVBg001.jpg under the character. A background with its character counts as one
    // picture, so the choice's two targets make 2.
    const Case cases[] = {
        {"a new background",
         {{0, 1, 0, 1, 0, "a", "", ""}, {1, 1, 0, 2, 0, "b", "", ""}},
         1,
         "RVBg002.jpg",
         nullptr},
        {"a new background with a character",
         {{0, 1, 0, 1, 0, "a", "", ""}, {1, 1, 0, 2, 3, "b", "", ""}},
         1,
         "RVBg002.jpg",
         "RVSTD03.bmp"},
        {"a character on the background shown",
         {{0, 1, 0, 1, 0, "a", "", ""}, {1, 1, 0, 0, 3, "b", "", ""}},
         1,
         "RVBg001.jpg",
         "RVSTD03.bmp"},
        {"nothing new",
         {{0, 1, 0, 1, 0, "a", "", ""}, {1, 1, 0, 1, 0, "b", "", ""}},
         0,
         "RVBg001.jpg",
         nullptr},
        // Choice 1 has two options, leading to scenes 35 and 26.
        {"every target of a choice",
         {{0, 0, 1, 1, 0, "a", "", ""},
          {35, 35, 0, 3, 0, "b", "", ""},
          {26, 26, 0, 4, 3, "c", "", ""}},
         2,
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f(c.scenes);
        test::Session s = AtFirstScene();
        s.Check([&](driver::Driver& d) { EXPECT_EQ(Main(d).PicturesAhead().Ready(), c.ready); });
        // The choice case names no background, so for it only the number of pictures made is
        // checked.
        if (c.background != nullptr) {
            // The expected picture is built inside the check, which runs during Play, while the
            // folder f of this round still exists.
            s.Do("tick").Do("click BitBtn1").Check([&](driver::Driver& d) {
                const TBitmap expected = c.character != nullptr
                                             ? Composite(f.Path(c.background), f.Path(c.character))
                                             : Decoded(f.Path(c.background));
                EXPECT_TRUE(SamePixels(Main(d).MainView->Picture(), expected));
            });
        }
        const std::string out = s.Play(f.dir.Path());
        EXPECT_EQ(out.find("error-box"), std::string::npos) << out;
    }
}

TEST(DecodeAhead, AFileChangedOnDiskAfterItsDecodeIsShownChanged) {
    struct Case {
        const char* what;
        int chara;
        const char* changed;
    };
    const Case cases[] = {
        {"the background", 0, "RVBg002.jpg"},
        {"the background under a character", 3, "RVBg002.jpg"},
        {"the character", 3, "RVSTD03.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f({{0, 1, 0, 1, 0, "a", "", ""}, {1, 1, 0, 2, c.chara, "b", "", ""}});
        test::Session s = AtFirstScene();
        s.Check([&](driver::Driver& d) {
            // Without a finished decode there would be nothing stale to show, and the test would
            // pass without proving anything. The file is rewritten only after this, so the picture
            // held comes from the old bytes.
            ASSERT_EQ(Main(d).PicturesAhead().Ready(), 1u) << "decoded ahead";
            // The std::string makes this a comparison of text; two plain const char pointers would
            // be compared by address.
            if (std::string(c.changed) == "RVBg002.jpg") {
                test::WriteJpeg(f.Path("RVBg002.jpg"), 0xC03060);
            } else {
                test::WriteCharacter(f.Path("RVSTD03.bmp"), 0x10F020, 50, 50, 700, 500);
            }
        });
        s.Do("tick").Do("click BitBtn1").Check([&](driver::Driver& d) {
            // Both files are read again here, after the rewrite, so this is the picture of the
            // changed folder. A step that used the earlier decode would show the old colour and
            // differ.
            const TBitmap expected = c.chara != 0
                                         ? Composite(f.Path("RVBg002.jpg"), f.Path("RVSTD03.bmp"))
                                         : Decoded(f.Path("RVBg002.jpg"));
            EXPECT_TRUE(SamePixels(Main(d).MainView->Picture(), expected));
            EXPECT_EQ(Main(d).CurBack, 2);
        });
        const std::string out = s.Play(f.dir.Path());
        EXPECT_EQ(out.find("error-box"), std::string::npos) << out;
    }
}

// A step that asks for the picture the worker is decoding at that moment waits
// for that decode: it gets the very picture, and a large one is never decoded
// a second time beside the first, which would hold it twice.
TEST(DecodeAhead, APictureBeingDecodedWhenTheStepAsksIsWaitedFor) {
    test::TempDir dir;
    const std::string path = dir.Path() + "/RVBg001.jpg";
    test::WriteJpeg(path, 0x2040A0, 3200, 2400);
    const std::vector<std::uint8_t> bytes = formats::ReadFileBytes(path);
    const formats::DecodedJpeg direct = formats::DecodeJpeg(bytes.data(), bytes.size());
    DecodeAhead ahead;
    // The waiting thread keeps its windows answering all along.
    int answered = 0;
    bool answered_elsewhere = false;
    const std::thread::id waiting = std::this_thread::get_id();
    ahead.WhileWaiting = [&] {
        ++answered;
        answered_elsewhere = answered_elsewhere || std::this_thread::get_id() != waiting;
    };
    ahead.Want({{path, ""}});
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ahead.Decoding() && ahead.Ready() == 0 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::yield();
    }
    const std::optional<formats::DecodedJpeg> taken = ahead.TakeBackground(bytes);
    ASSERT_TRUE(taken.has_value()) << "decoded again beside the worker";
    // The decode takes a tenth of a second or more, many times the slice.
    EXPECT_GT(answered, 0);
    EXPECT_FALSE(answered_elsewhere);
    EXPECT_EQ(taken->Width, 3200);
    EXPECT_EQ(taken->Height, 2400);
    EXPECT_TRUE(taken->Indices == direct.Indices && taken->ColorMap == direct.ColorMap);
    EXPECT_EQ(ahead.Ready(), 0u) << "handed over, not kept";
}

TEST(DecodeAhead, AFailureOfTheDecodeAheadSurfacesAtTheStepAsBefore) {
    Folder probe({});
    std::vector<std::uint8_t> jpeg = formats::ReadFileBytes(probe.Path("RVBg002.jpg"));
    jpeg.resize(jpeg.size() / 2);
    std::string truncated_message;
    try {
        formats::DecodeJpeg(jpeg.data(), jpeg.size());
    } catch (const Exception& e) {
        truncated_message = e.Message();
    }
    ASSERT_FALSE(truncated_message.empty());
    // The same file with a frame header claiming 65535 x 65535 pixels.
    std::vector<std::uint8_t> huge = formats::ReadFileBytes(probe.Path("RVBg002.jpg"));
    for (std::size_t i = 0; i + 9 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            std::fill_n(huge.begin() + static_cast<std::ptrdiff_t>(i) + 5, 4, 0xFF);
            break;
        }
    }
    struct Case {
        const char* what;
        int chara;
        std::function<void(const Folder&)> spoil;
        std::string message;
    };
    const Case cases[] = {
        {"a missing background", 0,
         [](const Folder& f) { std::remove(f.Path("RVBg002.jpg").c_str()); },
         Cp932("ﾌｧｲﾙ RVBg002.jpg は開けません")},
        {"a truncated background", 0,
         [&](const Folder& f) {
             std::ofstream(f.Path("RVBg002.jpg"), std::ios::binary)
                 .write(reinterpret_cast<const char*>(jpeg.data()),
                        static_cast<std::streamsize>(jpeg.size()));
         },
         truncated_message + ": RVBg002.jpg"},
        {"a background too large for the decoder", 0,
         [&](const Folder& f) {
             std::ofstream(f.Path("RVBg002.jpg"), std::ios::binary)
                 .write(reinterpret_cast<const char*>(huge.data()),
                        static_cast<std::streamsize>(huge.size()));
         },
         Cp932("画像が大きすぎて読み込めません (65535 x 65535): RVBg002.jpg")},
        {"a background of too many scans for its size", 0,
         [](const Folder& f) {
             const std::vector<std::uint8_t> scans = test::ManyScanJpeg(2000, 1000, 2);
             std::ofstream(f.Path("RVBg002.jpg"), std::ios::binary)
                 .write(reinterpret_cast<const char*>(scans.data()),
                        static_cast<std::streamsize>(scans.size()));
         },
         Cp932("画像のｽｷｬﾝが多すぎて読み込めません (2000 x 1000 では 536 ｽｷｬﾝまで): RVBg002.jpg")},
        {"a background that is a symbolic-link loop", 0,
         [](const Folder& f) {
             std::remove(f.Path("RVBg002.jpg").c_str());
             ASSERT_EQ(symlink("RVBg002.jpg", f.Path("RVBg002.jpg").c_str()), 0);
         },
         Cp932("ﾌｧｲﾙ RVBg002.jpg は開けません: ｼﾝﾎﾞﾘｯｸﾘﾝｸがﾙｰﾌﾟしています")},
        {"a character that is no bitmap", 3,
         [](const Folder& f) { std::ofstream(f.Path("RVSTD03.bmp")) << "not a bitmap"; },
         Cp932("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です: RVSTD03.bmp")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f({{0, 1, 0, 1, 0, "a", "", ""}, {1, 1, 0, 2, c.chara, "b", "", ""}});
        c.spoil(f);
        test::Session s = AtFirstScene();
        s.Check([&](driver::Driver& d) {
            EXPECT_EQ(Main(d).PicturesAhead().Ready(), 0u) << "nothing made of a broken file";
        });
        s.Do("tick").Do("click BitBtn1").Check([&](driver::Driver& d) {
            EXPECT_EQ(formats::Utf8FromCp932(Main(d).Label1->Caption()), "a") << "the lines stay";
            EXPECT_EQ(Main(d).SceneIndex, 1);
            EXPECT_EQ(Main(d).Busy, 0);
        });
        const std::string out = s.Play(f.dir.Path());
        EXPECT_NE(out.find("error-box velmora | " + formats::Utf8FromCp932(c.message) + ".\n"),
                  std::string::npos)
            << out;
    }
}

}  // namespace
