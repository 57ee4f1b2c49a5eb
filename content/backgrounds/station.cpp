// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/backgrounds/backgrounds.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <vector>

#include "content/backgrounds/scenery.h"
#include "content/kit/colour.h"
#include "content/kit/fonts.h"
#include "content/kit/noise.h"
#include "content/kit/paint.h"
#include "content/kit/pixels.h"

namespace backgrounds {

using namespace kit;

// 3, 16 and 17: the unmanned station after the last train: its lamps out, a
// roof over the platform, a bench, the rails, dark hills. Only an old lantern
// lights it: held by the attendant standing in front (3), far down at the end
// of the platform (16), or under the roof in the rain (17); 29: the same
// platform in the first morning, waiting for the first train.
QImage BackgroundStation(StationLight light) {
    const bool rain = light == StationLight::Rain, dawn = light == StationLight::Dawn;
    QImage img = NewCanvas();
    QPainter p(&img);
    Prepare(p);
    Rng rng(303);
    Camera cam;
    cam.cy = 290;
    cam.focal = 440;
    cam.height = 1.6;
    const Lamp lamp = light == StationLight::FarLantern ? Lamp{{2.4, 1.0, 26}, 3.0, 1.1}
                                                        : Lamp{{0.2, 1.0, 4.5}, 2.6, 0.9};

    if (rain)
        FillRectGradient(p, QRectF(0, 0, kWidth, cam.cy + 20),
                         {{0, Rgb(14, 14, 22)}, {0.6, Rgb(30, 30, 42)}, {1, Rgb(44, 44, 58)}});
    else if (dawn)
        FillRectGradient(
            p, QRectF(0, 0, kWidth, cam.cy + 20),
            {{0, Rgb(80, 110, 170)}, {0.6, Rgb(220, 170, 170)}, {1, Rgb(255, 210, 150)}});
    else
        FillRectGradient(p, QRectF(0, 0, kWidth, cam.cy + 20),
                         {{0, Rgb(6, 8, 26)}, {0.6, Rgb(20, 28, 62)}, {1, Rgb(48, 52, 90)}});
    if (!rain && !dawn) {
        Stars(p, rng, 420, QRectF(0, 0, kWidth, cam.cy), 1.0);
        // The same full moon as every other picture of these four nights.
        Moon(p, {120, 80}, 22, 13, 0.8);
    }
    // Hills, far ones lighter.
    p.fillPath(Ridge(cam.cy - 10, 70, 260, 31), Rgb(26, 30, 54));
    p.fillPath(Ridge(cam.cy + 6, 46, 150, 32), Rgb(16, 18, 34));
    // A house light on the hillside.
    p.setBrush(Rgb(255, 200, 130));
    p.drawRect(QRectF(150, 270, 3, 2));
    Glow(p, {151, 271}, 8, Rgb(255, 170, 90), 0.5);

    // Ground on the far side of the line: grass and a fence.
    FillPolygon(p, cam.Quad({-40, -1.1, 3}, {-40, -1.1, 300}, {-1.5, -1.1, 300}, {-1.5, -1.1, 3}),
                Linear({0, cam.cy}, {0, kHeight}, {{0, Rgb(22, 26, 38)}, {1, Rgb(14, 18, 22)}}));
    for (double z = 4; z < 120; z *= 1.18) {
        QPointF a = cam(-7.5, -1.1, z), b = cam(-7.5, 0.1, z);
        p.fillRect(QRectF(a.x() - 0.05 * cam.Scale(z), b.y(), 0.1 * cam.Scale(z), a.y() - b.y()),
                   Rgb(12, 14, 20));
    }
    p.setPen(QPen(Rgb(14, 16, 24), 1));
    for (double y : {-0.3, 0.0})
        p.drawLine(cam(-7.5, y, 4), cam(-7.5, y, 200));
    p.setPen(Qt::NoPen);
    // Telegraph poles along the line, and their wires.
    std::vector<QPointF> tops;
    for (double z = 6; z < 260; z += 24) {
        QPointF a = cam(-5, -1.1, z), b = cam(-5, 6.5, z);
        double s = cam.Scale(z);
        p.fillRect(QRectF(a.x() - 0.1 * s, b.y(), 0.2 * s, a.y() - b.y()), Rgb(10, 12, 20));
        p.fillRect(QRectF(a.x() - 0.7 * s, b.y() + 0.3 * s, 1.4 * s, 0.1 * s), Rgb(10, 12, 20));
        tops.push_back(b + QPointF(0, 0.35 * s));
    }
    for (size_t i = 0; i + 1 < tops.size(); ++i) {
        QPainterPath wire;
        wire.moveTo(tops[i]);
        wire.quadTo(
            (tops[i] + tops[i + 1]) / 2 + QPointF(0, (tops[i].y() - tops[i + 1].y()) * 0.2 + 4),
            tops[i + 1]);
        p.strokePath(wire, QPen(Rgb(10, 12, 20), 1));
    }

    // The track bed: ballast, sleepers, and two rails glinting near the lamp.
    FillPolygon(
        p, cam.Quad({-4.8, -1.1, 2.5}, {-4.8, -1.1, 300}, {-1.5, -1.1, 300}, {-1.5, -1.1, 2.5}),
        Linear({0, cam.cy}, {0, kHeight}, {{0, Rgb(40, 40, 52)}, {1, Rgb(30, 30, 38)}}));
    for (double z = 2.6; z < 200; z += 0.62) {
        double l = LightAt({-3.2, -1.1, z}, {lamp}, 0.35);
        FillPolygon(p,
                    cam.Quad({-4.4, -1.05, z}, {-4.4, -1.05, z + 0.22}, {-2.0, -1.05, z + 0.22},
                             {-2.0, -1.05, z}),
                    Lit(Rgb(62, 52, 48), l, 0.35));
    }
    for (double x : {-3.75, -2.65}) {
        for (double z = 2.6; z < 240; z *= 1.08) {
            double z2 = z * 1.08;
            double l = LightAt({x, -1.0, z}, {lamp}, 0.3);
            FillPolygon(p,
                        cam.Quad({x, -0.95, z}, {x, -0.95, z2}, {x + 0.07, -0.95, z2},
                                 {x + 0.07, -0.95, z}),
                        Lit(Rgb(120, 124, 140), l * 1.4, 0.4, Rgb(255, 220, 170)));
        }
    }
    // A signal far down the line.
    QPointF signal = cam(-4.6, 2.5, 160);
    p.setBrush(Rgb(255, 70, 60));
    p.drawEllipse(signal, 1.4, 1.4);
    Glow(p, signal, 10, Rgb(255, 60, 50), 0.6);

    // The platform: concrete, the white edge and the yellow guide blocks.
    QPolygonF deck = cam.Quad({-1.5, 0, 1.5}, {-1.5, 0, 70}, {7, 0, 70}, {7, 0, 1.5});
    FillPolygon(p, deck,
                Linear({0, cam.cy}, {0, kHeight}, {{0, Rgb(40, 40, 50)}, {1, Rgb(48, 48, 56)}}));
    FillPolygon(p, cam.Quad({-1.5, 0, 70}, {-1.5, -0.9, 70}, {-1.5, -0.9, 1.5}, {-1.5, 0, 1.5}),
                Rgb(30, 30, 38));
    FillPolygon(p, cam.Quad({-1.5, 0, 1.5}, {-1.5, 0, 70}, {-1.35, 0, 70}, {-1.35, 0, 1.5}),
                Rgb(150, 150, 150));
    FillPolygon(p, cam.Quad({-0.9, 0, 1.5}, {-0.9, 0, 70}, {-0.6, 0, 70}, {-0.6, 0, 1.5}),
                Rgb(150, 126, 40));
    p.setPen(QPen(Rgb(110, 92, 30), 1));
    for (double z = 1.5; z < 40; z += 0.3)
        p.drawLine(cam(-0.9, 0, z), cam(-0.6, 0, z));
    p.setPen(Qt::NoPen);
    // Joints between the concrete slabs.
    p.setPen(QPen(Rgb(30, 30, 38), 1));
    for (double z = 2; z < 70; z += 3)
        p.drawLine(cam(-0.6, 0, z), cam(6.5, 0, z));
    p.setPen(Qt::NoPen);
    // A fence at the back of the platform.
    for (double z = 2; z < 70; z += 2.0) {
        QPointF a = cam(6.5, 0, z), b = cam(6.5, 1.1, z);
        double s = cam.Scale(z);
        p.fillRect(QRectF(a.x() - 0.04 * s, b.y(), 0.08 * s, a.y() - b.y()), Rgb(24, 24, 32));
    }
    for (double y : {0.5, 1.05}) {
        FillPolygon(p, cam.Quad({6.5, y, 2}, {6.5, y + 0.06, 2}, {6.5, y + 0.06, 70}, {6.5, y, 70}),
                    Rgb(24, 24, 32));
    }

    // The lantern's pool of light on the platform.
    if (!dawn)
        Glow(p, cam(lamp.at.x, 0, lamp.at.z), 2.6 * cam.Scale(lamp.at.z), Rgb(255, 190, 120),
             light == StationLight::FarLantern ? 0.5 : 0.35, 0.32);
    // The station's name board.
    {
        const double z = 17, x0 = 2.6, x1 = 5.2;
        QPolygonF board = cam.Quad({x0, 1.0, z}, {x0, 2.1, z}, {x1, 2.1, z}, {x1, 1.0, z});
        for (double x : {x0 + 0.2, x1 - 0.2}) {
            QPointF a = cam(x, 0, z), b = cam(x, 1.0, z);
            p.fillRect(QRectF(a.x() - 1.5, b.y(), 3, a.y() - b.y()), Rgb(40, 40, 50));
        }
        double l = LightAt({(x0 + x1) / 2, 1.5, z}, {lamp}, 0.5);
        FillPolygon(p, board, Lit(Rgb(220, 224, 226), l, 0.5, Rgb(255, 220, 170)));
        QRectF r = board.boundingRect();
        DrawTextIn(p, r.adjusted(0, 0, 0, -r.height() * 0.45), U("かわせ"),
                   Font(kGothic, r.height() * 0.42), Rgb(30, 34, 60));
        p.fillRect(QRectF(r.left(), r.top() + r.height() * 0.6, r.width(), r.height() * 0.08),
                   Rgb(40, 90, 150));
        DrawTextIn(p, QRectF(r.left(), r.top() + r.height() * 0.7, r.width(), r.height() * 0.28),
                   U("川瀬   Kawase"), Font(kGothic, r.height() * 0.2), Rgb(40, 44, 70));
    }
    // The bench under the lamp.
    {
        const double x = 2.3;
        auto slab = [&](double y0, double y1, double xa, double xb, double z0, double z1,
                        const QColor& c) {
            FillPolygon(p, cam.Quad({xa, y1, z0}, {xa, y1, z1}, {xb, y1, z1}, {xb, y1, z0}), c);
            FillPolygon(p, cam.Quad({xa, y0, z0}, {xa, y1, z0}, {xb, y1, z0}, {xb, y0, z0}),
                        Scaled(c, 0.7));
            FillPolygon(p, cam.Quad({xa, y0, z0}, {xa, y1, z0}, {xa, y1, z1}, {xa, y0, z1}),
                        Scaled(c, 0.85));
        };
        for (double z : {8.2, 10.6})
            slab(0, 0.42, x, x + 0.45, z, z + 0.08, Rgb(50, 50, 58));
        for (int i = 0; i < 3; ++i) {
            double l = LightAt({x, 0.45, 9.5}, {lamp}, 0.4);
            slab(0.40 + 0.02 * i, 0.44 + 0.02 * i, x + i * 0.15, x + i * 0.15 + 0.12, 8.0, 10.9,
                 Lit(Rgb(120, 86, 60), l, 0.4));
        }
        for (int i = 0; i < 2; ++i) {
            double l = LightAt({x + 0.5, 0.8, 9.5}, {lamp}, 0.4);
            FillPolygon(p,
                        cam.Quad({x + 0.5, 0.62 + i * 0.2, 8.0}, {x + 0.5, 0.74 + i * 0.2, 8.0},
                                 {x + 0.5, 0.74 + i * 0.2, 10.9}, {x + 0.5, 0.62 + i * 0.2, 10.9}),
                        Lit(Rgb(110, 78, 54), l, 0.4));
        }
    }
    // The roof over the platform on its posts, the strip lights under it out.
    {
        const double y = 3.2, z0 = 1.5, z1 = 27, xl = -1.3, xr = 7.2;
        FillPolygon(
            p, cam.Quad({xl, y, z0}, {xl, y, z1}, {xr, y, z1}, {xr, y, z0}),
            Linear({0, 0}, {0, cam(0, y, z1).y()}, {{0, Rgb(12, 12, 18)}, {1, Rgb(30, 30, 40)}}));
        FillPolygon(p, cam.Quad({xl, y, z1}, {xl, y + 0.35, z1}, {xr, y + 0.35, z1}, {xr, y, z1}),
                    Rgb(40, 40, 52));
        FillPolygon(p, cam.Quad({xl, y - 0.3, z0}, {xl, y, z0}, {xl, y, z1}, {xl, y - 0.3, z1}),
                    Rgb(36, 36, 48));
        for (double z = 4; z < z1; z += 5.5) {
            FillPolygon(p,
                        cam.Quad({1.6, y - 0.05, z}, {1.6, y - 0.05, z + 1.2},
                                 {1.75, y - 0.05, z + 1.2}, {1.75, y - 0.05, z}),
                        Rgb(70, 72, 80));
            const double l = LightAt({5.4, 1.5, z}, {lamp}, 0.4);
            QPointF a = cam(5.4, 0, z), b = cam(5.4, y, z);
            const double w = 0.16 * cam.Scale(z);
            p.fillRect(QRectF(a.x() - w / 2, b.y(), w, a.y() - b.y()),
                       Lit(Rgb(44, 44, 56), l, 0.4));
        }
    }
    if (light == StationLight::FarLantern) {
        // Far down the platform, the lantern hangs from the last post.
        RailLantern(p, cam(lamp.at), 0.3 * cam.Scale(lamp.at.z), true);
    }
    if (rain) {
        // Rain off the edge of the roof and over the track; the platform wet.
        p.save();
        p.setClipRect(QRectF(0, 0, cam(-1.3, 0, 3).x() + 40, kHeight));
        Rain(p, 3017, 1100, 120);
        p.restore();
        Rain(p, 3018, 160, 60);
        for (double z = 2; z < 26; z *= 1.25) {
            QPointF a = cam(-1.3, 3.2, z), b = cam(-1.3, 0, z);
            Line(p, a, b, Rgb(150, 160, 190, 60), 1.2);
        }
    }
    p.end();
    if (dawn)
        MorningLight(img, Rgb(250, 200, 150), 0.35);
    Grain(img, dawn ? 29029 : rain ? 17017 : light == StationLight::FarLantern ? 16016 : 3003, 5);
    DarkenBottom(img, 470, 0.5);
    return img;
}

}  // namespace backgrounds
