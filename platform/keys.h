// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Keys as the game sees them: one code per key, whatever the keyboard layout
// printed on it, and the modifiers held with it. Names are those a player
// reads on the keys ("Ctrl+Plus", "F11", "PageUp"), for the driver's scripts
// and the tests.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class KeyCode : std::uint8_t {
    None,  // a handler that took a key sets it to None, so nothing else acts on it
    Tab,
    Space,
    Enter,
    Escape,
    Backspace,
    Insert,
    Delete,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    Plus,
    Minus,
    Equal,
    BracketLeft,
    BracketRight,
    // The modifier keys themselves, pressed and released on their own.
    Shift,
    Control,
    Alt,
    Meta,
    F1,
    F12 = F1 + 11,
    A,
    Z = A + 25,
    Digit0,
    Digit9 = Digit0 + 9,
    Other,  // a key the game has no name for
};

constexpr KeyCode FunctionKey(int n) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
}
constexpr KeyCode LetterKey(char upper) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (upper - 'A'));
}
constexpr KeyCode DigitKey(int n) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + n);
}

// The modifiers held during a key, wheel or mouse event, and for the mouse
// the buttons held.
struct TShiftState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    bool Meta = false;
    bool Left = false;
    bool Right = false;
    bool Middle = false;
    bool operator==(const TShiftState&) const = default;
    // No keyboard modifier held (buttons aside).
    bool NoModifier() const { return !Shift && !Ctrl && !Alt && !Meta; }
};

// "Tab", "F11", "A", "7", "PageUp", "Plus" …; Other is "Other".
std::string KeyName(KeyCode key);
std::optional<KeyCode> KeyFromName(std::string_view name);

// A key with its modifiers, written "Ctrl+Shift+Plus".
struct KeyChord {
    KeyCode key = KeyCode::None;
    TShiftState shift;
};
std::string ChordName(const KeyChord& chord);
// Modifier names are Shift, Ctrl, Alt and Meta, in any order, case as written.
std::optional<KeyChord> ParseChord(std::string_view text);

}  // namespace platform
