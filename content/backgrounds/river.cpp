// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/backgrounds/backgrounds.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/backgrounds/scenery.h"
#include "content/kit/colour.h"
#include "content/kit/noise.h"
#include "content/kit/paint.h"
#include "content/kit/pixels.h"

namespace backgrounds {

using namespace kit;

namespace {

// Reads the pixel at a fractional position by dropping the fraction, and clamps to the image, so
// that a ripple reaching past an edge repeats the border pixel: x = -3.2 reads column 0.
QRgb Sample(const QImage& img, double x, double y) {
    int xi = std::clamp(static_cast<int>(x), 0, img.width() - 1);
    int yi = std::clamp(static_cast<int>(y), 0, img.height() - 1);
    return img.pixel(xi, yi);
}

// A layer over another, both premultiplied.
QRgb Over(QRgb top, QRgb below) {
    // The lower layer shows by as much as the top leaves uncovered: a top red of 100 at alpha 128
    // over 200 gives 100 + 200 * 127 / 255 = 199. Colours not yet multiplied by their alpha would
    // come out too bright.
    int a = qAlpha(top);
    auto ch = [&](int t, int b) { return std::min(255, t + b * (255 - a) / 255); };
    return qRgba(ch(qRed(top), qRed(below)), ch(qGreen(top), qGreen(below)),
                 ch(qBlue(top), qBlue(below)), ch(a, qAlpha(below)));
}

}  // namespace

// 5: the riverside path and the old bridge, the moon broken up in the water.
QImage BackgroundRiver(bool dawn) {
    Rng rng(505);
    const double horizon = 292, farLine = 318, bridgeLine = 350;
    const QColor water = dawn ? Rgb(60, 56, 84) : Rgb(12, 18, 38);

    // What lies far off: sky, moon, hills and the houses on the far bank.
    QImage far = NewCanvas();
    {
        QPainter p(&far);
        Prepare(p);
        if (dawn) {
            // The full moon is setting in the west as the sun rises.
            FillRectGradient(
                p, QRectF(0, 0, kWidth, farLine),
                {{0, Rgb(70, 84, 150)}, {0.55, Rgb(200, 150, 160)}, {1, Rgb(252, 200, 150)}});
            Moon(p, {120, 200}, 22, 5, 0.3);
        } else {
            FillRectGradient(p, QRectF(0, 0, kWidth, farLine),
                             {{0, Rgb(6, 8, 26)}, {0.7, Rgb(24, 30, 68)}, {1, Rgb(52, 50, 88)}});
            Stars(p, rng, 300, QRectF(0, 0, kWidth, horizon), 0.9);
            Moon(p, {236, 150}, 30, 5, 1.0);
        }
        p.fillPath(Ridge(horizon - 4, 60, 240, 51, farLine),
                   dawn ? Rgb(96, 80, 110) : Rgb(26, 30, 56));
        Rooftops(p, rng, -10, kWidth + 10, farLine - 10, 10, 34, Rgb(18, 20, 36), 0.35, 0.6);
        p.fillRect(QRectF(0, farLine - 10, kWidth, 10), Rgb(24, 24, 38));
        p.fillRect(QRectF(0, farLine, kWidth, kHeight - farLine), water);
    }
    // The bridge, nearer: its own layer, so that it mirrors about its own
    // waterline.
    QImage bridge(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    // A new image holds undefined pixels; they must be transparent where there is no bridge, or
    // the scenery could not show through.
    bridge.fill(Qt::transparent);
    const QPointF bridgeLamp(330, 262);
    {
        QPainter p(&bridge);
        Prepare(p);
        auto deckY = [](double x) {
            // The deck lies at 292 at both ends of the arch and rises to 278 at x = 310, the
            // middle of its 700 width. The clamp keeps it level beyond the ends.
            return 292 - 14 * std::sin(std::clamp((x + 40) / 700.0, 0.0, 1.0) * kPi);
        };
        const QColor wood = Rgb(42, 36, 44);
        // Piers standing in the water.
        for (double x : {60.0, 240.0, 420.0, 580.0}) {
            p.fillRect(QRectF(x - 7, deckY(x), 14, bridgeLine - deckY(x)), Rgb(34, 30, 38));
            p.fillRect(QRectF(x - 7, deckY(x), 4, bridgeLine - deckY(x)), Rgb(50, 44, 52));
        }
        // Cross bracing between them.
        p.setPen(QPen(Rgb(30, 28, 36), 2.2));
        for (double x : {60.0, 240.0, 420.0}) {
            double x2 = x == 420 ? 580 : x + 180;
            p.drawLine(QPointF(x, deckY(x) + 10), QPointF(x2, bridgeLine - 8));
            p.drawLine(QPointF(x2, deckY(x2) + 10), QPointF(x, bridgeLine - 8));
        }
        p.setPen(Qt::NoPen);
        // The deck, gently arched, and its railing.
        QPainterPath deck;
        deck.moveTo(-40, deckY(-40));
        for (double x = -40; x <= 640; x += 10)
            deck.lineTo(x, deckY(x));
        for (double x = 640; x >= -40; x -= 10)
            deck.lineTo(x, deckY(x) + 11);
        deck.closeSubpath();
        p.fillPath(deck, wood);
        p.save();
        // The clip keeps this glow on the wood; without it the empty air around would be tinted
        // and mirrored too.
        p.setClipPath(deck);
        Glow(p, bridgeLamp + QPointF(0, 30), 150, Rgb(160, 100, 60), 0.5, 0.3);
        p.restore();
        for (double x = -30; x <= 630; x += 22) {
            double y = deckY(x);
            // Lamp light on the posts fades with distance: full at the lamp, about 0.37 of that
            // 120 away.
            double l = std::exp(-std::abs(x - bridgeLamp.x()) / 120);
            p.fillRect(QRectF(x - 1.5, y - 16, 3, 16), Mix(wood, Rgb(150, 110, 80), l));
        }
        QPainterPath rail;
        rail.moveTo(-40, deckY(-40) - 16);
        for (double x = -40; x <= 640; x += 10)
            rail.lineTo(x, deckY(x) - 16);
        p.strokePath(rail, QPen(Rgb(56, 46, 52), 3));
        // A lamp at the middle of the bridge.
        p.fillRect(
            QRectF(bridgeLamp.x() - 1.5, bridgeLamp.y(), 3, deckY(bridgeLamp.x()) - bridgeLamp.y()),
            Rgb(30, 28, 36));
        p.setBrush(dawn ? Rgb(120, 110, 110) : Rgb(255, 230, 180));
        p.drawEllipse(bridgeLamp, 4, 5);
        if (!dawn) {
            Glow(p, bridgeLamp, 30, Rgb(255, 200, 130), 0.8);
            Glow(p, bridgeLamp, 110, Rgb(255, 160, 80), 0.25);
        }
    }

    // The water mirrors both layers, rippled more the nearer it is.
    QImage img = far.copy();
    // The pass writes to img but reads from far and bridge, which stay unchanged; reading img
    // could pick up rows already rewritten.
    ForEachPixel(img, [&](int x, int y, QRgb& px) {
        QRgb b = bridge.pixel(x, y);
        if (y < farLine) {
            px = Over(b, px);
            return;
        }
        double depth = (y - farLine) / (kHeight - farLine);
        // The shift depends mainly on the row, so neighbouring pixels move together while noise
        // bends the waves. The sine part swings 1.5 at the far shore and nearly 10.5 at the
        // bottom.
        double ripple = (1.5 + 9 * depth) * std::sin(y * 0.75 + 4 * Fbm(x / 40.0, y / 6.0, 52, 2)) +
                        (2 + 6 * depth) * (Fbm(x / 30.0, y / 3.0, 53, 2) - 0.5);
        double sx = x + ripple;
        // The scenery mirrors about 318: row 330 reads 636 - 330 + 2 = 308.
        QRgb fr = Sample(far, sx, 2 * farLine - y + 2);
        // The bridge mirrors about 350 instead, so row 360 reads its row 340.
        QRgb br = y >= bridgeLine - 20 ? Sample(bridge, sx, 2 * bridgeLine - y) : qRgba(0, 0, 0, 0);
        if (y < bridgeLine)
            br = b;
        QRgb r = Over(br, fr);
        // The reflection gives way to the water's own colour towards the viewer, from 0.62 of the
        // mix down to about 0.37. At the far shore with a streak of 1, a red of 200 on night water
        // becomes 200 * 0.62 + 12 * 0.38, about 129.
        double keep = 0.62 - 0.25 * depth;
        double streak = 0.8 + 0.4 * Fbm(x / 80.0, y / 2.0, 54, 3);
        px = qRgb(Clamp8(qRed(r) * keep * streak + water.red() * (1 - keep)),
                  Clamp8(qGreen(r) * keep * streak + water.green() * (1 - keep)),
                  Clamp8(qBlue(r) * keep * streak + water.blue() * (1 - keep)));
        // Down to row 350 the bridge stands in front of the water, so it is laid on again, neither
        // dimmed nor rippled.
        if (y < bridgeLine)
            px = Over(b, px);
    });

    QPainter p(&img);
    Prepare(p);
    // Glitter where the moon and the lamp lie on the water.
    const auto glitter = dawn ? std::vector{std::tuple{420.0, 360.0, 580.0, Rgb(255, 226, 170)}}
                              : std::vector{std::tuple{236.0, 420.0, 560.0, Rgb(220, 226, 255)},
                                            std::tuple{330.0, 360.0, 460.0, Rgb(255, 200, 130)}};
    // The night centres, 236 and 330, are the x of the moon and of the bridge lamp and have to
    // move with them.
    for (const auto& [cx, y0, y1, colour] : glitter) {
        for (int i = 0; i < 70; ++i) {
            double y = rng.Range(y0, y1);
            double w = rng.Range(3, 14) * (0.6 + (y - y0) / (y1 - y0));
            // The patch widens downwards: the moon's reaches 14 to each side at row 420 and 49 at
            // row 560.
            double x = cx + rng.Range(-1, 1) * (14 + (y - y0) * 0.25);
            p.setBrush(WithAlpha(colour, rng.Range(0.2, 0.7)));
            p.drawRoundedRect(QRectF(x - w / 2, y, w, 1.4), 0.7, 0.7);
        }
    }

    // The near bank: a stone edge, the path, a low fence and a lamp.
    QPainterPath bank =
        Polygon({{600, 330}, {kWidth + 10, 330}, {kWidth + 10, kHeight + 10}, {300, kHeight + 10}});
    p.fillPath(bank, Linear({0, 330}, {0, kHeight}, {{0, Rgb(30, 30, 42)}, {1, Rgb(26, 24, 32)}}));
    QPainterPath edge = Polygon({{600, 330}, {612, 330}, {330, kHeight + 10}, {300, kHeight + 10}});
    p.fillPath(edge, Rgb(52, 52, 64));
    // Paving stones on the path, in perspective towards the bridge.
    p.save();
    p.setClipPath(bank.subtracted(edge));
    p.setPen(QPen(Rgb(20, 20, 28), 1.2));
    for (int i = 1; i < 24; ++i) {
        // The power packs the joints together at the far end: the twelfth lies near row 416, where
        // even spacing would put it at 470.
        double t = std::pow(i / 24.0, 1.7);
        double y = 330 + t * 280;
        p.drawLine(QPointF(606 - t * 290, y), QPointF(kWidth + 10, y));
    }
    for (double f : {0.25, 0.5, 0.75, 1.0, 1.3}) {
        p.drawLine(QPointF(610 + f * 30, 330), QPointF(330 + f * 480, kHeight + 10));
    }
    p.restore();
    for (int i = 0; i < 12; ++i) {
        double t = std::pow(i / 11.0, 1.6);
        QPointF foot(606 - t * 290, 330 + t * 270);
        double s = 0.15 + 1.1 * t;
        p.fillRect(QRectF(foot.x() + 8 * s, foot.y() - 26 * s, 4 * s, 26 * s), Rgb(40, 34, 36));
    }
    {
        QPainterPath rope;
        for (int i = 0; i <= 40; ++i) {
            double t = std::pow(i / 40.0, 1.6);
            // The rope follows the same curve as the posts: 10 is the middle of a post that starts
            // at 8 and is 4 wide, and 22 lies just under its top at 26. A change to the posts'
            // exponent or slope is needed here too.
            QPointF pt(606 - t * 290 + 10 * (0.15 + 1.1 * t),
                       330 + t * 270 - 22 * (0.15 + 1.1 * t));
            if (i == 0)
                rope.moveTo(pt);
            else
                rope.lineTo(pt);
        }
        p.strokePath(rope, QPen(Rgb(50, 42, 44), 2));
    }
    StreetLamp(p, {690, 520}, 270, 1.3, Rgb(255, 196, 120), dawn ? 0.0 : 1.4);
    if (!dawn)
        Glow(p, {700, 520}, 150, Rgb(255, 170, 100), 0.35, 0.3);

    // A willow leaning over from the right, its strands hanging.
    p.fillPath(Polygon({{kWidth + 10, 0}, {760, 0}, {770, 80}, {790, 200}, {kWidth + 10, 260}}),
               Rgb(14, 16, 22));
    // With its own seed the willow hangs the same by night and at dawn.
    Rng willow(506);
    for (int i = 0; i < 70; ++i) {
        double x0 = willow.Range(470, 800), y0 = willow.Range(-20, 40);
        double len = willow.Range(120, 300);
        QPainterPath strand;
        strand.moveTo(x0, y0);
        strand.cubicTo(x0 - 10, y0 + len * 0.3, x0 - 14, y0 + len * 0.7,
                       x0 - 8 + willow.Range(-6, 6), y0 + len);
        QColor c = Mix(Rgb(14, 22, 26), Rgb(34, 46, 50), willow.Uniform() * 0.6);
        p.strokePath(strand, QPen(c, willow.Range(1.2, 2.6)));
        for (double t = 0.1; t < 1.0; t += 0.08) {
            QPointF pt = strand.pointAtPercent(t);
            p.setBrush(c);
            p.drawEllipse(pt + QPointF(willow.Range(-3, 3), 0), 1.6, 3.4);
        }
    }
    p.end();
    if (dawn) {
        Mist(img, horizon - 20, farLine + 40, Rgb(250, 210, 190), 0.45, 55, 200, 16);
        MorningLight(img, Rgb(250, 190, 150), 0.22);
    } else {
        Mist(img, horizon - 20, farLine + 30, Rgb(60, 62, 96), 0.35, 55, 200, 16);
    }
    Grain(img, 5005, 5);
    DarkenBottom(img, 470, 0.5);
    return img;
}

}  // namespace backgrounds
