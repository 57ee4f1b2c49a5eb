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

// Figure 2: the woman in the black coat. Long dark hair, a long dark navy
// coat with a high collar and a belt; she stands a little to the right.
QImage FigureWoman(Mood mood) {
    QImage img = NewFigureCanvas();
    QPainter p(&img);
    Prepare(p);
    p.translate(70, -14);
    const QColor hair = Rgb(30, 30, 52);
    const QColor coat = Rgb(34, 40, 74);
    const QColor skin = Rgb(238, 226, 228);
    const QColor sheen = Rgb(92, 98, 150, 170);

    QPainterPath backHair;
    backHair.moveTo(400, 176);
    backHair.cubicTo(368, 176, 350, 198, 350, 232);
    backHair.cubicTo(350, 290, 340, 360, 334, 440);
    backHair.quadTo(344, 452, 350, 444);
    backHair.quadTo(358, 458, 366, 446);
    backHair.lineTo(434, 446);
    backHair.quadTo(442, 458, 450, 444);
    backHair.quadTo(456, 452, 466, 440);
    backHair.cubicTo(460, 360, 450, 290, 450, 232);
    backHair.cubicTo(450, 198, 432, 176, 400, 176);
    Part(p, backHair, Scaled(hair, 0.8), 0.2);

    QPainterPath body;
    body.moveTo(380, 300);
    body.cubicTo(360, 304, 342, 310, 334, 322);
    body.cubicTo(324, 338, 322, 370, 324, 400);
    body.cubicTo(326, 420, 336, 436, 338, 450);
    body.cubicTo(336, 520, 326, 580, 316, 640);
    body.lineTo(484, 640);
    body.cubicTo(474, 580, 464, 520, 462, 450);
    body.cubicTo(464, 436, 474, 420, 476, 400);
    body.cubicTo(478, 370, 476, 338, 466, 322);
    body.cubicTo(458, 310, 440, 304, 420, 300);
    body.closeSubpath();
    Part(p, body, coat, 0.3);
    // Long folds of the skirt of the coat, the belt and its buckle.
    for (double x : {360.0, 384.0, 420.0, 444.0}) {
        Stroke(p,
               Curve({x + (x - 400) * 0.05, 452}, {x, 520}, {x + (x - 400) * 0.2, 580},
                     {x + (x - 400) * 0.3, 640}),
               Scaled(coat, 0.62), 2);
    }
    Stroke(p, Curve({404, 318}, {414, 380}, {412, 450}, {414, 640}), Scaled(coat, 0.5), 1.8);
    QPainterPath belt;
    belt.moveTo(334, 432);
    belt.cubicTo(370, 440, 430, 440, 466, 432);
    belt.lineTo(464, 446);
    belt.cubicTo(430, 454, 370, 454, 336, 446);
    belt.closeSubpath();
    Part(p, belt, Scaled(coat, 0.72));
    p.setBrush(Rgb(124, 128, 156));
    p.drawRoundedRect(QRectF(398, 436, 18, 14), 2, 2);
    p.setBrush(Scaled(coat, 0.72));
    p.drawRect(QRectF(402, 440, 10, 6));
    // Two rows of buttons.
    for (int i = 0; i < 3; ++i) {
        for (double x : {388.0, 426.0}) {
            p.setBrush(Rgb(96, 100, 132));
            p.drawEllipse(QPointF(x, 348 + i * 30), 3.4, 3.4);
            p.setBrush(Rgb(150, 156, 186));
            p.drawEllipse(QPointF(x - 0.8, 347 + i * 30), 1.3, 1.3);
        }
    }
    // Sleeves, and the pale hands below them.
    QPainterPath sleeve;
    sleeve.moveTo(336, 322);
    sleeve.cubicTo(324, 340, 320, 380, 322, 420);
    sleeve.cubicTo(324, 450, 326, 480, 330, 506);
    sleeve.lineTo(354, 504);
    sleeve.cubicTo(354, 470, 354, 420, 356, 380);
    sleeve.cubicTo(356, 352, 352, 332, 336, 322);
    sleeve.closeSubpath();
    for (bool left : {true, false}) {
        QPainterPath hand = Ellipse({342, 514}, 10, 14);
        if (!left)
            hand = Mirrored(hand);
        Part(p, hand, Scaled(skin, 0.9), 0.15);
        Part(p, left ? sleeve : Mirrored(sleeve), Scaled(coat, left ? 1.05 : 0.88), 0.3);
        QPainterPath cuff = Polygon({{328, 494}, {355, 492}, {355, 506}, {330, 508}});
        Part(p, left ? cuff : Mirrored(cuff), Scaled(coat, 0.7));
    }
    // The high collar, open at the throat.
    QPainterPath neck = Polygon({{390, 262}, {410, 262}, {411, 300}, {389, 300}});
    Part(p, neck, Scaled(skin, 0.9));
    ShadeWithin(p, neck, Ellipse({400, 268}, 14, 10), Rgb(190, 170, 186, 220));
    QPainterPath collar;
    collar.moveTo(370, 282);
    collar.cubicTo(376, 290, 390, 306, 400, 318);
    collar.cubicTo(410, 306, 424, 290, 430, 282);
    collar.cubicTo(446, 290, 454, 306, 458, 320);
    collar.cubicTo(440, 332, 420, 330, 400, 340);
    collar.cubicTo(380, 330, 360, 332, 342, 320);
    collar.cubicTo(346, 306, 354, 290, 370, 282);
    collar.closeSubpath();
    Part(p, collar, Scaled(coat, 1.12), 0.35);
    Stroke(p, Curve({372, 286}, {384, 300}, {394, 312}, {400, 318}), Scaled(coat, 0.55), 1.4);
    Stroke(p, Curve({428, 286}, {416, 300}, {406, 312}, {400, 318}), Scaled(coat, 0.55), 1.4);

    // Face: narrower and paler, eyes half-lowered.
    QPainterPath face;
    face.moveTo(400, 272);
    face.cubicTo(386, 271, 374, 258, 373, 234);
    face.cubicTo(372, 210, 384, 196, 400, 196);
    face.cubicTo(416, 196, 428, 210, 427, 234);
    face.cubicTo(426, 258, 414, 271, 400, 272);
    Part(p, face, skin, 0.07);
    ShadeWithin(p, face, Ellipse({434, 236}, 16, 40), Rgb(196, 180, 200, 120));
    Eye(p, {387, 238}, 0.95, Rgb(92, 78, 122), Rgb(26, 22, 40), 1.2);
    Eye(p, {413, 238}, 0.95, Rgb(92, 78, 122), Rgb(26, 22, 40), 1.2);
    // Heavy lids: the upper part of each eye in shadow.
    for (double x : {387.0, 413.0}) {
        QPainterPath lid = Ellipse({x, 232.5}, 6.5, 3.2);
        p.setBrush(Rgb(206, 190, 206, 200));
        p.drawPath(lid);
        Stroke(p, Curve({x - 6.5, 234}, {x - 3, 232}, {x + 3, 232}, {x + 6.8, 233.5}),
               Rgb(26, 22, 40), 1.8);
    }
    Stroke(p, Curve({379, 226}, {383, 223.5}, {389, 223}, {394, 224}), Rgb(40, 36, 60), 1.3);
    Stroke(p, Curve({406, 224}, {411, 223}, {417, 223.5}, {421, 226}), Rgb(40, 36, 60), 1.3);
    Line(p, {401, 246}, {400, 251}, Rgb(196, 176, 184), 1.3);
    QPainterPath lips;
    lips.moveTo(394, 259);
    lips.cubicTo(397, 257.5, 403, 257.5, 406, 259);
    lips.cubicTo(403, 262, 397, 262, 394, 259);
    p.setBrush(Rgb(164, 82, 100));
    p.drawPath(lips);
    Expression(p, mood, {387, 238}, {413, 238}, {400, 259.5}, skin, Rgb(26, 22, 40), 0.95,
               Rgb(92, 78, 122));

    // Hair in front: locks over the shoulders onto the coat, and a long
    // fringe swept to one side.
    QPainterPath lockL;
    lockL.moveTo(358, 214);
    lockL.cubicTo(350, 270, 352, 330, 362, 420);
    lockL.quadTo(368, 428, 372, 418);
    lockL.cubicTo(372, 340, 370, 280, 378, 232);
    lockL.closeSubpath();
    QPainterPath lockR;
    lockR.moveTo(442, 214);
    lockR.cubicTo(450, 260, 452, 300, 448, 344);
    lockR.quadTo(440, 352, 436, 340);
    lockR.cubicTo(434, 300, 428, 260, 422, 230);
    lockR.closeSubpath();
    Part(p, lockL, hair, 0.3);
    Part(p, lockR, Scaled(hair, 0.85), 0.3);
    QPainterPath fringe;
    fringe.moveTo(358, 236);
    fringe.cubicTo(354, 200, 376, 184, 402, 184);
    fringe.cubicTo(428, 184, 446, 200, 444, 240);
    fringe.cubicTo(438, 228, 430, 220, 422, 216);
    fringe.quadTo(418, 232, 424, 246);
    fringe.cubicTo(412, 234, 402, 222, 396, 214);
    fringe.cubicTo(386, 218, 374, 224, 366, 236);
    fringe.quadTo(364, 226, 358, 236);
    fringe.closeSubpath();
    Part(p, fringe, hair, 0.3);
    Stroke(p, Curve({376, 196}, {386, 189}, {404, 188}, {418, 192}), sheen, 2.2);
    Stroke(p, Curve({356, 280}, {354, 320}, {356, 360}, {362, 400}), sheen, 1.4);
    Stroke(p, Curve({444, 270}, {446, 300}, {446, 320}, {444, 338}), WithAlpha(sheen, 0.4), 1.2);
    Stroke(p, Curve({398, 200}, {408, 206}, {416, 216}, {420, 230}), Scaled(hair, 1.5), 1.1);
    p.end();
    return img;
}

}  // namespace figures
