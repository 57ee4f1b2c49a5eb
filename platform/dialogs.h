// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Message boxes and file dialogs sit behind this interface: the Qt backend shows
// real ones in the program; tests and the driver answer them from a script.

#include <memory>
#include <optional>
#include <string>

namespace platform {

enum class TMsgDlgButtons { OK, YesNo };
enum class TMsgDlgIcon { None, Stop };
enum class TModalResult { None, OK, Cancel, Yes, No };

struct MessageBoxRequest {
    std::string text;     // CP932
    std::string caption;  // CP932
    TMsgDlgButtons buttons = TMsgDlgButtons::OK;
    TMsgDlgIcon icon = TMsgDlgIcon::None;
    bool system_modal = false;  // above every window, no owner
};

struct FileDialogRequest {
    bool save = false;
    std::string filter_description;  // CP932, e.g. "Velmoraセーブデータ"
    std::string filter_pattern;      // "*.VLS", matched without regard to case
    std::string file_name;           // the name to start with, as last chosen
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows the box modally (posted messages and timers go on) and returns the
    // button pressed. The first button is the default.
    virtual TModalResult MessageBox(const MessageBoxRequest& request) = 0;
    // Shows a file dialog modally; the name as chosen or typed, or nothing when
    // the player cancels. Neither dialog changes the working directory.
    virtual std::optional<std::string> FileDialog(const FileDialogRequest& request) = 0;
};

// Whether the desktop speaks Japanese, by the rule that picks the language of
// the boxes' own buttons, so the game's words and Qt's agree.
bool DesktopSpeaksJapanese();

// The real message boxes and file dialogs of the program (the Qt backend).
std::unique_ptr<Dialogs> CreateQtDialogs();

}  // namespace platform
