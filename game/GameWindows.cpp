// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "game/GameWindows.h"

#include "game/Comforts.h"
#include "game/Settings.h"
#include "platform/framework.h"

GameWindows::GameWindows(TApplication& app, platform::MciDevice* music, PictureCache* pictures,
                         const PlayerFiles& files) {
    // Each global reference is set before the window's creation handler runs,
    // as the handlers reach the windows through them.
    main_ = std::make_unique<TVelmora>(app, files);
    Velmora = main_.get();
    main_->BGM->SetDevice(music);
    main_->UsePictureCache(pictures);
    main_->Create();

    choice_ = std::make_unique<TSelction>(app);
    Selction = choice_.get();
    choice_->Create();

    options_ = std::make_unique<TConfig>(app);
    Config = options_.get();
    options_->Create();
}

GameWindows::~GameWindows() {
    Config = nullptr;
    Selction = nullptr;
    Velmora = nullptr;
}

void GameWindows::ShowMainWindow() {
    main_->Show();
}

void GameWindows::UseDisplaySettings() {
    TApplication& app = main_->App();
    Settings& settings = main_->Comforts().PlayerSettings();
    app.SetDisplayKeys(true);
    app.SetZoom(settings.Int(setting::kZoom, app.StartingZoom(), 1, 64));
    app.OnDisplayChanged = [&app, &settings](TObject*) {
        if (!app.Fullscreen()) {
            settings.SetInt(setting::kZoom, app.Zoom());
        }
        settings.SetBool(setting::kFullscreen, app.Fullscreen());
    };
    if (settings.Bool(setting::kFullscreen, false)) {
        // Once the window is up; the window keys give it back.
        app.PostCallback([&app] { app.SetFullscreen(true); });
    }
}

void GameWindows::BringForward() {
    main_->BringToFront();
    if (TForm* modal = main_->App().ModalForm()) {
        modal->BringToFront();
    } else if (choice_->Visible()) {
        choice_->BringToFront();
    }
}
