// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The program's three windows, created in their order for the whole run: the
// main window first (it becomes the application's main form), then the choice
// window, then the option window.

#include <memory>

#include "game/GameMain.h"
#include "platform/framework.h"
#include "windows/CFGWin.h"
#include "windows/SelWin.h"

class GameWindows {
public:
    // music is the device the main window's player drives; it outlives us,
    // as pictures does when given (TVelmora::UsePictureCache). files: where
    // the player's seen scenes and settings are kept (none: nowhere).
    GameWindows(TApplication& app, platform::MciDevice* music, PictureCache* pictures = nullptr,
                const PlayerFiles& files = {});
    ~GameWindows();

    // Shows the main window centred on the screen; its show handler asks for
    // the title menu.
    void ShowMainWindow();
    // Another start asked for this game: the main window comes forward, and
    // above it the window the player answers now (the title menu, a choice).
    void BringForward();
    // The game as big as the player last had it (zoom, fullscreen), with the
    // window keys on; what the player changes is kept for the next start.
    void UseDisplaySettings();

    TVelmora& Main() { return *main_; }
    TSelction& Choice() { return *choice_; }
    TConfig& Options() { return *options_; }

private:
    std::unique_ptr<TVelmora> main_;
    std::unique_ptr<TSelction> choice_;
    std::unique_ptr<TConfig> options_;
};
