// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/figures/drawing.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <vector>

#include "content/kit/colour.h"
#include "content/kit/paint.h"

namespace figures {

using namespace kit;

QImage NewFigureCanvas() {
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it has to be cleared before painting.
    img.fill(Qt::transparent);
    return img;
}

// Spreads a gradient over the shape's own bounding box, so the shading restarts for separate
// shapes. A contrast of 0.25 goes from 1.25 times the base at the left, through the plain base at
// 45%, to 0.75 at the right.
void Part(QPainter& p, const QPainterPath& path, const QColor& base, double contrast) {
    QRectF b = path.boundingRect();
    QLinearGradient g(b.left(), b.top(), b.right(), b.top() + 0.3 * b.width());
    g.setColorAt(0, Scaled(base, 1 + contrast));
    g.setColorAt(0.45, base);
    g.setColorAt(1, Scaled(base, 1 - contrast));
    // fillPath ignores the pen; clearing it matters to ellipses and rectangles that callers draw
    // next.
    p.setPen(Qt::NoPen);
    p.fillPath(path, g);
}

QPainterPath Mirrored(const QPainterPath& path) {
    // The qualifier is needed because this function hides kit's own Mirrored inside figures.
    return kit::Mirrored(path, kWidth / 2.0);
}

void Eye(QPainter& p, QPointF c, double size, const QColor& iris, const QColor& lash,
         double lidTilt) {
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(236, 232, 236));
    p.drawEllipse(c, 5.6 * size, 3.6 * size);
    p.setBrush(iris);
    // The iris is taller than the white: for size 1 its top is level with the white's at -3.6,
    // while its bottom reaches 4.4 against 3.6.
    p.drawEllipse(c + QPointF(0, 0.4 * size), 3.4 * size, 4.0 * size);
    p.setBrush(Scaled(iris, 0.45));
    p.drawEllipse(c + QPointF(0, 0.6 * size), 1.6 * size, 2.0 * size);
    p.setBrush(Rgb(255, 255, 255, 230));
    p.drawEllipse(c + QPointF(-1.4 * size, -1.4 * size), 1.1 * size, 1.1 * size);
    Stroke(
        p,
        Curve(c + QPointF(-6.4 * size, 0.6 * size + lidTilt), c + QPointF(-3 * size, -4.2 * size),
              c + QPointF(3 * size, -4.4 * size), c + QPointF(6.6 * size, -0.4 * size - lidTilt)),
        lash, 1.8 * size);
}

void Expression(QPainter& p, Mood mood, QPointF left, QPointF right, QPointF mouth,
                const QColor& skin, const QColor& lash, double size, const QColor& iris) {
    // Each figure is drawn with a gentle smile; every other mood starts by
    // painting that mouth out.
    if (mood == Mood::Gentle)
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(skin);
    p.drawEllipse(mouth, 8 * size, 3.6 * size);
    if (mood == Mood::Calm) {
        // Grave: the mouth closed in a straight line, the corners a little down.
        Stroke(p,
               Curve(mouth + QPointF(-4.5 * size, 0.8 * size),
                     mouth + QPointF(-1.5 * size, -0.2 * size),
                     mouth + QPointF(1.5 * size, -0.2 * size),
                     mouth + QPointF(4.5 * size, 0.8 * size)),
               Rgb(170, 100, 100), 1.5 * size);
        return;
    }
    if (mood == Mood::Surprised) {
        // Eyes open wide, the brows raised, the mouth a small round O.
        for (QPointF c : {left, right}) {
            p.setBrush(skin);
            p.drawRect(QRectF(c.x() - 8 * size, c.y() - 14.5 * size, 16 * size, 20 * size));
            p.setBrush(Rgb(240, 238, 240));
            p.drawEllipse(c, 5.8 * size, 4.8 * size);
            p.setBrush(iris);
            p.drawEllipse(c + QPointF(0, 0.3 * size), 3.0 * size, 3.4 * size);
            p.setBrush(Scaled(iris, 0.45));
            p.drawEllipse(c + QPointF(0, 0.4 * size), 1.4 * size, 1.7 * size);
            p.setBrush(Rgb(255, 255, 255, 230));
            p.drawEllipse(c + QPointF(-1.2 * size, -1.3 * size), 1.0 * size, 1.0 * size);
            Stroke(p,
                   Curve(c + QPointF(-6.4 * size, 0), c + QPointF(-3 * size, -5.6 * size),
                         c + QPointF(3 * size, -5.6 * size), c + QPointF(6.4 * size, 0)),
                   lash, 1.7 * size);
            Stroke(
                p,
                Curve(c + QPointF(-6 * size, -10 * size), c + QPointF(-2.5 * size, -13.5 * size),
                      c + QPointF(2.5 * size, -13.5 * size), c + QPointF(6 * size, -10.5 * size)),
                Scaled(lash, 1.2), 1.4 * size);
        }
        p.setBrush(Rgb(140, 60, 66));
        p.drawEllipse(mouth + QPointF(0, 0.6 * size), 2.6 * size, 3.0 * size);
        return;
    }
    if (mood == Mood::Smile) {
        // Eyes closed in laughter: arcs bowed upwards, and an open smile.
        for (QPointF c : {left, right}) {
            p.setBrush(skin);
            p.drawEllipse(c, 7 * size, 5 * size);
            Stroke(p,
                   Curve(c + QPointF(-5.6 * size, 1.2 * size), c + QPointF(-2.6 * size, -3 * size),
                         c + QPointF(2.6 * size, -3 * size), c + QPointF(5.6 * size, 1.2 * size)),
                   lash, 1.9 * size);
        }
        QPainterPath smile;
        smile.moveTo(mouth + QPointF(-6 * size, -1.5 * size));
        smile.cubicTo(mouth + QPointF(-3 * size, -0.5 * size),
                      mouth + QPointF(3 * size, -0.5 * size),
                      mouth + QPointF(6 * size, -1.5 * size));
        smile.cubicTo(mouth + QPointF(4 * size, 4.5 * size), mouth + QPointF(-4 * size, 4.5 * size),
                      mouth + QPointF(-6 * size, -1.5 * size));
        p.setBrush(Rgb(150, 60, 70));
        p.drawPath(smile);
        p.setBrush(Rgb(226, 120, 126));
        p.drawEllipse(mouth + QPointF(0, 2.2 * size), 2.6 * size, 1.1 * size);
        return;
    }
    // Tears: lids lowered over the eyes, drops running down the cheeks, the
    // mouth pulled down.
    for (QPointF c : {left, right}) {
        QPainterPath lid;
        lid.moveTo(c + QPointF(-7 * size, -5 * size));
        lid.lineTo(c + QPointF(7 * size, -5 * size));
        lid.lineTo(c + QPointF(7 * size, -0.6 * size));
        lid.cubicTo(c + QPointF(3 * size, 0.4 * size), c + QPointF(-3 * size, 0.4 * size),
                    c + QPointF(-7 * size, -0.6 * size));
        lid.closeSubpath();
        p.setBrush(skin);
        p.drawPath(lid);
        Stroke(p,
               Curve(c + QPointF(-6 * size, -0.4 * size), c + QPointF(-3 * size, 0.8 * size),
                     c + QPointF(3 * size, 0.8 * size), c + QPointF(6 * size, -0.4 * size)),
               lash, 1.8 * size);
        const QPointF from = c + QPointF((c.x() < mouth.x() ? -2 : 2) * size, 3.6 * size);
        Stroke(p,
               Curve(from, from + QPointF(-0.8 * size, 6 * size),
                     from + QPointF(0.6 * size, 12 * size), from + QPointF(0, 17 * size)),
               Rgb(170, 200, 240, 190), 2.2 * size);
        p.setBrush(Rgb(220, 236, 255, 230));
        p.drawEllipse(from + QPointF(0, 18 * size), 1.8 * size, 2.4 * size);
    }
    Stroke(p,
           Curve(mouth + QPointF(-4.5 * size, 1.6 * size), mouth + QPointF(-2 * size, -1 * size),
                 mouth + QPointF(2 * size, -1 * size), mouth + QPointF(4.5 * size, 1.6 * size)),
           Rgb(170, 96, 100), 1.6 * size);
}

QPainterPath Fringe(QPointF left, QPointF right, double top, const std::vector<QPointF>& edge) {
    QPainterPath path;
    path.moveTo(left);
    double mid = (left.x() + right.x()) / 2, half = (right.x() - left.x()) / 2;
    path.cubicTo(left.x() - 2, top + 0.3 * (left.y() - top), mid - 0.6 * half, top, mid, top);
    path.cubicTo(mid + 0.6 * half, top, right.x() + 2, top + 0.3 * (right.y() - top), right.x(),
                 right.y());
    // Takes the edge two points at a time, as control and end; a leftover odd point is skipped,
    // and an empty edge leaves a straight lower side. The last end point should equal left, or
    // closeSubpath adds a straight line to it.
    for (size_t i = 0; i + 1 < edge.size(); i += 2)
        path.quadTo(edge[i], edge[i + 1]);
    path.closeSubpath();
    return path;
}

}  // namespace figures
