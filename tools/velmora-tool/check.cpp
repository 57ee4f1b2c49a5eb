// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-tool check: the author's lint. Reads a game folder's four scenario
// files as the game does and reports, one line each, whatever would break or
// spoil the story in play: numbers no table holds, scenes no play reaches,
// a chapter opening on a picture the card has emptied, pictures and music the
// game would not open (tried with the game's own readers), and message lines or option wordings
// wider than the labels that show them.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "formats/files.h"
#include "formats/text.h"
#include "game/GameMain.h"
#include "game/GameWindows.h"
#include "game/MessageLine.h"
#include "game/PictureCache.h"
#include "platform/backend.h"
#include "scenario/ChoiceTable.h"
#include "scenario/StepPicture.h"
#include "tools/driver/Driver.h"
#include "tools/velmora-tool/command.h"
#include "tools/velmora-tool/story_graph.h"
#include "windows/SelWin.h"

namespace {

std::string CharaText(std::int32_t chara) {
    return chara == 0 ? "no character" : "character " + std::to_string(chara);
}

// Lines are printed in file order, and within a file by scene, whatever order
// the checks find them in.
class Report {
public:
    void File(const std::string& file, const std::string& message) {
        Add(file, -1, file + ": " + message);
    }
    void Scene(const std::string& file, int scene, const std::string& message) {
        Add(file, scene, file + ":" + std::to_string(scene) + ": " + message);
    }
    bool Empty() const { return lines_.empty(); }
    void Print() {
        std::stable_sort(lines_.begin(), lines_.end(), [](const Line& a, const Line& b) {
            return a.group != b.group ? a.group < b.group : a.scene < b.scene;
        });
        for (const Line& l : lines_) {
            std::fwrite(l.text.data(), 1, l.text.size(), stdout);
            std::fputc('\n', stdout);
        }
    }

private:
    struct Line {
        int group = 0;
        int scene = -1;
        std::string text;
    };
    void Add(const std::string& file, int scene, std::string text) {
        if (file != last_file_) {
            last_file_ = file;
            ++group_;
        }
        lines_.push_back({group_, scene, std::move(text)});
    }
    std::vector<Line> lines_;
    std::string last_file_;
    int group_ = 0;
};

// The game's own windows, headless, to open each picture and track with the
// very calls a step, the title and the music make, so that check refuses
// exactly what the game refuses, with the game's words. Each file is opened
// once; its verdict serves every scene that names it.
class GameReaders {
public:
    explicit GameReaders(const std::string& dir) : game_(dir, log_, "fake", &pictures_) {}
    TVelmora& Main() { return game_.Windows().Main(); }
    // Reads and decodes the backgrounds the story names side by side, for the
    // views to find as they open them.
    void Prefetch(const std::vector<std::string>& names) { pictures_.Prefetch(names); }
    platform::TextRenderer& Text() { return game_.App().GetBackend().Text(); }

    // Why the game cannot show or play the file, or empty when it can.
    std::string Background(std::int32_t number) {
        return Verdict(BackgroundFileName(number), [&] { Main().SetBack(number); });
    }
    std::string Character(std::int32_t number) {
        return Verdict(CharacterFileName(number), [&] {
            // Laid over an empty view, which the step takes as white.
            Main().MainView->ClearPicture();
            Main().StandChara(number);
        });
    }
    std::string TitlePicture() {
        return Verdict(kTitlePictureName,
                       [&] { Main().JPEGImage1->SetFileName(kTitlePictureName); });
    }
    std::string Track(std::int32_t track) {
        return Verdict(TrackFileName(track), [&] {
            TMediaPlayer& player = *Main().BGM;
            player.FileName = TrackFileName(track);
            player.Notify = false;
            player.Open();
            player.Close();
        });
    }

private:
    template <typename Open>
    std::string Verdict(const std::string& name, Open open) {
        if (const auto known = verdicts_.find(name); known != verdicts_.end()) {
            return known->second;
        }
        std::string& why = verdicts_[name];
        // The game's file reader and its bounds tell the plain cases apart; the
        // game's own message says what it refuses past them.
        std::vector<std::uint8_t> bytes;
        const formats::FileRead read =
            formats::TryReadFileBytes(formats::ResolveAssetPath(name), bytes);
        switch (read.status) {
            case formats::FileRead::Ok:
                break;
            case formats::FileRead::OpenFailed:
                why = read.errnum == ENOENT || read.errnum == ENOTDIR ? "is missing"
                                                                      : "cannot be read";
                return why;
            case formats::FileRead::NotRegular:
                why = "is not a regular file";
                return why;
            case formats::FileRead::TooLarge:
                why = "is larger than " + std::to_string(formats::kMaxFileBytes >> 20) + " MB";
                return why;
            case formats::FileRead::ReadFailed:
                why = "cannot be read";
                return why;
        }
        try {
            open();
        } catch (const Exception& e) {
            why = "is refused: " + formats::Utf8FromCp932(e.Message());
        }
        return why;
    }

    std::ostringstream log_;  // what the fake music device was asked to do
    PictureCache pictures_;
    driver::Driver game_;
    std::map<std::string, std::string> verdicts_;
};

// Next numbers and choice targets that lead outside the file.
void CheckNumbers(Report& r, const tool::story::Chapter& ch, int i) {
    const TScene& s = ch.Scene(i);
    if (s.Next < 0 || (s.Next >= kSceneTableSize && s.Next < kChapterEnd)) {
        r.Scene(ch.file, i,
                "next scene " + std::to_string(s.Next) + " is outside the scene table (0 to 800)");
    } else if (s.Next > ch.last && s.Next < kChapterEnd) {
        r.Scene(ch.file, i,
                "next scene " + std::to_string(s.Next) + " is beyond the file's last scene " +
                    std::to_string(ch.last));
    }
    if (s.Next != 0) {
        return;
    }
    if (!ch.IsChoice(i)) {
        r.Scene(ch.file, i,
                "choice number " + std::to_string(s.ChoiceNo) + " is not one of the " +
                    std::to_string(kChoiceCount) + " choices");
        return;
    }
    for (int k = 1; k <= ch.OptionCount(i); ++k) {
        const std::int32_t t = ch.Target(i, k);
        if (!ch.Holds(t)) {
            r.Scene(ch.file, i,
                    "option " + std::to_string(k) + " of choice " + std::to_string(s.ChoiceNo) +
                        " leads to scene " + std::to_string(t) + ", beyond the file's last scene " +
                        std::to_string(ch.last));
        }
    }
}

// A chapter that cannot end leaves the player nowhere to go. Reported where a
// way that ends meets one that never does, so one fault gives one line.
void CheckEndings(Report& r, const tool::story::Chapter& ch, const std::vector<bool>& reachable) {
    const std::vector<int> to_end = tool::story::DistanceTo(ch, tool::story::EndScenes(ch));
    auto ends = [&](int i) { return to_end[static_cast<std::size_t>(i)] >= 0; };
    if (!ends(0)) {
        r.Scene(ch.file, 0, "no way from the first scene leads to the chapter's end");
        return;
    }
    for (int i = 0; i <= ch.last; ++i) {
        if (!reachable[static_cast<std::size_t>(i)] || !ch.IsChoice(i) || !ends(i)) {
            continue;
        }
        for (int k = 1; k <= ch.OptionCount(i); ++k) {
            const std::int32_t t = ch.Target(i, k);
            if (ch.Holds(t) && !ends(t)) {
                r.Scene(ch.file, i,
                        "option " + std::to_string(k) + " of choice " +
                            std::to_string(ch.Scene(i).ChoiceNo) + " leads to scene " +
                            std::to_string(t) + ", from which the chapter never ends");
            }
        }
    }
}

// The chapter card empties the picture but keeps the numbers of the last
// background and character; a first scene whose step draws nothing against
// them leaves the view empty.
void CheckFirstScene(Report& r, const tool::story::Chapter& ch,
                     const tool::story::Chapter* previous,
                     const std::set<ShownPicture>& previous_ends) {
    const TScene& s = ch.Scene(0);
    if (s.Back == 0) {
        r.Scene(ch.file, 0,
                "the first scene names no background: after the chapter card it would show an "
                "empty or an earlier picture");
        return;
    }
    const bool draws_nothing =
        std::any_of(previous_ends.begin(), previous_ends.end(),
                    [&](const ShownPicture& end) { return !StepPicture(end, s).Draws(); });
    if (previous != nullptr && draws_nothing) {
        r.Scene(ch.file, 0,
                "the first scene opens on background " + std::to_string(s.Back) + " with " +
                    CharaText(s.Chara) + ", as " + previous->file +
                    " can end: after the chapter card it would draw nothing");
    }
}

void CheckScenes(Report& r, const tool::story::Chapter& ch, const std::vector<bool>& reachable,
                 GameReaders& game) {
    std::set<std::string> named;
    auto picture = [&](int i, const char* what, const std::string& name, const std::string& why) {
        if (named.insert(name).second && !why.empty()) {
            r.Scene(ch.file, i, std::string(what) + " " + name + " " + why);
        }
    };
    for (int i = 0; i <= ch.last; ++i) {
        const TScene& s = ch.Scene(i);
        // The pictures the game opens: those of the scenes a play reaches.
        if (reachable[static_cast<std::size_t>(i)] && s.Back != 0) {
            picture(i, "background", BackgroundFileName(s.Back), game.Background(s.Back));
        }
        if (reachable[static_cast<std::size_t>(i)] && s.Chara != 0) {
            picture(i, "character", CharacterFileName(s.Chara), game.Character(s.Chara));
        }
        const std::string* lines[] = {&s.Line1, &s.Line2, &s.Line3};
        // After the last chapter the game clears the lines and goes back to the
        // title in the same step that drew them.
        if (ch.number >= kChapterCount && ch.IsEnd(i) &&
            !(s.Line1.empty() && s.Line2.empty() && s.Line3.empty())) {
            r.Scene(ch.file, i,
                    "the game ends as soon as this scene is drawn: its lines are never seen");
        }
        for (int n = 0; n < 3; ++n) {
            const int w = MessageLineWidth(game.Text(), *lines[n]);
            if (w > kMessageLabelWidth) {
                r.Scene(ch.file, i,
                        "line " + std::to_string(n + 1) + " is " + std::to_string(w) +
                            " pixels wide; the message line holds " +
                            std::to_string(kMessageLabelWidth));
            }
        }
    }
}

// The options' wordings are built into the game, but a story chooses which
// choices it offers: each scene that opens a choice is told about a wording
// its label would cut.
void CheckOptions(Report& r, const tool::story::Chapter& ch, const std::vector<bool>& reachable,
                  platform::TextRenderer& text) {
    for (int i = 0; i <= ch.last; ++i) {
        if (!reachable[static_cast<std::size_t>(i)] || !ch.IsChoice(i)) {
            continue;
        }
        const TChoice& choice = ChoiceRecord(ch.Scene(i).ChoiceNo);
        for (int k = 1; k <= ch.OptionCount(i); ++k) {
            const int w =
                OptionWordingWidth(text, choice.OptionText[static_cast<std::size_t>(k - 1)]);
            if (w > kOptionRoom) {
                r.Scene(ch.file, i,
                        "option " + std::to_string(k) + " of choice " +
                            std::to_string(ch.Scene(i).ChoiceNo) + " is " + std::to_string(w) +
                            " pixels wide; the option label holds " + std::to_string(kOptionRoom));
            }
        }
    }
}

int RunCheck(const tool::Args& args) {
    if (args.size() != 1) {
        return tool::UsageError("check");
    }
    if (const std::string why = tool::NotAFolder(args[0]); !why.empty()) {
        std::fprintf(stderr, "velmora-tool check: %s\n", why.c_str());
        return 2;
    }
    GameReaders readers(args[0]);
    tool::story::Story game = tool::story::LoadStory();
    Report r;
    readers.Prefetch(tool::story::BackgroundFiles(game));

    // A chapter is entered from the previous one's end, or from the title menu
    // (New Game, Load Game), where nothing is shown.
    const std::set<ShownPicture> from_title{ShownPicture{}};
    std::set<ShownPicture> entry = from_title;
    const tool::story::Chapter* previous = nullptr;
    std::set<ShownPicture> previous_ends;
    for (tool::story::Chapter& ch : game.chapters) {
        if (!ch.loaded) {
            r.File(ch.file, "cannot be read (I/O error " + std::to_string(ch.error_code) + ": " +
                                ch.error_utf8 + ")");
        } else if (ch.last < 0) {
            r.File(ch.file,
                   "holds no scenes (its last scene number is " + std::to_string(ch.last) + ")");
        }
        if (!ch.loaded || ch.last < 0) {
            previous = nullptr;
            previous_ends.clear();
            entry = from_title;
            continue;
        }
        CheckFirstScene(r, ch, previous, previous_ends);
        const std::vector<bool> reachable = tool::story::Reachable(ch);
        for (int i = 0; i <= ch.last; ++i) {
            CheckNumbers(r, ch, i);
            if (!reachable[static_cast<std::size_t>(i)]) {
                r.Scene(ch.file, i, "never reached from scene 0");
            }
        }
        CheckEndings(r, ch, reachable);
        CheckScenes(r, ch, reachable, readers);
        CheckOptions(r, ch, reachable, readers.Text());

        previous = &ch;
        previous_ends = tool::story::EndPictures(ch, entry);
        entry = previous_ends;
        entry.insert(from_title.begin(), from_title.end());
    }

    if (const std::string why = readers.TitlePicture(); !why.empty()) {
        r.File(kTitlePictureName, "the title picture " + why);
    }
    for (int track = 0; track <= kChapterCount; ++track) {
        const std::string name = TrackFileName(track);
        if (const std::string why = readers.Track(track); !why.empty()) {
            r.File(name, (track == 0 ? std::string("the title music ")
                                     : "the music of chapter " + std::to_string(track) + " ") +
                             why);
        }
    }

    r.Print();
    if (r.Empty()) {
        std::puts("ok");
    }
    std::fflush(stdout);
    return r.Empty() ? 0 : 1;
}

}  // namespace

static const tool::Command check{
    "check", "GAMEDIR",
    "Reports, one line each, what in a game folder the game would refuse or the story spoils.",
    "Reads RVScn01.txt to RVScn04.txt as the game does and opens every picture and track\n"
    "they use with the game's own readers. Each problem is a line FILE:SCENE: message\n"
    "(FILE: message for a whole file): numbers no table holds, scenes no play reaches,\n"
    "choices that never end the chapter, a first scene the chapter card leaves empty,\n"
    "pictures and tracks missing or refused, lines and option wordings too wide.\n"
    "Prints ok and exits 0 when there is none, exits 1 otherwise.\n",
    RunCheck};
