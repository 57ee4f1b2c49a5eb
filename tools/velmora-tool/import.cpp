// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-tool import: a translated PO file back into scenario files. Each
// entry's context names the line it replaces; its msgid must still be that
// line, so a PO from another version of the story is refused rather than put
// in the wrong places. An entry whose msgstr is empty (or fuzzy, or equal to
// its msgid) keeps the game's line byte for byte, and every other byte of the
// files (numbers, anything after them, line ends) stays as it was: export then
// import gives the same files.
//
// A translation is refused, with its file, scene and line, when CP932 cannot
// hold one of its characters, when it holds a control character or a lone "&"
// (which would underline the next character), or when it is wider than the
// label that shows it. Nothing is written unless every entry passes.
//
// Option wordings are built into the program: their entries are checked the
// same way against the option label, and reported, but written nowhere.

#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/text.h"
#include "game/MessageLine.h"
#include "platform/backend.h"
#include "platform/framework.h"
#include "scenario/ChoiceTable.h"
#include "tools/velmora-tool/command.h"
#include "tools/velmora-tool/po.h"
#include "tools/velmora-tool/translation.h"
#include "windows/SelWin.h"

namespace {

std::string Hex(unsigned value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, value);
    return buf;
}

// The characters of a translation that cannot stand in a line the game draws,
// one message each.
std::vector<std::string> CharacterFaults(const std::string& utf8) {
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = lead < 0x80         ? 1
                              : (lead >> 5) == 6  ? 2
                              : (lead >> 4) == 14 ? 3
                              : (lead >> 3) == 30 ? 4
                                                  : 0;
        unsigned cp = n == 1 ? lead : n == 2 ? lead & 0x1F : n == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = n > 0 && i + n <= utf8.size();
        for (std::size_t k = 1; valid && k < n; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            valid = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!valid) {
            faults.push_back("the byte 0x" + Hex(lead, 2) + " is not UTF-8");
            ++i;
            continue;
        }
        const std::string ch = utf8.substr(i, n);
        const std::string code = "U+" + Hex(cp, 4);
        if (cp < 0x20 || cp == 0x7F) {
            faults.push_back(cp == '\n' ? "a line break (" + code +
                                              "): each entry is one line of the scene"
                                        : "the control character " + code + " cannot be shown");
        } else if (cp == '&') {
            if (i + 1 < utf8.size() && utf8[i + 1] == '&') {
                ++i;
            } else {
                faults.push_back(
                    "a lone \u300C&\u300D would underline the next character; write && for one &");
            }
        } else if (ch != "?" && Cp932(ch) == "?") {
            faults.push_back("\u300C" + ch + "\u300D (" + code + ") has no CP932 code");
        }
        i += n;
    }
    return faults;
}

struct LineTarget {
    tool::translation::ScenarioFile* file = nullptr;
    int scene = 0;
    int line = 0;
};

class Importer {
public:
    Importer(std::string po_name, std::vector<tool::translation::ScenarioFile>& files)
        : po_name_(std::move(po_name)), files_(files) {
        for (tool::translation::ScenarioFile& f : files_) {
            new_lines_[f.name];
        }
    }

    void Take(const tool::po::Entry& e) {
        const std::string at = po_name_ + ":" + std::to_string(e.line) + ": ";
        if (!e.has_context) {
            Refuse(at + "an entry without a context: import needs the contexts export writes");
            return;
        }
        if (!contexts_.insert(e.context).second) {
            Refuse(at + e.context + ": a second entry for the same place");
            return;
        }
        const bool translated = !e.fuzzy && !e.str.empty() && e.str != e.id;
        int choice = 0, option = 0;
        LineTarget line;
        if (ParseOption(e.context, choice, option)) {
            const std::string where =
                at + "ChoiceTable:" + std::to_string(choice) + ": option " + std::to_string(option);
            if (e.id != formats::Utf8FromCp932(tool::translation::OptionWording(choice, option))) {
                Refuse(where +
                       ": msgid is not the program's wording; the PO comes from "
                       "another version of the game");
                return;
            }
            if (translated &&
                Check(where, e.str, OptionFont(), kOptionLabelWidth, "option label")) {
                notes_.push_back(where +
                                 ": checked; option wordings are built into the program "
                                 "(scenario/ChoiceTable.cpp), so import writes none");
            }
        } else if (ParseLine(e.context, line)) {
            const tool::translation::ScenarioFile& f = *line.file;
            const std::string where = at + f.name + ":" + std::to_string(line.scene) + ": line " +
                                      std::to_string(line.line);
            if (e.id != formats::Utf8FromCp932(f.Line(line.scene, line.line))) {
                Refuse(where +
                       ": msgid is not the game folder's line; the PO comes from another "
                       "version of the story");
                return;
            }
            if (!translated) {
                return;
            }
            if (!f.HoldsLine(line.scene, line.line)) {
                Refuse(where + ": the file ends before this line");
                return;
            }
            if (Check(where, e.str, MessageFont(), kMessageLabelWidth, "message line")) {
                new_lines_[f.name][{line.scene, line.line}] = Cp932(e.str);
            }
        } else {
            Refuse(at + e.context +
                   ": names no line of the game folder and no option of the "
                   "choice table");
        }
    }

    bool Refused() const { return !refusals_.empty(); }
    const std::vector<std::string>& Refusals() const { return refusals_; }
    const std::vector<std::string>& Notes() const { return notes_; }

    // The file with its translated lines in place of the old ones, every other
    // byte kept; read back the way the game reads it, it must give the old
    // scenes with only those lines changed.
    std::vector<std::uint8_t> Rewritten(const tool::translation::ScenarioFile& f,
                                        int& changed) const {
        const auto& lines = new_lines_.at(f.name);
        changed = static_cast<int>(lines.size());
        std::vector<std::uint8_t> out;
        std::size_t copied = 0;
        auto expected = std::make_unique<SceneTable>(*f.table);
        for (const auto& [place, text] : lines) {
            const LineSpan& span = f.Span(place.first, place.second);
            out.insert(out.end(), f.bytes.begin() + static_cast<std::ptrdiff_t>(copied),
                       f.bytes.begin() + static_cast<std::ptrdiff_t>(span.offset));
            out.insert(out.end(), text.begin(), text.end());
            copied = span.offset + span.size;
            TScene& s = (*expected)[static_cast<std::size_t>(place.first)];
            (place.second == 1 ? s.Line1 : place.second == 2 ? s.Line2 : s.Line3) = text;
        }
        out.insert(out.end(), f.bytes.begin() + static_cast<std::ptrdiff_t>(copied), f.bytes.end());

        auto again = std::make_unique<SceneTable>(*f.table);
        if (ReadScenario(*again, out.data(), out.size()) != f.last || *again != *expected) {
            throw std::logic_error(f.name + ": the rewritten file does not read back as meant");
        }
        return out;
    }

private:
    static bool Number(const std::string& s, int& out) {
        if (s.empty() || s.size() > 4 || s.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        out = std::stoi(s);
        return true;
    }

    // "FILE:SCENE:LINE" split at its last two colons.
    static bool Split(const std::string& context, std::string& head, int& a, int& b) {
        const std::size_t second = context.rfind(':');
        if (second == std::string::npos || second == 0) {
            return false;
        }
        const std::size_t first = context.rfind(':', second - 1);
        if (first == std::string::npos) {
            return false;
        }
        head = context.substr(0, first);
        return Number(context.substr(first + 1, second - first - 1), a) &&
               Number(context.substr(second + 1), b);
    }

    static bool ParseOption(const std::string& context, int& choice, int& option) {
        std::string head;
        return Split(context, head, choice, option) && head == "ChoiceTable" && choice >= 1 &&
               choice <= kChoiceCount && option >= 1 &&
               option <= tool::translation::OptionsShown(choice);
    }

    bool ParseLine(const std::string& context, LineTarget& out) {
        std::string head;
        if (!Split(context, head, out.scene, out.line) || out.line < 1 || out.line > 3) {
            return false;
        }
        for (tool::translation::ScenarioFile& f : files_) {
            if (f.name == head && out.scene <= f.last) {
                out.file = &f;
                return true;
            }
        }
        return false;
    }

    // Whether a translation can be drawn where it goes; each fault refused.
    bool Check(const std::string& where, const std::string& utf8, const TFont& font, int width,
               const char* label) {
        const std::vector<std::string> faults = CharacterFaults(utf8);
        for (const std::string& f : faults) {
            Refuse(where + ": " + f);
        }
        if (!faults.empty()) {
            return false;
        }
        if (!backend_) {
            backend_ = platform::CreateQtBackend(true);
        }
        const int w = CaptionWidth(backend_->Text(), font, Cp932(utf8));
        if (w > width) {
            Refuse(where + " is " + std::to_string(w) + " pixels wide; the " + label + " holds " +
                   std::to_string(width));
            return false;
        }
        return true;
    }

    void Refuse(std::string message) { refusals_.push_back(std::move(message)); }

    std::string po_name_;
    std::vector<tool::translation::ScenarioFile>& files_;
    std::unique_ptr<platform::Backend> backend_;
    std::set<std::string> contexts_;
    // New CP932 text by file, then by scene and line, in file order.
    std::map<std::string, std::map<std::pair<int, int>, std::string>> new_lines_;
    std::vector<std::string> refusals_;
    std::vector<std::string> notes_;
};

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Why the output folder would overwrite the game's own files (it is the game
// folder, through any name or link, or one of its files is one of the game's),
// or empty. Writing there would lose the text the translation was made from.
std::string OverwritesGame(const std::string& game_dir, const std::string& out_dir,
                           const std::vector<tool::translation::ScenarioFile>& files) {
    if (SameFile(out_dir, game_dir)) {
        return out_dir + " is the game folder " + game_dir +
               ": its scenario files would be overwritten; name a folder of its own";
    }
    for (const tool::translation::ScenarioFile& f : files) {
        const std::string out = out_dir + "/" + f.name;
        const std::string game = formats::ResolveAssetPath(f.name);
        if (SameFile(out, game)) {
            return out + " is the game folder's " + game +
                   " (the same file): it would be overwritten; name a folder of its own";
        }
    }
    return {};
}

int RunImport(const tool::Args& args) {
    if (args.size() != 3) {
        return tool::UsageError("import");
    }
    const std::string& po_path = args[1];
    const std::string& out_dir = args[2];
    std::string text;
    try {
        const std::vector<std::uint8_t> bytes = formats::ReadFileBytes(po_path);
        text.assign(bytes.begin(), bytes.end());
    } catch (const EInOutError& e) {
        std::fprintf(stderr, "velmora-tool import: cannot read %s (I/O error %d: %s)\n",
                     po_path.c_str(), e.ErrorCode(), formats::Utf8FromCp932(e.Message()).c_str());
        return 1;
    }
    std::vector<tool::po::Entry> entries;
    std::string error;
    if (!tool::po::Read(text, entries, error)) {
        std::fprintf(stderr, "%s:%s\nnothing written\n", po_path.c_str(), error.c_str());
        return 1;
    }
    formats::SetAssetDirectory(args[0]);
    std::vector<tool::translation::ScenarioFile> files;
    if (!tool::translation::LoadScenarioFiles(files, error)) {
        std::fprintf(stderr, "velmora-tool import: %s\n", error.c_str());
        return 1;
    }
    if (const std::string why = OverwritesGame(args[0], out_dir, files); !why.empty()) {
        std::fprintf(stderr, "velmora-tool import: %s\nnothing written\n", why.c_str());
        return 1;
    }

    Importer importer(po_path, files);
    for (const tool::po::Entry& e : entries) {
        importer.Take(e);
    }
    if (importer.Refused()) {
        for (const std::string& r : importer.Refusals()) {
            std::fprintf(stderr, "%s\n", r.c_str());
        }
        std::fprintf(stderr, "nothing written\n");
        return 1;
    }

    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> out;
    std::vector<int> changed(files.size());
    try {
        for (std::size_t i = 0; i < files.size(); ++i) {
            out.emplace_back(out_dir + "/" + files[i].name,
                             importer.Rewritten(files[i], changed[i]));
        }
    } catch (const std::logic_error& e) {
        std::fprintf(stderr, "velmora-tool import: %s\nnothing written\n", e.what());
        return 1;
    }
    struct stat st {};
    if (stat(out_dir.c_str(), &st) != 0 && mkdir(out_dir.c_str(), 0777) != 0) {
        std::fprintf(stderr, "velmora-tool import: cannot make the folder %s\n", out_dir.c_str());
        return 1;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        try {
            formats::ReplaceFileContents(out[i].first, out[i].second.data(), out[i].second.size());
        } catch (const EInOutError& e) {
            std::fprintf(stderr, "velmora-tool import: cannot write %s (I/O error %d: %s)\n",
                         out[i].first.c_str(), e.ErrorCode(),
                         formats::Utf8FromCp932(e.Message()).c_str());
            return 1;
        }
        std::printf("%s: %d lines translated\n", out[i].first.c_str(), changed[i]);
    }
    for (const std::string& n : importer.Notes()) {
        std::printf("%s\n", n.c_str());
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

static const tool::Command import_command{
    "import", "GAMEDIR IN.po OUTDIR",
    "Writes the four scenario files into OUTDIR with the PO file's translations.",
    "Every other byte stays as it was; an untranslated entry keeps its line. A PO file\n"
    "from another version of the story, or a translation CP932 cannot hold or the label\n"
    "cannot show, is refused with every fault listed, and nothing is written.\n",
    RunImport};
