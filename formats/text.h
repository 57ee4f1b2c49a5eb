// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Text is CP932 bytes everywhere in the game. These convert at the two edges:
// our own UTF-8 source literals going in, and text going out to be drawn.

#include <string>
#include <string_view>
#include <vector>

namespace formats {

// UTF-8 to CP932. Characters CP932 cannot hold become "?".
std::string Cp932(std::string_view utf8);

// CP932 to UTF-8. Bytes that are not valid CP932 become U+FFFD.
std::string Utf8FromCp932(std::string_view cp932);

// A path as the system spells it (UTF-8 on a Linux desktop, but any bytes),
// as CP932 text for a message that names it. Each character CP932 holds is
// converted; one it cannot hold exactly (an emoji, "é", also "〜", which CP932
// would turn into "～") is written as \u00e9 or \U0001f600, a control character
// or a byte that is not part of valid UTF-8 as \x0a or \xff, so the message
// still tells the file, character for character, in the escapes bash's $'...'
// reads. Printable ASCII, such as every name the game builds, stays as it is.
// Only for showing: a path is opened by its own bytes.
std::string ShownPath(std::string_view system_path);

// The same conversion of the pieces one after another, with the UTF-8 offset
// where each piece ends; a piece is one CP932 character, so the result equals
// the conversion of the pieces joined.
std::string Utf8FromCp932Pieces(const std::vector<std::string_view>& pieces,
                                std::vector<std::size_t>& ends);

// Appends byte c as it stands inside a double-quoted string of the C family
// (the tools' JSON, PO and table output): \" \\ \n \r \t, other control bytes
// (below 0x20, and 0x7F when escape_delete) through control_format, given the
// byte ("\\x%02x", "\\%03o", "\\u%04x"), and any other byte as it is.
void AppendQuotedByte(std::string& out, unsigned char c, const char* control_format,
                      bool escape_delete = true);

}  // namespace formats
