// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-tool scn: loads scenario files into one scene table, as the game does at
// a chapter start, and prints the table, so that an author can see what the game
// will make of a file: its lines as text, or byte for byte.

#include <cstdio>
#include <memory>
#include <string>

#include "formats/exceptions.h"
#include "formats/text.h"
#include "platform/framework.h"
#include "scenario/SceneTable.h"
#include "tools/velmora-tool/command.h"

namespace {

// The first line names the columns: the table's index, the five numbers as the
// file gives them, and the three message lines.
constexpr char kColumns[] = "index number next choice back chara line1 line2 line3\n";

bool IsEmptyRecord(const TScene& s) {
    return s.Number == 0 && s.Next == 0 && s.ChoiceNo == 0 && s.Back == 0 && s.Chara == 0 &&
           s.Line1.empty() && s.Line2.empty() && s.Line3.empty();
}

// A line as text: UTF-8 in double quotes, with \" \\ \r \n \t, and \xNN for
// every other control byte and every byte that is not part of a CP932
// character, so that any line comes out unambiguously on one line.
void AppendText(std::string& out, const std::string& line) {
    out += " \"";
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x80) {
            formats::AppendQuotedByte(out, c, "\\x%02x");
            ++i;
            continue;
        }
        // A character of one or two bytes, as the text converter reads it.
        std::size_t used = 0;
        for (std::size_t n : {2, 1}) {
            if (i + n > line.size()) {
                continue;
            }
            const std::string text = formats::Utf8FromCp932(line.substr(i, n));
            if (text.find("\xEF\xBF\xBD") == std::string::npos) {
                out += text;
                used = n;
                break;
            }
        }
        if (used == 0) {
            // A byte that begins no character.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
            used = 1;
        }
        i += used;
    }
    out += '"';
}

// A line as its bytes in hex, "-" when empty.
void AppendHex(std::string& out, const std::string& line) {
    static const char kDigits[] = "0123456789abcdef";
    out += ' ';
    if (line.empty()) {
        out += '-';
        return;
    }
    for (unsigned char c : line) {
        out += kDigits[c >> 4];
        out += kDigits[c & 0x0F];
    }
}

void AppendTable(std::string& out, const SceneTable& table, bool hex) {
    for (int i = 0; i < kSceneTableSize; ++i) {
        const TScene& s = table[static_cast<std::size_t>(i)];
        if (IsEmptyRecord(s)) {
            continue;
        }
        out += std::to_string(i);
        for (std::int32_t n : {s.Number, s.Next, s.ChoiceNo, s.Back, s.Chara}) {
            out += ' ';
            out += std::to_string(n);
        }
        for (const std::string* line : {&s.Line1, &s.Line2, &s.Line3}) {
            (hex ? AppendHex : AppendText)(out, *line);
        }
        out += '\n';
    }
}

int RunScn(const tool::Args& all) {
    const bool hex = !all.empty() && all[0] == "--hex";
    const tool::Args args(all.begin() + (hex ? 1 : 0), all.end());
    const std::string* over = nullptr;
    std::string file;
    if (args.size() == 1 && args[0] != "--over") {
        file = args[0];
    } else if (args.size() == 3 && args[0] == "--over") {
        over = &args[1];
        file = args[2];
    } else {
        return tool::UsageError("scn");
    }

    // The table is large; keep it off the stack.
    auto table = std::make_unique<SceneTable>();
    std::string out = kColumns;
    int status = 0;
    try {
        if (over != nullptr) {
            LoadScenarioFile(*table, *over);
        }
        const std::int32_t last = LoadScenarioFile(*table, file);
        AppendTable(out, *table, hex);
        out += "ok " + std::to_string(last) + "\n";
    } catch (const EInOutError& e) {
        AppendTable(out, *table, hex);
        out += "error " + std::to_string(e.ErrorCode()) + " " +
               formats::Utf8FromCp932(e.Message()) + "\n";
        status = 1;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    return status;
}

}  // namespace

static const tool::Command scn{
    "scn", "[--hex] [--over FILE0] FILE",
    "Prints the scene table a scenario file fills, as the game reads it, then ok N or the error.",
    "The first line names the columns: index (the record), number, next, choice, back\n"
    "and chara as the file gives them, then the three message lines, each in double\n"
    "quotes as UTF-8 (\\\" \\\\ \\r \\n \\t, and \\xNN for other control bytes and bytes\n"
    "that are not CP932). Records left empty are not printed. The last line is ok N\n"
    "(N the file's last scene number) or error CODE and the game's message.\n"
    "  --hex          the lines as their bytes in hex, - for an empty one\n"
    "  --over FILE0   reads FILE0 first and FILE over it, as one chapter after another\n",
    RunScn};
