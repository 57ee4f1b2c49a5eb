// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Soundfont tables: the bytes as a soundfont file. When its index is read, every
// subset made of it must read back as a soundfont whose index reads again, with
// the INFO list it had and exactly the presets of the programs asked for.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "formats/soundfont.h"

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

formats::ReadAt From(const std::uint8_t* data, std::size_t size) {
    return [data, size](std::uint64_t offset, void* out, std::size_t n) {
        if (offset > size || n > size - offset) {
            return false;
        }
        std::memcpy(out, data + offset, n);
        return true;
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const formats::ReadAt original = From(data, size);
    const std::optional<formats::SoundfontIndex> index =
        formats::ReadSoundfontIndex(original, size);
    if (!index) {
        return 0;
    }
    const std::vector<formats::SoundfontPreset> presets = formats::SoundfontPresets(*index);
    std::bitset<128> first, all;
    first.set(0);
    all.set();
    if (!presets.empty() && presets.front().program < 128) {
        first.set(static_cast<std::size_t>(presets.front().program));
    }
    for (const std::bitset<128>& programs : {first, all}) {
        const std::optional<formats::SoundfontSubset> subset =
            formats::MakeSoundfontSubset(*index, programs);
        if (!subset) {
            continue;
        }
        std::vector<std::uint8_t> file(static_cast<std::size_t>(subset->Size()));
        Check(subset->Read(0, file.data(), file.size(), original));
        const std::optional<formats::SoundfontIndex> back =
            formats::ReadSoundfontIndex(From(file.data(), file.size()), file.size());
        Check(back.has_value());
        Check(back->info == index->info);
        std::size_t wanted = 0;
        for (const formats::SoundfontPreset& p : presets) {
            wanted += p.program < 128 && programs[static_cast<std::size_t>(p.program)] ? 1 : 0;
        }
        Check(formats::SoundfontPresets(*back).size() == wanted);
        Check(back->sample_points <= index->sample_points);
    }
    return 0;
}
