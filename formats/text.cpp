// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "formats/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace formats {

namespace {

// glibc's SHIFT_JIS maps 0x5C to the yen sign and rejects the NEC and IBM rows;
// CP932 is the table the game's text was written in.
iconv_t Open(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("iconv cannot convert between CP932 and UTF-8");
    }
    return cd;
}

// One converter each way for each thread, opened at its first use: opening
// one loads its tables again, and text is converted at every step. Each use
// starts from the initial shift state.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(Open(to, from)) {}
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    iconv_t Reset() {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

private:
    iconv_t cd_;
};

iconv_t ToCp932() {
    thread_local Converter converter("CP932", "UTF-8");
    return converter.Reset();
}

iconv_t FromCp932() {
    thread_local Converter converter("UTF-8", "CP932");
    return converter.Reset();
}

// Appends the conversion of in to out.
void ConvertWith(iconv_t cd, std::string_view in, std::string_view replacement, bool utf8_input,
                 std::string& out) {
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char buf[1024];
    while (src_left > 0) {
        char* dst = buf;
        size_t dst_left = sizeof buf;
        size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
        out.append(buf, dst - buf);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                continue;
            }
            // EILSEQ or EINVAL: skip the offending input and mark the spot.
            out.append(replacement);
            size_t step = 1;
            if (errno == EILSEQ && utf8_input) {
                // Skip one whole UTF-8 sequence.
                unsigned char lead = static_cast<unsigned char>(*src);
                step = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                step = std::min(step, src_left);
            }
            src += step;
            src_left -= step;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
}

std::string Convert(iconv_t cd, std::string_view in, std::string_view replacement,
                    bool utf8_input) {
    std::string out;
    out.reserve(in.size() * 2);
    ConvertWith(cd, in, replacement, utf8_input, out);
    return out;
}

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of s (no overlong
// forms, no surrogates, nothing above U+10FFFF), with its code point; 0 when
// there is none.
std::size_t Utf8Sequence(std::string_view s, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (s.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char c = byte(i);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) {
            return 0;
        }
        code = (code << 6) | (c & 0x3F);
    }
    return length;
}

void AppendEscape(std::string& out, const char* format, unsigned value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, format, value);
    out += buf;
}

}  // namespace

std::string Cp932(std::string_view utf8) {
    return Convert(ToCp932(), utf8, "?", true);
}

std::string Utf8FromCp932(std::string_view cp932) {
    return Convert(FromCp932(), cp932, kReplacementUtf8, false);
}

std::string ShownPath(std::string_view system_path) {
    std::string out;
    out.reserve(system_path.size());
    for (std::size_t i = 0; i < system_path.size();) {
        const auto c = static_cast<unsigned char>(system_path[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = c < 0x80 ? 0 : Utf8Sequence(system_path.substr(i), code);
        if (length == 0) {
            AppendEscape(out, "\\x%02x", c);
            ++i;
            continue;
        }
        // A character CP932 cannot hold becomes "?", and a few become a look-alike
        // ("〜" comes back as "～"): only one that comes back as itself is shown.
        const std::string_view character = system_path.substr(i, length);
        const std::string converted = Cp932(character);
        if (converted != "?" && Utf8FromCp932(converted) == character) {
            out += converted;
        } else {
            AppendEscape(out, code > 0xFFFF ? "\\U%08x" : "\\u%04x", static_cast<unsigned>(code));
        }
        i += length;
    }
    return out;
}

std::string Utf8FromCp932Pieces(const std::vector<std::string_view>& pieces,
                                std::vector<std::size_t>& ends) {
    iconv_t cd = FromCp932();
    std::string out;
    ends.clear();
    ends.reserve(pieces.size());
    for (std::string_view piece : pieces) {
        ConvertWith(cd, piece, kReplacementUtf8, false, out);
        ends.push_back(out.size());
    }
    return out;
}

void AppendQuotedByte(std::string& out, unsigned char c, const char* control_format,
                      bool escape_delete) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            if (c < 0x20 || (c == 0x7F && escape_delete)) {
                char buf[8];
                std::snprintf(buf, sizeof buf, control_format, c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
    }
}

}  // namespace formats
