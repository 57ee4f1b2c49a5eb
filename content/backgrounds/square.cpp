// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/backgrounds/backgrounds.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cstdint>

#include "content/backgrounds/scenery.h"
#include "content/kit/colour.h"
#include "content/kit/noise.h"
#include "content/kit/paint.h"
#include "content/kit/pixels.h"

namespace backgrounds {

using namespace kit;

// 8 and 14: the little town square under the stars, the old clock tower in
// it; and the same square in the morning, the clock going again.
QImage BackgroundSquare(bool dawn) {
    QImage img = NewCanvas();
    Rng rng(808);
    {
        QPainter p(&img);
        Prepare(p);
        if (dawn) {
            FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                             {{0, Rgb(80, 110, 170)},
                              {0.45, Rgb(200, 170, 180)},
                              {0.62, Rgb(250, 206, 160)},
                              {1, Rgb(90, 80, 90)}});
        } else {
            FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                             {{0, Rgb(4, 6, 22)},
                              {0.45, Rgb(16, 22, 56)},
                              {0.62, Rgb(40, 40, 78)},
                              {1, Rgb(30, 28, 40)}});
            Stars(p, rng, 500, QRectF(0, 0, kWidth, 380), 1.0);
        }
    }
    if (!dawn)
        MilkyWay(img, rng, {80, 0}, {720, 380}, 70, 380);
    QPainter p(&img);
    Prepare(p);
    const double ground = 470;
    // Buildings round the square, older western-style fronts.
    auto building = [&](double x0, double x1, double top, const QColor& c, std::uint64_t seed) {
        Rng r(seed);
        // Darker higher up, away from the lamps.
        p.fillRect(QRectF(x0, top, x1 - x0, ground - top),
                   Linear({0, top}, {0, ground}, {{0, Scaled(c, 0.7)}, {1, Scaled(c, 1.25)}}));
        p.fillRect(QRectF(x0 - 4, top - 6, x1 - x0 + 8, 8), Scaled(c, 1.3));
        p.fillRect(QRectF(x0, top + 40, x1 - x0, 4), Scaled(c, 1.2));
        for (double y = top + 14; y < ground - 50; y += 52) {
            for (double x = x0 + 12; x + 16 < x1; x += 34) {
                QRectF w(x, y, 16, 26);
                bool lit = r.Chance(0.25) && !dawn;
                p.fillRect(w, lit ? Rgb(246, 190, 110) : Scaled(c, 0.55));
                if (lit)
                    Glow(p, w.center(), 26, Rgb(255, 170, 90), 0.3);
                p.fillRect(QRectF(x - 2, y + 26, 20, 3), Scaled(c, 1.25));
            }
        }
        p.fillRect(QRectF(x0 + (x1 - x0) / 2 - 14, ground - 46, 28, 46), Scaled(c, 0.5));
    };
    building(-10, 150, 250, Rgb(30, 28, 42), 1);
    building(150, 300, 300, Rgb(38, 32, 42), 2);
    building(500, 650, 290, Rgb(34, 32, 46), 3);
    building(650, 810, 230, Rgb(28, 28, 40), 4);

    if (dawn)
        ClockTower(p, 400, ground + 20, 0.78, Rgb(96, 86, 96), false, true, 6 + 20 / 60.0);
    else
        ClockTower(p, 400, ground + 20, 0.78, Rgb(64, 58, 68), true, true, kStoppedAt);
    // The repair scaffolding round the tower's foot, a blue sheet over one side
    // of it, the notice of the first run tied to a pole.
    {
        const double s = 0.78, x0 = 400 - 70 * s, x1 = 400 + 70 * s, top = ground + 20 - 250 * s;
        const QColor pipe = dawn ? Rgb(150, 150, 160) : Rgb(96, 96, 110);
        for (double x = x0; x <= x1 + 1; x += (x1 - x0) / 3)
            Line(p, {x, ground + 20}, {x, top}, pipe, 2.4);
        for (double y = ground + 6; y > top; y -= 44) {
            Line(p, {x0 - 6, y}, {x1 + 6, y}, pipe, 2.0);
            p.fillRect(QRectF(x0 - 6, y - 3, x1 - x0 + 12, 3), Scaled(pipe, 0.6));
        }
        for (double y = ground + 6; y - 44 > top; y -= 88)
            Line(p, {x0, y}, {x1, y - 44}, Scaled(pipe, 0.8), 1.4);
        QPainterPath sheet;
        sheet.moveTo(x0 + (x1 - x0) * 0.45, top + 10);
        sheet.lineTo(x1 + 4, top + 6);
        sheet.cubicTo(x1 + 10, top + 80, x1 + 2, ground - 60, x1 + 8, ground - 20);
        sheet.lineTo(x0 + (x1 - x0) * 0.5, ground - 14);
        sheet.cubicTo(x0 + (x1 - x0) * 0.42, ground - 80, x0 + (x1 - x0) * 0.5, top + 80,
                      x0 + (x1 - x0) * 0.45, top + 10);
        const QColor blue = dawn ? Rgb(70, 110, 170) : Rgb(34, 58, 104);
        p.fillPath(sheet,
                   Linear({x0, 0}, {x1, 0}, {{0, Scaled(blue, 1.2)}, {1, Scaled(blue, 0.8)}}));
        for (int i = 1; i < 4; ++i) {
            const double x = x0 + (x1 - x0) * (0.5 + i * 0.12);
            Stroke(
                p,
                Curve({x, top + 12}, {x + 4, top + 90}, {x - 3, ground - 90}, {x + 2, ground - 18}),
                Scaled(blue, 0.6), 1.4);
        }
        p.fillRect(QRectF(x0 - 4, ground - 60, 22, 28),
                   dawn ? Rgb(236, 232, 220) : Rgb(150, 146, 140));
    }

    // The paving: rings round the tower and lines running out from it.
    p.fillRect(QRectF(0, ground, kWidth, kHeight - ground),
               Linear({0, ground}, {0, kHeight}, {{0, Rgb(46, 42, 54)}, {1, Rgb(34, 30, 38)}}));
    p.save();
    p.setClipRect(QRectF(0, ground, kWidth, kHeight - ground));
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i < 9; ++i) {
        double rx = 90 + i * i * 14.0, ry = 10 + i * i * 2.2;
        p.setPen(QPen(Rgb(28, 26, 34), 1.2));
        p.drawEllipse(QPointF(400, ground + 10), rx, ry);
    }
    for (int i = -8; i <= 8; ++i) {
        p.setPen(QPen(Rgb(30, 28, 36), 1));
        p.drawLine(QPointF(400 + i * 20, ground + 6), QPointF(400 + i * 140, kHeight));
    }
    p.restore();
    p.setPen(Qt::NoPen);
    if (!dawn)
        Glow(p, {400, ground + 12}, 200, Rgb(255, 180, 110), 0.25, 0.2);
    // Lamps and benches.
    for (const auto& [x, h, sc] : {std::tuple{120.0, 200.0, 1.2}, std::tuple{630.0, 210.0, 1.3},
                                   std::tuple{300.0, 110.0, 0.7}}) {
        StreetLamp(p, {x, ground + 10 + sc * 40}, h, sc, Rgb(255, 200, 130), dawn ? 0.0 : 1.0);
        if (!dawn)
            Glow(p, {x + 18 * sc, ground + 10 + sc * 40}, 120 * sc, Rgb(255, 170, 100), 0.3, 0.25);
    }
    for (double x : {180.0, 560.0}) {
        p.fillRect(QRectF(x, ground + 44, 80, 6), Rgb(70, 50, 40));
        p.fillRect(QRectF(x, ground + 30, 80, 5), Rgb(60, 44, 36));
        p.fillRect(QRectF(x + 6, ground + 50, 4, 14), Rgb(20, 20, 26));
        p.fillRect(QRectF(x + 70, ground + 50, 4, 14), Rgb(20, 20, 26));
    }
    p.end();
    if (dawn)
        MorningLight(img, Rgb(250, 196, 150), 0.25);
    Grain(img, 8008, 5);
    DarkenBottom(img, 470, 0.5);
    return img;
}

}  // namespace backgrounds
