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

// 9, 10 and 15: the lookout on the hill over the town, at night, at dawn, and
// at night when the rain comes; 30: before dawn, the east already paling.
QImage BackgroundHill(bool dawn, bool rain, bool beforeDawn) {
    QImage img = NewCanvas();
    Rng rng(dawn ? 1010 : 909);
    const double horizon = 300;
    {
        QPainter p(&img);
        Prepare(p);
        if (dawn) {
            FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                             {{0, Rgb(30, 40, 92)},
                              {0.25, Rgb(78, 76, 140)},
                              {0.4, Rgb(178, 120, 150)},
                              {0.5, Rgb(246, 170, 120)},
                              {0.56, Rgb(255, 214, 150)},
                              {1, Rgb(60, 50, 70)}});
            Stars(p, rng, 40, QRectF(0, 0, kWidth, 120), 0.4);
            // The full moon of these nights, pale, going down in the west.
            Moon(p, {130, 90}, 20, 3, 0.25);
            Glow(p, {560, horizon + 8}, 420, Rgb(255, 170, 100), 0.45);
            Glow(p, {560, horizon + 8}, 110, Rgb(255, 230, 170), 0.8);
        } else {
            FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                             {{0, Rgb(4, 6, 22)},
                              {0.35, Rgb(14, 20, 52)},
                              {0.5, Rgb(40, 40, 82)},
                              {0.55, Rgb(70, 54, 86)},
                              {1, Rgb(20, 18, 30)}});
            if (beforeDawn) {
                // The stars thinning and the east, over the hills, going pale.
                Stars(p, rng, 260, QRectF(0, 0, kWidth, horizon), 0.7);
                Glow(p, {560, horizon + 10}, 380, Rgb(150, 110, 150), 0.45);
                Glow(p, {560, horizon + 10}, 120, Rgb(230, 170, 150), 0.35);
            } else if (!rain) {
                Stars(p, rng, 700, QRectF(0, 0, kWidth, horizon), 1.0);
            }
        }
    }
    if (rain) {
        // Low cloud over the whole sky, lit faintly from the town below.
        ForEachPixel(img, [&](int x, int y, QRgb& px) {
            if (y > horizon + 10)
                return;
            const double cloud = Fbm(x / 140.0, y / 60.0, 915, 5);
            const QColor c = Mix(Rgb(20, 20, 30), Rgb(58, 54, 66), cloud);
            px = qRgb(c.red(), c.green(), c.blue());
        });
    } else if (!dawn && !beforeDawn) {
        MilkyWay(img, rng, {560, 0}, {180, 300}, 60, horizon);
    }
    QPainter p(&img);
    Prepare(p);
    // Mountains in layers, paler with distance.
    const QColor far = dawn ? Rgb(150, 110, 150) : Rgb(30, 34, 66);
    const QColor mid = dawn ? Rgb(100, 76, 120) : Rgb(22, 24, 48);
    p.fillPath(Ridge(horizon + 4, 60, 300, 91), far);
    p.fillPath(Ridge(horizon + 26, 44, 180, 92), mid);
    // The valley floor with the town, the river through it.
    const double valleyTop = horizon + 40, valleyBottom = 440;
    p.fillRect(QRectF(0, valleyTop, kWidth, kHeight - valleyTop),
               Linear({0, valleyTop}, {0, valleyBottom},
                      {{0, dawn ? Rgb(90, 70, 100) : Rgb(18, 18, 34)},
                       {1, dawn ? Rgb(60, 48, 70) : Rgb(14, 14, 26)}}));
    QPainterPath river;
    river.moveTo(-10, valleyTop + 30);
    river.cubicTo(200, valleyTop + 10, 300, valleyTop + 60, 420, valleyTop + 40);
    river.cubicTo(540, valleyTop + 20, 650, valleyTop + 70, 810, valleyTop + 50);
    p.strokePath(river, QPen(dawn ? Rgb(200, 150, 140, 150) : Rgb(34, 38, 70), 3));
    // The town's lights, thicker towards its middle.
    for (int i = 0; i < (dawn ? 160 : 650); ++i) {
        double x = 400 + (rng.Uniform() + rng.Uniform() + rng.Uniform() - 1.5) * 420;
        double y = valleyTop + 4 +
                   rng.Uniform() * (valleyBottom - valleyTop - 30) * (0.5 + 0.5 * rng.Uniform());
        const QColor colours[] = {Rgb(255, 190, 110), Rgb(255, 220, 170), Rgb(255, 160, 80),
                                  Rgb(190, 220, 255)};
        QColor c = colours[rng.Int(0, 3)];
        double a = dawn ? rng.Range(0.2, 0.5) : rng.Range(0.4, 1.0);
        p.setBrush(WithAlpha(c, a));
        double r = rng.Range(0.6, 1.5);
        p.drawEllipse(QPointF(x, y), r, r);
        if (!dawn && rng.Chance(0.15))
            Glow(p, {x, y}, 6, c, 0.4 * a);
    }
    if (!dawn)
        Glow(p, {400, valleyTop + 40}, 320, Rgb(255, 150, 80), 0.18, 0.3);
    ClockTower(p, 436, valleyTop + 34, 0.11, dawn ? Rgb(60, 46, 70) : Rgb(18, 18, 32), !dawn, false,
               dawn ? 6 + 5 / 60.0 : kStoppedAt);
    p.end();
    if (dawn)
        Mist(img, valleyTop - 10, valleyBottom, Rgb(250, 200, 180), 0.55, 93, 220, 24);
    else
        Mist(img, valleyTop - 6, valleyBottom - 40, Rgb(50, 46, 84), 0.3, 93, 220, 24);

    p.begin(&img);
    Prepare(p);
    // The hilltop in front: grass, the lookout's railing, a lamp, a tree.
    QPainterPath hill;
    hill.moveTo(-10, 420);
    hill.cubicTo(200, 400, 500, 404, 810, 424);
    hill.lineTo(810, kHeight + 10);
    hill.lineTo(-10, kHeight + 10);
    hill.closeSubpath();
    p.fillPath(hill, Linear({0, 400}, {0, kHeight},
                            {{0, dawn ? Rgb(50, 40, 56) : Rgb(16, 18, 28)},
                             {1, dawn ? Rgb(30, 24, 34) : Rgb(8, 10, 16)}}));
    const QColor rail = dawn ? Rgb(40, 30, 40) : Rgb(24, 22, 30);
    const QColor railLit = dawn ? Rgb(150, 100, 90) : Rgb(120, 90, 70);
    for (double x = 10; x < kWidth; x += 98) {
        p.fillRect(QRectF(x, 396, 8, 80), rail);
        p.fillRect(QRectF(x, 396, 2, 80), railLit);
    }
    p.fillRect(QRectF(0, 396, kWidth, 7), rail);
    p.fillRect(QRectF(0, 396, kWidth, 2), railLit);
    p.fillRect(QRectF(0, 432, kWidth, 5), rail);
    // The one old stone post at the end of the railing, moss on its top: the
    // tin is buried three steps from it, towards the town.
    {
        const QColor stone = dawn ? Rgb(92, 80, 88) : Rgb(46, 46, 54);
        QPainterPath post =
            Polygon({{606, 486}, {608, 372}, {614, 364}, {636, 364}, {642, 372}, {644, 486}});
        p.fillPath(post, Linear({606, 0}, {644, 0},
                                {{0, Scaled(stone, 1.35)}, {0.5, stone}, {1, Scaled(stone, 0.6)}}));
        for (double y : {392.0, 430.0, 458.0})
            Line(p, {609, y}, {641, y + 2}, Scaled(stone, 0.7), 1.2);
        const QColor moss = dawn ? Rgb(86, 104, 64) : Rgb(34, 50, 36);
        p.setBrush(moss);
        p.drawEllipse(QPointF(625, 366), 20, 6);
        p.drawEllipse(QPointF(612, 380), 5, 10);
        p.drawEllipse(QPointF(640, 400), 4, 14);
    }
    // Grass blades against the sky line of the hill.
    for (int i = 0; i < 500; ++i) {
        double x = rng.Range(0, kWidth), y = rng.Range(468, 520);
        p.setPen(QPen(dawn ? Rgb(60, 50, 60) : Rgb(20, 24, 30), 1.2));
        p.drawLine(QPointF(x, y), QPointF(x + rng.Range(-3, 3), y - rng.Range(6, 16)));
    }
    p.setPen(Qt::NoPen);
    StreetLamp(p, {90, 480}, 300, 1.2, Rgb(255, 200, 130), dawn ? 0.0 : 1.2);
    if (!dawn)
        Glow(p, {112, 480}, 160, Rgb(255, 170, 100), 0.35, 0.3);
    // The tree: a trunk and a crown of leaves in clumps.
    p.fillPath(Polygon({{700, 600}, {730, 600}, {724, 300}, {706, 300}}),
               dawn ? Rgb(30, 22, 30) : Rgb(10, 10, 16));
    Rng leaves(99);
    for (int i = 0; i < 1400; ++i) {
        double a = leaves.Range(0, 2 * kPi), r = std::sqrt(leaves.Uniform()) * 150;
        QPointF c(740 + std::cos(a) * r * 1.1, 180 + std::sin(a) * r * 0.9);
        double size = leaves.Range(4, 11);
        QColor leaf = dawn ? Mix(Rgb(40, 30, 44), Rgb(90, 60, 70),
                                 leaves.Uniform() * (c.x() < 720 ? 1.0 : 0.4))
                           : Mix(Rgb(6, 8, 14), Rgb(16, 20, 30), leaves.Uniform());
        p.setBrush(leaf);
        p.drawEllipse(c, size, size * 0.8);
    }
    if (dawn) {
        // Birds crossing the dawn.
        for (const auto& [x, y, s] : {std::tuple{300.0, 140.0, 1.0}, std::tuple{330.0, 128.0, 0.8},
                                      std::tuple{352.0, 150.0, 0.7}}) {
            QPainterPath bird;
            bird.moveTo(x - 8 * s, y - 2 * s);
            bird.quadTo(x - 4 * s, y - 5 * s, x, y);
            bird.quadTo(x + 4 * s, y - 5 * s, x + 8 * s, y - 2 * s);
            p.strokePath(bird, QPen(Rgb(50, 40, 60), 1.6 * s));
        }
    }
    if (rain) {
        Rain(p, 916, 900);
    }
    p.end();
    Grain(img, dawn ? 10010 : rain ? 15015 : beforeDawn ? 30030 : 9009, 5);
    DarkenBottom(img, 470, 0.5);
    return img;
}

}  // namespace backgrounds
