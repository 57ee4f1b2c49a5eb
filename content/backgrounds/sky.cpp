// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/backgrounds/scenery.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdint>

#include "content/kit/colour.h"
#include "content/kit/noise.h"
#include "content/kit/paint.h"
#include "content/kit/pixels.h"

namespace backgrounds {

using namespace kit;

// Reads one row of two-dimensional noise as the height line. The overhang of 10 px keeps the
// closing sides out of the picture. With baseY 280, amplitude 70 and noise 0.5, a point lies at
// row 245.
QPainterPath Ridge(double baseY, double amplitude, double scale, std::uint32_t seed, double bottom,
                   int octaves) {
    QPainterPath path;
    path.moveTo(-10, bottom);
    for (int x = -10; x <= kWidth + 10; x += 3) {
        double n = Fbm(x / scale, 0.37, seed, octaves);
        path.lineTo(x, baseY - amplitude * n);
    }
    path.lineTo(kWidth + 10, bottom);
    path.closeSubpath();
    return path;
}

void DarkenBottom(QImage& img, int fromY, double bottomFactor) {
    ForEachPixel(img, [&](int, int y, QRgb& px) {
        if (y < fromY)
            return;
        // t rises from 0 to 1, so the factor falls from 1 to bottomFactor: with 0.5, halfway down
        // it is 0.75.
        double t = SmoothStep(fromY, img.height(), y);
        double k = 1.0 - (1.0 - bottomFactor) * t;
        px = qRgba(Clamp8(qRed(px) * k), Clamp8(qGreen(px) * k), Clamp8(qBlue(px) * k), qAlpha(px));
    });
}

void Mist(QImage& img, double y0, double y1, const QColor& colour, double strength,
          std::uint32_t seed, double scaleX, double scaleY) {
    double mid = (y0 + y1) / 2, half = (y1 - y0) / 2;
    ForEachPixel(img, [&](int x, int y, QRgb& px) {
        if (y < y0 || y > y1)
            return;
        // A parabola, 1 at the middle and 0 at both edges: for rows 290 to 390, row 365 gets 1 -
        // 0.25 = 0.75. y1 must be greater than y0, as half is a divisor.
        double band = 1.0 - std::pow(std::abs(y - mid) / half, 2.0);
        double n = Fbm(x / scaleX, y / scaleY, seed, 4);
        double a = strength * band * SmoothStep(0.35, 0.8, n);
        px = qRgba(Clamp8(qRed(px) + (colour.red() - qRed(px)) * a),
                   Clamp8(qGreen(px) + (colour.green() - qGreen(px)) * a),
                   Clamp8(qBlue(px) + (colour.blue() - qBlue(px)) * a), qAlpha(px));
    });
}

void Stars(QPainter& p, Rng& rng, int count, const QRectF& area, double brightness) {
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        double x = area.left() + rng.Uniform() * area.width();
        // The power crowds stars towards the top: a draw of 0.5 gives 0.38 of the height.
        double v = std::pow(rng.Uniform(), 1.4);
        double y = area.top() + v * area.height();
        double fade = 1.0 - 0.75 * v;
        double mag = std::pow(rng.Uniform(), 3.0);
        QColor tint = Mix(Rgb(255, 224, 196), Rgb(196, 214, 255), rng.Uniform());
        double a = (0.18 + 0.82 * mag) * fade * brightness;
        p.setBrush(WithAlpha(tint, a));
        double r = 0.55 + 0.9 * mag;
        p.drawEllipse(QPointF(x, y), r, r);
        if (mag > 0.7 && brightness > 0.3) {
            Glow(p, QPointF(x, y), 5 + 7 * mag, tint, 0.35 * a);
        }
    }
    p.restore();
}

void Moon(QPainter& p, QPointF c, double r, std::uint32_t seed, double halo) {
    Glow(p, c, r * 7, Rgb(70, 88, 150), 0.30 * halo);
    Glow(p, c, r * 2.6, Rgb(170, 182, 226), 0.45 * halo);
    // Lit from the upper left. The far rim is 1.42 r from the shifted centre, so a radius of 1.45
    // r covers the whole disc.
    QRadialGradient body(c - QPointF(r * 0.3, r * 0.3), r * 1.45);
    body.setColorAt(0, Rgb(255, 253, 242));
    body.setColorAt(0.6, Rgb(236, 236, 240));
    body.setColorAt(1, Rgb(196, 200, 220));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(c, r, r);
    // The darker "seas": low-frequency noise inside the disc.
    const int size = static_cast<int>(std::ceil(r * 2));
    QImage seas(size, size, QImage::Format_ARGB32_Premultiplied);
    seas.fill(Qt::transparent);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double dx = (x + 0.5 - r) / r, dy = (y + 0.5 - r) / r;
            double d = dx * dx + dy * dy;
            if (d >= 1.0)
                continue;
            double n = Fbm(dx * 1.8 + 3.1, dy * 1.8 + 1.7, seed, 5);
            // d is already the squared distance, so this fades with its fourth power: at 0.9 of
            // the radius 0.34 is left, and the seas end softly at the rim.
            double a = SmoothStep(0.48, 0.66, n) * 0.32 * (1.0 - d * d);
            QColor s = WithAlpha(Rgb(140, 146, 170), a);
            seas.setPixelColor(x, y, s);
        }
    }
    p.drawImage(QPointF(c.x() - r, c.y() - r), seas);
    p.restore();
}

void MilkyWay(QImage& img, Rng& rng, QPointF from, QPointF to, double width, double bottom) {
    QPointF d = to - from;
    double len = std::hypot(d.x(), d.y());
    QPointF n(-d.y() / len, d.x() / len);
    ForEachPixel(img, [&](int x, int y, QRgb& px) {
        if (y > bottom)
            return;
        QPointF v(x - from.x(), y - from.y());
        // Distance from the line in units of width; from and to must differ, or len is zero. This
        // glow follows the endless line, while the small stars below stay between the two points
        // along it.
        double across = (v.x() * n.x() + v.y() * n.y()) / width;
        double band = std::exp(-across * across * 2.5);
        double cloud = Fbm(x / 60.0, y / 60.0, 81, 5);
        double a =
            band * SmoothStep(0.35, 0.75, cloud) * 0.22 * SmoothStep(bottom, bottom - 120, y);
        px = qRgb(Clamp8(qRed(px) + 120 * a), Clamp8(qGreen(px) + 120 * a),
                  Clamp8(qBlue(px) + 160 * a));
    });
    QPainter p(&img);
    Prepare(p);
    for (int i = 0; i < 900; ++i) {
        // The sum of two draws peaks in the middle, so the stars gather along the centre of the
        // band.
        double t = rng.Uniform(), o = (rng.Uniform() + rng.Uniform() - 1.0) * width * 0.8;
        QPointF c = from + d * t + n * o;
        if (c.y() > bottom)
            continue;
        p.setBrush(Rgb(230, 234, 255, rng.Int(40, 170)));
        double r = rng.Range(0.4, 0.9);
        p.drawEllipse(c, r, r);
    }
}

void MorningLight(QImage& img, const QColor& warm, double lift) {
    ForEachPixel(img, [&](int, int, QRgb& px) {
        auto channel = [&](int v, int w) {
            // Adds a share of what is missing to white: with lift 0.25 and 250 for red, 0 becomes
            // about 62 while 255 stays.
            const double t = v / 255.0;
            return Clamp8(255 * (t + (1 - t) * lift * (w / 255.0)));
        };
        px = qRgb(channel(qRed(px), warm.red()), channel(qGreen(px), warm.green()),
                  channel(qBlue(px), warm.blue()));
    });
}

}  // namespace backgrounds
