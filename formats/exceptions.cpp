// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "formats/exceptions.h"

#include <cstdio>

#include "formats/text.h"

namespace formats {

// MessageFor is static because it runs before code_ is set.
EInOutError::EInOutError(int code) : Exception(MessageFor(code)), code_(code) {}

std::string EInOutError::MessageFor(int code) {
    switch (code) {
        case 2:
            return Cp932("ﾌｧｲﾙが見つかりません");
        case 3:
            return Cp932("不正なﾌｧｲﾙ名です");
        case 4:
            return Cp932("ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます");
        case 5:
            return Cp932("ﾌｧｲﾙへのｱｸｾｽが拒否されました");
        case 100:
            return Cp932("ﾌｧｲﾙの末尾以降を読み込みました");
        case 101:
            return Cp932("ﾃﾞｨｽｸがいっぱいです");
        case 106:
            return Cp932("入力値が数値ではありません");
        default: {
            // Room for any 32-bit int with its sign, brackets and space; 1117 gives " (1117)".
            char buf[32];
            std::snprintf(buf, sizeof buf, " (%d)", code);
            return Cp932("I/O ｴﾗｰ") + buf;
        }
    }
}

}  // namespace formats
