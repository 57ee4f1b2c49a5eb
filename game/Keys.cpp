// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The main window's keys, wheel and mouse gestures beyond the button, in
// one place: a table of chords and what each does, and the page F1 shows.
// Keys not in the table go on as they always did (Tab to the button, Space
// and Enter on the focused button).

#include <string>
#include <vector>

#include "formats/text.h"
#include "game/Comforts.h"
#include "game/GameMain.h"
#include "platform/dialogs.h"
#include "platform/keys.h"

namespace {

using platform::KeyCode;

struct KeyBinding {
    const char* chord;  // as platform::ParseChord reads it
    void (*act)(TVelmora& main);
};

// Each entry is one chord; a chord's modifiers must match exactly.
const KeyBinding kKeys[] = {
    {"Up", [](TVelmora& m) { m.Comforts().OpenHistory(); }},
    {"PageUp", [](TVelmora& m) { m.Comforts().OpenHistory(); }},
    {"A", [](TVelmora& m) { m.Comforts().ToggleAuto(); }},
    {"BracketLeft", [](TVelmora& m) { m.Comforts().ChangeAutoPause(-1); }},
    {"BracketRight", [](TVelmora& m) { m.Comforts().ChangeAutoPause(+1); }},
    {"H", [](TVelmora& m) { m.Comforts().HideText(); }},
    {"F1", [](TVelmora& m) { m.Comforts().ShowKeys(); }},
    // For the author: the chapter's scenario read again, the scene shown anew.
    {"F5", [](TVelmora& m) { m.ReloadScenario(); }},
};

bool SameModifiers(const platform::TShiftState& a, const platform::TShiftState& b) {
    return a.Shift == b.Shift && a.Ctrl == b.Ctrl && a.Alt == b.Alt && a.Meta == b.Meta;
}

bool IsModifier(KeyCode key) {
    return key == KeyCode::Shift || key == KeyCode::Control || key == KeyCode::Alt ||
           key == KeyCode::Meta;
}

// The page of keys: the player's language when the desktop speaks Japanese,
// else English.
struct KeyLine {
    const char* keys_en;
    const char* keys_ja;
    const char* what_en;
    const char* what_ja;
};
const KeyLine kKeyPage[] = {
    {"Button, Tab", "ボタン、Tab", "next scene", "次の場面へ"},
    {"Space, Enter", "Space、Enter", "next scene, on the focused button",
     "ボタンを選んだ時に次の場面へ"},
    {"Right-click", "右クリック", "Exit menu", "終了メニュー"},
    {"Wheel up, PageUp, Up", "ホイール上、PageUp、↑", "text history", "文章の履歴"},
    {"  Wheel, arrows, PageUp/PageDown", "  ホイール、矢印、PageUp/PageDown", "scroll it",
     "履歴を送る"},
    {"  Escape, click, wheel past the end", "  Escape、クリック、最後からホイール下", "close it",
     "履歴を閉じる"},
    {"Ctrl (held)", "Ctrl (押し続ける)", "skip scenes already read", "既読の場面を飛ばす"},
    {"A", "A", "read on its own (again: stop)", "自動で読み進める (もう一度で止める)"},
    {"[  ]", "[  ]", "shorter / longer pause", "自動の間を短く / 長く"},
    {"H, middle click", "H、中クリック", "hide the text (any click or key: back)",
     "文章を隠す (クリックかキーで戻す)"},
    {"F1", "F1", "this page", "この一覧"},
    {"F5", "F5", "read the chapter's scenario file again (for authors)",
     "シナリオファイルを読み直す (作者向け)"},
    // The window keys, which the program takes before the window sees them.
    {"F11, Alt+Enter (window keys)", "F11、Alt+Enter (ウィンドウのキー)", "full screen, and back",
     "全画面、もう一度で元に戻す"},
    {"Ctrl+Plus, Ctrl+Minus, Ctrl+wheel, Ctrl+0 (window keys)",
     "Ctrl+Plus、Ctrl+Minus、Ctrl+ホイール、Ctrl+0 (ウィンドウのキー)",
     "larger, smaller, as at start", "拡大、縮小、最初の大きさ"},
};

}  // namespace

void ReadingComforts::BindInput() {
    TVelmora& m = main_;
    m.KeyPreview = true;
    m.OnKeyDown = [this](TObject*, KeyCode& key, platform::TShiftState shift) {
        KeyDown(key, shift);
    };
    m.OnKeyUp = [this](TObject*, KeyCode& key, platform::TShiftState shift) { KeyUp(key, shift); };
    m.OnMouseWheel = [this](TObject*, platform::TShiftState shift, int delta, int, int,
                            bool& handled) { Wheel(shift, delta, handled); };
    // A middle click anywhere on the window's own controls.
    for (TControl* c : m.Controls()) {
        c->OnMouseUp = [this](TObject*, platform::MouseButton button, platform::TShiftState, int,
                              int) { MouseUp(button); };
    }
}

void ReadingComforts::KeyDown(KeyCode& key, platform::TShiftState shift) {
    if (TextHidden()) {
        // Any key but a modifier on its own brings the text back, and does
        // nothing else.
        if (!IsModifier(key)) {
            ShowText();
            key = KeyCode::None;
        }
        return;
    }
    if (HistoryOpen()) {
        HistoryKey(key);
        key = KeyCode::None;
        return;
    }
    if (key == KeyCode::Control && !shift.Shift && !shift.Alt && !shift.Meta) {
        StartSkip();
        return;
    }
    // Any other key with Ctrl is a chord, never a skip.
    StopSkip();
    for (const KeyBinding& b : kKeys) {
        const std::optional<platform::KeyChord> chord = platform::ParseChord(b.chord);
        if (chord && chord->key == key && SameModifiers(chord->shift, shift)) {
            key = KeyCode::None;
            b.act(main_);
            return;
        }
    }
}

void ReadingComforts::KeyUp(KeyCode& key, platform::TShiftState) {
    if (key == KeyCode::Control) {
        StopSkip();
    }
}

void ReadingComforts::HistoryKey(KeyCode key) {
    HistoryView& view = *history_view_;
    switch (key) {
        case KeyCode::Escape:
            CloseHistory();
            return;
        case KeyCode::Up:
            view.Scroll(1);
            return;
        case KeyCode::Down:
            if (!view.Scroll(-1)) {
                CloseHistory();
            }
            return;
        case KeyCode::PageUp:
        case KeyCode::PageDown:
            view.Page(key == KeyCode::PageUp);
            return;
        case KeyCode::Home:
            view.ToOldest();
            return;
        case KeyCode::End:
            view.ToNewest();
            return;
        default:
            // Every other key waits until the history is closed.
            return;
    }
}

void ReadingComforts::Wheel(platform::TShiftState shift, int delta, bool& handled) {
    if (TextHidden()) {
        ShowText();
        handled = true;
        return;
    }
    if (shift.Ctrl) {
        // Ctrl with the wheel is the window's, never a skip.
        StopSkip();
        return;
    }
    // A notch is 120; finer wheels add up to one.
    wheel_rest_ += delta;
    const int notches = wheel_rest_ / 120;
    wheel_rest_ -= notches * 120;
    if (notches == 0) {
        return;
    }
    handled = true;
    if (!HistoryOpen()) {
        if (notches <= 0) {
            return;
        }
        // A quick turn opens it and goes on back by the notches after the first.
        OpenHistory();
        if (HistoryOpen() && notches > 1) {
            history_view_->Scroll(notches - 1);
        }
        return;
    }
    if (notches < 0 && history_view_->AtNewest()) {
        CloseHistory();
        return;
    }
    history_view_->Scroll(notches);
}

void ReadingComforts::MouseUp(platform::MouseButton button) {
    if (button == platform::MouseButton::Middle) {
        HideText();
    }
}

void ReadingComforts::ShowKeys() {
    const bool japanese = platform::DesktopSpeaksJapanese();
    // A table, so the keys and what they do stand in two columns.
    std::string text = "<table cellspacing=\"4\">";
    for (const KeyLine& line : kKeyPage) {
        std::string keys = japanese ? line.keys_ja : line.keys_en;
        // The history's own keys stand indented under it; a table keeps no
        // plain spaces.
        for (size_t at = 0; keys.compare(at, 1, " ") == 0; at += 6) {
            keys.replace(at, 1, "&nbsp;");
        }
        text += "<tr><td>" + keys + "</td><td>" + (japanese ? line.what_ja : line.what_en) +
                "</td></tr>";
    }
    text += "</table>";
    platform::MessageBoxRequest box;
    box.text = Cp932(text);
    box.caption = main_.App().Title();
    box.buttons = TMsgDlgButtons::OK;
    main_.App().GetDialogs().MessageBox(box);
}
