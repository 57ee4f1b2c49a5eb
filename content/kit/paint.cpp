// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/kit/paint.h"

#include <QPen>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>

#include "content/kit/colour.h"

namespace kit {

QImage NewCanvas(const QColor& fill) {
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void Prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(Qt::NoPen);
}

QLinearGradient Linear(QPointF a, QPointF b, Stops stops) {
    QLinearGradient g(a, b);
    // Positions run from 0 at the start point to 1 at the end; beyond both ends Qt carries on the
    // end colours.
    for (const auto& [t, c] : stops)
        g.setColorAt(t, c);
    return g;
}

void FillRectGradient(QPainter& p, const QRectF& r, Stops stops) {
    p.fillRect(r, Linear(r.topLeft(), r.bottomLeft(), stops));
}

void Glow(QPainter& p, QPointF c, double radius, const QColor& colour, double strength, double sy,
          double sx) {
    if (radius <= 0)
        return;
    p.save();
    // Adding makes overlapping glows brighten each other instead of the later one covering the
    // earlier.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.translate(c);
    // The painter is scaled rather than the shape, so the gradient is squashed together with the
    // disc and still reaches zero exactly at its edge.
    p.scale(sx, sy);
    QRadialGradient g(QPointF(0, 0), radius);
    for (int i = 0; i <= 10; ++i) {
        double t = i / 10.0;
        // Eleven stops approximate a power curve: the centre has the full strength, halfway out
        // about 0.19 of it is left, and the rim has none, so no edge shows.
        double a = strength * std::pow(1.0 - t, 2.4);
        g.setColorAt(t, WithAlpha(colour, a));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), radius, radius);
    p.restore();
}

QPainterPath Polygon(std::initializer_list<QPointF> pts) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : pts) {
        if (first) {
            path.moveTo(pt);
            first = false;
        } else {
            path.lineTo(pt);
        }
    }
    path.closeSubpath();
    return path;
}

QPainterPath Ellipse(QPointF c, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    return path;
}

void FillPolygon(QPainter& p, const QPolygonF& poly, const QBrush& brush) {
    // Pen and brush stay changed after the call, so a caller that needs its own must set them
    // again.
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPolygon(poly);
}

void Stroke(QPainter& p, const QPainterPath& path, const QColor& colour, double width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.strokePath(path, pen);
}

void Line(QPainter& p, QPointF a, QPointF b, const QColor& colour, double width) {
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    Stroke(p, path, colour, width);
}

QPainterPath Curve(QPointF a, QPointF c1, QPointF c2, QPointF b) {
    QPainterPath path;
    path.moveTo(a);
    path.cubicTo(c1, c2, b);
    return path;
}

void ShadeWithin(QPainter& p, const QPainterPath& within, const QPainterPath& shade,
                 const QBrush& brush) {
    p.save();
    // This replaces any clip already set rather than narrowing it; the restore below brings the
    // earlier one back.
    p.setClipPath(within);
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(shade);
    p.restore();
}

QPainterPath Mirrored(const QPainterPath& path, double axis) {
    // Maps x to 2 * axis - x and leaves y alone: with the axis at 400, a point at 100 lands on
    // 700.
    QTransform t(-1, 0, 0, 1, 2 * axis, 0);
    return t.map(path);
}

QPainterPath Crescent(QPointF centre, double radius, QPointF cutOffset, double cutRadius) {
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    QPainterPath cut;
    // Since y grows downwards, a cut towards the upper right needs a positive x and a negative y
    // offset.
    cut.addEllipse(centre + cutOffset, cutRadius, cutRadius);
    return disc.subtracted(cut);
}

QPainterPath TextPath(const QString& text, const QFont& font) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

void DrawTextIn(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                const QColor& colour, int flags) {
    p.save();
    p.setFont(font);
    // Text is drawn with the pen, and under the NoPen that Prepare sets nothing would appear.
    p.setPen(colour);
    p.drawText(r, flags, text);
    p.restore();
}

}  // namespace kit
