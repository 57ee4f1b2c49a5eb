// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include "formats/text.h"
#include "platform/framework.h"
#include "scenario/ChoiceTable.h"

namespace {

const std::string kFullWidthSpace = "\x81\x40";

bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool IsTrailByte(unsigned char b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// The form every option text must have, read from its bytes: 15 double-byte
// characters, a wording with no leading blank, full-width spaces after it.
// Returns the wording's length in characters, or -1 after reporting a fault.
int WordingLength(const std::string& text, const std::string& what) {
    if (text.size() != 30) {
        ADD_FAILURE() << what << " is " << text.size() << " bytes, not 30";
        return -1;
    }
    int length = 0;
    bool padding = false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        if (!IsLeadByte(lead) || !IsTrailByte(trail)) {
            ADD_FAILURE() << what << ": bytes " << i << ", " << i + 1
                          << " are not one double-byte character";
            return -1;
        }
        const bool space = text.compare(i, 2, kFullWidthSpace) == 0;
        if (!space && padding) {
            ADD_FAILURE() << what << ": a character follows the padding at byte " << i;
            return -1;
        }
        padding = padding || space;
        length += space ? 0 : 1;
    }
    // Every pair being well formed is not enough: the table must hold characters
    // the code page really has, so the text survives a round trip.
    const std::string utf8 = formats::Utf8FromCp932(text);
    EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos) << what << " has unmapped bytes";
    EXPECT_EQ(Cp932(utf8), text) << what << " does not survive a round trip";
    return length;
}

struct Expected {
    int option_count;
    std::array<int, 3> wording;  // 0: the option is not offered
    std::array<std::int32_t, 3> target;
};

// The record table the choice window and the story depend on.
constexpr std::array<Expected, kChoiceCount> kExpected = {{
    {2, {8, 6, 0}, {35, 26, 0}},
    {2, {9, 7, 0}, {55, 110, 0}},
    {3, {12, 9, 11}, {65, 85, 100}},
    {2, {9, 10, 0}, {120, 180, 0}},
    {2, {9, 9, 0}, {130, 144, 0}},
    {2, {9, 9, 0}, {200, 216, 0}},
    {2, {7, 7, 0}, {5, 80, 0}},
    {2, {10, 11, 0}, {30, 25, 0}},
    {2, {10, 8, 0}, {100, 110, 0}},
    {3, {6, 5, 7}, {40, 45, 50}},
    {3, {9, 10, 6}, {85, 100, 130}},
    {2, {8, 6, 0}, {100, 130, 0}},
    {2, {5, 7, 0}, {280, 190, 0}},
    {2, {6, 5, 0}, {190, 280, 0}},
}};

TEST(ChoiceTable, EveryRecordHasItsFormAndTargets) {
    const auto& table = ChoiceTable();
    for (int n = 1; n <= kChoiceCount; ++n) {
        SCOPED_TRACE("record " + std::to_string(n));
        const TChoice& c = table[static_cast<std::size_t>(n - 1)];
        const Expected& e = kExpected[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(c.Id, n);
        EXPECT_EQ(c.OptionCount, e.option_count);
        EXPECT_EQ(c.Target, e.target);
        for (int k = 0; k < 3; ++k) {
            const std::string what = "option " + std::to_string(k + 1);
            EXPECT_EQ(WordingLength(c.OptionText[k], what), e.wording[k]) << what;
        }
        // A third text nobody sees still has the width, and leads nowhere.
        if (c.OptionCount == 2) {
            std::string blank;
            for (int i = 0; i < 15; ++i) {
                blank += kFullWidthSpace;
            }
            EXPECT_EQ(c.OptionText[2], blank);
        }
        EXPECT_NE(c.OptionText[0], c.OptionText[1]);
        if (c.OptionCount == 3) {
            EXPECT_NE(c.OptionText[0], c.OptionText[2]);
            EXPECT_NE(c.OptionText[1], c.OptionText[2]);
        }
    }
}

TEST(ChoiceTable, SharedAnswersAreTheSameText) {
    // The question asked twice offers the same answers both times.
    EXPECT_EQ(ChoiceRecord(5).OptionText[0], ChoiceRecord(6).OptionText[0]);
    EXPECT_EQ(ChoiceRecord(5).OptionText[1], ChoiceRecord(6).OptionText[1]);
    // The same decision offered in two places leads to the same scene.
    EXPECT_EQ(ChoiceRecord(13).OptionText[0], ChoiceRecord(14).OptionText[1]);
    EXPECT_EQ(ChoiceRecord(13).Target[0], 280);
    EXPECT_EQ(ChoiceRecord(14).Target[1], 280);
    // Texts that are not shared stay apart, so a wrong index would show.
    EXPECT_NE(ChoiceRecord(13).OptionText[1], ChoiceRecord(14).OptionText[0]);
    EXPECT_NE(ChoiceRecord(4).OptionText[0], ChoiceRecord(5).OptionText[0]);
}

TEST(ChoiceTable, RecordLooksUpByNumberAndIsEmptyOutsideTheTable) {
    for (int n = 1; n <= kChoiceCount; ++n) {
        EXPECT_EQ(&ChoiceRecord(n), &ChoiceTable()[static_cast<std::size_t>(n - 1)]) << n;
    }
    for (int n : {0, -1, kChoiceCount + 1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(n);
        const TChoice& c = ChoiceRecord(n);
        EXPECT_EQ(c.OptionCount, 0);
        EXPECT_EQ(c.Target, (std::array<std::int32_t, 3>{0, 0, 0}));
        for (const std::string& t : c.OptionText) {
            EXPECT_TRUE(t.empty());
        }
    }
}

TEST(ChapterTitles, TitlesAreTheirBytesAndOthersEmpty) {
    struct Case {
        int chapter;
        std::string bytes;
    };
    const Case cases[] = {
        {1, "\x91\xE6\x88\xEA\x96\xE9"},  // 第一夜
        {2, "\x91\xE6\x93\xF1\x96\xE9"},  // 第二夜
        {3, "\x91\xE6\x8E\x4F\x96\xE9"},  // 第三夜
        {4, "\x91\xE6\x8E\x6C\x96\xE9"},  // 第四夜
        {5, "\x91\xE6\x8C\xDC\x98\x62"},  // 第五話
        {6, "\x91\xE6\x8C\xDC\x98\x62"},  // 第五話
        {0, ""},
        {7, ""},
        {-1, ""},
        {INT_MIN, ""},
        {INT_MAX, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChapterTitle(c.chapter), c.bytes) << "chapter " << c.chapter;
    }
}

}  // namespace
