// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "formats/exceptions.h"
#include "formats/text.h"
#include "platform/framework.h"
#include "scenario/SceneTable.h"
#include "tests/support/Unprivileged.h"

// Bytes as text for failure output: printable ASCII as is, the rest escaped,
// since lines are CP932.
static std::string Escaped(const std::string& bytes) {
    // Indexed by half a byte at a time: 0x81 gives digits 8 and 1, so it prints as \x81. The loop
    // variable must be unsigned, as a negative char would index before the array.
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        // Quotes and backslashes are escaped too, since callers put the result between quotes and
        // a literal backslash would look like the start of an escape.
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

// Stands outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup
// when ExpectTable calls PrintToString on a record.
static void PrintTo(const TScene& s, std::ostream* os) {
    *os << "{" << s.Number << " " << s.Next << " " << s.ChoiceNo << " " << s.Back << " " << s.Chara
        << " \"" << Escaped(s.Line1) << "\" \"" << Escaped(s.Line2) << "\" \"" << Escaped(s.Line3)
        << "\"}";
}

namespace {

// Bytes spelled out, so that Shift-JIS fixtures do not depend on how this source
// file is encoded, and control bytes do not run into the characters after them.
std::string Bytes(std::initializer_list<unsigned char> bytes) {
    // Built from a range rather than a C string, so a 0x00 byte is kept instead of ending the
    // text; ControlBytesAndNulSeparateIntegers needs that.
    return std::string(bytes.begin(), bytes.end());
}

const std::string kFullWidthSpace = Bytes({0x81, 0x40});  // U+3000
const std::string kFullWidthComma = Bytes({0x81, 0x43});  // U+FF0C
const std::string kFullWidthOne = Bytes({0x82, 0x50});    // U+FF11
const std::string kHiraganaA = Bytes({0x82, 0xA0});       // U+3042
// Byte 0x1A, which the cases below expect to end the text wherever it stands, even inside a line.
const std::string kCtrlZ = Bytes({0x1A});

// An n of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

// A scene with its integers in the order the file gives them.
TScene Scene(std::int32_t number, std::int32_t next, std::int32_t choice, std::int32_t back,
             std::int32_t chara, std::string l1 = "", std::string l2 = "", std::string l3 = "") {
    // The order of the parameters is that of the five integers in a scene's first line; the lines
    // left out stay empty, as they do when the file ends early.
    TScene s;
    s.Number = number;
    s.Next = next;
    s.ChoiceNo = choice;
    s.Back = back;
    s.Chara = chara;
    s.Line1 = std::move(l1);
    s.Line2 = std::move(l2);
    s.Line3 = std::move(l3);
    return s;
}

// What every record holds before a read: distinct per index, so that a write to
// the wrong record or a record that should not be touched shows.
TScene Old(int i) {
    // Old(5) holds 1005, 2005, -6, 3005, 4005 and "old1-5" to "old3-5", so a stray value in a
    // failure message tells both its field and its record.
    return Scene(1000 + i, 2000 + i, -1 - i, 3000 + i, 4000 + i, "old1-" + std::to_string(i),
                 "old2-" + std::to_string(i), "old3-" + std::to_string(i));
}

// Record i as a read that failed inside it leaves it: the integers read before
// the failure, in file order, over the old contents.
TScene Partial(int i, std::initializer_list<std::int32_t> read) {
    // Partial(2, {12, 30000}) gives Number 12 and Next 30000, while ChoiceNo stays -3, Back 3002,
    // Chara 4002 and the three lines are the old ones.
    TScene s = Old(i);
    // Pointers in file order, so the list of values fills a prefix of the fields. It must hold at
    // most five values, because k is not checked against the array's end.
    std::int32_t* fields[] = {&s.Number, &s.Next, &s.ChoiceNo, &s.Back, &s.Chara};
    int k = 0;
    for (std::int32_t v : read) {
        *fields[k++] = v;
    }
    return s;
}

// The table is kept on the heap and handed over by pointer, so no test needs room for all its
// records on the stack.
std::unique_ptr<SceneTable> OldTable() {
    auto table = std::make_unique<SceneTable>();
    for (int i = 0; i < kSceneTableSize; ++i) {
        (*table)[i] = Old(i);
    }
    return table;
}

// Compares whole tables and names only the records that differ.
void ExpectTable(const SceneTable& actual, const SceneTable& expected) {
    // The loop stops after five differing records, so a read that goes wrong everywhere still
    // gives output short enough to read. The failures are non-fatal, and the calling test goes on.
    int shown = 0;
    for (int i = 0; i < kSceneTableSize && shown < 5; ++i) {
        if (!(actual[i] == expected[i])) {
            ++shown;
            ADD_FAILURE() << "record " << i << "\n  actual:   " << testing::PrintToString(actual[i])
                          << "\n  expected: " << testing::PrintToString(expected[i]);
        }
    }
}

// A file whose scene 0 starts with the given token.
std::string TokenFile(const std::string& token) {
    // Four zeros and three empty lines follow the token, so an accepted token changes only Number
    // and a rejected one fails before anything is stored.
    return "0\r\n" + token + " 0 0 0 0\r\n\r\n\r\n\r\n";
}

struct ReadCase {
    std::string name;
    std::string bytes;
    // The N the read returns. Records 0 to N not listed below must come out as
    // zeros with empty lines; records above N must keep their old contents.
    std::int32_t last = 0;
    std::vector<std::pair<int, TScene>> records = {};
    // When not 0, the read must fail with this code; records not listed keep
    // their old contents.
    int error = 0;
    // The message, UTF-8, when it is not the code table's text followed by the
    // line the invalid number starts on.
    const char* message = nullptr;
    int line = 0;
};

std::vector<ReadCase> ReadCases() {
    std::vector<ReadCase> cases = {
        {.name = "WellFormedFileFillsRecordsZeroToN",
         .bytes = "2\r\n"
                  "10 1 7 3 4\r\nA1\r\nA2\r\nA3\r\n"
                  "11 2 0 0 0\r\nB1\r\nB2\r\nB3\r\n"
                  "12 -3 99 5 0\r\nC1\r\nC2\r\nC3\r\n",
         .last = 2,
         .records = {{0, Scene(10, 1, 7, 3, 4, "A1", "A2", "A3")},
                     {1, Scene(11, 2, 0, 0, 0, "B1", "B2", "B3")},
                     {2, Scene(12, -3, 99, 5, 0, "C1", "C2", "C3")}}},
        {.name = "NegativeNReadsNothingMore",
         .bytes = "-1\r\n1 2 3 4 5\r\nA\r\nB\r\nC\r\n",
         .last = -1},
        {.name = "NegativeNIgnoresInvalidTextAfterIt",
         .bytes = "-5 x\r\nnot a number\r\n",
         .last = -5},
        {.name = "EmptyFileIsOneZeroScene", .bytes = "", .last = 0},
        {.name = "FileEndingInsideScene3GivesZerosUpToN",
         .bytes = "5\r\n"
                  "10 1 0 0 0\r\nA\r\nB\r\nC\r\n"
                  "11 2 0 0 0\r\nD\r\nE\r\nF\r\n"
                  "12 3 0 0 0\r\nG\r\nH\r\nI\r\n"
                  "13 4",
         .last = 5,
         .records = {{0, Scene(10, 1, 0, 0, 0, "A", "B", "C")},
                     {1, Scene(11, 2, 0, 0, 0, "D", "E", "F")},
                     {2, Scene(12, 3, 0, 0, 0, "G", "H", "I")},
                     {3, Scene(13, 4, 0, 0, 0)}}},
        {.name = "FileEndingInsideMessageLineKeepsItsBytes",
         .bytes = "0\r\n1 2 3 4 5\r\nfirst\r\nsecond li",
         .records = {{0, Scene(1, 2, 3, 4, 5, "first", "second li")}}},
        {.name = "TabsAndSeveralSpacesSeparateIntegers",
         .bytes = "0\r\n1\t2   3 \t 4\t\t5\r\nA\r\nB\r\nC\r\n",
         .records = {{0, Scene(1, 2, 3, 4, 5, "A", "B", "C")}}},
        {.name = "ControlBytesAndNulSeparateIntegers",
         .bytes = "0" + Bytes({0x00, 0x01}) + "1" + Bytes({0x1F}) + "2" + Bytes({0x0B}) + "3" +
                  Bytes({0x0C, 0x00}) + "4 5\r\nA\r\nB\r\nC\r\n",
         .records = {{0, Scene(1, 2, 3, 4, 5, "A", "B", "C")}}},
        {.name = "IntegersSplitOverTwoLinesSkipRestOfSecond",
         .bytes = "0\r\n1 2 3\r\n4 5 rest of line\r\nA\r\nB\r\nC\r\n",
         .records = {{0, Scene(1, 2, 3, 4, 5, "A", "B", "C")}}},
        {.name = "FirstSceneIntegersOnTheLineOfN",
         .bytes = "0 1 2 3 4 5\r\nA\r\nB\r\nC\r\n",
         .records = {{0, Scene(1, 2, 3, 4, 5, "A", "B", "C")}}},
        {.name = "EmptyLinesBeforeIntegersAreSkipped",
         .bytes = "1\r\n\r\n\r\n1 2 3 4 5\r\nA\r\nB\r\nC\r\n\r\n\r\n6 7 8 9 10\r\nD\r\nE\r\nF\r\n",
         .last = 1,
         .records = {{0, Scene(1, 2, 3, 4, 5, "A", "B", "C")},
                     {1, Scene(6, 7, 8, 9, 10, "D", "E", "F")}}},
        {.name = "FreeTextAfterFifthIntegerIsIgnored",
         .bytes = "0\r\n1 2 3 4 5 free text, 99\r\nA\r\nB\r\nC\r\n",
         .records = {{0, Scene(1, 2, 3, 4, 5, "A", "B", "C")}}},
        {.name = "FreeTextAfterNIsReadAsFirstNumber",
         .bytes = "0 scenes follow\r\n1 2 3 4 5\r\nA\r\nB\r\nC\r\n",
         .error = 106,
         .line = 1},
        {.name = "TextAfterLastSceneIsIgnored",
         .bytes = "0\r\n1 2 3 4 5\r\nA\r\nB\r\nC\r\nnot a number\r\n",
         .records = {{0, Scene(1, 2, 3, 4, 5, "A", "B", "C")}}},
        // 32 zeros and 8 more digits: the token ends after 32 bytes.
        {.name = "FortyDigitsReadAsTwoIntegers",
         .bytes = "0\r\n" + Repeat("0", 32) + "12345678 3 4 5\r\nA\r\nB\r\nC\r\n",
         .records = {{0, Scene(0, 12345678, 3, 4, 5, "A", "B", "C")}}},
        // The sign is one of the 32 bytes: "-" and 31 zeros, then "5".
        {.name = "SignCountsTowardsTokenLength",
         .bytes = "0\r\n-" + Repeat("0", 31) + "5 3 4 5\r\nA\r\nB\r\nC\r\n",
         .records = {{0, Scene(0, 5, 3, 4, 5, "A", "B", "C")}}},
        // "$" and 31 zeros, then "F" alone, which is no number.
        {.name = "DollarCountsTowardsTokenLength",
         .bytes = "0\r\n$" + Repeat("0", 31) + "F 3 4 5\r\nA\r\nB\r\nC\r\n",
         .records = {{0, Partial(0, {0})}},
         .error = 106,
         .line = 2},
        {.name = "EmptyLineBeforeLine1ShiftsLinesIntoNextScene",
         .bytes = "1\r\n1 2 0 0 0\r\n\r\nA\r\nB\r\nC\r\n2 3 0 0 0\r\nD\r\nE\r\nF\r\n",
         .records = {{0, Scene(1, 2, 0, 0, 0, "", "A", "B")}},
         .error = 106,
         .line = 6},
        {.name = "Line300BytesIsReadWhole",
         .bytes = "0\r\n1 2 3 4 5\r\n" + Repeat(kHiraganaA, 150) + "\r\nB\r\nC\r\n",
         .records = {{0, Scene(1, 2, 3, 4, 5, Repeat(kHiraganaA, 150), "B", "C")}}},
        {.name = "LeadingAndTrailingBlanksAreKept",
         .bytes = "0\r\n1 2 3 4 5\r\n" + kFullWidthSpace + kFullWidthSpace + kHiraganaA +
                  "\r\n \tB\t \r\n" + kHiraganaA + kFullWidthSpace + "\r\n",
         .records = {{0, Scene(1, 2, 3, 4, 5, kFullWidthSpace + kFullWidthSpace + kHiraganaA,
                               " \tB\t ", kHiraganaA + kFullWidthSpace)}}},
        {.name = "LfOnlyLineEndsLeaveOnlyFirstIntegers",
         .bytes = "1\n1 2 3 4 5\nA\nB\nC\n6 7 8 9 10\nD\nE\nF\n",
         .last = 1,
         .records = {{0, Scene(1, 2, 3, 4, 5)}}},
        {.name = "CrAloneEndsLines",
         .bytes = "0\r1 2 3 4 5\rA\rB\rC\r",
         .records = {{0, Scene(1, 2, 3, 4, 5, "A", "B", "C")}}},
        {.name = "LfWithoutCrIsPartOfLine",
         .bytes = "0\r\n1 2 3 4 5\r\nA\nB\r\nC\r\nD\r\n",
         .records = {{0, Scene(1, 2, 3, 4, 5, "A\nB", "C", "D")}}},
        // After a CR only one LF is taken; a second CR is the next line's end.
        {.name = "SkipTakesOneLfAfterCr",
         .bytes = "0\r\n1 2 3 4 5\r\n\nA\r\r\nB\r\n",
         .records = {{0, Scene(1, 2, 3, 4, 5, "\nA", "", "B")}}},
        {.name = "CtrlZBetweenScenesEndsText",
         .bytes = "1\r\n1 2 3 4 5\r\nA\r\nB\r\nC\r\n" + kCtrlZ + "6 7 8 9 10\r\nD\r\nE\r\nF\r\n",
         .last = 1,
         .records = {{0, Scene(1, 2, 3, 4, 5, "A", "B", "C")}}},
        {.name = "CtrlZInsideLineEndsText",
         .bytes = "0\r\n1 2 3 4 5\r\nAB" + kCtrlZ + "CD\r\nE\r\nF\r\n",
         .records = {{0, Scene(1, 2, 3, 4, 5, "AB")}}},
        {.name = "CtrlZFirstIsEmptyFile", .bytes = kCtrlZ + "1\r\n1 2 3 4 5\r\n", .last = 0},
        {.name = "FailureInScene2KeepsLaterScenes",
         .bytes = "3\r\n"
                  "10 1 0 0 0\r\nA\r\nB\r\nC\r\n"
                  "11 2 0 0 0\r\nD\r\nE\r\nF\r\n"
                  "12 30000 x 0 0\r\nG\r\nH\r\nI\r\n"
                  "13 0 1 0 0\r\nJ\r\nK\r\nL\r\n",
         .records = {{0, Scene(10, 1, 0, 0, 0, "A", "B", "C")},
                     {1, Scene(11, 2, 0, 0, 0, "D", "E", "F")},
                     {2, Partial(2, {12, 30000})}},
         .error = 106,
         .line = 10},
        // Lines end at a CR, as the reader takes them; an LF alone is no line end.
        {.name = "LineOfInvalidNumberCountsCrsOnly",
         .bytes = "0\n\n\r1 x 0 0 0\r\n",
         .records = {{0, Partial(0, {1})}},
         .error = 106,
         .line = 2},
        {.name = "N800FillsWholeTable", .bytes = "800\r\n", .last = 800},
        {.name = "N801IsRefusedBeforeAnyScene",
         .bytes = "801\r\n1 2 3 4 5\r\nA\r\nB\r\nC\r\n",
         .error = 106,
         .message = "場面が多すぎます (最後の場面番号 801 が 800 を超えています)"},
        {.name = "LargestNIsRefused",
         .bytes = "$7FFFFFFF\r\n",
         .error = 106,
         .message = "場面が多すぎます (最後の場面番号 2147483647 が 800 を超えています)"},
    };

    struct ValidToken {
        const char* name;
        std::string token;
        std::int32_t value;
    };
    const ValidToken valid_tokens[] = {
        {"Plus7", "+7", 7},
        {"MinusZero", "-0", 0},
        {"Hex1A", "$1A", 26},
        {"HexLowerFF", "$ff", 255},
        {"HexAllOnesIsMinusOne", "$FFFFFFFF", -1},
        {"HexHighBitIsNegative", "$80000000", -2147483647 - 1},
        {"HexLeadingZerosNotSignificant", "$0000000000ABCDEF", 0xABCDEF},
        {"LargestDecimal", "2147483647", 2147483647},
        {"SmallestDecimal", "-2147483648", -2147483647 - 1},
        {"LeadingZeros", "007", 7},
    };
    for (const ValidToken& t : valid_tokens) {
        cases.push_back({.name = std::string("Token") + t.name,
                         .bytes = TokenFile(t.token),
                         .records = {{0, Scene(t.value, 0, 0, 0, 0)}}});
    }

    const std::pair<const char*, std::string> invalid_tokens[] = {
        {"AboveLargest", "2147483648"},
        {"BelowSmallest", "-2147483649"},
        {"FarAboveLargest", "99999999999"},
        {"HexNineDigits", "$100000000"},
        {"PlusBeforeDollar", "+$1"},
        {"MinusBeforeDollar", "-$1"},
        {"DigitAndLetterO", "1O"},
        {"DigitAndFullWidthComma", "1" + kFullWidthComma},
        {"FullWidthDigit", kFullWidthOne},
        {"Comma", "1,2"},
        {"TrailingLetter", "12a"},
        {"HexTrailingLetter", "$1g"},
        {"CStyleHex", "0x1A"},
        {"PlusAlone", "+"},
        {"MinusAlone", "-"},
        {"DollarAlone", "$"},
        {"TrailingDel", "1" + Bytes({0x7F})},
    };
    for (const auto& [name, token] : invalid_tokens) {
        cases.push_back({.name = std::string("BadToken") + name,
                         .bytes = TokenFile(token),
                         .error = 106,
                         .line = 2});
    }
    return cases;
}

// Without this GoogleTest would print the parameter as a raw dump of the struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

// Makes a failing case show up, and be filtered, by its name rather than by its index in the list.
std::string CaseName(const testing::TestParamInfo<ReadCase>& info) {
    return info.param.name;
}

class ReadScenarioTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadScenarioTest, FillsTableAsReaderRulesSay) {
    const ReadCase& c = GetParam();
    SCOPED_TRACE("file \"" + Escaped(c.bytes) + "\"");
    auto expected = OldTable();
    if (c.error == 0) {
        for (std::int32_t i = 0; i <= c.last; ++i) {
            (*expected)[i] = TScene{};
        }
    }
    for (const auto& [index, scene] : c.records) {
        (*expected)[index] = scene;
    }

    auto table = OldTable();
    const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    if (c.error == 0) {
        EXPECT_EQ(ReadScenario(*table, data, c.bytes.size()), c.last);
    } else {
        try {
            ReadScenario(*table, data, c.bytes.size());
            ADD_FAILURE() << "read succeeded; expected I/O error " << c.error;
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode(), c.error);
            const std::string message = c.message != nullptr
                                            ? Cp932(c.message)
                                            : EInOutError::MessageFor(c.error) + ": " +
                                                  std::to_string(c.line) + Cp932(" 行目");
            EXPECT_EQ(e.Message(), message);
        }
    }
    ExpectTable(*table, *expected);
}

// The places a tool rewrites lines at: over every file the reader accepts, each
// span holds exactly the line read, a CR stands right after it when it says so,
// and the spans follow one another through the file without overlapping.
TEST_P(ReadScenarioTest, SpansHoldTheLinesRead) {
    const ReadCase& c = GetParam();
    // A failing case has no complete set of lines to compare, so it passes here without a read.
    if (c.error != 0) {
        return;
    }
    SCOPED_TRACE("file \"" + Escaped(c.bytes) + "\"");
    auto table = OldTable();
    std::vector<SceneLineSpans> spans;
    const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    ASSERT_EQ(ReadScenario(*table, data, c.bytes.size(), &spans), c.last);
    // One entry per scene from 0 to N, including scenes past the end of the text. The sign is
    // tested before the cast, because a negative last would turn into a huge unsigned number.
    ASSERT_EQ(spans.size(), c.last < 0 ? 0u : static_cast<std::size_t>(c.last) + 1);
    std::size_t after_previous = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const TScene& s = (*table)[i];
        const std::string* lines[] = {&s.Line1, &s.Line2, &s.Line3};
        for (int k = 0; k < 3; ++k) {
            const LineSpan& span = spans[i][static_cast<std::size_t>(k)];
            SCOPED_TRACE("scene " + std::to_string(i) + " line " + std::to_string(k + 1));
            // Fatal, because substr throws when the offset lies beyond the end. A span that ends
            // exactly at the end is allowed.
            ASSERT_LE(span.offset + span.size, c.bytes.size());
            EXPECT_EQ(c.bytes.substr(span.offset, span.size), *lines[k]);
            // False when the line was ended by the end of the file or by Ctrl-Z. In
            // CtrlZInsideLineEndsText the span of "AB" has offset 14 and size 2, and the byte
            // after it is 0x1A.
            EXPECT_EQ(span.ended_by_cr, span.offset + span.size < c.bytes.size() &&
                                            c.bytes[span.offset + span.size] == '\r');
            EXPECT_GE(span.offset, after_previous);
            // Counts the CR but not an LF after it, so the next span may start later than this. In
            // WellFormedFileFillsRecordsZeroToN A1 has offset 15, which makes this 18, and A2
            // starts at 19, past the LF.
            after_previous = span.offset + span.size + (span.ended_by_cr ? 1 : 0);
        }
    }
}

// Runs both parameterised tests above over every case, so a case added to ReadCases gets its spans
// checked too if it is a successful read.
INSTANTIATE_TEST_SUITE_P(Edges, ReadScenarioTest, testing::ValuesIn(ReadCases()), CaseName);

// Two digits are a minimum width: 123 is written in full, not cut.
TEST(ScenarioFileNameTest, PadsChapterToTwoDigits) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {1, "RVScn01.txt"},
        {12, "RVScn12.txt"},
        {0, "RVScn00.txt"},
        {123, "RVScn123.txt"},
    };
    for (const auto& [chapter, name] : cases) {
        EXPECT_EQ(ScenarioFileName(chapter), name) << "chapter " << chapter;
    }
}

// Files written by the test into a folder of its own.
class ScenarioFileTest : public testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // chose.
        char pattern[] = "/tmp/velmora-scenario-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Give back the permissions a test took away, so that the folder can go.
        std::error_code ec;
        // The iterator hands over a folder's entry before stepping into it, so the chmod in the
        // body opens a locked folder in time for the walk to go inside.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_, ec)) {
            chmod(entry.path().c_str(), 0700);
        }
        // The walk lists what is in the folder but not the folder itself.
        chmod(dir_.c_str(), 0700);
        std::filesystem::remove_all(dir_, ec);
    }

    // The name may include a subfolder, which must already exist. A file of the same name is
    // replaced.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_ + "/" + name;
        // Binary mode keeps the line ends as given. The stream is a temporary, so the file is
        // flushed and closed at the end of this statement, before a caller loads it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Loads a file that must fail and returns its code; the message is the code
    // table's text unless the caller takes it.
    static int FailureCode(SceneTable& table, const std::string& path,
                           std::string* message = nullptr) {
        try {
            LoadScenarioFile(table, path);
        } catch (const EInOutError& e) {
            // A caller that asks for the message gets it in UTF-8 and must check it itself; it
            // does so for messages that name the path, which differ from the standard text.
            if (message != nullptr) {
                *message = formats::Utf8FromCp932(e.Message());
            } else {
                EXPECT_EQ(e.Message(), EInOutError::MessageFor(e.ErrorCode()));
            }
            return e.ErrorCode();
        }
        // Reached only when nothing was thrown. The 0 returned matches none of the codes the
        // callers expect, so their own check fails as well.
        ADD_FAILURE() << "loading " << path << " succeeded";
        return 0;
    }

    std::string dir_;
};

// NumberedScenes(4, 200) starts with "4", then scene 0 as "200 1 0 200 0" with the lines "L200",
// an empty one and one hiragana. The base tells chapters apart in a shared table.
std::string NumberedScenes(int last, int base) {
    std::string text = std::to_string(last) + "\r\n";
    for (int i = 0; i <= last; ++i) {
        const std::string n = std::to_string(base + i);
        text += n + " " + std::to_string(i + 1) + " 0 " + n + " 0\r\nL" + n + "\r\n\r\n" +
                kHiraganaA + "\r\n";
    }
    return text;
}

// The record that scene i of NumberedScenes must produce; the two have to be changed together.
TScene NumberedScene(int i, int base) {
    const int n = base + i;
    return Scene(n, i + 1, 0, n, 0, "L" + std::to_string(n), "", kHiraganaA);
}

// Chapters follow each other in one table that is never cleared.
TEST_F(ScenarioFileTest, LaterFilesOverwriteOnlyWhatTheyRead) {
    auto table = std::make_unique<SceneTable>();
    auto expected = std::make_unique<SceneTable>();

    EXPECT_EQ(LoadScenarioFile(*table, Write("RVScn01.txt", NumberedScenes(10, 100))), 10);
    for (int i = 0; i <= 10; ++i) {
        (*expected)[i] = NumberedScene(i, 100);
    }
    ExpectTable(*table, *expected);

    // A shorter chapter leaves records 5 to 10 holding the first chapter's scenes.
    EXPECT_EQ(LoadScenarioFile(*table, Write("RVScn02.txt", NumberedScenes(4, 200))), 4);
    for (int i = 0; i <= 4; ++i) {
        (*expected)[i] = NumberedScene(i, 200);
    }
    ExpectTable(*table, *expected);

    // A failure in scene 2 at its third integer: scenes 0 and 1 are new, scene 2
    // has its first two integers new and the rest from before, 3 on are as they were.
    const std::string broken =
        "8\r\n"
        "300 1 0 300 0\r\nX\r\nY\r\nZ\r\n"
        "301 2 0 301 0\r\nX\r\nY\r\nZ\r\n"
        "302 3 three 302 0\r\nX\r\nY\r\nZ\r\n";
    std::string message;
    const std::string path = Write("RVScn03.txt", broken);
    EXPECT_EQ(FailureCode(*table, path, &message), 106);
    EXPECT_EQ(message, "入力値が数値ではありません: " + path + ": 10 行目");
    (*expected)[0] = Scene(300, 1, 0, 300, 0, "X", "Y", "Z");
    (*expected)[1] = Scene(301, 2, 0, 301, 0, "X", "Y", "Z");
    (*expected)[2].Number = 302;
    (*expected)[2].Next = 3;
    ExpectTable(*table, *expected);
}

TEST_F(ScenarioFileTest, MissingFileIsCode2NamingItAndTouchesNothing) {
    auto table = OldTable();
    std::string message;
    EXPECT_EQ(FailureCode(*table, dir_ + "/RVScn01.txt", &message), 2);
    EXPECT_EQ(message, "ﾌｧｲﾙ " + dir_ + "/RVScn01.txt が見つかりません");
    // Compared with a newly built table, as the one passed to the load is the one that might have
    // been changed.
    ExpectTable(*table, *OldTable());
}

// A folder where the file should be is not a file to read: access denied.
TEST_F(ScenarioFileTest, FolderInPlaceOfFileIsCode5) {
    const std::string path = dir_ + "/RVScn01.txt";
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    auto table = OldTable();
    std::string message;
    EXPECT_EQ(FailureCode(*table, path, &message), 5);
    EXPECT_EQ(message, "ﾌｧｲﾙ " + path + " は通常のﾌｧｲﾙではありません");
    ExpectTable(*table, *OldTable());
}

TEST_F(ScenarioFileTest, UnreadableFileOrFolderIsCode5) {
    if (test::RanAsNobody()) {
        return;
    }
    const std::string file = Write("RVScn01.txt", NumberedScenes(1, 0));
    ASSERT_EQ(chmod(file.c_str(), 0200), 0);
    auto table = OldTable();
    std::string message;
    EXPECT_EQ(FailureCode(*table, file, &message), 5);
    EXPECT_EQ(message, "ﾌｧｲﾙへのｱｸｾｽが拒否されました: " + file + ": 読む権限がありません");

    ASSERT_EQ(mkdir((dir_ + "/locked").c_str(), 0700), 0);
    const std::string inside = Write("locked/RVScn02.txt", NumberedScenes(1, 0));
    ASSERT_EQ(chmod((dir_ + "/locked").c_str(), 0), 0);
    EXPECT_EQ(FailureCode(*table, inside, &message), 5);
    EXPECT_EQ(message, "ﾌｧｲﾙへのｱｸｾｽが拒否されました: " + inside + ": ﾌｫﾙﾀﾞ " + dir_ +
                           "/locked を開けません");
    ExpectTable(*table, *OldTable());
}

}  // namespace
