// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/pictures/pictures.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "content/kit/colour.h"
#include "content/kit/fonts.h"
#include "content/kit/paint.h"

namespace pictures {

using namespace kit;

namespace {

// The choice window's background: a white panel in a gilt frame, a moon
// medallion at the middle of the lower edge. The option texts go over rows
// 8..104 between columns 8 and 305, so that area stays white.
constexpr int kChoiceW = 313, kChoiceH = 131, kRim = 7;

}  // namespace

Indexed MakeChoiceBackground() {
    QImage image(kChoiceW, kChoiceH, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);

    // The frame, ring by ring from the outside: a dark edge, a bevelled gilt
    // band whose sheen runs diagonally, a dark groove and a bright fillet.
    QLinearGradient sheen(0, 0, kChoiceW, kChoiceH);
    const QColor sheenStops[] = {Rgb(150, 104, 34),  Rgb(246, 220, 140), Rgb(186, 136, 52),
                                 Rgb(236, 204, 118), Rgb(160, 112, 38),  Rgb(244, 214, 130)};
    for (int i = 0; i < 6; ++i) {
        sheen.setColorAt(i / 5.0, sheenStops[i]);
    }
    struct Ring {
        float lift;  // scales the sheen (above 1 brightens); 0 takes the flat colour
        QColor flat;
    };
    const Ring rings[kRim] = {{0, Rgb(72, 46, 14)},
                              {1.22f, {}},
                              {0.9f, {}},
                              {0.7f, {}},
                              {0, Rgb(96, 64, 20)},
                              {0, Rgb(250, 226, 150)},
                              {0, Rgb(198, 160, 84)}};
    for (int i = 0; i < kRim; ++i) {
        const QRectF r(i + 0.5, i + 0.5, kChoiceW - 2 * i - 1, kChoiceH - 2 * i - 1);
        if (rings[i].lift > 0) {
            QLinearGradient g = sheen;
            QGradientStops stops = g.stops();
            for (auto& stop : stops) {
                const QColor c = stop.second;
                const auto scale = [&](int v) {
                    return std::clamp(static_cast<int>(v * rings[i].lift), 0, 255);
                };
                stop.second = Rgb(scale(c.red()), scale(c.green()), scale(c.blue()));
            }
            g.setStops(stops);
            p.setPen(QPen(QBrush(g), 1));
        } else {
            p.setPen(QPen(rings[i].flat, 1));
        }
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }

    // Light falls from the upper left: the top and left of the band are brighter.
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient light(0, 0, kChoiceW * 0.3, kChoiceH);
    light.setColorAt(0.0, Rgb(255, 248, 220, 50));
    light.setColorAt(1.0, Rgb(40, 20, 0, 50));
    QPainterPath band;
    band.addRect(QRectF(1, 1, kChoiceW - 2, kChoiceH - 2));
    band.addRect(QRectF(4, 4, kChoiceW - 8, kChoiceH - 8));
    p.fillPath(band, light);

    // A string of beads along the middle of the band, pixel by pixel (a bright
    // pearl, gilt shoulders, a dark gap), laid out from the middle of each side.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor beadLight(255, 246, 204), beadShoulder(232, 200, 122), beadGap(146, 100, 34);
    const auto beadPixel = [&](int x, int y, int along) {
        const int phase = along % 5;
        p.setPen(phase == 0 ? beadLight : phase == 1 || phase == 4 ? beadShoulder : beadGap);
        p.drawPoint(x, y);
    };
    const int medallionGap = 24;  // the medallion covers the lower band here
    for (int x = 8; x <= kChoiceW - 9; ++x) {
        beadPixel(x, 2, std::abs(x - kChoiceW / 2));
        if (std::abs(x - kChoiceW / 2) > medallionGap) {
            beadPixel(x, kChoiceH - 3, std::abs(x - kChoiceW / 2));
        }
    }
    for (int y = 8; y <= kChoiceH - 9; ++y) {
        beadPixel(2, y, std::abs(y - kChoiceH / 2));
        beadPixel(kChoiceW - 3, y, std::abs(y - kChoiceH / 2));
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // Corner rosettes.
    const QPointF corners[] = {
        {3.5, 3.5}, {kChoiceW - 3.5, 3.5}, {3.5, kChoiceH - 3.5}, {kChoiceW - 3.5, kChoiceH - 3.5}};
    for (const QPointF& c : corners) {
        QPainterPath diamond;
        diamond.moveTo(c + QPointF(0, -4.5));
        diamond.lineTo(c + QPointF(4.5, 0));
        diamond.lineTo(c + QPointF(0, 4.5));
        diamond.lineTo(c + QPointF(-4.5, 0));
        diamond.closeSubpath();
        QRadialGradient g(c - QPointF(1, 1), 5);
        g.setColorAt(0.0, Rgb(255, 244, 190));
        g.setColorAt(1.0, Rgb(170, 118, 40));
        p.fillPath(diamond, g);
        p.strokePath(diamond, QPen(Rgb(80, 50, 16), 0.8));
        p.setBrush(Rgb(26, 30, 70));
        p.drawEllipse(c, 1.2, 1.2);
    }

    // A faint shadow inside the frame gives the panel depth without greying it.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(Rgb(242, 238, 228));
    p.drawRect(QRect(kRim, kRim, kChoiceW - 2 * kRim - 1, kChoiceH - 2 * kRim - 1));
    p.setPen(Rgb(249, 247, 241));
    p.drawRect(QRect(kRim + 1, kRim + 1, kChoiceW - 2 * kRim - 3, kChoiceH - 2 * kRim - 3));
    p.setRenderHint(QPainter::Antialiasing);

    // The medallion: scrolls running out from a gilt lozenge that holds a night
    // sky and a crescent.
    const QPointF centre(kChoiceW / 2.0, 122.5);
    for (int side : {-1, 1}) {
        QPainterPath scroll;
        scroll.moveTo(centre + QPointF(side * 16, 0));
        scroll.cubicTo(centre + QPointF(side * 28, -8), centre + QPointF(side * 40, 4),
                       centre + QPointF(side * 52, -2));
        scroll.cubicTo(centre + QPointF(side * 58, -5), centre + QPointF(side * 57, -10),
                       centre + QPointF(side * 53, -9));
        scroll.cubicTo(centre + QPointF(side * 50, -8), centre + QPointF(side * 51, -5),
                       centre + QPointF(side * 54, -5.5));
        p.strokePath(scroll.translated(0.6, 0.8),
                     QPen(Rgb(120, 90, 40, 90), 2.2, Qt::SolidLine, Qt::RoundCap));
        QLinearGradient gold(centre + QPointF(0, -10), centre + QPointF(0, 4));
        gold.setColorAt(0.0, Rgb(236, 198, 100));
        gold.setColorAt(1.0, Rgb(164, 114, 36));
        p.strokePath(scroll, QPen(QBrush(gold), 1.6, Qt::SolidLine, Qt::RoundCap));
        QPainterPath leaf;
        leaf.moveTo(centre + QPointF(side * 30, -3));
        leaf.quadTo(centre + QPointF(side * 34, -11), centre + QPointF(side * 40, -10));
        leaf.quadTo(centre + QPointF(side * 36, -4), centre + QPointF(side * 30, -3));
        p.fillPath(leaf, gold);
    }

    QPainterPath lozenge;
    lozenge.moveTo(centre + QPointF(0, -13));
    lozenge.lineTo(centre + QPointF(18, 0));
    lozenge.lineTo(centre + QPointF(0, 9));
    lozenge.lineTo(centre + QPointF(-18, 0));
    lozenge.closeSubpath();
    p.fillPath(lozenge.translated(0.8, 1.0), Rgb(90, 60, 20, 90));
    QLinearGradient lozengeGold(centre + QPointF(-18, -13), centre + QPointF(18, 9));
    lozengeGold.setColorAt(0.0, Rgb(255, 236, 160));
    lozengeGold.setColorAt(0.5, Rgb(212, 164, 70));
    lozengeGold.setColorAt(1.0, Rgb(150, 100, 32));
    p.fillPath(lozenge, lozengeGold);
    p.strokePath(lozenge, QPen(Rgb(92, 60, 18), 0.9));

    QRadialGradient sky(centre + QPointF(-1, -4), 8);
    sky.setColorAt(0.0, Rgb(44, 58, 124));
    sky.setColorAt(1.0, Rgb(12, 16, 48));
    p.setPen(QPen(Rgb(110, 74, 22), 0.8));
    p.setBrush(sky);
    p.drawEllipse(centre + QPointF(0, -2), 6.5, 6.5);
    QRadialGradient moonFill(centre + QPointF(-2, 0), 6);
    moonFill.setColorAt(0.0, Rgb(255, 250, 226));
    moonFill.setColorAt(1.0, Rgb(236, 206, 130));
    p.fillPath(Crescent(centre + QPointF(-0.5, -2), 4.6, QPointF(2.4, -1.8), 3.9), moonFill);
    p.end();

    std::vector<Colour> colours;
    std::vector<bool> covered;
    Unpack(image, colours, covered);
    // White is kept exactly so that the panel is clean under the option texts.
    const Rgb8 white{255, 255, 255};
    Indexed background{kChoiceW, kChoiceH, 8, {white}, {}};
    const Palette rest = AdaptivePalette(colours, 255, {white});
    background.palette.insert(background.palette.end(), rest.begin(), rest.end());
    background.pixels =
        MapToPalette(colours, kChoiceW, kChoiceH, std::vector<bool>(colours.size(), true),
                     background.palette, 0, 0, 0.0f);
    return background;
}

// The choice window as the title menu shows it, option 1 outlined.
QImage MockChoice(const Indexed& background) {
    QImage window = ToQImage(background);
    QPainter p(&window);
    p.setFont(Font(kGothic, 21));
    p.setPen(Qt::black);
    const char* captions[] = {"New Game", "Load Game", "Option", "Exit"};
    for (int n = 0; n < 4; ++n) {
        p.drawText(QRect(8, 8 + 24 * n, 297, 25), Qt::AlignHCenter | Qt::AlignTop, captions[n]);
    }
    p.setPen(QColor(255, 0, 0));
    p.drawRect(QRect(8, 8, 297, 24));
    return window;
}

}  // namespace pictures
