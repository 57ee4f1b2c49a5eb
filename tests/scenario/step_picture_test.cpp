// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <string>

#include "scenario/StepPicture.h"

namespace {

TScene SceneShowing(std::int32_t back, std::int32_t chara) {
    TScene s;
    s.Back = back;
    s.Chara = chara;
    s.Next = 1;
    return s;
}

TEST(StepPicture, DrawsWhatEachSituationCallsFor) {
    struct Case {
        std::string situation;
        ShownPicture before;
        std::int32_t back, chara;  // the scene's numbers
        bool new_back, new_chara, drop_chara;
        ShownPicture after;
    };
    const Case cases[] = {
        {"chapter start from the title", {0, 0}, 5, 0, true, false, false, {5, 0}},
        {"chapter start from the title, with a character", {0, 0}, 5, 2, true, true, false, {5, 2}},
        {"after the card, on another background", {3, 2}, 4, 2, true, true, false, {4, 2}},
        {"after the card, on the numbers it kept", {3, 2}, 3, 2, false, false, false, {3, 2}},
        {"after the card, its character gone", {3, 2}, 3, 0, false, false, true, {3, 0}},
        {"a new background takes the character away", {1, 2}, 3, 0, true, false, false, {3, 0}},
        {"background 0 keeps the one shown", {4, 0}, 0, 2, false, true, false, {4, 2}},
        {"background 0, character 0", {4, 2}, 0, 0, false, false, true, {4, 0}},
        {"character 0 takes it away", {4, 2}, 4, 0, false, false, true, {4, 0}},
        {"character 0 with none shown", {4, 0}, 4, 0, false, false, false, {4, 0}},
        {"the same numbers again", {4, 2}, 4, 2, false, false, false, {4, 2}},
        {"the same character over background 0", {4, 2}, 0, 2, false, false, false, {4, 2}},
        {"another character, same background", {4, 2}, 4, 3, false, true, false, {4, 3}},
        {"a choice's target stepped against the choice scene",
         {6, 1},
         6,
         1,
         false,
         false,
         false,
         {6, 1}},
        {"a choice's target on its own background", {6, 1}, 7, 1, true, true, false, {7, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        const PictureStep step = StepPicture(c.before, SceneShowing(c.back, c.chara));
        EXPECT_EQ(step.new_back, c.new_back);
        EXPECT_EQ(step.new_chara, c.new_chara);
        EXPECT_EQ(step.drop_chara, c.drop_chara);
        EXPECT_EQ(step.Draws(), c.new_back || c.new_chara || c.drop_chara);
        EXPECT_EQ(step.after.back, c.after.back);
        EXPECT_EQ(step.after.chara, c.after.chara);
    }
}

}  // namespace
