// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/backgrounds/backgrounds.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/backgrounds/scenery.h"
#include "content/kit/colour.h"
#include "content/kit/noise.h"
#include "content/kit/paint.h"
#include "content/kit/pixels.h"

namespace backgrounds {

using namespace kit;

namespace {

// A stone lantern of a shrine, its fire box lit; `s` is pixels per metre.
void StoneLantern(QPainter& p, QPointF foot, double s, const QColor& stone) {
    // Heights are metres above the foot and y runs down the picture, so the upper height y1 gives
    // the top of the rectangle; w is centred on the foot.
    auto box = [&](double y0, double y1, double w) {
        p.fillRect(QRectF(foot.x() - w / 2 * s, foot.y() - y1 * s, w * s, (y1 - y0) * s), stone);
    };
    box(0, 0.18, 0.62);
    box(0.18, 0.9, 0.2);
    box(0.9, 1.05, 0.55);
    // The fire box, lit from within.
    QRectF fire(foot.x() - 0.2 * s, foot.y() - 1.45 * s, 0.4 * s, 0.4 * s);
    p.fillRect(fire, Scaled(stone, 0.7));
    p.fillRect(fire.adjusted(0.06 * s, 0.08 * s, -0.06 * s, -0.05 * s), Rgb(255, 206, 120));
    p.fillRect(QRectF(fire.center().x() - 0.015 * s, fire.top(), 0.03 * s, fire.height()),
               Scaled(stone, 0.7));
    // The roof with upturned corners, and the jewel on top.
    QPainterPath roof;
    roof.moveTo(foot.x() - 0.52 * s, foot.y() - 1.45 * s);
    roof.quadTo(foot.x() - 0.2 * s, foot.y() - 1.55 * s, foot.x() - 0.1 * s, foot.y() - 1.78 * s);
    roof.lineTo(foot.x() + 0.1 * s, foot.y() - 1.78 * s);
    roof.quadTo(foot.x() + 0.2 * s, foot.y() - 1.55 * s, foot.x() + 0.52 * s, foot.y() - 1.45 * s);
    roof.closeSubpath();
    p.fillPath(roof, Scaled(stone, 1.1));
    p.setBrush(stone);
    // Its centre at 1.86 m less the radius of 0.1 m reaches down to 1.76 m, just under the roof's
    // top at 1.78 m, so no sky shows between them.
    p.drawEllipse(QPointF(foot.x(), foot.y() - 1.86 * s), 0.08 * s, 0.1 * s);
    QPointF light = fire.center();
    Glow(p, light, 0.6 * s, Rgb(255, 190, 100), 0.8);
    Glow(p, light, 2.4 * s, Rgb(255, 150, 70), 0.3);
}

}  // namespace

// 4: the shrine precinct at night: a torii, lit stone lanterns, tall cedars,
// the stone steps up to the hall and the festival's yagura built beside them.
// 20: the same precinct remembered at the festival's noon, ten years ago.
QImage BackgroundShrine(bool festivalNoon) {
    QImage img = NewCanvas();
    QPainter p(&img);
    Prepare(p);
    Rng rng(404);
    Camera cam;
    cam.cy = 330;
    cam.focal = 430;

    if (festivalNoon) {
        FillRectGradient(
            p, QRectF(0, 0, kWidth, cam.cy + 10),
            {{0, Rgb(150, 170, 200)}, {0.7, Rgb(210, 214, 220)}, {1, Rgb(230, 226, 214)}});
    } else {
        FillRectGradient(p, QRectF(0, 0, kWidth, cam.cy + 10),
                         {{0, Rgb(6, 8, 24)}, {0.7, Rgb(22, 26, 60)}, {1, Rgb(44, 44, 80)}});
        Stars(p, rng, 260, QRectF(150, 0, 500, cam.cy), 0.9);
        Moon(p, {376, 58}, 20, 11, 0.8);
    }
    // The hall stands on a terrace, up a flight of stone steps.
    const double terrace = 1.2, stepsFrom = 7.8, stepsTo = 12.6;
    // Ground level: the precinct below the steps, the terrace above them.
    auto camT = [&](double x, double y, double z) {
        return cam(x, y + (z >= stepsTo ? terrace : 0), z);
    };
    // The forest closing in behind the precinct.
    {
        QPainterPath line;
        line.moveTo(-10, cam.cy + 2);
        Rng tips(41);
        for (double x = -10; x < kWidth + 10; x += tips.Range(5, 11)) {
            double h = 34 + 30 * Fbm(x / 90, 0.5, 42, 3);
            line.lineTo(x, cam.cy - h * 0.6);
            line.lineTo(x + 3, cam.cy - h - tips.Range(0, 10));
        }
        line.lineTo(kWidth + 10, cam.cy + 2);
        line.closeSubpath();
        p.fillPath(line, Rgb(22, 28, 50));
    }

    // Gravel on both sides of the stone path.
    FillPolygon(p, cam.Quad({-30, 0, 2}, {-30, 0, 80}, {30, 0, 80}, {30, 0, 2}),
                Linear({0, cam.cy}, {0, kHeight}, {{0, Rgb(40, 40, 56)}, {1, Rgb(46, 46, 56)}}));
    for (int i = 0; i < 2200; ++i) {
        double z = 2 + std::pow(rng.Uniform(), 2.0) * 40, x = rng.Range(-12, 12);
        p.setBrush(Rgb(70, 70, 86, 110));
        double s = cam.Scale(z);
        p.drawEllipse(cam(x, 0, z), 0.03 * s + 0.3, 0.015 * s + 0.3);
    }
    // The stone path: slabs of slightly different greys.
    for (double z = 2; z < 60; z += 0.9) {
        for (int k = 0; k < 3; ++k) {
            double x0 = -1.5 + k * 1.0;
            FillPolygon(p,
                        cam.Quad({x0 + 0.03, 0, z + 0.03}, {x0 + 0.03, 0, z + 0.87},
                                 {x0 + 0.97, 0, z + 0.87}, {x0 + 0.97, 0, z + 0.03}),
                        [&] {
                            int v = rng.Int(-5, 5);
                            return Rgb(64 + v, 64 + v, 76 + v);
                        }());
        }
    }

    // The terrace: its retaining wall, its gravel, the path on to the hall.
    {
        const QColor wallStone = Rgb(58, 56, 68);
        FillPolygon(p,
                    cam.Quad({-30, 0, stepsTo}, {-30, terrace, stepsTo}, {30, terrace, stepsTo},
                             {30, 0, stepsTo}),
                    wallStone);
        p.setPen(QPen(Scaled(wallStone, 0.7), 1));
        for (double y = 0.5; y < terrace; y += 0.5)
            p.drawLine(cam(-30, y, stepsTo), cam(30, y, stepsTo));
        p.setPen(Qt::NoPen);
        FillPolygon(p,
                    cam.Quad({-30, terrace, stepsTo}, {-30, terrace, 90}, {30, terrace, 90},
                             {30, terrace, stepsTo}),
                    Rgb(44, 44, 58));
        for (double z = stepsTo; z < 44; z += 0.9) {
            FillPolygon(p,
                        cam.Quad({-1.4, terrace, z + 0.03}, {-1.4, terrace, z + 0.87},
                                 {1.4, terrace, z + 0.87}, {1.4, terrace, z + 0.03}),
                        Rgb(66, 66, 78));
        }
        // The steps, far ones first: a riser and a tread each.
        const int steps = 8;
        const double rise = terrace / steps, run = (stepsTo - stepsFrom) / steps;
        for (int i = steps - 1; i >= 0; --i) {
            const double z = stepsFrom + i * run, y = i * rise;
            FillPolygon(
                p, cam.Quad({-1.8, y, z}, {-1.8, y + rise, z}, {1.8, y + rise, z}, {1.8, y, z}),
                Rgb(50, 50, 62));
            FillPolygon(p,
                        cam.Quad({-1.8, y + rise, z}, {-1.8, y + rise, z + run},
                                 {1.8, y + rise, z + run}, {1.8, y + rise, z}),
                        Rgb(82, 80, 92));
        }
    }
    // The festival's yagura on the terrace: four legs, a stage wrapped in red
    // and white cloth, and lanterns strung down from its top.
    {
        const double x = 5.2, z = 26, y0 = terrace;
        const QColor wood = festivalNoon ? Rgb(120, 90, 60) : Rgb(40, 30, 30);
        for (double dx : {-1.4, 1.4}) {
            QPointF a = cam(x + dx, y0, z), b = cam(x + dx * 0.8, y0 + 5.5, z);
            Line(p, a, b, wood, 0.2 * cam.Scale(z));
        }
        QPointF s0 = cam(x - 1.6, y0 + 3.2, z), s1 = cam(x + 1.6, y0 + 2.4, z);
        QRectF stage(s0, s1);
        p.fillRect(stage, Rgb(230, 226, 220));
        for (int i = 0; i < 8; i += 2) {
            p.fillRect(QRectF(stage.left() + stage.width() * i / 8, stage.top(), stage.width() / 8,
                              stage.height()),
                       Rgb(190, 40, 40));
        }
        QPointF roofL = cam(x - 1.9, y0 + 5.5, z), roofR = cam(x + 1.9, y0 + 5.5, z),
                peak = cam(x, y0 + 6.4, z);
        p.fillPath(Polygon({roofL, peak, roofR}), Scaled(wood, 0.8));
        for (double side : {-1.0, 1.0}) {
            for (int i = 1; i <= 5; ++i) {
                const double t = i / 6.0;
                QPointF at = cam(x + side * (0.3 + t * 5.0), y0 + 5.6 - t * 2.6 + t * t * 1.2, z);
                PaperLantern(p, at, cam.Scale(z), !festivalNoon);
            }
        }
    }

    // The hall at the end of the path, with two paper lanterns at its eaves.
    {
        const double z = 44;
        double s = cam.Scale(z);
        QPointF base = cam(0, terrace, z);
        const QColor dark = Rgb(20, 20, 34);
        p.fillRect(QRectF(base.x() - 5 * s, base.y() - 4 * s, 10 * s, 4 * s), dark);
        p.fillRect(QRectF(base.x() - 3.5 * s, base.y() - 3.6 * s, 7 * s, 3.0 * s), Rgb(90, 54, 34));
        QPainterPath roof;
        roof.moveTo(base.x() - 8 * s, base.y() - 3.8 * s);
        roof.quadTo(base.x() - 5 * s, base.y() - 4.3 * s, base.x() - 3.5 * s, base.y() - 7.2 * s);
        roof.lineTo(base.x() + 3.5 * s, base.y() - 7.2 * s);
        roof.quadTo(base.x() + 5 * s, base.y() - 4.3 * s, base.x() + 8 * s, base.y() - 3.8 * s);
        roof.closeSubpath();
        p.fillPath(roof, Rgb(16, 16, 28));
        for (double x : {-2.2, 2.2}) {
            QPointF c = cam(x, 3.0 + terrace, z);
            p.setBrush(Rgb(250, 220, 180));
            p.drawEllipse(c, 0.32 * s, 0.45 * s);
            p.fillRect(QRectF(c.x() - 0.32 * s, c.y() - 0.1 * s, 0.64 * s, 0.18 * s),
                       Rgb(190, 50, 40));
            Glow(p, c, 2.5 * s, Rgb(255, 180, 100), 0.45);
        }
        // Steps and the offering box in the light.
        p.fillRect(QRectF(base.x() - 1.5 * s, base.y() - 0.6 * s, 3 * s, 0.6 * s), Rgb(60, 56, 66));
        p.fillRect(QRectF(base.x() - 1.0 * s, base.y() - 1.3 * s, 2 * s, 0.7 * s), Rgb(70, 46, 34));
    }

    // Cedars: the ones at the back first.
    struct Tree {
        double x, z, h;
    };
    std::vector<Tree> trees;
    for (int i = 0; i < 26; ++i) {
        double side = (i % 2) ? 1.0 : -1.0;
        double z = rng.Range(8, 70);
        trees.push_back({side * rng.Range(4.5, 6 + z * 0.25), z, rng.Range(20, 30)});
    }
    trees.push_back({-4.4, 5.5, 32});
    trees.push_back({4.8, 6.5, 32});
    std::sort(trees.begin(), trees.end(), [](const Tree& a, const Tree& b) { return a.z > b.z; });
    for (const Tree& t : trees) {
        QPointF foot = camT(t.x, 0, t.z);
        double fog = std::exp(-t.z / 40);
        Cedar(p, foot.x(), foot.y(), cam.Scale(t.z), t.h, static_cast<std::uint32_t>(t.z * 100),
              Mix(Rgb(28, 34, 58), Rgb(12, 20, 24), fog),
              Mix(Rgb(30, 30, 50), Rgb(22, 16, 18), fog));
    }

    // Lanterns along the path, and the light they throw on it.
    for (double z : {26.0, 18.0, 11.5, 7.0}) {
        for (double x : {-2.4, 2.4}) {
            double s = cam.Scale(z);
            Glow(p, camT(x * 0.8, 0, z), 3.0 * s, Rgb(255, 170, 90), 0.35, 0.3);
            StoneLantern(p, camT(x, 0, z), s, Rgb(86, 84, 92));
        }
    }

    // The torii, lit from below.
    {
        const double z = 15;
        double s = cam.Scale(z);
        const QColor red = Rgb(170, 44, 34), darkRed = Rgb(96, 24, 22);
        for (double x : {-2.2, 2.2}) {
            QPointF a = camT(x, 0, z), b = camT(x, 4.7, z);
            QRectF pillar(a.x() - 0.27 * s, b.y(), 0.54 * s, a.y() - b.y());
            p.fillRect(pillar,
                       Linear(pillar.bottomLeft(), pillar.topLeft(), {{0, red}, {1, darkRed}}));
            p.fillRect(QRectF(a.x() - 0.34 * s, a.y() - 0.5 * s, 0.68 * s, 0.5 * s),
                       Rgb(24, 20, 24));
        }
        QPointF n0 = camT(-2.9, 4.0, z), n1 = camT(2.9, 3.65, z);
        p.fillRect(QRectF(n0, n1), darkRed);
        QPointF c0 = camT(-0.16, 4.7, z), c1 = camT(0.16, 3.95, z);
        p.fillRect(QRectF(c0, c1), darkRed);
        QRectF plaque(camT(-0.35, 4.55, z), camT(0.35, 4.05, z));
        p.fillRect(plaque, Rgb(30, 26, 30));
        p.fillRect(plaque.adjusted(2, 2, -2, -2), Rgb(120, 100, 60));
        QPainterPath beam;
        QPointF l = camT(-3.3, 5.25, z), r = camT(3.3, 5.25, z);
        beam.moveTo(l);
        beam.quadTo(camT(0, 4.95, z), r);
        beam.lineTo(camT(3.1, 4.95, z));
        beam.quadTo(camT(0, 4.65, z), camT(-3.1, 4.95, z));
        beam.closeSubpath();
        p.fillPath(beam, darkRed);
        QPainterPath top;
        top.moveTo(camT(-3.5, 5.45, z));
        top.quadTo(camT(0, 5.1, z), camT(3.5, 5.45, z));
        top.lineTo(camT(3.3, 5.22, z));
        top.quadTo(camT(0, 4.92, z), camT(-3.3, 5.22, z));
        top.closeSubpath();
        p.fillPath(top, Rgb(26, 20, 24));
    }
    if (festivalNoon) {
        // Strings of lanterns across the path, and the noon light over it all.
        for (double z : {9.0, 17.0}) {
            for (int i = 0; i <= 10; ++i) {
                const double x = -4 + i * 0.8;
                PaperLantern(p, cam(x, 4.2 - 0.25 * std::sin(i / 10.0 * kPi), z), cam.Scale(z),
                             false);
            }
        }
    }
    p.end();
    if (festivalNoon) {
        MorningLight(img, Rgb(255, 236, 206), 0.4);
        Remembered(img, 20020);
        DarkenBottom(img, 470, 0.5);
        return img;
    }
    Mist(img, cam.cy - 40, cam.cy + 60, Rgb(70, 74, 104), 0.45, 41, 140, 20);
    Grain(img, 4004, 5);
    DarkenBottom(img, 470, 0.5);
    return img;
}

}  // namespace backgrounds
