// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The page of keys (F1) on a Japanese desktop: in Japanese, as the box's own
// button is.

#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"

namespace {

TEST(JapaneseDesktop, ThePageOfKeysSpeaksJapanese) {
    EXPECT_TRUE(platform::DesktopSpeaksJapanese());
    test::TempDir dir;
    dir.Write("RVScn01.txt", test::ScenarioText(1, {{0, 1, 0, 1, 0, "a", "", ""},
                                                    {1, 30000, 0, 0, 0, "b", "", ""}}));
    test::WriteJpeg(dir.Path() + "/RVTitle.jpg", 0x203040);
    test::WriteJpeg(dir.Path() + "/RVBg001.jpg", 0x2040A0);
    test::WriteTracks(dir.Path());
    test::Session s;
    s.Do("click Select1").Do("tick").Do("click BitBtn1").Do("key TVelmora F1");
    const std::string out = s.Play(dir.Path());
    for (const char* words :
         {"文章の履歴", "既読の場面を飛ばす", "自動で読み進める", "文章を隠す"}) {
        EXPECT_NE(out.find(words), std::string::npos) << words << "\n" << out;
    }
    EXPECT_EQ(out.find("text history"), std::string::npos) << out;
}

}  // namespace
