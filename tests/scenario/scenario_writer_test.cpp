// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The one scenario writer: what it writes reads back, through the game's own
// reader, as exactly the scenes it was given.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "scenario/ScenarioWriter.h"
#include "scenario/SceneTable.h"

namespace {

// CP932 bytes: "夜" (96 E9), a full-width space (81 40), a trail byte that is
// also "\" (83 5C, "ソ") and a half-width katakana (B1).
const std::string kNight = "\x96\xE9";
const std::string kWideSpace = "\x81\x40";
const std::string kSo = "\x83\x5C";
const std::string kHalfA = "\xB1";

// Each Number equals its position, because the round trip compares slot i with scene i. Scene 1's
// third line is the bytes 83 5C B1 5C, so 5C comes once as a trail byte and once as a lone
// backslash.
std::vector<TScene> Scenes() {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    return {
        {0, kNight + kNight, "", kWideSpace + kWideSpace + kNight, 1, 0, 7, 3},
        {1, "A&&B & c", "  blanks at both ends  ", kSo + kHalfA + "\\", 0, 14, 0, 0},
        // An LF without a CR before it is an ordinary byte of a line.
        {2, "one\ntwo", "\t", std::string(300, 'x'), kChapterEnd, 0, 1000, 100},
        {3, "", "", "", -3, kMin, kMax, -1},
    };
}

// The first line holds the last scene's index, not a count: two scenes give 1 and none gives -1.
// Each scene then takes four lines, its five numbers before its three texts, and an empty text
// still gets its CR LF.
TEST(ScenarioWriterTest, WritesTheRegularLayout) {
    const std::vector<TScene> scenes = {{0, "a", "", "c", 1, 0, 7, 3},
                                        {1, "d", "e", "f", 30000, 0, 0, 0}};
    EXPECT_EQ(ScenarioText(scenes),
              "1\r\n"
              "0 1 0 7 3\r\na\r\n\r\nc\r\n"
              "1 30000 0 0 0\r\nd\r\ne\r\nf\r\n");
    EXPECT_EQ(ScenarioText({}), "-1\r\n");
}

TEST(ScenarioWriterTest, ReadsBackAsTheScenesWritten) {
    const std::vector<TScene> scenes = Scenes();
    const std::string text = ScenarioText(scenes);
    SceneTable table;
    TScene untouched{9, "kept", "kept", "kept", 9, 9, 9, 9};
    // Four scenes fill slots 0 to 3, so this marks slot 4, the first one the reader must leave as
    // it was.
    table[scenes.size()] = untouched;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // The result is the last index, 3 here; a wrong one ends the test before the slots are
    // compared.
    ASSERT_EQ(ReadScenario(table, bytes, text.size()),
              static_cast<std::int32_t>(scenes.size()) - 1);
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        EXPECT_EQ(table[i], scenes[i]) << "scene " << i;
    }
    EXPECT_EQ(table[scenes.size()], untouched) << "the file holds no more scenes";
}

TEST(ScenarioWriterTest, AFileWithNoScenesLeavesTheTableAlone) {
    SceneTable table;
    // A marked slot 0 would show up a reader that clears the table before it finds there is
    // nothing to store.
    table[0] = {5, "kept", "", "", 1, 0, 2, 0};
    const std::string text = ScenarioText({});
    EXPECT_EQ(ReadScenario(table, reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
              -1);
    EXPECT_EQ(table[0].Line1, "kept");
}

TEST(FileNameTest, NumbersArePaddedAsEachRuleSays) {
    // The widths are minimums that count digits and not the sign: 1000 keeps its four digits, and
    // -5 gives -005, where printf's %03d would give -05.
    const struct {
        std::string built, expected;
    } cases[] = {
        {ScenarioFileName(1), "RVScn01.txt"},       {ScenarioFileName(12), "RVScn12.txt"},
        {BackgroundFileName(0), "RVBg000.jpg"},     {BackgroundFileName(7), "RVBg007.jpg"},
        {BackgroundFileName(1000), "RVBg1000.jpg"}, {BackgroundFileName(-5), "RVBg-005.jpg"},
        {CharacterFileName(3), "RVSTD03.bmp"},      {CharacterFileName(100), "RVSTD100.bmp"},
        {TrackFileName(0), "RVMUS00.mid"},          {TrackFileName(100), "RVMUS100.mid"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.built, c.expected);
    }
}

}  // namespace
