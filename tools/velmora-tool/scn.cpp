// velmora-tool scn: loads scenario files into one scene table, as the game does at
// a chapter start, and prints the table, so that an author can see what the game
// will make of a file, byte for byte.

#include <cstdio>
#include <memory>
#include <string>

#include "formats/exceptions.h"
#include "formats/text.h"
#include "platform/framework.h"
#include "scenario/SceneTable.h"
#include "tools/velmora-tool/command.h"

namespace {

bool IsEmptyRecord(const TScene& s) {
    return s.Number == 0 && s.Next == 0 && s.ChoiceNo == 0 && s.Back == 0 && s.Chara == 0 &&
           s.Line1.empty() && s.Line2.empty() && s.Line3.empty();
}

// Lines are shown as hex so that any byte, CR-less LF or invalid CP932 alike,
// comes out unambiguously on one line.
void AppendLine(std::string& out, const std::string& line) {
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

void AppendTable(std::string& out, const SceneTable& table) {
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
        AppendLine(out, s.Line1);
        AppendLine(out, s.Line2);
        AppendLine(out, s.Line3);
        out += '\n';
    }
}

int RunScn(const tool::Args& args) {
    const std::string* over = nullptr;
    std::string file;
    if (args.size() == 1 && args[0] != "--over") {
        file = args[0];
    } else if (args.size() == 3 && args[0] == "--over") {
        over = &args[1];
        file = args[2];
    } else {
        std::fprintf(stderr, "usage: velmora-tool scn [--over FILE0] FILE\n");
        return 2;
    }

    // The table is large; keep it off the stack.
    auto table = std::make_unique<SceneTable>();
    std::string out;
    int status = 0;
    try {
        if (over != nullptr) {
            LoadScenarioFile(*table, *over);
        }
        const std::int32_t last = LoadScenarioFile(*table, file);
        AppendTable(out, *table);
        out += "ok " + std::to_string(last) + "\n";
    } catch (const EInOutError& e) {
        AppendTable(out, *table);
        out += "error " + std::to_string(e.ErrorCode()) + " " +
               formats::Utf8FromCp932(e.Message()) + "\n";
        status = 1;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    return status;
}

}  // namespace

static const tool::Command scn{"scn", "[--over FILE0] FILE", RunScn};
