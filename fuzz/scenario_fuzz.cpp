// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Scenario reader: one file into a fresh table, then a second over it, as the
// chapters of a story follow each other. The input is split at the first FF FF
// pair (a pair no text file needs), or in half when there is none.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "formats/exceptions.h"
#include "platform/framework.h"
#include "scenario/SceneTable.h"

namespace {

bool SameScene(const TScene& a, const TScene& b) {
    return a.Number == b.Number && a.Next == b.Next && a.ChoiceNo == b.ChoiceNo &&
           a.Back == b.Back && a.Chara == b.Chara && a.Line1 == b.Line1 && a.Line2 == b.Line2 &&
           a.Line3 == b.Line3;
}

// Returns false when the reader refused the bytes.
bool ReadOne(SceneTable& table, const std::uint8_t* data, std::size_t size, std::int32_t& last) {
    try {
        last = ReadScenario(table, data, size);
    } catch (const EInOutError& e) {
        if (e.ErrorCode() != 106) {
            std::abort();  // bytes in memory can only hold an invalid number
        }
        return false;
    }
    if (last >= kSceneTableSize) {
        std::abort();  // such a file must be refused
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t split = size / 2;
    std::size_t second = split;
    for (std::size_t i = 0; i + 1 < size; ++i) {
        if (data[i] == 0xFF && data[i + 1] == 0xFF) {
            split = i;
            second = i + 2;
            break;
        }
    }
    auto table = std::make_unique<SceneTable>();
    std::int32_t last = 0;
    ReadOne(*table, data, split, last);

    // A successful read touches records 0 to N only.
    const auto before = std::make_unique<SceneTable>(*table);
    if (ReadOne(*table, data + second, size - second, last)) {
        const std::int32_t first_kept = last < 0 ? 0 : last + 1;
        for (std::int32_t i = first_kept; i < kSceneTableSize; ++i) {
            if (!SameScene((*table)[i], (*before)[i])) {
                std::abort();
            }
        }
    }
    return 0;
}
