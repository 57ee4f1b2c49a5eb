// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The application object: the one message queue, the loop that drains it (the
// main loop and every modal loop are the same loop), the dispatch point that
// turns a failure into the error box, the timers, the hint, and the model of
// which window is active.
//
// Order of delivery, in every loop: every posted message first, then one event of
// the window system (mouse, keyboard, activation), then one due timer tick. So a
// message posted by a handler is always handled before input that was already
// waiting, and before the next tick.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "formats/framework.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/object.h"

namespace formats {
class Exception;
}  // namespace formats

namespace platform {

class TForm;
class TTimer;

struct TMessage {
    std::uint32_t Msg = 0;
    std::uintptr_t WParam = 0;
    std::intptr_t LParam = 0;
};

constexpr std::uint32_t WM_USER = 0x0400;

class TApplication : public TObject, public InputSink {
public:
    TApplication(Backend& backend, Clock& clock, Dialogs& dialogs);
    ~TApplication() override;
    const char* ClassName() const override { return "TApplication"; }

    // The title rule of the game's first platform: the program file's name
    // without its folder, cut at its first dot, every letter after the first in
    // lower case.
    static std::string TitleFromProgramPath(const std::string& path);
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Title() const { return title_; }

    Backend& GetBackend() { return backend_; }
    Clock& GetClock() { return clock_; }
    Dialogs& GetDialogs() { return dialogs_; }
    void SetDialogs(Dialogs& dialogs) { dialogs_ = dialogs; }

    // Forms register themselves on creation; the first becomes the main form.
    void AddForm(TForm* form);
    void RemoveForm(TForm* form);
    TForm* MainForm() const { return main_form_; }
    const std::vector<TForm*>& Forms() const { return forms_; }

    // Appends to the queue; handled after the running handler returns.
    void PostMessage(TForm* target, std::uint32_t msg, std::uintptr_t wparam = 0,
                     std::intptr_t lparam = 0);
    bool HasPostedMessages() const { return !posted_.empty(); }
    // Posts a call into the main thread, in order with the posted messages. The
    // one call that may come from any thread: the music device's completions
    // arrive this way.
    void PostCallback(std::function<void()> fn);

    // The one dispatch point for calls into game handlers: a failure of the
    // layer's Exception family shows the error box and abandons the handler.
    void Dispatch(const std::function<void()>& handler);
    void ShowException(const Exception& e);
    // How many error boxes have been shown so far: a change tells that one
    // came, however it was answered.
    int ExceptionsShown() const { return exceptions_shown_; }

    // Runs until the main form closes.
    void Run();
    // Runs a nested loop until done() or the application terminates.
    void RunModalLoop(const std::function<bool()>& done);
    // How many loops are running: 1 in the main loop, more while a modal
    // form, a menu, a box or a dialog runs its own.
    int LoopDepth() const { return loop_depth_; }
    // Handles everything that is waiting, without waiting for more.
    void ProcessMessages();
    // One unit of work; false when there was nothing to do.
    bool HandleOne();
    // For long work on the main thread (the decode of a large picture): lets
    // the window system's events in, at most every few milliseconds, so that
    // the windows keep their picture on the screen and the desktop sees the
    // program answer. The input they bring waits in the queue and is handled
    // after the work, in order, as if the program had only been busy; no
    // timer, posted message or handler runs meanwhile. A window whose buffer
    // was made anew is painted again at once. Does nothing on other threads,
    // or when the events were let in a moment ago.
    void KeepAnswering() noexcept;
    void Terminate();
    bool Terminated() const { return terminated_; }
    // What the loop does when it runs out of work: works out the hint under the
    // pointer (raising OnHint when it changed) and repaints what changed.
    void Idle();
    // Whether idle time repaints the forms that changed (the default). A
    // headless player that only looks when asked turns it off; painting a
    // form on purpose (Repaint) still works.
    void SetPaintWhenIdle(bool paint) { paint_when_idle_ = paint; }

    // Raised whenever the loop runs out of work, after the repaint: the time
    // for work ahead of the player. Keep it cheap when nothing changed.
    TNotifyEvent OnIdle;

    // Called whenever the loop runs out of work; the driver feeds its script from
    // here, in whatever loop is running. Return false to end the program.
    void SetIdleHook(std::function<bool()> hook) { idle_hook_ = std::move(hook); }

    // The hint worked out at the last idle time, and its change event.
    const std::string& Hint() const { return hint_; }
    TNotifyEvent OnHint;

    // Timers.
    void AddTimer(TTimer* timer);
    void RemoveTimer(TTimer* timer);

    // The activation model. The active form is ours to decide, synchronously;
    // the window system's later notices are reconciled with it.
    TForm* ActiveForm() const { return active_form_; }
    void ActivateForm(TForm* form);
    // A window that is not one of our forms (a message box, a dialog, another
    // program) takes activation; the form keeps its focused control.
    void DeactivateAll();
    // The window system moves form with the pointer (a drag of its picture):
    // the activation it takes away and gives back meanwhile is its own doing,
    // not the player leaving the window, and acts on nothing.
    void SystemMoveStarted(TForm* form) { system_move_ = form; }
    // A form was hidden or disabled: activation moves on at once.
    void FormHidden(TForm* form);
    void Invalidate() { backend_.Wake(); }

    // Modal state: a modal form disables every other form.
    void PushModal(TForm* form);
    void PopModal(TForm* form);
    TForm* ModalForm() const { return modal_.empty() ? nullptr : modal_.back(); }
    // Raises the modal form and asks for its activation.
    void BringModalForward();
    bool FormAcceptsInput(const TForm* form) const;

    // The game's windows as big as the screen allows: every game pixel a
    // square of Zoom() device pixels, in every window of the program.
    int Zoom() const { return backend_.Zoom(); }
    // The desktop's scale rounded (halves up), lowered until the main form
    // fits the screen's available area.
    int StartingZoom() const;
    int LargestZoom() const;
    // Clamped to 1 … LargestZoom(); the windows are placed anew, centred as
    // at their first showing, and painted again. Nothing while fullscreen.
    void SetZoom(int factor);
    // The main form covers the screen at the largest zoom that fits it, the
    // game centred on black; the other windows follow the zoom. Off, the
    // window, its zoom and its place are as they were.
    void SetFullscreen(bool on);
    bool Fullscreen() const { return fullscreen_; }
    // The player's keys for it, on every form, taken before the form sees
    // them: F11 and Alt+Enter toggle fullscreen; Ctrl+Plus (or Ctrl+=),
    // Ctrl+Minus and Ctrl+wheel step the zoom; Ctrl+0 goes back to the
    // starting zoom. Off unless the program asks for them.
    void SetDisplayKeys(bool on) { display_keys_ = on; }
    // How many display keys have been taken so far (the forms never see
    // them): a change tells that one came, as a chord's key or a Ctrl+wheel.
    int DisplayKeysTaken() const { return display_keys_taken_; }
    // After those keys changed the zoom or fullscreen.
    TNotifyEvent OnDisplayChanged;
    // The keyboard modifiers held, as the last key or mouse event on any of
    // the program's windows told them: a key pressed in one window and held
    // into another. Nothing is held once the program loses the keyboard.
    TShiftState HeldModifiers() const { return held_; }

    // Where the pointer is, in client coordinates of the form under it.
    TForm* PointerForm() const { return pointer_form_; }
    int PointerX() const { return pointer_x_; }
    int PointerY() const { return pointer_y_; }

    // InputSink: the backend queues window-system events here.
    void Enqueue(const InputEvent& e) override;

private:
    void DeliverPosted(const TMessage& msg, TForm* target);
    void DeliverInput(const InputEvent& e);
    bool FireDueTimer();
    void UpdateHint();
    void RepaintForms();
    int MillisecondsToNextTimer() const;
    // The backend's Pump, noting when the window system was last listened to.
    void Pump(bool wait, int timeout_ms);

    Backend& backend_;
    Clock& clock_;
    std::reference_wrapper<Dialogs> dialogs_;
    std::string title_;

    std::vector<TForm*> forms_;
    TForm* main_form_ = nullptr;
    TForm* active_form_ = nullptr;
    std::vector<TForm*> activation_history_;
    std::vector<TForm*> modal_;

    struct Posted {
        TForm* target = nullptr;
        TMessage msg;
        std::function<void()> callback;
    };
    void TakeForeignPosts();
    std::deque<Posted> posted_;
    std::mutex foreign_mutex_;
    std::vector<std::function<void()>> foreign_;
    std::atomic<bool> has_foreign_{false};
    std::deque<InputEvent> input_;
    std::vector<TTimer*> timers_;

    std::function<bool()> idle_hook_;
    bool terminated_ = false;
    bool paint_when_idle_ = true;
    int loop_depth_ = 0;
    int exceptions_shown_ = 0;
    const std::thread::id main_thread_ = std::this_thread::get_id();
    std::chrono::steady_clock::time_point last_pump_ = std::chrono::steady_clock::now();
    bool answering_ = false;

    std::string hint_;
    TForm* pointer_form_ = nullptr;
    TForm* system_move_ = nullptr;
    TShiftState held_;
    // Takes the display keys; true when e was one.
    bool DisplayKey(const InputEvent& e);
    void PlaceFormsAnew();
    bool display_keys_ = false;
    int display_keys_taken_ = 0;
    bool fullscreen_ = false;
    // The window as it was before fullscreen.
    int windowed_zoom_ = 1;
    int windowed_left_ = 0;
    int windowed_top_ = 0;
    int pointer_x_ = 0;
    int pointer_y_ = 0;
};

// The one application object of the process, as the game's code expects it.
extern TApplication* Application;

}  // namespace platform
