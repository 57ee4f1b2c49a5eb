// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The scripted player: runs the real program (same windows, same class layer, Qt
// on its offscreen platform) on a manual clock, with scripted dialogs, taking one
// player action at a time whenever the program has run out of work, in whatever
// loop is running (modal ones included), and printing what happened.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/PlayerFiles.h"
#include "platform/application.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/framework.h"
#include "platform/mediaplayer.h"
#include "platform/recording_device.h"

class GameWindows;
class PictureCache;

namespace driver {

class Driver;

// One form of a script command: how --help and the README list it, and a line
// that uses it. The table is what the driver takes: a line whose first word
// names none of them is refused, and one that fits none of its command's
// forms is answered with them.
struct CommandForm {
    const char* name;
    const char* arguments;
    const char* what;
    const char* example;
};
const std::vector<CommandForm>& Commands();
// The commands, one form a line, as --help prints them.
std::string CommandHelp();

// Answers the program's message boxes and prints them as they appear.
// Error boxes are answered OK at once. The save question and the file dialogs
// take the script's next `answer`, `savefile` or `openfile`; one given before the
// question appears waits for it, and while none is given the script goes on
// being read inside the question's own modal loop.
class ScriptedDialogs : public platform::Dialogs {
public:
    explicit ScriptedDialogs(Driver& driver) : driver_(driver) {}
    TModalResult MessageBox(const platform::MessageBoxRequest& request) override;
    std::optional<std::string> FileDialog(const platform::FileDialogRequest& request) override;

    std::deque<bool> answers;                           // yes / no
    std::deque<std::optional<std::string>> save_files;  // a path, or cancel
    std::deque<std::optional<std::string>> open_files;

private:
    Driver& driver_;
};

class Driver {
public:
    // Runs the game with GAMEDIR as its working directory; out receives every
    // line the driver prints.
    // music: "fake" (a device that prints what it is asked to do, finished by
    // the command track-end), "none" (as on a machine without sound output) or
    // "fluidsynth" (real output).
    // pictures, when given, is kept by the caller for the game's windows to
    // read and decode through (TVelmora::UsePictureCache). files: where the
    // game keeps the scenes seen and the settings; by default nowhere, so a
    // replay never marks the story read.
    Driver(const std::string& game_dir, std::ostream& out, const std::string& music = "fake",
           PictureCache* pictures = nullptr, const PlayerFiles& files = {});
    ~Driver();

    // Plays commands until next() returns nothing, then closes the game.
    // Returns false when a command failed (the failure is printed).
    bool Run(const std::function<std::optional<std::string>()>& next);
    bool RunScript(const std::vector<std::string>& lines);

    // One JSON line describing the game's state.
    std::string State() const;

    TApplication& App() { return *app_; }
    GameWindows& Windows() { return *windows_; }
    platform::ManualClock& GetClock() { return clock_; }
    std::ostream& Out() { return out_; }

private:
    bool OnIdle();
    // Carries out one script line; false on an unknown or malformed command.
    bool Execute(const std::string& line);
    TForm* FindWindow(const std::string& name) const;

    std::ostream& out_;
    platform::ManualClock clock_;
    std::unique_ptr<platform::Backend> backend_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<platform::MciDevice> music_;
    platform::RecordingDevice* recording_ = nullptr;
    std::unique_ptr<TApplication> app_;
    std::unique_ptr<GameWindows> windows_;
    std::string previous_dir_;

    std::function<std::optional<std::string>()> next_;
    // A command may expand into steps, each run once the queue is empty again.
    std::deque<std::function<void()>> pending_;
    bool failed_ = false;
    friend class ScriptedDialogs;
};

}  // namespace driver
