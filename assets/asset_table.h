// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The table that the build-time asset program writes: one entry per picture,
// holding the bytes of its BMP file.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace assets::detail {

struct AssetEntry {
    std::string_view name;
    const std::uint8_t* data;
    std::size_t size;
};

extern const AssetEntry kAssetTable[];
extern const std::size_t kAssetCount;

}  // namespace assets::detail
