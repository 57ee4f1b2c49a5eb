// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#pragma once

// The demo game's standing figures. Each is painted with antialiasing onto a
// transparent canvas, then made into the game's form by FinishFigure: every
// pixel is either opaque or pure black, because the game takes exactly black as
// "background shows".

#include <QImage>

namespace figures {

// How a figure's face looks: grave (not smiling), with a gentle smile,
// laughing, in tears (or afraid), or surprised.
enum class Mood { Calm, Gentle, Smile, Tears, Surprised };

// What the friend wears: her coat and scarf outdoors, a sweater and the café's
// apron indoors; from the last morning on, the star hair clip.
enum class Dress { Coat, Apron };

QImage FigureFriend(Mood mood, Dress dress = Dress::Coat, bool hairClip = false);
QImage FigureWoman(Mood mood);
// The owner carries his cane hooked over his arm.
QImage FigureOwner(Mood mood);
QImage FigureBoy(Mood mood);
// The attendant's lantern burns until he blows it out on the last morning;
// from the hill on he carries its rusted other half as well.
QImage FigureAttendant(Mood mood, bool lanternLit = true, bool oldLantern = false);

// A figure made smaller about the middle of the bottom edge, where it stands:
// the boy is eight years old among grown-ups.
QImage Smaller(const QImage& art, double k);

// A figure moved sideways, for the scenes that open the choice window over
// the middle of the picture: the face stays in sight beside it.
QImage Beside(const QImage& art, double dx);

// The finished character picture, 24-bit: black where the scene shows.
QImage FinishFigure(const QImage& art);

}  // namespace figures
