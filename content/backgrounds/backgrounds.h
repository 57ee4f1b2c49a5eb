#pragma once

// The title and the backgrounds of the demo game, 800 x 600, each painted from
// code and seeded noise. The numbers are the background numbers of the story.

#include <QImage>

namespace backgrounds {

QImage BackgroundArcade();                            // 1
QImage BackgroundRoom();                              // 2
QImage BackgroundStation();                           // 3
QImage BackgroundShrine();                            // 4
QImage BackgroundRiver(bool dawn);                    // 5, and 13 at dawn
QImage BackgroundBookshop();                          // 6
QImage BackgroundCafe();                              // 7
QImage BackgroundSquare(bool dawn);                   // 8, and 14 at dawn
QImage BackgroundHill(bool dawn, bool rain = false);  // 9, 10 at dawn, 15 in the rain
QImage BackgroundPath(bool dawn);                     // 11, and 12 at dawn
QImage Title();

}  // namespace backgrounds
