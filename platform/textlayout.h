// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// How a caption's CP932 bytes become lines to draw: the "&" prefix rule ("&"
// underlines the next character, "&&" shows one "&") and word wrapping.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace text_layout {

// One character of CP932 text: one byte, or a lead byte and its trail byte.
struct Char {
    std::string bytes;
    bool underlined = false;
};

std::vector<Char> SplitCp932(std::string_view cp932);

// Applies the prefix rule: the characters shown, with their underline marks.
std::vector<Char> ApplyPrefix(std::string_view cp932);
// The same for the start of the text: at most max_chars characters shown (all
// of them when prefix is false); more tells whether the text shows more.
std::vector<Char> ShownStart(std::string_view cp932, bool prefix, size_t max_chars, bool& more);

std::string Join(const std::vector<Char>& chars, size_t begin, size_t end);

// The text a caption shows under the prefix rule, as UTF-8 for drawing.
std::string ShownUtf8(std::string_view cp932);

// Breaks chars into lines no wider than width: at spaces where a word fits,
// otherwise between characters (Japanese has no spaces to break at).
// measure(begin, end) is the drawn width of chars[begin, end).
struct Line {
    size_t begin = 0;
    size_t end = 0;
};
template <typename Measure>
std::vector<Line> Wrap(const std::vector<Char>& chars, int width, Measure measure);

}  // namespace text_layout

template <typename Measure>
std::vector<text_layout::Line> text_layout::Wrap(const std::vector<Char>& chars, int width,
                                                 Measure measure) {
    std::vector<Line> lines;
    size_t start = 0;
    const size_t n = chars.size();
    while (start < n) {
        // Explicit line breaks end a line.
        size_t hard = start;
        while (hard < n && chars[hard].bytes != "\r" && chars[hard].bytes != "\n") {
            ++hard;
        }
        size_t end = start;
        size_t last_space = std::string::npos;
        while (end < hard && (end == start || measure(start, end + 1) <= width)) {
            if (chars[end].bytes == " ") {
                last_space = end;
            }
            ++end;
        }
        if (end < hard && last_space != std::string::npos && last_space > start) {
            end = last_space;
        }
        lines.push_back({start, end});
        start = end;
        while (start < hard && chars[start].bytes == " ") {
            ++start;
        }
        if (start == hard && hard < n) {
            // Consume CR LF or a single break.
            ++start;
            if (start < n && chars[start - 1].bytes == "\r" && chars[start].bytes == "\n") {
                ++start;
            }
            if (start == n) {
                lines.push_back({start, start});
            }
        }
    }
    return lines;
}

}  // namespace platform
