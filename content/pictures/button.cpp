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
#include <QString>

#include <vector>

#include "content/kit/colour.h"
#include "content/kit/fonts.h"
#include "content/kit/paint.h"

namespace pictures {

using namespace kit;

namespace {

// The advance button: a night scene on a small card, the word "next" at its lower
// right. Only about the left 77 x 96 pixels of a frame are seen on the button, so
// the card keeps inside columns 2..73 and rows 7..96.
const QRectF kCard(2, 7, 72, 90);

QImage PaintAdvanceCard() {
    QImage image(84, 105, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath card;
    card.addRoundedRect(kCard, 6, 6);
    p.setClipPath(card);

    // Sky: deep indigo above, a faint violet glow where the hills meet it.
    QLinearGradient sky(0, kCard.top(), 0, kCard.bottom());
    sky.setColorAt(0.00, Rgb(18, 28, 80));
    sky.setColorAt(0.40, Rgb(42, 60, 142));
    sky.setColorAt(0.66, Rgb(88, 94, 178));
    sky.setColorAt(0.76, Rgb(160, 122, 182));
    sky.setColorAt(1.00, Rgb(40, 30, 66));
    p.fillPath(card, sky);

    const QPointF moon(24, 30);
    QRadialGradient halo(moon, 34);
    halo.setColorAt(0.0, Rgb(255, 238, 190, 160));
    halo.setColorAt(0.35, Rgb(196, 190, 236, 70));
    halo.setColorAt(1.0, Rgb(120, 120, 200, 0));
    p.fillRect(kCard, halo);

    // Stars, a few bright and most faint; one glints.
    struct Star {
        double x, y, r;
        int alpha;
    };
    const Star stars[] = {{50, 15, 1.0, 235},  {64, 27, 0.8, 200}, {43, 39, 0.6, 150},
                          {68, 13, 0.6, 170},  {58, 46, 0.6, 130}, {10, 54, 0.55, 120},
                          {38, 19, 0.5, 140},  {70, 41, 0.5, 120}, {8, 14, 0.55, 150},
                          {31, 49, 0.45, 110}, {61, 59, 0.45, 90}};
    p.setPen(Qt::NoPen);
    for (const Star& s : stars) {
        p.setBrush(Rgb(232, 236, 255, s.alpha));
        p.drawEllipse(QPointF(s.x, s.y), s.r, s.r);
    }
    p.setPen(QPen(Rgb(220, 228, 255, 120), 0.6));
    p.drawLine(QPointF(50, 11.5), QPointF(50, 18.5));
    p.drawLine(QPointF(46.5, 15), QPointF(53.5, 15));
    p.setPen(Qt::NoPen);

    QRadialGradient moonFill(moon + QPointF(-4, 4), 15);
    moonFill.setColorAt(0.0, Rgb(255, 251, 232));
    moonFill.setColorAt(1.0, Rgb(236, 208, 140));
    p.fillPath(Crescent(moon, 11, QPointF(5.5, -4.5), 10), moonFill);

    // A thin veil of cloud across the moon's lower horn.
    QLinearGradient veil(6, 0, 62, 0);
    veil.setColorAt(0.0, Rgb(150, 140, 200, 0));
    veil.setColorAt(0.4, Rgb(150, 140, 200, 80));
    veil.setColorAt(1.0, Rgb(150, 140, 200, 0));
    QPainterPath cloud;
    cloud.addEllipse(QRectF(6, 38, 56, 6));
    cloud.addEllipse(QRectF(20, 35.5, 26, 5));
    p.fillPath(cloud.simplified(), veil);

    // Far hills with a lone house whose window is still lit.
    QPainterPath hills;
    hills.moveTo(0, 78);
    hills.quadTo(20, 69, 40, 75);
    hills.quadTo(58, 80, 76, 71);
    hills.lineTo(76, 100);
    hills.lineTo(0, 100);
    p.fillPath(hills, Rgb(26, 22, 52));

    const QPointF window(15.5, 71.5);
    QRadialGradient lamp(window, 9);
    lamp.setColorAt(0.0, Rgb(255, 190, 96, 120));
    lamp.setColorAt(1.0, Rgb(255, 170, 80, 0));
    p.fillRect(QRectF(4, 60, 24, 24), lamp);
    QPainterPath house;
    house.addRect(QRectF(9, 66, 13, 11));
    house.moveTo(6.5, 67);
    house.lineTo(15.5, 58.5);
    house.lineTo(24.5, 67);
    house.closeSubpath();
    house.addRect(QRectF(19, 59.5, 2.5, 5));
    p.fillPath(house.simplified(), Rgb(13, 12, 30));
    p.fillRect(QRectF(14, 70, 3, 3), Rgb(255, 204, 112));

    // Two firs on the far rise to the right.
    for (const QPointF top : {QPointF(57, 61), QPointF(64.5, 57.5)}) {
        QPainterPath fir;
        fir.moveTo(top);
        fir.lineTo(top + QPointF(4.5, 16));
        fir.lineTo(top + QPointF(-4.5, 16));
        fir.closeSubpath();
        p.fillPath(fir, Rgb(20, 18, 44));
    }

    QPainterPath ground;
    ground.moveTo(0, 87);
    ground.quadTo(34, 79, 76, 86);
    ground.lineTo(76, 100);
    ground.lineTo(0, 100);
    QLinearGradient earth(0, 80, 0, 97);
    earth.setColorAt(0.0, Rgb(16, 14, 34));
    earth.setColorAt(1.0, Rgb(6, 6, 16));
    p.fillPath(ground, earth);

    // "Next", in a brush-like face, pale gold with a dark rim so it reads on the hills.
    QPainterPath word = TextPath(QString::fromUtf8("次へ"), Font(kMincho, 21));
    const QRectF bounds = word.boundingRect();
    word.translate(71 - bounds.right(), 94 - bounds.bottom());
    p.strokePath(word,
                 QPen(Rgb(255, 200, 120, 50), 5.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(word, QPen(Rgb(4, 4, 16, 235), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient ink(0, 74, 0, 95);
    ink.setColorAt(0.0, Rgb(255, 248, 222));
    ink.setColorAt(1.0, Rgb(244, 204, 118));
    p.fillPath(word, ink);
    p.strokePath(word, QPen(QBrush(ink), 0.5));  // a touch heavier than the bare face

    // Gilt edge, lit from above, with a dark inner line that sets the picture off.
    p.setClipping(false);
    QLinearGradient gilt(0, kCard.top(), 0, kCard.bottom());
    gilt.setColorAt(0.0, Rgb(244, 216, 138));
    gilt.setColorAt(0.5, Rgb(196, 150, 66));
    gilt.setColorAt(1.0, Rgb(132, 92, 34));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(gilt), 1.4));
    p.drawRoundedRect(kCard.adjusted(0.7, 0.7, -0.7, -0.7), 5.5, 5.5);
    p.setPen(QPen(Rgb(6, 6, 20, 170), 0.8));
    p.drawRoundedRect(kCard.adjusted(1.9, 1.9, -1.9, -1.9), 4.5, 4.5);
    return image;
}

}  // namespace

// Four frames: the card, then dimmer and greyer copies (the right half of the
// strip is the disabled look).
Indexed MakeAdvanceStrip(QImage& preview) {
    const QImage card = PaintAdvanceCard();
    std::vector<Colour> cardColours;
    std::vector<bool> cardCovered;
    Unpack(card, cardColours, cardCovered);

    struct Shade {
        float brightness, grey;
    };
    const Shade shades[4] = {{1.0f, 0.0f}, {0.72f, 0.15f}, {0.52f, 0.35f}, {0.36f, 0.5f}};
    const int frameW = 84, frameH = 105, width = 4 * frameW;

    std::vector<Colour> colours(static_cast<size_t>(width) * frameH);
    std::vector<bool> inside(colours.size(), false);
    std::vector<Colour> covered;
    for (int f = 0; f < 4; ++f) {
        for (int y = 0; y < frameH; ++y) {
            for (int x = 0; x < frameW; ++x) {
                const size_t from = static_cast<size_t>(y) * frameW + x;
                const size_t to = static_cast<size_t>(y) * width + f * frameW + x;
                if (!cardCovered[from]) {
                    continue;
                }
                const Colour c = cardColours[from];
                const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
                const Shade s = shades[f];
                colours[to] = {(c.r + (luma - c.r) * s.grey) * s.brightness,
                               (c.g + (luma - c.g) * s.grey) * s.brightness,
                               (c.b + (luma - c.b) * s.grey) * s.brightness};
                inside[to] = true;
                covered.push_back(colours[to]);
            }
        }
    }

    // Entry 0 is the transparent colour; the picture itself never uses it.
    Indexed strip{width, frameH, 8, {kGlyphTransparent}, {}};
    const Palette rest = AdaptivePalette(covered, 235, {kGlyphTransparent});
    strip.palette.insert(strip.palette.end(), rest.begin(), rest.end());
    strip.pixels = MapToPalette(colours, width, frameH, inside, strip.palette, 1, 0, 0.5f);

    preview = QImage(card);
    return strip;
}

// The advance button as the player sees it: the glyph's left (or right) half at
// the left of the face inside a 2-pixel bevel, centred vertically, with the
// transparent colour shown as the face.
QImage MockButton(const Indexed& strip, bool enabled) {
    const QColor face(240, 240, 240);
    QImage button(81, 100, QImage::Format_RGB32);
    button.fill(face);
    QPainter p(&button);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 0, 79, 0);
    p.drawLine(0, 0, 0, 98);
    p.setPen(QColor(105, 105, 105));
    p.drawLine(0, 99, 80, 99);
    p.drawLine(80, 0, 80, 99);
    p.setPen(QColor(160, 160, 160));
    p.drawLine(1, 98, 79, 98);
    p.drawLine(79, 1, 79, 98);
    p.setClipRect(QRect(2, 2, 77, 96));
    const int originY = (100 - strip.height) / 2;
    const int firstColumn = enabled ? 0 : strip.width / 2;
    for (int y = 0; y < strip.height; ++y) {
        for (int x = 0; x < strip.width / 2; ++x) {
            const Rgb8 c = strip.At(firstColumn + x, y);
            p.setPen(c == kGlyphTransparent ? face : QColor(c.r, c.g, c.b));
            p.drawPoint(2 + x, originY + y);
        }
    }
    return button;
}

}  // namespace pictures
