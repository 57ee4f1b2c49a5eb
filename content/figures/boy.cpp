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

// Figure 4: the boy in a yukata who appears at the shrine. A child's size,
// a fox mask pushed to the side of his head, a water balloon on a string.
QImage FigureBoy(Mood mood) {
    QImage img = NewFigureCanvas();
    QPainter p(&img);
    Prepare(p);
    const QColor yukata = Rgb(40, 56, 104);
    const QColor skin = Rgb(242, 210, 186);
    const QColor hair = Rgb(44, 36, 38);

    // The wide sleeves hang below the arms.
    QPainterPath sleeve;
    sleeve.moveTo(344, 366);
    sleeve.cubicTo(328, 380, 314, 410, 308, 440);
    sleeve.lineTo(306, 498);
    sleeve.quadTo(308, 508, 320, 508);
    sleeve.lineTo(362, 506);
    sleeve.lineTo(366, 400);
    sleeve.closeSubpath();
    QPainterPath body;
    body.moveTo(378, 346);
    body.cubicTo(360, 350, 346, 356, 340, 370);
    body.cubicTo(336, 400, 338, 440, 340, 480);
    body.cubicTo(340, 540, 338, 590, 336, 640);
    body.lineTo(464, 640);
    body.cubicTo(462, 590, 460, 540, 460, 480);
    body.cubicTo(462, 440, 464, 400, 460, 370);
    body.cubicTo(454, 356, 440, 350, 422, 346);
    body.closeSubpath();
    // The pattern: white cross-hatched wells and dots, as on summer cloth.
    auto pattern = [&](const QPainterPath& clip) {
        p.save();
        p.setClipPath(clip);
        for (int row = 0; row < 12; ++row) {
            for (int col = 0; col < 8; ++col) {
                double x = 300 + col * 30 + (row % 2) * 15, y = 350 + row * 26;
                const QColor white = Rgb(214, 222, 236, 200);
                if ((row + col) % 3 == 0) {
                    Line(p, {x - 6, y - 3}, {x + 6, y - 3}, white, 1.6);
                    Line(p, {x - 6, y + 3}, {x + 6, y + 3}, white, 1.6);
                    Line(p, {x - 3, y - 6}, {x - 3, y + 6}, white, 1.6);
                    Line(p, {x + 3, y - 6}, {x + 3, y + 6}, white, 1.6);
                } else {
                    p.setBrush(WithAlpha(white, 0.5));
                    p.drawEllipse(QPointF(x, y), 1.6, 1.6);
                }
            }
        }
        p.restore();
    };
    Part(p, body, yukata, 0.25);
    pattern(body);
    for (bool left : {true, false}) {
        QPainterPath s = left ? sleeve : Mirrored(sleeve);
        Part(p, s, Scaled(yukata, left ? 1.1 : 0.85), 0.25);
        pattern(s);
        Stroke(p,
               left ? Curve({362, 410}, {356, 440}, {352, 470}, {350, 504})
                    : Mirrored(Curve({362, 410}, {356, 440}, {352, 470}, {350, 504})),
               Scaled(yukata, 0.55), 1.6);
    }
    // Hands at the ends of the sleeves; the right one holds the string.
    QPainterPath handL = Ellipse({346, 512}, 9, 11);
    Part(p, handL, skin, 0.15);
    QPainterPath handR = Mirrored(handL);
    Part(p, handR, Scaled(skin, 0.9), 0.15);
    Line(p, {454, 520}, {458, 548}, Rgb(230, 226, 220), 1.4);
    QPainterPath balloon = Ellipse({459, 562}, 15, 14);
    Part(p, balloon, Rgb(226, 82, 96), 0.2);
    ShadeWithin(p, balloon, Polygon({{440, 556}, {480, 552}, {480, 558}, {440, 562}}),
                Rgb(250, 220, 120));
    ShadeWithin(p, balloon, Polygon({{440, 568}, {480, 564}, {480, 567}, {440, 571}}),
                Rgb(90, 170, 220));
    p.setBrush(Rgb(255, 255, 255, 170));
    p.drawEllipse(QPointF(453, 556), 3.5, 2.5);
    // The sash, and the crossed collar, left over right.
    QPainterPath obi = Polygon({{339, 448}, {461, 448}, {461, 478}, {339, 478}});
    Part(p, obi, Rgb(188, 146, 64), 0.25);
    Line(p, {339, 455}, {461, 455}, Rgb(150, 112, 46), 1.2);
    Line(p, {339, 471}, {461, 471}, Rgb(150, 112, 46), 1.2);
    QPainterPath neck = Polygon({{388, 326}, {412, 326}, {414, 360}, {386, 360}});
    Part(p, neck, Scaled(skin, 0.9));
    ShadeWithin(p, neck, Ellipse({400, 332}, 16, 9), Rgb(214, 170, 150, 220));
    QPainterPath collarL;
    collarL.moveTo(380, 346);
    collarL.lineTo(392, 346);
    collarL.lineTo(432, 448);
    collarL.lineTo(416, 448);
    collarL.closeSubpath();
    QPainterPath collarR;
    collarR.moveTo(420, 346);
    collarR.lineTo(408, 346);
    collarR.lineTo(400, 380);
    collarR.lineTo(406, 388);
    collarR.closeSubpath();
    Part(p, collarR, Rgb(30, 40, 76), 0.2);
    Part(p, collarL, Rgb(30, 40, 76), 0.2);
    Line(p, {384, 346}, {424, 448}, Rgb(70, 90, 140), 1.2);

    // Head: rounder, with short hair.
    QPainterPath backHair = Ellipse({400, 294}, 36, 40);
    Part(p, backHair, Scaled(hair, 0.8));
    QPainterPath face;
    face.moveTo(400, 336);
    face.cubicTo(383, 335, 369, 320, 368, 298);
    face.cubicTo(367, 274, 381, 262, 400, 262);
    face.cubicTo(419, 262, 433, 274, 432, 298);
    face.cubicTo(431, 320, 417, 335, 400, 336);
    Part(p, face, skin, 0.07);
    ShadeWithin(p, face, Ellipse({438, 300}, 16, 40), Rgb(220, 172, 150, 110));
    Eye(p, {386, 304}, 1.08, Rgb(70, 50, 44), Rgb(40, 28, 30), -0.5);
    Eye(p, {414, 304}, 1.08, Rgb(70, 50, 44), Rgb(40, 28, 30), -0.5);
    Stroke(p, Curve({379, 293}, {383, 291}, {389, 291}, {393, 292}), hair, 1.6);
    Stroke(p, Curve({407, 292}, {411, 291}, {417, 291}, {421, 293}), hair, 1.6);
    Line(p, {401, 312}, {400, 316}, Rgb(212, 164, 146), 1.3);
    Stroke(p, Curve({396, 324}, {398, 325}, {402, 325}, {404, 324}), Rgb(176, 104, 100), 1.5);
    Expression(p, mood, {386, 304}, {414, 304}, {400, 324.5}, skin, Rgb(40, 28, 30), 1.08,
               Rgb(70, 50, 44));
    QPainterPath fringe = Fringe({364, 302}, {436, 302}, 250,
                                 {{434, 298},
                                  {428, 282},
                                  {423, 298},
                                  {417, 280},
                                  {411, 298},
                                  {404, 279},
                                  {397, 297},
                                  {391, 279},
                                  {385, 296},
                                  {378, 281},
                                  {372, 298},
                                  {368, 288},
                                  {366, 302},
                                  {364, 302}});
    Part(p, fringe, hair, 0.25);
    Stroke(p, Curve({380, 262}, {388, 257}, {402, 256}, {414, 259}), Rgb(100, 90, 100, 150), 2);

    // The fox mask, pushed up onto the side of his head.
    p.save();
    p.translate(438, 270);
    p.rotate(28);
    QPainterPath mask;
    mask.moveTo(0, 30);
    mask.cubicTo(-14, 28, -22, 12, -22, -4);
    mask.lineTo(-20, -30);
    mask.lineTo(-8, -16);
    mask.cubicTo(-4, -18, 4, -18, 8, -16);
    mask.lineTo(20, -30);
    mask.lineTo(22, -4);
    mask.cubicTo(22, 12, 14, 28, 0, 30);
    mask.closeSubpath();
    Part(p, mask, Rgb(240, 236, 228), 0.12);
    const QColor red = Rgb(200, 52, 44);
    p.setBrush(red);
    p.drawPath(Polygon({{-17, -24}, {-10, -16}, {-16, -12}}));
    p.drawPath(Polygon({{17, -24}, {10, -16}, {16, -12}}));
    Stroke(p, Curve({-15, 0}, {-11, -5}, {-6, -5}, {-3, -2}), red, 2.4);
    Stroke(p, Curve({15, 0}, {11, -5}, {6, -5}, {3, -2}), red, 2.4);
    Stroke(p, Curve({-8, 4}, {-5, 1}, {-2, 1}, {-1, 3}), Rgb(30, 26, 30), 1.6);
    Stroke(p, Curve({8, 4}, {5, 1}, {2, 1}, {1, 3}), Rgb(30, 26, 30), 1.6);
    p.setBrush(Rgb(30, 26, 30));
    p.drawEllipse(QPointF(0, 22), 2.6, 2);
    Stroke(p, Curve({-6, 26}, {-2, 28}, {2, 28}, {6, 26}), red, 1.4);
    p.restore();
    Stroke(p, Curve({368, 286}, {380, 278}, {410, 272}, {420, 276}), Rgb(196, 60, 50), 1.4);
    p.end();
    return img;
}

}  // namespace figures
