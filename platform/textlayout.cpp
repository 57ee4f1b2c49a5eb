// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "platform/textlayout.h"

#include <algorithm>

#include "formats/text.h"

namespace platform {

namespace text_layout {

namespace {

bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

size_t CharLength(std::string_view s, size_t i) {
    // A lead byte at the very end has no trail byte and counts as one character, so the index
    // never passes the end of the text.
    return IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

}  // namespace

std::vector<Char> SplitCp932(std::string_view s) {
    bool more = false;
    return ShownStart(s, false, s.size(), more);
}

std::vector<Char> ApplyPrefix(std::string_view s) {
    bool more = false;
    return ShownStart(s, true, s.size(), more);
}

std::vector<Char> ShownStart(std::string_view s, bool prefix, size_t max_chars, bool& more) {
    std::vector<Char> out;
    out.reserve(std::min(s.size(), max_chars));
    size_t i = 0;
    while (i < s.size() && out.size() < max_chars) {
        size_t len = CharLength(s, i);
        if (prefix && s[i] == '&' && len == 1) {
            i += 1;
            if (i >= s.size()) {
                break;
            }
            // "&&" is a literal ampersand; "&x" underlines x.
            len = CharLength(s, i);
            const bool ampersand = len == 1 && s[i] == '&';
            // "&A" gives an underlined "A"; "&&A" gives a plain "&" and then a plain "A".
            out.push_back({std::string(s.substr(i, len)), !ampersand});
        } else {
            out.push_back({std::string(s.substr(i, len)), false});
        }
        i += len;
    }
    // A lone "&" at the very end shows nothing.
    more = i < s.size() && !(prefix && i + 1 == s.size() && s[i] == '&');
    return out;
}

std::string Join(const std::vector<Char>& chars, size_t begin, size_t end) {
    std::string s;
    for (size_t i = begin; i < end && i < chars.size(); ++i) {
        s += chars[i].bytes;
    }
    return s;
}

std::string ShownUtf8(std::string_view cp932) {
    const std::vector<Char> chars = ApplyPrefix(cp932);
    return formats::Utf8FromCp932(Join(chars, 0, chars.size()));
}

}  // namespace text_layout

}  // namespace platform
