// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "tools/velmora-tool/translation.h"

#include <algorithm>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/text.h"
#include "platform/framework.h"
#include "scenario/ChoiceTable.h"
#include "tools/velmora-tool/story_graph.h"

namespace tool::translation {

const std::string& ScenarioFile::Line(int index, int line) const {
    const TScene& s = Scene(index);
    return line == 1 ? s.Line1 : line == 2 ? s.Line2 : s.Line3;
}

const LineSpan& ScenarioFile::Span(int index, int line) const {
    return spans[static_cast<std::size_t>(index)][static_cast<std::size_t>(line - 1)];
}

// An empty line still counts as held if a CR ends it, because there is a place to put text. Only a
// line with neither bytes nor a CR is absent.
bool ScenarioFile::HoldsLine(int index, int line) const {
    const LineSpan& span = Span(index, line);
    return span.ended_by_cr || span.size > 0;
}

// Counts the CRs before the line's first byte, as CR is what ends a line here: with two of them
// ahead, the line is number 3.
int ScenarioFile::FileLine(int index, int line) const {
    const auto begin = bytes.begin();
    const auto at = begin + static_cast<std::ptrdiff_t>(Span(index, line).offset);
    return 1 + static_cast<int>(std::count(begin, at, '\r'));
}

// Stops at the first file that fails; files then still holds the chapters read before it, so
// callers must go by the return value.
bool LoadScenarioFiles(std::vector<ScenarioFile>& files, std::string& error) {
    files.clear();
    for (int c = 1; c <= kChapterCount; ++c) {
        ScenarioFile f;
        f.name = ScenarioFileName(c);
        f.table = std::make_unique<SceneTable>();
        try {
            f.bytes = formats::ReadFileBytes(formats::ResolveAssetPath(f.name));
            f.last = ReadScenario(*f.table, f.bytes.data(), f.bytes.size(), &f.spans);
        } catch (const EInOutError& e) {
            error = f.name + ": cannot be read (I/O error " + std::to_string(e.ErrorCode()) + ": " +
                    formats::Utf8FromCp932(e.Message()) + ")";
            return false;
        }
        files.push_back(std::move(f));
    }
    return true;
}

std::string LineContext(const std::string& file, int scene, int line) {
    return file + ":" + std::to_string(scene) + ":" + std::to_string(line);
}

std::string OptionContext(int choice, int option) {
    return "ChoiceTable:" + std::to_string(choice) + ":" + std::to_string(option);
}

int OptionsShown(int choice) {
    return ChoiceRecord(choice).OptionCount == 3 ? 3 : 2;
}

std::string OptionWording(int choice, int option) {
    const std::string pad = Cp932("\u3000");
    std::string t = ChoiceRecord(choice).OptionText[static_cast<std::size_t>(option - 1)];
    // Only padding at the end goes: one full-width space, a word and two more spaces leave the
    // first space and the word. The size test comes first so that the subtraction cannot wrap
    // below zero.
    while (t.size() >= pad.size() && t.compare(t.size() - pad.size(), pad.size(), pad) == 0) {
        t.resize(t.size() - pad.size());
    }
    return t;
}

}  // namespace tool::translation
