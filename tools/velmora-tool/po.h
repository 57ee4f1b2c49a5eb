// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The gettext PO format, as far as a translator's round trip of the story
// needs it: writing entries with a context, and reading back what translation
// tools write (comments, flags, strings split over several lines, every escape
// the format knows). Text is UTF-8 throughout.

#include <string>
#include <string_view>
#include <vector>

namespace tool::po {

struct Entry {
    // Written before the entry as they stand ("#. ...", "#: ..."); not kept
    // when reading.
    std::vector<std::string> comments;
    bool has_context = false;
    std::string context;
    std::string id;
    std::string str;
    bool fuzzy = false;
    int line = 0;  // where the entry starts in the file read, from 1
};

// A string in PO form: "..." with escapes, or, when it holds line breaks, an
// empty first string followed by one string per line, as gettext writes them.
// keyword is "msgid", "msgstr" or "msgctxt".
std::string Field(std::string_view keyword, std::string_view utf8);

// The header entry (empty msgid) and then the entries, one blank line apart.
std::string Write(const std::vector<Entry>& entries);

// Reads a PO file. The header entry and obsolete ("#~") entries are left out;
// the header must name charset UTF-8. On a fault, returns false with error set
// to "LINE: what is wrong".
bool Read(std::string_view text, std::vector<Entry>& entries, std::string& error);

}  // namespace tool::po
