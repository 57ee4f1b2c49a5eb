// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/pictures/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <vector>

#include "content/kit/colour.h"
#include "content/kit/paint.h"

namespace pictures {

using namespace kit;

// The program icon: a crescent moon over a paper lantern, painted large and
// reduced so that the small picture keeps soft edges.
Indexed MakeIcon() {
    const int big = 128, small = 32, factor = big / small;
    QImage image(big, big, QImage::Format_ARGB32_Premultiplied);
    image.fill(Rgb(6, 8, 24));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Every step of 4 here is one pixel of the icon.
    const QRectF tile(0, 0, big, big);
    // The corner (0, 128) lies about 112 from the centre, past the radius of 100; the gradient's
    // default pad spread holds the last colour there.
    QRadialGradient night(QPointF(74, 44), 100);
    night.setColorAt(0.0, Rgb(50, 68, 140));
    night.setColorAt(0.6, Rgb(22, 30, 78));
    night.setColorAt(1.0, Rgb(8, 10, 32));
    QPainterPath tilePath;
    tilePath.addRect(tile);
    p.fillPath(tilePath, night);

    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(235, 238, 255));
    p.drawEllipse(QPointF(22, 30), 2.2, 2.2);
    p.drawEllipse(QPointF(58, 18), 2, 2);
    p.drawEllipse(QPointF(110, 86), 2, 2);

    const QPointF moon(84, 40);
    // Both stops share one colour and only the alpha falls to 0, so filling the whole tile leaves
    // no visible edge at radius 44.
    QRadialGradient moonGlow(moon, 44);
    moonGlow.setColorAt(0.0, Rgb(255, 236, 180, 110));
    moonGlow.setColorAt(1.0, Rgb(255, 236, 180, 0));
    p.fillPath(tilePath, moonGlow);
    QRadialGradient moonFill(moon + QPointF(-10, 10), 34);
    moonFill.setColorAt(0.0, Rgb(255, 250, 226));
    moonFill.setColorAt(1.0, Rgb(236, 200, 120));
    p.fillPath(Crescent(moon, 26, QPointF(13, -10), 22), moonFill);

    // The lantern hangs from a cord; its light spills around it.
    const QPointF lantern(46, 86);
    QRadialGradient spill(lantern, 44);
    spill.setColorAt(0.0, Rgb(255, 170, 70, 80));
    spill.setColorAt(1.0, Rgb(255, 140, 40, 0));
    p.fillPath(tilePath, spill);
    p.setPen(QPen(Rgb(60, 40, 30), 4));
    // The cord ends at y 58, under the upper cap, which is drawn later and covers y 56 to 64.
    p.drawLine(QPointF(46, 8), QPointF(46, 58));
    p.setPen(Qt::NoPen);
    QRadialGradient paper(lantern + QPointF(-4, -6), 30);
    paper.setColorAt(0.0, Rgb(255, 236, 150));
    paper.setColorAt(0.45, Rgb(248, 150, 52));
    paper.setColorAt(1.0, Rgb(168, 44, 24));
    p.setBrush(paper);
    p.drawEllipse(QRectF(22, 60, 48, 52));
    p.setPen(QPen(Rgb(150, 50, 24, 200), 3));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, so 360 * 16 is a full turn.
    p.drawArc(QRectF(34, 60, 24, 52), 0, 360 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(44, 30, 26));
    p.drawRoundedRect(QRectF(34, 56, 24, 8), 2, 2);
    p.drawRoundedRect(QRectF(34, 108, 24, 8), 2, 2);
    p.setPen(QPen(Rgb(200, 60, 30), 4));
    p.drawLine(QPointF(46, 116), QPointF(46, 124));

    // A gold rim one icon pixel wide, inside a dark edge.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Rgb(8, 8, 20), 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // A 4-wide pen centred on 2 spans 0 to 4, exactly the outermost icon pixel; the gold one
    // centred on 6 spans 4 to 8, the next pixel in.
    p.drawRect(QRectF(2, 2, big - 4, big - 4));
    p.setPen(QPen(Rgb(220, 178, 84), 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(QRectF(6, 6, big - 12, big - 12));
    p.end();

    // Box filter down to 32 x 32.
    std::vector<Colour> colours(static_cast<size_t>(small) * small);
    for (int y = 0; y < small; ++y) {
        for (int x = 0; x < small; ++x) {
            float r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    // Icon pixel (1, 0), for example, averages columns 4 to 7 of rows 0 to 3.
                    const QRgb px = image.pixel(x * factor + dx, y * factor + dy);
                    r += qRed(px);
                    g += qGreen(px);
                    b += qBlue(px);
                }
            }
            const float n = factor * factor;
            colours[static_cast<size_t>(y) * small + x] = {r / n, g / n, b / n};
        }
    }
    Indexed icon{small, small, 4, AdaptivePalette(colours, 16, {}), {}};
    icon.pixels = MapToPalette(colours, small, small, std::vector<bool>(colours.size(), true),
                               icon.palette, 0, 0, 0.0f);
    return icon;
}

}  // namespace pictures
