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
#include <utility>
#include <vector>

#include "content/backgrounds/scenery.h"
#include "content/kit/colour.h"
#include "content/kit/noise.h"
#include "content/kit/paint.h"
#include "content/kit/pixels.h"

namespace backgrounds {

using namespace kit;

// 6: inside the old bookshop: shelves to the ceiling, one warm lamp, dust
// turning in its light.
QImage BackgroundBookshop() {
    QImage img = NewCanvas();
    QPainter p(&img);
    Prepare(p);
    Rng rng(606);
    Camera cam;
    cam.cy = 290;
    cam.focal = 360;
    cam.height = 1.5;
    const double wall = 1.3, back = 8.5, ceiling = 2.9;
    // The first entry also places the hanging lamp drawn near the end, so moving it moves both.
    // The second only gives light: the reading lamp on the counter is drawn from its own
    // coordinates, which must be kept in step by hand.
    const std::vector<Lamp> lamps = {{{0, 2.25, 3.4}, 1.3, 1.6}, {{0.5, 1.2, 7.9}, 0.8, 0.8}};
    const QColor dusk = Rgb(26, 20, 18);
    // The colour is worked out for the single point v, so a polygon has no shading across it. The
    // 0.24 is passed to both calls and should stay the same in both.
    auto lit = [&](const QColor& c, const V3& v) {
        return Fog(Lit(c, LightAt(v, lamps, 0.24), 0.24, Rgb(255, 180, 100)), dusk, v.z, 14);
    };

    // Back wall, ceiling with beams, wooden floor.
    FillPolygon(
        p,
        cam.Quad({-wall, 0, back}, {-wall, ceiling, back}, {wall, ceiling, back}, {wall, 0, back}),
        lit(Rgb(70, 56, 44), {0, 1.4, back}));
    // Floor and ceiling are cut into 30 strips, each lit at its own near edge, so that the lamps'
    // light falls off along the room. One large polygon would be a single flat colour.
    for (double z = 1.0; z < back; z += 0.25) {
        double z2 = std::min(back, z + 0.25);
        FillPolygon(p,
                    cam.Quad({-wall, ceiling, z}, {-wall, ceiling, z2}, {wall, ceiling, z2},
                             {wall, ceiling, z}),
                    lit(Rgb(44, 32, 26), {0, ceiling, z}));
        FillPolygon(p, cam.Quad({-wall, 0, z}, {-wall, 0, z2}, {wall, 0, z2}, {wall, 0, z}),
                    lit(Rgb(86, 60, 42), {0, 0, z}));
    }
    for (double z = 1.5; z < back; z += 1.6) {
        FillPolygon(p,
                    cam.Quad({-wall, ceiling, z}, {-wall, ceiling - 0.14, z},
                             {wall, ceiling - 0.14, z}, {wall, ceiling, z}),
                    lit(Rgb(30, 22, 18), {0, ceiling, z}));
    }
    p.setPen(QPen(Rgb(40, 28, 22, 160), 1));
    for (double x = -wall; x <= wall; x += 0.18)
        p.drawLine(cam(x, 0, 1.0), cam(x, 0, back));
    p.setPen(Qt::NoPen);

    // The counter at the back, with the green-shaded reading lamp, a till
    // and piles of books.
    {
        const double z0 = 7.5, z1 = 8.1;
        FillPolygon(p, cam.Quad({-1.0, 0.9, z0}, {-1.0, 0.9, z1}, {1.0, 0.9, z1}, {1.0, 0.9, z0}),
                    lit(Rgb(96, 64, 44), {0, 0.9, z0}));
        FillPolygon(p, cam.Quad({-1.0, 0, z0}, {-1.0, 0.9, z0}, {1.0, 0.9, z0}, {1.0, 0, z0}),
                    lit(Rgb(62, 40, 30), {0, 0.5, z0}));
        // The things on the counter are upright shapes measured from one projected foot point,
        // with s turning room units into pixels. Offsets upwards are negative because image rows
        // count down.
        QPointF base = cam(0.5, 0.9, 7.8);
        double s = cam.Scale(7.8);
        p.fillRect(QRectF(base.x() - 0.02 * s, base.y() - 0.3 * s, 0.04 * s, 0.3 * s),
                   Rgb(150, 120, 60));
        QPainterPath shade =
            Polygon({base + QPointF(-0.16 * s, -0.3 * s), base + QPointF(0.16 * s, -0.3 * s),
                     base + QPointF(0.1 * s, -0.4 * s), base + QPointF(-0.1 * s, -0.4 * s)});
        p.fillPath(shade, Rgb(40, 110, 70));
        Glow(p, base + QPointF(0, -0.28 * s), 0.6 * s, Rgb(255, 220, 150), 0.8, 0.5);
        QPointF till = cam(-0.5, 0.9, 7.8);
        p.fillRect(QRectF(till.x() - 0.15 * s, till.y() - 0.22 * s, 0.3 * s, 0.22 * s),
                   lit(Rgb(60, 50, 44), {-0.5, 1, 7.8}));
        for (int i = 0; i < 6; ++i) {
            // Each book sits 0.05 higher, exactly its own thickness, and 0.04 further right. The
            // remainders by 3 and by 2 give the six books six different colours.
            QPointF b = cam(-0.1 + i * 0.04, 0.9 + i * 0.05, 7.8);
            p.fillRect(QRectF(b.x() - 0.14 * s, b.y() - 0.05 * s, 0.28 * s, 0.05 * s),
                       lit(Rgb(100 + 20 * (i % 3), 60 + 10 * (i % 2), 40), {0, 1, 7.8}));
        }
    }

    // The shelves along both sides, packed with spines.
    const QColor spines[] = {Rgb(120, 40, 36),  Rgb(50, 70, 100),   Rgb(150, 120, 70),
                             Rgb(60, 84, 56),   Rgb(170, 150, 120), Rgb(90, 60, 40),
                             Rgb(110, 90, 110), Rgb(40, 40, 50)};
    for (double side : {-1.0, 1.0}) {
        const double x = side * wall;
        // Six shelves, from 0.12 to 2.22. The step of 0.42 is the tallest book, 0.38, plus the
        // board of 0.04, so taller books would run into the shelf above.
        for (double y0 = 0.12; y0 < ceiling - 0.3; y0 += 0.42) {
            double z = 0.6;
            while (z < back - 0.9) {
                // Width and height are drawn even when a gap follows, so moving them below the
                // test would change every later book. Both branches move z forward, which is what
                // ends the loop.
                double w = rng.Range(0.025, 0.065), h = rng.Range(0.26, 0.38);
                if (rng.Chance(0.03)) {
                    z += rng.Range(0.05, 0.2);  // a gap where a book was sold
                    continue;
                }
                QColor c = spines[rng.Int(0, 7)];
                c = Scaled(c, rng.Range(0.8, 1.1));
                FillPolygon(
                    p, cam.Quad({x, y0, z}, {x, y0 + h, z}, {x, y0 + h, z + w}, {x, y0, z + w}),
                    lit(c, {x, y0 + h / 2, z}));
                // The draw is made for each book, far ones too, because it stands before the depth
                // test.
                if (rng.Chance(0.5) && z < 5) {
                    // A band of gilt lettering on some spines.
                    FillPolygon(
                        p,
                        cam.Quad({x, y0 + h * 0.7, z + w * 0.2}, {x, y0 + h * 0.76, z + w * 0.2},
                                 {x, y0 + h * 0.76, z + w * 0.8}, {x, y0 + h * 0.7, z + w * 0.8}),
                        lit(Rgb(200, 170, 100), {x, y0 + h, z}));
                }
                z += w;
            }
            // The shelf board's front edge.
            FillPolygon(p,
                        cam.Quad({x, y0 - 0.04, 0.6}, {x, y0, 0.6}, {x, y0, back - 0.9},
                                 {x, y0 - 0.04, back - 0.9}),
                        lit(Rgb(100, 70, 48), {x, y0, 3}));
        }
        // Uprights at 0.6, 2.2, 3.8, 5.4 and 7.0 stand out 0.3 from the wall towards the aisle.
        // They are painted after the books so that they cover the spines behind them.
        for (double z = 0.6; z < back - 0.8; z += 1.6) {
            FillPolygon(p,
                        cam.Quad({x, 0, z}, {x, ceiling, z}, {x - side * 0.3, ceiling, z},
                                 {x - side * 0.3, 0, z}),
                        lit(Rgb(80, 56, 40), {x, 1.5, z}));
        }
    }
    // Piles of books on the floor.
    for (const auto& [x, z] : {std::pair{-0.9, 2.4}, std::pair{0.85, 4.2}, std::pair{-0.8, 5.6}}) {
        // The height of the pile so far: each book rests on it and then adds its own thickness, so
        // five books reach between 0.15 and 0.3.
        double y = 0;
        for (int i = 0; i < 5; ++i) {
            double h = rng.Range(0.03, 0.06), w = rng.Range(0.22, 0.3);
            QColor c = spines[rng.Int(0, 7)];
            double dx = rng.Range(-0.03, 0.03);
            FillPolygon(p,
                        cam.Quad({x - w / 2 + dx, y, z}, {x - w / 2 + dx, y + h, z},
                                 {x + w / 2 + dx, y + h, z}, {x + w / 2 + dx, y, z}),
                        lit(c, {x, y, z}));
            FillPolygon(p,
                        cam.Quad({x - w / 2 + dx, y + h, z}, {x - w / 2 + dx, y + h, z + 0.2},
                                 {x + w / 2 + dx, y + h, z + 0.2}, {x + w / 2 + dx, y + h, z}),
                        lit(Scaled(c, 1.2), {x, y + h, z}));
            y += h;
        }
    }

    // The hanging lamp, its cone of light and the dust turning in it.
    {
        const V3 at = lamps[0].at;
        QPointF top = cam(0, ceiling, at.z), bulb = cam(at);
        double s = cam.Scale(at.z);
        Line(p, top, bulb, Rgb(20, 16, 14), 1.4);
        QPainterPath shade =
            Polygon({bulb + QPointF(-0.06 * s, -0.12 * s), bulb + QPointF(0.06 * s, -0.12 * s),
                     bulb + QPointF(0.2 * s, 0.02 * s), bulb + QPointF(-0.2 * s, 0.02 * s)});
        p.fillPath(shade, Rgb(60, 44, 30));
        p.setBrush(Rgb(255, 236, 190));
        p.drawEllipse(bulb + QPointF(0, 0.03 * s), 0.06 * s, 0.04 * s);
        p.save();
        // Plus adds to the colours already there, so these dark browns brighten the room instead
        // of covering it: 70, 50, 26 over 86, 60, 42 gives 156, 110, 68. The restore below ends
        // this mode.
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        QPointF floorL = cam(-0.9, 0, at.z), floorR = cam(0.9, 0, at.z);
        p.fillPath(Polygon({bulb + QPointF(-0.18 * s, 0.02 * s), bulb + QPointF(0.18 * s, 0.02 * s),
                            floorR, floorL}),
                   Linear(bulb, floorL, {{0, Rgb(70, 50, 26)}, {1, Rgb(10, 6, 2)}}));
        p.restore();
        Glow(p, bulb, 0.5 * s, Rgb(255, 220, 160), 0.8);
        Glow(p, bulb, 2.2 * s, Rgb(255, 170, 90), 0.3);
        Glow(p, cam(0, 0, at.z), 1.2 * s, Rgb(255, 180, 100), 0.3, 0.3);
        for (int i = 0; i < 160; ++i) {
            // The power moves the dust a little towards the floor, where the cone is wider: 0.5
            // becomes about 0.57. Each speck lies on a line from the bulb to a random floor point,
            // then shifts up to 4 pixels sideways.
            double t = std::pow(rng.Uniform(), 0.8);
            QPointF a = bulb + QPointF(0, 0.02 * s), l = floorL + (floorR - floorL) * rng.Uniform();
            QPointF d = a + (l - a) * t;
            d += QPointF(rng.Range(-4, 4), 0);
            // Specks fade on the way down: opacity can near 160 at the bulb but is 40 at the
            // floor.
            p.setBrush(Rgb(255, 230, 190, static_cast<int>(40 + 120 * rng.Uniform() * (1 - t))));
            double r = rng.Range(0.4, 1.2);
            p.drawEllipse(d, r, r);
        }
    }
    // Painting must be finished here, as the grain and the darkening change the image itself.
    p.end();
    Grain(img, 6006, 5);
    DarkenBottom(img, 470, 0.5);
    return img;
}

}  // namespace backgrounds
