// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/art/events.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "content/backgrounds/scenery.h"
#include "content/kit/colour.h"
#include "content/kit/fonts.h"
#include "content/kit/noise.h"
#include "content/kit/paint.h"
#include "content/kit/pixels.h"

namespace events {

using namespace kit;
using backgrounds::ClockTower;
using backgrounds::DarkenBottom;

namespace {

// Paper with a soft grain, filling `r`.
void Paper(QPainter& p, const QRectF& r, const QColor& base, std::uint32_t seed) {
    p.fillRect(r, base);
    Rng rng(seed);
    for (int i = 0; i < static_cast<int>(r.width() * r.height() / 90); ++i) {
        const QPointF at(rng.Range(r.left(), r.right()), rng.Range(r.top(), r.bottom()));
        p.setPen(Qt::NoPen);
        p.setBrush(WithAlpha(Scaled(base, rng.Range(0.86, 1.08)), 0.5));
        p.drawEllipse(at, rng.Range(0.6, 1.8), rng.Range(0.6, 1.8));
    }
}

// A child's pencil hand: each character a little off the line and turned.
void Handwrite(QPainter& p, QPointF at, const char* utf8, double size, const QColor& colour,
               std::uint32_t seed) {
    Rng rng(seed);
    const QString text = U(utf8);
    const QFont font = Font(kGothic, size);
    p.setFont(font);
    p.setPen(colour);
    double x = at.x();
    for (const QChar c : text) {
        p.save();
        p.translate(x + rng.Range(-1, 1), at.y() + rng.Range(-1.5, 1.5) - (x - at.x()) * 0.02);
        p.rotate(rng.Range(-6, 6));
        p.drawText(QPointF(0, 0), QString(c));
        p.restore();
        x += size * (c.unicode() < 0x3000 ? 0.55 : rng.Range(0.98, 1.1));
    }
    p.setPen(Qt::NoPen);
}

// Wax crayon: the stroke laid on several times, a little apart, never solid.
void Crayon(QPainter& p, const QPainterPath& path, const QColor& colour, double width,
            std::uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(rng.Range(-1.4, 1.4), rng.Range(-1.4, 1.4));
        Stroke(p, path, WithAlpha(colour, 0.45), width * rng.Range(0.6, 1.0));
        p.restore();
    }
}

// The scene's table or floor under the object, darker at the edges.
void Surface(QPainter& p, const QColor& a, const QColor& b, std::uint32_t seed) {
    FillRectGradient(p, QRectF(0, 0, kWidth, kHeight), {{0, a}, {1, b}});
    Rng rng(seed);
    for (int i = 0; i < 60; ++i) {
        const double y = rng.Range(0, kHeight);
        Line(p, {0, y}, {double(kWidth), y + rng.Range(-6, 6)}, WithAlpha(Scaled(a, 0.8), 0.25),
             rng.Range(1, 3));
    }
}

// The lookout's floor boards in the first light, seen from above.
void LookoutBoards(QPainter& p, double firstJoint) {
    FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                     {{0, Rgb(120, 96, 100)}, {1, Rgb(60, 46, 54)}});
    for (double x = firstJoint; x < kWidth; x += 66)
        p.fillRect(QRectF(x, 0, 3, kHeight), Rgb(50, 38, 44));
    Glow(p, {620, 80}, 500, Rgb(255, 190, 130), 0.35);
}

// A small figure of a child in a yukata, for the photograph.
void Child(QPainter& p, QPointF foot, double h, const QColor& yukata, const QColor& hair,
           bool longHair, bool mask, bool pointing) {
    const QColor skin = Rgb(240, 206, 180);
    const double w = h * 0.32;
    QPainterPath body = Polygon({{foot.x() - w * 0.5, foot.y()},
                                 {foot.x() - w * 0.42, foot.y() - h * 0.72},
                                 {foot.x() + w * 0.42, foot.y() - h * 0.72},
                                 {foot.x() + w * 0.5, foot.y()}});
    p.fillPath(body, yukata);
    p.fillRect(QRectF(foot.x() - w * 0.45, foot.y() - h * 0.5, w * 0.9, h * 0.08),
               Rgb(230, 200, 120));
    const QPointF head(foot.x(), foot.y() - h * 0.83);
    p.setBrush(skin);
    p.drawEllipse(head, h * 0.12, h * 0.13);
    p.setBrush(hair);
    p.drawChord(QRectF(head.x() - h * 0.13, head.y() - h * 0.15, h * 0.26, h * 0.24), 0, 180 * 16);
    if (longHair)
        p.drawRect(QRectF(head.x() - h * 0.13, head.y() - h * 0.04, h * 0.26, h * 0.14));
    p.setBrush(skin);
    p.drawEllipse(head + QPointF(0, h * 0.03), h * 0.1, h * 0.09);
    // Smiling eyes and mouth.
    Stroke(p,
           Curve(head + QPointF(-h * 0.06, h * 0.02), head + QPointF(-h * 0.04, 0),
                 head + QPointF(-h * 0.02, 0), head + QPointF(-h * 0.01, h * 0.02)),
           Rgb(60, 40, 40), 1.2);
    Stroke(p,
           Curve(head + QPointF(h * 0.01, h * 0.02), head + QPointF(h * 0.02, 0),
                 head + QPointF(h * 0.04, 0), head + QPointF(h * 0.06, h * 0.02)),
           Rgb(60, 40, 40), 1.2);
    Stroke(p,
           Curve(head + QPointF(-h * 0.03, h * 0.07), head + QPointF(-h * 0.01, h * 0.09),
                 head + QPointF(h * 0.01, h * 0.09), head + QPointF(h * 0.03, h * 0.07)),
           Rgb(160, 70, 70), 1.2);
    if (mask) {
        // The fox mask pushed to the side of the head.
        const QPointF m = head + QPointF(h * 0.13, -h * 0.08);
        p.setBrush(Rgb(246, 242, 232));
        p.drawEllipse(m, h * 0.07, h * 0.08);
        p.setBrush(Rgb(200, 50, 40));
        p.drawEllipse(m + QPointF(-h * 0.025, 0), h * 0.012, h * 0.02);
        p.drawEllipse(m + QPointF(h * 0.025, 0), h * 0.012, h * 0.02);
    }
    if (pointing) {
        Line(p, foot + QPointF(w * 0.4, -h * 0.66), foot + QPointF(w * 0.9, -h * 1.05), yukata,
             h * 0.07);
        p.setBrush(skin);
        p.drawEllipse(foot + QPointF(w * 0.92, -h * 1.08), h * 0.03, h * 0.03);
    }
}

// Yellowed and faded, as a print kept ten years in an album.
void Aged(QImage& img, const QRectF& r, std::uint64_t seed) {
    ForEachPixel(img, [&](int x, int y, QRgb& px) {
        if (!r.contains(x, y))
            return;
        const double grey = 0.3 * qRed(px) + 0.59 * qGreen(px) + 0.11 * qBlue(px);
        const double t = 0.55;
        const double rr = qRed(px) * (1 - t) + (grey * 1.1 + 30) * t;
        const double gg = qGreen(px) * (1 - t) + (grey * 0.98 + 22) * t;
        const double bb = qBlue(px) * (1 - t) + (grey * 0.78 + 8) * t;
        px = qRgb(Clamp8(rr), Clamp8(gg), Clamp8(bb));
    });
    Grain(img, seed, 6);
}

}  // namespace

QImage Photograph() {
    QImage img = NewCanvas();
    QPainter p(&img);
    Prepare(p);
    Surface(p, Rgb(92, 62, 44), Rgb(50, 34, 26), 2301);
    // The album's page, then the print on it, a little turned.
    p.fillRect(QRectF(90, 20, 620, 470), Rgb(40, 36, 34));
    p.save();
    p.translate(400, 250);
    p.rotate(-2.5);
    const QRectF print(-250, -190, 500, 370), picture = print.adjusted(16, 16, -16, -50);
    p.fillRect(print, Rgb(236, 230, 214));
    p.setClipRect(picture);
    p.translate(picture.left(), picture.top());
    const double w = picture.width(), h = picture.height();
    FillRectGradient(p, QRectF(0, 0, w, h),
                     {{0, Rgb(12, 16, 40)}, {0.55, Rgb(34, 36, 70)}, {1, Rgb(60, 40, 40)}});
    Rng rng(2302);
    for (int i = 0; i < 120; ++i) {
        p.setBrush(Rgb(255, 250, 230, rng.Int(90, 220)));
        p.drawEllipse(QPointF(rng.Range(0, w), rng.Range(0, h * 0.5)), 0.9, 0.9);
    }
    // The hill, and the lookout's small light on it, where the boy points.
    QPainterPath hill;
    hill.moveTo(w * 0.45, h * 0.62);
    hill.cubicTo(w * 0.62, h * 0.36, w * 0.8, h * 0.34, w, h * 0.42);
    hill.lineTo(w, h * 0.7);
    hill.lineTo(w * 0.45, h * 0.7);
    p.fillPath(hill, Rgb(20, 20, 34));
    p.setBrush(Rgb(255, 220, 150));
    p.drawEllipse(QPointF(w * 0.8, h * 0.37), 2.2, 2.2);
    Glow(p, {w * 0.8, h * 0.37}, 10, Rgb(255, 190, 110), 0.6);
    // The stall behind them: its lit awning and a row of lanterns.
    p.fillRect(QRectF(0, h * 0.5, w, h * 0.5), Rgb(60, 40, 36));
    p.fillRect(QRectF(w * 0.05, h * 0.46, w * 0.9, h * 0.1), Rgb(220, 80, 60));
    for (int i = 0; i < 5; ++i)
        p.fillRect(QRectF(w * (0.05 + i * 0.18), h * 0.46, w * 0.09, h * 0.1), Rgb(240, 232, 220));
    for (int i = 0; i < 6; ++i)
        backgrounds::PaperLantern(p, {w * (0.06 + i * 0.1), h * 0.4}, 60, true);
    Glow(p, {w * 0.5, h * 0.62}, w * 0.5, Rgb(255, 170, 90), 0.45, 0.5);
    p.fillRect(QRectF(0, h * 0.86, w, h * 0.14), Rgb(40, 30, 30));
    // The three of them: the narrator shy at the left, 葵 in the middle, 遥
    // taller at the right with the fox mask, pointing at the sky.
    Child(p, {w * 0.3, h * 0.98}, h * 0.5, Rgb(60, 80, 70), Rgb(40, 32, 30), false, false, false);
    Child(p, {w * 0.5, h * 0.98}, h * 0.48, Rgb(200, 80, 100), Rgb(80, 52, 46), true, false, false);
    Child(p, {w * 0.7, h * 0.98}, h * 0.56, Rgb(40, 56, 104), Rgb(44, 36, 38), false, true, true);
    p.restore();
    p.end();
    Aged(img, QRectF(130, 50, 540, 400), 2303);
    DarkenBottom(img, 470, 0.5);
    return img;
}

QImage Drawing() {
    QImage img = NewCanvas();
    QPainter p(&img);
    Prepare(p);
    Surface(p, Rgb(70, 56, 50), Rgb(34, 28, 30), 2401);
    p.save();
    p.translate(400, 240);
    p.rotate(1.5);
    const QRectF sheet(-330, -220, 660, 440);
    Paper(p, sheet, Rgb(236, 230, 210), 2402);
    // The folds of a sheet kept in four.
    Line(p, {0, sheet.top()}, {0, sheet.bottom()}, Rgb(200, 192, 170), 1.5);
    Line(p, {sheet.left(), 0}, {sheet.right(), 0}, Rgb(200, 192, 170), 1.5);
    std::uint32_t seed = 2410;
    // The hill and the clock tower.
    Crayon(p, Curve({-320, 120}, {-160, -40}, {0, -60}, {120, 110}), Rgb(70, 150, 70), 10, ++seed);
    for (double x : {-220.0, -150.0, -90.0})
        Crayon(p, Curve({x, 60}, {x + 5, 20}, {x + 10, 0}, {x + 12, -10}), Rgb(60, 120, 60), 6,
               ++seed);
    QPainterPath tower;
    tower.addRect(QRectF(170, -80, 60, 200));
    Crayon(p, tower, Rgb(140, 90, 60), 6, ++seed);
    Crayon(p, Ellipse({200, -40}, 22, 22), Rgb(40, 40, 40), 4, ++seed);
    Crayon(p, Curve({200, -40}, {200, -50}, {200, -55}, {200, -58}), Rgb(40, 40, 40), 4, ++seed);
    Crayon(p, Curve({200, -40}, {190, -40}, {186, -40}, {184, -40}), Rgb(40, 40, 40), 4, ++seed);
    QPainterPath roof = Polygon({{160, -80}, {200, -130}, {240, -80}});
    Crayon(p, roof, Rgb(180, 60, 50), 6, ++seed);
    // The big star over the hill.
    QPainterPath star;
    for (int i = 0; i <= 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 22 : 52;
        const QPointF pt(-60 + r * std::cos(a), -150 + r * std::sin(a));
        i == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    p.fillPath(star, WithAlpha(Rgb(250, 210, 60), 0.7));
    Crayon(p, star, Rgb(230, 170, 30), 5, ++seed);
    // The three children holding hands.
    for (int k = 0; k < 3; ++k) {
        const double x = -200 + k * 70, y = 150;
        const QColor c = k == 1 ? Rgb(220, 70, 90) : k == 0 ? Rgb(60, 90, 200) : Rgb(60, 140, 200);
        Crayon(p, Ellipse({x, y - 60}, 16, 18), Rgb(60, 40, 30), 4, ++seed);
        Crayon(p, Polygon({{x - 18, y + 20}, {x, y - 40}, {x + 18, y + 20}}), c, 6, ++seed);
        if (k < 2)
            Crayon(p, Curve({x + 12, y - 10}, {x + 30, y - 4}, {x + 40, y - 4}, {x + 58, y - 10}),
                   Rgb(60, 40, 30), 3, ++seed);
    }
    // The red torii and a fox's face in the corner.
    Crayon(p, Curve({-300, -60}, {-260, -70}, {-230, -70}, {-200, -60}), Rgb(210, 50, 40), 7,
           ++seed);
    Crayon(p, Curve({-285, -60}, {-285, -20}, {-285, 10}, {-285, 40}), Rgb(210, 50, 40), 6, ++seed);
    Crayon(p, Curve({-215, -60}, {-215, -20}, {-215, 10}, {-215, 40}), Rgb(210, 50, 40), 6, ++seed);
    // The fox: a pointed face, two tall ears, slit eyes and a red mark.
    Crayon(
        p,
        Polygon({{256, 120}, {262, 80}, {284, 112}, {316, 112}, {338, 80}, {344, 120}, {300, 184}}),
        Rgb(230, 140, 40), 4, ++seed);
    Crayon(p, Curve({272, 132}, {278, 128}, {284, 128}, {290, 134}), Rgb(40, 40, 40), 3, ++seed);
    Crayon(p, Curve({310, 134}, {316, 128}, {322, 128}, {328, 132}), Rgb(40, 40, 40), 3, ++seed);
    Crayon(p, Ellipse({300, 170}, 4, 3), Rgb(200, 40, 40), 3, ++seed);
    Handwrite(p, {-90, 200}, "九じ　とけいだい　やくそく", 26, Rgb(70, 70, 76), 2430);
    p.restore();
    p.end();
    DarkenBottom(img, 470, 0.5);
    return img;
}

namespace {

// Ruled letter paper with lines of a child's pencil on it.
QImage RuledLetter(std::initializer_list<const char*> lines, std::uint32_t seed, bool rained) {
    QImage img = NewCanvas();
    QPainter p(&img);
    Prepare(p);
    Surface(p, Rgb(56, 50, 60), Rgb(24, 22, 30), seed);
    p.save();
    p.translate(400, 236);
    p.rotate(-1.2);
    const QRectF sheet(-300, -216, 600, 432);
    Paper(p, sheet, rained ? Rgb(214, 208, 190) : Rgb(240, 236, 224), seed + 1);
    if (rained) {
        // A scrap kept folded in four.
        Line(p, {0, sheet.top()}, {0, sheet.bottom()}, Rgb(170, 160, 140), 1.6);
        Line(p, {sheet.left(), 0}, {sheet.right(), 0}, Rgb(170, 160, 140), 1.6);
    }
    for (double y = sheet.top() + 50; y < sheet.bottom() - 20; y += 48)
        Line(p, {sheet.left() + 24, y}, {sheet.right() - 24, y}, Rgb(150, 170, 210, 150), 1.2);
    double y = sheet.top() + 90;
    std::uint32_t s = seed + 10;
    for (const char* line : lines) {
        Handwrite(p, {sheet.left() + 50, y}, line, 30, Rgb(64, 64, 72), ++s);
        y += 48;
    }
    p.restore();
    p.end();
    if (rained) {
        // The rain blurred the pencil and left stains.
        BoxBlur(img, 1);
        p.begin(&img);
        p.setPen(Qt::NoPen);
        Rng rng(seed + 50);
        for (int i = 0; i < 14; ++i) {
            p.setBrush(Rgb(120, 110, 90, rng.Int(20, 50)));
            p.drawEllipse(QPointF(rng.Range(120, 680), rng.Range(40, 420)), rng.Range(20, 60),
                          rng.Range(16, 50));
        }
        p.end();
    }
    Grain(img, seed + 2, 4);
    DarkenBottom(img, 470, 0.5);
    return img;
}

}  // namespace

QImage Letter() {
    return RuledLetter({"おねえちゃんへ。", "じゅうねんたったら、おかのうえの",
                        "てんぼうだいで、はこをあけてね。", "ぼくと、ともだちのたからものが",
                        "はいってます。やくそくだよ。", "　　　　　　　　　　はるか"},
                       2501, false);
}

QImage Note() {
    return RuledLetter({"きょう、こなかったね。", "でも、いいよ。", "かみなり、こわかったんだろ。",
                        "じゅうねんごに、", "みんなであけよう。"},
                       2701, true);
}

QImage OpenTin() {
    QImage img = NewCanvas();
    QPainter p(&img);
    Prepare(p);
    LookoutBoards(p, 0);
    // The lid set aside, the tin open.
    const QColor rust = Rgb(160, 62, 44);
    p.setBrush(Scaled(rust, 0.8));
    p.drawEllipse(QPointF(610, 300), 110, 40);
    p.setBrush(rust);
    p.drawEllipse(QPointF(610, 292), 110, 40);
    p.fillRect(QRectF(150, 160, 340, 260), Scaled(rust, 0.75));
    p.fillRect(QRectF(162, 172, 316, 236), Rgb(70, 50, 46));
    Rng rng(2606);
    for (int i = 0; i < 50; ++i) {
        p.setBrush(Rgb(120, 60, 40, 120));
        p.drawEllipse(QPointF(rng.Range(150, 490), rng.Range(160, 420)), rng.Range(2, 8),
                      rng.Range(2, 6));
    }
    // Three envelopes with their names, the packet and the folded note.
    const char* names[] = {"おねえちゃんへ", "あおいへ", "いちばんのともだちへ"};
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(240 + i * 14, 206 + i * 64);
        p.rotate(-8 + i * 6);
        p.fillRect(QRectF(-70, -30, 190, 70), Rgb(236, 228, 206));
        Line(p, {-70, -30}, {25, 10}, Rgb(200, 190, 170), 1);
        Line(p, {120, -30}, {25, 10}, Rgb(200, 190, 170), 1);
        Handwrite(p, {-60, 4}, names[i], 16, Rgb(70, 70, 78), 2610 + i);
        p.restore();
    }
    p.save();
    p.translate(420, 210);
    p.rotate(12);
    p.fillRect(QRectF(-30, -24, 60, 48), Rgb(250, 220, 220));
    Line(p, {-30, 0}, {30, 0}, Rgb(220, 120, 120), 2);
    p.restore();
    p.save();
    p.translate(420, 360);
    p.rotate(-20);
    p.fillRect(QRectF(-34, -20, 68, 40), Rgb(220, 214, 196));
    Line(p, {0, -20}, {0, 20}, Rgb(180, 170, 150), 1.2);
    p.restore();
    p.end();
    Grain(img, 2607, 5);
    DarkenBottom(img, 470, 0.5);
    return img;
}

QImage BellAtSix() {
    QImage img = NewCanvas();
    QPainter p(&img);
    Prepare(p);
    FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                     {{0, Rgb(90, 120, 180)}, {0.5, Rgb(230, 180, 170)}, {1, Rgb(250, 200, 140)}});
    Glow(p, {660, 460}, 420, Rgb(255, 200, 120), 0.6);
    // The tower close: its face going again at six, the bell swinging in the
    // belfry.
    ClockTower(p, 400, 900, 1.6, Rgb(120, 104, 110), false, true, 6.0);
    QPainterPath bell;
    bell.moveTo(394, 180);
    bell.cubicTo(396, 198, 386, 206, 384, 222);
    bell.lineTo(416, 222);
    bell.cubicTo(414, 206, 404, 198, 406, 180);
    bell.closeSubpath();
    p.save();
    p.translate(400, 180);
    p.rotate(-14);
    p.translate(-400, -180);
    p.fillPath(bell, Linear({384, 0}, {416, 0}, {{0, Rgb(220, 180, 90)}, {1, Rgb(120, 86, 40)}}));
    p.restore();
    // The sound rings out over the morning.
    for (int i = 1; i <= 3; ++i) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Rgb(255, 244, 220, 150 - i * 30), 3));
        p.drawArc(QRectF(400 - 70 * i - 60, 200 - 60 * i, 140 * i + 120, 120 * i), 20 * 16,
                  140 * 16);
    }
    p.setPen(Qt::NoPen);
    p.end();
    Grain(img, 2801, 4);
    DarkenBottom(img, 470, 0.5);
    return img;
}

QImage HairClip() {
    QImage img = NewCanvas();
    QPainter p(&img);
    Prepare(p);
    // The packet opened on the same boards.
    LookoutBoards(p, 20);
    p.save();
    p.translate(400, 300);
    p.rotate(-6);
    Paper(p, QRectF(-150, -100, 300, 200), Rgb(250, 226, 226), 3101);
    for (double x : {-50.0, 50.0})
        Line(p, {x, -100}, {x, 100}, Rgb(220, 180, 180), 1.2);
    // The star clip: a cheap stall trinket, gold paint on tin.
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 26 : 62;
        const QPointF pt(r * std::cos(a), -6 + r * std::sin(a));
        i == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    star.closeSubpath();
    p.fillPath(star,
               Linear({-60, -60}, {60, 60}, {{0, Rgb(255, 232, 120)}, {1, Rgb(220, 160, 40)}}));
    Stroke(p, star, Rgb(180, 120, 30), 2);
    p.fillRect(QRectF(-70, 50, 140, 10), Rgb(120, 120, 130));
    p.setBrush(Rgb(255, 255, 230));
    p.drawEllipse(QPointF(-14, -22), 6, 6);
    Glow(p, {-14, -22}, 30, Rgb(255, 240, 200), 0.6);
    p.restore();
    p.end();
    Grain(img, 3102, 4);
    DarkenBottom(img, 470, 0.5);
    return img;
}

}  // namespace events
