#pragma once

// Input for the driver and the tests, sent through the same path as the window
// system's own events: into the form's native window, whose handlers queue them.

#include <string>

#include "platform/backend.h"
#include "platform/dialogs.h"

class TForm;

namespace automation {

void SendMouse(TForm* form, InputEvent::Kind kind, MouseButton button, int x, int y);
void SendKey(TForm* form, KeyCode key, bool shift);
// As when the player comes back to this window from another program.
void SendActivation(TForm* form);
void SendDeactivation(TForm* form);
// The window system asks the window to close (the player pressed Alt+F4).
void SendCloseRequest(TForm* form);

}  // namespace automation

// The real message boxes (and, later, file dialogs) of the program.
std::unique_ptr<Dialogs> CreateQtDialogs();
