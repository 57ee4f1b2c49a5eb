// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The yardstick for the game's start-up: a Qt program that only shows one
// frameless window of the game's size, paints it once, and ends.

#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.resize(792, 573);
    window.show();
    QApplication::processEvents();
    window.repaint();
    // Ends where the game's probe ends: at the moment the window is up.
    _exit(0);
}
