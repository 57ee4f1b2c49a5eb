// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/backgrounds/backgrounds.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "content/backgrounds/scenery.h"
#include "content/kit/colour.h"
#include "content/kit/fonts.h"
#include "content/kit/noise.h"
#include "content/kit/paint.h"
#include "content/kit/pixels.h"

namespace backgrounds {

using namespace kit;

// 7: the café こもれび at night after the rain has stopped: a dry window, the
// street lights blurred behind it, the shop's name on the glass.
QImage BackgroundCafe() {
    QImage img = NewCanvas();
    Rng rng(707);
    const QRectF window(40, 40, 500, 380);

    // The street outside, out of focus: painted on its own and blurred.
    QImage outside = NewCanvas();
    {
        QPainter p(&outside);
        Prepare(p);
        FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                         {{0, Rgb(10, 14, 30)},
                          {0.45, Rgb(28, 34, 58)},
                          {0.6, Rgb(34, 34, 50)},
                          {1, Rgb(18, 18, 26)}});
        // The houses across the street and their windows.
        p.fillRect(QRectF(0, 120, 210, 190), Rgb(26, 26, 40));
        p.fillRect(QRectF(230, 150, 260, 160), Rgb(30, 28, 40));
        p.fillRect(QRectF(500, 100, 120, 210), Rgb(24, 26, 38));
        for (int i = 0; i < 14; ++i) {
            QRectF w(rng.Range(20, 580), rng.Range(140, 260), rng.Range(18, 30), rng.Range(14, 22));
            if (rng.Chance(0.55))
                p.fillRect(w, Rgb(230, 170, 100));
        }
        // A lit sign and street lamps, and their smear on the wet road.
        p.fillRect(QRectF(260, 170, 90, 28), Rgb(220, 70, 80));
        for (double x : {130.0, 430.0}) {
            Glow(p, {x, 110}, 40, Rgb(255, 210, 150), 1.0);
            p.fillRect(QRectF(x - 2, 110, 4, 200), Rgb(16, 16, 24));
            Glow(p, {x, 360}, 60, Rgb(255, 180, 110), 0.35, 2.0, 0.4);
        }
        Glow(p, {305, 370}, 60, Rgb(220, 70, 80), 0.3, 2.0, 0.5);
        // Out-of-focus lights: discs of different colours.
        for (int i = 0; i < 40; ++i) {
            QPointF c(rng.Range(30, 560), rng.Range(80, 400));
            const QColor colours[] = {Rgb(255, 200, 120), Rgb(255, 160, 90), Rgb(150, 190, 255),
                                      Rgb(255, 110, 110)};
            QColor col = colours[rng.Int(0, 3)];
            double r = rng.Range(6, 16);
            p.setBrush(WithAlpha(col, rng.Range(0.15, 0.45)));
            p.drawEllipse(c, r, r);
        }
        // A passer-by, hands in pockets.
        p.setBrush(Rgb(14, 14, 22));
        p.drawRect(QRectF(372, 250, 16, 70));
        p.drawEllipse(QPointF(380, 242), 8, 9);
        p.end();
        BoxBlur(outside, 4);
    }

    QPainter p(&img);
    Prepare(p);
    // The café's wall: wood panelling warmed by the lamps.
    p.fillRect(QRectF(0, 0, kWidth, kHeight), Rgb(48, 32, 26));
    for (int x = 0; x < kWidth; x += 26)
        p.fillRect(QRectF(x, 0, 2, kHeight), Rgb(36, 24, 20));
    p.fillRect(QRectF(0, 430, kWidth, 10), Rgb(70, 48, 34));

    p.drawImage(window.topLeft(), outside.copy(window.toRect()));
    p.save();
    p.setClipRect(window);
    // Warm breath of the room on the lower part of the pane; the lamp mirrored
    // in the glass.
    p.fillRect(window, Linear(window.topLeft(), window.bottomLeft(),
                              {{0, Rgb(120, 110, 110, 0)},
                               {0.7, Rgb(120, 110, 110, 0)},
                               {1, Rgb(120, 110, 110, 70)}}));
    Glow(p, {380, 140}, 60, Rgb(150, 110, 70), 0.35);
    // Gold letters on the glass, seen from inside.
    p.save();
    p.translate(window.left() + window.width() * 0.5, 0);
    p.scale(-1, 1);
    DrawTextIn(p, QRectF(-150, 250, 300, 60), U("こもれび"), Font(kMincho, 40),
               Rgb(210, 170, 90, 200));
    p.restore();
    p.restore();
    // The name board hung inside the window, facing the tables.
    Line(p, {96, 40}, {106, 66}, Rgb(30, 20, 16), 1.4);
    Line(p, {244, 40}, {234, 66}, Rgb(30, 20, 16), 1.4);
    p.setBrush(Rgb(96, 66, 44));
    p.drawRoundedRect(QRectF(90, 64, 160, 46), 5, 5);
    p.setBrush(Rgb(120, 84, 56));
    p.drawRoundedRect(QRectF(94, 68, 152, 38), 4, 4);
    DrawTextIn(p, QRectF(94, 68, 152, 38), U("喫茶 こもれび"), Font(kMincho, 24),
               Rgb(244, 226, 186));
    // Window frame and bars.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Rgb(40, 26, 20), 16));
    p.drawRect(window);
    p.setPen(QPen(Rgb(40, 26, 20), 8));
    p.drawLine(QPointF(290, window.top()), QPointF(290, window.bottom()));
    p.drawLine(QPointF(window.left(), 180), QPointF(window.right(), 180));
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(24, 420, 532, 16), Rgb(76, 52, 38));

    // Shelves behind the counter: jars, bottles, cups.
    for (int shelf = 0; shelf < 3; ++shelf) {
        double y = 130 + shelf * 100;
        p.fillRect(QRectF(580, y, 220, 8), Rgb(86, 60, 42));
        for (double x = 590; x < 790; x += rng.Range(22, 34)) {
            double h = rng.Range(30, 60), w = rng.Range(12, 20);
            const QColor glass[] = {Rgb(60, 90, 70), Rgb(110, 70, 40), Rgb(140, 120, 90),
                                    Rgb(70, 60, 90)};
            QColor c = glass[rng.Int(0, 3)];
            p.setBrush(c);
            p.drawRoundedRect(QRectF(x, y - h, w, h), 3, 3);
            p.setBrush(Scaled(c, 1.6));
            p.drawRect(QRectF(x + 2, y - h + 4, 2, h - 8));
        }
    }
    // The pendant lamps.
    for (double x : {640.0, 760.0}) {
        Line(p, {x, 0}, {x, 70}, Rgb(20, 14, 12), 1.4);
        QPainterPath shade = Polygon({{x - 10, 70}, {x + 10, 70}, {x + 28, 96}, {x - 28, 96}});
        p.fillPath(shade, Rgb(150, 100, 50));
        p.setBrush(Rgb(255, 236, 190));
        p.drawEllipse(QPointF(x, 96), 12, 4);
        Glow(p, {x, 96}, 50, Rgb(255, 210, 150), 0.8);
        Glow(p, {x, 140}, 260, Rgb(255, 160, 80), 0.25);
    }

    // The table in front, a cup of coffee steaming on it.
    QPainterPath table = Polygon({{0, 480}, {kWidth, 470}, {kWidth, kHeight}, {0, kHeight}});
    p.fillPath(table,
               Linear({0, 470}, {0, kHeight}, {{0, Rgb(100, 66, 44)}, {1, Rgb(50, 32, 24)}}));
    p.fillRect(QRectF(0, 470, kWidth, 3), Rgb(140, 100, 70));
    Glow(p, {420, 500}, 260, Rgb(255, 170, 90), 0.25, 0.3);
    p.setBrush(Rgb(210, 206, 200));
    p.drawEllipse(QPointF(420, 506), 64, 14);
    p.setBrush(Rgb(170, 166, 160));
    p.drawEllipse(QPointF(420, 506), 40, 8);
    QPainterPath cup;
    cup.moveTo(386, 452);
    cup.lineTo(454, 452);
    cup.cubicTo(452, 486, 440, 504, 420, 504);
    cup.cubicTo(400, 504, 388, 486, 386, 452);
    p.fillPath(cup, Linear({386, 0}, {454, 0}, {{0, Rgb(240, 236, 230)}, {1, Rgb(170, 164, 160)}}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Rgb(200, 196, 190), 5));
    p.drawArc(QRectF(444, 460, 24, 24), -80 * 16, 170 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(70, 40, 24));
    p.drawEllipse(QPointF(420, 453), 33, 6);
    for (int i = 0; i < 3; ++i) {
        double x = 408 + i * 12;
        QPainterPath steam = Curve({x, 444}, {x - 10, 420}, {x + 10, 400}, {x - 2, 370});
        p.strokePath(steam, QPen(Rgb(230, 220, 210, 50), 4, Qt::SolidLine, Qt::RoundCap));
    }
    p.end();
    Grain(img, 7007, 4);
    DarkenBottom(img, 470, 0.55);
    return img;
}

}  // namespace backgrounds
