// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The story compiler refuses sources that would break the game, naming the
// file and line; a good source becomes the scenario layout byte for byte.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/text.h"
#include "game/MessageLine.h"
#include "platform/framework.h"
#include "platform/textlayout.h"
#include "tests/support/TestApp.h"

namespace {

// Compile runs this built program through a shell, so these tests exercise the real executable and
// need it built first.
const std::string kCompiler = VELMORA_BINARY_DIR "/content/story/compile_story";

// The status stays -1 unless the compiler exits by itself, so a failed start or death by a signal
// cannot pass for exit code 0 or 1.
struct Outcome {
    int status = -1;
    std::string output;
};

class CompileStory : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "storyXXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Returns the full path, because the compiler repeats it at the start of its error lines. A
    // second call with the same name replaces the earlier file.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir_ + "/" + name;
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before Compile starts the program. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // By default --partial lets a story be compiled that does not offer every choice, which suits
    // these small sources. Passing other options replaces --partial, so a caller that still needs
    // it must repeat it.
    Outcome Compile(const std::vector<std::string>& files,
                    const std::string& options = "--partial") {
        std::string command = "'" + kCompiler + "' " + options;
        for (const std::string& f : files) {
            command += " '" + f + "'";
        }
        // Error output joins standard output in the one pipe, so the output holds both and a test
        // can compare all that was printed.
        command += " 2>&1";
        Outcome run;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            ADD_FAILURE() << "cannot run " << command;
            return run;
        }
        char buf[4096];
        std::size_t n;
        // Read to the end before pclose: a compiler with much to say would block on a full pipe if
        // nobody emptied it.
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) {
            run.output.append(buf, n);
        }
        const int status = pclose(pipe);
        // pclose returns a wait status, not the exit code. The code is taken out only after a
        // normal exit; any other ending gives -1.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    std::string dir_;
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

// A chapter of `count` scenes in a row, the last one ending the chapter.
std::string Chain(int chapter, int count, const std::string& first_picture) {
    std::string s = "chapter " + std::to_string(chapter) + "\n";
    for (int i = 0; i < count; ++i) {
        // The first scene must name a background, so it gets the caller's picture; the later ones
        // keep what is shown with "[-]".
        s += "* s" + std::to_string(i) + "\n" + (i == 0 ? first_picture : "[-]") + "\n";
        s += "line\n";
        s += i + 1 < count ? "-> s" + std::to_string(i + 1) + "\n" : "-> end\n";
    }
    return s;
}

// Each source is compiled alone and the whole output is compared, so a missing error, an extra one
// or a wrong order all fail. Line numbers count from 1 at the "chapter" line.
TEST_F(CompileStory, RefusesEachFaultWithItsPlace) {
    struct Case {
        const char* fault;
        std::string source;
        std::vector<std::string> errors;  // each after "FILE:"
    };
    std::string offers_bare_choice = Chain(1, 6, "[cafe]");
    offers_bare_choice.replace(offers_bare_choice.find("-> s1"), 5, "-> choice 7");
    // The sources are kept free of other faults so that one cause shows at a time. The pinned
    // index case, for example, has five scenes, enough to fill indexes 0 to 3, so no error about
    // holes joins the one about index 3.
    const Case cases[] = {
        {"unreachable scene",
         "chapter 1\n"
         "* start\n[cafe]\nあ\n-> end\n"
         "* lost\n[cafe]\nい\n-> end\n",
         {"6: scene 'lost' (index 1) cannot be reached from the first scene"}},
        {"pinned index used twice",
         "chapter 1\n"
         "* start\n[cafe]\nあ\n-> a\n"
         "* a @3\n[-]\nい\n-> b\n"
         "* b @3\n[-]\nう\n-> c\n"
         "* c\n[-]\nえ\n-> d\n"
         "* d\n[-]\nお\n-> end\n",
         {"10: index 3 is already taken by scene 'a' (line 6)"}},
        {"unknown label",
         "chapter 1\n"
         "* start\n[cafe]\nあ\n-> nowhere\n",
         {"5: unknown label 'nowhere'"}},
        {"index outside the table",
         "chapter 1\n"
         "* start\n[cafe]\nあ\n-> far\n"
         "* far @801\n[-]\nい\n-> end\n",
         {"6: index 801 is outside 0..800"}},
        {"holes left in the indexes",
         "chapter 1\n"
         "* start\n[cafe]\nあ\n-> far\n"
         "* far @3\n[-]\nい\n-> end\n",
         {"6: scene 'far' is at index 3, so indexes 0..3 need 4 scenes; the chapter has 2 "
          "(index 1 is the first left empty)"}},
        {"character outside the code page",
         "chapter 1\n"
         "* start\n[cafe]\n星\xE2\x99\xA1\n-> end\n",
         {"4: '\xE2\x99\xA1' (U+2661) cannot be written in CP932"}},
        {"single ampersand",
         "chapter 1\n"
         "* start\n[cafe]\nA&B\n-> end\n",
         {"4: a single '&' would underline the next character; write '&&'"}},
        {"first scene keeps no background",
         "chapter 1\n"
         "* start\n[- aoi]\nあ\n-> end\n",
         {"2: the first scene of a chapter must name a background"}},
        {"unknown picture",
         "chapter 1\n"
         "* start\n[moon aoi]\nあ\n-> end\n",
         {"3: unknown background 'moon'"}},
        {"choice targets that are no branch",
         offers_bare_choice,
         {"5: choice 7 option 1 leads to index 5, where scene 's5' only fills the index; name "
          "the branch scene in the choice",
          "5: choice 7 option 2 leads to index 80, where this chapter has no scene"}},
        {"choice with the wrong number of labels",
         "chapter 1\n"
         "* start\n[cafe]\nあ\n-> choice 10: a / b\n",
         {"5: choice 10 has 3 options; 2 labels are given"}},
        {"scenes that loop forever",
         "chapter 1\n"
         "* start\n[cafe]\nあ\n-> a\n"
         "* a\n[-]\nい\n-> b\n"
         "* b\n[-]\nう\n-> a\n",
         {"2: scene 'start' (index 0) never leads to the end of the chapter",
          "6: scene 'a' (index 1) never leads to the end of the chapter",
          "10: scene 'b' (index 2) never leads to the end of the chapter"}},
        {"four message lines",
         "chapter 1\n"
         "* start\n[cafe]\nあ\nい\nう\nえ\n-> end\n",
         {"7: a scene has at most three message lines (missing '->'?)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string path = Write("bad.story", c.source);
        std::string expected;
        for (const std::string& e : c.errors) {
            // The compiler names the file as it was given on the command line, so the same path
            // starts each expected line.
            expected += path + ":" + e + "\n";
        }
        // The output folder is the one searched below, so the missing scenario file really shows
        // that nothing was written.
        const Outcome run = Compile({path}, "--partial --out '" + dir_ + "'");
        // Exit code 1 means the source was refused; a crash would give -1 here.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, expected);
        // Nothing is written while any fault stands.
        EXPECT_FALSE(std::ifstream(dir_ + "/RVScn01.txt").good());
    }
}

TEST_F(CompileStory, LineWidthIsMeasuredInTheMessageFont) {
    // Each 夜 is three bytes in UTF-8 but one character, so a check that counted bytes would judge
    // these lines wrongly.
    const std::string ten = Repeat("\xE5\xA4\x9C", 10);  // 夜
    const std::string thirty = Repeat("\xE5\xA4\x9C", 30);
    const std::string fits =
        Write("fits.story", "chapter 1\n* start\n[cafe]\n" + ten + "\n-> end\n");
    EXPECT_EQ(Compile({fits}).status, 0);
    const std::string wide =
        Write("wide.story", "chapter 1\n* start\n[cafe]\n" + ten + "\n" + thirty + "\n-> end\n");
    const Outcome run = Compile({wide});
    EXPECT_EQ(run.status, 1);
    // The pixel count is the font's; the place and the limit are ours.
    EXPECT_THAT(run.output,
                testing::MatchesRegex(wide + ":5: the line is [0-9]+ pixels wide; a message "
                                             "line holds 417\n"));
}

// A line of exactly the message label's width as the game lays it out, with
// "&&" in it (drawn as one "&"); empty when the fillers cannot make it.
std::string LineAtTheLimit(platform::TextRenderer& text) {
    // Takes the game's own route: the UTF-8 text is converted to CP932 and measured by
    // MessageLineWidth, which counts "&&" as the one "&" that is drawn.
    auto width = [&](const std::string& utf8) { return MessageLineWidth(text, Cp932(utf8)); };
    std::string line = "A&&B";
    // Stops when one more 夜 would no longer fit, which leaves a gap for the narrow characters to
    // fill.
    while (width(line + "\xE5\xA4\x9C") <= kMessageLabelWidth) {  // 夜
        line += "\xE5\xA4\x9C";
    }
    // The last few pixels from narrow characters, tried in every order up to four.
    const char* const narrow[] = {"m", "a", "r", "i", "l", ".", "'"};
    // Breadth-first search: each round appends each narrow character to each line kept so far.
    // With seven characters and four rounds, the last round keeps at most 7 * 7 * 7 * 7 = 2401
    // lines.
    std::vector<std::string> tries = {line};
    for (int depth = 0; depth < 4; ++depth) {
        std::vector<std::string> next;
        for (const std::string& t : tries) {
            for (const char* c : narrow) {
                // The whole line is measured again each time instead of adding up character
                // widths, so the result is what the layout gives for that very text.
                const int w = width(t + c);
                if (w == kMessageLabelWidth) {
                    return t + c;
                }
                // Only lines still short of the limit go on to the next round; one that is already
                // too wide cannot be mended by adding more.
                if (w < kMessageLabelWidth) {
                    next.push_back(t + c);
                }
            }
        }
        tries = std::move(next);
    }
    return {};
}

// Checks both sides of the limit: a line of exactly the label's width is accepted, and the same
// line with one more "i" is refused with the width the game measures.
TEST_F(CompileStory, LineWidthCheckAgreesWithTheGamesLayout) {
    platform::TextRenderer& text = test::SharedBackend().Text();
    const std::string line = LineAtTheLimit(text);
    // Without such a line the rest would prove nothing about the limit, so the test stops here.
    ASSERT_FALSE(line.empty()) << "no line of exactly " << kMessageLabelWidth << " pixels";
    // The label draws it shaped, and the shaped line is as wide.
    const std::string drawn = platform::text_layout::ShownUtf8(Cp932(line));
    ASSERT_EQ(text.Shape(MessageFont(), drawn, {drawn.size()})->Width(), kMessageLabelWidth);
    // Measured as written, the "&&" would count twice and the line seem too wide.
    ASSERT_GT(text.TextWidth(MessageFont(), line), kMessageLabelWidth);

    const std::string fits =
        Write("fits.story", "chapter 1\n* start\n[cafe]\n" + line + "\n-> end\n");
    const Outcome shown = Compile({fits});
    EXPECT_EQ(shown.status, 0) << shown.output;
    // The line is built from kMessageLabelWidth but 417 is written out in the expected texts, so a
    // change of the label's width must be made in these texts too.
    EXPECT_THAT(shown.output, testing::HasSubstr("widest line 417 of 417 pixels (line 4)"));

    const std::string longer = line + "i";
    // The game's own measure goes into the expected error, so the compiler must agree to the pixel
    // and not merely refuse.
    const int w = MessageLineWidth(text, Cp932(longer));
    ASSERT_GT(w, kMessageLabelWidth);
    const std::string cut =
        Write("cut.story", "chapter 1\n* start\n[cafe]\n" + longer + "\n-> end\n");
    const Outcome refused = Compile({cut});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output, cut + ":4: the line is " + std::to_string(w) +
                                  " pixels wide; a message line holds 417\n");
}

TEST_F(CompileStory, ChapterMustNotOpenOnTheBackgroundThePreviousEndsOn) {
    // Chapter 1 ends on the cafe, kept from its first scene; a chapter 2 that
    // opens on it again would draw nothing new after the title card.
    const std::string one = Write("one.story",
                                  "chapter 1\n"
                                  "* start\n[cafe]\nあ\n-> a\n"
                                  "* a\n[-]\nい\n-> end\n");
    // A background can be given by name or by number. Both spellings mean background 7 here and
    // must bring the same error, so the check has to compare the resolved number.
    for (const char* back : {"cafe", "7"}) {
        const std::string two =
            Write("two.story", std::string("chapter 2\n* start\n[") + back + "]\nう\n-> end\n");
        // Both chapters go into one run, since the rule needs the end of the first and the start
        // of the second. The error is placed in the second file, at its first scene.
        const Outcome run = Compile({one, two});
        EXPECT_EQ(run.output, two +
                                  ":2: the first scene shows background 7, which chapter 1 can "
                                  "end on (7); open on another one\n")
            << back;
    }
    // The same pair with another opening background passes, so it was the shared background that
    // was refused.
    const std::string two = Write("two.story", "chapter 2\n* start\n[river]\nう\n-> end\n");
    EXPECT_EQ(Compile({one, two}).status, 0);
}

TEST_F(CompileStory, WholeStoryMustOfferEveryChoice) {
    const std::string path = Write("one.story", Chain(1, 2, "[cafe]"));
    // Empty options leave out --partial, so the story is checked as a whole. This one chapter
    // offers no choice, and all of 1 to 14 must be reported.
    const Outcome run = Compile({path}, "");
    EXPECT_EQ(run.status, 1);
    for (int c = 1; c <= 14; ++c) {
        // The words after the number keep the match exact: "choice 1 is" is not found inside
        // "choice 11 is".
        EXPECT_THAT(run.output, testing::HasSubstr("choice " + std::to_string(c) +
                                                   " is offered by no chapter"));
    }
    // The same file passes with --partial, so the missing choices were its only fault.
    EXPECT_EQ(Compile({path}).status, 0);
}

// A misspelt label is the one fault: the checks it makes meaningless (where
// the option's scene was placed, which choices the story offers) stay silent.
TEST_F(CompileStory, AnUnknownLabelIsToldWithoutItsEchoes) {
    std::string s = "chapter 1\n* start\n[cafe]\nあ\n-> f1\n";
    for (int i = 1; i <= 27; ++i) {
        s += "* f" + std::to_string(i) + "\n[-]\nい\n-> " +
             (i < 27 ? "f" + std::to_string(i + 1) : std::string("ask")) + "\n";
    }
    s += "* ask\n[-]\nう\n-> choice 8: yse / no\n";  // line 117
    s += "* yes\n[river]\nえ\n-> end\n";
    s += "* no\n[square]\nお\n-> end\n";
    const std::string path = Write("one.story", s);
    const Outcome part = Compile({path});
    EXPECT_EQ(part.status, 1);
    EXPECT_EQ(part.output, path + ":117: unknown label 'yse'\n");

    const Outcome whole = Compile({path}, "");
    EXPECT_EQ(whole.status, 1);
    EXPECT_EQ(whole.output.rfind(path + ":117: unknown label 'yse'\n", 0), 0u) << whole.output;
    EXPECT_THAT(whole.output, testing::Not(testing::HasSubstr("choice 8 is offered")));
    EXPECT_THAT(whole.output, testing::HasSubstr("choice 7 is offered by no chapter"));
}

TEST_F(CompileStory, WritesTheRegularLayoutInCp932) {
    // The source has a comment, a blank line between scenes and a blank line inside a message. The
    // first two leave no trace in the output; the third stays as the empty second line of the
    // message.
    const std::string path = Write("one.story",
                                   "# a comment\n"
                                   "chapter 1\n"
                                   "* start\n[cafe aoi]\nあ\n\nい\n-> next\n"
                                   "\n"
                                   "* next\n[-]\nAb&&c\n-> end\n");
    const Outcome run = Compile({path}, "--partial --out '" + dir_ + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(dir_ + "/RVScn01.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The first line is the highest scene index. Then each scene has a line of numbers and exactly
    // three message lines, with empty ones added at the end. "-> next" became index 1, "-> end"
    // became 30000, "[cafe aoi]" became 7 1 and "[-]" became 0 0. The "&&" stays doubled in the
    // file.
    EXPECT_EQ(bytes,
              "1\r\n"
              "0 1 0 7 1\r\n\x82\xA0\r\n\r\n\x82\xA2\r\n"
              "1 30000 0 0 0\r\nAb&&c\r\n\r\n\r\n");
}

TEST_F(CompileStory, PlacesChoiceBranchesAtTheirTargets) {
    // Choice 8 leads to 30 and 25: the branches sit there, the other scenes
    // fill the free indexes in the order they are written.
    std::string s = "chapter 1\n* start\n[cafe]\nあ\n-> f1\n";
    // With start, ask, yes and no, 27 fillers make 31 scenes, exactly enough for indexes 0 to 30.
    // One fewer would leave a hole, which the compiler refuses.
    for (int i = 1; i <= 27; ++i) {
        s += "* f" + std::to_string(i) + "\n[-]\nい\n-> " +
             (i < 27 ? "f" + std::to_string(i + 1) : std::string("ask")) + "\n";
    }
    // Labels follow the order of the choice's options, so "yes" goes to 30 and "no" to 25,
    // although "yes" is written first.
    s += "* ask\n[-]\nう\n-> choice 8: yes / no\n";
    s += "* yes\n[river]\nえ\n-> end\n";
    s += "* no\n[square]\nお\n-> end\n";
    const std::string path = Write("one.story", s);
    const Outcome run = Compile({path}, "--partial --out '" + dir_ + "'");
    ASSERT_EQ(run.status, 0) << run.output;

    std::ifstream in(dir_ + "/RVScn01.txt", std::ios::binary);
    std::vector<std::string> lines;
    // getline removes only the "\n", so each line keeps its "\r" and the expected strings below
    // end with it.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // One line for the highest index, then four for each of the 31 scenes: 125 in all.
    ASSERT_EQ(lines.size(), 1u + 4u * 31u);
    EXPECT_EQ(lines[0], "30\r");
    // The number line of a scene comes after the first line and four lines for each scene before
    // it; index 25 is at lines[101].
    auto numbers = [&](int index) { return lines[1 + 4 * static_cast<std::size_t>(index)]; };
    EXPECT_EQ(numbers(24), "24 26 0 0 0\r");     // f24, then f25 skips the branch at 25
    EXPECT_EQ(numbers(25), "25 30000 0 8 0\r");  // "no"
    EXPECT_EQ(numbers(28), "28 29 0 0 0\r");     // f27 leads to "ask"
    EXPECT_EQ(numbers(29), "29 0 8 0 0\r");      // "ask" opens choice 8
    EXPECT_EQ(numbers(30), "30 30000 0 5 0\r");  // "yes"
}

}  // namespace
