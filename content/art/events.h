// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#pragma once

// The event pictures: full backgrounds for the moments the story turns on,
// each drawn for its scene (the numbers are the story's background numbers).

#include <QImage>

namespace events {

QImage Photograph();  // 23: the festival photo in the café's album
QImage Drawing();     // 24: the crayon drawing from the narrator's box
QImage Letter();      // 25: the letter that reached 澪
QImage OpenTin();     // 26: the tin opened on the lookout floor
QImage Note();        // 27: the note written on the storm night
QImage BellAtSix();   // 28: the clock striking six again
QImage HairClip();    // 31: the star hair clip in its paper packet

}  // namespace events
