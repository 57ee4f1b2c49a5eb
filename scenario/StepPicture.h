// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// What a step shows: which background and character a scene leaves on the
// screen, worked out from the numbers alone. The step draws by it, the
// decode-ahead worker guesses by it, and the author's tools follow the story's
// pictures by it, so the four cannot drift apart.

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

#include "scenario/SceneTable.h"

// The numbers of the background shown and of the character laid over it (0:
// none). The title menu shows none of the scenes' pictures and leaves {0, 0};
// the chapter card empties the view but keeps the numbers the last step left,
// and a choice keeps those of the scene that opened it: the next step is
// measured against them.
struct ShownPicture {
    std::int32_t back = 0;
    std::int32_t chara = 0;
    auto operator<=>(const ShownPicture&) const = default;
};

// What one step of a scene draws, in this order, and what it leaves.
struct PictureStep {
    // The scene names a background other than the one shown: it is drawn
    // afresh, and the character shown goes with the old one.
    bool new_back = false;
    // The scene names a character other than the one shown: a fresh copy of
    // the background with it laid over.
    bool new_chara = false;
    // The scene names no character and one is shown: the background again.
    bool drop_chara = false;
    ShownPicture after;

    // False when the step leaves the view as it is, also an empty one.
    bool Draws() const { return new_back || new_chara || drop_chara; }
};

// A background or character number of 0 keeps the background shown and takes
// the character away; the same number again draws nothing.
PictureStep StepPicture(ShownPicture before, const TScene& scene);

// The scenes the story can go on to after a scene's step: its next scene, or
// the targets of the options its choice shows (a third only for a choice of
// exactly three), each within the table; none at a chapter's end.
std::vector<std::int32_t> NextScenes(const TScene& scene);

// What is on screen when a play from scene 0, with entry shown, comes to
// target by the fewest steps, before target's own step; none when no play
// comes there.
std::optional<ShownPicture> ShownBefore(const SceneTable& table, std::int32_t target,
                                        ShownPicture entry = {});
