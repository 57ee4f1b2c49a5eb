// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/backgrounds/scenery.h"
#include "content/kit/colour.h"
#include "content/kit/noise.h"
#include "content/kit/paint.h"
#include "content/kit/pixels.h"

namespace backgrounds {

using namespace kit;

void Rain(QPainter& p, std::uint32_t seed, int count, int alphaMax) {
    Rng drops(seed);
    for (int i = 0; i < count; ++i) {
        const QPointF a(drops.Range(-40, kWidth), drops.Range(-20, kHeight));
        const double len = drops.Range(14, 34);
        Line(p, a, a + QPointF(len * 0.25, len), Rgb(170, 180, 205, drops.Int(40, alphaMax)),
             drops.Range(0.8, 1.5));
    }
}

void PaperLantern(QPainter& p, QPointF top, double s, bool lit) {
    const double w = 0.34 * s, h = 0.5 * s;
    const QPointF c = top + QPointF(0, 0.06 * s + h / 2);
    Line(p, top - QPointF(0, 0.08 * s), top + QPointF(0, 0.06 * s), Rgb(20, 16, 20),
         std::max(0.6, 0.02 * s));
    const QColor paper = lit ? Rgb(250, 96, 60) : Rgb(150, 40, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawEllipse(c, w / 2, h / 2);
    // The ribs of the paper, and the black rims top and bottom.
    if (s > 14) {
        for (int i = 1; i < 5; ++i) {
            const double y = c.y() - h / 2 + h * i / 5;
            const double half = w / 2 * std::sqrt(1 - std::pow((y - c.y()) / (h / 2), 2));
            Line(p, {c.x() - half, y}, {c.x() + half, y}, Scaled(paper, 0.7), 0.6);
        }
    }
    p.setBrush(Rgb(24, 18, 20));
    p.drawRect(QRectF(c.x() - w * 0.3, c.y() - h / 2 - 0.03 * s, w * 0.6, 0.07 * s));
    p.drawRect(QRectF(c.x() - w * 0.3, c.y() + h / 2 - 0.04 * s, w * 0.6, 0.07 * s));
    if (lit) {
        p.setBrush(Rgb(255, 210, 150, 200));
        p.drawEllipse(c, w * 0.22, h * 0.3);
        Glow(p, c, 1.2 * s, Rgb(255, 120, 70), 0.45);
    }
}

void RailLantern(QPainter& p, QPointF at, double s, bool lit) {
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(30, 26, 24));
    p.drawRect(QRectF(at.x() - 0.5 * s, at.y() - 1.4 * s, s, 0.25 * s));
    p.drawRect(QRectF(at.x() - 0.6 * s, at.y() + 0.5 * s, 1.2 * s, 0.3 * s));
    p.setBrush(lit ? Rgb(255, 200, 110) : Rgb(60, 54, 50));
    p.drawRect(QRectF(at.x() - 0.45 * s, at.y() - 1.15 * s, 0.9 * s, 1.65 * s));
    if (lit) {
        Glow(p, at, 2.5 * s, Rgb(255, 190, 110), 0.9);
        Glow(p, at, 14 * s, Rgb(255, 150, 70), 0.35);
    }
}

void Remembered(QImage& img, std::uint64_t seed) {
    const double cx = kWidth / 2.0, cy = kHeight / 2.0;
    ForEachPixel(img, [&](int x, int y, QRgb& px) {
        const double grey = 0.3 * qRed(px) + 0.59 * qGreen(px) + 0.11 * qBlue(px);
        // Lifted shadows and a brown cast, like an old print.
        const double v = 18 + grey * 0.9;
        double r = v * 1.08 + 10, g = v * 0.94 + 4, b = v * 0.74;
        // The edges sink into the dark, as a memory does.
        const double dx = (x - cx) / cx, dy = (y - cy) / cy;
        const double fade = 1 - 0.55 * SmoothStep(0.45, 1.25, std::sqrt(dx * dx + dy * dy));
        px = qRgb(Clamp8(r * fade), Clamp8(g * fade), Clamp8(b * fade));
    });
    Grain(img, seed, 9);
}

}  // namespace backgrounds
