// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/figures/figures.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "content/figures/drawing.h"
#include "content/kit/colour.h"
#include "content/kit/noise.h"
#include "content/kit/paint.h"

namespace figures {

using namespace kit;

QImage Smaller(const QImage& art, double k) {
    QImage out = NewFigureCanvas();
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(kWidth / 2.0, kHeight);
    p.scale(k, k);
    p.translate(-kWidth / 2.0, -kHeight);
    p.drawImage(0, 0, art);
    return out;
}

QImage Beside(const QImage& art, double dx) {
    QImage out = NewFigureCanvas();
    QPainter p(&out);
    p.drawImage(QPointF(dx, 0), art);
    return out;
}

QImage FinishFigure(const QImage& art) {
    const int w = art.width(), h = art.height();
    auto inside = [&](int x, int y) {
        // The figure is cut by the bottom edge of the picture: below the
        // picture counts as more of the figure, so no outline runs along it.
        if (y >= h)
            return x >= 0 && x < w && qAlpha(art.pixel(x, h - 1)) >= 128;
        if (x < 0 || y < 0 || x >= w)
            return false;
        return qAlpha(art.pixel(x, y)) >= 128;
    };
    const QColor outline = Rgb(26, 22, 40);
    const QColor rim = Rgb(168, 184, 230);
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(Qt::black);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!inside(x, y))
                continue;
            // Distance to the nearest pixel of the scene, up to 3.
            double dist = 4;
            for (int dy = -3; dy <= 3; ++dy) {
                for (int dx = -3; dx <= 3; ++dx) {
                    if ((dx || dy) && !inside(x + dx, y + dy)) {
                        dist = std::min(dist, std::sqrt(double(dx * dx + dy * dy)));
                    }
                }
            }
            // The figure's own colour, not its blend with transparency, so the
            // edge has no dark fringe of its own.
            QColor c = QColor::fromRgba(qUnpremultiply(art.pixel(x, y)));
            c.setAlpha(255);
            // Moonlight catches the edges that face the upper left.
            if (dist > 1.5 && (!inside(x - 4, y - 3) || !inside(x - 2, y - 2))) {
                c = Mix(c, rim, 0.22);
            }
            // A thin deliberate line around the figure, as in cel drawing.
            if (dist <= 1.0) {
                c = Mix(c, outline, 0.85);
            } else if (dist <= 1.5) {
                c = Mix(c, outline, 0.5);
            } else if (dist <= 2.3) {
                c = Mix(c, outline, 0.2);
            }
            // The message lines cross the lower part of the figure; and the
            // whole figure takes a little of the night's blue, to sit in
            // the scenes rather than on them.
            double k = 1.0 - 0.42 * SmoothStep(470, 600, y);
            int r = Clamp8(c.red() * k * 0.88), g = Clamp8(c.green() * k * 0.9),
                b = Clamp8(c.blue() * k * 0.97);
            if (r == 0 && g == 0 && b == 0)
                b = 1;  // pure black would be a hole
            out.setPixel(x, y, qRgb(r, g, b));
        }
    }
    return out;
}

}  // namespace figures
