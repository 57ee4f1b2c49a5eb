// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#pragma once

// Painting on a QPainter: canvases, gradients, glows, shapes, strokes and text.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <initializer_list>
#include <utility>

namespace kit {

// The game's scene pictures: backgrounds and characters alike.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kPi = 3.14159265358979323846;

// A scene-sized canvas, filled.
QImage NewCanvas(const QColor& fill = Qt::black);

// Antialiased shapes, smooth scaling and text, no outline.
void Prepare(QPainter& p);

using Stops = std::initializer_list<std::pair<double, QColor>>;

// A gradient from `a` to `b` through the stops.
QLinearGradient Linear(QPointF a, QPointF b, Stops stops);

// A rectangle filled from its top to its bottom.
void FillRectGradient(QPainter& p, const QRectF& r, Stops stops);

// Light that adds to what is below it, falling off smoothly; sy squashes it
// vertically (a pool of light on the ground).
void Glow(QPainter& p, QPointF c, double radius, const QColor& colour, double strength,
          double sy = 1.0, double sx = 1.0);

// A closed path through the points.
QPainterPath Polygon(std::initializer_list<QPointF> pts);

QPainterPath Ellipse(QPointF c, double rx, double ry);

void FillPolygon(QPainter& p, const QPolygonF& poly, const QBrush& brush);

// A path's outline with round caps and joins.
void Stroke(QPainter& p, const QPainterPath& path, const QColor& colour, double width);

void Line(QPainter& p, QPointF a, QPointF b, const QColor& colour, double width);

// A cubic curve from `a` to `b`.
QPainterPath Curve(QPointF a, QPointF c1, QPointF c2, QPointF b);

// Paints `shade` only where `within` is: shadows and light that stay on a part.
void ShadeWithin(QPainter& p, const QPainterPath& within, const QPainterPath& shade,
                 const QBrush& brush);

// The same shape seen in a mirror about the line x = axis.
QPainterPath Mirrored(const QPainterPath& path, double axis);

// A crescent: the disc at `centre` less a disc moved towards the upper right.
QPainterPath Crescent(QPointF centre, double radius, QPointF cutOffset, double cutRadius);

// The outline of a text in a font, its baseline at y = 0.
QPainterPath TextPath(const QString& text, const QFont& font);

// Text in a box, in one colour.
void DrawTextIn(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                const QColor& colour, int flags = Qt::AlignCenter);

}  // namespace kit
