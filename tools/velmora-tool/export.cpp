// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-tool export: the words of a game folder's story for translators, as
// a gettext PO file in UTF-8. Each message line is one entry whose context
// names its file, scene and line ("RVScn01.txt:12:1"), so that translation
// tools keep their place and import can put each text back where it stood.
// The empty lines of a scene that has words are entries too: a translation
// may need the room. The choices' option wordings follow, for reference: they
// are built into the program, so import checks them but writes none.
//
// Every msgstr is left empty, as gettext expects of an entry not translated
// yet; import keeps the game's line where msgstr is empty or equals msgid.

#include <cstdio>
#include <string>
#include <vector>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/text.h"
#include "platform/framework.h"
#include "scenario/ChoiceTable.h"
#include "tools/velmora-tool/command.h"
#include "tools/velmora-tool/po.h"
#include "tools/velmora-tool/translation.h"

namespace {

std::vector<tool::po::Entry> Entries(const std::vector<tool::translation::ScenarioFile>& files) {
    std::vector<tool::po::Entry> out;
    for (const tool::translation::ScenarioFile& f : files) {
        for (int i = 0; i <= f.last; ++i) {
            const TScene& s = f.Scene(i);
            if (s.Line1.empty() && s.Line2.empty() && s.Line3.empty()) {
                continue;
            }
            for (int k = 1; k <= 3; ++k) {
                if (!f.HoldsLine(i, k)) {
                    continue;
                }
                tool::po::Entry e;
                e.comments.push_back("#: " + f.name + ":" + std::to_string(f.FileLine(i, k)));
                if (f.Line(i, k).empty()) {
                    e.comments.push_back("#. empty in the game: room for a longer translation");
                }
                e.has_context = true;
                e.context = tool::translation::LineContext(f.name, i, k);
                e.id = formats::Utf8FromCp932(f.Line(i, k));
                out.push_back(std::move(e));
            }
        }
    }
    for (int c = 1; c <= kChoiceCount; ++c) {
        for (int k = 1; k <= tool::translation::OptionsShown(c); ++k) {
            tool::po::Entry e;
            e.comments.push_back(
                "#. an option of the choice window, built into the program: import checks a "
                "translation here but writes none");
            e.has_context = true;
            e.context = tool::translation::OptionContext(c, k);
            e.id = formats::Utf8FromCp932(tool::translation::OptionWording(c, k));
            out.push_back(std::move(e));
        }
    }
    return out;
}

int RunExport(const tool::Args& args) {
    if (args.size() != 2) {
        return tool::UsageError("export");
    }
    formats::SetAssetDirectory(args[0]);
    std::vector<tool::translation::ScenarioFile> files;
    std::string error;
    if (!tool::translation::LoadScenarioFiles(files, error)) {
        std::fprintf(stderr, "velmora-tool export: %s\n", error.c_str());
        return 1;
    }
    const std::string text = tool::po::Write(Entries(files));
    try {
        formats::ReplaceFileContents(args[1], reinterpret_cast<const std::uint8_t*>(text.data()),
                                     text.size());
    } catch (const EInOutError& e) {
        std::fprintf(stderr, "velmora-tool export: cannot write %s (I/O error %d: %s)\n",
                     args[1].c_str(), e.ErrorCode(), formats::Utf8FromCp932(e.Message()).c_str());
        return 1;
    }
    return 0;
}

}  // namespace

static const tool::Command export_command{
    "export", "GAMEDIR OUT.po", "Writes the story's words as a gettext PO file, for translators.",
    "One entry per message line, its context naming the file, scene and line\n"
    "(RVScn01.txt:12:1); the choices' option wordings last, for reference.\n",
    RunExport};
