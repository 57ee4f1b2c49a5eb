// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#pragma once

// Pieces that several backgrounds share.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

#include "content/kit/colour.h"
#include "content/kit/noise.h"
#include "content/kit/paint.h"

namespace backgrounds {

// ---------------------------------------------------------------------------
// Sky, land and light over a finished picture

// A skyline or hill line from the left edge to the right, closed down to `bottom`.
QPainterPath Ridge(double baseY, double amplitude, double scale, std::uint32_t seed,
                   double bottom = kit::kHeight, int octaves = 5);

// The three message lines are white text with no box: the lower part of every
// scene is kept dark so that they stay readable.
void DarkenBottom(QImage& img, int fromY, double bottomFactor);

// Drifting mist in a horizontal band, thickest at its middle.
void Mist(QImage& img, double y0, double y1, const QColor& colour, double strength,
          std::uint32_t seed, double scaleX = 160, double scaleY = 30);

// Most stars are faint; a few bright ones get a halo. Fewer show near the
// horizon, where the air is thicker.
void Stars(QPainter& p, kit::Rng& rng, int count, const QRectF& area, double brightness);

void Moon(QPainter& p, QPointF c, double r, std::uint32_t seed, double halo = 1.0);

// A band of faint light across the sky, thick with small stars.
void MilkyWay(QImage& img, kit::Rng& rng, QPointF from, QPointF to, double width, double bottom);

// Morning over a picture painted for the night: the shadows lifted and warmed,
// as the sun comes up behind the viewer.
void MorningLight(QImage& img, const QColor& warm, double lift);

// ---------------------------------------------------------------------------
// Scenes built in three dimensions, and the town's pieces

// A pinhole camera for scenes built in three dimensions: x to the right, y up,
// z away from the viewer; units are roughly metres.
struct V3 {
    double x, y, z;
};

struct Camera {
    double cx = kit::kWidth / 2.0;
    double cy = 300;
    double focal = 420;
    double height = 1.6;
    double x = 0;

    QPointF operator()(double X, double Y, double Z) const {
        return {cx + focal * (X - x) / Z, cy - focal * (Y - height) / Z};
    }
    QPointF operator()(const V3& v) const { return (*this)(v.x, v.y, v.z); }
    QPolygonF Quad(const V3& a, const V3& b, const V3& c, const V3& d) const {
        return QPolygonF({(*this)(a), (*this)(b), (*this)(c), (*this)(d)});
    }
    double Scale(double Z) const { return focal / Z; }
};

// Light from a set of lamps at a point, for shading scenery built in 3D:
// a dim ambient part and a soft fall-off around each lamp.
struct Lamp {
    V3 at;
    double reach;
    double power;
};

double LightAt(const V3& v, const std::vector<Lamp>& lamps, double ambient);

// Night air: far things fade into the sky colour near the horizon.
QColor Fog(const QColor& c, const QColor& air, double z, double distance);

// A lit colour: the base scaled by the light, warmed where the lamps reach.
QColor Lit(const QColor& base, double light, double ambient = 0.45,
           const QColor& warm = kit::Rgb(255, 186, 110));

// Text written down a narrow board, one character under the other.
void VerticalText(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                  const QColor& colour);

// A Japanese street lamp: a pole with a bell-shaped lamp, seen from the front.
void StreetLamp(QPainter& p, QPointF foot, double height, double s, const QColor& light,
                double glowScale = 1.0);

// Houses seen from afar: roofs against the sky, a few windows lit.
void Rooftops(QPainter& p, kit::Rng& rng, double x0, double x1, double base, double minH,
              double maxH, const QColor& colour, double litShare, double scale = 1.0);

// A tall cedar: a straight trunk and a narrow cone of ragged branches.
void Cedar(QPainter& p, double x, double groundY, double s, double height, std::uint32_t seed,
           const QColor& leaf, const QColor& bark);

// The clock tower of the town square; `s` scales it, `clockLit` lights its face.
// The clock shows `hours`: kStoppedAt, twenty to ten, where the lightning
// stopped it ten years ago, until the morning it is repaired.
void ClockTower(QPainter& p, double cx, double baseY, double s, const QColor& stone, bool clockLit,
                bool detail, double hours);

constexpr double kStoppedAt = 9 + 40 / 60.0;

// ---------------------------------------------------------------------------
// Weather, festival lights and memory

// Streaks of rain slanting down across the whole picture.
void Rain(QPainter& p, std::uint32_t seed, int count, int alphaMax = 110);

// A red paper lantern of the festival hanging from `top`; `s` is its scale in
// pixels to the metre.
void PaperLantern(QPainter& p, QPointF top, double s, bool lit);

// The old station lantern, the small orange light on the empty platform.
void RailLantern(QPainter& p, QPointF at, double s, bool lit);

// A picture remembered rather than seen: faded to sepia, its edges sunk into
// the dark, so a memory never looks like the night it is told in.
void Remembered(QImage& img, std::uint64_t seed);

}  // namespace backgrounds
