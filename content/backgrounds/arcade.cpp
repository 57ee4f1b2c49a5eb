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

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "content/backgrounds/scenery.h"
#include "content/kit/colour.h"
#include "content/kit/fonts.h"
#include "content/kit/noise.h"
#include "content/kit/paint.h"
#include "content/kit/pixels.h"

namespace backgrounds {

using namespace kit;

// 1: the old shopping street at night. Shutters down, a few signs still lit,
// lamps down the middle of the street, the paving wet, the festival's red
// lanterns hung under the eaves, not lit yet; 18: the same with them lit.
QImage BackgroundArcade(bool lanternsLit) {
    QImage img = NewCanvas();
    QPainter p(&img);
    Prepare(p);
    Rng rng(101);
    Camera cam;
    cam.cy = 318;
    cam.focal = 430;
    const double wall = 5.2;
    const QColor air = Rgb(46, 42, 76);

    FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                     {{0.0, Rgb(6, 8, 24)},
                      {0.35, Rgb(18, 20, 48)},
                      {0.53, Rgb(58, 46, 82)},
                      {0.56, Rgb(30, 28, 46)},
                      {1.0, Rgb(10, 10, 18)}});
    Stars(p, rng, 120, QRectF(250, 0, 300, 260), 0.6);
    // Beyond the end of the street, the clock tower, its lit face stopped.
    ClockTower(p, 430, 300, 0.4, Rgb(34, 32, 52), true, true, kStoppedAt);

    std::vector<Lamp> lamps;
    const std::vector<double> lampZ = {7, 15, 25, 38, 56};
    for (double z : lampZ) {
        lamps.push_back({{-4.3, 4.4, z}, 2.6, 0.8});
        lamps.push_back({{4.3, 4.4, z + 3}, 2.6, 0.8});
    }

    // The far end of the street: a dark row of houses across it.
    {
        const double z = 75;
        QPolygonF far = cam.Quad({-wall, 0, z}, {-wall, 9, z}, {wall, 9, z}, {wall, 0, z});
        FillPolygon(p, far, Fog(Rgb(30, 30, 44), air, z, 60));
        for (int i = 0; i < 6; ++i) {
            double x = -wall + 0.8 + i * 1.7;
            if (!rng.Chance(0.5))
                continue;
            QPolygonF win =
                cam.Quad({x, 3.5, z}, {x, 4.5, z}, {x + 0.8, 4.5, z}, {x + 0.8, 3.5, z});
            FillPolygon(p, win, Rgb(200, 150, 90));
        }
    }

    // Paving: wet stone, a grid of joints.
    {
        QPolygonF road = cam.Quad({-wall, 0, 2}, {-wall, 0, 75}, {wall, 0, 75}, {wall, 0, 2});
        FillPolygon(p, road,
                    Linear({0, cam.cy}, {0, kHeight},
                           {{0, Rgb(40, 36, 56)}, {0.3, Rgb(30, 30, 44)}, {1, Rgb(20, 20, 30)}}));
        p.setPen(QPen(Rgb(14, 14, 22, 160), 1));
        for (double x = -wall; x <= wall; x += 1.3)
            p.drawLine(cam(x, 0, 2), cam(x, 0, 75));
        for (double z = 2; z < 75; z *= 1.12)
            p.drawLine(cam(-wall, 0, z), cam(wall, 0, z));
        p.setPen(Qt::NoPen);
        // A gutter along each side.
        for (double s : {-1.0, 1.0}) {
            FillPolygon(p,
                        cam.Quad({s * (wall - 0.5), 0, 2}, {s * (wall - 0.5), 0, 75},
                                 {s * (wall - 0.35), 0, 75}, {s * (wall - 0.35), 0, 2}),
                        Rgb(14, 14, 22));
        }
    }

    const char* signs[] = {"書店", "喫茶", "薬局", "青果", "理容", "時計", "酒店",
                           "豆腐", "写真", "呉服", "金物", "菓子", "精肉", "文具"};
    const QColor walls[] = {Rgb(50, 46, 58), Rgb(58, 48, 48), Rgb(42, 50, 58), Rgb(54, 52, 46),
                            Rgb(46, 42, 52)};
    // The shops, far ones first so the near ones cover them.
    for (double side : {-1.0, 1.0}) {
        std::vector<std::pair<double, double>> shops;
        for (double z = 2.5; z < 75;) {
            double depth = rng.Range(4.0, 6.5);
            shops.push_back({z, z + depth});
            z += depth;
        }
        for (auto it = shops.rbegin(); it != shops.rend(); ++it) {
            const double z0 = it->first, z1 = it->second, zm = (z0 + z1) / 2;
            const double x = side * wall;
            const double h = rng.Range(6.2, 9.0);
            const QColor base = walls[rng.Int(0, 4)];
            auto face = [&](double y0, double y1, double a, double b) {
                return cam.Quad({x, y0, z0 + a}, {x, y1, z0 + a}, {x, y1, z1 - b}, {x, y0, z1 - b});
            };
            auto lit = [&](const QColor& c, double y) {
                return Fog(Lit(c, LightAt({x, y, zm}, lamps, 0.45)), air, zm, 55);
            };
            // The wall, and the roof edge above it.
            FillPolygon(p, face(0, h, 0, 0), lit(base, 5));
            FillPolygon(p, face(h - 0.3, h, -0.1, -0.1), lit(Scaled(base, 0.6), h));
            // Upper windows: a few still lit.
            for (int w = 0; w < 2; ++w) {
                double a = 0.5 + w * (z1 - z0) / 2, b = (z1 - z0) - a - (z1 - z0) / 2 + 0.9;
                QPolygonF win = face(3.9, 5.6, a, b);
                if (rng.Chance(0.3)) {
                    FillPolygon(
                        p, win,
                        Linear(win.boundingRect().topLeft(), win.boundingRect().bottomLeft(),
                               {{0, Fog(Rgb(255, 206, 140), air, zm, 90)},
                                {1, Fog(Rgb(200, 120, 70), air, zm, 90)}}));
                } else {
                    FillPolygon(p, win, lit(Rgb(26, 30, 52), 4.5));
                }
                p.setPen(QPen(lit(Scaled(base, 0.5), 4.5), std::max(1.0, cam.Scale(zm) * 0.06)));
                p.drawLine((win[0] + win[1]) / 2, (win[2] + win[3]) / 2);
                p.setPen(Qt::NoPen);
            }
            // The sign band over the shop front.
            const bool bright = rng.Chance(0.2);
            QPolygonF band = face(2.7, 3.5, 0.2, 0.2);
            QColor boardColour = bright ? Rgb(236, 226, 200) : lit(Rgb(70, 60, 52), 3);
            FillPolygon(p, band, boardColour);
            if (bright) {
                QPointF c = band.boundingRect().center();
                Glow(p, c, cam.Scale(zm) * 2.2, Rgb(255, 220, 170), 0.35);
            }
            // Shop front: most shutters are down; one or two shops are open.
            QPolygonF front = face(0, 2.7, 0.2, 0.2);
            if (rng.Chance(0.12) && zm > 8) {
                FillPolygon(
                    p, front,
                    Linear(front.boundingRect().topLeft(), front.boundingRect().bottomLeft(),
                           {{0, Rgb(255, 214, 150)}, {1, Rgb(170, 110, 60)}}));
                for (int k = 1; k < 4; ++k) {
                    QPolygonF shelf = face(k * 0.6, k * 0.6 + 0.12, 0.3, 0.3);
                    FillPolygon(p, shelf, Rgb(120, 80, 50));
                }
                Glow(p, front.boundingRect().center(), cam.Scale(zm) * 3.0, Rgb(255, 190, 110),
                     0.4);
            } else {
                QColor metal = lit(Rgb(74, 80, 96), 1.4);
                FillPolygon(p, front, metal);
                p.setPen(QPen(Scaled(metal, 0.72), 1));
                for (double y = 0.1; y < 2.7; y += std::max(0.12, 2.0 / cam.Scale(zm))) {
                    p.drawLine(cam(x, y, z0 + 0.2), cam(x, y, z1 - 0.2));
                }
                p.setPen(Qt::NoPen);
                FillPolygon(p, face(0, 0.12, 0.2, 0.2), Scaled(metal, 0.6));
            }
            // A board standing out from the wall, lit from inside.
            if (rng.Chance(0.4) && zm > 6) {
                const double zb = z0 + 0.4, xin = side * (wall - 0.8);
                QPolygonF board =
                    cam.Quad({xin, 3.8, zb}, {xin, 6.6, zb}, {x, 6.6, zb}, {x, 3.8, zb});
                const QColor colours[] = {Rgb(214, 64, 52), Rgb(236, 232, 214), Rgb(232, 190, 70),
                                          Rgb(70, 130, 190)};
                QColor bc = colours[rng.Int(0, 3)];
                FillPolygon(p, board, Fog(bc, air, zb, 120));
                QRectF br = board.boundingRect();
                VerticalText(p,
                             br.adjusted(br.width() * 0.1, br.height() * 0.06, -br.width() * 0.1,
                                         -br.height() * 0.06),
                             U(signs[static_cast<size_t>(rng.Int(0, 13))]),
                             Font(kMincho, br.width() * 0.7),
                             bc.lightness() > 160 ? Rgb(60, 30, 30) : Rgb(255, 246, 230));
                Glow(p, br.center(), br.height() * 1.2, bc, 0.45);
            }
        }
    }

    // A vending machine glowing by the right-hand wall.
    {
        const double z0 = 9.2, z1 = 10.1, xf = wall - 0.8;
        QPolygonF front = cam.Quad({xf, 0, z0}, {xf, 1.85, z0}, {xf, 1.85, z1}, {xf, 0, z1});
        QPolygonF side = cam.Quad({xf, 0, z0}, {xf, 1.85, z0}, {wall, 1.85, z0}, {wall, 0, z0});
        FillPolygon(p, side, Rgb(44, 48, 64));
        FillPolygon(p, front, Rgb(226, 236, 246));
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                double y = 1.25 + 0.17 * r, z = z0 + 0.1 + 0.18 * c;
                const QColor cans[] = {Rgb(200, 50, 50), Rgb(60, 110, 190), Rgb(230, 180, 60),
                                       Rgb(80, 160, 90)};
                FillPolygon(p,
                            cam.Quad({xf, y, z}, {xf, y + 0.12, z}, {xf, y + 0.12, z + 0.1},
                                     {xf, y, z + 0.1}),
                            cans[(r + c) % 4]);
            }
        }
        FillPolygon(p,
                    cam.Quad({xf, 0.3, z0 + 0.1}, {xf, 0.55, z0 + 0.1}, {xf, 0.55, z1 - 0.1},
                             {xf, 0.3, z1 - 0.1}),
                    Rgb(40, 44, 56));
        QPointF c = front.boundingRect().center();
        Glow(p, c, 120, Rgb(160, 200, 255), 0.5);
        Glow(p, cam(xf - 1.0, 0, (z0 + z1) / 2), 110, Rgb(140, 180, 240), 0.35, 0.35);
    }

    // The street's name on an arch over the road.
    {
        const double z = 19;
        for (double s : {-1.0, 1.0}) {
            FillPolygon(
                p, cam.Quad({s * 4.9, 0, z}, {s * 4.9, 6.4, z}, {s * 4.7, 6.4, z}, {s * 4.7, 0, z}),
                Rgb(24, 24, 34));
        }
        QPolygonF arch = cam.Quad({-4.9, 5.6, z}, {-4.9, 6.5, z}, {4.9, 6.5, z}, {4.9, 5.6, z});
        FillPolygon(p, arch, Rgb(34, 32, 46));
        QRectF r = arch.boundingRect();
        DrawTextIn(p, r.adjusted(0, 2, 0, -2), U("月見通り商店街"),
                   Font(kMincho, r.height() * 0.72), Rgb(250, 222, 160));
        for (int i = 0; i < 14; ++i) {
            QPointF b = cam(-4.6 + i * 9.2 / 13, 5.5, z);
            p.setBrush(Rgb(255, 230, 180));
            p.drawEllipse(b, 1.6, 1.6);
            Glow(p, b, 10, Rgb(255, 200, 130), 0.5);
        }
    }

    // Lamps, far ones first, with their pools of light on the wet paving and
    // long reflections.
    // The festival lanterns in a row under the eaves on both sides.
    for (double side : {-1.0, 1.0}) {
        for (double z = 45; z >= 3.2; z -= 2.3) {
            PaperLantern(p, cam(side * (wall - 0.45), 3.9, z), cam.Scale(z), lanternsLit);
        }
    }
    if (lanternsLit) {
        for (double z : {4.0, 8.0, 14.0, 22.0}) {
            for (double side : {-1.0, 1.0}) {
                Glow(p, cam(side * (wall - 1.2), 0, z), 2.0 * cam.Scale(z), Rgb(255, 110, 70), 0.3,
                     0.3);
            }
        }
    }

    std::vector<Lamp> order = lamps;
    std::sort(order.begin(), order.end(),
              [](const Lamp& a, const Lamp& b) { return a.at.z > b.at.z; });
    for (const Lamp& l : order) {
        const double s = cam.Scale(l.at.z);
        const double poleX = l.at.x > 0 ? l.at.x + 0.4 : l.at.x - 0.4;
        QPointF foot = cam(poleX, 0, l.at.z), top = cam(poleX, 4.7, l.at.z);
        p.setBrush(Rgb(20, 20, 30));
        p.drawRect(QRectF(foot.x() - 0.07 * s, top.y(), 0.14 * s, foot.y() - top.y()));
        QPointF head = cam(l.at);
        p.drawRect(
            QRectF(std::min(head.x(), top.x()), top.y(), std::abs(head.x() - top.x()), 0.07 * s));
        p.setBrush(Rgb(255, 236, 200));
        p.drawEllipse(head + QPointF(0, 0.12 * s), 0.18 * s, 0.13 * s);
        Glow(p, head, 0.9 * s, Rgb(255, 210, 150), 0.9);
        Glow(p, head, 3.0 * s, Rgb(255, 170, 90), 0.28);
        QPointF pool = cam(l.at.x, 0, l.at.z);
        Glow(p, pool, 2.6 * s, Rgb(255, 180, 110), 0.4, 0.25);
        // Reflection: a soft streak running towards the viewer.
        Glow(p, pool + QPointF(0, 0.6 * s), 1.2 * s, Rgb(255, 170, 100), 0.35, 1.6, 0.2);
    }

    // Wires over the street.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        QPointF a = cam(-wall, 7.4 + i * 0.35, 14 + i * 9),
                b = cam(wall, 7.2 + i * 0.4, 22 + i * 7);
        QPainterPath wire;
        wire.moveTo(a);
        wire.quadTo((a + b) / 2 + QPointF(0, 30), b);
        p.strokePath(wire, QPen(Rgb(10, 10, 18), 1.4));
    }
    p.end();
    Grain(img, lanternsLit ? 18018 : 1001, 5);
    DarkenBottom(img, 470, 0.45);
    return img;
}

}  // namespace backgrounds
