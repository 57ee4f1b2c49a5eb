// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/backgrounds/scenery.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/kit/colour.h"
#include "content/kit/noise.h"
#include "content/kit/paint.h"

namespace backgrounds {

using namespace kit;

// A lamp gives its full power at distance zero and half of it at distance reach, which must not be
// zero. With power 2 and reach 3, a point 3 away gains 2 / (1 + 1) = 1 and one 6 away gains 2 / (1
// + 4) = 0.4.
double LightAt(const V3& v, const std::vector<Lamp>& lamps, double ambient) {
    double sum = ambient;
    for (const Lamp& l : lamps) {
        double dx = v.x - l.at.x, dy = v.y - l.at.y, dz = v.z - l.at.z;
        double d2 = dx * dx + dy * dy + dz * dz;
        sum += l.power / (1.0 + d2 / (l.reach * l.reach));
    }
    return sum;
}

// The share of air passed to Mix is 0 at z = 0 and nears 1 far away; at z equal to distance it is
// 1 - 1/e, about 0.63.
QColor Fog(const QColor& c, const QColor& air, double z, double distance) {
    return Mix(c, air, 1.0 - std::exp(-z / distance));
}

// The ambient value must be the one given to LightAt, since the excess over it drives the warm
// tint, which stops growing at 1.5. With ambient 0.3 and light 1.3, k is 0.7 and w is 0.13, so a
// base channel of 100 and a warm channel of 200 give 70 + 26 = 96.
QColor Lit(const QColor& base, double light, double ambient, const QColor& warm) {
    double extra = std::max(0.0, light - ambient);
    double k = ambient + 0.4 * extra;
    double w = 0.13 * std::min(extra, 1.5);
    return QColor(Clamp8(base.red() * k + warm.red() * w),
                  Clamp8(base.green() * k + warm.green() * w),
                  Clamp8(base.blue() * k + warm.blue() * w));
}

void VerticalText(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                  const QColor& colour) {
    // The count is in UTF-16 units, so the text must keep to characters that take one unit. For
    // empty text step is not finite, but the loop does not run.
    const int n = static_cast<int>(text.size());
    const double step = r.height() / n;
    for (int i = 0; i < n; ++i) {
        DrawTextIn(p, QRectF(r.left(), r.top() + i * step, r.width(), step), text.mid(i, 1), font,
                   colour);
    }
}

// The post rises from foot by height, which s does not scale. A glowScale of 0 marks an unlit
// lamp: the bulb turns grey and both glows get a radius of zero.
void StreetLamp(QPainter& p, QPointF foot, double height, double s, const QColor& light,
                double glowScale) {
    QPointF top(foot.x(), foot.y() - height);
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(22, 24, 34));
    p.drawRect(QRectF(foot.x() - 2.2 * s, top.y(), 4.4 * s, height));
    // The arm and the lamp head.
    p.drawRect(QRectF(foot.x() - 2.2 * s, top.y() - 2 * s, 22 * s, 3.5 * s));
    QPointF lamp(foot.x() + 18 * s, top.y() + 6 * s);
    QPainterPath shade;
    shade.moveTo(lamp.x() - 9 * s, lamp.y());
    shade.cubicTo(lamp.x() - 7 * s, lamp.y() - 8 * s, lamp.x() + 7 * s, lamp.y() - 8 * s,
                  lamp.x() + 9 * s, lamp.y());
    shade.closeSubpath();
    p.setBrush(Rgb(30, 32, 42));
    p.drawPath(shade);
    p.setBrush(glowScale > 0 ? Mix(light, Qt::white, 0.6) : Rgb(90, 86, 96));
    p.drawEllipse(QPointF(lamp.x(), lamp.y() + 1.5 * s), 5.5 * s, 3 * s);
    Glow(p, lamp, 26 * s * glowScale, light, 0.9);
    Glow(p, lamp, 90 * s * glowScale, light, 0.25);
}

void Rooftops(QPainter& p, Rng& rng, double x0, double x1, double base, double minH, double maxH,
              const QColor& colour, double litShare, double scale) {
    // The last house may stick out past x1. The smallest step is (34 - 4) * scale, so the loop
    // moves on as long as scale is positive; a negative gap makes neighbours overlap.
    for (double x = x0; x < x1;) {
        double w = rng.Range(34, 70) * scale;
        double h = rng.Range(minH, maxH);
        double top = base - h;
        QPainterPath house;
        house.addRect(QRectF(x, top, w, base - top + 2));
        // A pitched roof with eaves.
        house.addPolygon(
            QPolygonF({QPointF(x - 4 * scale, top + 2), QPointF(x + w * 0.5, top - 12 * scale),
                       QPointF(x + w + 4 * scale, top + 2)}));
        p.setBrush(colour);
        p.fillPath(house.simplified(), colour);
        for (int i = 0; i < 2; ++i) {
            // A lit window takes one more random number than a dark one, so changing litShare also
            // reshapes the houses that follow.
            if (!rng.Chance(litShare))
                continue;
            double wx = x + w * (0.2 + 0.45 * i), wy = top + h * rng.Range(0.25, 0.55);
            QRectF win(wx, wy, 8 * scale, 6 * scale);
            p.fillRect(win, Rgb(255, 196, 120));
            Glow(p, win.center(), 14 * scale, Rgb(255, 170, 90), 0.25);
        }
        x += w + rng.Range(-4, 6) * scale;
    }
}

void Cedar(QPainter& p, double x, double groundY, double s, double height, std::uint32_t seed,
           const QColor& leaf, const QColor& bark) {
    p.fillRect(QRectF(x - 0.22 * s, groundY - height * s, 0.44 * s, height * s), bark);
    Rng rng(seed);
    // The crown stops at 30% of the height, leaving bare trunk below. With s = 10, height = 20 and
    // groundY = 500 it runs from y = 300 to 440.
    const double top = groundY - height * s, bottom = groundY - height * 0.3 * s;
    const double width = height * 0.13 * s;
    const int n = 44;
    QPainterPath crown;
    crown.moveTo(x, top);
    for (int side : {-1, 1}) {
        for (int k = 0; k <= n; ++k) {
            // The left side is walked downwards and the right side back up, so the points form one
            // closed outline. Odd points are branch tips, longer and slightly lower; even points
            // are the notches between them.
            int i = side < 0 ? k : n - k;
            double v = i / double(n);
            double y = top + (bottom - top) * v;
            double w =
                width * std::pow(v, 0.85) * ((i % 2) ? rng.Range(0.95, 1.15) : rng.Range(0.5, 0.7));
            crown.lineTo(x + side * w, y + ((i % 2) ? 0.012 * height * s : 0));
        }
        if (side < 0)
            crown.lineTo(x, bottom + 0.02 * height * s);
    }
    crown.closeSubpath();
    p.fillPath(crown, leaf);
}

void ClockTower(QPainter& p, double cx, double baseY, double s, const QColor& stone, bool clockLit,
                bool detail, double hours) {
    auto rect = [&](double x0, double y0, double x1, double y1, const QColor& c) {
        p.fillRect(QRectF(cx + x0 * s, baseY - y1 * s, (x1 - x0) * s, (y1 - y0) * s), c);
    };
    p.fillRect(QRectF(cx - 50 * s, baseY - 300 * s, 100 * s, 300 * s),
               Linear({0, baseY - 300 * s}, {0, baseY},
                      {{0, Scaled(stone, 0.8)}, {1, Scaled(stone, 1.15)}}));
    rect(-56, 296, 56, 310, Scaled(stone, 1.2));
    rect(-44, 310, 44, 400, stone);
    rect(-50, 396, 50, 408, Scaled(stone, 1.2));
    // The belfry with its arched openings.
    rect(-36, 408, 36, 460, stone);
    if (detail) {
        for (double x : {-22.0, 0.0, 22.0}) {
            QPainterPath arch;
            arch.addRoundedRect(QRectF(cx + (x - 6) * s, baseY - 454 * s, 12 * s, 38 * s), 6 * s,
                                6 * s);
            p.fillPath(arch, Rgb(10, 10, 20));
        }
    }
    QPainterPath spire = Polygon(
        {{cx - 42 * s, baseY - 458 * s}, {cx, baseY - 540 * s}, {cx + 42 * s, baseY - 458 * s}});
    p.fillPath(spire, Scaled(stone, 0.8));
    Line(p, {cx, baseY - 540 * s}, {cx, baseY - 566 * s}, Scaled(stone, 0.8), 2 * s);
    // The weathervane: an arrow turning in the wind.
    Line(p, {cx - 12 * s, baseY - 558 * s}, {cx + 12 * s, baseY - 558 * s}, Scaled(stone, 0.8),
         1.6 * s);
    p.fillPath(Polygon({{cx + 16 * s, baseY - 558 * s},
                        {cx + 9 * s, baseY - 562 * s},
                        {cx + 9 * s, baseY - 554 * s}}),
               Scaled(stone, 0.8));
    p.fillPath(Polygon({{cx - 12 * s, baseY - 558 * s},
                        {cx - 17 * s, baseY - 564 * s},
                        {cx - 15 * s, baseY - 558 * s},
                        {cx - 17 * s, baseY - 552 * s}}),
               Scaled(stone, 0.8));
    QPointF c(cx, baseY - 355 * s);
    const double r = 32 * s;
    p.setBrush(Scaled(stone, 0.7));
    p.drawEllipse(c, r + 4 * s, r + 4 * s);
    p.setBrush(clockLit ? Rgb(250, 232, 190) : Scaled(stone, 1.4));
    p.drawEllipse(c, r, r);
    if (detail) {
        for (int i = 0; i < 12; ++i) {
            double a = i * kPi / 6;
            Line(p, c + QPointF(std::cos(a), std::sin(a)) * r * 0.78,
                 c + QPointF(std::cos(a), std::sin(a)) * r * 0.92, Rgb(60, 46, 40), 1.4 * s);
        }
        // Angles run clockwise from twelve; the picture's y axis points down.
        const double hour = -kPi / 2 + std::fmod(hours, 12.0) / 12 * 2 * kPi;
        const double minute = -kPi / 2 + std::fmod(hours, 1.0) * 2 * kPi;
        Line(p, c, c + QPointF(std::cos(hour), std::sin(hour)) * r * 0.55, Rgb(40, 30, 30), 3 * s);
        Line(p, c, c + QPointF(std::cos(minute), std::sin(minute)) * r * 0.8, Rgb(40, 30, 30),
             2 * s);
        if (hours == kStoppedAt) {
            // The crack the lightning left across the glass.
            QPainterPath crack;
            crack.moveTo(c + QPointF(-0.7, -0.55) * r);
            crack.lineTo(c + QPointF(-0.25, -0.2) * r);
            crack.lineTo(c + QPointF(-0.3, 0.15) * r);
            crack.lineTo(c + QPointF(0.2, 0.45) * r);
            crack.lineTo(c + QPointF(0.55, 0.7) * r);
            p.strokePath(crack, QPen(Rgb(70, 60, 60, 220), std::max(0.8, 1.2 * s)));
        }
        // Tall windows lower down, one lit.
        for (int i = 0; i < 3; ++i) {
            QRectF w(cx - 8 * s, baseY - (250 - i * 70) * s, 16 * s, 34 * s);
            p.fillRect(w, i == 1 ? Rgb(240, 180, 100) : Rgb(16, 16, 28));
        }
    }
    if (clockLit) {
        Glow(p, c, r * 2.2, Rgb(255, 210, 150), 0.5);
        Glow(p, c, r * 6, Rgb(255, 170, 90), 0.15);
    }
}

}  // namespace backgrounds
