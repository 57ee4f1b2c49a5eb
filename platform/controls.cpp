// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "platform/controls.h"

namespace platform {

// ---- TControl

TControl::TControl(TForm* owner, std::string name) : owner_(owner), name_(std::move(name)) {
    // The derived class is not built yet, so a virtual call made from AddControl would not reach
    // its overrides.
    owner_->AddControl(this);
}

TControl::~TControl() {
    // Uses owner_, so the form must still exist when its controls are destroyed.
    owner_->RemoveControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Where it was, and where it comes.
    Invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Invalidate();
}

void TControl::SetVisible(bool visible) {
    // Setting the same value again causes no repaint and no second notice.
    if (visible_ == visible) {
        return;
    }
    visible_ = visible;
    Invalidate();
    AccessibleChanged(AccessibleChange::Visibility);
}

void TControl::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    Invalidate();
    AccessibleChanged(AccessibleChange::State);
}

void TControl::Invalidate() {
    owner_->InvalidateRect(BoundsRect());
}

void TControl::AccessibleChanged(AccessibleChange change) {
    owner_->ControlChanged(*this, change);
}

void TControl::Fire(const TNotifyEvent& event) {
    if (event) {
        // The lambda captures by reference, so it is valid only while this call lasts.
        owner_->App().Dispatch([&] { event(this); });
    }
}

void TControl::MouseDown(MouseButton, int, int) {}

void TControl::MouseUp(MouseButton button, int x, int y) {
    // Graphic controls click on release over themselves.
    if (button == MouseButton::Left && BoundsRect().Contains(x, y) && Enabled() && Visible()) {
        Fire(OnClick);
    }
}

void TControl::MouseMove(int, int) {}

bool TControl::MouseWheel(int delta, TShiftState shift, int x, int y) {
    bool handled = false;
    if (OnMouseWheel) {
        owner_->App().Dispatch([&] { OnMouseWheel(this, shift, delta, x, y, handled); });
    }
    return handled;
}

// ---- TWinControl

bool TWinControl::CanFocus() const {
    return Visible() && Enabled();
}

bool TWinControl::Focused() const {
    return Owner()->FocusedControl() == this;
}

void TWinControl::SetVisible(bool visible) {
    // The base call comes first, so CanFocus() is already false when the form hears of it.
    TControl::SetVisible(visible);
    if (!visible) {
        Owner()->ControlLostFocusability(this);
    }
}

void TWinControl::SetEnabled(bool enabled) {
    TControl::SetEnabled(enabled);
    if (!enabled) {
        Owner()->ControlLostFocusability(this);
    }
}

}  // namespace platform
