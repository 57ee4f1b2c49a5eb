// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/backgrounds/backgrounds.h"

#include <QImage>
#include <QPainter>

#include "content/backgrounds/scenery.h"
#include "content/kit/colour.h"
#include "content/kit/fonts.h"
#include "content/kit/noise.h"
#include "content/kit/paint.h"
#include "content/kit/pixels.h"

namespace backgrounds {

using namespace kit;

// The title: the town under a large moon, the clock tower's silhouette
// against it, the game's name and a subtitle.
QImage Title() {
    QImage img = NewCanvas();
    Rng rng(1111);
    {
        QPainter p(&img);
        Prepare(p);
        FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                         {{0, Rgb(4, 6, 22)},
                          {0.5, Rgb(18, 24, 60)},
                          {0.75, Rgb(46, 44, 86)},
                          {1, Rgb(20, 18, 32)}});
        Stars(p, rng, 600, QRectF(0, 0, kWidth, 460), 1.0);
        Moon(p, {590, 230}, 150, 3, 1.2);
    }
    QPainter p(&img);
    Prepare(p);
    p.fillPath(Ridge(470, 80, 260, 111), Rgb(20, 22, 44));
    // The base at y = 560 lies below the lowest possible roof top, 620 - 90 = 530, so the houses
    // drawn next stand in front of the tower's foot. With detail false the hands are skipped and
    // the hour has no effect.
    ClockTower(p, 560, 560, 0.9, Rgb(12, 12, 24), false, false, kStoppedAt);
    Rooftops(p, rng, -10, kWidth + 10, 620, 90, 170, Rgb(10, 10, 20), 0.3, 1.1);
    p.end();
    Mist(img, 400, 560, Rgb(50, 50, 90), 0.35, 1112, 220, 30);

    // The name, with a soft glow behind it.
    QImage glow(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    glow.fill(Qt::transparent);
    const QRectF nameBox(40, 60, 420, 120);
    const QFont nameFont = [] {
        QFont f = Font(kPMincho, 100);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        return f;
    }();
    {
        QPainter g(&glow);
        Prepare(g);
        DrawTextIn(g, nameBox, U("Velmora"), nameFont, Rgb(255, 220, 160),
                   Qt::AlignLeft | Qt::AlignVCenter);
    }
    BoxBlur(glow, 6);
    p.begin(&img);
    Prepare(p);
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.drawImage(0, 0, glow);
    // Without this reset the sharp lettering would also be added to the picture and lose its own
    // colour.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    DrawTextIn(p, nameBox, U("Velmora"), nameFont, Rgb(246, 236, 212),
               Qt::AlignLeft | Qt::AlignVCenter);
    p.fillRect(QRectF(48, 184, 330, 1.5), Rgb(200, 180, 140, 180));
    DrawTextIn(p, QRectF(48, 192, 330, 34), U("― 四つの夜の物語 ―"), Font(kMincho, 24),
               Rgb(220, 210, 190), Qt::AlignLeft | Qt::AlignVCenter);
    p.end();
    Grain(img, 1113, 4);
    return img;
}

}  // namespace backgrounds
