// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// SoundFont 2 files, read for what the synthesiser needs of them: the preset
// table, and from it the description of a smaller soundfont that holds only the
// presets of some program numbers, with their instruments and samples. The
// smaller file is never written out whole: its header and tables are bytes in
// memory, its sample data ranges of the original file, read from there when
// the synthesiser reads them.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace formats {

// Reads size bytes at offset of a file into out; false when they cannot all be had.
using ReadAt = std::function<bool(std::uint64_t offset, void* out, std::size_t size)>;

// One record of a table as the file stores it, and the numbers the subset needs.
struct SoundfontPreset {
    int program = 0;
    int bank = 0;
    int first_bag = 0;
};

// Everything of a soundfont but its sample data: the INFO list as it stands and
// the nine tables of the pdta list, each record with its terminal record.
struct SoundfontIndex {
    std::uint64_t file_size = 0;
    std::vector<std::uint8_t> info;   // the whole LIST INFO chunk
    std::uint64_t sample_offset = 0;  // of the smpl chunk's data in the file
    std::uint64_t sample_points = 0;  // 16-bit points in it
    // The tables' bytes, records of the standard sizes.
    std::vector<std::uint8_t> phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
};

// Reads the index of the soundfont of file_size bytes, or nothing when the file
// is one the subset cannot be made of: not a SoundFont 2 file, a structure that
// does not hold together, 24-bit samples, compressed samples. Such a file is
// left to the synthesiser to read whole, which refuses it or reads it its own way.
std::optional<SoundfontIndex> ReadSoundfontIndex(const ReadAt& read, std::uint64_t file_size);

// The presets of the index, in the order of the file (the terminal record left out).
std::vector<SoundfontPreset> SoundfontPresets(const SoundfontIndex& index);

// A soundfont described by parts: the bytes before its sample data, ranges of
// the original file's sample data one after the other, and the pdta list.
struct SoundfontSubset {
    struct Range {
        std::uint64_t file_offset;  // in the original file
        std::uint64_t size;         // bytes
    };
    std::vector<std::uint8_t> head;
    std::vector<Range> samples;
    std::vector<std::uint8_t> tail;

    std::uint64_t Size() const;
    // Copies size bytes at offset of the described file into out, the sample
    // data through original; false past its end or when a read fails.
    bool Read(std::uint64_t offset, void* out, std::size_t size, const ReadAt& original) const;
};

// Sample points kept before and after the used part of each sample. The format
// has 46 zero points follow every sample, for the synthesiser's interpolation
// to read; they are kept from the original, not made anew.
constexpr std::uint64_t kSoundfontGuardPoints = 64;

// The soundfont holding every preset of the index whose program number is in
// programs, in every bank, with the instruments and samples they use, every
// index renumbered. Nothing when something unusual (a ROM sample, a sample
// beyond the sample data, a reference to a record that does not exist) makes
// the whole soundfont the safer choice.
std::optional<SoundfontSubset> MakeSoundfontSubset(const SoundfontIndex& index,
                                                   const std::bitset<128>& programs);

}  // namespace formats
