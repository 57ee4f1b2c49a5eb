// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-tool export and import: the translator's round trip through PO
// files, and what import refuses.

#include <map>

#include "platform/backend.h"
#include "platform/framework.h"
#include "platform/textlayout.h"
#include "tests/tools/author_tools.h"

namespace {

using namespace test;

// Puts an argument in single quotes for the shell; the text itself must hold no single quote.
std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// The PO text with one entry's empty msgstr replaced; msgstr is in PO form,
// quotes and escapes included.
std::string WithMsgstr(std::string po, const std::string& context, const std::string& msgstr) {
    // The closing quote and the line end are part of the search, so a context that merely starts
    // the same way does not match. If there is no match, the check below names the context before
    // replace throws.
    const std::size_t at = po.find("msgctxt \"" + context + "\"\n");
    EXPECT_NE(at, std::string::npos) << context;
    // This finds the first empty msgstr from the context on. The entry must therefore still be
    // untranslated: filling the same context twice would write into a later entry.
    const std::size_t str = po.find("msgstr \"\"\n", at);
    // 10 is the length of the text replaced: msgstr, a space, two quotes and the line end.
    return po.replace(str, 10, "msgstr " + msgstr + "\n");
}

// A story whose lines hold what PO must escape: quotes, a backslash, a tab,
// an LF inside a line (an ordinary byte to the game), "&&"; and a file whose
// numbers carry a note after them, which a rewrite must keep.
struct TranslationFolder {
    test::TempDir dir;
    // Kept as scene specs so that the import test can edit a copy and build the file it expects.
    // Scene 0 has words but an empty third line, and scene 2 has no words at all: export treats
    // the two cases differently.
    std::vector<test::SceneSpec> chapter1 = {
        {0, 1, 0, 1, 0, "彼は「\"ここ\"」と言った。", "C:\\夜\\道", ""},
        {1, 2, 0, 0, 0, "a\tb", "前\n後", "&&印"},
        {2, 30000, 0, 0, 0, "", "", ""}};
    // Written out by hand so that the "$1" and the note after the numbers are in the file; the
    // import test expects both back unchanged.
    std::string chapter2 =
        "0\r\n0 30000 0 $1 0 ; " + Cp932("夜の場面") + "\r\n" + Cp932("二") + "\r\n\r\n\r\n";

    // The first argument of ScenarioText is the last scene's number, so 2 goes with three scenes.
    // Chapter 4 has no words and should give the PO no entries.
    TranslationFolder() {
        dir.Write("RVScn01.txt", test::ScenarioText(2, chapter1));
        dir.Write("RVScn02.txt", chapter2);
        dir.Write("RVScn03.txt", test::ScenarioText(0, {{0, 30000, 0, 2, 0, "三", "", ""}}));
        dir.Write("RVScn04.txt", test::ScenarioText(0, {{0, 30000, 0, 3, 0, "", "", ""}}));
    }
    std::string Export() const {
        const std::string po = dir.Path() + "/story.po";
        EXPECT_EQ(RunToolWith("export " + Quote(dir.Path()) + " " + Quote(po)).status, 0);
        return ReadText(po);
    }
    // 2>&1 puts what the tool writes to standard error into the result's out, where the tests
    // compare the messages. The name in.po is part of those messages.
    ToolResult Import(const std::string& po_text, const std::string& out) const {
        dir.Write("in.po", po_text);
        return RunToolWith("import " + Quote(dir.Path()) + " " + Quote(dir.Path() + "/in.po") +
                           " " + Quote(out) + " 2>&1");
    }
};

// Needs gettext's msgfmt on the path; without it the shell's status is not 0 and the answer is
// false.
bool PoToolsAccept(const std::string& path) {
    // Its warnings about the header's placeholders are for the translator.
    return std::system(("msgfmt --check -o /dev/null " + Quote(path) + " 2>/dev/null").c_str()) ==
           0;
}

TEST_F(AuthorTools, ExportWritesEveryLineAsPoWithItsPlace) {
    TranslationFolder f;
    const std::string po = f.Export();
    EXPECT_NE(po.find("\"Content-Type: text/plain; charset=UTF-8\\n\"\n"), std::string::npos);
    const std::vector<std::string> entries = {
        "#: RVScn01.txt:3\nmsgctxt \"RVScn01.txt:0:1\"\n"
        "msgid \"彼は「\\\"ここ\\\"」と言った。\"\nmsgstr \"\"\n",
        "msgctxt \"RVScn01.txt:0:2\"\nmsgid \"C:\\\\夜\\\\道\"\nmsgstr \"\"\n",
        // An empty line of a scene with words: room for a longer translation.
        "#: RVScn01.txt:5\n#. empty in the game: room for a longer translation\n"
        "msgctxt \"RVScn01.txt:0:3\"\nmsgid \"\"\nmsgstr \"\"\n",
        "msgctxt \"RVScn01.txt:1:1\"\nmsgid \"a\\tb\"\nmsgstr \"\"\n",
        // A line break makes a string of several lines, as gettext writes it.
        "msgctxt \"RVScn01.txt:1:2\"\nmsgid \"\"\n\"前\\n\"\n\"後\"\nmsgstr \"\"\n",
        "msgctxt \"RVScn01.txt:1:3\"\nmsgid \"&&印\"\nmsgstr \"\"\n",
        "#: RVScn02.txt:3\nmsgctxt \"RVScn02.txt:0:1\"\nmsgid \"二\"\nmsgstr \"\"\n",
        "msgctxt \"ChoiceTable:3:3\"\nmsgid \"" + Wording(3, 3) + "\"\nmsgstr \"\"\n",
    };
    size_t at = 0;
    for (const std::string& e : entries) {
        // Each search starts where the last match ended, so an entry that is present but out of
        // order fails too.
        const size_t found = po.find(e, at);
        ASSERT_NE(found, std::string::npos) << "missing, in order:\n" << e << "\n" << po;
        at = found + e.size();
    }
    // A scene without words has no entries.
    EXPECT_EQ(po.find("RVScn01.txt:2:"), std::string::npos);
    // With its colon the name matches places as well as contexts, so neither may occur for chapter
    // 4.
    EXPECT_EQ(po.find("RVScn04.txt:"), std::string::npos);
    EXPECT_TRUE(PoToolsAccept(f.dir.Path() + "/story.po")) << po;
}

TEST_F(AuthorTools, ImportPutsTranslationsInPlaceAndKeepsEveryOtherByte) {
    TranslationFolder f;
    std::string po = f.Export();
    po = WithMsgstr(po, "RVScn01.txt:0:1", "\"He said \\\"here\\\".\"");
    // Two layers of escapes: the C++ literal gives the PO text C:\\night\\road, which import must
    // turn into C:\night\road.
    po = WithMsgstr(po, "RVScn01.txt:0:2", "\"C:\\\\night\\\\road\"");
    // A string continued over lines, as translation tools wrap them, fills
    // a line that was empty.
    po = WithMsgstr(po, "RVScn01.txt:0:3", "\"\"\n\"split \"\n\"over lines\"");
    po = WithMsgstr(po, "RVScn01.txt:1:3", "\"R&&D\"");
    po = WithMsgstr(po, "RVScn02.txt:0:1", "\"Two\"");
    // Left as they were: an empty msgstr, one equal to msgid, a fuzzy one.
    po = WithMsgstr(po, "RVScn01.txt:1:1", "\"a\\tb\"");
    po = WithMsgstr(po, "RVScn03.txt:0:1", "\"Three\"");
    // A length of 0 makes replace insert the flag above the entry. The extra line moves all later
    // entries down, which is why the expected line number below is counted from the finished text.
    po.replace(po.find("msgctxt \"RVScn03.txt:0:1\""), 0, "#, fuzzy\n");
    // An option's translation is checked and reported, and changes no file.
    po = WithMsgstr(po, "ChoiceTable:3:3", "\"Climb the shrine steps\"");

    const std::string out = f.dir.Path() + "/out";
    const ToolResult r = f.Import(po, out);
    EXPECT_EQ(r.status, 0) << r.out;
    // The four lines of RVScn01.txt are 0:1, 0:2, 0:3 and 1:3. The msgstr of 1:1 equals its msgid
    // and does not count, and neither does the fuzzy entry of RVScn03.txt.
    EXPECT_EQ(
        r.out,
        Lines({out + "/RVScn01.txt: 4 lines translated", out + "/RVScn02.txt: 1 lines translated",
               out + "/RVScn03.txt: 0 lines translated", out + "/RVScn04.txt: 0 lines translated",
               f.dir.Path() + "/in.po:" +
                   std::to_string(std::count(po.begin(),
                                             po.begin() + static_cast<std::ptrdiff_t>(po.find(
                                                              "msgctxt \"ChoiceTable:3:3\"")),
                                             '\n') +
                                  1) +
                   ": ChoiceTable:3: option 3: checked; option wordings are built "
                   "into the program (scenario/ChoiceTable.cpp), so import writes "
                   "none"}));

    std::vector<test::SceneSpec> chapter1 = f.chapter1;
    chapter1[0].line1 = "He said \"here\".";
    chapter1[0].line2 = "C:\\night\\road";
    chapter1[0].line3 = "split over lines";
    chapter1[1].line3 = "R&&D";
    EXPECT_EQ(ReadText(out + "/RVScn01.txt"), test::ScenarioText(2, chapter1));
    EXPECT_EQ(ReadText(out + "/RVScn02.txt"),
              "0\r\n0 30000 0 $1 0 ; " + Cp932("夜の場面") + "\r\nTwo\r\n\r\n\r\n");
    // Files with no translated line are still written to the output folder, byte for byte as they
    // were.
    for (const char* same : {"RVScn03.txt", "RVScn04.txt"}) {
        EXPECT_EQ(ReadText(out + "/" + same), ReadText(f.dir.Path() + "/" + same)) << same;
    }
}

TEST_F(AuthorTools, ExportThenImportOfTheDemoGivesTheSameFiles) {
    test::TempDir dir;
    const std::string po = dir.Path() + "/demo.po";
    ASSERT_EQ(RunToolWith("export " + Quote(kDemo) + " " + Quote(po)).status, 0);
    EXPECT_TRUE(PoToolsAccept(po));
    auto same_as_demo = [&](const std::string& folder) {
        for (int c = 1; c <= 4; ++c) {
            const std::string name = ScenarioFileName(c);
            // Compared whole; the bytes are too many to print.
            EXPECT_TRUE(ReadText(folder + "/" + name) == ReadText(std::string(kDemo) + "/" + name))
                << folder << "/" << name << " differs from the demo's";
        }
    };
    // No msgstr has been filled in yet, so import has nothing to translate and must copy the four
    // files.
    ToolResult r = RunToolWith("import " + Quote(kDemo) + " " + Quote(po) + " " +
                               Quote(dir.Path() + "/as-exported") + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    same_as_demo(dir.Path() + "/as-exported");

    // gettext's own tools: every msgstr set to its msgid, strings wrapped at 24
    // columns; the reader must join them again.
    const std::string copied = dir.Path() + "/copied.po";
    ASSERT_EQ(std::system(("msgen --width=24 -o " + Quote(copied) + " " + Quote(po)).c_str()), 0);
    r = RunToolWith("import " + Quote(kDemo) + " " + Quote(copied) + " " +
                    Quote(dir.Path() + "/copied") + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    same_as_demo(dir.Path() + "/copied");

    // There and back: every line with words changed, then changed back by a
    // second PO exported from the changed folder. (An empty msgstr means "not
    // translated", so a line cannot be translated to nothing.)
    std::map<std::string, std::string> demo_text;  // context: msgid in PO form
    const std::string demo_po = ReadText(po);
    for (size_t at = demo_po.find("msgctxt \"RVScn"); at != std::string::npos;
         at = demo_po.find("msgctxt \"RVScn", at + 1)) {
        // 9 is the length of msgctxt, a space and the opening quote, so the context starts at at +
        // 9.
        const size_t ctx_end = demo_po.find('"', at + 9);
        const size_t id = demo_po.find("msgid ", ctx_end);
        const size_t str = demo_po.find("\nmsgstr ", id);
        // The msgid is kept raw, from its first quote up to the line end before msgstr, with
        // escapes and continued lines. It can so be put back later as a msgstr without being
        // quoted again.
        demo_text[demo_po.substr(at + 9, ctx_end - at - 9)] = demo_po.substr(id + 6, str - id - 6);
    }
    std::string there = demo_po;
    for (const auto& [context, msgid] : demo_text) {
        // An empty line stays empty, since no translation could empty it again on the way back. A
        // msgid of several lines also begins with "" but goes on after it, so it is not skipped.
        if (msgid != "\"\"") {
            there = WithMsgstr(there, context, "\"〇\"");
        }
    }
    const std::string changed = dir.Path() + "/changed";
    dir.Write("there.po", there);
    r = RunToolWith("import " + Quote(kDemo) + " " + Quote(dir.Path() + "/there.po") + " " +
                    Quote(changed) + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    // Without a real change here, the way back would succeed without having tested anything.
    EXPECT_NE(ReadText(changed + "/RVScn01.txt"), ReadText(std::string(kDemo) + "/RVScn01.txt"));

    const std::string back_po = dir.Path() + "/back.po";
    // The second PO must come from the changed folder: import compares each msgid with the folder
    // it is given, and there the lines now read 〇.
    ASSERT_EQ(RunToolWith("export " + Quote(changed) + " " + Quote(back_po)).status, 0);
    std::string back = ReadText(back_po);
    for (const auto& [context, msgid] : demo_text) {
        if (msgid != "\"\"") {
            back = WithMsgstr(back, context, msgid);
        }
    }
    dir.Write("back.po", back);
    r = RunToolWith("import " + Quote(changed) + " " + Quote(back_po) + " " +
                    Quote(dir.Path() + "/back") + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    same_as_demo(dir.Path() + "/back");
}

TEST_F(AuthorTools, ImportRefusesWhatTheGameCannotShowAndNamesEachCharacter) {
    TranslationFolder f;
    platform::TextRenderer& text = test::SharedBackend().Text();
    const TFont bold{Cp932("ＭＳ Ｐゴシック"), 21, clWhite, TFontStyle::Bold};
    std::string wide;
    // Adds one character at a time and stops at the first width above the limit, so the line is
    // too wide by no more than its last character. The width depends on the font, which is why the
    // expected message measures it again.
    while (text.TextWidth(bold, wide) <= 417) {
        wide += "あ";
    }
    const TFont option{Cp932("ＭＳ Ｐゴシック"), 21, clBlack, TFontStyle::Regular};
    std::string wide_option;
    // The same for an option, whose label is drawn in a regular font and holds 297 pixels instead
    // of 417.
    while (text.TextWidth(option, wide_option) <= 297) {
        wide_option += "い";
    }

    struct Case {
        std::string context;
        std::string msgstr;                 // PO form
        std::vector<std::string> refusals;  // after "IN.po:LINE: "
    };
    // The cases must stand in the order of their entries in the PO, because the expected messages
    // are built from them in turn and compared with the whole output. One msgstr may earn several
    // refusals, one for each bad character.
    const std::vector<Case> cases = {
        {"RVScn01.txt:0:1",
         "\"Café ♥ 😀\"",
         {"RVScn01.txt:0: line 1: 「é」 (U+00E9) has no CP932 code",
          "RVScn01.txt:0: line 1: 「♥」 (U+2665) has no CP932 code",
          "RVScn01.txt:0: line 1: 「😀」 (U+1F600) has no CP932 code"}},
        {"RVScn01.txt:0:2",
         "\"" + wide + "\"",
         {"RVScn01.txt:0: line 2 is " + std::to_string(text.TextWidth(bold, wide)) +
          " pixels wide; the message line holds 417"}},
        {"RVScn01.txt:0:3",
         "\"Tom & Jerry\"",
         {"RVScn01.txt:0: line 3: a lone 「&」 would underline the next character; write && for "
          "one &"}},
        {"RVScn01.txt:1:1",
         "\"\"\n\"one\\n\"\n\"two\"",
         {"RVScn01.txt:1: line 1: a line break (U+000A): each entry is one line of the scene"}},
        {"RVScn01.txt:1:2",
         "\"tab\\there\"",
         {"RVScn01.txt:1: line 2: the control character U+0009 cannot be shown"}},
        {"RVScn03.txt:0:1", "\"\\xff\"", {"RVScn03.txt:0: line 1: the byte 0xFF is not UTF-8"}},
        {"ChoiceTable:1:2",
         "\"Naïve\"",
         {"ChoiceTable:1: option 2: 「ï」 (U+00EF) has no CP932 code"}},
        {"ChoiceTable:2:1",
         "\"" + wide_option + "\"",
         {"ChoiceTable:2: option 1 is " + std::to_string(text.TextWidth(option, wide_option)) +
          " pixels wide; the option label holds 297"}},
    };
    // All faults go into one PO, so a single run has to report them all rather than stop at the
    // first.
    std::string po = f.Export();
    for (const Case& c : cases) {
        po = WithMsgstr(po, c.context, c.msgstr);
    }
    // A line that changed in the game folder since the export.
    const std::string old_id = "msgid \"&&印\"";
    // Editing the msgid in the PO has the same effect as a changed line in the folder: the two no
    // longer agree.
    po.replace(po.find(old_id), old_id.size(), "msgid \"&&変\"");
    po = WithMsgstr(po, "RVScn01.txt:1:3", "\"x\"");
    // Entries that do not belong to this folder.
    po += "\nmsgctxt \"RVScn02.txt:0:1\"\nmsgid \"二\"\nmsgstr \"again\"\n";
    // RVScn02.txt holds scene 0 alone, so scene 5 names no line there.
    po += "\nmsgctxt \"RVScn02.txt:5:1\"\nmsgid \"\"\nmsgstr \"past the file\"\n";
    po += "\nmsgid \"no context\"\nmsgstr \"x\"\n";

    const std::string out = f.dir.Path() + "/out";
    const ToolResult r = f.Import(po, out);
    EXPECT_EQ(r.status, 1);
    auto line_of = [&](const std::string& context) {
        // rfind picks the last entry with the context, which for RVScn02.txt:0:1 is the appended
        // duplicate, the one the message must point to. Line numbers are the line ends before the
        // entry, plus one.
        const size_t at = po.rfind("msgctxt \"" + context + "\"");
        return f.dir.Path() + "/in.po:" +
               std::to_string(
                   std::count(po.begin(), po.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1) +
               ": ";
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        for (const std::string& refusal : c.refusals) {
            expected.push_back(line_of(c.context) + refusal);
        }
        if (c.context == "RVScn01.txt:1:2") {
            expected.push_back(line_of("RVScn01.txt:1:3") +
                               "RVScn01.txt:1: line 3: msgid is not the game folder's line; the "
                               "PO comes from another version of the story");
        }
    }
    expected.push_back(line_of("RVScn02.txt:0:1") +
                       "RVScn02.txt:0:1: a second entry for the same place");
    expected.push_back(line_of("RVScn02.txt:5:1") +
                       "RVScn02.txt:5:1: names no line of the game folder and no option of the "
                       "choice table");
    // The entry without a context is the last one and takes two lines, so its msgid is on the line
    // before the last: the number of line ends less one.
    expected.push_back(f.dir.Path() +
                       "/in.po:" + std::to_string(std::count(po.begin(), po.end(), '\n') - 1) +
                       ": an entry without a context: import needs the contexts export writes");
    expected.push_back("nothing written");
    EXPECT_EQ(r.out, Lines(expected));
    struct stat st {};
    // stat must fail: not even the output folder may have been made.
    EXPECT_NE(stat(out.c_str(), &st), 0) << "nothing may be written";
}

TEST_F(AuthorTools, ImportRefusesToWriteOverTheGamesOwnFiles) {
    TranslationFolder f;
    const std::string game = f.dir.Path();
    const std::string po = WithMsgstr(f.Export(), "RVScn02.txt:0:1", "\"Two\"");
    std::map<std::string, std::string> before;
    for (int c = 1; c <= 4; ++c) {
        before[ScenarioFileName(c)] = ReadText(game + "/" + ScenarioFileName(c));
    }
    ASSERT_EQ(symlink(game.c_str(), (game + "-link").c_str()), 0);
    ASSERT_EQ(mkdir((game + "/linked").c_str(), 0777), 0);
    ASSERT_EQ(link((game + "/RVScn02.txt").c_str(), (game + "/linked/RVScn02.txt").c_str()), 0);
    ASSERT_EQ(mkdir((game + "/pointing").c_str(), 0777), 0);
    ASSERT_EQ(symlink("../RVScn03.txt", (game + "/pointing/RVScn03.txt").c_str()), 0);

    struct Case {
        std::string out;
        std::string refusal;  // after "velmora-tool import: "
        bool apart = false;   // a folder of its own, where nothing may appear
    };
    const std::string own = ": its scenario files would be overwritten; name a folder of its own";
    const std::string same = " (the same file): it would be overwritten; name a folder of its own";
    const std::vector<Case> cases = {
        {game, game + " is the game folder " + game + own},
        {game + "/", game + "/ is the game folder " + game + own},
        {game + "-link", game + "-link is the game folder " + game + own},
        {game + "/linked",
         game + "/linked/RVScn02.txt is the game folder's " + game + "/RVScn02.txt" + same, true},
        {game + "/pointing",
         game + "/pointing/RVScn03.txt is the game folder's " + game + "/RVScn03.txt" + same, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        const ToolResult r = f.Import(po, c.out);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "velmora-tool import: " + c.refusal + "\nnothing written\n");
        for (const auto& [name, bytes] : before) {
            EXPECT_EQ(ReadText(game + "/" + name), bytes) << name;
        }
        if (c.apart) {
            struct stat st {};
            EXPECT_NE(stat((c.out + "/RVScn01.txt").c_str(), &st), 0) << "nothing may be written";
        }
    }
    unlink((game + "-link").c_str());
}

TEST_F(AuthorTools, ImportRefusesAPoItCannotRead) {
    struct Case {
        const char* what;
        std::string po;
        std::string error;  // after "IN.po:"
    };
    const std::vector<Case> cases = {
        {"a missing closing quote", "msgid \"a\nmsgstr \"\"\n",
         "1: the string has no closing double quote"},
        {"an unknown escape", "msgid \"a\\q\"\nmsgstr \"\"\n", "1: unknown escape \\q"},
        {"text after a string", "msgid \"a\" b\nmsgstr \"\"\n",
         "1: text after the closing double quote"},
        {"no msgstr", "msgctxt \"x\"\nmsgid \"a\"\n\nmsgid \"b\"\nmsgstr \"\"\n",
         "3: the entry that starts on line 1 has no msgstr"},
        {"plural forms", "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"\"\n",
         "2: plural forms have no place in a story: each line is one message"},
        {"another charset", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=EUC-JP\\n\"\n",
         "3: the header names charset euc-jp; the story is read as UTF-8"},
        {"a stray string", "\"a\"\n", "1: a string that continues no msgctxt, msgid or msgstr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TranslationFolder f;
        const ToolResult r = f.Import(c.po, f.dir.Path() + "/out");
        // Compared whole: unlike a refused translation, a PO that cannot be read gives one error
        // and then stops.
        EXPECT_EQ(r.out, f.dir.Path() + "/in.po:" + c.error + "\nnothing written\n");
        EXPECT_EQ(r.status, 1);
    }
}

}  // namespace
