// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "tools/velmora-tool/po.h"

#include <cstdio>

#include "formats/text.h"

namespace tool::po {

namespace {

std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (char ch : s) {
        formats::AppendQuotedByte(out, static_cast<unsigned char>(ch), "\\%03o");
    }
    return out + "\"";
}

// The entry with the empty msgid is the PO header. Its charset must stay UTF-8, as Keep refuses a
// header that names another.
std::string Header() {
    return "msgid \"\"\n"
           "msgstr \"\"\n"
           "\"Project-Id-Version: Velmora story\\n\"\n"
           "\"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n\"\n"
           "\"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n\"\n"
           "\"Language-Team: LANGUAGE <LL@li.org>\\n\"\n"
           "\"Language: \\n\"\n"
           "\"MIME-Version: 1.0\\n\"\n"
           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
           "\"Content-Transfer-Encoding: 8bit\\n\"\n";
}

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 characters stay whole.
std::string Lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return s;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// One "..." string at the start of s (after blanks); the rest of the line may
// hold only blanks.
bool Unquote(std::string_view s, std::string& out, std::string& error) {
    // The text is added to what out already holds, so continuation lines join up. After an error
    // out may hold part of the string.
    std::size_t i = s.find_first_not_of(" \t");
    if (i == std::string_view::npos || s[i] != '"') {
        error = "a string in double quotes was expected";
        return false;
    }
    for (++i; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) {
            // A backslash at the very end leaves i at the size, which is reported below as a
            // missing closing quote.
            break;
        }
        const char e = s[i];
        switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'v':
                out += '\v';
                break;
            case '\\':
            case '"':
            case '\'':
            case '?':
                out += e;
                break;
            case 'x': {
                int value = 0, digits = 0;
                // Takes at most two digits, so \x412 gives "A" and then the character "2".
                while (i + 1 < s.size() && HexValue(s[i + 1]) >= 0 && digits < 2) {
                    value = value * 16 + HexValue(s[++i]);
                    ++digits;
                }
                if (digits == 0) {
                    error = "\\x without hexadecimal digits";
                    return false;
                }
                out += static_cast<char>(value);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    int value = e - '0';
                    // Takes up to three octal digits in all: \1012 is \101, an "A", followed by
                    // "2".
                    for (int n = 1; n < 3 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7';
                         ++n) {
                        value = value * 8 + (s[++i] - '0');
                    }
                    // Three octal digits can exceed a byte; \777 is 511 and is cut to 255.
                    out += static_cast<char>(value & 0xFF);
                    break;
                }
                error = std::string("unknown escape \\") + e;
                return false;
        }
    }
    if (i >= s.size()) {
        error = "the string has no closing double quote";
        return false;
    }
    if (s.find_first_not_of(" \t", i + 1) != std::string_view::npos) {
        error = "text after the closing double quote";
        return false;
    }
    return true;
}

// Holds the state for reading one text. A Reader is good for one Run only, since neither its error
// nor its line count is reset.
class Reader {
public:
    bool Run(std::string_view text, std::vector<Entry>& entries, std::string& error) {
        entries_ = &entries;
        std::size_t at = 0;
        // The test is <= so that the empty piece after a final newline is read as a line too; at
        // then passes the size and the loop ends.
        while (at <= text.size() && error_.empty()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            std::string_view line = text.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            ++line_no_;
            Line(line);
            at = end + 1;
        }
        if (error_.empty()) {
            // Stores the last entry when the text ends without a blank line.
            Flush();
        }
        error = error_;
        return error_.empty();
    }

private:
    enum class Field { None, Context, Id, Str };

    // Keeps only the first error, so a later one in the same line cannot replace it.
    void Fail(const std::string& what) {
        if (error_.empty()) {
            error_ = std::to_string(line_no_) + ": " + what;
        }
    }

    void Line(std::string_view line) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            // Also drops a fuzzy flag that has no entry yet, so a blank line parts the flag from
            // the msgid below it.
            Flush();
            return;
        }
        line.remove_prefix(first);
        if (line[0] == '#') {
            // Comments belong to the entry that follows them.
            if (field_ != Field::None) {
                Flush();
            }
            // Obsolete entries ("#~ msgid ...") are comments too.
            if (line.substr(0, 2) == "#,") {
                for (std::size_t p = line.find("fuzzy"); p != std::string_view::npos;
                     p = line.find("fuzzy", p + 1)) {
                    // "fuzzy" must stand as a whole flag: "#, c-format, fuzzy" counts, "#,
                    // nonfuzzy" does not. p - 1 is in range because the line starts with "#,".
                    const bool starts = line[p - 1] == ',' || line[p - 1] == ' ';
                    const bool ends =
                        p + 5 == line.size() || line[p + 5] == ',' || line[p + 5] == ' ';
                    current_.fuzzy = current_.fuzzy || (starts && ends);
                }
            }
            return;
        }
        if (line[0] == '"') {
            if (field_ == Field::None) {
                Fail("a string that continues no msgctxt, msgid or msgstr");
                return;
            }
            Append(line);
            return;
        }
        // Stopping at a quote as well lets msgid"text" be read without a blank between them.
        const std::size_t word_end = line.find_first_of(" \t\"");
        const std::string_view word = line.substr(0, word_end);
        const std::string_view rest =
            word_end == std::string_view::npos ? std::string_view() : line.substr(word_end);
        if (word == "msgctxt" || word == "msgid") {
            // A keyword after a msgstr starts a new entry. Before the msgstr, the only step
            // allowed here is from msgctxt to msgid; a repeated keyword or a msgctxt after the
            // msgid is an error.
            if (field_ == Field::Str || (word == "msgid" && field_ == Field::Id) ||
                (word == "msgctxt" && field_ != Field::None)) {
                if (field_ != Field::Str) {
                    Fail(std::string(word) + " before the msgstr of the entry above");
                    return;
                }
                Flush();
            }
            if (word == "msgctxt") {
                // Noted apart from the text, so that an empty msgctxt still differs from none.
                current_.has_context = true;
                field_ = Field::Context;
            } else {
                field_ = Field::Id;
                has_id_ = true;
            }
            // The entry's line is that of its first keyword, be it msgctxt or msgid.
            if (current_.line == 0) {
                current_.line = line_no_;
            }
            Append(rest);
        } else if (word == "msgstr") {
            // This also refuses a second msgstr in the same entry.
            if (field_ != Field::Id) {
                Fail("msgstr without a msgid before it");
                return;
            }
            field_ = Field::Str;
            has_str_ = true;
            Append(rest);
        } else if (word == "msgid_plural" || word.substr(0, 7) == "msgstr[") {
            Fail("plural forms have no place in a story: each line is one message");
        } else {
            Fail("msgctxt, msgid, msgstr or a string was expected");
        }
    }

    // field_ decides where the text goes, so it must be set before the call; anything but Context
    // and Id ends up in str.
    void Append(std::string_view quoted) {
        std::string* into = field_ == Field::Context ? &current_.context
                            : field_ == Field::Id    ? &current_.id
                                                     : &current_.str;
        std::string why;
        if (!Unquote(quoted, *into, why)) {
            Fail(why);
        }
    }

    // Ends the current entry, if there is one, and clears the state for the next. With nothing
    // gathered it only clears, so several blank lines in a row do no harm.
    void Flush() {
        if (field_ != Field::None || has_id_) {
            if (!has_str_) {
                Fail("the entry that starts on line " + std::to_string(current_.line) +
                     " has no msgstr");
                return;
            }
            Keep();
        }
        current_ = Entry{};
        field_ = Field::None;
        has_id_ = has_str_ = false;
    }

    // Stores a finished entry, or checks it if it is the header, which is known by its empty msgid
    // and missing msgctxt.
    void Keep() {
        if (!current_.has_context && current_.id.empty()) {
            if (seen_header_) {
                Fail("a second header entry (empty msgid without a msgctxt)");
            }
            seen_header_ = true;
            const std::string header = Lower(current_.str);
            const std::size_t at = header.find("charset=");
            if (at != std::string::npos) {
                // In "charset=utf-8\n" the search stops at the newline, and the 8 characters of
                // "charset=" are skipped, leaving "utf-8". If nothing ends the name, substr cuts
                // the oversized length at the end of the text. A header without a charset is
                // accepted.
                const std::size_t end = header.find_first_of("\n; ", at);
                const std::string charset = header.substr(at + 8, end - at - 8);
                if (charset != "utf-8") {
                    Fail("the header names charset " + charset + "; the story is read as UTF-8");
                }
            }
            return;
        }
        entries_->push_back(current_);
    }

    std::vector<Entry>* entries_ = nullptr;
    Entry current_;
    Field field_ = Field::None;
    bool has_id_ = false;
    bool has_str_ = false;
    bool seen_header_ = false;
    int line_no_ = 0;
    std::string error_;
};

}  // namespace

// Writes a keyword with its string. Text with a newline before its last character starts with an
// empty string and then gets one string per line: "a\nb" becomes "", "a\n" and "b". Unquote and
// Append join them again.
std::string Field(std::string_view keyword, std::string_view utf8) {
    std::string out(keyword);
    const std::size_t nl = utf8.find('\n');
    if (nl == std::string_view::npos || nl + 1 == utf8.size()) {
        return out + " " + Quoted(utf8) + "\n";
    }
    out += " \"\"\n";
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t end = utf8.find('\n', at);
        // The newline stays with the line it ends, so text ending in one gives no empty string
        // after it.
        end = end == std::string_view::npos ? utf8.size() : end + 1;
        out += Quoted(utf8.substr(at, end - at)) + "\n";
        at = end;
    }
    return out;
}

// The blank line before each entry is what ends the one above it for the Reader. Comments are
// written as they stand, so each must already begin with "#".
std::string Write(const std::vector<Entry>& entries) {
    std::string out = Header();
    for (const Entry& e : entries) {
        out += "\n";
        for (const std::string& c : e.comments) {
            out += c + "\n";
        }
        if (e.fuzzy) {
            out += "#, fuzzy\n";
        }
        if (e.has_context) {
            out += Field("msgctxt", e.context);
        }
        out += Field("msgid", e.id);
        out += Field("msgstr", e.str);
    }
    return out;
}

// Adds to entries without clearing it, and entries stored before an error stay there. On success
// error is set to the empty string.
bool Read(std::string_view text, std::vector<Entry>& entries, std::string& error) {
    return Reader().Run(text, entries, error);
}

}  // namespace tool::po
