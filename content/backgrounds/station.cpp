/*
 * Paints the station for a viewer standing on the platform, whose top is height 0; the far ground
 * and the track bed lie at -1.1. The camera places ground, track, platform and furniture from
 * metres, and later shapes cover earlier ones, so the picture is built up from sky and hills to
 * the things near the lamp. That lamp ties the light together: LightAt gives its strength at a
 * point and Lit turns it into a colour for sleepers, rails, board and bench. Once the painter
 * ends, the last steps work on the whole image.
 */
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

// 3: an unmanned rural station: one lamp, a bench, the rails, dark hills.
QImage BackgroundStation() {
    QImage img = NewCanvas();
    QPainter p(&img);
    Prepare(p);
    Rng rng(303);
    Camera cam;
    cam.cy = 290;
    cam.focal = 440;
    cam.height = 1.6;
    // Sets the light for the shading and the place of post, shade and bulb. The pool on the
    // platform repeats x 1.2 and z 10 as plain numbers, so moving the lamp means changing both.
    const Lamp lamp{{1.2, 3.9, 10}, 4.0, 1.3};

    // Runs on to row 310, because the ground begins a little under the horizon: at 290 + 440 * 2.7
    // / 300 = 294 for the far side and at about 300 for the platform.
    FillRectGradient(p, QRectF(0, 0, kWidth, cam.cy + 20),
                     {{0, Rgb(6, 8, 26)}, {0.6, Rgb(20, 28, 62)}, {1, Rgb(48, 52, 90)}});
    Stars(p, rng, 420, QRectF(0, 0, kWidth, cam.cy), 1.0);
    // The same full moon as every other picture of these four nights.
    Moon(p, {640, 90}, 22, 13, 0.8);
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
    // Steps grow by 18 percent, so each post stands about 0.85 times as far from the vanishing
    // point as the one before; even steps would crowd the far ones together.
    for (double z = 4; z < 120; z *= 1.18) {
        QPointF a = cam(-7.5, -1.1, z), b = cam(-7.5, 0.1, z);
        p.fillRect(QRectF(a.x() - 0.05 * cam.Scale(z), b.y(), 0.1 * cam.Scale(z), a.y() - b.y()),
                   Rgb(12, 14, 20));
    }
    p.setPen(QPen(Rgb(14, 16, 24), 1));
    // A straight line in space stays straight on the picture, so one stroke from z 4 to 200 does
    // for a whole wire.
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
        // The middle of the crossarm, which spans 0.3 to 0.4 m below the pole's top.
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
        // Each piece ends where the next begins, so the rail has no gaps, yet each has its own
        // light. Pieces get longer with distance, where they shrink on the picture.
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
    // At z 160 a metre is 2.75 px, so the dot has a fixed size in pixels instead of a scaled one.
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
    // Ticks every 0.3 m; at z 40 they fall only about 0.13 px apart, so the rest of the strip
    // stays plain.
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

    // The lamp's pool of light on the platform.
    Glow(p, cam(1.2, 0, 10), 4.5 * cam.Scale(10), Rgb(255, 200, 130), 0.55, 0.32);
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
        // The board faces the viewer at one z, so its outline is an upright rectangle and this box
        // fits it exactly, about 67 by 28 px. Name, blue line and small text are placed by shares
        // of its height: the top 55 percent, 60 to 68, and 70 to 98.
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
        // Paints only the top, the near end at z0 and the left side at xa: the viewer is above and
        // to the left of the bench, so the other faces are hidden. It expects y0 below y1 and z0
        // nearer than z1. The darker shades set the faces apart.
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
        // Boards 0.12 m wide every 0.15 m leave gaps of 0.03 m, and each lies 0.02 m higher than
        // the one to its left.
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
    // The lamp itself: a post and a shade over a bare bulb.
    {
        QPointF foot = cam(lamp.at.x + 0.4, 0, lamp.at.z),
                top = cam(lamp.at.x + 0.4, 4.2, lamp.at.z);
        double s = cam.Scale(lamp.at.z);
        p.fillRect(QRectF(foot.x() - 0.06 * s, top.y(), 0.12 * s, foot.y() - top.y()),
                   Rgb(26, 28, 36));
        QPointF head = cam(lamp.at);
        // The arm runs from the bulb to the post, which stands 0.4 m to the right; with the post
        // on the left the width would be negative.
        p.fillRect(QRectF(head.x(), top.y(), top.x() - head.x(), 0.06 * s), Rgb(26, 28, 36));
        p.setBrush(Rgb(40, 44, 50));
        p.drawPath(
            Polygon({head + QPointF(-0.35 * s, 0.05 * s), head + QPointF(0.35 * s, 0.05 * s),
                     head + QPointF(0.12 * s, -0.15 * s), head + QPointF(-0.12 * s, -0.15 * s)}));
        p.setBrush(Rgb(255, 244, 210));
        p.drawEllipse(head + QPointF(0, 0.1 * s), 0.1 * s, 0.08 * s);
        Glow(p, head, 1.2 * s, Rgb(255, 214, 150), 0.9);
        Glow(p, head, 5 * s, Rgb(255, 170, 90), 0.25);
        // Moths around the light.
        for (int i = 0; i < 6; ++i) {
            QPointF m = head + QPointF(rng.Range(-0.8, 0.8) * s, rng.Range(-0.3, 0.9) * s);
            p.setBrush(Rgb(255, 230, 190, 200));
            p.drawEllipse(m, 1.2, 0.8);
        }
    }
    p.end();
    Grain(img, 3003, 5);
    // After the grain, so that the grain is dimmed along with the lower rows.
    DarkenBottom(img, 470, 0.5);
    return img;
}

}  // namespace backgrounds
