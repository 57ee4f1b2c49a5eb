#include "platform/textlayout.h"

#include "platform/text.h"

namespace text_layout {

namespace {

bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace

std::vector<Char> SplitCp932(std::string_view s) {
    std::vector<Char> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t len = IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
        out.push_back({std::string(s.substr(i, len)), false});
        i += len;
    }
    return out;
}

std::vector<Char> ApplyPrefix(std::string_view s) {
    std::vector<Char> in = SplitCp932(s);
    std::vector<Char> out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i].bytes == "&") {
            if (i + 1 < in.size()) {
                ++i;
                // "&&" is a literal ampersand; "&x" underlines x.
                out.push_back({in[i].bytes, in[i].bytes != "&"});
            }
            continue;
        }
        out.push_back(in[i]);
    }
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
    return Utf8FromCp932(Join(chars, 0, chars.size()));
}

}  // namespace text_layout
