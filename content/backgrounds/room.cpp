// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/backgrounds/backgrounds.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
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

// 2: the narrator's small room at night: a desk lamp, a window with the moon,
// the wall clock at ten past eleven. 19: the same room at dusk, the lamp off,
// the moon just risen, half past five. 21 and 22: the storm night ten years
// ago, remembered: rain on the window, the tower at a quarter past nine, then
// the lightning at twenty to ten.
QImage BackgroundRoom(RoomTime time) {
    QImage img = NewCanvas();
    QPainter p(&img);
    Prepare(p);
    Rng rng(202);
    const QRectF window(96, 64, 330, 300);
    const bool dusk = time == RoomTime::Dusk;
    const bool storm = time == RoomTime::Storm || time == RoomTime::Lightning;
    const double clock = dusk    ? 5.5
                         : storm ? (time == RoomTime::Lightning ? kStoppedAt : 9.25)
                                 : 11 + 10 / 60.0;

    // Outside.
    if (dusk) {
        FillRectGradient(
            p, window,
            {{0, Rgb(70, 70, 130)}, {0.55, Rgb(190, 120, 140)}, {1, Rgb(250, 170, 110)}});
    } else if (storm) {
        FillRectGradient(p, window,
                         {{0, Rgb(20, 20, 30)}, {0.7, Rgb(40, 40, 54)}, {1, Rgb(54, 52, 66)}});
    } else {
        FillRectGradient(p, window,
                         {{0, Rgb(8, 12, 34)}, {0.7, Rgb(30, 36, 78)}, {1, Rgb(56, 52, 92)}});
    }
    p.save();
    p.setClipRect(window);
    if (time == RoomTime::Night) {
        Stars(p, rng, 90, window, 0.8);
        Moon(p, {330, 140}, 30, 7, 0.9);
    } else if (dusk) {
        // The full moon rises in the east as the sun goes down.
        Moon(p, {340, 300}, 30, 7, 0.3);
    } else if (time == RoomTime::Lightning) {
        Glow(p, {200, 90}, 260, Rgb(230, 230, 255), 0.8);
        Stroke(p, Curve({190, 64}, {214, 110}, {180, 140}, {232, 196}), Rgb(250, 250, 255), 3);
        Stroke(p, Curve({232, 196}, {222, 214}, {240, 230}, {236, 250}), Rgb(250, 250, 255), 2);
    }
    // The clock tower the narrator watches over the roofs, its face lit at night.
    // It has stood at twenty to ten since the storm night; on that night, remembered,
    // it still goes.
    ClockTower(p, 236, window.bottom() + 6, 0.36, Rgb(24, 24, 42), !dusk, true,
               storm ? clock : kStoppedAt);
    Rooftops(p, rng, window.left() - 10, window.right() + 10, window.bottom() + 2, 26, 70,
             Rgb(14, 16, 30), 0.3, 0.8);
    // A telegraph pole and its wires.
    p.fillRect(QRectF(170, 150, 6, 220), Rgb(12, 12, 24));
    p.fillRect(QRectF(156, 164, 34, 4), Rgb(12, 12, 24));
    for (int i = 0; i < 3; ++i) {
        QPainterPath wire;
        wire.moveTo(90, 158 + i * 5);
        wire.quadTo(130, 175 + i * 6, 172, 166 + i * 2);
        wire.quadTo(300, 196 + i * 8, 440, 170 + i * 6);
        p.strokePath(wire, QPen(Rgb(12, 12, 24), 1.2));
    }
    if (storm)
        Rain(p, 2021, 500, 130);
    p.restore();

    // The wall, warmed on the right by the lamp.
    QPainterPath wall;
    wall.addRect(QRectF(0, 0, kWidth, kHeight));
    QPainterPath hole;
    hole.addRect(window);
    wall = wall.subtracted(hole);
    p.fillPath(wall, Linear({0, 0}, {kWidth, 0}, {{0, Rgb(22, 24, 42)}, {1, Rgb(34, 32, 50)}}));
    p.save();
    p.setClipPath(wall);
    if (dusk) {
        // The last of the day through the window, and no lamp yet.
        Glow(p, window.center() + QPointF(120, 60), 420, Rgb(170, 100, 60), 0.5);
    } else {
        Glow(p, {610, 330}, 420, Rgb(150, 96, 50), 0.55);
        // Moonlight from the window on the wall beside it.
        Glow(p, window.center(), 300, Rgb(60, 70, 120), 0.3);
    }
    p.restore();

    // Window frame, sash bars and a faint reflection on the glass.
    const QColor wood = Rgb(58, 44, 40);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(wood, 12));
    p.drawRect(window);
    p.setPen(QPen(wood, 7));
    p.drawLine(QPointF(window.center().x(), window.top()),
               QPointF(window.center().x(), window.bottom()));
    p.drawLine(QPointF(window.left(), 214), QPointF(window.right(), 214));
    p.setPen(Qt::NoPen);
    p.save();
    p.setClipRect(window);
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.fillPath(Polygon({{120, 364}, {210, 64}, {240, 64}, {150, 364}}), Rgb(18, 20, 30));
    p.restore();
    // The sill, a small cactus and an alarm clock on it.
    p.fillRect(QRectF(80, 366, 362, 14), Rgb(66, 52, 46));
    p.fillRect(QRectF(80, 378, 362, 4), Rgb(30, 24, 26));
    p.setBrush(Rgb(90, 60, 50));
    p.drawPath(Polygon({{130, 366}, {152, 366}, {148, 348}, {134, 348}}));
    p.setBrush(Rgb(30, 54, 44));
    p.drawRoundedRect(QRectF(134, 322, 14, 28), 7, 7);
    p.drawRoundedRect(QRectF(126, 330, 8, 14), 4, 4);
    p.setBrush(Rgb(40, 44, 60));
    p.drawEllipse(QPointF(390, 352), 12, 12);
    p.setBrush(Rgb(150, 156, 176));
    p.drawEllipse(QPointF(390, 352), 9, 9);
    Line(p, {390, 352}, {390, 346}, Rgb(30, 30, 40), 1.4);
    Line(p, {390, 352}, {395, 354}, Rgb(30, 30, 40), 1.4);

    // Curtains, gathered at the sides, their folds catching a little light.
    for (double side : {0.0, 1.0}) {
        QRectF r = side == 0 ? QRectF(50, 40, 82, 360) : QRectF(392, 40, 84, 360);
        QLinearGradient g(r.topLeft(), r.topRight());
        for (int i = 0; i <= 12; ++i) {
            double t = i / 12.0;
            double fold = 0.5 + 0.5 * std::sin(t * kPi * 5 + side);
            g.setColorAt(t, Mix(Rgb(30, 36, 62), Rgb(70, 82, 120), fold * 0.8));
        }
        QPainterPath curtain;
        curtain.moveTo(r.left(), r.top());
        curtain.lineTo(r.right(), r.top());
        curtain.cubicTo(r.right() - 10, r.center().y(), r.right() + 6, r.bottom() - 40, r.right(),
                        r.bottom());
        curtain.lineTo(r.left(), r.bottom());
        curtain.closeSubpath();
        p.fillPath(curtain, g);
    }
    p.fillRect(QRectF(40, 32, 450, 10), Rgb(40, 34, 36));

    // A wall clock and a calendar in the lamp light.
    p.setBrush(Rgb(56, 46, 44));
    p.drawEllipse(QPointF(560, 120), 30, 30);
    p.setBrush(Rgb(196, 180, 160));
    p.drawEllipse(QPointF(560, 120), 25, 25);
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        Line(p, {560 + 20 * std::cos(a), 120 + 20 * std::sin(a)},
             {560 + 23 * std::cos(a), 120 + 23 * std::sin(a)}, Rgb(60, 50, 46), 1.4);
    }
    // Angles run clockwise from twelve; the picture's y axis points down.
    const double hour = -kPi / 2 + std::fmod(clock, 12.0) / 12 * 2 * kPi;
    const double minute = -kPi / 2 + std::fmod(clock, 1.0) * 2 * kPi;
    Line(p, {560, 120}, {560 + 10 * std::cos(hour), 120 + 10 * std::sin(hour)}, Rgb(40, 30, 30),
         2.2);
    Line(p, {560, 120}, {560 + 17 * std::cos(minute), 120 + 17 * std::sin(minute)}, Rgb(40, 30, 30),
         1.6);
    p.fillRect(QRectF(640, 150, 84, 110), Rgb(176, 164, 146));
    p.fillRect(QRectF(640, 150, 84, 26), Rgb(150, 56, 50));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 6; ++c)
            p.fillRect(QRectF(646 + c * 13, 184 + r * 18, 8, 10), Rgb(120, 110, 100));
    }

    // The desk: top, front and a drawer.
    QPainterPath top = Polygon({{300, 430}, {800, 430}, {800, 476}, {270, 476}});
    p.fillPath(top, Linear({300, 430}, {800, 430},
                           {{0, Rgb(54, 40, 34)}, {0.6, Rgb(110, 76, 50)}, {1, Rgb(80, 56, 40)}}));
    p.fillRect(QRectF(270, 476, 530, 124), Rgb(36, 28, 28));
    p.fillRect(QRectF(270, 476, 530, 6), Rgb(70, 52, 40));
    p.fillRect(QRectF(420, 500, 240, 50), Rgb(44, 34, 32));
    p.fillRect(QRectF(520, 518, 40, 6), Rgb(120, 100, 70));

    // On the desk: an open notebook, a pencil, books, a mug.
    QPainterPath book = Polygon({{440, 452}, {530, 446}, {552, 468}, {452, 474}});
    p.fillPath(book, Rgb(232, 224, 206));
    Line(p, {496, 449}, {502, 471}, Rgb(170, 160, 150), 1.2);
    for (int i = 1; i < 5; ++i) {
        Line(p, {446 + i * 1.5, 452 + i * 4.4}, {494 + i * 1.2, 449 + i * 4.4}, Rgb(150, 160, 190),
             0.8);
    }
    Line(p, {540, 470}, {580, 456}, Rgb(210, 170, 60), 2.6);
    const QColor spines[] = {Rgb(120, 50, 44), Rgb(50, 80, 110), Rgb(170, 140, 80),
                             Rgb(60, 90, 60)};
    for (int i = 0; i < 4; ++i) {
        p.fillRect(QRectF(700 + i * 22, 350 + (i % 2) * 8, 20, 82 - (i % 2) * 8), spines[i]);
        p.fillRect(QRectF(700 + i * 22, 366, 20, 3), Scaled(spines[i], 1.5));
    }
    p.setBrush(Rgb(190, 200, 210));
    p.drawRoundedRect(QRectF(640, 416, 26, 30), 3, 3);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Rgb(190, 200, 210), 3));
    p.drawArc(QRectF(660, 422, 14, 14), -90 * 16, 180 * 16);
    p.setPen(Qt::NoPen);

    // The desk lamp: base, two arms, a shade pointing down at the notebook.
    const QColor metal = Rgb(40, 44, 56);
    p.setBrush(metal);
    p.drawEllipse(QPointF(610, 446), 30, 7);
    Line(p, {610, 442}, {640, 330}, metal, 5);
    Line(p, {640, 330}, {560, 276}, metal, 5);
    QPainterPath shade = Polygon({{540, 262}, {574, 270}, {556, 318}, {500, 300}});
    p.fillPath(shade, Linear({540, 262}, {530, 310}, {{0, Rgb(70, 76, 92)}, {1, Rgb(40, 44, 56)}}));
    p.setBrush(dusk ? Rgb(90, 90, 100) : Rgb(255, 246, 220));
    p.drawPath(Polygon({{502, 300}, {556, 318}, {551, 322}, {505, 305}}));
    // Its cone of light and the pool it makes on the desk.
    if (!dusk) {
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.fillPath(Polygon({{504, 304}, {554, 320}, {600, 470}, {400, 470}}),
                   Linear({530, 310}, {520, 470}, {{0, Rgb(90, 70, 40)}, {1, Rgb(10, 6, 2)}}));
        p.restore();
        Glow(p, {505, 460}, 160, Rgb(255, 190, 110), 0.55, 0.3);
        Glow(p, {528, 312}, 40, Rgb(255, 220, 160), 0.8);
    }

    // A bookshelf at the left edge, in the dark.
    p.fillRect(QRectF(0, 120, 44, 480), Rgb(20, 16, 20));
    for (int shelf = 0; shelf < 5; ++shelf) {
        double y = 130 + shelf * 90;
        for (double x = 2; x < 40; x += rng.Range(5, 8)) {
            double h = rng.Range(54, 78);
            p.fillRect(QRectF(x, y + 80 - h, 5, h), Scaled(spines[rng.Int(0, 3)], 0.35));
        }
        p.fillRect(QRectF(0, y + 80, 44, 6), Rgb(34, 26, 26));
    }
    p.end();
    if (storm) {
        Remembered(img, time == RoomTime::Lightning ? 22022 : 21021);
        DarkenBottom(img, 470, 0.5);
        return img;
    }
    Grain(img, dusk ? 19019 : 2002, 4);
    DarkenBottom(img, 470, 0.5);
    return img;
}

}  // namespace backgrounds
