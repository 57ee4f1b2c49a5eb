// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "scenario/SceneTable.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/framework.h"
#include "formats/text.h"

namespace {

constexpr std::uint8_t kEndOfText = 0x1A;  // Ctrl-Z: nothing after it is text
constexpr std::uint8_t kCR = 0x0D;
constexpr std::uint8_t kLF = 0x0A;
constexpr std::size_t kMaxTokenBytes = 32;
constexpr int kInvalidNumber = 106;

int HexDigitValue(std::uint8_t c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Converts one token of 1 to 32 bytes, all above 0x20.
bool ConvertToken(const std::uint8_t* t, std::size_t len, std::int32_t& out) {
    if (t[0] == '$') {
        if (len == 1) {
            return false;
        }
        std::uint32_t value = 0;
        int significant = 0;
        for (std::size_t i = 1; i < len; ++i) {
            int d = HexDigitValue(t[i]);
            if (d < 0) {
                return false;
            }
            // Leading zeros do not count towards the eight digits that fill 32 bits: $000000001 is
            // 1, while $100000000 is refused at its ninth digit.
            if (significant > 0 || d != 0) {
                if (++significant > 8) {
                    return false;
                }
            }
            value = (value << 4) | static_cast<std::uint32_t>(d);
        }
        // The 32-bit pattern is the value: $FFFFFFFF is -1.
        out = static_cast<std::int32_t>(value);
        return true;
    }
    std::size_t i = 0;
    bool negative = false;
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        i = 1;
    }
    if (i == len) {
        return false;
    }
    // The negative range reaches one further: -2147483648 is accepted, 2147483648 is not. Checking
    // after each digit keeps the 64-bit value from overflowing, however many digits the token has.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (; i < len; ++i) {
        if (t[i] < '0' || t[i] > '9') {
            return false;
        }
        value = value * 10 + (t[i] - '0');
        if (value > limit) {
            return false;
        }
    }
    out = static_cast<std::int32_t>(negative ? -value : value);
    return true;
}

// A cursor over the text, which ends at the physical end or the first Ctrl-Z.
// name is the file the text came from, for its messages; empty names none.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size, const std::string& name)
        : begin_(data), p_(data), end_(data + size), name_(name) {
        if (size > 0) {
            if (const void* z = std::memchr(data, kEndOfText, size)) {
                end_ = static_cast<const std::uint8_t*>(z);
            }
        }
    }

    std::int32_t ReadInteger() {
        while (p_ != end_ && *p_ <= 0x20) {
            ++p_;
        }
        if (p_ == end_) {
            return 0;
        }
        const std::uint8_t* start = p_;
        while (p_ != end_ && *p_ > 0x20 && static_cast<std::size_t>(p_ - start) < kMaxTokenBytes) {
            ++p_;
        }
        std::int32_t value = 0;
        if (!ConvertToken(start, static_cast<std::size_t>(p_ - start), value)) {
            throw EInOutError(kInvalidNumber, EInOutError::MessageFor(kInvalidNumber) + Named() +
                                                  ": " + std::to_string(LineOf(start)) +
                                                  Cp932(" 行目"));
        }
        return value;
    }

    // ": " and the file's name, or nothing when the text came from no file.
    std::string Named() const {
        return name_.empty() ? std::string() : ": " + formats::ShownPath(name_);
    }

    // Moves past the next CR and an LF right behind it. An LF alone does not end a line; without a
    // CR the cursor goes to the end of the text.
    void SkipLine() {
        const void* cr =
            p_ == end_ ? nullptr : std::memchr(p_, kCR, static_cast<std::size_t>(end_ - p_));
        if (cr == nullptr) {
            p_ = end_;
            return;
        }
        p_ = static_cast<const std::uint8_t*>(cr) + 1;
        if (p_ != end_ && *p_ == kLF) {
            ++p_;
        }
    }

    // The bytes up to the next CR; the CR stays for the skip that follows.
    void ReadLine(std::string& line, LineSpan* span) {
        const std::uint8_t* start = p_;
        const void* cr =
            p_ == end_ ? nullptr : std::memchr(p_, kCR, static_cast<std::size_t>(end_ - p_));
        p_ = cr == nullptr ? end_ : static_cast<const std::uint8_t*>(cr);
        line.assign(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p_ - start));
        if (span != nullptr) {
            *span = {static_cast<std::size_t>(start - begin_), line.size(), cr != nullptr};
        }
    }

private:
    // The 1-based line at, lines ending at a CR as the reader takes them; an LF
    // alone is part of its line.
    std::size_t LineOf(const std::uint8_t* at) const {
        std::size_t line = 1;
        for (const std::uint8_t* q = begin_; q != at; ++q) {
            line += *q == kCR ? 1 : 0;
        }
        return line;
    }

    const std::uint8_t* begin_;
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    const std::string& name_;
};

}  // namespace

std::int32_t ReadScenario(SceneTable& table, const std::uint8_t* data, std::size_t size,
                          std::vector<SceneLineSpans>* spans, const std::string& name) {
    Reader in(data, size, name);
    const std::int32_t last = in.ReadInteger();
    if (last >= kSceneTableSize) {
        // The table cannot hold such a file; refuse it whole rather than load a
        // chapter that is cut short.
        throw EInOutError(kInvalidNumber, Cp932("場面が多すぎます (最後の場面番号 " +
                                                std::to_string(last) + " が 800 を超えています)") +
                                              in.Named());
    }
    if (spans != nullptr) {
        spans->assign(last < 0 ? 0 : static_cast<std::size_t>(last) + 1, SceneLineSpans{});
    }
    // Each field is stored as soon as it is read: a failure leaves the scenes
    // before it complete and the one being read partly overwritten.
    for (std::int32_t i = 0; i <= last; ++i) {
        TScene& scene = table[static_cast<std::size_t>(i)];
        SceneLineSpans* at = spans == nullptr ? nullptr : &(*spans)[static_cast<std::size_t>(i)];
        scene.Number = in.ReadInteger();
        scene.Next = in.ReadInteger();
        scene.ChoiceNo = in.ReadInteger();
        scene.Back = in.ReadInteger();
        scene.Chara = in.ReadInteger();
        in.SkipLine();
        in.ReadLine(scene.Line1, at == nullptr ? nullptr : &(*at)[0]);
        in.SkipLine();
        in.ReadLine(scene.Line2, at == nullptr ? nullptr : &(*at)[1]);
        in.SkipLine();
        in.ReadLine(scene.Line3, at == nullptr ? nullptr : &(*at)[2]);
        in.SkipLine();
    }
    return last;
}

std::int32_t LoadScenarioFile(SceneTable& table, const std::string& path, const std::string& name) {
    const std::vector<std::uint8_t> bytes = formats::ReadFileBytes(path, name);
    return ReadScenario(table, bytes.data(), bytes.size(), nullptr, name.empty() ? path : name);
}
