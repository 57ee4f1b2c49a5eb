// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/backgrounds/backgrounds.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>

#include "content/backgrounds/scenery.h"
#include "content/kit/colour.h"
#include "content/kit/noise.h"
#include "content/kit/paint.h"
#include "content/kit/pixels.h"

namespace backgrounds {

using namespace kit;

// 11 and 12: the narrow path from behind the station up through the cedars to
// the lookout, at night and at dawn.
QImage BackgroundPath(bool dawn) {
    QImage img = NewCanvas();
    Rng rng(dawn ? 1212 : 1111);
    QPainter p(&img);
    Prepare(p);
    const double crest = 290;  // where the path tops the slope
    if (dawn) {
        FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                         {{0, Rgb(70, 80, 140)},
                          {0.3, Rgb(190, 140, 160)},
                          {0.48, Rgb(250, 196, 140)},
                          {1, Rgb(70, 56, 70)}});
        Glow(p, {422, crest}, 260, Rgb(255, 210, 150), 0.6);
    } else {
        FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                         {{0, Rgb(4, 6, 22)}, {0.4, Rgb(16, 22, 56)}, {1, Rgb(20, 18, 28)}});
        Stars(p, rng, 260, QRectF(160, 0, 480, crest), 0.9);
        Moon(p, {500, 96}, 26, 17, 0.9);
    }
    p.fillPath(Ridge(crest + 6, 30, 160, 1113), dawn ? Rgb(96, 76, 100) : Rgb(18, 20, 36));
    // The wooded slope either side of the path, darker towards the viewer.
    p.fillRect(QRectF(0, crest + 4, kWidth, kHeight - crest),
               Linear({0, crest}, {0, kHeight},
                      {{0, dawn ? Rgb(80, 64, 80) : Rgb(14, 16, 28)},
                       {1, dawn ? Rgb(36, 28, 34) : Rgb(6, 6, 12)}}));
    // The path itself, earth with sunken log steps, narrowing up the slope.
    const QColor earth = dawn ? Rgb(122, 96, 90) : Rgb(36, 32, 38);
    QPainterPath path =
        Polygon({{220, kHeight + 10}, {640, kHeight + 10}, {438, crest}, {408, crest}});
    p.fillPath(
        path, Linear({0, crest}, {0, kHeight}, {{0, Scaled(earth, 1.2)}, {1, Scaled(earth, 0.7)}}));
    for (int i = 1; i < 16; ++i) {
        const double t = std::pow(i / 16.0, 2.0);
        const double y = crest + (kHeight - crest) * t;
        const double left = 408 + (220 - 408) * t, right = 438 + (640 - 438) * t;
        p.fillRect(QRectF(left, y, right - left, 1.5 + 7 * t), Scaled(earth, 0.55));
        p.fillRect(QRectF(left, y - 1 - 2 * t, right - left, 1 + 2 * t), Scaled(earth, 1.35));
    }
    // Cedars on both sides, the nearer taller and darker; roots and ferns at
    // their feet.
    const QColor leafFar = dawn ? Rgb(70, 60, 76) : Rgb(14, 18, 28);
    const QColor leafNear = dawn ? Rgb(34, 28, 36) : Rgb(6, 8, 14);
    for (int i = 7; i >= 0; --i) {
        const double t = i / 7.0;
        const double ground = crest + 20 + (1 - t) * 300;
        const double scale = 6 + (1 - t) * 34;
        const QColor leaf = Mix(leafNear, leafFar, t);
        const QColor bark = Scaled(leaf, 1.3);
        const double spread = 60 + (1 - t) * 300;
        Cedar(p, 408 - spread + rng.Range(-10, 10), ground, scale, rng.Range(20, 30), 1120 + i,
              leaf, bark);
        Cedar(p, 438 + spread + rng.Range(-10, 10), ground, scale, rng.Range(20, 30), 1140 + i,
              leaf, bark);
    }
    for (int i = 0; i < 300; ++i) {
        const double y = rng.Range(crest + 40, kHeight);
        const double t = (y - crest) / (kHeight - crest);
        const double edge = rng.Chance(0.5) ? 408 + (220 - 408) * t : 438 + (640 - 438) * t;
        const double x = edge + rng.Range(-40, 40) * (0.3 + t);
        p.setPen(QPen(dawn ? Rgb(60, 56, 50) : Rgb(14, 18, 20), 1 + t));
        p.drawLine(QPointF(x, y), QPointF(x + rng.Range(-6, 6), y - rng.Range(6, 22) * (0.4 + t)));
    }
    p.setPen(Qt::NoPen);
    if (!dawn) {
        // The attendant's lantern ahead on the path lights the steps around it.
        Glow(p, {430, 430}, 180, Rgb(255, 170, 100), 0.35, 0.3);
        Glow(p, {430, 410}, 24, Rgb(255, 220, 160), 0.7);
    }
    p.end();
    if (dawn)
        Mist(img, crest - 30, crest + 120, Rgb(250, 210, 190), 0.4, 1114, 200, 16);
    Grain(img, dawn ? 12012 : 11011, 5);
    DarkenBottom(img, 470, 0.5);
    return img;
}

}  // namespace backgrounds
