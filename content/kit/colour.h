// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#pragma once

// Colours for the painter: made, mixed, scaled and clamped.

#include <QColor>

namespace kit {

QColor Rgb(int r, int g, int b, int a = 255);

QColor Mix(const QColor& a, const QColor& b, double t);

QColor Scaled(const QColor& c, double k);

QColor WithAlpha(QColor c, double a);

// A channel value rounded and held to 0..255.
int Clamp8(double v);

}  // namespace kit
