// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/figures/figures.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "content/figures/drawing.h"
#include "content/kit/colour.h"
#include "content/kit/paint.h"

namespace figures {

using namespace kit;

// Figure 1: the childhood friend. Shoulder-length hair, a duffle coat, a
// striped scarf, hands in her pockets; in the café, a sweater and an apron.
QImage FigureFriend(Mood mood, Dress dress, bool hairClip) {
    QImage img = NewFigureCanvas();
    QPainter p(&img);
    Prepare(p);
    const QColor hair = Rgb(80, 52, 46);
    const QColor coat = Rgb(122, 46, 58);
    const QColor skin = Rgb(246, 220, 204);
    const QColor scarf = Rgb(230, 222, 204);
    const QColor stripe = Rgb(178, 54, 56);

    QPainterPath backHair;
    backHair.moveTo(400, 182);
    backHair.cubicTo(371, 182, 354, 201, 353, 233);
    backHair.cubicTo(352, 264, 350, 292, 342, 318);
    backHair.quadTo(350, 324, 358, 318);
    backHair.quadTo(366, 326, 376, 318);
    backHair.lineTo(424, 318);
    backHair.quadTo(434, 326, 442, 318);
    backHair.quadTo(450, 324, 458, 318);
    backHair.cubicTo(450, 292, 448, 264, 447, 233);
    backHair.cubicTo(446, 201, 429, 182, 400, 182);
    Part(p, backHair, Scaled(hair, 0.78));

    if (dress == Dress::Apron) {
        // A long skirt, the sweater, then the apron over both.
        const QColor knit = Rgb(212, 194, 160), skirt = Rgb(58, 60, 84), apron = Rgb(112, 84, 62);
        QPainterPath skirtPath = Polygon({{330, 450}, {470, 450}, {494, 640}, {306, 640}});
        Part(p, skirtPath, skirt, 0.22);
        QPainterPath sweater;
        sweater.moveTo(376, 294);
        sweater.cubicTo(352, 298, 334, 306, 326, 322);
        sweater.cubicTo(316, 344, 318, 400, 326, 470);
        sweater.lineTo(474, 470);
        sweater.cubicTo(482, 400, 484, 344, 474, 322);
        sweater.cubicTo(466, 306, 448, 298, 424, 294);
        sweater.closeSubpath();
        Part(p, sweater, knit, 0.2);
        p.save();
        p.setClipPath(sweater);
        for (int x = 326; x < 476; x += 7)
            Line(p, {double(x), 296}, {double(x) + 1, 470}, WithAlpha(Scaled(knit, 0.8), 0.4), 1.2);
        p.restore();
        QPainterPath sleeve;
        sleeve.moveTo(328, 320);
        sleeve.cubicTo(314, 344, 308, 400, 310, 470);
        sleeve.lineTo(336, 474);
        sleeve.cubicTo(338, 420, 344, 370, 352, 338);
        sleeve.closeSubpath();
        Part(p, sleeve, Scaled(knit, 1.05), 0.25);
        Part(p, Mirrored(sleeve), Scaled(knit, 0.88), 0.25);
        for (bool left : {true, false}) {
            QPainterPath cuff = Polygon({{309, 462}, {337, 466}, {336, 478}, {309, 474}});
            Part(p, left ? cuff : Mirrored(cuff), Scaled(knit, 0.8));
            QPainterPath hand = Ellipse({322, 488}, 10, 13);
            Part(p, left ? hand : Mirrored(hand), left ? skin : Scaled(skin, 0.9), 0.15);
        }
        QPainterPath bib = Polygon({{372, 334}, {428, 334}, {434, 436}, {366, 436}});
        QPainterPath front = Polygon({{352, 440}, {448, 440}, {462, 640}, {338, 640}});
        Part(p, bib, apron, 0.2);
        Part(p, front, apron, 0.2);
        Part(p, Polygon({{346, 428}, {454, 428}, {456, 444}, {344, 444}}), Scaled(apron, 0.8), 0.2);
        Stroke(p, Curve({380, 444}, {374, 470}, {370, 490}, {368, 504}), Scaled(apron, 0.7), 3);
        Stroke(p, Curve({420, 444}, {426, 470}, {430, 490}, {432, 504}), Scaled(apron, 0.7), 3);
        Part(p, Polygon({{370, 500}, {430, 500}, {428, 540}, {372, 540}}), Scaled(apron, 0.9), 0.2);
        Stroke(p, Curve({372, 336}, {370, 320}, {372, 306}, {378, 298}), Scaled(apron, 0.9), 4);
        Stroke(p, Curve({428, 336}, {430, 320}, {428, 306}, {422, 298}), Scaled(apron, 0.8), 4);
    } else {
        // The coat: narrower at the waist, flaring to the hem.
        QPainterPath body;
        body.moveTo(374, 296);
        body.cubicTo(352, 300, 332, 308, 322, 322);
        body.cubicTo(310, 340, 305, 372, 306, 410);
        body.cubicTo(307, 450, 306, 500, 298, 640);
        body.lineTo(502, 640);
        body.cubicTo(494, 500, 493, 450, 494, 410);
        body.cubicTo(495, 372, 490, 340, 478, 322);
        body.cubicTo(468, 308, 448, 300, 426, 296);
        body.closeSubpath();
        Part(p, body, coat, 0.22);
        // Folds and the front opening.
        Stroke(p, Curve({376, 420}, {372, 480}, {366, 560}, {362, 640}), Scaled(coat, 0.78), 2.2);
        Stroke(p, Curve({424, 420}, {430, 480}, {436, 560}, {440, 640}), Scaled(coat, 0.74), 2.2);
        Stroke(p, Curve({401, 310}, {402, 420}, {401, 520}, {402, 640}), Scaled(coat, 0.55), 1.8);

        // Sleeves: the arms come down the sides, the hands into the pockets.
        QPainterPath sleeve;
        sleeve.moveTo(323, 322);
        sleeve.cubicTo(311, 342, 305, 376, 306, 412);
        sleeve.cubicTo(307, 440, 310, 466, 322, 492);
        sleeve.lineTo(356, 484);
        sleeve.cubicTo(350, 456, 348, 420, 350, 384);
        sleeve.cubicTo(351, 360, 346, 336, 323, 322);
        sleeve.closeSubpath();
        Part(p, sleeve, Scaled(coat, 1.08), 0.28);
        Part(p, Mirrored(sleeve), Scaled(coat, 0.9), 0.28);
        Stroke(p, Curve({318, 430}, {326, 436}, {336, 438}, {346, 436}), Scaled(coat, 0.75), 1.6);
        Stroke(p, Curve({482, 430}, {474, 436}, {464, 438}, {454, 436}), Scaled(coat, 0.6), 1.6);
        QPainterPath cuff = Polygon({{319, 484}, {355, 476}, {358, 488}, {323, 496}});
        Part(p, cuff, Scaled(coat, 0.85));
        Part(p, Mirrored(cuff), Scaled(coat, 0.7));
        QPainterPath flap = Polygon({{316, 490}, {362, 480}, {364, 492}, {320, 502}});
        Part(p, flap, Scaled(coat, 0.72));
        Part(p, Mirrored(flap), Scaled(coat, 0.6));

        // Toggles with their cord loops.
        for (int i = 0; i < 4; ++i) {
            double y = 350 + i * 42;
            const QColor cord = Rgb(64, 42, 38);
            Stroke(p, Curve({390, y - 2}, {384, y - 4}, {384, y + 4}, {392, y + 3}), cord, 1.6);
            Stroke(p, Curve({410, y - 2}, {416, y - 4}, {416, y + 4}, {408, y + 3}), cord, 1.6);
            p.setBrush(Rgb(216, 192, 152));
            p.drawRoundedRect(QRectF(389, y - 3, 22, 6), 3, 3);
            p.setBrush(Rgb(160, 132, 96));
            p.drawRoundedRect(QRectF(389, y + 1, 22, 2), 1, 1);
        }
        // The hood gathered behind the neck.
        QPainterPath hood;
        hood.moveTo(354, 312);
        hood.cubicTo(364, 292, 436, 292, 446, 312);
        hood.cubicTo(430, 324, 370, 324, 354, 312);
        Part(p, hood, Scaled(coat, 0.7));
    }

    // Neck with the shadow of the chin.
    QPainterPath neck = Polygon({{389, 258}, {411, 258}, {412, 292}, {388, 292}});
    Part(p, neck, Scaled(skin, 0.92));
    ShadeWithin(p, neck, Ellipse({400, 266}, 16, 9), Rgb(206, 160, 150, 210));

    if (dress == Dress::Apron) {
        // The sweater's round neck.
        QPainterPath collar;
        collar.moveTo(378, 290);
        collar.cubicTo(386, 302, 414, 302, 422, 290);
        collar.lineTo(428, 296);
        collar.cubicTo(416, 312, 384, 312, 372, 296);
        collar.closeSubpath();
        Part(p, collar, Rgb(196, 176, 142), 0.15);
    } else {
        // Scarf: a thick wrap and one end hanging down the front.
        QPainterPath end = Polygon({{372, 300}, {404, 304}, {400, 408}, {366, 404}});
        Part(p, end, Scaled(scarf, 0.92), 0.2);
        for (double y : {360.0, 372.0}) {
            ShadeWithin(p, end, Polygon({{360, y}, {410, y + 1}, {410, y + 6}, {360, y + 5}}),
                        stripe);
        }
        for (int i = 0; i < 7; ++i) {
            double x = 368 + i * 4.8;
            Line(p, {x, 403 + i * 0.6}, {x - 0.5, 415 + i * 0.6}, Scaled(scarf, 0.82), 2);
        }
        QPainterPath wrap;
        wrap.moveTo(362, 286);
        wrap.cubicTo(378, 276, 422, 276, 438, 286);
        wrap.cubicTo(442, 294, 442, 302, 438, 310);
        wrap.cubicTo(420, 320, 380, 320, 362, 310);
        wrap.cubicTo(358, 302, 358, 294, 362, 286);
        wrap.closeSubpath();
        Part(p, wrap, scarf, 0.22);
        for (double y : {291.0, 299.0}) {
            QPainterPath band;
            band.moveTo(350, y);
            band.cubicTo(380, y - 8, 420, y - 8, 450, y);
            band.lineTo(450, y + 3);
            band.cubicTo(420, y - 5, 380, y - 5, 350, y + 3);
            band.closeSubpath();
            ShadeWithin(p, wrap, band, stripe);
        }
        Stroke(p, Curve({366, 310}, {384, 318}, {416, 318}, {436, 310}), Scaled(scarf, 0.7), 1.5);
    }

    // Face.
    QPainterPath face;
    face.moveTo(400, 271);
    face.cubicTo(385, 270, 372, 258, 371, 236);
    face.cubicTo(370, 212, 383, 198, 400, 198);
    face.cubicTo(417, 198, 430, 212, 429, 236);
    face.cubicTo(428, 258, 415, 270, 400, 271);
    Part(p, face, skin, 0.07);
    ShadeWithin(p, face, Ellipse({436, 240}, 16, 40), Rgb(220, 176, 166, 110));
    p.setBrush(Rgb(240, 150, 150, 70));
    p.drawEllipse(QPointF(382, 252), 7, 3.2);
    p.drawEllipse(QPointF(418, 252), 7, 3.2);
    Eye(p, {386, 240}, 1.0, Rgb(110, 68, 50), Rgb(52, 32, 36), 0);
    Eye(p, {414, 240}, 1.0, Rgb(110, 68, 50), Rgb(52, 32, 36), 0);
    Stroke(p, Curve({380, 229}, {384, 227}, {389, 227}, {393, 228}), Scaled(hair, 0.9), 1.4);
    Stroke(p, Curve({407, 228}, {411, 227}, {416, 227}, {420, 229}), Scaled(hair, 0.9), 1.4);
    Line(p, {401, 248}, {399.5, 252}, Rgb(212, 164, 150), 1.4);
    Stroke(p, Curve({394, 259.5}, {397, 261.5}, {403, 261.5}, {406, 259.5}), Rgb(186, 104, 104),
           1.6);
    Expression(p, mood, {386, 240}, {414, 240}, {400, 260.5}, skin, Rgb(52, 32, 36), 1.0,
               Rgb(110, 68, 50));

    // Side locks framing the face, then the fringe.
    QPainterPath lock;
    lock.moveTo(360, 214);
    lock.cubicTo(355, 242, 358, 268, 371, 290);
    lock.cubicTo(371, 266, 371, 244, 378, 222);
    lock.closeSubpath();
    Part(p, lock, hair);
    Part(p, Mirrored(lock), Scaled(hair, 0.85));
    QPainterPath bangs = Fringe({360, 232}, {440, 232}, 186,
                                {{436, 229},
                                 {430, 220},
                                 {427, 229},
                                 {420, 214},
                                 {415, 227},
                                 {407, 213},
                                 {399, 226},
                                 {391, 213},
                                 {385, 226},
                                 {377, 215},
                                 {370, 230},
                                 {366, 220},
                                 {363, 231},
                                 {360, 232}});
    Part(p, bangs, hair, 0.25);
    // Shine on the crown and a few strands.
    const QColor shine = Rgb(160, 116, 100, 150);
    Stroke(p, Curve({378, 199}, {384, 195}, {392, 193}, {398, 193}), shine, 2.2);
    Stroke(p, Curve({406, 193}, {412, 193}, {418, 195}, {422, 198}), shine, 1.6);
    Stroke(p, Curve({383, 204}, {382, 210}, {380, 215}, {378, 219}), Scaled(hair, 0.6), 1.2);
    Stroke(p, Curve({412, 202}, {414, 208}, {416, 214}, {418, 220}), Scaled(hair, 0.6), 1.2);
    Stroke(p, Curve({352, 262}, {350, 284}, {348, 300}, {345, 314}), Scaled(hair, 1.4), 1.4);
    Stroke(p, Curve({448, 262}, {450, 284}, {452, 300}, {455, 314}), Scaled(hair, 1.2), 1.2);
    if (hairClip) {
        // The star hair clip from the tin, over her right temple.
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 3.2 : 7.5;
            const QPointF pt(432 + r * std::cos(a), 207 + r * std::sin(a));
            if (i == 0)
                star.moveTo(pt);
            else
                star.lineTo(pt);
        }
        star.closeSubpath();
        Part(p, star, Rgb(250, 212, 84), 0.25);
        p.setBrush(Rgb(255, 250, 220));
        p.drawEllipse(QPointF(430.5, 205), 1.4, 1.4);
    }
    p.end();
    return img;
}

}  // namespace figures
