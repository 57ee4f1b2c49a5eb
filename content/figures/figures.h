#pragma once

// The demo game's standing figures. Each is painted with antialiasing onto a
// transparent canvas, then made into the game's form by FinishFigure: every
// pixel is either opaque or pure black, because the game takes exactly black as
// "background shows".

#include <QImage>

namespace figures {

// How a figure's face looks: as drawn, in tears (or afraid), or laughing.
enum class Mood { Calm, Tears, Smile };

QImage FigureFriend(Mood mood);
QImage FigureWoman(Mood mood);
QImage FigureOwner(Mood mood);
QImage FigureBoy(Mood mood);
QImage FigureAttendant(Mood mood);

// A figure made smaller about the middle of the bottom edge, where it stands:
// the boy is eight years old among grown-ups.
QImage Smaller(const QImage& art, double k);

// A figure moved sideways, for the scenes that open the choice window over
// the middle of the picture: the face stays in sight beside it.
QImage Beside(const QImage& art, double dx);

// The finished character picture, 24-bit: black where the scene shows.
QImage FinishFigure(const QImage& art);

}  // namespace figures
