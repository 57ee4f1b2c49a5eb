// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "platform/application.h"

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <climits>

#include "formats/exceptions.h"
#include "formats/framework.h"
#include "platform/controls.h"

namespace platform {

TApplication* Application = nullptr;

TApplication::TApplication(Backend& backend, Clock& clock, Dialogs& dialogs)
    : backend_(backend), clock_(clock), dialogs_(dialogs) {
    // Pictures are 2 MB buffers made and dropped at every scene step. Keep
    // freed ones in the heap for the next step instead of handing them back to
    // the system, which would supply fresh pages (and their faults) each time.
    // Buffers of a picture far larger than the game's own are handed back as
    // soon as they are freed, so one huge background costs its memory once.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    Application = this;
    backend_.SetInputSink(this);
}

TApplication::~TApplication() {
    backend_.SetInputSink(nullptr);
    if (Application == this) {
        Application = nullptr;
    }
}

std::string TApplication::TitleFromProgramPath(const std::string& path) {
    std::string name =
        path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    for (size_t i = 1; i < name.size(); ++i) {
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    }
    return name;
}

void TApplication::AddForm(TForm* form) {
    forms_.push_back(form);
    if (main_form_ == nullptr) {
        main_form_ = form;
    }
}

void TApplication::RemoveForm(TForm* form) {
    std::erase(forms_, form);
    std::erase(activation_history_, form);
    std::erase(modal_, form);
    std::erase_if(posted_, [form](const Posted& p) { return !p.callback && p.target == form; });
    std::erase_if(input_, [form](const InputEvent& e) { return e.form == form; });
    if (active_form_ == form) {
        active_form_ = nullptr;
    }
    if (pointer_form_ == form) {
        pointer_form_ = nullptr;
    }
    if (main_form_ == form) {
        main_form_ = nullptr;
    }
}

void TApplication::PostMessage(TForm* target, std::uint32_t msg, std::uintptr_t wparam,
                               std::intptr_t lparam) {
    // Calls already posted from other threads (or earlier in this handler)
    // keep their place before this message.
    TakeForeignPosts();
    Posted p;
    p.target = target;
    p.msg = TMessage{msg, wparam, lparam};
    posted_.push_back(std::move(p));
    backend_.Wake();
}

void TApplication::PostCallback(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(foreign_mutex_);
        foreign_.push_back(std::move(fn));
        has_foreign_ = true;
    }
    backend_.Wake();
}

void TApplication::TakeForeignPosts() {
    if (!has_foreign_) {
        return;
    }
    std::vector<std::function<void()>> taken;
    {
        std::lock_guard<std::mutex> lock(foreign_mutex_);
        taken.swap(foreign_);
        has_foreign_ = false;
    }
    for (auto& fn : taken) {
        Posted p;
        p.callback = std::move(fn);
        posted_.push_back(std::move(p));
    }
}

void TApplication::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& e) {
        ShowException(e);
    }
}

void TApplication::ShowException(const Exception& e) {
    ++exceptions_shown_;
    MessageBoxRequest box;
    box.text = e.Message() + ".";
    box.caption = title_;
    box.icon = TMsgDlgIcon::Stop;
    box.buttons = TMsgDlgButtons::OK;
    dialogs_.get().MessageBox(box);
}

void TApplication::Terminate() {
    terminated_ = true;
    backend_.Wake();
}

void TApplication::Enqueue(const InputEvent& e) {
    input_.push_back(e);
}

bool TApplication::HandleOne() {
    if (terminated_) {
        return false;
    }
    Pump(false, 0);
    TakeForeignPosts();
    if (!posted_.empty()) {
        Posted p = std::move(posted_.front());
        posted_.pop_front();
        if (p.callback) {
            Dispatch(p.callback);
        } else {
            DeliverPosted(p.msg, p.target);
        }
        return true;
    }
    if (!input_.empty()) {
        InputEvent e = input_.front();
        input_.pop_front();
        DeliverInput(e);
        return true;
    }
    return FireDueTimer();
}

void TApplication::Pump(bool wait, int timeout_ms) {
    backend_.Pump(wait, timeout_ms);
    last_pump_ = std::chrono::steady_clock::now();
}

void TApplication::KeepAnswering() noexcept {
    // Often enough for the window system and the desktop's checks that the
    // program still answers; a scene step's usual decode never gets here.
    constexpr auto kEvery = std::chrono::milliseconds(15);
    if (answering_ || std::this_thread::get_id() != main_thread_ ||
        std::chrono::steady_clock::now() - last_pump_ < kEvery) {
        return;
    }
    answering_ = true;
    Pump(false, 0);
    // Only a form whose buffer was lost is painted, or it would show nothing
    // until the work ends; the others keep their last picture on the screen
    // rather than the work half done.
    for (auto it = input_.begin(); it != input_.end();) {
        if (it->kind != InputEvent::Kind::Exposed) {
            ++it;
            continue;
        }
        // A form that goes takes its events with it (RemoveForm).
        TForm* form = it->form;
        it = input_.erase(it);
        form->Invalidate();
        if (paint_when_idle_ && form->Visible()) {
            try {
                form->Repaint();
            } catch (...) {
                // Painted again once the work is done.
                form->Invalidate();
            }
        }
    }
    answering_ = false;
}

void TApplication::ProcessMessages() {
    while (HandleOne()) {
    }
    RepaintForms();
}

void TApplication::Run() {
    RunModalLoop([] { return false; });
}

void TApplication::RunModalLoop(const std::function<bool()>& done) {
    ++loop_depth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{loop_depth_};
    while (!terminated_ && !done()) {
        if (HandleOne()) {
            continue;
        }
        Idle();
        TakeForeignPosts();
        if (terminated_ || done() || !posted_.empty() || !input_.empty()) {
            continue;
        }
        if (idle_hook_) {
            if (!idle_hook_()) {
                Terminate();
            }
            continue;
        }
        if (clock_.IsManual() && timers_.empty()) {
            // Nothing can ever happen without a driver; avoid spinning.
            Pump(true, 50);
            continue;
        }
        Pump(true, clock_.IsManual() ? 50 : MillisecondsToNextTimer());
    }
}

void TApplication::Idle() {
    UpdateHint();
    RepaintForms();
    if (OnIdle) {
        Dispatch([&] { OnIdle(this); });
    }
}

void TApplication::RepaintForms() {
    if (!paint_when_idle_) {
        return;
    }
    for (TForm* f : forms_) {
        if (f->Visible() && f->NeedsRepaint()) {
            f->Repaint();
        }
    }
}

void TApplication::DeliverPosted(const TMessage& msg, TForm* target) {
    if (target == nullptr) {
        return;
    }
    Dispatch([&] { target->HandleMessage(msg); });
}

bool TApplication::FormAcceptsInput(const TForm* form) const {
    if (form == nullptr || !form->Visible()) {
        return false;
    }
    TForm* modal = ModalForm();
    if (modal == nullptr || modal == form) {
        return true;
    }
    // A pop-up menu opened from the modal form is above it and takes input.
    TPopupMenu* menu = TPopupMenu::Current();
    return menu != nullptr && menu->OpenMenuForm() == form;
}

void TApplication::DeliverInput(const InputEvent& e) {
    TForm* form = e.form;
    if (form == nullptr || std::find(forms_.begin(), forms_.end(), form) == forms_.end()) {
        return;
    }
    using K = InputEvent::Kind;
    if (TPopupMenu* menu = TPopupMenu::Current(); menu != nullptr) {
        // An open shortcut menu is dismissed by a press elsewhere, Escape, or
        // the program losing activation. On a desktop the menu holds the
        // pointer and the keyboard, so a press elsewhere reaches the menu's
        // own window, outside its area; keys pick nothing.
        TForm* menu_form = menu->OpenMenuForm();
        const TRect menu_area{0, 0, menu_form->ClientWidth(), menu_form->ClientHeight()};
        const bool elsewhere = form != menu_form || !menu_area.Contains(e.x, e.y);
        const bool dismiss = (e.kind == K::MouseDown && elsewhere) ||
                             (e.kind == K::Deactivated && form != menu_form) ||
                             (e.kind == K::KeyDown && e.key == KeyCode::Escape);
        if (dismiss) {
            menu_form->Hide();
            return;
        }
        if (e.kind == K::KeyDown || e.kind == K::KeyUp || e.kind == K::Wheel) {
            return;
        }
    }
    const bool key_event = e.kind == K::KeyDown || e.kind == K::KeyUp;
    if (key_event || e.kind == K::MouseDown || e.kind == K::MouseUp) {
        TShiftState held = e.shift;
        held.Left = held.Right = held.Middle = false;
        if (key_event) {
            // A modifier key is told without its own flag: it is held from
            // its press to its release.
            const bool down = e.kind == K::KeyDown;
            held.Shift = e.key == KeyCode::Shift ? down : held.Shift;
            held.Ctrl = e.key == KeyCode::Control ? down : held.Ctrl;
            held.Alt = e.key == KeyCode::Alt ? down : held.Alt;
            held.Meta = e.key == KeyCode::Meta ? down : held.Meta;
        }
        held_ = held;
    } else if (e.kind == K::Deactivated && form == active_form_) {
        held_ = {};
    }
    if (display_keys_ && (e.kind == K::KeyDown || e.kind == K::Wheel) && FormAcceptsInput(form) &&
        (e.kind == K::Wheel || form == active_form_) && DisplayKey(e)) {
        return;
    }
    if (system_move_ != nullptr) {
        if (form == system_move_ && (e.kind == K::Deactivated || e.kind == K::Activated)) {
            // The move holds the keyboard for a moment; our model of who is
            // active stays as it was.
            if (e.kind == K::Activated) {
                system_move_ = nullptr;
            }
            return;
        }
        if (e.kind == K::MouseMove || e.kind == K::MouseDown || e.kind == K::KeyDown) {
            // The move is over: the pointer is the program's again.
            system_move_ = nullptr;
        }
    }
    switch (e.kind) {
        case K::MouseMove:
            if (form->Visible()) {
                pointer_form_ = form;
                pointer_x_ = e.x;
                pointer_y_ = e.y;
            }
            if (FormAcceptsInput(form)) {
                Dispatch([&] { form->HandleMouseMove(e.x, e.y, e.shift); });
            }
            return;
        case K::MouseLeave:
            if (pointer_form_ == form) {
                pointer_form_ = nullptr;
            }
            Dispatch([&] { form->HandleMouseLeave(); });
            return;
        case K::MouseDown:
            pointer_form_ = form;
            pointer_x_ = e.x;
            pointer_y_ = e.y;
            if (!FormAcceptsInput(form)) {
                // A press on a window that a modal one disables brings the
                // modal one forward, whatever the window manager raised.
                BringModalForward();
                return;
            }
            // A press activates its window first, as the window system does;
            // a shortcut menu is never activated, so closing it hands
            // activation to nothing and focuses nothing anew.
            if (active_form_ != form && !form->IsShortcutMenu()) {
                ActivateForm(form);
            }
            Dispatch([&] { form->HandleMouseDown(e.button, e.x, e.y, e.shift); });
            return;
        case K::MouseUp:
            if (FormAcceptsInput(form) || form->MouseCapture() != nullptr) {
                Dispatch([&] { form->HandleMouseUp(e.button, e.x, e.y, e.shift); });
            }
            return;
        case K::KeyDown:
        case K::KeyUp:
            if (FormAcceptsInput(form) && form == active_form_) {
                Dispatch([&] { form->HandleKey(e.key, e.shift, e.kind == K::KeyDown); });
            }
            return;
        case K::Wheel:
            // The wheel goes to the window under the pointer, as the window
            // system sends it, when that window takes input.
            if (FormAcceptsInput(form)) {
                Dispatch([&] { form->HandleWheel(e.wheel_delta, e.shift, e.x, e.y); });
            }
            return;
        case K::Moved:
            form->HandleMoved(e.x, e.y);
            return;
        case K::Activated:
            // Our model already decided about our own show, hide and modal
            // changes; only a real change from outside acts here.
            if (form != active_form_ && FormAcceptsInput(form)) {
                ActivateForm(form);
            } else if (!FormAcceptsInput(form)) {
                // The window manager activated a disabled window: activation
                // belongs to the modal one.
                BringModalForward();
            }
            return;
        case K::Deactivated:
            if (form == active_form_) {
                DeactivateAll();
            }
            return;
        case K::CloseRequest:
            if (FormAcceptsInput(form)) {
                Dispatch([&] { form->Close(); });
            }
            return;
        case K::Exposed:
            form->Invalidate();
            return;
    }
}

void TApplication::ActivateForm(TForm* form) {
    if (form == nullptr || !form->Visible()) {
        return;
    }
    std::erase(activation_history_, form);
    activation_history_.push_back(form);
    if (active_form_ == form) {
        return;
    }
    active_form_ = form;
    form->Activated();
}

void TApplication::DeactivateAll() {
    active_form_ = nullptr;
}

void TApplication::FormHidden(TForm* form) {
    if (pointer_form_ == form) {
        pointer_form_ = nullptr;
    }
    std::erase(activation_history_, form);
    if (active_form_ != form) {
        return;
    }
    active_form_ = nullptr;
    // The window system activates the next window at once: the one active
    // before, else the main form.
    for (auto it = activation_history_.rbegin(); it != activation_history_.rend(); ++it) {
        if ((*it)->Visible() && FormAcceptsInput(*it)) {
            ActivateForm(*it);
            return;
        }
    }
    if (main_form_ != nullptr && main_form_ != form && main_form_->Visible() &&
        FormAcceptsInput(main_form_)) {
        ActivateForm(main_form_);
    }
}

void TApplication::BringModalForward() {
    TForm* modal = ModalForm();
    if (modal != nullptr && modal->Visible() && TPopupMenu::Current() == nullptr) {
        modal->BringToFront();
    }
}

void TApplication::PushModal(TForm* form) {
    modal_.push_back(form);
}

void TApplication::PopModal(TForm* form) {
    std::erase(modal_, form);
}

void TApplication::AddTimer(TTimer* timer) {
    timers_.push_back(timer);
}

void TApplication::RemoveTimer(TTimer* timer) {
    std::erase(timers_, timer);
}

bool TApplication::FireDueTimer() {
    const std::int64_t now = clock_.NowMs();
    for (TTimer* t : timers_) {
        if (t->Enabled() && t->NextDue() <= now) {
            if (!t->Wanted()) {
                t->SkipTo(now);
                continue;
            }
            t->Tick();
            return true;
        }
    }
    return false;
}

int TApplication::MillisecondsToNextTimer() const {
    std::int64_t best = INT_MAX;
    const std::int64_t now = clock_.NowMs();
    for (const TTimer* t : timers_) {
        if (t->Enabled() && t->Wanted()) {
            best = std::min(best, std::max<std::int64_t>(0, t->NextDue() - now));
        }
    }
    return best == INT_MAX ? -1 : static_cast<int>(best);
}

void TApplication::UpdateHint() {
    std::string hint;
    if (pointer_form_ != nullptr && pointer_form_->Visible()) {
        if (TControl* c = pointer_form_->ControlAt(pointer_x_, pointer_y_, true)) {
            hint = c->Hint;
        }
        // Only the controls carry hints here; the form itself has none.
        size_t bar = hint.find('|');
        if (bar != std::string::npos) {
            hint = hint.substr(bar + 1);
        }
    }
    if (hint == hint_) {
        return;
    }
    hint_ = hint;
    if (OnHint) {
        Dispatch([&] { OnHint(this); });
    }
}

}  // namespace platform
