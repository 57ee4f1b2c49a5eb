// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/figures/figures.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "content/figures/drawing.h"
#include "content/kit/colour.h"
#include "content/kit/paint.h"

namespace figures {

using namespace kit;

// Figure 5: the station attendant. Cap with a badge, a uniform with brass
// buttons, a hand lantern held at his side.
QImage FigureAttendant(Mood mood, bool lanternLit, bool oldLantern) {
    QImage img = NewFigureCanvas();
    QPainter p(&img);
    Prepare(p);
    const QColor uniform = Rgb(46, 56, 84);
    const QColor skin = Rgb(232, 196, 170);
    const QColor brass = Rgb(214, 176, 86);
    const QColor lampLight = Rgb(255, 214, 130);

    QPainterPath body;
    body.moveTo(376, 296);
    body.cubicTo(352, 300, 330, 308, 320, 324);
    body.cubicTo(310, 346, 306, 380, 308, 420);
    body.cubicTo(310, 500, 308, 560, 304, 640);
    body.lineTo(496, 640);
    body.cubicTo(492, 560, 490, 500, 492, 420);
    body.cubicTo(494, 380, 490, 346, 480, 324);
    body.cubicTo(470, 308, 448, 300, 424, 296);
    body.closeSubpath();
    Part(p, body, uniform, 0.25);
    // The lantern's warm light on the near side of the coat.
    if (lanternLit) {
        p.save();
        p.setClipPath(body);
        Glow(p, {284, 520}, 120, Rgb(200, 120, 50), 0.5);
        p.restore();
    }
    // Lapels, shirt and tie.
    QPainterPath shirt = Polygon({{380, 296}, {420, 296}, {404, 372}, {396, 372}});
    Part(p, shirt, Rgb(224, 228, 232), 0.1);
    Part(p, Polygon({{396, 300}, {404, 300}, {406, 352}, {400, 370}, {394, 352}}), Rgb(30, 34, 54),
         0.2);
    QPainterPath lapel = Polygon({{374, 298}, {398, 376}, {388, 380}, {360, 330}, {372, 318}});
    Part(p, lapel, Scaled(uniform, 1.15), 0.2);
    Part(p, Mirrored(lapel), Scaled(uniform, 0.85), 0.2);
    Stroke(p, Curve({400, 376}, {401, 460}, {400, 540}, {401, 640}), Scaled(uniform, 0.55), 2);
    for (int i = 0; i < 4; ++i) {
        double y = 394 + i * 38;
        p.setBrush(Scaled(brass, 0.7));
        p.drawEllipse(QPointF(410, y), 4.4, 4.4);
        p.setBrush(brass);
        p.drawEllipse(QPointF(409.4, y - 0.6), 3.2, 3.2);
        p.setBrush(Rgb(255, 240, 190));
        p.drawEllipse(QPointF(408.4, y - 1.6), 1.1, 1.1);
    }
    // Breast pocket and a name badge.
    Part(p, Polygon({{428, 392}, {466, 390}, {466, 398}, {428, 400}}), Scaled(uniform, 0.75));
    p.setBrush(Rgb(210, 212, 206));
    p.drawRect(QRectF(432, 376, 24, 8));
    // Shoulder straps.
    for (bool left : {true, false}) {
        QPainterPath strap = Polygon({{334, 314}, {366, 304}, {368, 312}, {338, 322}});
        Part(p, left ? strap : Mirrored(strap), Scaled(uniform, 0.8));
        p.setBrush(brass);
        p.drawEllipse(left ? QPointF(360, 309) : QPointF(440, 309), 2.4, 2.4);
    }

    // The lantern hangs from his right hand, beside the body; it is drawn
    // before the arm so that the hand covers the top of its handle.
    QPainterPath lantern;
    lantern.moveTo(266, 486);
    lantern.lineTo(302, 486);
    lantern.lineTo(306, 496);
    lantern.lineTo(306, 548);
    lantern.lineTo(298, 556);
    lantern.lineTo(270, 556);
    lantern.lineTo(262, 548);
    lantern.lineTo(262, 496);
    lantern.closeSubpath();
    Part(p, lantern, Rgb(62, 70, 66), 0.3);
    QPainterPath glass = Polygon({{268, 500}, {300, 500}, {300, 540}, {268, 540}});
    QRadialGradient flame(QPointF(282, 522), 24);
    flame.setColorAt(0, Rgb(255, 250, 220));
    flame.setColorAt(0.4, lampLight);
    flame.setColorAt(1, Rgb(226, 140, 60));
    if (lanternLit)
        p.fillPath(glass, flame);
    else
        Part(p, glass, Rgb(70, 74, 78), 0.3);
    Line(p, {284, 500}, {284, 540}, Rgb(62, 70, 66), 2);
    Line(p, {268, 520}, {300, 520}, Rgb(62, 70, 66, 120), 1.4);
    Part(p, Polygon({{272, 486}, {296, 486}, {292, 470}, {276, 470}}), Rgb(74, 82, 76), 0.3);
    Stroke(p, Curve({276, 472}, {276, 456}, {292, 456}, {292, 472}), Rgb(40, 44, 44), 3);
    Part(p, Polygon({{274, 470}, {294, 470}, {294, 474}, {274, 474}}), Rgb(74, 82, 76), 0.3);

    QPainterPath armR;
    armR.moveTo(322, 322);
    armR.cubicTo(308, 346, 300, 390, 294, 430);
    armR.lineTo(282, 458);
    armR.lineTo(304, 466);
    armR.lineTo(318, 436);
    armR.cubicTo(330, 400, 344, 360, 344, 336);
    armR.closeSubpath();
    Part(p, armR, Scaled(uniform, 1.1), 0.3);
    Part(p, Polygon({{282, 452}, {304, 460}, {300, 468}, {278, 460}}), Scaled(uniform, 0.7));
    QPainterPath fist = Ellipse({286, 468}, 11, 10);
    Part(p, fist, skin, 0.2);
    Stroke(p, Curve({280, 466}, {284, 470}, {290, 470}, {294, 466}), Scaled(skin, 0.75), 1.2);
    QPainterPath armL;
    armL.moveTo(478, 322);
    armL.cubicTo(492, 346, 494, 390, 494, 430);
    armL.lineTo(492, 500);
    armL.lineTo(466, 500);
    armL.cubicTo(464, 440, 460, 380, 456, 340);
    armL.closeSubpath();
    Part(p, armL, Scaled(uniform, 0.88), 0.3);
    Part(p, Polygon({{466, 490}, {492, 490}, {492, 502}, {466, 502}}), Scaled(uniform, 0.65));
    if (oldLantern) {
        // The other of the pair, found on the hill: rusted, its glass cracked,
        // hanging from his left hand.
        const QColor rust = Rgb(128, 66, 44);
        Stroke(p, Curve({470, 530}, {470, 512}, {488, 512}, {488, 530}), Scaled(rust, 0.7), 3);
        QPainterPath old = Polygon({{462, 530},
                                    {496, 530},
                                    {500, 540},
                                    {500, 588},
                                    {492, 596},
                                    {466, 596},
                                    {458, 588},
                                    {458, 540}});
        Part(p, old, rust, 0.3);
        QPainterPath pane = Polygon({{464, 544}, {494, 544}, {494, 582}, {464, 582}});
        Part(p, pane, Rgb(70, 66, 62), 0.2);
        Line(p, {470, 548}, {482, 564}, Rgb(150, 150, 150), 1.2);
        Line(p, {482, 564}, {476, 580}, Rgb(150, 150, 150), 1.2);
    }
    Part(p, Ellipse({479, 512}, 11, 12), Scaled(skin, 0.88), 0.15);

    // Head under the cap; short hair behind it fills out to the cap's rim.
    Part(p, Ellipse({400, 232}, 33, 28), Rgb(46, 38, 38), 0.1);
    QPainterPath neck = Polygon({{388, 262}, {412, 262}, {413, 298}, {387, 298}});
    Part(p, neck, Scaled(skin, 0.9));
    ShadeWithin(p, neck, Ellipse({400, 270}, 16, 10), Rgb(190, 150, 130, 220));
    QPainterPath ears = Ellipse({368, 246}, 5, 9).united(Ellipse({432, 246}, 5, 9));
    Part(p, ears, Scaled(skin, 0.92));
    QPainterPath face;
    face.moveTo(400, 280);
    face.cubicTo(384, 280, 371, 266, 370, 244);
    face.cubicTo(369, 222, 382, 208, 400, 208);
    face.cubicTo(418, 208, 431, 222, 430, 244);
    face.cubicTo(429, 266, 416, 280, 400, 280);
    Part(p, face, skin, 0.1);
    ShadeWithin(p, face, Ellipse({436, 250}, 16, 40), Rgb(196, 150, 126, 110));
    ShadeWithin(p, face, Ellipse({400, 214}, 40, 12), Rgb(150, 110, 96, 140));
    for (double s : {1.0, -1.0}) {
        QPainterPath side = Polygon(
            {{400 - s * 31, 222}, {400 - s * 25, 222}, {400 - s * 27, 246}, {400 - s * 31, 238}});
        Part(p, side, Rgb(206, 204, 200), 0.1);
    }
    // An old man's face: white brows, lines at the eyes and down the cheeks.
    for (double x : {387.0, 413.0}) {
        p.setBrush(Rgb(56, 40, 38));
        p.drawEllipse(QPointF(x, 244), 3.2, 2.6);
        Stroke(p, Curve({x - 5.5, 243}, {x - 2, 240}, {x + 2, 240}, {x + 5.5, 243}),
               Rgb(56, 40, 38), 1.6);
        Stroke(p, Curve({x - 6, 234}, {x - 2, 231.5}, {x + 2, 231.5}, {x + 6, 233}),
               Rgb(222, 220, 216), 2.6);
        Stroke(p, Curve({x - 5, 249}, {x - 2, 250.5}, {x + 2, 250.5}, {x + 5, 249}),
               Scaled(skin, 0.8), 1);
        const double out = x < 400 ? -1 : 1;
        for (double dy : {-2.0, 1.0, 4.0})
            Line(p, {x + out * 7, 243 + dy * 0.6}, {x + out * 11, 242 + dy}, Scaled(skin, 0.8),
                 0.9);
    }
    Stroke(p, Curve({401, 248}, {403, 256}, {403, 259}, {399, 261}), Scaled(skin, 0.76), 1.4);
    for (double s : {1.0, -1.0})
        Stroke(p,
               Curve({400 - s * 9, 258}, {400 - s * 12, 263}, {400 - s * 12, 268},
                     {400 - s * 10, 273}),
               Scaled(skin, 0.8), 1.1);
    Stroke(p, Curve({393, 270}, {397, 272}, {403, 272}, {407, 270}), Rgb(160, 100, 92), 1.6);
    Expression(p, mood, {387, 244}, {413, 244}, {400, 271}, skin, Rgb(56, 40, 38), 0.9,
               Rgb(56, 40, 38));
    QPainterPath moustache;
    moustache.moveTo(400, 264);
    moustache.cubicTo(393, 261, 386, 263, 383, 270);
    moustache.cubicTo(390, 268, 395, 269, 400, 268);
    moustache.cubicTo(405, 269, 410, 268, 417, 270);
    moustache.cubicTo(414, 263, 407, 261, 400, 264);
    Part(p, moustache, Rgb(218, 216, 212), 0.15);
    // The cap: crown, band, badge, and a glossy peak.
    QPainterPath crown;
    crown.moveTo(368, 218);
    crown.cubicTo(362, 206, 364, 196, 372, 190);
    crown.cubicTo(390, 182, 410, 182, 428, 190);
    crown.cubicTo(436, 196, 438, 206, 432, 218);
    crown.closeSubpath();
    Part(p, crown, Rgb(38, 44, 70), 0.25);
    Part(p, Polygon({{368, 210}, {432, 210}, {432, 220}, {368, 220}}), Rgb(26, 30, 48), 0.2);
    Line(p, {368, 214}, {432, 214}, Scaled(brass, 0.8), 1.6);
    QPainterPath badge;
    badge.moveTo(400, 192);
    badge.lineTo(408, 199);
    badge.lineTo(400, 208);
    badge.lineTo(392, 199);
    badge.closeSubpath();
    Part(p, badge, brass, 0.3);
    QPainterPath peak;
    peak.moveTo(366, 218);
    peak.cubicTo(380, 228, 420, 228, 434, 218);
    peak.lineTo(432, 222);
    peak.cubicTo(418, 234, 382, 234, 368, 222);
    peak.closeSubpath();
    Part(p, peak, Rgb(30, 30, 38), 0.3);
    Stroke(p, Curve({376, 223}, {388, 227}, {404, 227}, {414, 225}), Rgb(120, 126, 150, 160), 1.2);
    p.end();
    return img;
}

}  // namespace figures
