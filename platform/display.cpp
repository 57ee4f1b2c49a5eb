// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The game's windows on today's screens: how many device pixels a game pixel
// takes, fullscreen, and the player's keys for them.

#include <algorithm>

#include "platform/application.h"
#include "platform/controls.h"

namespace platform {

int TApplication::LargestZoom() const {
    const TForm* main = MainForm();
    return main == nullptr ? 1
                           : backend_.LargestZoom(main->ClientWidth(), main->ClientHeight(), false);
}

int TApplication::StartingZoom() const {
    return std::clamp(backend_.DesktopZoom(), 1, LargestZoom());
}

void TApplication::PlaceFormsAnew() {
    for (TForm* f : forms_) {
        if (!fullscreen_ || f != MainForm()) {
            f->PlaceAnew();
        }
    }
}

void TApplication::SetZoom(int factor) {
    if (fullscreen_) {
        return;
    }
    factor = std::clamp(factor, 1, LargestZoom());
    if (factor == backend_.Zoom()) {
        return;
    }
    backend_.SetZoom(factor);
    PlaceFormsAnew();
}

void TApplication::SetFullscreen(bool on) {
    TForm* main = MainForm();
    if (main == nullptr || on == fullscreen_) {
        return;
    }
    if (on) {
        windowed_zoom_ = backend_.Zoom();
        windowed_left_ = main->Left();
        windowed_top_ = main->Top();
        backend_.SetZoom(backend_.LargestZoom(main->ClientWidth(), main->ClientHeight(), true));
        // Centred on the screen like every window at its first showing; the
        // window covering the screen then draws the game there.
        main->PlaceAnew();
        fullscreen_ = true;
        main->SetFullscreen(true);
        PlaceFormsAnew();
    } else {
        fullscreen_ = false;
        main->SetFullscreen(false);
        backend_.SetZoom(windowed_zoom_);
        PlaceFormsAnew();
        main->SetPosition(windowed_left_, windowed_top_);
    }
}

bool TApplication::DisplayKey(const InputEvent& e) {
    const TShiftState s = e.shift;
    const bool ctrl_only = s.Ctrl && !s.Alt && !s.Meta;
    const int before = backend_.Zoom();
    const bool was_fullscreen = fullscreen_;
    if (e.kind == InputEvent::Kind::Wheel) {
        if (!ctrl_only || e.wheel_delta == 0) {
            return false;
        }
        SetZoom(before + (e.wheel_delta > 0 ? 1 : -1));
    } else if ((e.key == FunctionKey(11) && s.NoModifier()) ||
               (e.key == KeyCode::Enter && s.Alt && !s.Ctrl && !s.Meta)) {
        SetFullscreen(!fullscreen_);
    } else if (ctrl_only && (e.key == KeyCode::Plus || e.key == KeyCode::Equal)) {
        SetZoom(before + 1);
    } else if (ctrl_only && !s.Shift && e.key == KeyCode::Minus) {
        SetZoom(before - 1);
    } else if (ctrl_only && !s.Shift && e.key == DigitKey(0)) {
        SetZoom(StartingZoom());
    } else {
        return false;
    }
    ++display_keys_taken_;
    if (OnDisplayChanged && (backend_.Zoom() != before || fullscreen_ != was_fullscreen)) {
        Dispatch([&] { OnDisplayChanged(this); });
    }
    return true;
}

}  // namespace platform
