// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#pragma once

// The title and the backgrounds of the demo game, 800 x 600, each painted from
// code and seeded noise. The numbers are the background numbers of the story.

#include <QImage>

namespace backgrounds {

QImage BackgroundArcade(bool lanternsLit);  // 1, and 18 with the lanterns lit
// The room at night, at dusk, and remembered on the storm night.
enum class RoomTime { Night, Dusk, Storm, Lightning };
QImage BackgroundRoom(RoomTime time);  // 2, 19 dusk, 21 storm, 22 lightning
// Where the old lantern lights the station from.
enum class StationLight { Held, FarLantern, Rain, Dawn };
QImage BackgroundStation(StationLight light);  // 3, 16 far, 17 rain, 29 dawn
QImage BackgroundShrine(bool festivalNoon);    // 4, and 20 remembered at noon
QImage BackgroundRiver(bool dawn);             // 5, and 13 at dawn
QImage BackgroundBookshop();                   // 6
QImage BackgroundCafe();                       // 7
QImage BackgroundSquare(bool dawn);            // 8, and 14 at dawn
// 9, 10 at dawn, 15 in the rain, 30 before dawn
QImage BackgroundHill(bool dawn, bool rain = false, bool beforeDawn = false);
QImage BackgroundPath(bool dawn);  // 11, and 12 at dawn
QImage Title();

}  // namespace backgrounds
