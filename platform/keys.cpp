// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "platform/keys.h"

#include <array>
#include <utility>

namespace platform {

namespace {

constexpr std::array<std::pair<KeyCode, std::string_view>, 25> kNamed{{
    {KeyCode::None, "None"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Space, "Space"},
    {KeyCode::Enter, "Enter"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::Up, "Up"},
    {KeyCode::Down, "Down"},
    {KeyCode::Left, "Left"},
    {KeyCode::Right, "Right"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::Plus, "Plus"},
    {KeyCode::Minus, "Minus"},
    {KeyCode::Equal, "Equal"},
    {KeyCode::BracketLeft, "BracketLeft"},
    {KeyCode::BracketRight, "BracketRight"},
    {KeyCode::Shift, "Shift"},
    {KeyCode::Control, "Control"},
    {KeyCode::Alt, "Alt"},
    {KeyCode::Meta, "Meta"},
}};

int Index(KeyCode key) {
    return static_cast<int>(key);
}

}  // namespace

std::string KeyName(KeyCode key) {
    for (const auto& [code, name] : kNamed) {
        if (code == key) {
            return std::string(name);
        }
    }
    if (Index(key) >= Index(KeyCode::F1) && Index(key) <= Index(KeyCode::F12)) {
        return "F" + std::to_string(Index(key) - Index(KeyCode::F1) + 1);
    }
    if (Index(key) >= Index(KeyCode::A) && Index(key) <= Index(KeyCode::Z)) {
        return std::string(1, static_cast<char>('A' + Index(key) - Index(KeyCode::A)));
    }
    if (Index(key) >= Index(KeyCode::Digit0) && Index(key) <= Index(KeyCode::Digit9)) {
        return std::string(1, static_cast<char>('0' + Index(key) - Index(KeyCode::Digit0)));
    }
    return "Other";
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    for (const auto& [code, known] : kNamed) {
        if (known == name) {
            return code;
        }
    }
    if (name == "Other") {
        return KeyCode::Other;
    }
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z') {
            return LetterKey(c);
        }
        if (c >= 'a' && c <= 'z') {
            return LetterKey(static_cast<char>(c - 'a' + 'A'));
        }
        if (c >= '0' && c <= '9') {
            return DigitKey(c - '0');
        }
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12 && name[1] != '0') {
            return FunctionKey(n);
        }
    }
    return std::nullopt;
}

std::string ChordName(const KeyChord& chord) {
    std::string out;
    if (chord.shift.Ctrl) {
        out += "Ctrl+";
    }
    if (chord.shift.Alt) {
        out += "Alt+";
    }
    if (chord.shift.Meta) {
        out += "Meta+";
    }
    if (chord.shift.Shift) {
        out += "Shift+";
    }
    return out + KeyName(chord.key);
}

std::optional<KeyChord> ParseChord(std::string_view text) {
    KeyChord chord;
    while (true) {
        const size_t plus = text.find('+');
        // A trailing "+" is the key itself only as "Ctrl++"; the name is Plus.
        if (plus == std::string_view::npos || plus == 0) {
            break;
        }
        const std::string_view mod = text.substr(0, plus);
        if (mod == "Shift") {
            chord.shift.Shift = true;
        } else if (mod == "Ctrl") {
            chord.shift.Ctrl = true;
        } else if (mod == "Alt") {
            chord.shift.Alt = true;
        } else if (mod == "Meta") {
            chord.shift.Meta = true;
        } else {
            return std::nullopt;
        }
        text.remove_prefix(plus + 1);
    }
    const std::optional<KeyCode> key = KeyFromName(text);
    if (!key || *key == KeyCode::None) {
        return std::nullopt;
    }
    chord.key = *key;
    return chord;
}

}  // namespace platform
