// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include <algorithm>

#include "formats/framework.h"
#include "formats/text.h"
#include "platform/controls_internal.h"

namespace platform {

// ---- TForm

TForm::TForm(TApplication& app) : app_(app) {
    app_.AddForm(this);
}

TForm::~TForm() {
    ForgetOpenMenu(this);
    app_.RemoveForm(this);
}

void TForm::SetClientSize(int width, int height) {
    client_width_ = width;
    client_height_ = height;
    if (peer_) {
        peer_->SetGeometry(left_, top_, client_width_, client_height_);
    }
    Invalidate();
}

void TForm::SetFormStyle(TFormStyle style) {
    form_style_ = style;
    if (peer_) {
        ApplyStyle();
    }
}

// Needs an existing peer. The role follows from the form's current state, so this runs again
// whenever that state may have changed. With no main form set yet, a form that is not a shortcut
// menu takes the main role.
void TForm::ApplyStyle() {
    WindowStyle s;
    s.border =
        BorderStyle == TBorderStyle::None ? WindowStyle::Border::None : WindowStyle::Border::Single;
    TForm* main = app_.MainForm();
    if (shortcut_menu_) {
        s.role = WindowStyle::Role::Menu;
    } else if (main == this || main == nullptr) {
        s.role = WindowStyle::Role::Main;
    } else {
        s.role = WindowStyle::Role::Secondary;
    }
    if (s.role != WindowStyle::Role::Main && main->peer_) {
        s.owner = main->peer_.get();
    }
    s.stay_on_top = form_style_ == TFormStyle::StayOnTop;
    s.modal = modal_;
    // The main window has no caption bar: what the window system shows for it
    // is its taskbar entry, which carries the program's title.
    s.title_utf8 =
        formats::Utf8FromCp932(s.role == WindowStyle::Role::Main ? app_.Title() : Caption);
    peer_->SetStyle(s);
}

void TForm::Create() {
    peer_ = app_.GetBackend().CreateWindowPeer(this);
    ApplyStyle();
    peer_->SetGeometry(left_, top_, client_width_, client_height_);
    // The handler runs after style and geometry are set, so it already has a peer to work with.
    if (OnCreate) {
        app_.Dispatch([&] { OnCreate(this); });
    }
}

void TForm::PlaceOnScreen() {
    // Centring happens at most once, so a form that is hidden and shown again stays where it was.
    // SetPosition also sets this flag, which lets an explicit position win over ScreenCenter.
    if (placed_) {
        return;
    }
    placed_ = true;
    if (Position == TPosition::ScreenCenter) {
        const TRect screen = app_.GetBackend().ScreenRect();
        // A 400 pixel wide form on a 1920 pixel wide screen starting at 0 gets left = (1920 - 400)
        // / 2 = 760.
        left_ = screen.Left + (screen.Width() - client_width_) / 2;
        top_ = screen.Top + (screen.Height() - client_height_) / 2;
    }
    peer_->SetGeometry(left_, top_, client_width_, client_height_);
}

void TForm::Show() {
    if (!peer_) {
        Create();
    }
    if (visible_) {
        app_.ActivateForm(this);
        peer_->RequestActivate();
        return;
    }
    PlaceOnScreen();
    // Repeated even right after Create, because modal_ or the main form may have changed since the
    // peer was made.
    ApplyStyle();
    visible_ = true;
    Invalidate();
    // The show event runs before the window appears.
    if (OnShow) {
        app_.Dispatch([&] { OnShow(this); });
    }
    // The OnShow handler may have hidden or closed the form; going on would put a window on screen
    // that counts as hidden.
    if (!visible_) {
        return;
    }
    Repaint();
    peer_->Show();
    app_.ActivateForm(this);
    peer_->RequestActivate();
}

void TForm::SetPosition(int left, int top) {
    placed_ = true;
    left_ = left;
    top_ = top;
    if (peer_) {
        peer_->SetGeometry(left_, top_, client_width_, client_height_);
    }
}

void TForm::PlaceAnew() {
    placed_ = false;
    if (peer_ && visible_) {
        PlaceOnScreen();
        Invalidate();
    }
}

void TForm::SetFullscreen(bool on) {
    if (peer_) {
        peer_->SetFullscreen(on);
        Invalidate();
    }
}

void TForm::BringToFront() {
    if (visible_ && peer_) {
        peer_->RequestActivate();
    }
}

void TForm::ShowWithoutActivation() {
    if (!peer_) {
        Create();
    }
    PlaceOnScreen();
    visible_ = true;
    Repaint();
    peer_->Show();
}

void TForm::Hide() {
    if (!visible_) {
        return;
    }
    // Cleared before the application is told, so a nested Hide returns at once. The focused
    // control is kept for the next show.
    visible_ = false;
    capture_ = nullptr;
    hover_ = nullptr;
    if (peer_) {
        peer_->Hide();
    }
    app_.FormHidden(this);
}

TModalResult TForm::ShowModal() {
    // Set before Show so that the style applied there is already modal.
    modal_ = true;
    app_.PushModal(this);
    Show();
    // Close ends this loop by clearing modal_, and has then already popped the form and hidden it.
    app_.RunModalLoop([this] { return !modal_; });
    if (modal_) {
        // The application ended while we were showing.
        modal_ = false;
        app_.PopModal(this);
        Hide();
    }
    return TModalResult::None;
}

void TForm::Close() {
    if (OnCloseQuery) {
        bool can_close = true;
        OnCloseQuery(this, can_close);
        if (!can_close) {
            return;
        }
    }
    if (this == app_.MainForm()) {
        // Closing the main form ends the program; nothing else runs.
        app_.Terminate();
        return;
    }
    if (modal_) {
        modal_ = false;
        // Re-enable the other forms before activation moves on to them.
        app_.PopModal(this);
    }
    Hide();
}

bool TForm::Enabled() const {
    return app_.FormAcceptsInput(this);
}

void TForm::AddControl(TControl* control) {
    controls_.push_back(control);
}

void TForm::RemoveControl(TControl* control) {
    // Reported while the control is still in the list and the focus pointers are untouched.
    ControlChanged(*control, AccessibleChange::Removed);
    std::erase(controls_, control);
    if (focused_ == control)
        focused_ = nullptr;
    if (capture_ == control)
        capture_ = nullptr;
    if (hover_ == control)
        hover_ = nullptr;
}

void TForm::ControlChanged(const TControl& control, AccessibleChange change) {
    if (peer_) {
        peer_->ControlChanged(control, change);
    }
}

TControl* TForm::FindControl(const std::string& name) const {
    for (TControl* c : controls_) {
        if (c->Name() == name) {
            return c;
        }
    }
    return nullptr;
}

// When disabled controls are not allowed they are skipped, so a control beneath one can be
// returned instead.
TControl* TForm::ControlAt(int x, int y, bool allow_disabled) const {
    // Windowed controls lie above graphic ones; among each kind, later is higher.
    for (bool windowed : {true, false}) {
        for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
            TControl* c = *it;
            if (c->IsWindowed() == windowed && c->Visible() && (allow_disabled || c->Enabled()) &&
                c->BoundsRect().Contains(x, y)) {
                return c;
            }
        }
    }
    return nullptr;
}

void TForm::FocusControl(TWinControl* control) {
    if (focused_ == control) {
        return;
    }
    // The focus frame moves from one control to the other.
    TWinControl* previous = focused_;
    // Changed before either control is invalidated or reported, so both are seen in their new
    // state.
    focused_ = control;
    if (previous != nullptr) {
        previous->Invalidate();
        ControlChanged(*previous, AccessibleChange::State);
    }
    if (control != nullptr) {
        control->Invalidate();
        ControlChanged(*control, AccessibleChange::Focus);
    }
    if (control != nullptr && control->OnEnter) {
        // Calling a copy keeps the running handler alive if it assigns a new OnEnter to the
        // control.
        TNotifyEvent handler = control->OnEnter;
        app_.Dispatch([&] { handler(control); });
    }
}

// Leaves the form without focus and picks no successor; Activated or SelectNext chooses one later.
void TForm::ControlLostFocusability(TWinControl* control) {
    if (capture_ == control) {
        capture_ = nullptr;
    }
    if (focused_ == control) {
        focused_ = nullptr;
        control->Invalidate();
        ControlChanged(*control, AccessibleChange::State);
    }
}

namespace {

std::vector<TWinControl*> TabOrderOf(const std::vector<TControl*>& controls) {
    std::vector<TWinControl*> out;
    for (TControl* c : controls) {
        if (auto* w = dynamic_cast<TWinControl*>(c); w != nullptr && w->TabStop && w->CanFocus()) {
            out.push_back(w);
        }
    }
    // Stable, so controls with equal TabOrder keep the order in which they were added.
    std::stable_sort(out.begin(), out.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder < b->TabOrder; });
    return out;
}

}  // namespace

void TForm::SelectNext(bool forward) {
    std::vector<TWinControl*> order = TabOrderOf(controls_);
    if (order.empty()) {
        return;
    }
    auto it = std::find(order.begin(), order.end(), focused_);
    // Reached when nothing has the focus or the focused control is no tab stop; tabbing then
    // starts from the matching end.
    if (it == order.end()) {
        FocusControl(forward ? order.front() : order.back());
        return;
    }
    size_t i = static_cast<size_t>(it - order.begin());
    // Wraps at both ends. Adding the size before subtracting keeps the unsigned value from going
    // below zero: with three controls, back from 0 gives (0 + 3 - 1) % 3 = 2.
    size_t next = forward ? (i + 1) % order.size() : (i + order.size() - 1) % order.size();
    FocusControl(order[next]);
}

// Keeps an existing focus that is still usable, so returning to a form does not move it; otherwise
// the first control in tab order gets it.
void TForm::Activated() {
    if (focused_ != nullptr && focused_->CanFocus()) {
        return;
    }
    std::vector<TWinControl*> order = TabOrderOf(controls_);
    if (!order.empty()) {
        FocusControl(order.front());
    }
}

}  // namespace platform
