// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "scenario/StepPicture.h"

#include <deque>

#include "scenario/ChoiceTable.h"

PictureStep StepPicture(ShownPicture before, const TScene& scene) {
    PictureStep step;
    step.after = before;
    if (scene.Back != 0 && scene.Back != step.after.back) {
        step.new_back = true;
        step.after = {scene.Back, 0};
    }
    if (scene.Chara != 0 && scene.Chara != step.after.chara) {
        step.new_chara = true;
        step.after.chara = scene.Chara;
    }
    if (scene.Chara == 0 && step.after.chara != 0) {
        step.drop_chara = true;
        step.after.chara = 0;
    }
    return step;
}

std::vector<std::int32_t> NextScenes(const TScene& scene) {
    auto in_table = [](std::int32_t index) { return index >= 0 && index < kSceneTableSize; };
    std::vector<std::int32_t> out;
    if (scene.Next > 0 && scene.Next < kChapterEnd && in_table(scene.Next)) {
        out.push_back(scene.Next);
    } else if (scene.Next == 0 && scene.ChoiceNo >= 1 && scene.ChoiceNo <= kChoiceCount) {
        const TChoice& c = ChoiceRecord(scene.ChoiceNo);
        for (int k = 0; k < (c.OptionCount == 3 ? 3 : 2); ++k) {
            if (in_table(c.Target[static_cast<std::size_t>(k)])) {
                out.push_back(c.Target[static_cast<std::size_t>(k)]);
            }
        }
    }
    return out;
}

std::optional<ShownPicture> ShownBefore(const SceneTable& table, std::int32_t target,
                                        ShownPicture entry) {
    if (target < 0 || target >= kSceneTableSize) {
        return std::nullopt;
    }
    std::vector<std::optional<ShownPicture>> before(kSceneTableSize);
    before[0] = entry;
    std::deque<std::int32_t> todo{0};
    while (!todo.empty()) {
        const std::int32_t i = todo.front();
        todo.pop_front();
        if (i == target) {
            return before[static_cast<std::size_t>(i)];
        }
        const TScene& scene = table[static_cast<std::size_t>(i)];
        const ShownPicture after = StepPicture(*before[static_cast<std::size_t>(i)], scene).after;
        for (std::int32_t j : NextScenes(scene)) {
            if (!before[static_cast<std::size_t>(j)]) {
                before[static_cast<std::size_t>(j)] = after;
                todo.push_back(j);
            }
        }
    }
    return std::nullopt;
}
