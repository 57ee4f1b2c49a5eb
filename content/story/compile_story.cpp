// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

// Turns the story sources (UTF-8, one file per chapter) into the game's
// scenario files, and refuses to write anything while a source breaks a rule
// the game or the built-in choice table depends on. Every complaint names the
// file and line to fix.
//
//   compile_story [--out DIR] [--partial] [--map] FILE...
//
// Without --out the sources are only checked. --partial drops the check that
// the chapters given offer every choice of the table, for trying out a part.
// --map lists the index each scene was given.

#include <QFont>
#include <QFontInfo>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "formats/text.h"
#include "game/MessageLine.h"
#include "platform/backend.h"
#include "platform/framework.h"
#include "scenario/ChoiceTable.h"
#include "scenario/ScenarioWriter.h"
#include "scenario/StepPicture.h"

namespace {

// Indexes run from 0, so a chapter can hold at most 801 scenes.
constexpr int kLastIndex = 800;
// Tied to the three fields Line1 to Line3 that Render fills in each table row.
constexpr int kMessageLines = 3;

// The pictures the art program draws, by the names a story uses for them.
const std::map<std::string, int> kBackgrounds = {
    {"arcade", 1},        {"room", 2},
    {"station", 3},       {"shrine", 4},
    {"river", 5},         {"bookshop", 6},
    {"cafe", 7},          {"square", 8},
    {"hill", 9},          {"dawn", 10},
    {"path", 11},         {"path_dawn", 12},
    {"river_dawn", 13},   {"square_dawn", 14},
    {"hill_rain", 15},    {"station_lantern", 16},
    {"station_rain", 17}, {"arcade_lit", 18},
    {"room_dusk", 19},    {"memory_noon", 20},
    {"memory_storm", 21}, {"memory_lightning", 22},
    {"event_photo", 23},  {"event_drawing", 24},
    {"event_letter", 25}, {"event_tin", 26},
    {"event_note", 27},   {"event_bell", 28},
    {"station_dawn", 29}, {"hill_before_dawn", 30},
    {"event_clip", 31},
};
const std::map<std::string, int> kCharacters = {
    {"aoi", 1},
    {"mio", 2},
    {"owner", 3},
    {"boy", 4},
    {"attendant", 5},
    {"aoi_tears", 6},
    {"aoi_smile", 7},
    {"mio_tears", 8},
    {"mio_smile", 9},
    {"owner_tears", 10},
    {"boy_smile", 11},
    {"attendant_smile", 12},
    {"aoi_side", 13},
    {"mio_side", 14},
    // Grave is each figure's plain name; _glad a gentle smile, _smile laughing.
    {"aoi_glad", 15},
    {"aoi_surprised", 16},
    {"mio_glad", 17},
    {"mio_surprised", 18},
    {"owner_glad", 19},
    {"boy_glad", 20},
    {"attendant_glad", 21},
    {"attendant_dark", 22},
    {"aoi_apron", 23},
    {"aoi_apron_tears", 24},
    {"aoi_apron_smile", 25},
    {"aoi_apron_glad", 26},
    {"aoi_apron_surprised", 27},
    {"aoi_apron_side", 28},
    {"aoi_clip", 29},
    {"aoi_clip_tears", 30},
    {"aoi_clip_smile", 31},
    {"aoi_clip_glad", 32},
    {"aoi_clip_side", 33},
    {"attendant_pair", 34},
    {"attendant_pair_smile", 35},
    {"attendant_pair_glad", 36},
    {"attendant_pair_dark", 37},
};

// A source position for complaints; lines count from 1, so 0 means not set.
struct Where {
    std::string file;
    int line = 0;
};

std::string At(const Where& w) {
    return w.file + ":" + std::to_string(w.line) + ": ";
}

// How a scene is left. It decides which of the Scene fields next_label, choice and options carry a
// meaning.
enum class Exit { Scene, Choice, End };

// A message line with its leading blanks kept and its trailing ones removed.
struct TextLine {
    std::string utf8;
    Where where;
};

// One scene of the source. Parse fills in what the author wrote; index and pinned stay at their
// defaults until Place decides them.
struct Scene {
    std::string label;
    Where where;
    std::optional<int> pin;  // index the author asked for with @N
    // 0 keeps the background already on screen, which EndBackgrounds has to follow from scene to
    // scene.
    int back = 0;
    int chara = 0;
    std::vector<TextLine> lines;
    Exit exit = Exit::End;
    std::string next_label;            // Exit::Scene
    // Stays 0 when the number in the source was refused; later steps skip such a choice.
    int choice = 0;                    // Exit::Choice
    std::vector<std::string> options;  // labels named for the choice's options
    Where exit_where;
    // -1 until Place has run. Successors reads it, so links cannot be followed before that.
    int index = -1;
    bool pinned = false;  // placed on purpose (by @N or as a choice's branch)
};

// A chapter with its scenes in written order. The two lookups, by label and by index, hold
// positions in that vector and not pointers, because positions stay right while the vector grows.
struct Chapter {
    std::string file;
    // 0 until a valid 'chapter N' line is read; main drops a chapter that still has 0.
    int number = 0;
    Where number_where;
    std::vector<Scene> scenes;
    // Holds the first scene to use a label. A repeated label or a refused heading leaves its scene
    // in the vector but not here.
    std::map<std::string, std::size_t> by_label;
    std::vector<int> at_index;  // scene position per index, -1 where empty
    // The highest index in use, so the scenario table has last + 1 rows.
    int last = -1;
};

// Gathers complaints so that one run can report many. A caller that notes Count() before a step
// and compares it afterwards learns whether that step added any.
class Errors {
public:
    void Add(const std::string& text) { list_.push_back(text); }
    bool Any() const { return !list_.empty(); }
    std::size_t Count() const { return list_.size(); }
    void Print() const {
        for (const std::string& e : list_) {
            std::cerr << e << "\n";
        }
    }

private:
    std::vector<std::string> list_;
};

// Strips spaces and tabs only. On a blank string the first loop reaches the end, the second stops
// at once and the result is empty.
std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) {
        ++b;
    }
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) {
        --e;
    }
    return std::string(s.substr(b, e - b));
}

// The words "end" and "choice" pass as labels too, so Parse tests for them before it tries a
// target as a label.
bool IsLabel(const std::string& s) {
    if (s.empty()) {
        return false;
    }
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

// Accepts plain digits only, so a sign or a blank gives no value. The limit of six digits keeps
// std::stoi within range: the largest input is 999999.
std::optional<int> ParseInt(const std::string& s) {
    if (s.empty() || s.size() > 6 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoi(s);
}

// Splits at white space; runs of blanks count as one gap, and a blank string gives no words.
std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) {
        words.push_back(w);
    }
    return words;
}

// A picture name or its number; "-" keeps the background shown.
std::optional<int> PictureNumber(const std::string& word, const std::map<std::string, int>& names,
                                 bool allow_keep) {
    if (allow_keep && word == "-") {
        return 0;
    }
    if (auto it = names.find(word); it != names.end()) {
        return it->second;
    }
    // With fifteen backgrounds, "15" is accepted while "0" and "16" are refused.
    if (auto n = ParseInt(word); n && *n >= 1 && *n <= static_cast<int>(names.size())) {
        return n;
    }
    return std::nullopt;
}

// Decodes one UTF-8 sequence; returns its length, or 0 for invalid bytes.
int Utf8Length(std::string_view s, std::size_t at, char32_t& cp) {
    unsigned char c = static_cast<unsigned char>(s[at]);
    // The top bits of the first byte give the length: 0 means one byte, 110 two, 1110 three, 11110
    // four. 0xE3, for example, shifted right by 4 is 14, hence three bytes. A continuation byte in
    // first place matches none and gives 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // The second test refuses a sequence cut short by the end of the line before its bytes are
    // read.
    if (len == 0 || at + len > s.size()) {
        return 0;
    }
    // Drops the length bits and keeps the payload. For E3 81 82 this gives 3; the loop then adds
    // six bits at a time, 0xC1 and finally 0x3042.
    cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int i = 1; i < len; ++i) {
        unsigned char d = static_cast<unsigned char>(s[at + i]);
        // Each following byte must begin with the bits 10.
        if ((d >> 6) != 2) {
            return 0;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    return len;
}

std::string CodePointName(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// The widest message line of a chapter and where it stands, for main's summary.
struct Widest {
    int pixels = 0;
    Where where;
};

// Checks one message line and returns its CP932 bytes. The width is the
// game's own: the line laid out as its message label lays it out.
std::string CheckText(const TextLine& t, platform::TextRenderer& text, Widest& widest,
                      Errors& errors) {
    const std::string& s = t.utf8;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        int len = Utf8Length(s, i, cp);
        if (len == 0) {
            errors.Add(At(t.where) + "the line is not valid UTF-8");
            // Returns at once, since after an undecodable byte the start of the next character is
            // unknown.
            return {};
        }
        std::string ch = s.substr(i, len);
        // A tab counts as a control character here, even at the start of a line, because Parse
        // removes only trailing ones.
        if (cp < 0x20 || cp == 0x7F) {
            errors.Add(At(t.where) + "control character " + CodePointName(cp) + " in the text");
        } else if (cp != '?' && Cp932(ch) == "?") {
            // A result of "?" is taken as the sign that the character has no CP932 form, which is
            // why a real question mark is exempt from the test.
            errors.Add(At(t.where) + "'" + ch + "' (" + CodePointName(cp) +
                       ") cannot be written in CP932");
        }
        if (cp == '&') {
            // The label underlines the character after a single ampersand.
            if (i + 1 < s.size() && s[i + 1] == '&') {
                // Steps over both ampersands together, so "&&&" passes the first two and complains
                // about the third.
                i += 2;
                continue;
            }
            errors.Add(At(t.where) + "a single '&' would underline the next character; write '&&'");
        }
        i += len;
    }
    std::string cp932 = Cp932(s);
    const int width = MessageLineWidth(text, cp932);
    // Strictly greater, so the first of several equally wide lines is the one reported.
    if (width > widest.pixels) {
        widest = {width, t.where};
    }
    // A line exactly as wide as the label is accepted.
    if (width > kMessageLabelWidth) {
        errors.Add(At(t.where) + "the line is " + std::to_string(width) +
                   " pixels wide; a message line holds " + std::to_string(kMessageLabelWidth));
    }
    return cp932;
}

// Reads one chapter source. Syntax errors are collected; the scenes read so far
// are kept so that later checks can still speak about them.
Chapter Parse(const std::string& path, Errors& errors) {
    Chapter ch;
    ch.file = path;
    // Opened as binary so that line ends arrive alike on every platform; a trailing carriage
    // return is removed by hand below.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.Add(path + ": cannot be read");
        // The number is still 0 here, so main goes no further with this chapter.
        return ch;
    }
    // The reader goes round in a circle: Outside until a '*' line, Picture for exactly one line,
    // Text until '->', then Outside again. A faulty line still moves it on, which keeps the lines
    // that follow from being read as the wrong kind.
    enum class State { Outside, Picture, Text } state = State::Outside;
    // Points into ch.scenes, whose growth may move its elements. It stays valid because scenes are
    // added only in the Outside state, and it is set anew right after each addition.
    Scene* cur = nullptr;
    std::string raw;
    int line_no = 0;
    while (std::getline(in, raw)) {
        ++line_no;
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        // A UTF-8 byte order mark would otherwise stick to the first word and keep it from being
        // recognised.
        if (line_no == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) {
            raw.erase(0, 3);
        }
        Where here{path, line_no};
        // The trimmed copy serves the syntax; raw is kept because leading blanks in a message are
        // part of the text.
        std::string line = Trim(raw);
        if (state == State::Outside) {
            // Blank lines and '#' comments are skipped only between scenes. Inside a scene's text
            // both count as message lines.
            if (line.empty() || line[0] == '#') {
                continue;
            }
            std::vector<std::string> w = Words(line);
            if (w[0] == "chapter") {
                // A word count other than two gives no value, so it ends in the same complaint as
                // a bad number.
                auto n = w.size() == 2 ? ParseInt(w[1]) : std::nullopt;
                if (!n || *n < 1 || *n > 99) {
                    errors.Add(At(here) + "write the chapter as 'chapter N' with N from 1 to 99");
                } else if (ch.number != 0) {
                    errors.Add(At(here) + "the chapter number is already given on line " +
                               std::to_string(ch.number_where.line));
                } else {
                    ch.number = *n;
                    ch.number_where = here;
                }
                continue;
            }
            // The star must be a word of its own: '*intro' is refused, '* intro' is accepted.
            if (w[0] != "*") {
                errors.Add(At(here) + "expected a scene ('* label') or 'chapter N'");
                continue;
            }
            // The scene is added even when its heading is refused, so that its picture and text
            // lines are still read in step.
            Scene s;
            s.where = here;
            if (w.size() < 2 || w.size() > 3 || !IsLabel(w[1])) {
                errors.Add(At(here) + "a scene starts with '* label' or '* label @index'");
            } else {
                s.label = w[1];
            }
            if (w.size() == 3) {
                auto n =
                    w[2].size() > 1 && w[2][0] == '@' ? ParseInt(w[2].substr(1)) : std::nullopt;
                if (!n) {
                    errors.Add(At(here) + "a fixed index is written '@N'");
                } else if (*n > kLastIndex) {
                    errors.Add(At(here) + "index " + std::to_string(*n) + " is outside 0.." +
                               std::to_string(kLastIndex));
                } else {
                    s.pin = *n;
                }
            }
            if (!s.label.empty()) {
                if (auto it = ch.by_label.find(s.label); it != ch.by_label.end()) {
                    errors.Add(At(here) + "label '" + s.label + "' is already used on line " +
                               std::to_string(ch.scenes[it->second].where.line));
                } else {
                    // Taken before the scene is added, so the current size is the position it is
                    // about to get.
                    ch.by_label[s.label] = ch.scenes.size();
                }
            }
            ch.scenes.push_back(s);
            cur = &ch.scenes.back();
            state = State::Picture;
            continue;
        }
        if (state == State::Picture) {
            // The length is tested first because front() and back() need a non-empty string. '[]'
            // gets past this test and is refused below for having no words.
            if (line.size() < 2 || line.front() != '[' || line.back() != ']') {
                errors.Add(At(here) + "expected the picture line '[background character]'");
                state = State::Text;
                continue;
            }
            std::vector<std::string> w = Words(line.substr(1, line.size() - 2));
            if (w.empty() || w.size() > 2) {
                errors.Add(At(here) +
                           "the picture line names a background and at most one "
                           "character");
            } else {
                auto back = PictureNumber(w[0], kBackgrounds, true);
                if (!back) {
                    errors.Add(At(here) + "unknown background '" + w[0] + "'");
                } else {
                    cur->back = *back;
                }
                if (w.size() == 2) {
                    auto chara = PictureNumber(w[1], kCharacters, false);
                    if (!chara) {
                        errors.Add(At(here) + "unknown character '" + w[1] + "'");
                    } else {
                        cur->chara = *chara;
                    }
                }
            }
            state = State::Text;
            continue;
        }
        // Inside a scene's text: every line counts, an empty one too, until "->".
        if (line.rfind("->", 0) != 0) {
            // Further lines are complained about and dropped, so a scene never holds more than
            // three.
            if (cur->lines.size() == kMessageLines) {
                errors.Add(At(here) + "a scene has at most three message lines (missing '->'?)");
            } else {
                std::string text = raw;
                while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
                    text.pop_back();
                }
                cur->lines.push_back({text, here});
            }
            continue;
        }
        cur->exit_where = here;
        std::string target = Trim(line.substr(2));
        std::vector<std::string> w = Words(target);
        // Tested before the label case, so '-> end' closes the chapter even if some scene bears
        // that label.
        if (w.size() == 1 && w[0] == "end") {
            cur->exit = Exit::End;
        } else if (!w.empty() && w[0] == "choice") {
            cur->exit = Exit::Choice;
            // Cuts off the six letters of "choice". From 'choice 3: left / right' this leaves '3:
            // left / right', and the part before the colon gives 3.
            std::string rest = Trim(target.substr(6));
            std::string number = rest.substr(0, rest.find(':'));
            auto n = ParseInt(Trim(number));
            if (!n || *n < 1 || *n > kChoiceCount) {
                errors.Add(At(here) +
                           "a choice is written '-> choice N: label / label' with N "
                           "from 1 to " +
                           std::to_string(kChoiceCount));
            } else {
                cur->choice = *n;
            }
            // The label list is optional. Without it Place fixes nothing for this choice, and the
            // branch scenes have to be fixed with @N or by another choice.
            if (auto colon = rest.find(':'); colon != std::string::npos) {
                std::string list = rest.substr(colon + 1);
                std::size_t from = 0;
                while (true) {
                    std::size_t slash = list.find('/', from);
                    // After the last slash find gives npos; the length is then larger than what is
                    // left, and substr stops at the end of the string.
                    std::string label = Trim(list.substr(from, slash - from));
                    if (!IsLabel(label)) {
                        errors.Add(At(here) + "'" + label + "' is not a label");
                    }
                    // Added even when it is no proper label, so that the remaining labels keep
                    // their option positions.
                    cur->options.push_back(label);
                    if (slash == std::string::npos) {
                        break;
                    }
                    from = slash + 1;
                }
            }
        } else if (w.size() == 1 && IsLabel(w[0])) {
            cur->exit = Exit::Scene;
            cur->next_label = w[0];
        } else {
            errors.Add(At(here) + "expected '-> label', '-> choice N: ...' or '-> end'");
        }
        state = State::Outside;
        cur = nullptr;
    }
    // The file ended inside a scene. back() is valid here, because the state leaves Outside only
    // after a scene was added.
    if (state != State::Outside) {
        errors.Add(At(ch.scenes.back().where) + "scene '" + ch.scenes.back().label +
                   "' has no '->' line");
        ch.scenes.back().exit = Exit::End;
    }
    if (ch.number == 0) {
        errors.Add(path + ":1: the file does not say 'chapter N'");
    }
    if (ch.scenes.empty()) {
        errors.Add(path + ": the chapter has no scene");
    }
    return ch;
}

// Gives nullptr for an unknown label. The pointer leads into ch.scenes and lasts only while that
// vector is unchanged.
const Scene* Find(const Chapter& ch, const std::string& label) {
    auto it = ch.by_label.find(label);
    return it == ch.by_label.end() ? nullptr : &ch.scenes[it->second];
}

// Gives every scene its index: the first scene is 0, pinned scenes and the
// branches named by choices sit where they must, the rest fill the free
// indexes in the order they are written.
void Place(Chapter& ch, Errors& errors) {
    if (ch.scenes.empty()) {
        return;
    }
    // Ordered by index, so its last entry gives the highest index in use.
    std::map<int, std::size_t> taken;
    // Fixes one scene at one index and changes nothing when it refuses. Asking for the same index
    // twice is allowed, so two choices may share a branch. It must run before the filling loop,
    // since it takes any index already set as one fixed on purpose.
    auto pin = [&](std::size_t pos, int index, const Where& why) {
        Scene& s = ch.scenes[pos];
        if (s.index >= 0) {
            if (s.index != index) {
                errors.Add(At(why) + "scene '" + s.label + "' is needed at index " +
                           std::to_string(index) + " but is already fixed at index " +
                           std::to_string(s.index));
            }
            return;
        }
        if (auto it = taken.find(index); it != taken.end()) {
            const Scene& other = ch.scenes[it->second];
            errors.Add(At(why) + "index " + std::to_string(index) + " is already taken by scene '" +
                       other.label + "' (line " + std::to_string(other.where.line) + ")");
            return;
        }
        s.index = index;
        s.pinned = true;
        taken[index] = pos;
    };
    if (ch.scenes[0].pin && *ch.scenes[0].pin != 0) {
        errors.Add(At(ch.scenes[0].where) + "the first scene of a chapter is index 0");
    }
    // Claims index 0 before anything else can, whether or not the author wrote @0.
    pin(0, 0, ch.scenes[0].where);
    // The @N scenes come before the branches of choices, so a clash between the two is reported at
    // the choice's line.
    for (std::size_t i = 1; i < ch.scenes.size(); ++i) {
        if (ch.scenes[i].pin) {
            pin(i, *ch.scenes[i].pin, ch.scenes[i].where);
        }
    }
    for (const Scene& s : ch.scenes) {
        if (s.exit != Exit::Choice || s.choice == 0 || s.options.empty()) {
            continue;
        }
        const TChoice& c = ChoiceRecord(s.choice);
        // Labels match the table's targets by position, so with a wrong count none of them is
        // placed.
        if (static_cast<int>(s.options.size()) != c.OptionCount) {
            errors.Add(At(s.exit_where) + "choice " + std::to_string(s.choice) + " has " +
                       std::to_string(c.OptionCount) + " options; " +
                       std::to_string(s.options.size()) + " labels are given");
            continue;
        }
        for (int k = 0; k < c.OptionCount; ++k) {
            // An unknown label is passed over in silence here; CheckLinks reports it.
            auto it = ch.by_label.find(s.options[k]);
            if (it != ch.by_label.end()) {
                pin(it->second, c.Target[k], s.exit_where);
            }
        }
    }
    // Never needs to go back, because taken only grows. With the scenes a, b @3, c, d the fixed
    // ones get 0 and 3, then c gets 1 and d gets 2.
    int next_free = 0;
    for (std::size_t i = 0; i < ch.scenes.size(); ++i) {
        if (ch.scenes[i].index >= 0) {
            continue;
        }
        while (taken.count(next_free)) {
            ++next_free;
        }
        ch.scenes[i].index = next_free;
        taken[next_free] = i;
    }
    ch.last = taken.empty() ? -1 : taken.rbegin()->first;
    if (ch.last > kLastIndex) {
        errors.Add(At(ch.scenes.back().where) + "the chapter has " +
                   std::to_string(ch.scenes.size()) + " scenes; indexes end at " +
                   std::to_string(kLastIndex));
        // Limits the size of at_index after the complaint; the loop below leaves out the indexes
        // beyond it.
        ch.last = kLastIndex;
    }
    ch.at_index.assign(static_cast<std::size_t>(ch.last + 1), -1);
    for (const auto& [index, pos] : taken) {
        if (index <= kLastIndex) {
            ch.at_index[static_cast<std::size_t>(index)] = static_cast<int>(pos);
        }
    }
    // The filling takes the lowest free index first, so gaps remain only when a fixed index lies
    // too high for the number of scenes. Four scenes with one fixed at 5 occupy 0, 1, 2 and 5; the
    // message then asks for six scenes and names 3 as the first gap.
    int empty = static_cast<int>(std::count(ch.at_index.begin(), ch.at_index.end(), -1));
    if (empty > 0) {
        int first = static_cast<int>(std::find(ch.at_index.begin(), ch.at_index.end(), -1) -
                                     ch.at_index.begin());
        // max keeps the position valid when the last entry is -1.
        const Scene& last = ch.scenes[static_cast<std::size_t>(std::max(ch.at_index.back(), 0))];
        errors.Add(At(last.where) + "scene '" + last.label + "' is at index " +
                   std::to_string(ch.last) + ", so indexes 0.." + std::to_string(ch.last) +
                   " need " + std::to_string(ch.last + 1) + " scenes; the chapter has " +
                   std::to_string(ch.scenes.size()) + " (index " + std::to_string(first) +
                   " is the first left empty)");
    }
}

// The indexes a scene leads to.
std::vector<int> Successors(const Chapter& ch, const Scene& s) {
    // A choice is followed through the targets in the table and not through the labels written in
    // the story. An end scene or an unknown label gives nothing. Targets are not checked against
    // the chapter's size, so callers test the range.
    std::vector<int> out;
    if (s.exit == Exit::Scene) {
        if (const Scene* t = Find(ch, s.next_label)) {
            out.push_back(t->index);
        }
    } else if (s.exit == Exit::Choice && s.choice != 0) {
        const TChoice& c = ChoiceRecord(s.choice);
        for (int k = 0; k < c.OptionCount; ++k) {
            out.push_back(c.Target[k]);
        }
    }
    return out;
}

// Gives nullptr both for an index outside the chapter and for a gap, so callers need one test
// only.
const Scene* SceneAt(const Chapter& ch, int index) {
    if (index < 0 || index >= static_cast<int>(ch.at_index.size()) ||
        ch.at_index[static_cast<std::size_t>(index)] < 0) {
        return nullptr;
    }
    return &ch.scenes[static_cast<std::size_t>(ch.at_index[static_cast<std::size_t>(index)])];
}

void CheckLinks(const Chapter& ch, Errors& errors) {
    bool unknown = false;
    for (const Scene& s : ch.scenes) {
        if (s.exit == Exit::Scene && !Find(ch, s.next_label)) {
            errors.Add(At(s.exit_where) + "unknown label '" + s.next_label + "'");
            unknown = true;
        }
        for (const std::string& label : s.options) {
            if (s.exit == Exit::Choice && IsLabel(label) && !Find(ch, label)) {
                errors.Add(At(s.exit_where) + "unknown label '" + label + "'");
                unknown = true;
            }
        }
    }
    // A scene an option names but that is not found was placed wherever an
    // index was free, so what lies at the options' indexes says nothing yet.
    if (unknown) {
        return;
    }
    for (const Scene& s : ch.scenes) {
        if (s.exit != Exit::Choice || s.choice == 0) {
            continue;
        }
        const TChoice& c = ChoiceRecord(s.choice);
        // Each option must open a branch the author placed there on purpose:
        // a scene that merely filled the index would not follow from the answer.
        for (int k = 0; k < c.OptionCount; ++k) {
            const int target = c.Target[k];
            const Scene* t = SceneAt(ch, target);
            std::string option = "choice " + std::to_string(s.choice) + " option " +
                                 std::to_string(k + 1) + " leads to index " +
                                 std::to_string(target);
            if (!t) {
                errors.Add(At(s.exit_where) + option + ", where this chapter has no scene");
            } else if (!t->pinned) {
                errors.Add(At(s.exit_where) + option + ", where scene '" + t->label +
                           "' only fills the index; name the branch scene in the choice");
            } else if (t == &s) {
                errors.Add(At(s.exit_where) + option + ", the scene that offers it");
            }
        }
    }
}

// Walks the scene graph twice: forward from index 0 to find what can be reached, then backward
// from the end scenes to find what can still finish. With 0 leading to 1, 1 to 2 and 2 back to 1,
// everything is reached but nothing finishes.
void CheckReach(const Chapter& ch, Errors& errors) {
    if (ch.at_index.empty()) {
        return;
    }
    const std::size_t n = ch.at_index.size();
    std::vector<bool> seen(n, false);
    std::vector<int> todo{0};
    seen[0] = true;
    // For each index, the scenes that lead to it; the backward walk needs the links turned round.
    std::vector<std::vector<int>> preds(n);
    for (const Scene& s : ch.scenes) {
        for (int t : Successors(ch, s)) {
            if (t >= 0 && t < static_cast<int>(n) && s.index < static_cast<int>(n)) {
                preds[static_cast<std::size_t>(t)].push_back(s.index);
            }
        }
    }
    while (!todo.empty()) {
        int i = todo.back();
        todo.pop_back();
        const Scene* s = SceneAt(ch, i);
        if (!s) {
            continue;
        }
        for (int t : Successors(ch, *s)) {
            if (t >= 0 && t < static_cast<int>(n) && !seen[static_cast<std::size_t>(t)]) {
                // Marked when queued and not when visited, so each index enters the list once and
                // loops in the story cannot keep the walk going.
                seen[static_cast<std::size_t>(t)] = true;
                todo.push_back(t);
            }
        }
    }
    // Walk back from the chapter's ends to find scenes that loop forever.
    std::vector<bool> ends(n, false);
    for (const Scene& s : ch.scenes) {
        if (s.exit == Exit::End && s.index < static_cast<int>(n)) {
            ends[static_cast<std::size_t>(s.index)] = true;
            todo.push_back(s.index);
        }
    }
    while (!todo.empty()) {
        int i = todo.back();
        todo.pop_back();
        for (int p : preds[static_cast<std::size_t>(i)]) {
            if (!ends[static_cast<std::size_t>(p)]) {
                ends[static_cast<std::size_t>(p)] = true;
                todo.push_back(p);
            }
        }
    }
    for (const Scene& s : ch.scenes) {
        if (s.index < 0 || s.index >= static_cast<int>(n)) {
            continue;
        }
        // A scene gets one complaint at most: whether it can finish matters only if it can be
        // reached at all.
        if (!seen[static_cast<std::size_t>(s.index)]) {
            errors.Add(At(s.where) + "scene '" + s.label + "' (index " + std::to_string(s.index) +
                       ") cannot be reached from the first scene");
        } else if (!ends[static_cast<std::size_t>(s.index)]) {
            errors.Add(At(s.where) + "scene '" + s.label + "' (index " + std::to_string(s.index) +
                       ") never leads to the end of the chapter");
        }
    }
}

// The backgrounds that can be on screen when each end scene is shown.
std::set<int> EndBackgrounds(const Chapter& ch) {
    const std::size_t n = ch.at_index.size();
    std::vector<std::set<int>> shown(n);
    std::vector<int> todo;
    if (n == 0) {
        return {};
    }
    auto arrive = [&](int index, const std::set<int>& backs) {
        if (index < 0 || index >= static_cast<int>(n)) {
            return;
        }
        const Scene* s = SceneAt(ch, index);
        if (!s) {
            return;
        }
        std::set<int>& mine = shown[static_cast<std::size_t>(index)];
        std::size_t before = mine.size();
        TScene numbers;
        numbers.Back = s->back;
        numbers.Chara = s->chara;
        for (int back : backs) {
            mine.insert(StepPicture({back, 0}, numbers).after.back);
        }
        if (mine.size() != before) {
            todo.push_back(index);
        }
    };
    arrive(0, {0});
    while (!todo.empty()) {
        int i = todo.back();
        todo.pop_back();
        const Scene* s = SceneAt(ch, i);
        for (int t : Successors(ch, *s)) {
            arrive(t, shown[static_cast<std::size_t>(i)]);
        }
    }
    std::set<int> out;
    for (const Scene& s : ch.scenes) {
        if (s.exit == Exit::End && s.index >= 0 && s.index < static_cast<int>(n)) {
            const auto& b = shown[static_cast<std::size_t>(s.index)];
            out.insert(b.begin(), b.end());
        }
    }
    return out;
}

// Numbers come out in ascending order, the order of the set.
std::string Join(const std::set<int>& v) {
    std::string s;
    for (int x : v) {
        s += (s.empty() ? "" : ", ") + std::to_string(x);
    }
    return s;
}

// Turns a placed chapter into scenario text with one table row per index. Message lines are
// checked and converted on the way, so this step can still add complaints.
std::string Render(const Chapter& ch, platform::TextRenderer& text, Widest& widest,
                   Errors& errors) {
    std::vector<TScene> table(static_cast<std::size_t>(ch.last + 1));
    for (int i = 0; i <= ch.last; ++i) {
        const Scene* s = SceneAt(ch, i);
        if (!s) {
            return {};
        }
        // A row leads on through Next or through ChoiceNo: a scene exit leaves the choice at 0, a
        // choice leaves Next at 0, and an end puts kChapterEnd in Next.
        int next = 0, choice = 0;
        if (s->exit == Exit::Scene) {
            const Scene* t = Find(ch, s->next_label);
            next = t ? t->index : 0;
            if (t && t->index == 0) {
                errors.Add(At(s->exit_where) +
                           "the first scene can be reached only through a choice; a "
                           "'next' of 0 would open one");
            }
        } else if (s->exit == Exit::Choice) {
            choice = s->choice;
        } else {
            next = kChapterEnd;
        }
        TScene& scene = table[static_cast<std::size_t>(i)];
        scene.Number = i;
        scene.Next = next;
        scene.ChoiceNo = choice;
        scene.Back = s->back;
        scene.Chara = s->chara;
        // Lets the loop reach the three separate fields by number; fields beyond the lines written
        // keep their default.
        std::string* lines[kMessageLines] = {&scene.Line1, &scene.Line2, &scene.Line3};
        for (int k = 0; k < kMessageLines && k < static_cast<int>(s->lines.size()); ++k) {
            *lines[k] = CheckText(s->lines[static_cast<std::size_t>(k)], text, widest, errors);
        }
    }
    return ScenarioText(table);
}

// Qt's own start-up notes (runtime folder and the like) say nothing about the
// story and would bury the complaints that do.
void QuietQt(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(QuietQt);

    std::string out_dir;
    bool partial = false;
    bool map = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out_dir = argv[++i];
        } else if (a == "--partial") {
            partial = true;
        } else if (a == "--map") {
            map = true;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "usage: compile_story [--out DIR] [--partial] [--map] FILE...\n";
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        std::cerr << "usage: compile_story [--out DIR] [--partial] [--map] FILE...\n";
        return 2;
    }

    // The game's backend, so lines are measured with the fonts the game draws
    // with; a missing face is reported rather than measured.
    std::unique_ptr<platform::Backend> backend = platform::CreateQtBackend(true);
    const QString family = QFontInfo(QFont("IPAPGothic")).family();
    if (family != "IPAPGothic") {
        std::cerr << "compile_story: the font IPAPGothic is not installed (got "
                  << family.toStdString() << "); lines cannot be measured\n";
        return 1;
    }

    Errors errors;
    std::map<int, Chapter> chapters;
    std::map<int, bool> parse_failed;
    for (const std::string& f : files) {
        std::size_t before = errors.Count();
        Chapter ch = Parse(f, errors);
        if (ch.number == 0) {
            continue;
        }
        if (auto it = chapters.find(ch.number); it != chapters.end()) {
            errors.Add(At(ch.number_where) + "chapter " + std::to_string(ch.number) +
                       " is also given in " + it->second.file);
            continue;
        }
        parse_failed[ch.number] = errors.Count() > before;
        chapters.emplace(ch.number, std::move(ch));
    }

    // The choices the chapters offer, as written; when a file could not be
    // read whole, what it would have offered is not known.
    const bool read_whole = !errors.Any();
    std::set<int> offered;
    for (const auto& [number, ch] : chapters) {
        for (const Scene& s : ch.scenes) {
            if (s.exit == Exit::Choice && s.choice != 0) {
                offered.insert(s.choice);
            }
        }
    }

    std::map<int, std::string> rendered;
    std::map<int, Widest> widest;
    std::set<int> checked;  // the chapters every stage accepted
    for (auto& [number, ch] : chapters) {
        // Each stage runs only on what the one before it accepted, so a mistake
        // is reported once and not again as the faults it causes further on.
        if (parse_failed[number]) {
            continue;
        }
        std::size_t before = errors.Count();
        Place(ch, errors);
        if (errors.Count() > before) {
            continue;
        }
        CheckLinks(ch, errors);
        if (errors.Count() > before) {
            continue;
        }
        CheckReach(ch, errors);
        if (errors.Count() == before) {
            checked.insert(number);
        }
        // The chapter card leaves the last background's number in place, so a
        // first scene that keeps it would draw nothing.
        if (!ch.scenes.empty()) {
            const Scene& first = ch.scenes[0];
            if (first.back == 0) {
                errors.Add(At(first.where) + "the first scene of a chapter must name a background");
            }
            // How the chapter before can end is known once it passed.
            if (auto prev = chapters.find(number - 1);
                prev != chapters.end() && checked.count(number - 1) != 0) {
                std::set<int> before = EndBackgrounds(prev->second);
                if (before.count(first.back)) {
                    errors.Add(At(first.where) + "the first scene shows background " +
                               std::to_string(first.back) + ", which chapter " +
                               std::to_string(number - 1) + " can end on (" + Join(before) +
                               "); open on another one");
                }
            }
        }
        rendered[number] = Render(ch, backend->Text(), widest[number], errors);
    }
    if (!partial && read_whole) {
        for (int c = 1; c <= kChoiceCount; ++c) {
            if (!offered.count(c)) {
                errors.Add("choice " + std::to_string(c) + " is offered by no chapter");
            }
        }
    }
    if (errors.Any()) {
        errors.Print();
        return 1;
    }

    for (const auto& [number, ch] : chapters) {
        int choices = 0;
        for (const Scene& s : ch.scenes) {
            choices += s.exit == Exit::Choice;
        }
        const Widest& w = widest[number];
        std::cout << ch.file << ": chapter " << number << ", " << ch.scenes.size() << " scenes, "
                  << choices << " choices, widest line " << w.pixels << " of " << kMessageLabelWidth
                  << " pixels (line " << w.where.line << ")\n";
        if (map) {
            // Where each scene landed, for finding a scene in the game's files.
            for (int i = 0; i <= ch.last; ++i) {
                const Scene* s = SceneAt(ch, i);
                std::cout << "  " << i << (s->pinned ? " @ " : "   ") << s->label;
                if (s->exit == Exit::Choice) {
                    std::cout << " -> choice " << s->choice;
                }
                std::cout << " (line " << s->where.line << ")\n";
            }
        }
        if (out_dir.empty()) {
            continue;
        }
        std::string path = out_dir + "/" + ScenarioFileName(number);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << rendered[number];
        if (!out.flush()) {
            std::cerr << path << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}
