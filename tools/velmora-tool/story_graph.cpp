// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "tools/velmora-tool/story_graph.h"

#include <deque>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/text.h"
#include "platform/framework.h"
#include "scenario/ChoiceTable.h"

namespace tool::story {

// Next wins over ChoiceNo: a scene with both set simply moves on, and its choice number is
// ignored. The range check also keeps ChoiceRecord from being asked for a number outside 1 to
// kChoiceCount.
bool Chapter::IsChoice(int index) const {
    const TScene& s = Scene(index);
    return s.Next == 0 && s.ChoiceNo >= 1 && s.ChoiceNo <= kChoiceCount;
}

int Chapter::OptionCount(int index) const {
    if (!IsChoice(index)) {
        return 0;
    }
    // The engine shows a third option only for a count of exactly 3.
    return ChoiceRecord(Scene(index).ChoiceNo).OptionCount == 3 ? 3 : 2;
}

// Call this only for a scene where IsChoice holds, with option from 1 to OptionCount, since
// neither is checked here. Options count from 1 and the array from 0.
std::int32_t Chapter::Target(int index, int option) const {
    return ChoiceRecord(Scene(index).ChoiceNo).Target[static_cast<std::size_t>(option - 1)];
}

std::vector<int> Chapter::Successors(int index) const {
    std::vector<int> out;
    for (std::int32_t next : NextScenes(Scene(index))) {
        if (Holds(next)) {
            out.push_back(next);
        }
    }
    return out;
}

Story LoadStory() {
    Story story;
    for (int c = 1; c <= kChapterCount; ++c) {
        Chapter& ch = story.Of(c);
        ch.number = c;
        ch.file = ScenarioFileName(c);
        ch.table = std::make_unique<SceneTable>();
        try {
            // The tools print the file's name before the reader's message, so
            // the reader is given none to repeat.
            const std::vector<std::uint8_t> bytes =
                formats::ReadFileBytes(formats::ResolveAssetPath(ch.file), ch.file);
            ch.last = ReadScenario(*ch.table, bytes.data(), bytes.size());
            ch.loaded = true;
        } catch (const EInOutError& e) {
            ch.error_code = e.ErrorCode();
            ch.error_utf8 = formats::Utf8FromCp932(e.Message());
        }
    }
    return story;
}

std::vector<std::string> BackgroundFiles(const Story& story) {
    std::set<std::string> names;
    for (const Chapter& ch : story.chapters) {
        for (int i = 0; i < ch.SceneCount(); ++i) {
            if (ch.Scene(i).Back != 0) {
                names.insert(BackgroundFileName(ch.Scene(i).Back));
            }
        }
    }
    return {names.begin(), names.end()};
}

std::vector<bool> Reachable(const Chapter& chapter) {
    std::vector<bool> seen(static_cast<std::size_t>(chapter.SceneCount()), false);
    if (chapter.SceneCount() == 0) {
        return seen;
    }
    std::deque<int> todo{0};
    seen[0] = true;
    while (!todo.empty()) {
        const int i = todo.front();
        todo.pop_front();
        for (int j : chapter.Successors(i)) {
            if (!seen[static_cast<std::size_t>(j)]) {
                // Marked when queued rather than when taken out, so a scene enters the queue once
                // and loops in the story still end.
                seen[static_cast<std::size_t>(j)] = true;
                todo.push_back(j);
            }
        }
    }
    return seen;
}

// Searches breadth first over reversed edges, from all goals at once, so one pass serves every
// scene. With scenes 0 to 1 to 2 and goal 2, the result is 2, 1, 0; blocking 1 makes it -1, -1, 0.
// goal needs an entry for each scene, while blocked may be shorter or empty.
std::vector<int> DistanceTo(const Chapter& chapter, const std::vector<bool>& goal,
                            const std::vector<bool>& blocked) {
    const int n = chapter.SceneCount();
    auto is_blocked = [&](int i) {
        return static_cast<std::size_t>(i) < blocked.size() && blocked[static_cast<std::size_t>(i)];
    };
    std::vector<std::vector<int>> predecessors(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        for (int j : chapter.Successors(i)) {
            predecessors[static_cast<std::size_t>(j)].push_back(i);
        }
    }
    std::vector<int> dist(static_cast<std::size_t>(n), -1);
    std::deque<int> todo;
    for (int i = 0; i < n; ++i) {
        if (goal[static_cast<std::size_t>(i)] && !is_blocked(i)) {
            dist[static_cast<std::size_t>(i)] = 0;
            todo.push_back(i);
        }
    }
    while (!todo.empty()) {
        const int j = todo.front();
        todo.pop_front();
        for (int i : predecessors[static_cast<std::size_t>(j)]) {
            // The queue runs in order of distance, so the first value a scene gets is its smallest
            // and is never replaced. A blocked scene keeps -1 and is not queued, which also cuts
            // off the paths through it.
            if (dist[static_cast<std::size_t>(i)] < 0 && !is_blocked(i)) {
                dist[static_cast<std::size_t>(i)] = dist[static_cast<std::size_t>(j)] + 1;
                todo.push_back(i);
            }
        }
    }
    return dist;
}

std::vector<bool> EndScenes(const Chapter& chapter) {
    std::vector<bool> ends(static_cast<std::size_t>(chapter.SceneCount()), false);
    for (int i = 0; i < chapter.SceneCount(); ++i) {
        ends[static_cast<std::size_t>(i)] = chapter.IsEnd(i);
    }
    return ends;
}

std::set<ShownPicture> EndPictures(const Chapter& chapter, const std::set<ShownPicture>& entry) {
    std::set<ShownPicture> ends;
    if (chapter.SceneCount() == 0) {
        return ends;
    }
    // The pictures that can be shown when each scene is stepped.
    std::vector<std::set<ShownPicture>> shown(static_cast<std::size_t>(chapter.SceneCount()));
    shown[0] = entry;
    std::deque<int> todo{0};
    while (!todo.empty()) {
        const int i = todo.front();
        todo.pop_front();
        std::set<ShownPicture> after;
        for (const ShownPicture& before : shown[static_cast<std::size_t>(i)]) {
            after.insert(StepPicture(before, chapter.Scene(i)).after);
        }
        if (chapter.IsEnd(i)) {
            ends.insert(after.begin(), after.end());
        }
        for (int j : chapter.Successors(i)) {
            auto& into = shown[static_cast<std::size_t>(j)];
            const std::size_t before = into.size();
            into.insert(after.begin(), after.end());
            if (into.size() != before) {
                todo.push_back(j);
            }
        }
    }
    return ends;
}

}  // namespace tool::story
