// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The scenario files the build put into the game folder, read back the way
// the game reads them: their bytes, their layout, and the story graph the
// step engine will walk.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "formats/bmp.h"
#include "formats/text.h"
#include "platform/framework.h"
#include "scenario/ChoiceTable.h"
#include "scenario/SceneTable.h"

namespace {

constexpr int kBackgrounds = 31;
constexpr int kCharacters = 37;
// The three mornings the last night can end on: by the river, at the clock,
// at the station.
constexpr int kRiverAtDawn = 13;
constexpr int kSquareAtDawn = 14;
constexpr int kStationAtDawn = 29;

// last is the index of the last scene, not a count. At -1 a loop up to last runs zero times and
// last + 1 gives a size of 0. The unique_ptr makes a Chapter movable but not copyable.
struct Chapter {
    std::string bytes;
    std::int32_t last = -1;
    std::unique_ptr<SceneTable> table = std::make_unique<SceneTable>();
};

std::string FilePath(int chapter) {
    return std::string(VELMORA_BINARY_DIR) + "/game/" + ScenarioFileName(chapter);
}

Chapter Load(int chapter) {
    Chapter c;
    // Binary mode keeps CR LF as two bytes on Windows too, which the line ending checks depend on.
    std::ifstream in(FilePath(chapter), std::ios::binary);
    c.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!c.bytes.empty()) {
        c.last = ReadScenario(*c.table, reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                              c.bytes.size());
    }
    return c;
}

// The indexes a scene leads to within its chapter.
std::vector<int> Successors(const TScene& s) {
    // Next has three meanings: 0 asks the choice ChoiceNo, a value below kChapterEnd is a scene
    // index, and anything from there up ends the chapter and so has no successor. Only the first
    // OptionCount targets of a choice count.
    if (s.Next == 0) {
        const TChoice& c = ChoiceRecord(s.ChoiceNo);
        return {c.Target.begin(), c.Target.begin() + c.OptionCount};
    }
    if (s.Next < kChapterEnd) {
        return {s.Next};
    }
    return {};
}

class StoryFiles : public testing::Test {
protected:
    static void SetUpTestSuite() {
        for (int n = 1; n <= kChapterCount; ++n) {
            chapters_[n - 1] = Load(n);
        }
    }
    static const Chapter& Get(int n) { return chapters_[n - 1]; }
    static std::array<Chapter, kChapterCount> chapters_;
};

std::array<Chapter, kChapterCount> StoryFiles::chapters_;

TEST_F(StoryFiles, AreCp932WithCrLf) {
    for (int n = 1; n <= kChapterCount; ++n) {
        SCOPED_TRACE(FilePath(n));
        const std::string& b = Get(n).bytes;
        ASSERT_FALSE(b.empty()) << "missing or empty";
        // With fewer than two bytes, size() - 2 would wrap around in the unsigned type.
        ASSERT_GE(b.size(), 2u);
        EXPECT_EQ(b.substr(b.size() - 2), "\r\n");
        for (std::size_t i = 0; i < b.size(); ++i) {
            const auto c = static_cast<unsigned char>(b[i]);
            if (c == '\r') {
                ASSERT_TRUE(i + 1 < b.size() && b[i + 1] == '\n') << "lone CR at byte " << i;
                // Steps over the LF of the pair, so an LF that reaches the next branch has no CR
                // before it.
                ++i;
            } else if (c == '\n') {
                FAIL() << "LF without CR at byte " << i;
            } else if (c < 0x20 || c == 0x7F) {
                FAIL() << "control byte " << int(c) << " at byte " << i;
            } else if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
                ASSERT_LT(i + 1, b.size());
                const auto t = static_cast<unsigned char>(b[i + 1]);
                ASSERT_TRUE(t >= 0x40 && t <= 0xFC && t != 0x7F) << "bad trail byte at " << i + 1;
                // The trail byte must be consumed here, since it can look like something else: in
                // 0x83 0x5C the second byte would otherwise pass for a backslash, and other trail
                // bytes for a new lead byte.
                ++i;
            } else {
                // What remains must be ASCII or half-width katakana, 0xA1 to 0xDF. That leaves
                // 0x80, 0xA0 and 0xFD to 0xFF as failures.
                ASSERT_TRUE(c < 0x80 || (c >= 0xA1 && c <= 0xDF))
                    << "byte " << int(c) << " at " << i;
            }
        }
        // EF BF BD is U+FFFD in UTF-8, the usual mark for bytes that decode to no character. The
        // loop above checks byte ranges only, and a pair can lie in range without being assigned.
        EXPECT_EQ(formats::Utf8FromCp932(b).find("\xEF\xBF\xBD"), std::string::npos);
    }
}

TEST_F(StoryFiles, FollowTheRegularLayout) {
    for (int n = 1; n <= kChapterCount; ++n) {
        SCOPED_TRACE(FilePath(n));
        const Chapter& c = Get(n);
        ASSERT_GE(c.last, 0);
        ASSERT_LE(c.last, kSceneTableSize - 1);
        std::vector<std::string> lines;
        for (std::size_t from = 0; from < c.bytes.size();) {
            const std::size_t end = c.bytes.find("\r\n", from);
            lines.push_back(c.bytes.substr(from, end - from));
            // The closing CR LF puts from exactly at the end of the bytes, so no empty line is
            // added after the last one.
            from = end + 2;
        }
        // One line for the last index, then four for each scene: a last index of 2 means three
        // scenes and 13 lines.
        ASSERT_EQ(lines.size(), 1u + 4u * static_cast<std::size_t>(c.last + 1));
        EXPECT_EQ(lines[0], std::to_string(c.last));
        for (int i = 0; i <= c.last; ++i) {
            const TScene& s = (*c.table)[static_cast<std::size_t>(i)];
            const std::size_t at = 1 + 4 * static_cast<std::size_t>(i);
            // One plain line of five numbers, Number being the index.
            EXPECT_EQ(lines[at], std::to_string(i) + " " + std::to_string(s.Next) + " " +
                                     std::to_string(s.ChoiceNo) + " " + std::to_string(s.Back) +
                                     " " + std::to_string(s.Chara));
            EXPECT_EQ(std::tie(lines[at + 1], lines[at + 2], lines[at + 3]),
                      std::tie(s.Line1, s.Line2, s.Line3));
        }
    }
}

TEST_F(StoryFiles, EveryScenePicturesAndTellsSomething) {
    for (int n = 1; n <= kChapterCount; ++n) {
        const Chapter& c = Get(n);
        // Made anew for each chapter, so a text may come back in another chapter but not within
        // one.
        std::set<std::tuple<std::string, std::string, std::string>> texts;
        for (int i = 0; i <= c.last; ++i) {
            SCOPED_TRACE("chapter " + std::to_string(n) + " scene " + std::to_string(i));
            const TScene& s = (*c.table)[static_cast<std::size_t>(i)];
            EXPECT_GE(s.Back, 0);
            EXPECT_LE(s.Back, kBackgrounds);
            EXPECT_GE(s.Chara, 0);
            EXPECT_LE(s.Chara, kCharacters);
            // A chapter ends in the step that draws its last scene, under the
            // save question or on the way back to the title, so its last words
            // stand on the scene before: the end scenes alone have none.
            const bool end = s.Next >= 30000;
            const bool wordless = s.Line1.empty() && s.Line2.empty() && s.Line3.empty();
            // Checks both directions: an end scene with words fails, and so does any other scene
            // without them.
            EXPECT_EQ(wordless, end);
            if (!wordless) {
                EXPECT_TRUE(texts.emplace(s.Line1, s.Line2, s.Line3).second) << "text repeated";
            }
        }
    }
}

TEST_F(StoryFiles, EveryStepLeadsWithinItsChapter) {
    // Gathered over all chapters, because a choice need only be asked somewhere in the story.
    std::set<int> offered;
    for (int n = 1; n <= kChapterCount; ++n) {
        const Chapter& c = Get(n);
        for (int i = 0; i <= c.last; ++i) {
            SCOPED_TRACE("chapter " + std::to_string(n) + " scene " + std::to_string(i));
            const TScene& s = (*c.table)[static_cast<std::size_t>(i)];
            if (s.Next == 0) {
                // These bounds come before Successors, which looks the record up by this number.
                ASSERT_GE(s.ChoiceNo, 1);
                ASSERT_LE(s.ChoiceNo, kChoiceCount);
                offered.insert(s.ChoiceNo);
                // Each answer opens its own scene, and the scenes differ.
                std::set<std::string> openings;
                for (int t : Successors(s)) {
                    ASSERT_GE(t, 0);
                    ASSERT_LE(t, c.last);
                    EXPECT_NE(t, i);
                    const TScene& target = (*c.table)[static_cast<std::size_t>(t)];
                    openings.insert(target.Line1 + target.Line2 + target.Line3);
                }
                // The set merges equal openings, so two answers that share a target, or lead to
                // scenes with the same text, leave it smaller than OptionCount.
                EXPECT_EQ(openings.size(),
                          static_cast<std::size_t>(ChoiceRecord(s.ChoiceNo).OptionCount));
            } else {
                EXPECT_EQ(s.ChoiceNo, 0);
                // An index past the last scene but below kChapterEnd is neither a scene nor an
                // ending: with a last index of 40, a Next of 41 fails.
                EXPECT_TRUE((s.Next >= 1 && s.Next <= c.last) || s.Next >= kChapterEnd)
                    << "next " << s.Next;
            }
        }
    }
    std::set<int> all;
    for (int k = 1; k <= kChoiceCount; ++k) {
        all.insert(k);
    }
    EXPECT_EQ(offered, all);
}

TEST_F(StoryFiles, EverySceneIsOnAWayFromTheStartToTheEnd) {
    for (int n = 1; n <= kChapterCount; ++n) {
        SCOPED_TRACE("chapter " + std::to_string(n));
        const Chapter& c = Get(n);
        const auto size = static_cast<std::size_t>(c.last + 1);
        // The edges turned round, so that the first walk can go backwards from the end scenes. The
        // second goes forwards from scene 0.
        std::vector<std::vector<int>> preds(size);
        std::vector<bool> from_start(size, false), to_end(size, false);
        std::vector<int> todo;
        for (int i = 0; i <= c.last; ++i) {
            const TScene& s = (*c.table)[static_cast<std::size_t>(i)];
            for (int t : Successors(s)) {
                if (t >= 0 && t <= c.last) {
                    preds[static_cast<std::size_t>(t)].push_back(i);
                }
            }
            if (s.Next >= kChapterEnd) {
                to_end[static_cast<std::size_t>(i)] = true;
                todo.push_back(i);
            }
        }
        // Also stops a chapter without scenes, for which from_start[0] below would lie outside an
        // empty vector.
        ASSERT_FALSE(todo.empty()) << "the chapter never ends";
        while (!todo.empty()) {
            const int i = todo.back();
            todo.pop_back();
            for (int p : preds[static_cast<std::size_t>(i)]) {
                if (!to_end[static_cast<std::size_t>(p)]) {
                    // Marked before it is queued, so a scene enters the list once and a loop in
                    // the story can't keep the walk going.
                    to_end[static_cast<std::size_t>(p)] = true;
                    todo.push_back(p);
                }
            }
        }
        from_start[0] = true;
        todo.push_back(0);
        while (!todo.empty()) {
            const int i = todo.back();
            todo.pop_back();
            for (int t : Successors((*c.table)[static_cast<std::size_t>(i)])) {
                if (t >= 0 && t <= c.last && !from_start[static_cast<std::size_t>(t)]) {
                    from_start[static_cast<std::size_t>(t)] = true;
                    todo.push_back(t);
                }
            }
        }
        // Both marks are needed: scenes that only lead round to each other can be reached from the
        // start and still never end.
        for (int i = 0; i <= c.last; ++i) {
            EXPECT_TRUE(from_start[static_cast<std::size_t>(i)]) << "scene " << i << " unreachable";
            EXPECT_TRUE(to_end[static_cast<std::size_t>(i)]) << "scene " << i << " never ends";
        }
    }
}

// The backgrounds that can be on screen at the chapter's end scenes, walking
// the story as the step engine does: a Back of 0 keeps the one shown.
std::set<int> EndBackgrounds(const Chapter& c) {
    // For each scene, the backgrounds that can be showing there, gathered over every way into it.
    // If scenes showing 13 and 14 both lead to one whose Back is 0, that scene gets both.
    std::map<int, std::set<int>> shown;
    std::vector<int> todo{0};
    // Needs a chapter with at least one scene; the caller asserts that first.
    shown[0] = {(*c.table)[0].Back};
    std::set<int> ends;
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        const TScene& s = (*c.table)[static_cast<std::size_t>(i)];
        if (s.Next >= kChapterEnd) {
            ends.insert(shown[i].begin(), shown[i].end());
        }
        for (int t : Successors(s)) {
            const int back = (*c.table)[static_cast<std::size_t>(t)].Back;
            std::set<int>& mine = shown[t];
            const std::size_t before = mine.size();
            if (back != 0) {
                mine.insert(back);
            } else {
                mine.insert(shown[i].begin(), shown[i].end());
            }
            // A scene is walked again whenever its set has grown, so that later scenes, and ends,
            // get the additions too. Sets never shrink and the Back values are finite, so this
            // comes to a stop.
            if (mine.size() != before) {
                todo.push_back(t);
            }
        }
    }
    return ends;
}

TEST_F(StoryFiles, ChaptersOpenOnANewPictureAndTheStoryEndsOnEachDawn) {
    std::set<int> previous_end;
    for (int n = 1; n <= kChapterCount; ++n) {
        SCOPED_TRACE("chapter " + std::to_string(n));
        const Chapter& c = Get(n);
        ASSERT_GE(c.last, 0);
        const int first = (*c.table)[0].Back;
        EXPECT_NE(first, 0);
        EXPECT_EQ(previous_end.count(first), 0u) << "opens on background " << first;
        previous_end = EndBackgrounds(c);
        EXPECT_FALSE(previous_end.empty());
    }
    EXPECT_EQ(previous_end, (std::set<int>{kRiverAtDawn, kSquareAtDawn, kStationAtDawn}));
}

// The story ends in more than one way, and each ending is read as its own: the
// scene before each wordless end scene of the last night (the last words the
// player reads) closes on a line no other ending has.
TEST_F(StoryFiles, EachEndingClosesOnALastLineOfItsOwn) {
    const Chapter& c = Get(kChapterCount);
    ASSERT_GE(c.last, 0);
    std::map<int, std::vector<int>> before;
    for (int i = 0; i <= c.last; ++i) {
        for (int t : Successors((*c.table)[static_cast<std::size_t>(i)])) {
            before[t].push_back(i);
        }
    }
    std::map<std::string, int> last_lines;
    int endings = 0;
    for (int i = 0; i <= c.last; ++i) {
        if ((*c.table)[static_cast<std::size_t>(i)].Next < kChapterEnd) {
            continue;
        }
        ++endings;
        SCOPED_TRACE("ending at scene " + std::to_string(i));
        ASSERT_EQ(before[i].size(), 1u) << "an ending is reached from one last scene";
        const TScene& words = (*c.table)[static_cast<std::size_t>(before[i][0])];
        const std::string& last = !words.Line3.empty() ? words.Line3 : words.Line2;
        ASSERT_FALSE(last.empty());
        const auto [it, fresh] = last_lines.emplace(last, i);
        EXPECT_TRUE(fresh) << "the same last line as the ending at scene " << it->second;
    }
    EXPECT_GE(endings, 3);
}

// The choice window opens over the middle of the picture (both windows are
// centred on the screen): a scene that opens it shows no face beneath it.
TEST_F(StoryFiles, NoChoiceWindowHidesAFace) {
    // The choice window's rectangle in the 800 x 600 picture, which the main
    // view draws into 792 x 573.
    const double sx = 800.0 / 792, sy = 600.0 / 573;
    // Rounded outwards, with right and bottom exclusive: columns 241 to 557 and, below, rows 231
    // to 368.
    const int left = static_cast<int>((792 - 313) / 2 * sx),
              right = static_cast<int>((792 + 313) / 2 * sx) + 1;
    const int top = static_cast<int>((573 - 131) / 2 * sy),
              bottom = static_cast<int>((573 + 131) / 2 * sy) + 1;
    int checked = 0;
    for (int n = 1; n <= kChapterCount; ++n) {
        const Chapter& c = Get(n);
        for (int i = 0; i <= c.last; ++i) {
            const TScene& s = (*c.table)[static_cast<std::size_t>(i)];
            if (s.Next != 0 || s.Chara == 0) {
                continue;
            }
            SCOPED_TRACE("chapter " + std::to_string(n) + " scene " + std::to_string(i) +
                         ", character " + std::to_string(s.Chara));
            std::ifstream in(
                std::string(VELMORA_BINARY_DIR) + "/game/" + CharacterFileName(s.Chara),
                std::ios::binary);
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                                  std::istreambuf_iterator<char>());
            const TBitmap figure = formats::ReadBmp(bytes.data(), bytes.size());
            // The head: the figure's top 110 rows.
            int head = -1;
            // Finds the first row with a pixel that isn't black, black being the see-through
            // colour of a figure. The break leaves only the inner loop; the test on head ends the
            // outer one.
            for (int y = 0; y < figure.Height() && head < 0; ++y) {
                for (int x = 0; x < figure.Width(); ++x) {
                    if ((figure.Pixel(x, y) & 0xFFFFFF) != 0) {
                        head = y;
                        break;
                    }
                }
            }
            ASSERT_GE(head, 0);
            int hidden = 0;
            // Only rows shared by head and window are counted. A head starting at row 100 ends
            // before row 210, above the window's 231, so the loop doesn't run; one starting at 150
            // has rows 231 to 259 looked at.
            for (int y = std::max(head, top); y < std::min(head + 110, bottom); ++y) {
                for (int x = left; x < right; ++x) {
                    hidden += (figure.Pixel(x, y) & 0xFFFFFF) != 0;
                }
            }
            EXPECT_EQ(hidden, 0) << "the window covers the head from row " << head;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0) << "no choice scene shows a character: the test proves nothing";
}

}  // namespace
