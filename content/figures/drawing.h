// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#pragma once

// What the figures are drawn with: lit parts, eyes, moods and hair.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <vector>

#include "content/figures/figures.h"
#include "content/kit/paint.h"

namespace figures {

using kit::Mirrored;

// A transparent scene-sized canvas.
QImage NewFigureCanvas();

// A part of a figure lit from the upper left: lighter on its left, in shade on
// its right.
void Part(QPainter& p, const QPainterPath& path, const QColor& base, double contrast = 0.3);

// The same shape seen in a mirror about the figure's middle line.
QPainterPath Mirrored(const QPainterPath& path);

// Eyes seen at this size: an iris, a lash line and a catch light.
void Eye(QPainter& p, QPointF c, double size, const QColor& iris, const QColor& lash,
         double lidTilt);

// Paints a mood over a face drawn with a gentle smile: eyes at `left` and `right`, the mouth
// at `mouth`, `size` the eyes' scale. Drawn before the hair that falls over
// the face.
void Expression(QPainter& p, Mood mood, QPointF left, QPointF right, QPointF mouth,
                const QColor& skin, const QColor& lash, double size, const QColor& iris);

// A fringe of hair: a dome over the head whose lower edge is a row of soft
// locks. `edge` runs from right to left as lock tip, then the notch after it.
QPainterPath Fringe(QPointF left, QPointF right, double top, const std::vector<QPointF>& edge);

}  // namespace figures
