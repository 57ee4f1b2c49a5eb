// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "tools/driver/Driver.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>

#include "formats/files.h"
#include "formats/text.h"
#include "game/Comforts.h"
#include "game/GameWindows.h"
#include "platform/automation.h"
#include "platform/controls.h"
#include "platform/framework.h"
#include "platform/keys.h"

namespace driver {

namespace {

std::string JsonString(const std::string& utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        formats::AppendQuotedByte(out, c, "\\u%04x", false);
    }
    return out + "\"";
}

const char* Bool(bool b) {
    return b ? "true" : "false";
}

// Splits at whitespace with no quoting, so a file name containing a blank becomes two words and
// its command no longer matches the word count Execute expects. A blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// Accepts a number only when it uses up the whole word: "12x" stops after 2 of 3 characters and is
// refused. A word without digits or out of int's range makes stoi throw, which also ends as false.
bool ParseInt(const std::string& s, int& out) {
    try {
        size_t used = 0;
        out = std::stoi(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

const std::vector<CommandForm>& Commands() {
    static const std::vector<CommandForm> commands = {
        {"state", "", "prints the game's state as one JSON line", "state"},
        {"tick", "[N]", "advances the clock by N seconds (1), running what falls due", "tick 2"},
        {"wait", "MS", "lets MS milliseconds pass in steps of 10 (skipping, reading on its own)",
         "wait 500"},
        {"comforts", "", "prints the history's, skip's and auto's state as one JSON line",
         "comforts"},
        {"click", "CONTROL", "clicks the middle of a visible control, in any visible window",
         "click BitBtn1"},
        {"click", "WINDOW X Y", "clicks the left button at X Y of a window's client area",
         "click TVelmora 400 300"},
        {"rclick", "WINDOW X Y", "clicks the right button (the main window's menu)",
         "rclick TVelmora 400 300"},
        {"mclick", "WINDOW X Y", "clicks the middle button", "mclick TVelmora 400 300"},
        {"move", "WINDOW X Y", "moves the pointer over X Y of the window", "move TSelction 10 10"},
        {"key", "WINDOW KEY", "presses and lets go a key: Tab, Shift+Tab, Enter, F11, Ctrl+Plus …",
         "key TVelmora Tab"},
        {"keydown", "WINDOW KEY", "presses a key and holds it", "keydown TVelmora A"},
        {"keyup", "WINDOW KEY", "lets go a held key", "keyup TVelmora A"},
        {"wheel", "WINDOW X Y NOTCHES [MODIFIERS]",
         "turns the wheel at X Y, positive up, with Ctrl, Shift+Alt … held",
         "wheel TVelmora 400 300 -1 Ctrl"},
        {"drag", "WINDOW X1 Y1 X2 Y2", "presses at X1 Y1, moves to X2 Y2 and lets go there",
         "drag TVelmora 10 10 60 40"},
        {"activate", "WINDOW", "brings the window to the front, as coming back from elsewhere",
         "activate TVelmora"},
        {"close", "WINDOW", "asks the window to close, as its close button does", "close TConfig"},
        {"menu", "ITEM", "picks the item of the open menu (after rclick): Exit", "menu Exit"},
        {"track-end", "", "ends the playing track (the fake music device only)", "track-end"},
        {"answer", "yes|no", "answers the next question box (the offer to save)", "answer no"},
        {"savefile", "PATH|cancel", "answers the next save dialog", "savefile cancel"},
        {"openfile", "PATH|cancel", "answers the next open dialog", "openfile cancel"},
        {"shot", "WINDOW FILE.png", "writes a picture of the window", "shot TVelmora shot.png"},
        {"shot", "screen FILE.png", "writes a picture of every visible window where it stands",
         "shot screen screen.png"},
    };
    return commands;
}

std::string CommandHelp() {
    std::string out;
    for (const CommandForm& c : Commands()) {
        std::string form = std::string(c.name) + (*c.arguments != 0 ? " " : "") + c.arguments;
        form.resize(std::max<std::size_t>(form.size() + 2, 40), ' ');
        out += "  " + form + c.what + "\n";
    }
    return out;
}

TModalResult ScriptedDialogs::MessageBox(const platform::MessageBoxRequest& r) {
    // A stop icon with only an OK button is answered without waiting and uses up no scripted
    // answer.
    if (r.icon == TMsgDlgIcon::Stop && r.buttons == TMsgDlgButtons::OK) {
        driver_.Out() << "error-box " << formats::Utf8FromCp932(r.caption) << " | "
                      << formats::Utf8FromCp932(r.text) << "\n";
        return TModalResult::OK;
    }
    driver_.Out() << "question " << formats::Utf8FromCp932(r.caption) << " | "
                  << formats::Utf8FromCp932(r.text) << "\n";
    // Only a yes/no box takes from answers. Any other box is printed as a question but gets OK
    // straight away.
    if (r.buttons != TMsgDlgButtons::YesNo) {
        return TModalResult::OK;
    }
    TApplication& app = driver_.App();
    app.RunModalLoop([&] { return !answers.empty(); });
    // The modal loop can end without an answer, and front() on an empty queue is undefined, so
    // this case counts as No.
    if (answers.empty()) {
        return TModalResult::No;
    }
    const bool yes = answers.front();
    answers.pop_front();
    return yes ? TModalResult::Yes : TModalResult::No;
}

// Returns the chosen path, or nothing for a cancelled dialog. Saving and opening have separate
// queues, so a savefile line given early cannot be taken by an open dialog.
std::optional<std::string> ScriptedDialogs::FileDialog(const platform::FileDialogRequest& r) {
    driver_.Out() << (r.save ? "save-dialog " : "open-dialog ")
                  << formats::Utf8FromCp932(r.filter_description) << "|" << r.filter_pattern
                  << " | " << r.file_name << "\n";
    auto& queue = r.save ? save_files : open_files;
    driver_.App().RunModalLoop([&] { return !queue.empty(); });
    if (queue.empty()) {
        return std::nullopt;
    }
    // An entry may itself be empty, which is a scripted cancel. That differs from an empty queue,
    // which means the loop ended before the script gave any reply.
    std::optional<std::string> chosen = queue.front();
    queue.pop_front();
    // The constructor moved the process into the game directory, so a relative name left alone
    // would resolve there. Started in /work, "a.vls" becomes /work/a.vls; absolute names and
    // cancels stay as they are.
    if (chosen && !chosen->empty() && (*chosen)[0] != '/') {
        // Names typed into the dialog are relative to where the driver started.
        chosen = driver_.previous_dir_ + "/" + *chosen;
    }
    return chosen;
}

Driver::Driver(const std::string& game_dir, std::ostream& out, const std::string& music,
               PictureCache* pictures, const PlayerFiles& files)
    : out_(out) {
    char cwd[4096];
    previous_dir_ = getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".";
    if (!game_dir.empty() && chdir(game_dir.c_str()) != 0) {
        out_ << "driver-error cannot enter " << game_dir << "\n";
        failed_ = true;
    }
    formats::SetAssetDirectory(getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".");
    backend_ = platform::CreateQtBackend(true);
    dialogs_ = std::make_unique<ScriptedDialogs>(*this);
    app_ = std::make_unique<TApplication>(*backend_, clock_, *dialogs_);
    // Captions read as the game's own: the title of the game's program file.
    app_->SetTitle(TApplication::TitleFromProgramPath("velmora"));
    // Nobody looks at the windows between shots, which paint them on purpose.
    app_->SetPaintWhenIdle(false);
    if (music == "fluidsynth") {
        music_ = platform::CreateFluidSynthDevice(platform::DefaultSoundfontPath());
    } else {
        auto recording = std::make_unique<platform::RecordingDevice>(out_);
        recording->NoOutput = music == "none";
        recording_ = recording.get();
        music_ = std::move(recording);
    }
    windows_ = std::make_unique<GameWindows>(*app_, music_.get(), pictures, files);
    // The window keys work here as in the program.
    windows_->UseDisplaySettings();
}

Driver::~Driver() {
    // The windows go first because they were built on the application and the music device. All
    // three are gone before the directory changes back, so a relative path used during their
    // shutdown still resolves in the game directory.
    windows_.reset();
    app_.reset();
    music_.reset();
    if (chdir(previous_dir_.c_str()) != 0) {
        // Nothing to do: the process is ending or the test moves on.
    }
}

bool Driver::RunScript(const std::vector<std::string>& lines) {
    // Captured by reference as the position in the script. This holds because Run comes back only
    // after the application's loop has ended and the hook is removed.
    size_t i = 0;
    return Run([&]() -> std::optional<std::string> {
        if (i < lines.size()) {
            return lines[i++];
        }
        return std::nullopt;
    });
}

bool Driver::Run(const std::function<std::optional<std::string>()>& next) {
    if (failed_) {
        return false;
    }
    next_ = next;
    // Set before the main window is shown, so that the script can already be read if showing it
    // starts a modal loop.
    app_->SetIdleHook([this] { return OnIdle(); });
    windows_->ShowMainWindow();
    app_->Run();
    app_->SetIdleHook(nullptr);
    return !failed_;
}

// Gives the program at most one thing to do per call, so that it finishes its own work before the
// next one. Returns false when the script is over or a command has failed.
bool Driver::OnIdle() {
    if (!pending_.empty()) {
        // Taken off the queue before it runs: a step may open a dialog whose modal loop calls
        // OnIdle again, and a step still at the front would then run twice.
        auto step = std::move(pending_.front());
        pending_.pop_front();
        step();
        return true;
    }
    while (true) {
        std::optional<std::string> line = next_();
        if (!line) {
            return false;
        }
        std::string text = *line;
        // A # starts a comment anywhere in the line, so no argument can contain one.
        if (size_t hash = text.find('#'); hash != std::string::npos) {
            text.erase(hash);
        }
        // Blank and comment lines are passed over within the same call. This also guarantees
        // Execute at least one word, which it reads without checking.
        if (Words(text).empty()) {
            continue;
        }
        if (!Execute(text)) {
            failed_ = true;
            return false;
        }
        return true;
    }
}

// Matches the class name or the Name field and takes the first hit in Forms() order, hidden
// windows included. Callers that need a visible window check that themselves.
TForm* Driver::FindWindow(const std::string& name) const {
    for (TForm* f : app_->Forms()) {
        if (name == f->ClassName() || name == f->Name) {
            return f;
        }
    }
    return nullptr;
}

bool Driver::Execute(const std::string& line) {
    const std::vector<std::string> w = Words(line);
    const std::string& cmd = w[0];
    auto fail = [&](const std::string& why) {
        out_ << "driver-error " << line << ": " << why << "\n";
        return false;
    };
    using K = platform::InputEvent::Kind;
    std::string forms;
    for (const CommandForm& c : Commands()) {
        if (cmd == c.name) {
            forms += std::string(forms.empty() ? "" : "; ") + c.name + " " + c.arguments;
        }
    }
    if (forms.empty()) {
        return fail("unknown command (velmora-driver --help lists them)");
    }

    if (cmd == "state" && w.size() == 1) {
        out_ << State() << "\n";
        return true;
    }
    if (cmd == "tick" && w.size() <= 2) {
        int n = 1;
        if (w.size() == 2 && (!ParseInt(w[1], n) || n < 0)) {
            return fail("tick takes a count");
        }
        for (int i = 0; i < n; ++i) {
            pending_.push_back([this] { clock_.Advance(1000); });
        }
        return true;
    }
    if (cmd == "wait" && w.size() == 2) {
        int ms = 0;
        if (!ParseInt(w[1], ms) || ms < 0) {
            return fail("wait takes milliseconds");
        }
        // In small steps, so that timers quicker than the button's come due
        // as often as they would.
        for (int done = 0; done < ms; done += 10) {
            const int step = std::min(10, ms - done);
            pending_.push_back([this, step] { clock_.Advance(step); });
        }
        return true;
    }
    if (cmd == "comforts" && w.size() == 1) {
        out_ << windows_->Main().Comforts().Describe() << "\n";
        return true;
    }
    if (cmd == "click" && w.size() == 2) {
        // A control by name, in whichever visible window holds it.
        for (TForm* f : app_->Forms()) {
            TControl* c = f->Visible() ? f->FindControl(w[1]) : nullptr;
            if (c != nullptr && c->Visible()) {
                const int x = c->Left() + c->Width() / 2, y = c->Top() + c->Height() / 2;
                platform::automation::SendMouse(f, K::MouseMove, platform::MouseButton::Left, x, y);
                // A key held down (keydown) is held through the click, as a
                // hand on Ctrl stays there while the other one clicks.
                pending_.push_back([=, this] {
                    platform::automation::SendMouse(f, K::MouseDown, platform::MouseButton::Left, x,
                                                    y, app_->HeldModifiers());
                });
                pending_.push_back([=, this] {
                    platform::automation::SendMouse(f, K::MouseUp, platform::MouseButton::Left, x,
                                                    y, app_->HeldModifiers());
                });
                return true;
            }
        }
        return fail("no visible control of that name");
    }
    if ((cmd == "click" || cmd == "rclick" || cmd == "mclick" || cmd == "move") && w.size() == 4) {
        TForm* f = FindWindow(w[1]);
        int x = 0, y = 0;
        if (f == nullptr || !f->Visible()) {
            return fail("no visible window of that name");
        }
        if (!ParseInt(w[2], x) || !ParseInt(w[3], y)) {
            return fail("coordinates must be integers");
        }
        platform::automation::SendMouse(f, K::MouseMove, platform::MouseButton::Left, x, y);
        if (cmd != "move") {
            const platform::MouseButton b = cmd == "rclick"   ? platform::MouseButton::Right
                                            : cmd == "mclick" ? platform::MouseButton::Middle
                                                              : platform::MouseButton::Left;
            pending_.push_back([=, this] {
                platform::automation::SendMouse(f, K::MouseDown, b, x, y, app_->HeldModifiers());
            });
            pending_.push_back([=, this] {
                platform::automation::SendMouse(f, K::MouseUp, b, x, y, app_->HeldModifiers());
            });
        }
        return true;
    }
    if ((cmd == "key" || cmd == "keydown" || cmd == "keyup") && w.size() == 3) {
        TForm* f = FindWindow(w[1]);
        if (f == nullptr || !f->Visible()) {
            return fail("no visible window of that name");
        }
        const std::optional<platform::KeyChord> chord = platform::ParseChord(w[2]);
        if (!chord) {
            return fail(
                "keys are written as Tab, Shift+Tab, F11, Ctrl+Plus, Alt+Enter, PageUp, A …");
        }
        if (cmd == "key") {
            platform::automation::SendKey(f, chord->key, chord->shift);
        } else {
            platform::automation::SendKeyPress(f, chord->key, chord->shift, cmd == "keydown");
        }
        return true;
    }
    if (cmd == "wheel" && (w.size() == 5 || w.size() == 6)) {
        TForm* f = FindWindow(w[1]);
        int x = 0, y = 0, notches = 0;
        if (f == nullptr || !f->Visible()) {
            return fail("no visible window of that name");
        }
        if (!ParseInt(w[2], x) || !ParseInt(w[3], y) || !ParseInt(w[4], notches)) {
            return fail("wheel takes X Y and the notches (positive up)");
        }
        platform::TShiftState shift;
        if (w.size() == 6) {
            // The modifiers as a chord's prefix, "Ctrl" or "Ctrl+Shift".
            const std::optional<platform::KeyChord> mods = platform::ParseChord(w[5] + "+A");
            if (!mods) {
                return fail("modifiers are Shift, Ctrl, Alt, Meta joined by +");
            }
            shift = mods->shift;
        }
        platform::automation::SendMouse(f, K::MouseMove, platform::MouseButton::Left, x, y);
        pending_.push_back([=] { platform::automation::SendWheel(f, x, y, notches * 120, shift); });
        return true;
    }
    if (cmd == "drag" && w.size() == 6) {
        TForm* f = FindWindow(w[1]);
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (f == nullptr || !f->Visible()) {
            return fail("no visible window of that name");
        }
        if (!ParseInt(w[2], x1) || !ParseInt(w[3], y1) || !ParseInt(w[4], x2) ||
            !ParseInt(w[5], y2)) {
            return fail("coordinates must be integers");
        }
        // Pressed at the first point and let go at the second, in the
        // window's coordinates when the press came: a window that follows
        // the pointer leaves it at the same place in the window.
        using platform::automation::SendMouse;
        constexpr auto L = platform::MouseButton::Left;
        SendMouse(f, K::MouseMove, L, x1, y1);
        pending_.push_back([=] { SendMouse(f, K::MouseDown, L, x1, y1); });
        platform::TShiftState held;
        held.Left = true;
        const int bx = f->Left(), by = f->Top();
        constexpr int kSteps = 8;
        for (int i = 1; i <= kSteps; ++i) {
            pending_.push_back([=] {
                // The pointer's place on the screen, in the window as it now stands.
                const int px = x1 + (x2 - x1) * i / kSteps, py = y1 + (y2 - y1) * i / kSteps;
                SendMouse(f, K::MouseMove, L, px - (f->Left() - bx), py - (f->Top() - by), held);
            });
        }
        pending_.push_back(
            [=] { SendMouse(f, K::MouseUp, L, x2 - (f->Left() - bx), y2 - (f->Top() - by)); });
        return true;
    }
    if (cmd == "activate" && w.size() == 2) {
        TForm* f = FindWindow(w[1]);
        if (f == nullptr || !f->Visible()) {
            return fail("no visible window of that name");
        }
        // The player went to another program and came back to this window.
        if (TForm* active = app_->ActiveForm()) {
            platform::automation::SendDeactivation(active);
        }
        pending_.push_back([=] { platform::automation::SendActivation(f); });
        return true;
    }
    if (cmd == "close" && w.size() == 2) {
        TForm* f = FindWindow(w[1]);
        if (f == nullptr || !f->Visible()) {
            return fail("no visible window of that name");
        }
        platform::automation::SendCloseRequest(f);
        return true;
    }
    if (cmd == "menu" && w.size() >= 2) {
        TPopupMenu* menu = TPopupMenu::Current();
        if (menu == nullptr) {
            return fail("no menu is open");
        }
        const std::string item = line.substr(line.find(w[1]));
        std::string trimmed = item.substr(0, item.find_last_not_of(" \t") + 1);
        if (!menu->PickItem(trimmed)) {
            return fail("the open menu has no such item");
        }
        return true;
    }
    if (cmd == "track-end" && w.size() == 1) {
        if (recording_ == nullptr) {
            return fail("track-end needs --music fake");
        }
        if (!recording_->Playing()) {
            return fail("no track is playing");
        }
        recording_->EndTrack();
        return true;
    }
    if (cmd == "answer" && w.size() == 2 && (w[1] == "yes" || w[1] == "no")) {
        dialogs_->answers.push_back(w[1] == "yes");
        return true;
    }
    if ((cmd == "savefile" || cmd == "openfile") && w.size() == 2) {
        auto& queue = cmd == "savefile" ? dialogs_->save_files : dialogs_->open_files;
        queue.push_back(w[1] == "cancel" ? std::nullopt : std::optional<std::string>(w[1]));
        return true;
    }
    if (cmd == "shot" && w.size() == 3 && w[1] == "screen") {
        // Every visible window at its place on the screen, the main window at
        // the bottom and windows that stay on top above the others, cut to the
        // area the windows cover.
        std::vector<TForm*> order;
        TRect screen{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
        for (TForm* f : app_->Forms()) {
            if (!f->Visible())
                continue;
            order.push_back(f);
            screen = {std::min(screen.Left, f->Left()), std::min(screen.Top, f->Top()),
                      std::max(screen.Right, f->Left() + f->ClientWidth()),
                      std::max(screen.Bottom, f->Top() + f->ClientHeight())};
        }
        if (order.empty()) {
            return fail("no window is visible");
        }
        TBitmap picture(screen.Width(), screen.Height(), 0x000000);
        std::stable_sort(order.begin(), order.end(), [this](TForm* a, TForm* b) {
            auto rank = [this](TForm* f) {
                return f == app_->MainForm() ? 0 : f->FormStyle() == TFormStyle::StayOnTop ? 2 : 1;
            };
            return rank(a) < rank(b);
        });
        for (TForm* f : order) {
            f->Repaint();
            formats::DrawUnscaled(picture, f->Left() - screen.Left, f->Top() - screen.Top,
                                  f->Surface());
        }
        const std::string path = w[2][0] == '/' ? w[2] : previous_dir_ + "/" + w[2];
        if (!app_->GetBackend().SavePng(picture, path)) {
            return fail("cannot write the picture");
        }
        return true;
    }
    if (cmd == "shot" && w.size() == 3) {
        TForm* f = FindWindow(w[1]);
        if (f == nullptr) {
            return fail("no window of that name");
        }
        f->Repaint();
        // Paths are the script author's, relative to where the driver was started.
        const std::string path = w[2][0] == '/' ? w[2] : previous_dir_ + "/" + w[2];
        if (!app_->GetBackend().SavePng(f->Surface(), path)) {
            return fail("cannot write the picture");
        }
        return true;
    }
    return fail("takes " + forms);
}

std::string Driver::State() const {
    TVelmora& m = windows_->Main();
    std::ostringstream s;
    s << "{\"Chapter\":" << m.Chapter << ",\"SceneIndex\":" << m.SceneIndex
      << ",\"CurBack\":" << m.CurBack << ",\"CurChara\":" << m.CurChara << ",\"Mode\":" << m.Mode
      << ",\"Busy\":" << m.Busy << ",\"CurMusic\":" << m.CurMusic << ",\"MusicOn\":" << m.MusicOn;
    // Captions are converted to UTF-8 before they are escaped. In code page 932 the second byte of
    // a character can be 0x5C, the backslash, and escaping first would tear such characters apart.
    s << ",\"Label1\":" << JsonString(formats::Utf8FromCp932(m.Label1->Caption()))
      << ",\"Label2\":" << JsonString(formats::Utf8FromCp932(m.Label2->Caption()))
      << ",\"Label3\":" << JsonString(formats::Utf8FromCp932(m.Label3->Caption()))
      << ",\"Label6\":" << JsonString(formats::Utf8FromCp932(m.Label6->Caption()));
    s << ",\"BitBtn1\":{\"visible\":" << Bool(m.BitBtn1->Visible())
      << ",\"enabled\":" << Bool(m.BitBtn1->Enabled())
      << ",\"focused\":" << Bool(m.BitBtn1->Focused()) << "}";
    s << ",\"Label6Visible\":" << Bool(m.Label6->Visible());
    const TSelction& c = windows_->Choice();
    for (int n = 1; n <= 4; ++n) {
        const TLabel* l = c.Select(n);
        s << ",\"Select" << n
          << "\":{\"caption\":" << JsonString(formats::Utf8FromCp932(l->Caption()))
          << ",\"visible\":" << Bool(l->Visible()) << "}";
    }
    s << ",\"Selected\":" << c.Selected << ",\"Outlined\":" << c.OutlinedOption();
    s << ",\"MainView\":" << JsonString(m.MainView->Shows())
      << ",\"JPEGImage1\":{\"visible\":" << Bool(m.JPEGImage1->Visible())
      << ",\"shows\":" << JsonString(m.JPEGImage1->Shows()) << "}";
    s << ",\"windows\":[";
    // The comma goes in front of each name except the first, so an empty list still comes out as
    // [].
    bool first = true;
    for (TForm* f : app_->Forms()) {
        if (f->Visible()) {
            s << (first ? "" : ",") << JsonString(f->ClassName());
            first = false;
        }
    }
    s << "]";
    if (TForm* active = app_->ActiveForm()) {
        // The class name is printed, one of the two names FindWindow accepts, so a script can use
        // it as it stands.
        s << ",\"active\":" << JsonString(active->ClassName());
    } else {
        s << ",\"active\":null";
    }
    s << "}";
    return s.str();
}

}  // namespace driver
