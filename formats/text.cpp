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

}  // namespace

std::string Cp932(std::string_view utf8) {
    return Convert(ToCp932(), utf8, "?", true);
}

std::string Utf8FromCp932(std::string_view cp932) {
    return Convert(FromCp932(), cp932, kReplacementUtf8, false);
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
