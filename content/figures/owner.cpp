// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/figures/figures.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "content/figures/drawing.h"
#include "content/kit/colour.h"
#include "content/kit/paint.h"

namespace figures {

using namespace kit;

// Figure 3: the old bookshop owner. Slightly bent, round glasses, a knitted
// cardigan, an old book held in both hands.
QImage FigureOwner(Mood mood) {
    QImage img = NewFigureCanvas();
    QPainter p(&img);
    Prepare(p);
    p.translate(-6, 0);
    const QColor cardigan = Rgb(104, 96, 64);
    const QColor shirt = Rgb(222, 214, 192);
    const QColor skin = Rgb(226, 190, 164);
    const QColor grey = Rgb(196, 194, 188);

    // Rounded shoulders and a back that bends forward: the head sits low.
    QPainterPath body;
    body.moveTo(376, 296);
    body.cubicTo(350, 300, 326, 316, 318, 340);
    body.cubicTo(310, 362, 310, 400, 312, 440);
    body.cubicTo(314, 500, 312, 560, 310, 640);
    body.lineTo(490, 640);
    body.cubicTo(488, 560, 486, 500, 488, 440);
    body.cubicTo(490, 400, 490, 362, 482, 340);
    body.cubicTo(474, 316, 450, 300, 424, 296);
    body.closeSubpath();
    Part(p, body, cardigan, 0.25);
    // Knitted ribs.
    p.save();
    p.setClipPath(body);
    for (int x = 312; x < 490; x += 6) {
        Line(p, {double(x), 300}, {double(x) + 2, 640}, WithAlpha(Scaled(cardigan, 0.7), 0.35),
             1.2);
    }
    p.restore();
    // The shirt and tie in the V of the cardigan.
    QPainterPath vee = Polygon({{378, 298}, {422, 298}, {406, 400}, {394, 400}});
    Part(p, vee, shirt, 0.15);
    QPainterPath tie = Polygon({{396, 304}, {404, 304}, {407, 360}, {400, 392}, {393, 360}});
    Part(p, tie, Rgb(96, 40, 40), 0.2);
    QPainterPath collarL = Polygon({{378, 296}, {398, 302}, {390, 318}});
    Part(p, collarL, shirt, 0.1);
    Part(p, Mirrored(collarL), Scaled(shirt, 0.9), 0.1);
    // Cardigan edges with buttons.
    Stroke(p, Curve({376, 300}, {384, 340}, {392, 380}, {396, 404}), Scaled(cardigan, 1.25), 4);
    Stroke(p, Curve({424, 300}, {416, 340}, {408, 380}, {404, 404}), Scaled(cardigan, 0.85), 4);
    Stroke(p, Curve({398, 404}, {399, 480}, {400, 560}, {400, 640}), Scaled(cardigan, 0.6), 3);
    for (int i = 0; i < 4; ++i) {
        double y = 412 + i * 36;
        p.setBrush(Rgb(66, 50, 36));
        p.drawEllipse(QPointF(404, y), 4.2, 4.2);
        p.setBrush(Rgb(120, 96, 70));
        p.drawEllipse(QPointF(403, y - 1), 1.5, 1.5);
    }

    // The book, held at the waist.
    QPainterPath book = Polygon({{352, 420}, {446, 414}, {450, 474}, {356, 480}});
    Part(p, book, Rgb(112, 42, 38), 0.25);
    QPainterPath pages = Polygon({{356, 480}, {450, 474}, {451, 480}, {358, 486}});
    Part(p, pages, Rgb(214, 200, 168), 0.1);
    Stroke(p, Curve({364, 428}, {390, 426}, {420, 424}, {440, 422}), Rgb(190, 156, 90), 1.4);
    Stroke(p, Curve({366, 470}, {392, 468}, {420, 466}, {442, 464}), Rgb(190, 156, 90), 1.4);
    p.setBrush(Rgb(180, 146, 82));
    p.drawRect(QRectF(388, 440, 24, 12));

    // Arms bent to hold it: sleeves over the sides of the body.
    QPainterPath sleeve;
    sleeve.moveTo(320, 336);
    sleeve.cubicTo(310, 360, 308, 400, 312, 440);
    sleeve.cubicTo(316, 464, 332, 472, 354, 468);
    sleeve.lineTo(366, 440);
    sleeve.cubicTo(350, 440, 344, 430, 344, 410);
    sleeve.cubicTo(346, 380, 346, 350, 320, 336);
    sleeve.closeSubpath();
    Part(p, sleeve, Scaled(cardigan, 1.05), 0.3);
    Part(p, Mirrored(sleeve), Scaled(cardigan, 0.85), 0.3);
    for (bool left : {true, false}) {
        QPainterPath hand;
        hand.moveTo(350, 440);
        hand.cubicTo(358, 434, 368, 436, 369, 446);
        hand.cubicTo(370, 458, 364, 466, 354, 466);
        hand.closeSubpath();
        Part(p, left ? hand : Mirrored(hand), left ? skin : Scaled(skin, 0.9), 0.15);
        QPainterPath knuckles = Curve({360, 442}, {362, 448}, {363, 454}, {361, 460});
        Stroke(p, left ? knuckles : Mirrored(knuckles), Scaled(skin, 0.75), 1.2);
        QPainterPath cuff = Polygon({{340, 444}, {356, 436}, {360, 468}, {344, 474}});
        Part(p, left ? cuff : Mirrored(cuff), Scaled(cardigan, 0.78));
    }
    // His cane, its crook hooked over his left forearm.
    {
        const QColor wood = Rgb(118, 78, 46);
        QPainterPath cane;
        cane.moveTo(446, 462);
        cane.cubicTo(444, 446, 462, 440, 468, 452);
        cane.lineTo(486, 640);
        Stroke(p, cane, wood, 8);
        Stroke(p, Curve({449, 456}, {452, 448}, {460, 446}, {465, 452}), Scaled(wood, 1.5), 1.4);
        Line(p, {470, 470}, {487, 636}, Scaled(wood, 1.4), 1.2);
    }

    // Head bowed forward, low between the shoulders.
    QPainterPath neck = Polygon({{386, 270}, {414, 270}, {416, 300}, {384, 300}});
    Part(p, neck, Scaled(skin, 0.88));
    QPainterPath ears = Ellipse({366, 252}, 6, 10).united(Ellipse({434, 252}, 6, 10));
    Part(p, ears, Scaled(skin, 0.92));
    QPainterPath head;
    head.moveTo(400, 292);
    head.cubicTo(382, 292, 370, 276, 369, 252);
    head.cubicTo(368, 228, 380, 212, 400, 212);
    head.cubicTo(420, 212, 432, 228, 431, 252);
    head.cubicTo(430, 276, 418, 292, 400, 292);
    Part(p, head, skin, 0.1);
    ShadeWithin(p, head, Ellipse({438, 260}, 18, 44), Rgb(190, 150, 128, 120));
    // A shine on the bald crown; white hair at the sides and back.
    ShadeWithin(p, head, Ellipse({392, 220}, 14, 6), Rgb(250, 226, 206, 160));
    for (double s : {1.0, -1.0}) {
        QPainterPath side;
        side.moveTo(400 - s * 30, 226);
        side.cubicTo(400 - s * 36, 236, 400 - s * 36, 256, 400 - s * 31, 270);
        side.cubicTo(400 - s * 28, 258, 400 - s * 28, 244, 400 - s * 25, 232);
        side.closeSubpath();
        Part(p, side, s > 0 ? grey : Scaled(grey, 0.85), 0.15);
    }
    // Wrinkles, bushy brows, a moustache.
    Stroke(p, Curve({384, 226}, {392, 224}, {408, 224}, {416, 226}), Scaled(skin, 0.8), 1);
    Stroke(p, Curve({387, 231}, {394, 229}, {406, 229}, {413, 231}), Scaled(skin, 0.82), 1);
    Stroke(p, Curve({378, 240}, {383, 236}, {390, 236}, {394, 239}), grey, 3);
    Stroke(p, Curve({406, 239}, {410, 236}, {417, 236}, {422, 240}), Scaled(grey, 0.9), 3);
    for (double x : {387.0, 413.0}) {
        Stroke(p, Curve({x - 5, 248}, {x - 2, 246}, {x + 2, 246}, {x + 5, 248}), Rgb(60, 44, 40),
               1.8);
        Stroke(p, Curve({x - 5, 253}, {x - 2, 254.5}, {x + 2, 254.5}, {x + 5, 253}),
               Scaled(skin, 0.78), 1);
    }
    Stroke(p, Curve({402, 248}, {404, 256}, {404, 262}, {400, 264}), Scaled(skin, 0.78), 1.4);
    QPainterPath moustache;
    moustache.moveTo(400, 268);
    moustache.cubicTo(392, 264, 384, 266, 380, 274);
    moustache.cubicTo(388, 272, 394, 274, 400, 273);
    moustache.cubicTo(406, 274, 412, 272, 420, 274);
    moustache.cubicTo(416, 266, 408, 264, 400, 268);
    Part(p, moustache, grey, 0.2);
    Stroke(p, Curve({392, 280}, {396, 281}, {404, 281}, {408, 280}), Rgb(160, 110, 100), 1.4);
    Expression(p, mood, {387, 249}, {413, 249}, {400, 280.5}, skin, Rgb(60, 44, 40), 0.9,
               Rgb(60, 44, 40));
    // Round glasses with a glint of light on the lenses.
    const QColor frame = Rgb(176, 146, 88);
    for (double x : {386.0, 414.0}) {
        p.setBrush(Rgb(230, 236, 246, 50));
        p.drawEllipse(QPointF(x, 250), 11, 10);
        Stroke(p, Ellipse({x, 250}, 11, 10), frame, 1.6);
        Stroke(p, Curve({x - 6, 244}, {x - 4, 242}, {x - 1, 241}, {x + 2, 241}),
               Rgb(255, 255, 255, 200), 1.4);
    }
    Stroke(p, Curve({397, 249}, {399, 247}, {401, 247}, {403, 249}), frame, 1.4);
    Line(p, {375, 248}, {367, 246}, frame, 1.4);
    Line(p, {425, 248}, {433, 246}, frame, 1.4);
    p.end();
    return img;
}

}  // namespace figures
