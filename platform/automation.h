// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Input for the driver and the tests, sent through the same path as the window
// system's own events: into the form's native window, whose handlers queue them.

#include <functional>
#include <string>
#include <vector>

#include "formats/bitmap.h"
#include "formats/framework.h"
#include "platform/backend.h"
#include "platform/dialogs.h"

namespace platform {

class TForm;

namespace automation {

void SendMouse(TForm* form, InputEvent::Kind kind, MouseButton button, int x, int y,
               TShiftState shift = {});
// A press and release of the key with the modifiers held.
void SendKey(TForm* form, KeyCode key, TShiftState shift);
inline void SendKey(TForm* form, KeyCode key, bool shift) {
    TShiftState s;
    s.Shift = shift;
    SendKey(form, key, s);
}
// The press alone, or the release alone (a key held down between them).
void SendKeyPress(TForm* form, KeyCode key, TShiftState shift, bool down);
// One turn of the wheel over x, y: delta in eighths of a degree, 120 a notch,
// positive away from the player.
void SendWheel(TForm* form, int x, int y, int delta, TShiftState shift = {});
// As when the player comes back to this window from another program.
void SendActivation(TForm* form);
void SendDeactivation(TForm* form);
// The window system moves the window behind the program's back, as a window
// manager does: left, top is where the client area goes, in game pixels.
void MoveNativeWindow(TForm* form, int left, int top);
// The window system asks the window to close (the player pressed Alt+F4).
void SendCloseRequest(TForm* form);
// Runs fn when the program next reads the window system's events, as one of
// them: what the player does while the program is busy arrives so.
void WhenEventsAreRead(std::function<void()> fn);

// What a form's window asks of the window system, read back from the toolkit.
struct WindowFacts {
    std::string title;           // the name the window system shows (UTF-8)
    TForm* owner = nullptr;      // the window it is transient for
    bool manager_frame = false;  // whether the window manager is asked for a frame
    bool drawn_caption = false;  // the window draws its own caption bar and frame
    bool minimize_button = false, maximize_button = false, close_button = false;
    bool menu = false;  // not managed by the window manager, never activated
    bool stays_on_top = false;
    bool skip_taskbar = false;
    bool modal = false;
    int device_width = 0;  // the window's size on the screen, in device pixels
    int device_height = 0;
};
WindowFacts DescribeWindow(TForm* form);
// The real message box or file dialog that is showing, for tests of them.
struct DialogFacts {
    bool showing = false;
    std::string title;                 // UTF-8
    std::vector<std::string> buttons;  // their texts, UTF-8, in order
    TForm* owner = nullptr;            // the window it stays in front of
    bool minimize_button = false, maximize_button = false, close_button = false;
    bool drawn_caption = false;  // its caption bar drawn by the box itself
    bool stays_on_top = false;
    bool skip_taskbar = false;
};
DialogFacts DescribeDialog();
// Answers the showing dialog with its button whose text is given.
bool PressDialogButton(const std::string& text_utf8);

// The form whose window the window system holds active, or null.
TForm* SystemActiveForm();
// The window as the screen shows it, in device pixels (0x00RRGGBB).
TBitmap GrabWindow(TForm* form);

}  // namespace automation

}  // namespace platform
