// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The pictures a replay keeps from run to run: each file read and decoded
// once, each background and character laid together once, and every picture
// and failure the very one the game's own reading gives.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "formats/text.h"
#include "game/GameWindows.h"
#include "game/PictureCache.h"
#include "platform/framework.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"
#include "tools/driver/Driver.h"

namespace {

struct Folder {
    test::TempDir dir;
    Folder() {
        dir.Write("RVScn01.txt", test::ScenarioText(1, {}));
        test::WriteJpeg(Path("RVTitle.jpg"), 0x101010);
        test::WriteTracks(dir.Path());
        test::WriteJpeg(Path("RVBg001.jpg"), 0x2040A0);
        test::WriteJpeg(Path("RVBg002.jpg"), 0x40A020);
        test::WriteCharacter(Path("RVSTD03.bmp"), 0xF0E0D0, 300, 100, 500, 600);
        dir.Write("RVBg005.jpg", "\xFF\xD8\xFF\xE0 not a picture");
        dir.Write("RVSTD06.bmp", "BM not a picture");
    }
    std::string Path(const char* name) const { return dir.Path() + "/" + name; }
};

// What the main view shows after each of a few steps' pictures, and the text
// of each failure met, as one string to compare.
std::string Shown(driver::Driver& d) {
    TVelmora& m = d.Windows().Main();
    std::string out;
    auto picture = [&] {
        const TBitmap& p = m.MainView->Picture();
        out.append(reinterpret_cast<const char*>(p.ScanLine(0)),
                   static_cast<std::size_t>(p.Width()) * p.Height() * 4);
        out += "|";
    };
    auto attempt = [&](auto show) {
        try {
            show();
        } catch (const Exception& e) {
            out += std::string(e.ClassName()) + ": " + formats::Utf8FromCp932(e.Message()) + "|";
        }
        picture();
    };
    attempt([&] { m.SetBack(1); });
    attempt([&] { m.StandChara(3); });
    attempt([&] { m.SetBack(2); });
    attempt([&] { m.SetBack(1); });
    attempt([&] { m.StandChara(3); });
    attempt([&] { m.SetBack(5); });
    attempt([&] { m.StandChara(6); });
    attempt([&] { m.SetBack(7); });
    attempt([&] { m.StandChara(8); });
    return out;
}

TEST(PictureCache, ReadsAndDecodesEachFileOnceAndShowsWhatTheGameShows) {
    Folder f;
    std::ostringstream log;
    std::string uncached;
    {
        driver::Driver d(f.dir.Path(), log);
        uncached = Shown(d);
    }
    ASSERT_NE(uncached.find("EJPEGException: "), std::string::npos);
    ASSERT_NE(uncached.find("EInvalidGraphic: "), std::string::npos);
    ASSERT_NE(uncached.find("EFOpenError: "), std::string::npos);

    PictureCache cache;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        driver::Driver d(f.dir.Path(), log, "fake", &cache);
        EXPECT_EQ(Shown(d), uncached);
        // The title, two backgrounds, the broken one and the character.
        EXPECT_EQ(cache.Reads(), 5 + 1 + 2 * run) << "the broken character and the missing "
                                                     "files are read again, failing again";
        EXPECT_EQ(cache.Decodes(), 4);
        EXPECT_EQ(cache.Composites(), 1);
    }

    // Read and decoded ahead, side by side: the steps find them, the broken
    // one failing as it does, the missing one failing at its step.
    PictureCache ahead;
    ahead.Prefetch({"RVBg001.jpg", "RVBg002.jpg", "RVBg005.jpg", "RVBg007.jpg"});
    EXPECT_EQ(ahead.Decodes(), 3);
    {
        driver::Driver d(f.dir.Path(), log, "fake", &ahead);
        EXPECT_EQ(Shown(d), uncached);
        EXPECT_EQ(ahead.Decodes(), 4) << "only the title, not fetched ahead, is decoded";
    }

    // A file changed between runs is read and decoded anew.
    test::WriteJpeg(f.Path("RVBg002.jpg"), 0x802020);
    std::string changed;
    {
        driver::Driver d(f.dir.Path(), log);
        changed = Shown(d);
    }
    driver::Driver d(f.dir.Path(), log, "fake", &cache);
    EXPECT_EQ(Shown(d), changed);
    EXPECT_NE(changed, uncached);
    EXPECT_EQ(cache.Decodes(), 5);
}

}  // namespace
