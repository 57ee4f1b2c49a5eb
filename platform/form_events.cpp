// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// What reaches a form from the window system: requests to paint, the mouse
// and the keys.

#include <cstdlib>

#include "formats/framework.h"
#include "platform/controls.h"

namespace platform {

void TForm::Invalidate() {
    dirty_all_ = true;
    InvalidateRect({0, 0, client_width_, client_height_});
}

void TForm::InvalidateRect(const TRect& r) {
    dirty_rect_ = formats::UnionRects(dirty_rect_, r);
    if (!dirty_) {
        dirty_ = true;
        app_.Invalidate();
    }
}

void TForm::Repaint() {
    const TRect client{0, 0, client_width_, client_height_};
    TRect region = formats::IntersectRects(dirty_rect_, client);
    // Painted in the window's own buffer where it offers it, else in a
    // picture of the form's own.
    bool fresh = false;
    TBitmap* target = peer_ ? peer_->PaintTarget(client_width_, client_height_, fresh) : nullptr;
    if (target != nullptr) {
        surface_ = TBitmap();
        if (fresh) {
            region = client;
        }
    } else {
        if (surface_.Width() != client_width_ || surface_.Height() != client_height_) {
            surface_ = TBitmap(client_width_, client_height_);
            region = client;
        }
        target = &surface_;
    }
    TBitmap& surface = *target;
    if (dirty_all_) {
        region = client;
    }
    dirty_ = false;
    dirty_all_ = false;
    dirty_rect_ = TRect();
    // Only what changed is painted again; everything outside it is as the
    // last repaint left it.
    surface.SetClip(region);
    // Painting starts at the topmost graphic control that hides everything
    // under it, such as a picture filling the window.
    size_t first = 0;
    bool covered = false;
    for (size_t i = controls_.size(); i-- > 0;) {
        if (!controls_[i]->IsWindowed() && controls_[i]->Visible() &&
            controls_[i]->PaintsOpaque(region)) {
            first = i;
            covered = true;
            break;
        }
    }
    if (!covered) {
        surface.FillRect(region, PixelFromColor(Color));
    }
    for (bool windowed : {false, true}) {
        for (size_t i = windowed ? 0 : first; i < controls_.size(); ++i) {
            TControl* c = controls_[i];
            if (c->IsWindowed() == windowed && c->Visible() &&
                !formats::IntersectRects(c->BoundsRect(), region).IsEmpty()) {
                c->Paint(surface);
            }
        }
    }
    surface.ClearClip();
    if (peer_) {
        peer_->PresentChanged(surface, region);
    }
}

const TBitmap& TForm::Surface() const {
    if (peer_) {
        if (const TBitmap* painted = peer_->PaintedTarget()) {
            return *painted;
        }
    }
    return surface_;
}

namespace {

// How far the pointer goes with the button held before a press is a drag.
constexpr int kDragDistance = 4;

}  // namespace

void TForm::HandleMouseDown(MouseButton button, int x, int y, TShiftState shift) {
    TControl* target = ControlAt(x, y, false);
    if (button == MouseButton::Left) {
        capture_ = target;
        drag_ = {};
        if (target != nullptr && target->DragMovesWindow) {
            drag_ = {target, x, y, false};
        }
    }
    if (target != nullptr) {
        target->MouseDown(button, x, y);
        if (target->OnMouseDown) {
            app_.Dispatch([&] { target->OnMouseDown(target, button, shift, x, y); });
        }
    }
}

void TForm::HandleMouseUp(MouseButton button, int x, int y, TShiftState shift) {
    if (button == MouseButton::Left) {
        TControl* target = capture_;
        capture_ = nullptr;
        const bool dragged = drag_.moving;
        drag_ = {};
        if (dragged) {
            // The press moved the window; its release is not a click.
            return;
        }
        if (target != nullptr) {
            target->MouseUp(button, x, y);
            if (target->OnMouseUp) {
                app_.Dispatch([&] { target->OnMouseUp(target, button, shift, x, y); });
            }
        }
        return;
    }
    // The topmost control under the pointer, and its shortcut menu for the
    // right button, if it has one.
    TControl* target = ControlAt(x, y, false);
    if (target != nullptr) {
        target->MouseUp(button, x, y);
        if (target->OnMouseUp) {
            app_.Dispatch([&] { target->OnMouseUp(target, button, shift, x, y); });
        }
        if (button == MouseButton::Right && target->PopupMenu != nullptr) {
            target->PopupMenu->Popup(left_ + x, top_ + y);
        }
    }
}

void TForm::HandleMouseMove(int x, int y, TShiftState shift) {
    if (drag_.control != nullptr) {
        const bool far =
            std::abs(x - drag_.x) > kDragDistance || std::abs(y - drag_.y) > kDragDistance;
        if (drag_.moving || far) {
            // The window follows the pointer, which keeps its place in it
            // from the press on.
            SetPosition(left_ + x - drag_.x, top_ + y - drag_.y);
            if (!drag_.moving) {
                drag_.moving = true;
                if (peer_ && peer_->StartSystemMove()) {
                    app_.SystemMoveStarted(this);
                    // The window system moves it from here, holding the
                    // pointer until the button is let go; the release may
                    // never reach us.
                    capture_ = nullptr;
                    drag_ = {};
                }
            }
            return;
        }
    }
    if (capture_ != nullptr) {
        capture_->MouseMove(x, y);
    }
    TControl* under = ControlAt(x, y, true);
    if (under != hover_) {
        if (hover_ != nullptr) {
            hover_->MouseLeave();
        }
        hover_ = under;
    }
    if (under != nullptr && under != capture_) {
        under->MouseMove(x, y);
    }
    (void)shift;
}

void TForm::HandleMouseLeave() {
    if (hover_ != nullptr) {
        hover_->MouseLeave();
        hover_ = nullptr;
    }
}

void TForm::HandleKey(KeyCode key, TShiftState shift, bool down) {
    if (KeyPreview) {
        if (const TKeyEvent& handler = down ? OnKeyDown : OnKeyUp; handler) {
            app_.Dispatch([&] { handler(this, key, shift); });
        }
        if (key == KeyCode::None) {
            return;
        }
    }
    if (key == KeyCode::Tab) {
        if (down) {
            SelectNext(!shift.Shift);
        }
        return;
    }
    if (focused_ == nullptr) {
        return;
    }
    if (down) {
        focused_->KeyDown(key, shift);
    } else {
        focused_->KeyUp(key, shift);
    }
}

void TForm::HandleWheel(int delta, TShiftState shift, int x, int y) {
    TControl* target = ControlAt(x, y, false);
    if (target != nullptr && target->MouseWheel(delta, shift, x, y)) {
        return;
    }
    if (OnMouseWheel) {
        bool handled = false;
        app_.Dispatch([&] { OnMouseWheel(this, shift, delta, x, y, handled); });
    }
}

void TForm::HandleMoved(int left, int top) {
    placed_ = true;
    left_ = left;
    top_ = top;
}

}  // namespace platform
